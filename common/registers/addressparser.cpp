/*
 * Splits a one-line postal address into street, city, county, postal code and country, joins such
 * parts back into a line, and offers a dialog that does both on a database row. BindFields must
 * come first, as it finds the address field and its part fields; Parse then fills the edits and
 * runs the dialog. The line and the parts are kept in step through one flag: editing the line
 * marks the address unsplit, while splitting it or editing a part marks it split. On OK writeRow
 * stores the line, the parts and that flag, and leaves posting the row to the caller.
 */
#include "common/registers/addressparser.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace
{

// The part fields follow the address field's name with these endings.
const char *const AddressPartSuffixes[]
    = { "_COUNTRY_CODE", "_COUNTRY", "_1", "_2", "_CITY", "_COUNTY", "_POSTALCODE", "_PARSED_OK" };
// The values index AddressPartSuffixes and m_parts, and the arrays in BindFields, Parse and
// writeRow list their items in the same order, so a new part has to be added in all of them.
// PartParsed stays last: loops up to PartPostal cover the text parts and leave the flag out.
enum AddressPart {
    PartCountryCode,
    PartCountry,
    PartLine1,
    PartLine2,
    PartCity,
    PartCounty,
    PartPostal,
    PartParsed
};

const char HomeCountryCode[] = "EE";

struct KnownCountry {
    const char *code;
    const char *name; // as the address shows it
    const char *spellings; // lower case, "|" between
};
// The home country must stay first, because SplitAddress takes its name from row 0 when it infers
// the country from a county.
const KnownCountry KnownCountries[] = {
    { "EE", "Eesti", "eesti|estonia|eesti vabariik|republic of estonia" },
    { "FI", "Soome", "soome|finland|suomi" },
    { "LV", "Läti", "läti|latvia|latvija" },
    { "LT", "Leedu", "leedu|lithuania|lietuva" },
    { "SE", "Rootsi", "rootsi|sweden|sverige" },
    { "RU", "Venemaa", "venemaa|russia" },
    { "DE", "Saksamaa", "saksamaa|germany|deutschland" },
};

// Accepts "Harju maakond" or a single word ending in "maa", such as "Harjumaa". The word "maakond"
// alone does not match, since a name must stand before it.
bool addressIsCounty(const QString &token)
{
    static const QRegularExpression county(QStringLiteral("^(\\S.*\\s+maakond|\\S+maa)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return county.match(token).hasMatch();
}

} // namespace

namespace registers
{

// True for a line of blanks and commas only, which lets the dialog keep such an address marked as
// unsplit.
bool TAddressParts::IsEmpty() const
{
    return Line1.isEmpty() && Line2.isEmpty() && City.isEmpty() && County.isEmpty() && PostalCode.isEmpty()
        && CountryCode.isEmpty() && Country.isEmpty();
}

// Takes the recognisable pieces out of the comma-separated tokens and gives the rest meaning by
// position. "Pikk 5-2, 10123 Tallinn, Estonia" gives EE and Eesti, then 10123 and Tallinn, and
// leaves "Pikk 5-2" as the first line. The first token is never taken for a country, code or
// county, so a one-token address is all street line.
TAddressParts SplitAddress(const QString &text)
{
    TAddressParts parts;
    QStringList tokens;
    for (const QString &chunk : text.split(QLatin1Char(','))) {
        const QString token = chunk.simplified();
        if (!token.isEmpty()) tokens << token;
    }
    if (tokens.isEmpty()) return parts;

    // The country, when written, comes last.
    if (tokens.size() > 1) {
        // The country has to go before the county search, because "Venemaa" and "Saksamaa" would
        // also pass as counties.
        const QString last = tokens.last().toLower();
        for (const KnownCountry &country : KnownCountries)
            if (QString::fromUtf8(country.spellings).split(QLatin1Char('|')).contains(last)) {
                parts.CountryCode = QLatin1String(country.code);
                parts.Country = QString::fromUtf8(country.name);
                break;
            }
        static const QRegularExpression code(QStringLiteral("^[A-Z]{2}$"));
        // A bare code counts only in capitals and fills in no name: "FI" gives the code FI and an
        // empty country.
        if (parts.CountryCode.isEmpty() && code.match(tokens.last()).hasMatch())
            parts.CountryCode = tokens.last();
        if (!parts.CountryCode.isEmpty()) tokens.removeLast();
    }

    // The postal code: alone, or before the city.
    static const QRegularExpression alone(QStringLiteral("^\\d{4,6}$"));
    static const QRegularExpression withCity(QStringLiteral("^(\\d{4,6})\\s+(\\S.*)$"));
    bool cityWithCode = false;
    // Searches from the end and stops at the first hit, so a four to six digit token nearer the
    // end wins. The removal inside the loop is harmless because a found code also ends it.
    for (qsizetype i = tokens.size() - 1; i > 0 && parts.PostalCode.isEmpty(); --i) {
        if (alone.match(tokens.at(i)).hasMatch()) {
            parts.PostalCode = tokens.takeAt(i);
        } else if (const QRegularExpressionMatch m = withCity.match(tokens.at(i)); m.hasMatch()) {
            parts.PostalCode = m.captured(1);
            parts.City = m.captured(2);
            cityWithCode = true;
            tokens.removeAt(i);
        }
    }

    for (qsizetype i = tokens.size() - 1; i > 0; --i)
        if (addressIsCounty(tokens.at(i))) {
            parts.County = tokens.takeAt(i);
            break;
        }

    if (!tokens.isEmpty()) parts.Line1 = tokens.takeFirst();
    // A city found beside the postal code is kept, and the remaining tokens all go to the second
    // line. Otherwise the last token is the city: "A, B, C, D" gives A as the first line, D as the
    // city and "B, C" as the second line.
    if (!cityWithCode && !tokens.isEmpty()) parts.City = tokens.takeLast();
    parts.Line2 = tokens.join(QStringLiteral(", "));

    // The county pattern is Estonian, so a county without a written country implies the home
    // country: "Pikk 5, Rakvere, Lääne-Virumaa" gets EE and Eesti.
    if (parts.CountryCode.isEmpty() && !parts.County.isEmpty()) {
        parts.CountryCode = QLatin1String(HomeCountryCode);
        parts.Country = QString::fromUtf8(KnownCountries[0].name);
    }
    return parts;
}

// Writes the parts in an order SplitAddress can read back, skipping blank ones. The home country
// is left out; another one is written by name, or by its code when the name is empty.
QString JoinAddress(const TAddressParts &parts)
{
    QStringList words;
    for (const QString &chunk : { parts.Line1, parts.Line2, parts.City, parts.County, parts.PostalCode })
        if (!chunk.trimmed().isEmpty()) words << chunk.trimmed();
    const QString code = parts.CountryCode.trimmed();
    if (!code.isEmpty() && code.compare(QLatin1String(HomeCountryCode), Qt::CaseInsensitive) != 0) {
        const QString country = parts.Country.trimmed();
        words << (country.isEmpty() ? code : country);
    }
    return words.join(QStringLiteral(", "));
}

} // namespace registers

// --- the dialog ------------------------------------------------------------------------------

TdlgAddressSplit::TdlgAddressSplit(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("dbAddressParserForm"));
    setWindowTitle(_(QStringLiteral("Aadress")));
    munLanguage1 = new TmunLanguage(this, &staticMetaObject);

    auto *root = new QVBoxLayout(this);
    auto *lineRow = new QHBoxLayout;
    auto *lineLabel = new QLabel(_(QStringLiteral("Aadress:")), this);
    edAadress = new QLineEdit(this);
    edAadress->setObjectName(QStringLiteral("edAadress"));
    edAadress->setMinimumWidth(360);
    lineLabel->setBuddy(edAadress);
    btTykelda = new QPushButton(_(QStringLiteral("Tükelda")), this);
    btTykelda->setObjectName(QStringLiteral("btTykelda"));
    // Push buttons in a dialog are auto-default unless told otherwise. With this one and btCancel
    // switched off, Enter presses OK.
    btTykelda->setAutoDefault(false);
    lineRow->addWidget(lineLabel);
    lineRow->addWidget(edAadress, 1);
    lineRow->addWidget(btTykelda);
    root->addLayout(lineRow);

    lblOlek = new QLabel(this);
    lblOlek->setObjectName(QStringLiteral("lblOlek"));
    root->addWidget(lblOlek);

    auto *grid = new QGridLayout;
    root->addLayout(grid);
    int row = 0;
    const auto edit = [&](QLineEdit *&field, const char *name, const char *caption) {
        field = new QLineEdit(this);
        field->setObjectName(QLatin1String(name));
        auto *label = new QLabel(_(QString::fromUtf8(caption)), this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1);
        connect(field, &QLineEdit::textEdited, this, [this] { partEdited(); });
    };
    edit(edAadr1, "edAadr1", "Tänav, maja:");
    edit(edAadr2, "edAadr2", "Aadressi 2. rida:");
    edit(edLinn, "edLinn", "Linn/asula:");
    edit(edMaakond, "edMaakond", "Maakond:");
    edit(edPostiindeks, "edPostiindeks", "Postiindeks:");
    edit(edRiigiKood, "edRiigiKood", "Riigi kood:");
    edit(edRiik, "edRiik", "Riik:");

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btOk = new QPushButton(_(QStringLiteral("&OK")), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btCancel = new QPushButton(_(QStringLiteral("&Loobu")), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    root->addLayout(buttons);

    // textEdited fires for the user's typing and not for setText. The code can therefore rewrite
    // the line from the parts, or the parts from the line, without the two handlers setting each
    // other off.
    connect(edAadress, &QLineEdit::textEdited, this, [this] { lineEdited(); });
    connect(btTykelda, &QPushButton::clicked, this, [this] { btTykeldaClick(); });
    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { done(ui::mrCancel); });
    setSplit(false);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TdlgAddressSplit::~TdlgAddressSplit() = default;

// The part fields are looked up by the address field's name plus a suffix, for example
// AADRESS_CITY for AADRESS. A row may lack some of them: the pointer is then null, the matching
// edit is disabled and writeRow passes the part over. The dialog keeps the pointers, so the
// dataset's fields must outlive its use.
void TdlgAddressSplit::BindFields(db::Field &addressField)
{
    m_address = &addressField;
    db::DataSet *row = addressField.dataSet();
    for (int i = 0; i < PartParsed + 1; ++i)
        m_parts[i] = row ? row->FindField(addressField.FieldName() + QLatin1String(AddressPartSuffixes[i]))
                         : nullptr;
    QLineEdit *const edits[] = { edRiigiKood, edRiik, edAadr1, edAadr2, edLinn, edMaakond, edPostiindeks };
    for (int i = 0; i < PartPostal + 1; ++i)
        edits[i]->setEnabled(m_parts[i] != nullptr);
}

db::Field *TdlgAddressSplit::part(int index) const
{
    return m_parts[index];
}

registers::TAddressParts TdlgAddressSplit::Parts() const
{
    registers::TAddressParts parts;
    parts.Line1 = edAadr1->text().trimmed();
    parts.Line2 = edAadr2->text().trimmed();
    parts.City = edLinn->text().trimmed();
    parts.County = edMaakond->text().trimmed();
    parts.PostalCode = edPostiindeks->text().trimmed();
    // Upper-cased so that a typed "ee" is stored in the same form as the codes SplitAddress gives.
    parts.CountryCode = edRiigiKood->text().trimmed().toUpper();
    parts.Country = edRiik->text().trimmed();
    return parts;
}

void TdlgAddressSplit::showParts(const registers::TAddressParts &parts)
{
    m_showing = true;
    edAadr1->setText(parts.Line1);
    edAadr2->setText(parts.Line2);
    edLinn->setText(parts.City);
    edMaakond->setText(parts.County);
    edPostiindeks->setText(parts.PostalCode);
    edRiigiKood->setText(parts.CountryCode);
    edRiik->setText(parts.Country);
    m_showing = false;
}

void TdlgAddressSplit::setSplit(bool split)
{
    // This flag decides on OK whether the parts are stored or cleared, so every change of the line
    // or the parts has to update it.
    m_split = split;
    lblOlek->setText(
        split ? _(QStringLiteral("Aadress on tükeldatud")) : _(QStringLiteral("Aadress on tükeldamata")));
}

void TdlgAddressSplit::lineEdited()
{
    // The parts shown belong to the line as it was.
    setSplit(false);
}

void TdlgAddressSplit::partEdited()
{
    if (m_showing) return;
    // Editing a part rebuilds the whole line, so the line's own wording and order give way to
    // JoinAddress's.
    edAadress->setText(registers::JoinAddress(Parts()));
    setSplit(true);
}

void TdlgAddressSplit::btTykeldaClick()
{
    const registers::TAddressParts parts = registers::SplitAddress(edAadress->text());
    showParts(parts);
    setSplit(!parts.IsEmpty());
}

// Shows the dialog for the text and returns true only when the row was written. Stored parts are
// reused if the text equals the stored address exactly and the row's flag is 1, which keeps parts
// corrected by hand from being split anew. Otherwise the parts start empty and are split at once
// only if the switch for that kind of address is on.
bool TdlgAddressSplit::Parse(const QString &text, bool splitAtOnceEE, int reserved, bool splitAtOnce)
{
    (void)reserved;
    edAadress->setText(text);
    const bool unchanged = m_address && m_address->AsString() == text;
    const db::Field *parsed = part(PartParsed);
    if (unchanged && parsed && parsed->AsInteger() == 1) {
        registers::TAddressParts stored;
        QString *const targets[] = { &stored.CountryCode, &stored.Country, &stored.Line1, &stored.Line2,
            &stored.City, &stored.County, &stored.PostalCode };
        for (int i = 0; i < PartPostal + 1; ++i)
            if (const db::Field *f = part(i)) *targets[i] = f->AsString().trimmed();
        showParts(stored);
        setSplit(true);
    } else {
        showParts({});
        setSplit(false);
        if (!text.trimmed().isEmpty()) {
            // Estonian addresses are the ones the gazetteer would be asked.
            const QString code = registers::SplitAddress(text).CountryCode;
            const bool estonian = code.isEmpty() || code == QLatin1String(HomeCountryCode);
            if (estonian ? splitAtOnceEE : splitAtOnce) btTykeldaClick();
        }
    }
    return ui::execModal(this) == ui::mrOk;
}

void TdlgAddressSplit::accept()
{
    // Leads every accept through the same writing step. btOkClick closes with done() and not
    // accept(), which would call back into here.
    btOkClick();
}

void TdlgAddressSplit::btOkClick()
{
    try {
        writeRow();
    } catch (...) {
        ui::showCurrentException();
        // The dialog stays open with the typed text, so the user can correct what was refused.
        return;
    }
    done(ui::mrOk);
}

// Everything is checked before the first field changes, so that a refused
// address leaves the row as it was.
void TdlgAddressSplit::writeRow()
{
    if (!m_address) throw EAppError(_(QStringLiteral("Aadressi väli puudub")));
    const QString line = edAadress->text().trimmed();
    // An unsplit address gives empty parts, so the part fields below are cleared and no parts of
    // an earlier address remain beside the new line.
    const registers::TAddressParts parts = m_split ? Parts() : registers::TAddressParts();
    const QString values[] = { parts.CountryCode, parts.Country, parts.Line1, parts.Line2, parts.City,
        parts.County, parts.PostalCode };

    // Only text fields with a known size are limited; a part without a field passes. For a size of
    // 40, a value of 41 characters throws before the row enters edit mode.
    const auto checkLength = [](const db::Field *field, const QString &value) {
        if (field && field->DataType() == db::FieldType::String && field->Size() > 0
            && value.size() > field->Size())
            throw EAppError(_(QStringLiteral("Liiga pikk väärtus '%1': lubatud on kuni %2 märki"))
                                .arg(value)
                                .arg(field->Size()));
    };
    checkLength(m_address, line);
    for (int i = 0; i < PartPostal + 1; ++i)
        checkLength(part(i), values[i]);

    db::DataSet *row = m_address->dataSet();
    // A row already being edited or inserted is left in that state, so the caller's other changes
    // stay in the same edit.
    if (row && !row->Editing()) row->Edit();
    // The country code first: the row's own check may refuse it.
    if (db::Field *code = part(PartCountryCode)) {
        if (values[PartCountryCode].isEmpty())
            code->Clear();
        else
            code->setText(values[PartCountryCode]);
    }
    for (int i = PartCountry; i < PartPostal + 1; ++i)
        if (db::Field *f = part(i)) {
            if (values[i].isEmpty())
                f->Clear();
            else
                f->setAsString(values[i]);
        }
    // Parse reads this flag next time: 1 lets it show the stored parts, 0 makes it start from the
    // line again.
    if (db::Field *parsed = part(PartParsed)) parsed->setAsInteger(m_split ? 1 : 0);
    if (line.isEmpty())
        m_address->Clear();
    else
        m_address->setAsString(line);
}
