/*
 * Lets the user split one address text into its parts and stores the parts and the joined address
 * in a data set row. BindFields or SetDataSet names the target, Prepare turns the names into field
 * pointers, and Parse fills and runs the dialog. Analysing fills the part edits from the gazetteer
 * dialog or the address parser, and a change in a part edit rebuilds the final address label.
 * Saving writes the parts inside the dialog; Parse writes the full text after the dialog closes
 * with OK.
 */
#include "common/services/addressparserform.h"

#include "common/services/gazetteerdialog.h"
#include "common/services/geocoder.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// The order must match the names in nameOf(), since both are indexed by the same part number. The
// empty suffix stands for the full address field itself.
const char *const kSuffixes[]
    = { "", "_COUNTRY_CODE", "_COUNTRY", "_1", "_2", "_CITY", "_COUNTY", "_POSTALCODE", "_PARSED_OK" };

} // namespace

TdbAddressParserForm::TdbAddressParserForm(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("dbAddressParserForm"));
    setWindowTitle(_(QStringLiteral("Aadressi otsing / sisestamine")));
    auto *layout = new QVBoxLayout(this);

    auto *search = new QHBoxLayout;
    edFullAddressInitial = new QLineEdit(this);
    edFullAddressInitial->setObjectName(QStringLiteral("edFullAddressInitial"));
    btAnalyysi = new QPushButton(_(QStringLiteral("Otsi")), this);
    btAnalyysi->setObjectName(QStringLiteral("btAnalyysi"));
    btAnalyysi->setToolTip(_(QStringLiteral("Otsi / Jaga aadess osadeks")));
    btAnalyysi->setEnabled(false);
    search->addWidget(edFullAddressInitial, 1);
    search->addWidget(btAnalyysi);
    layout->addLayout(search);
    cbMaaAmetiOtsing = new QCheckBox(_(QStringLiteral("Kasuta Maa-ameti aadressiotsingut")), this);
    cbMaaAmetiOtsing->setObjectName(QStringLiteral("cbMaaAmetiOtsing"));
    layout->addWidget(cbMaaAmetiOtsing);
    edInitialAddress = new QLineEdit(this);
    edInitialAddress->setObjectName(QStringLiteral("edInitialAddress"));
    edInitialAddress->setReadOnly(true);
    edInitialAddress->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(edInitialAddress);

    auto *parts = new QFormLayout;
    // textChanged fires for typing and for setText alike, so loading or analysing an address
    // refreshes the final label without further code. target is a reference to the member, which
    // is why the edits exist only after these calls.
    const auto edit = [this, parts](QLineEdit *&target, const char *name, const char *label) {
        target = new QLineEdit(this);
        target->setObjectName(QLatin1String(name));
        parts->addRow(_(QString::fromUtf8(label)), target);
        connect(target, &QLineEdit::textChanged, this, [this] { edAddress_1Change(); });
    };
    edit(edAddress_1, "edAddress_1", "Tänav maja [korter]:");
    edit(edAddress_2, "edAddress_2", "Linnaosa / alev:");
    edit(edCity, "edCity", "Linn / vald:");
    edit(edCounty, "edCounty", "Maakond:");
    edit(edPostalCode, "edPostalCode", "Postiindeks:");
    edit(edCountryCode, "edCountryCode", "Riigi kood:");
    edit(edCountry, "edCountry", "Riik:");
    edCountryCode->setMaximumWidth(80);
    // textEdited is not emitted by setText, so the handler does not call itself. setText moves the
    // cursor to the end, hence the saved position: typing in the middle of the code would
    // otherwise jump.
    connect(edCountryCode, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int cursor = edCountryCode->cursorPosition();
        edCountryCode->setText(text.toUpper());
        edCountryCode->setCursorPosition(cursor);
    });
    lbFullAddressFinal = new QLabel(this);
    lbFullAddressFinal->setObjectName(QStringLiteral("lbFullAddressFinal"));
    lbFullAddressFinal->setWordWrap(true);
    parts->addRow(_(QStringLiteral("Lõplik aadress:")), lbFullAddressFinal);
    layout->addLayout(parts, 1);

    auto *buttons = new QHBoxLayout;
    btSalvesta = new QPushButton(_(QStringLiteral("&Salvesta")), this);
    btSalvesta->setObjectName(QStringLiteral("btSalvesta"));
    btLoobu = new QPushButton(_(QStringLiteral("Loobu")), this);
    btLoobu->setObjectName(QStringLiteral("btLoobu"));
    // Without this a QDialog lets Enter in an edit click one of the buttons. Enter in the search
    // edit is handled by the event filter instead.
    for (QPushButton *button : { btAnalyysi, btSalvesta, btLoobu })
        button->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(btSalvesta);
    buttons->addWidget(btLoobu);
    layout->addLayout(buttons);

    connect(edFullAddressInitial, &QLineEdit::textChanged, this, [this] { edFullAddressInitialChange(); });
    connect(
        btAnalyysi, &QPushButton::clicked, this, [this] { guarded(&TdbAddressParserForm::btAnalyysiClick); });
    connect(
        btSalvesta, &QPushButton::clicked, this, [this] { guarded(&TdbAddressParserForm::btSalvestaClick); });
    connect(btLoobu, &QPushButton::clicked, this, [this] { btLoobuClick(); });
    edFullAddressInitial->installEventFilter(this);
}

TdbAddressParserForm::~TdbAddressParserForm() = default;

// Shows an exception from a handler here, so that it does not travel through Qt's signal delivery.
// The dialog stays open, and the user can correct the input and try again.
void TdbAddressParserForm::guarded(void (TdbAddressParserForm::*handler)())
{
    try {
        (this->*handler)();
    } catch (...) {
        ui::showCurrentException();
    }
}

// Returns a pointer to the name member, so that BindFields can write it and Prepare read it by
// part number. part must be from 0 to kCount - 1; it is not checked.
QString *TdbAddressParserForm::nameOf(int part)
{
    QString *names[kCount] = { &FullAddressField, &CountryCodeField, &CountryField, &Address1Field,
        &Address2Field, &CityField, &CountyField, &PostalCodeField, &ParsedOkField };
    return names[part];
}

// Derives the names from one field: ADDRESS gives ADDRESS_COUNTRY_CODE, ADDRESS_1, ADDRESS_CITY
// and so on. The fields themselves are looked up later, in Prepare.
TdbAddressParserForm &TdbAddressParserForm::BindFields(db::Field &field)
{
    const QString base = field.FieldName().trimmed();
    for (int part = 0; part < kCount; ++part)
        *nameOf(part) = base + QLatin1String(kSuffixes[part]);
    SetDataSet(field.dataSet());
    return *this;
}

void TdbAddressParserForm::SetDataSet(db::DataSet *dataSet)
{
    m_dataSet = dataSet;
    ClearBindings();
}

// Drops the pointers into the former data set but keeps the names. With m_prepared false, the next
// Parse or save looks the fields up again.
void TdbAddressParserForm::ClearBindings()
{
    for (db::Field *&field : m_fields)
        field = nullptr;
    m_prepared = false;
}

// A part with an empty name stays unbound and is skipped when loading and saving. The full address
// is the exception: without it, or without a data set, this raises.
void TdbAddressParserForm::Prepare()
{
    if (m_dataSet)
        for (int part = 0; part < kCount; ++part)
            if (!nameOf(part)->isEmpty()) m_fields[part] = m_dataSet->FieldByName(*nameOf(part));
    if (!m_fields[kFull]) throw EAppError(QStringLiteral("Missing required field: FullAddressField"));
    m_prepared = true;
}

// Unbound and null fields both read as an empty string, so callers need no separate checks.
QString TdbAddressParserForm::fieldText(int part) const
{
    const db::Field *field = m_fields[part];
    return field && !field->IsNull() ? field->AsString() : QString();
}

// The address's own country code decides first, and the record's RIIGI_KOOD counts only when that
// code is empty. With both empty the address is taken as Estonian; an empty code with RIIGI_KOOD
// "FI" gives false.
bool TdbAddressParserForm::estonian() const
{
    const QString code = fieldText(kCountryCode);
    if (code == QLatin1String("EE")) return true;
    if (!code.isEmpty()) return false;
    const db::Field *country = m_dataSet ? m_dataSet->FindField(QStringLiteral("RIIGI_KOOD")) : nullptr;
    const QString recordCode = country && !country->IsNull() ? country->AsString() : QString();
    return recordCode.isEmpty() || recordCode == QLatin1String("EE");
}

bool TdbAddressParserForm::Parse(const QString &text, bool splitAtOnceEE, bool splitAtOnce, bool postOnSave)
{
    PostOnSave = postOnSave;
    if (!m_prepared) Prepare();
    cbMaaAmetiOtsing->setChecked(estonian());
    const QString trimmed = text.trimmed();
    // The stored parts are reused only if they were marked as parsed and still belong to this
    // text. An address edited elsewhere after the split no longer matches and counts as new.
    const bool stored = m_fields[kParsedOk] && !m_fields[kParsedOk]->IsNull()
        && m_fields[kParsedOk]->AsInteger() == 1 && fieldText(kFull).trimmed() == trimmed;
    edFullAddressInitial->setText(trimmed);
    edInitialAddress->setText(trimmed);
    if (stored) {
        const std::pair<QLineEdit *, int> loads[] = { { edCountryCode, kCountryCode },
            { edCountry, kCountry }, { edAddress_1, kAddress1 }, { edAddress_2, kAddress2 },
            { edCity, kCity }, { edCounty, kCounty }, { edPostalCode, kPostalCode } };
        for (const auto &[edit, part] : loads)
            edit->setText(fieldText(part));
    }
    // The check box was just set from estonian(), so the country picks which of the two flags
    // applies.
    const bool atOnce = cbMaaAmetiOtsing->isChecked() ? splitAtOnceEE : splitAtOnce;
    // Runs before the dialog is shown. A failing analysis is reported by guarded(), and the dialog
    // still opens for manual entry.
    if (!stored && !trimmed.isEmpty() && atOnce)
        guarded(&TdbAddressParserForm::AnalyseAddress);
    else if (!stored && cbMaaAmetiOtsing->isChecked())
        edFullAddressInitial->setFocus();
    else
        edAddress_1->setFocus();

    if (ui::execModal(this) != ui::mrOk) return false;
    const QString final = lbFullAddressFinal->text();
    // Saving wrote the parts but not the full text, which is written here if it differs from the
    // text passed in. The save may already have posted the row, so it is put back into editing
    // when needed.
    if (final != trimmed) {
        db::Field &full = *m_fields[kFull];
        if (!full.dataSet()->Editing()) full.dataSet()->Edit();
        full.setAsString(final);
        if (PostOnSave) full.dataSet()->Post();
    }
    return true;
}

void TdbAddressParserForm::AnalyseAddress()
{
    QString street, district, city, county, postalCode, countryCode, country;
    if (cbMaaAmetiOtsing->isChecked()) {
        TdlgAadrOtsingMaaAmet gazetteer(this, edFullAddressInitial->text(), true, false, false);
        // Cancelling, or a choice without a street, leaves the part edits as they were.
        if (ui::execModal(&gazetteer) != ui::mrOk || gazetteer.Tanav.isEmpty()) return;
        // Street "Pikk", house "12" and flat "3" become "Pikk 12-3"; a missing house or flat
        // number is left out with its separator.
        street = gazetteer.Tanav;
        if (!gazetteer.MajaNr.isEmpty()) street += QLatin1Char(' ') + gazetteer.MajaNr;
        if (!gazetteer.KorterNr.isEmpty()) street += QLatin1Char('-') + gazetteer.KorterNr;
        district = gazetteer.Asustusyksus;
        city = gazetteer.Omavalitsus;
        county = gazetteer.Maakond;
        postalCode = gazetteer.PostiIndeks;
        // country stays empty in this branch, so the country edit is cleared and just the code
        // tells the country.
        countryCode = QStringLiteral("EE");
    } else {
        TMyHourGlass wait;
        // The new object is not kept here: the next call relies on its constructor having set
        // dmAddressParser. Later analyses then reuse it.
        if (!dmAddressParser) new TdmAddressParser(qApp);
        QString full;
        // The parser's own full text is not used; the final address is joined from the parts.
        dmAddressParser->ParseAddress(edFullAddressInitial->text(), full, countryCode, country, street,
            district, city, county, postalCode);
    }
    edAddress_1->setText(street);
    edAddress_2->setText(district);
    edCity->setText(city);
    edCountryCode->setText(countryCode);
    edCounty->setText(county);
    edPostalCode->setText(postalCode);
    edCountry->setText(country);
    edAddress_1Change();
}

// The country code is not part of the joined text, just the country name.
void TdbAddressParserForm::edAddress_1Change()
{
    lbFullAddressFinal->setText(JoinAddressParts({ edAddress_1->text(), edAddress_2->text(), edCity->text(),
        edCounty->text(), edPostalCode->text(), edCountry->text() }));
}

void TdbAddressParserForm::edFullAddressInitialChange()
{
    btAnalyysi->setEnabled(!edFullAddressInitial->text().trimmed().isEmpty());
}

// Returns true when the key was used up. The button is disabled for a blank text, so Enter then
// passes on unhandled. The keypad modifier is not among those refused, so the keypad's Enter works
// as well.
bool TdbAddressParserForm::edFullAddressInitialKeyDown(QKeyEvent &event)
{
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (!enter || (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        || !btAnalyysi->isEnabled())
        return false;
    btAnalyysi->click();
    return true;
}

bool TdbAddressParserForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edFullAddressInitial && event->type() == QEvent::KeyPress
        && edFullAddressInitialKeyDown(static_cast<QKeyEvent &>(*event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TdbAddressParserForm::btAnalyysiClick()
{
    AnalyseAddress();
    // After a search the focus goes to the first part for correction; with nothing to search for
    // it returns to the search edit.
    if (edFullAddressInitial->text().trimmed().isEmpty())
        edFullAddressInitial->setFocus();
    else
        edAddress_1->setFocus();
}

void TdbAddressParserForm::btSalvestaClick()
{
    // Asks before an address is emptied: the search edit has text, but no part has been filled.
    // Any answer but OK returns to the dialog with nothing written.
    if (lbFullAddressFinal->text().trimmed().isEmpty() && !edFullAddressInitial->text().trimmed().isEmpty()
        && ui::messageBox(ui::mtConfirmation, ui::titleConfirm(), _(QStringLiteral("Tühjendame aadressi?")),
               ui::mbOK | ui::mbCancel, ui::mbCancel)
            != ui::mrOk)
        return;
    if (!m_prepared) Prepare();
    db::DataSet &row = *m_fields[kFull]->dataSet();
    // Remembers who began the edit. On failure just an edit begun here is cancelled; one the
    // caller had open keeps its other changes.
    const bool editing = row.Editing();
    if (!editing) row.Edit();
    try {
        if (db::Field *code = m_fields[kCountryCode]) code->setText(edCountryCode->text());
        const std::pair<int, QLineEdit *> writes[]
            = { { kCountry, edCountry }, { kAddress1, edAddress_1 }, { kAddress2, edAddress_2 },
                  { kCity, edCity }, { kCounty, edCounty }, { kPostalCode, edPostalCode } };
        for (const auto &[part, edit] : writes)
            if (db::Field *field = m_fields[part]) field->setAsString(edit->text());
        // The mark lets the next Parse with the same full text load these parts instead of
        // splitting the text again.
        if (db::Field *parsed = m_fields[kParsedOk]) parsed->setAsInteger(1);
        // Without PostOnSave the row is left in editing, and posting it is up to the caller.
        if (PostOnSave) row.Post();
    } catch (...) {
        if (!editing && row.Editing()) row.Cancel();
        // Passed on so that guarded() shows it; accept() is not reached and the dialog stays open
        // with the entered parts.
        throw;
    }
    accept();
}

void TdbAddressParserForm::btLoobuClick()
{
    reject();
}
