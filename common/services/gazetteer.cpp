/*
 * Looks up an address in the land board's gazetteer and turns the JSON answer into rows of
 * cdsResult. Search is the way in: it clears the last result, and FetchAddresses takes a postal
 * code out of the text, sends the rest and appends a row for each address. The apartments of the
 * rows are kept in m_apartments, one list per row in the same order, and the open and scroll
 * handlers show the current row's list in cdsResultKorterid. GetChosenAddress then splits the
 * current row into parts and may ask a second service for the postal code.
 */
#include "common/services/gazetteer.h"

#include "common/services/lookupservices.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/urlreader.h"
#include "platform/db/columns.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

#include <optional>

// Set by the first module made while it is null and cleared when that same module is destroyed;
// further instances leave it alone.
TdmAadrOtsingMaaAmet *dmAadrOtsingMaaAmet = nullptr;

namespace
{

// The members of an address that go to the row's field of the same name.
const char *const kPlainMembers[]
    = { "maakond", "omavalitsus", "asustusyksus", "vaikekoht", "aadresstekst", "liikluspind", "aadress_nr",
          "nimi", "taisaadress", "pikkaadress", "ipikkaadress", "liikVal", "kort_nr", "adr_id" };

bool isPostalCode(const QString &text)
{
    // Five digits of which the first is not zero: 10115 passes, 01234 and 101156 do not.
    static const QRegularExpression code(QStringLiteral("^[1-9][0-9]{4}$"));
    return code.match(text).hasMatch();
}

[[noreturn]] void badJson()
{
    throw EAppError(QStringLiteral("Bad JSON"));
}

// Blanks outside the double-quoted strings go; every quote switches between
// inside and outside, as the gazetteer's answers have always been read.
QString withoutBlanks(const QString &text)
{
    // For example { "a b": 1 } becomes {"a b":1}: the blank within the name stays. Only the blank
    // character is dropped, not tabs or line ends.
    QString out;
    out.reserve(text.size());
    bool inside = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) inside = !inside;
        if (c == QLatin1Char(' ') && !inside) continue;
        out += c;
    }
    return out;
}

// The name of the object's first member as written: the parsed object keeps
// its members sorted, and the addresses are in the first one.
std::optional<QString> firstMemberName(const QString &json)
{
    qsizetype i = 0;
    const auto skipSpace = [&] {
        while (i < json.size() && json[i].isSpace())
            ++i;
    };
    skipSpace();
    if (i >= json.size() || json[i] != QLatin1Char('{')) return std::nullopt;
    ++i;
    skipSpace();
    if (i >= json.size() || json[i] != QLatin1Char('"')) return std::nullopt;
    const qsizetype start = i;
    // A backslash skips the character after it, so an escaped quote does not end the name.
    for (++i; i < json.size() && json[i] != QLatin1Char('"'); ++i)
        if (json[i] == QLatin1Char('\\')) ++i;
    if (i >= json.size()) return std::nullopt;
    const QString quoted = json.mid(start, i - start + 1);
    // The name is parsed as the only element of an array, since a document needs an array or
    // object at its top. That resolves the escapes, so the name matches the key of the parsed
    // object.
    const QJsonDocument name = QJsonDocument::fromJson(QStringLiteral("[%1]").arg(quoted).toUtf8());
    if (!name.isArray()) return std::nullopt;
    return name.array().at(0).toString();
}

QString valueText(const QJsonValue &value)
{
    if (value.isString()) return value.toString();
    // Seventeen digits keep a double exact and write whole numbers below 10^17 without an
    // exponent, so 12 gives "12". The price is that 0.1 gives "0.10000000000000001". Null, lists
    // and objects fall through to an empty text.
    if (value.isDouble()) return QString::number(value.toDouble(), 'g', 17);
    if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

} // namespace

// Turns the order of the comma-separated parts round: "Harju maakond, Tallinn, Pikk tn 1" gives
// "Pikk tn 1, Tallinn, Harju maakond". Empty parts are dropped.
QString ReverseAddressParts(const QString &text)
{
    QStringList parts;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty()) parts.prepend(trimmed);
    }
    return parts.join(QStringLiteral(", "));
}

void SplitPostalCode(const QString &text, QString &postalCode, QString &rest)
{
    postalCode.clear();
    const QStringList parts = text.split(QLatin1Char(','));
    // Looks first for a part that is nothing but a code, from the end, so the last of several
    // wins. "Pikk 1, 10123, Tallinn" gives 10123 and the rest "Pikk 1, Tallinn".
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        if (!isPostalCode(parts[i].trimmed())) continue;
        postalCode = parts[i].trimmed();
        QStringList others;
        for (qsizetype j = 0; j < parts.size(); ++j)
            if (j != i && !parts[j].trimmed().isEmpty()) others << parts[j].trimmed();
        rest = others.join(QStringLiteral(", "));
        return;
    }
    // Five digits standing alone; six or more in a row are something else.
    static const QRegularExpression alone(QStringLiteral("(?:^|(?<=[ ,]))[1-9][0-9]{4}(?=$|[ ,])"));
    // Reached when the code shares its part with other words, as in "Pikk 1, 10123 Tallinn". Here
    // the first match wins, and the rest keeps the blanks and commas that stood around the code.
    const QRegularExpressionMatch m = alone.match(text);
    if (m.hasMatch()) {
        postalCode = m.captured();
        rest = text.left(m.capturedStart()) + text.mid(m.capturedEnd());
        return;
    }
    rest = text;
}

TdmAadrOtsingMaaAmet::TdmAadrOtsingMaaAmet(QObject *owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("dmAadrOtsingMaaAmet"));
    cdsResult.Name = QStringLiteral("cdsResult");
    cdsResult.addField(QStringLiteral("liikVal"), db::FieldType::String, 15);
    cdsResult.addField(QStringLiteral("AadrNaita"), db::FieldType::String, 150);
    cdsResult.addField(QStringLiteral("katastritunnus"), db::FieldType::String, 30);
    const std::pair<const char *, int> hidden[] = { { "pikkaadress", 150 }, { "ipikkaadress", 150 },
        { "aadresstekst", 60 }, { "nimi", 60 }, { "liikluspind", 60 }, { "aadress_nr", 10 }, { "kort_nr", 5 },
        { "appartments", 500 }, { "vaikekoht", 60 }, { "asustusyksus", 60 }, { "omavalitsus", 60 },
        { "maakond", 60 }, { "taisaadress", 180 }, { "adr_id", 10 } };
    for (const auto &[name, size] : hidden)
        cdsResult.addField(QLatin1String(name), db::FieldType::String, size);
    cdsResult.AfterOpen = [this](db::DataSet &set) {
        const struct {
            const char *name, *label;
            int width;
        } shown[] = { { "liikVal", "Liik", 14 }, { "AadrNaita", "Aadress", 60 },
            { "katastritunnus", "KatastriTunnus", 20 } };
        // Everything is hidden first, so a field added to the table stays out of sight until it is
        // listed above.
        for (int i = 0; i < set.FieldCount(); ++i)
            set.Fields(i)->Visible = false;
        for (const auto &s : shown) {
            db::Field *field = set.FieldByName(QLatin1String(s.name));
            field->Visible = true;
            field->DisplayLabel = _(QString::fromUtf8(s.label));
            field->DisplayWidth = s.width;
        }
        showApartments();
    };
    cdsResult.AfterScroll = [this](db::DataSet &) { showApartments(); };
    cdsResultKorterid.Name = QStringLiteral("cdsResultKorterid");
    cdsResultKorterid.addField(QStringLiteral("KorteriNr"), db::FieldType::String, 10);
    // Opened here once, so showApartments can empty and fill it without asking whether it is open.
    cdsResultKorterid.CreateDataSet();
    if (!dmAadrOtsingMaaAmet) dmAadrOtsingMaaAmet = this;
}

TdmAadrOtsingMaaAmet::~TdmAadrOtsingMaaAmet()
{
    if (dmAadrOtsingMaaAmet == this) dmAadrOtsingMaaAmet = nullptr;
}

void TdmAadrOtsingMaaAmet::showApartments()
{
    cdsResultKorterid.EmptyTable();
    const int row = cdsResult.Active() ? cdsResult.RecNo() : -1;
    // RecNo is used as an index from 0. While FetchAddresses is adding a row, its list may not be
    // there yet, and then the table just stays empty.
    if (row < 0 || row >= int(m_apartments.size())) return;
    for (const QString &apartment : m_apartments[size_t(row)]) {
        cdsResultKorterid.Append();
        cdsResultKorterid.FieldByName(QStringLiteral("KorteriNr"))->setAsString(apartment);
        cdsResultKorterid.Post();
    }
    cdsResultKorterid.First();
}

bool TdmAadrOtsingMaaAmet::FetchAddresses(
    const QString &text, bool onlyUnique, const QString &features, int history)
{
    if (text.isEmpty()) return false;
    QString rest;
    // The code found is kept in m_postalCode for GetChosenAddress; only the rest of the text is
    // sent.
    SplitPostalCode(text, m_postalCode, rest);

    QString address = services::LookupServiceUrl(services::kGazetteerUrlKey, "Maa-ameti aadressiotsing")
        + QStringLiteral("/inaadress/gazetteer?address=") + services::QueryComponent(rest)
        + QStringLiteral("&appartment=1&unik=") + (onlyUnique ? u'1' : u'0');
    if (!features.isEmpty()) address += QStringLiteral("&features=") + services::QueryComponent(features);
    // A negative history leaves the parameter out of the request.
    if (history >= 0) address += QStringLiteral("&ihist=") + QString::number(history);
    address += QStringLiteral("&results=30");

    QByteArray reply;
    WinInetHelper_GetURLData(address, reply);
    const QString json = withoutBlanks(QString::fromUtf8(reply));
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) badJson();
    const QJsonObject top = document.object();
    // An empty object means that nothing was found, so it is no error.
    if (top.isEmpty()) return false;
    const std::optional<QString> first = firstMemberName(json);
    if (!first) badJson();
    const QJsonValue list = top.value(*first);
    if (list.isNull() || list.isUndefined()) badJson();
    // Anything but a list of addresses is no answer of the gazetteer.
    if (!list.isArray()) badJson();
    const QJsonArray addresses = list.toArray();
    // All items are checked before the first row is appended, so a bad answer raises without
    // leaving some of its rows in the table.
    for (const QJsonValue &item : addresses)
        if (!item.isObject()) badJson();

    bool added = false;
    for (const QJsonValue &item : addresses) {
        const QJsonObject member = item.toObject();
        cdsResult.Append();
        const auto set = [this](const char *name, const QString &value) {
            cdsResult.FieldByName(QLatin1String(name))->setAsString(value);
        };
        for (const char *name : kPlainMembers) {
            // An empty value is not written, so the field stays null; the IsNull tests on
            // ipikkaadress and kort_nr below depend on that.
            const QString value = valueText(member.value(QLatin1String(name)));
            if (!value.isEmpty()) set(name, value);
        }
        QString apartmentList;
        QStringList apartments;
        // A missing or differently typed member gives an empty array, so the loop does not run.
        for (const QJsonValue &apartment : member.value(QLatin1String("appartments")).toArray()) {
            const QJsonValue designation = apartment.toObject().value(QLatin1String("tahis"));
            if (designation.isUndefined()) continue;
            const QString value = valueText(designation);
            // The field gets the designations in one text, each closed by a semicolon, as
            // "1;2;3;"; m_apartments keeps them apart.
            apartmentList += value + QLatin1Char(';');
            apartments << value;
        }
        const QString cadastral = valueText(member.value(QLatin1String("tunnus")));
        // The identifier is taken only for a row of this kind; with any other kind it is left out.
        if (db::col::text(cdsResult, "liikVal") == QLatin1String("KATASTRIYKSUS") && !cadastral.isEmpty())
            set("katastritunnus", cadastral);
        if (!apartmentList.isEmpty()) set("appartments", apartmentList);
        const QString longAddress = db::col::text(cdsResult, "pikkaadress");
        if (cdsResult.FieldByName(QStringLiteral("ipikkaadress"))->IsNull())
            set("ipikkaadress", ReverseAddressParts(longAddress));
        // With the long address "Harju maakond, Tallinn, Pikk tn 1" and apartment 5 the shown text
        // is "Pikk tn 1-5, Tallinn, Harju maakond".
        const db::Field *apartmentNo = cdsResult.FieldByName(QStringLiteral("kort_nr"));
        // The apartment goes after the house, which the long address ends with.
        set("AadrNaita",
            apartmentNo->IsNull()
                ? db::col::text(cdsResult, "ipikkaadress")
                : ReverseAddressParts(longAddress + QLatin1Char('-') + apartmentNo->AsString()));
        // Pushed for every row, even with no apartments, since the list is found by the row's
        // number.
        m_apartments.push_back(apartments);
        cdsResult.Post();
        added = true;
    }
    return added;
}

db::DataSet *TdmAadrOtsingMaaAmet::Search(
    const QString &text, bool onlyUnique, const QString &features, int history)
{
    const TSearchKey key { text, onlyUnique, features, history };
    // The same search again is answered from the table without a request, and the cursor stays on
    // the row it was on.
    if (cdsResult.Active() && key == m_last) return &cdsResult;
    if (cdsResult.Active())
        cdsResult.EmptyTable();
    else
        cdsResult.CreateDataSet();
    m_apartments.clear();
    // Forgotten before the fetch: if that raises, the old key must not match a table that has been
    // emptied.
    m_last = TSearchKey();
    // The lists are gone by now, so this clears the apartments left from the previous search.
    showApartments();
    if (!FetchAddresses(text, onlyUnique, features, history)) {
        m_last = TSearchKey();
        return nullptr;
    }
    m_last = key;
    cdsResult.First();
    showApartments();
    return &cdsResult;
}

// Reads the current row of cdsResult, so a search must have found something. The apartment goes
// both ways: the caller passes the one chosen for a house, and a row with its own apartment
// overwrites it.
void TdmAadrOtsingMaaAmet::GetChosenAddress(QString &fullAddress, QString &county, QString &municipality,
    QString &settlement, QString &street, QString &houseNumber, QString &apartment, QString &cadastralId,
    QString &postalCode, bool wantPostalCode)
{
    const QString rowApartment = db::col::text(cdsResult, "kort_nr");
    const bool apartmentRow = !rowApartment.isEmpty();
    if (apartmentRow) apartment = rowApartment;
    county = db::col::text(cdsResult, "maakond");
    municipality = db::col::text(cdsResult, "omavalitsus");
    settlement = db::col::text(cdsResult, "asustusyksus");
    street = db::col::text(cdsResult, "liikluspind");
    if (street.isEmpty()) {
        // Without a street the address text takes its place, and there is no house number to go
        // with it.
        street = db::col::text(cdsResult, "aadresstekst");
        houseNumber.clear();
    } else {
        houseNumber = db::col::text(cdsResult, "aadress_nr");
    }
    const QString longAddress = db::col::text(cdsResult, "pikkaadress");
    // An apartment chosen for a house row is not in the shown text yet, so the address is built
    // again with it; otherwise the row's text already fits.
    fullAddress = !apartmentRow && !apartment.isEmpty()
        ? ReverseAddressParts(longAddress + QLatin1Char('-') + apartment)
        : db::col::text(cdsResult, "AadrNaita");
    if (county.isEmpty()) {
        QStringList parts;
        QString remaining = longAddress;
        // Without a county the long address is cut at its first three commas at most. "A, B, C, D,
        // E" gives county A, municipality B, settlement C and street "D, E"; "A, B, C" gives
        // street C and leaves the settlement as read from the row.
        while (parts.size() < 3) {
            const qsizetype comma = remaining.indexOf(QLatin1Char(','));
            if (comma < 0) break;
            parts << remaining.left(comma);
            remaining = remaining.mid(comma + 1);
            if (remaining.startsWith(QLatin1Char(' '))) remaining.remove(0, 1);
        }
        if (!longAddress.isEmpty()) parts << remaining;
        county = parts.value(0);
        municipality = parts.value(1);
        if (parts.size() == 4) settlement = parts.value(2);
        street = parts.isEmpty() ? QString() : parts.last();
    }
    cadastralId = db::col::text(cdsResult, "katastritunnus");
    // The code is looked up when the caller wants it or when the searched text held one. Even then
    // the result comes from the chosen address, not from the text.
    if (!wantPostalCode && m_postalCode.isEmpty())
        postalCode.clear();
    else
        postalCode = LookupPostalCode(db::col::text(cdsResult, "adr_id"));
}

QString TdmAadrOtsingMaaAmet::LookupPostalCode(const QString &addressId)
{
    const QString address
        = services::LookupServiceUrl(services::kPostalCodeUrlKey, "Maa-ameti postiindeksi päring")
        + QStringLiteral("/url/pi.php?adr_id=") + services::QueryComponent(addressId);
    QByteArray reply;
    WinInetHelper_GetURLData(address, reply);
    const QString text = QString::fromUtf8(reply);
    // The answer is expected to have one character on either side of the digits, so seven
    // characters give a code of five. Anything shorter than three, or with something other than
    // digits inside, counts as no code; the number of digits is not checked.
    if (text.size() < 3) return QString();
    const QString inner = text.mid(1, text.size() - 2);
    for (const QChar c : inner)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return QString();
    return inner;
}
