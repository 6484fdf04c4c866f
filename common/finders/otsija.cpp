/*
 * Turns what a user types into a lookup field into a key and a name, and writes both, with related
 * fields, into the dataset's row. LookupField finds the field in kindRows, adapts the entry to the
 * table the dataset reads, gathers the context and calls FindByKind, whose dispatchBaseKind either
 * searches directly or runs a choice list registered by number. A list that is needed but not
 * installed raises an error. The constructor publishes the object in dmOtsija and hangs callbacks
 * on the finance objects and the list hooks, and the destructor takes them down. The remaining
 * methods step database generators, read a VAT rate and keep the list queries and their filter.
 */
#include "common/finders/otsija.h"

#include "common/dbcore/finance.h"
#include "common/dbcore/financecompanies.h"
#include "common/dbcore/generalchart.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/referencecaches.h"
#include "common/finders/filtertext.h"
#include "common/finders/partnerlinks.h"
#include "common/finders/personlinks.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/listhooks.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"
#include "platform/rtl/hooks.h"

#include <QHash>
#include <QRegularExpression>

// Points at the finder constructed last. The destructor resets it only when it still points at the
// object being destroyed, so it is null before the first finder exists and after the current one
// is gone.
TdmOtsija *dmOtsija = nullptr;

namespace finders
{

namespace
{

// A function-local static is built on first use, so a chooser can be installed during static
// initialisation of another unit without depending on the order in which units are initialised.
QHash<int, TChooser> &chooserTable()
{
    static QHash<int, TChooser> table;
    return table;
}

} // namespace

void InstallChooser(int kind, TChooser chooser)
{
    // Installing a kind a second time replaces the earlier chooser, since the hash keeps one entry
    // per number.
    chooserTable().insert(kind, std::move(chooser));
}

void ClearChoosers()
{
    chooserTable().clear();
    // The object is assigned a fresh value in place, so references taken earlier, such as the one
    // the chooserHooks lambdas hold, stay valid and simply see empty functions.
    NamedChoosers() = TNamedChoosers();
}

bool HasChooser(int kind)
{
    const auto it = chooserTable().constFind(kind);
    // A kind can be registered with an empty function. That counts as not installed here, matching
    // the test runChooser makes before it calls the entry.
    return it != chooserTable().constEnd() && *it;
}

TNamedChoosers &NamedChoosers()
{
    static TNamedChoosers choosers;
    return choosers;
}

// Never returns normally. The list's name and the fixed tail are translated separately, so the
// name must be a translatable text of its own.
void RaiseChooserNotAvailable(const QString &what)
{
    throw EAppError(_(what) + QLatin1Char(' ') + _(QStringLiteral("ei ole saadaval")));
}

} // namespace finders

using finders::TChooserCall;
using finders::TLookupKind;

namespace
{

// One row of the field-name table. Unless a row says otherwise its first
// name is the key field and its second the name field.
struct KindRow {
    // Split at the commas without trimming and compared exactly, so a space after a comma would
    // become part of the name and that field would never be found.
    const char *names; // comma-separated
    // The same number selects the case in dispatchBaseKind and the installed chooser, so all three
    // places must agree on it.
    int kind;
    const char *keyField = nullptr;
    // Null and "" differ: null takes the second entry of names, while "" says there is no name
    // field. KN_YHIK_KOOD uses "", so only its key is written.
    const char *nameField = nullptr; // "" for none
    // Fields of the same row that receive the chooser's extraOut1 to extraOut3, in this order.
    // PANK_ID, for instance, has its first extra written to RIIGI_KOOD.
    const char *extra1 = nullptr, *extra2 = nullptr, *extra3 = nullptr;
    // Three sources for the context key: a non-null contextField wins, then a non-null
    // contextFallback field, and contextDefault remains when neither gives a value. The default is
    // a literal text, the other two are field names.
    const char *contextField = nullptr, *contextDefault = nullptr, *contextFallback = nullptr;
    // Field whose value goes to the chooser as a second restriction beside the context key; it is
    // read and never written back.
    const char *secondKey = nullptr;
};

// Tested in this order; the first row naming the field wins.
const KindRow kindRows[] = {
    { "VAL_KOOD,VAL_NIMI", 4 },
    { "AGENT_ID,AGENT_NIMI", 15 },
    { "KOOSTAJA_AGENT_ID,KOOSTAJA_AGENT_NIMI", 15 },
    { "PART_ID,PART_NIMI", 14 },
    { "ART_ID,ART_NIMI", 9, nullptr, nullptr, "YHIK" },
    { "ART_ID_RETSEPT,ART_NIMI_RETSEPT", -9, nullptr, nullptr, "YHIK" },
    { "BAAS_ART_ID,BAAS_ART_NIMI", -9, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "2" },
    { "ISIK_ID,ISIK_NIMI", 17, nullptr, nullptr, nullptr, nullptr, nullptr, "PART_ID" },
    { "OMA_LADU_ID,OMA_LADU_NIMI", 8 },
    { "LAHTE_LADU,LAHTE_LADU_NIMI", 8 },
    { "SIHT_LADU,SIHT_LADU_NIMI", 8 },
    { "TARNE_T_ID,TARNE_T_NIMI", 20 },
    { "DEF_TARNE_T_ID,DEF_TARNE_T_NIMI", 20 },
    { "PROJEKT_ID,PROJEKT_NIMI", 7 },
    { "RIDA_PROJEKT_ID,RIDA_PROJEKT_NIMI", 7 },
    { "LEPING_ID,LEPING_NIMI", 6 },
    { "RIDA_LEPING_ID,RIDA_LEPING_NIMI", 6, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        "PART_ID" },
    { "PANK_ID,PANGA_NIMI", 53, nullptr, nullptr, "RIIGI_KOOD" },
    { "PKONTO_ID,PKONTO_NR", 55, nullptr, nullptr, "PANGA_NIMI" },
    { "TEH_LIIK_KOOD,TEH_LIIK_NIMI", 56 },
    { "ETTEM_TEH_LIIK_KOOD,ETTEM_TEH_LIIK_NIMI", 56 },
    { "TEH_LIIK_KOOD_KM,TEH_LIIK_NIMI_KM", 56 },
    { "ETTEM_TEH_LIIK_KOOD_KM,ETTEM_TEH_LIIK_NIMI_KM", 56 },
    { "I_K_ID,ISIK_KOGUNIMI", 48, nullptr, nullptr, "OBJKL_KOOD", nullptr, nullptr, "I_K_VERSIOON" },
    { "AMET_ID,AMET_KOOD,AMET_NIMI", 21, "AMET_KOOD", "AMET_NIMI", nullptr, nullptr, nullptr, "AMET_ID" },
    { "TOR_TOOT_LIIK_ID,TOR_TOOT_LIIK_NIMI", 89 },
    { "RIIGI_KOOD,RIIGI_NIMI", 58 },
    { "RIIGI_KOOD_P,RIIGI_NIMI_P", 58 },
    { "ART_RIIGI_KOOD_P", 58, "ART_RIIGI_KOOD_P", "" },
    { "A1_E101_TOEND_RIIGI_KOOD", 58, "A1_E101_TOEND_RIIGI_KOOD", "" },
    { "REG_RIIGI_KOOD,REG_RIIGI_NIMI", 58 },
    { "KM_KOOD,KM_ID", 12, "KM_ID", "KM_KOOD" }, // the context default depends on the field
    { "PVK_KOOD,PVK_NIMI", 63 },
    { "R_ALLIKAS_KOOD,R_ALLIKAS_NIMI", 59 },
    { "R_TEH_PART_KOOD,R_TEH_PART_NIMI", 60 },
    { "R_TEGEVUSALA_KOOD,R_TEGEVUSALA_NIMI", 61 },
    { "R_RAHAVOO_KOOD,R_RAHAVOO_NIMI", 62 },
    { "ART_G_ID,ART_G_NIMI", 10 },
    { "ART_SUB_ID,ART_SUB_NIMI", 11, nullptr, nullptr, nullptr, nullptr, nullptr, "ART_G_ID" },
    { "ART_G_ID_2,ART_G_NIMI_2", 94 },
    { "ART_G_ID_3,ART_G_NIMI_3", 95 },
    { "HK_ID,HK_NIMI", 16, nullptr, nullptr, nullptr, nullptr, nullptr, "HK_ID" },
    { "DEF_HK_ID,DEF_HK_NIMI", 16, nullptr, nullptr, nullptr, nullptr, nullptr, "DEF_HK_ID" },
    { "CN8,CN8_NIMI", 19 },
    { "PART_G_KOOD,PART_G_NIMI", 68 },
    { "PART_SUB_KOOD,PART_SUB_NIMI", 69, nullptr, nullptr, nullptr, nullptr, nullptr, "PART_G_KOOD" },
    { "RES_MK_LIIGID_ID,RES_MK_LIIGID_NIMI", 70 },
    { "VOLA_SEIS_KOOD,VOLA_SEIS_NIMI", 71 },
    { "ISTAT_TEH_LIIK_KOOD,ISTAT_TEH_LIIK_NIMI", 72 },
    { "INCOTERM_KOOD,INCOTERM_NIMI", 73 },
    { "TRANSP_LIIK_ID,TRANSP_LIIK_NIMI", 74 },
    { "KN_YHIK_KOOD", 75, "KN_YHIK_KOOD", "" },
    { "SEOTUSELIIK_ID,SEOTUSELIIK_NIMI", 77 },
    { "MAKSE_T_ID,MAKSE_T_NIMI", 78, nullptr, nullptr, nullptr, nullptr, nullptr, "MAKSE_T_ID" },
    { "DEF_MAKSE_T_ID,DEF_MAKSE_T_NIMI", 78, nullptr, nullptr, nullptr, nullptr, nullptr, "DEF_MAKSE_T_ID" },
    { "OMAKAPIT_KOOD,OMAKAPIT_NIMI", 81 },
    { "OBJKL_KOOD,OBJKL_NIMI", 82 },
    { "TEGEVUSALA_KOOD,TEGEVUSALA_NIMI", 83 },
    { "EMTAK_KOOD,EMTAK_NIMI", 84 },
    { "MM_KOOD,MM_NIMI", 85 },
    { "MM_HALDUR_ID,MM_HALDUR_NIMI", 86 },
    { "TOOTJA_PART_ID,TOOTJA_PART_NIMI", 14 },
    { "REALIS_PART_ID,REALIS_PART_NIMI", 14 },
    { "PART_KOHT_ID,PART_KOHT_NIMI", 18, nullptr, nullptr, nullptr, nullptr, nullptr, "PART_ID" },
    { "REALIS_PART_KOHT_ID,REALIS_PART_KOHT_NIMI", 18, nullptr, nullptr, nullptr, nullptr, nullptr,
        "REALIS_PART_ID" },
    { "W_TRANSPORT_METHODS_ID,W_TRANSPORT_METHOD_NAME", 92 },
    { "ART_KONT_KLASS_ID", 96, "ART_KONT_KLASS_ID", "" },
    { "ALLKONTO_NR,ALLKONTO_NIMI", 2 },
    { "KONTO_NR,KONTO_NIMI", 1 },
    { "KULUKONTO,KULUKONTO_NIMI", 1 },
    { "LISAKULU_KONTO", 1, "LISAKULU_KONTO", "" },
    { "ART_VAR_TYYP_ID,ART_VAR_TYYP_NIMI", 99, nullptr, nullptr, "ART_VAR_TYPE", "ART_VAR_DECIMALS",
        "ART_VAR_TYYP_YHIK", nullptr, nullptr, nullptr, "ART_ID" },
    { "ART_VAR_VAR_ID,ART_VAR_VAR_VALUE_0", 100, nullptr, nullptr, nullptr, nullptr, nullptr,
        "ART_VAR_TYYP_ID", nullptr, nullptr, "ART_ID" },
};

QString rowText(const char *value)
{
    return value ? QString::fromLatin1(value) : QString();
}

// The name of a kind's list, for the message when it is not installed.
QString chooserName(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("Kontode nimekiri");
    case 2:
        return QStringLiteral("Allkontode nimekiri");
    case 4:
        return QStringLiteral("Valuutade nimekiri");
    case 5:
        return QStringLiteral("Viidete nimekiri");
    case 6:
        return QStringLiteral("Lepingute nimekiri");
    case 7:
        return QStringLiteral("Projektide nimekiri");
    case 12:
        return QStringLiteral("Käibemaksumäärade nimekiri");
    case 14:
        return QStringLiteral("Partnerite nimekiri");
    case 17:
        return QStringLiteral("Kontaktisikute nimekiri");
    case 18:
        return QStringLiteral("Partneri kohtade nimekiri");
    case 21:
        return QStringLiteral("Ametite nimekiri");
    case 22:
        return QStringLiteral("Haridustasemete nimekiri");
    case 23:
        return QStringLiteral("Isikut tõendavate dokumentide nimekiri");
    case 38:
        return QStringLiteral("Rahavoo klassifikaatorite nimekiri");
    case 48:
        return QStringLiteral("Isikukaartide nimekiri");
    case 53:
        return QStringLiteral("Pankade nimekiri");
    case 55:
        return QStringLiteral("Firma pangakontode nimekiri");
    case 56:
        return QStringLiteral("Tehinguliikide nimekiri");
    case 58:
        return QStringLiteral("Riikide nimekiri");
    case 59:
        return QStringLiteral("Allikate nimekiri");
    case 60:
        return QStringLiteral("Tehingupartnerite nimekiri");
    case 61:
        return QStringLiteral("Tegevusalade nimekiri");
    case 62:
        return QStringLiteral("Rahavoo koodide nimekiri");
    case 63:
        return QStringLiteral("Põhivara klasside nimekiri");
    case 68:
        return QStringLiteral("Partnerigruppide nimekiri");
    case 69:
        return QStringLiteral("Partneri alamgruppide nimekiri");
    case 71:
        return QStringLiteral("Võlaseisude nimekiri");
    case 72:
        return QStringLiteral("Intrastati tehinguliikide nimekiri");
    case 73:
        return QStringLiteral("Tarnetingimuste nimekiri");
    case 74:
        return QStringLiteral("Transpordiliikide nimekiri");
    case 75:
        return QStringLiteral("Kaubakoodi ühikute nimekiri");
    case 77:
        return QStringLiteral("Seotuse liikide nimekiri");
    case 81:
        return QStringLiteral("Omakapitali klasside nimekiri");
    case 82:
        return QStringLiteral("Objektiklasside nimekiri");
    case 83:
        return QStringLiteral("Tegevusalade nimekiri");
    case 84:
        return QStringLiteral("EMTAK koodide nimekiri");
    case 85:
        return QStringLiteral("Müügimaksude nimekiri");
    case 86:
        return QStringLiteral("Müügimaksu haldurite nimekiri");
    case 89:
        return QStringLiteral("Töötamise liikide nimekiri");
    case 93:
        return QStringLiteral("Partneri pangakontode nimekiri");
    case 96:
        return QStringLiteral("Artiklite kontoklasside nimekiri");
    default:
        return QStringLiteral("Valikunimekiri");
    }
}

// Looks up the chooser and raises an error with the list's name when there is none. The chooser
// returns the key and reports everything else, such as name, numeric key, context and extras, by
// changing call, so callers must read call after this returns.
QString runChooser(int kind, TChooserCall &call)
{
    const auto &table = finders::chooserTable();
    const auto it = table.constFind(kind);
    if (it == table.constEnd() || !*it) finders::RaiseChooserNotAvailable(chooserName(kind));
    return (*it)(call);
}

// The choice list of every kind the field table knows, and the named lists:
// windows above this module install them.
const rtl::THookList chooserHooks([] {
    std::vector<rtl::THook> hooks;
    QList<int> kinds;
    // Several rows share a kind, such as 14 for PART_ID and TOOTJA_PART_ID, so numbers are
    // collected once each to give one hook per list.
    for (const KindRow &row : kindRows)
        if (!kinds.contains(row.kind)) kinds << row.kind;
    // The number is part of the hook's label because the list name alone is not unique: kinds 61
    // and 83 have the same text. Each lambda copies its kind and asks HasChooser when called, so
    // it reports the state at that moment.
    for (int kind : kinds)
        hooks.push_back(
            { QStringLiteral("finders"), QStringLiteral("chooser %1 (%2)").arg(kind).arg(chooserName(kind)),
                [kind] { return finders::HasChooser(kind); } });
    // The object is a static inside NamedChoosers, so the lambdas below may refer to it long after
    // this function has returned.
    const finders::TNamedChoosers &named = finders::NamedChoosers();
    hooks.push_back({ QStringLiteral("finders"), QStringLiteral("ChoosePartner"),
        [&named] { return bool(named.ChoosePartner); } });
    hooks.push_back({ QStringLiteral("finders"), QStringLiteral("ChoosePartnerAllkontole"),
        [&named] { return bool(named.ChoosePartnerAllkontole); } });
    hooks.push_back({ QStringLiteral("finders"), QStringLiteral("ChooseAllkontoKontota"),
        [&named] { return bool(named.ChooseAllkontoKontota); } });
    hooks.push_back({ QStringLiteral("finders"), QStringLiteral("ChooseKandeVersioon"),
        [&named] { return bool(named.ChooseKandeVersioon); } });
    return hooks;
});

// The table the dataset's select reads first: where its fields come from.
// Only a query knows one.
QString originTable(const db::Field &field)
{
    const auto *query = dynamic_cast<const db::Query *>(field.dataSet());
    if (!query) return QString();
    // Takes the first FROM in the text, with or without quotes, and gives the table in upper case:
    // "select * from l_dok_head H join ..." yields L_DOK_HEAD. If a subquery comes after FROM, as
    // in "from (select ...", the bracket stops the match there and the search goes on to the next
    // FROM.
    static const QRegularExpression from(
        QStringLiteral("\\bFROM\\s+\"?([A-Z0-9_$]+)\"?"), QRegularExpression::CaseInsensitiveOption);
    const auto match = from.match(query->sqlText());
    return match.hasMatch() ? match.captured(1).toUpper() : QString();
}

// Gives null for a dataset that is not a query, so the result can still be null when it reaches a
// search.
db::Transaction *datasetTransaction(const db::Field &field)
{
    const auto *query = dynamic_cast<const db::Query *>(field.dataSet());
    return query ? query->transaction() : nullptr;
}

bool isTextField(const db::Field &field)
{
    return field.DataType() == db::FieldType::String;
}

// Treats a missing field, a NULL value and blanks alike as empty text, which lets callers pass the
// result of FindField without testing it.
QString trimmedValue(const db::Field *field)
{
    return field && !field->IsNull() ? field->AsString().trimmed() : QString();
}

} // namespace

QString finders::RunChooser(int kind, TChooserCall &call)
{
    return runChooser(kind, call);
}

// The statements are bound to transactions that belong to mainData, and the destructor still reads
// Main, so mainData must outlive this object.
TdmOtsija::TdmOtsija(TdmTolvarMainData &mainData, QObject *owner)
    : QObject(owner)
    , Main(&mainData)
    , quLUTehLiik(&mainData.dbFirma, &mainData.trBaasAndmed)
    , quValiImport(&mainData.dbFirma, &mainData.trBaasAndmed)
    , quMyygiMaksud(&mainData.dbFirma, &mainData.trBaasAndmed)
    , quMMHaldurid(&mainData.dbFirma, &mainData.trBaasAndmed)
    , quTorTootamLiigid(&mainData.dbMainData, &mainData.trIsikuKlassif)
    , sqlKMMaar(&mainData.trBaasAndmed)
    , quLeiaDokTyyp(&mainData.dbFirma, &mainData.trBaasAndmed)
    , quKavalOtsija(&mainData.trBuild)
    , quKavalOtsijaYld(&mainData.trDefault)
    , sqlNewGenID(&mainData.trBuild)
    , sqlLeiaPartneriAllkonto(&mainData.trBaasAndmed)
    , quPartAKNimi(&mainData.trBuild)
    , quPartAKNR(&mainData.trBuild)
    , quPartKoodNimi(&mainData.dbFirma, &mainData.trBuild)
    , quKandeVersion { db::SqlStatement(&mainData.trBaasAndmed), db::SqlStatement(&mainData.trBaasAndmed),
        db::SqlStatement(&mainData.trBaasAndmed), db::SqlStatement(&mainData.trBaasAndmed) }
    , quLeiaExtDokKandeHeadID(&mainData.trBaasAndmed)
{
    setObjectName(QStringLiteral("dmOtsija"));
    buildReaders();
    buildEntryVersions();
    buildListDatasets();
    // A finder created later takes over this pointer and, further down, the program-wide list
    // hooks as well.
    dmOtsija = this;
    if (Main->FinanceCompanies)
        Main->FinanceCompanies->FinderSetInputText
            = [this](db::Field &field, const QString &typed) { ClearLookupFields(field, typed, nullptr); };
    if (Main->Finance) {
        // These callbacks capture this, so they must not outlive the finder; the destructor resets
        // them for that reason.
        Main->Finance->PartnerSubAccountLink = [this](int partnerId, db::Transaction &transaction) {
            return FindPartneriAllkonto(partnerId, transaction, true);
        };
        Main->Finance->ReferenceNumberInUse
            = [this](const QString &number) { return IsViitenumberUsed(number); };
    }
    TListFinderHooks &lists = ListFinderHooks();
    // Lists that only want a key and a name come in here. The choice list is requested rather than
    // a silent search, no context is given, so the numeric key starts at 0, and the extras and the
    // numeric key found are dropped.
    lists.ChooseByKind = [this](int kind, const QString &text, db::Transaction *transaction, QString &name) {
        int intKey = 0;
        QString extra1, extra2, extra3;
        return FindByKind(
            kind, text, transaction, intKey, name, true, false, extra1, extra2, extra3, nullptr, QString());
    };
    lists.DateRangeToSQL = &::DateRangeToSQL;
}

TdmOtsija::~TdmOtsija()
{
    // A second finder made meanwhile holds the program-wide hooks now.
    const bool current = dmOtsija == this;
    if (current) dmOtsija = nullptr;
    if (Main->FinanceCompanies) Main->FinanceCompanies->FinderSetInputText = nullptr;
    if (!current) return;
    if (Main->Finance) {
        Main->Finance->PartnerSubAccountLink = nullptr;
        Main->Finance->ReferenceNumberInUse = nullptr;
    }
    ListFinderHooks() = TListFinderHooks();
}

void TdmOtsija::setScratchSql(const QString &sql)
{
    // The text is set only when it differs, so repeating the same kind of search keeps the
    // statement that is already in place.
    if (quKavalOtsija.SQL() != sql) quKavalOtsija.setSQL(sql);
}

// Matches the name exactly, so callers pass it in upper case. The result is reset first and
// therefore holds defaults when false is returned. For AMET_KOOD the row gives kind 21, key field
// AMET_KOOD, name field AMET_NIMI and context field AMET_ID.
bool TdmOtsija::GetLookupKind(const QString &fieldName, TLookupKind &lookup)
{
    lookup = TLookupKind();
    for (const KindRow &row : kindRows) {
        const QStringList names = QString::fromLatin1(row.names).split(QLatin1Char(','));
        if (!names.contains(fieldName)) continue;
        lookup.kind = row.kind;
        lookup.keyField = row.keyField ? rowText(row.keyField) : names.value(0);
        // value(1) yields an empty text when the row lists a single name, where plain indexing
        // would be out of range.
        lookup.nameField = row.nameField ? rowText(row.nameField) : names.value(1);
        if (lookup.keyField.isEmpty()) lookup.keyField = fieldName;
        lookup.extraField1 = rowText(row.extra1);
        lookup.extraField2 = rowText(row.extra2);
        lookup.extraField3 = rowText(row.extra3);
        lookup.contextKeyField = rowText(row.contextField);
        lookup.contextKeyDefault = rowText(row.contextDefault);
        lookup.contextKeyFallbackField = rowText(row.contextFallback);
        lookup.secondKeyField = rowText(row.secondKey);
        // The VAT rate's list searches by code when the code field was typed into.
        if (row.kind == 12) lookup.contextKeyDefault = fieldName == QLatin1String("KM_KOOD") ? "1" : "0";
        // True only if the typed field is the name half of the pair. KM_KOOD counts as one,
        // because its row makes KM_ID the key field, and LookupField then does not treat the typed
        // text as a key.
        lookup.isNameField = !lookup.nameField.isEmpty() && lookup.nameField == fieldName;
        return true;
    }
    return false;
}

bool TdmOtsija::IsikKoguNimi(int, db::Transaction &, QString &)
{
    return false;
}

bool TdmOtsija::IsViitenumberUsed(const QString &reference)
{
    (void)reference;
    return false;
}

// Runs one search and hands its results back through the references. With extraKey given, its text
// is the context on the way in and the possibly changed context on the way out, and the incoming
// intKey is ignored; without it intKey itself is the context. Returns the trimmed key, empty when
// nothing was found or chosen.
QString TdmOtsija::FindByKind(int kind, const QString &text, db::Transaction *transaction, int &intKey,
    QString &name, bool choose, bool byKey, QString &extraOut1, QString &extraOut2, QString &extraOut3,
    QString *extraKey, const QString &secondKey)
{
    name.clear();
    if (extraKey) {
        bool ok = false;
        const int number = extraKey->trimmed().toInt(&ok);
        // A context that is empty or not a number becomes 0. " 125 " gives 125, while a code such
        // as "AB" gives 0 and reaches the chooser only as the text in call.contextKey.
        intKey = ok ? number : 0;
    }
    // Kept apart from call.intKey, which a chooser may overwrite, so that the comparison after the
    // search can tell whether the number changed.
    const int t = intKey;

    TChooserCall call;
    call.text = text;
    call.transaction = transaction;
    call.byKey = byKey;
    call.intKey = intKey;
    call.contextKey = extraKey ? *extraKey : QString();
    call.secondKey = secondKey;
    const QString key = dispatchBaseKind(kind, call, choose, t, name);
    intKey = call.intKey;
    extraOut1 = call.extraOut1;
    extraOut2 = call.extraOut2;
    extraOut3 = call.extraOut3;

    if (extraKey) {
        // A subgroup list may hand back the group the chosen subgroup belongs to, and that group
        // is a text code, so it is copied as text. LookupField then writes it to PART_G_KOOD if it
        // differs.
        if (kind == 69) *extraKey = call.contextKey;
        // Only a changed number replaces the context text. If the context was 3 and the chooser
        // set intKey to 7, the caller gets "7"; if the number stayed the same, a text context is
        // not overwritten by its numeric form.
        if (intKey != t) *extraKey = QString::number(intKey);
    }
    // Kinds whose name is cleared on purpose, 4 and 38, show their key as the name through this
    // line.
    if (name.isEmpty()) name = key.trimmed();
    return key.trimmed();
}

// Prepares call in the way each kind's list expects and picks between a direct search and the
// list. t is the context as a number. The choose flag matters only for kinds 4, 12, 18 and 58; the
// others take the same path in either mode. Paths that return early skip the copy of call.name at
// the end, so they must set name themselves or leave it empty.
QString TdmOtsija::dispatchBaseKind(int kind, TChooserCall &call, bool choose, int t, QString &name)
{
    // The test for empty text keeps a blank search from counting as a code; kinds 48 and 53 use
    // the flag to choose between searching by code and by name.
    const bool digits = !call.text.isEmpty() && IsDigitsOnly(call.text);
    QString key;
    switch (kind) {
    case 2:
        // A context of -1 selects the search that takes no account at all. Any other number, 0
        // included, is passed on as the context, rewritten from the parsed value, so "0" stands
        // for an empty or non-numeric one.
        if (t == -1) {
            key = FindAllkontoKontota(call.text, call.transaction, &call.name);
            break;
        }
        call.contextKey = QString::number(t);
        key = runChooser(kind, call);
        break;
    case 4:
    case 12:
    case 18:
        if (!choose) {
            // Find mode opens the list only when the text names no one row.
            if (kind == 4)
                key = FindValuuta(call.text, call.transaction);
            else if (kind == 12)
                key = FindKMMaar(call.text, call.transaction, t == 1, &call.name);
            else
                key = FindPartneriKoht(call.text, call.transaction, t, QString());
            break;
        }
        if (kind == 12) {
            // The context told the code search, never a country: the list
            // of a typed code shows every country's rates.
            call.byCode = t == 1;
            call.contextKey.clear();
        }
        if (kind == 18) call.intKey = t;
        key = runChooser(kind, call);
        if (kind == 4) call.name.clear();
        break;
    case 17:
        call.intKey = t;
        {
            // Normalises the second key to a plain number: " 42 " becomes "42", while an empty or
            // non-numeric text becomes "0", so the list always receives something it can parse.
            bool ok = false;
            const int second = call.secondKey.trimmed().toInt(&ok);
            call.secondKey = QString::number(ok ? second : 0);
        }
        key = runChooser(kind, call);
        break;
    case 48:
        call.byCode = call.byKey || digits;
        key = runChooser(kind, call);
        break;
    case 53:
        call.byCode = digits;
        key = runChooser(kind, call);
        break;
    case 58: {
        const QString code = call.text.trimmed().toUpper();
        // In find mode a known code is answered from the cache without opening a list: " ee " is
        // looked up as "EE" and returned in that form. An empty or unknown code, or absent caches,
        // falls through to the chooser.
        if (!choose && !code.isEmpty() && Main->Caches) {
            const QString country = Main->Caches->GetCountryName(code, 0);
            if (!country.isEmpty()) {
                name = country;
                return code;
            }
        }
        call.byCode = true;
        key = runChooser(kind, call);
        break;
    }
    case 93:
        // With no context, or one that is not a number, the answer is empty at once: no list
        // opens, and no error is raised even if the list is not installed.
        if (t == 0) return QString();
        call.intKey = t;
        key = runChooser(kind, call);
        break;
    case 21:
    case 22:
    case 23:
    case 59:
    case 60:
    case 61:
    case 62:
    case 63:
    case 81:
    case 82:
    case 83:
    case 84:
        call.byCode = true;
        key = runChooser(kind, call);
        break;
    case 14:
        // FindPartner serves both modes and writes the name straight into call.name, which is
        // copied out below like a chooser's.
        key = FindPartner(call.text, call.transaction, QString(), call.name);
        break;
    case 1:
    case 5:
    case 6:
    case 7:
    case 38:
    case 55:
    case 56:
    case 68:
    case 69:
    case 71:
    case 72:
    case 73:
    case 74:
    case 75:
    case 77:
    case 85:
    case 86:
    case 89:
    case 96:
        key = runChooser(kind, call);
        break;
    default:
        // An empty key means nothing found, so LookupField leaves the row untouched for a kind
        // that has no case here.
        return QString();
    }
    // With the name emptied, FindByKind puts the key in its place.
    if (kind == 38) call.name.clear();
    name = call.name;
    return key;
}

QString TdmOtsija::accountOfGroup(int group, db::Transaction *transaction)
{
    return Main->GeneralChart->FindAccountBySubAccountGroup(group, transaction);
}

// Searches for the typed text, or for the row's current value when the text is blank, and writes
// key, name, context and extras into the row. True means the row was written. An unknown field, an
// empty key and readOnly all give false; with readOnly the search still runs, and may open a list,
// but no field is changed.
bool TdmOtsija::LookupField(
    db::Field &field, const QString &typed, bool choose, db::Transaction *transaction, bool readOnly)
{
    const QString fieldName = field.FieldName().toUpper();
    TLookupKind lookup;
    if (!GetLookupKind(fieldName, lookup)) return false;

    db::DataSet &dataSet = *field.dataSet();
    db::Field *keyField = nullptr;
    db::Field *nameField = nullptr;
    // Either half of the pair may be missing from the dataset. The typed field fills its own half,
    // the other is looked up and may be null, which is why each later use tests the pointer.
    if (fieldName == lookup.keyField) {
        keyField = &field;
        if (!lookup.nameField.isEmpty()) nameField = dataSet.FindField(lookup.nameField);
    } else {
        keyField = dataSet.FindField(lookup.keyField);
        nameField = &field;
    }
    QString text = typed.trimmed();

    if (keyField) {
        // The same field name occurs in several tables and needs a different context in each, so
        // the table read first decides the adjustments below.
        const QString origin = originTable(*keyField);
        // Narrows the contract search to the row's partner. Kind 6 has no context field of its
        // own, so the fallback is what supplies the context key.
        if (lookup.kind == 6
            && (origin == QLatin1String("L_DOK_HEAD") || origin == QLatin1String("PART_LEP_SOODUST")))
            lookup.contextKeyFallbackField = QStringLiteral("PART_ID");
        if (lookup.kind == 2) {
            // The sources are tried in order and the first one present wins. A KONTO_NR field ends
            // the choice even when it is NULL, and the group in AKG_ID is turned into an account
            // only when neither account field applies and the group is above 0.
            if (dataSet.FindField(QStringLiteral("KONTO_NR"))) {
                lookup.contextKeyField = QStringLiteral("KONTO_NR");
            } else if (origin == QLatin1String("E_ARVE_IMP_VASTED")
                && dataSet.FindField(QStringLiteral("KULUKONTO"))) {
                lookup.contextKeyField = QStringLiteral("KULUKONTO");
            } else if (db::Field *group = dataSet.FindField(QStringLiteral("AKG_ID"));
                       group && !group->IsNull() && group->AsInteger() > 0) {
                // The transaction has to be settled on the spot, because the general choice of a
                // default comes only after this adjustment.
                lookup.contextKeyDefault = accountOfGroup(
                    group->AsInteger(), transaction ? transaction : datasetTransaction(field));
            }
        }
        if (lookup.kind == 17 && origin == QLatin1String("PART_KONT")) {
            // Here the row's own key replaces PART_ID as the restriction and moves to the second
            // key. The name is also preferred as search text; otherwise a blank input would be
            // replaced by the stored key a few lines below.
            lookup.contextKeyField.clear();
            lookup.secondKeyField = keyField->FieldName();
            if (text.isEmpty()) text = trimmedValue(nameField);
        } else if (lookup.kind == 17 && origin == QLatin1String("L_DOK_HEAD")) {
            lookup.secondKeyField = QStringLiteral("PART_KOHT_ID");
        }
    }

    // Text typed into the key field counts as a key only when that column holds text. In a numeric
    // key column, or in the name field, it is searched as ordinary text.
    bool byKey = !lookup.isNameField && keyField && isTextField(*keyField);
    if (text.isEmpty()) {
        if (keyField) {
            if (!keyField->IsNull()) text = keyField->AsString().trimmed();
            // A blank input repeats the search for the stored key, so the text is then a key
            // whatever the column's type, even if the value is NULL and the text stays empty.
            byKey = true;
        } else {
            text = trimmedValue(nameField);
        }
    }

    // Starts from the row's default, which the fields below may replace. BAAS_ART_ID has neither a
    // context nor a fallback field and keeps "2"; ISIK_ID in a row with PART_ID 125 gets "125".
    QString contextKey = lookup.contextKeyDefault;
    const auto fallback = [&] {
        if (lookup.contextKeyFallbackField.isEmpty()) return;
        db::Field *source = dataSet.FindField(lookup.contextKeyFallbackField);
        if (source && !source->IsNull()) contextKey = source->AsString().trimmed();
    };
    db::Field *contextField = nullptr;
    if (lookup.contextKeyField.isEmpty()) {
        fallback();
    } else {
        contextField = dataSet.FindField(lookup.contextKeyField);
        if (contextField && !contextField->IsNull())
            contextKey = contextField->AsString().trimmed();
        else
            fallback();
    }

    QString secondKey;
    if (!lookup.secondKeyField.isEmpty()) secondKey = trimmedValue(dataSet.FindField(lookup.secondKeyField));

    if (!transaction) transaction = datasetTransaction(field);

    int intKey = 0;
    QString name, extra1, extra2, extra3;
    const QString key = FindByKind(lookup.kind, text, transaction, intKey, name, choose, byKey, extra1,
        extra2, extra3, &contextKey, secondKey);
    // Leaving before Edit means that a failed or cancelled search does not put the dataset into
    // edit state.
    if (readOnly || key.isEmpty()) return false;

    // A row already being inserted or edited is left in that state. Nothing is posted here, so
    // saving the change stays with the caller.
    if (dataSet.State() == db::DataSetState::Browse) dataSet.Edit();
    // The context is written only when the search changed it. For rows such as HK_ID the context
    // field is the key field itself, and it is skipped because the key is assigned just below.
    if (contextField && !contextKey.isEmpty() && contextField != keyField
        && contextField->AsString().trimmed() != contextKey)
        contextField->setAsString(contextKey);
    if (keyField) keyField->setAsString(key);
    // A name or extra the dataset works out from the key itself (a pay
    // card row's pay-kind texts) follows the key and takes no value.
    if (nameField && !nameField->IsCalculated()) nameField->setAsString(name);
    const QString extras[] = { extra1, extra2, extra3 };
    const QString extraNames[] = { lookup.extraField1, lookup.extraField2, lookup.extraField3 };
    for (int i = 0; i < 3; ++i) {
        if (extraNames[i].isEmpty()) continue;
        db::Field *target = dataSet.FindField(extraNames[i]);
        // An empty extra is written too, so a value left from the previous choice does not survive
        // beside the new key.
        if (target && !target->IsCalculated() && target->AsString() != extras[i])
            target->setAsString(extras[i]);
    }
    return true;
}

// Any typed text goes to LookupField in find mode, whose result is ignored, so text that finds
// nothing leaves the row as it was. Empty text clears the key, the name and the extras together.
// The context field stays: emptying ART_SUB_ID keeps ART_G_ID.
void TdmOtsija::ClearLookupFields(db::Field &field, const QString &typed, db::Transaction *transaction)
{
    if (!typed.isEmpty()) {
        LookupField(field, typed, false, transaction, false);
        return;
    }
    db::DataSet &dataSet = *field.dataSet();
    TLookupKind lookup;
    if (GetLookupKind(field.FieldName().toUpper(), lookup)) {
        for (const QString &name : { lookup.keyField, lookup.nameField }) {
            db::Field *partner = name.isEmpty() ? nullptr : dataSet.FindField(name);
            if (partner && partner != &field) partner->Clear();
        }
        for (const QString &name : { lookup.extraField1, lookup.extraField2, lookup.extraField3 }) {
            db::Field *extra = name.isEmpty() ? nullptr : dataSet.FindField(name);
            if (extra && extra != &field && !extra->IsNull()) extra->Clear();
        }
    }
    // Done last and outside the lookup test, so a field that kindRows does not know is cleared as
    // well.
    field.Clear();
}

namespace
{

// A generator's name goes into the statement as text: only a plain
// identifier may, so that no caller can widen the statement.
const QString &checkedGeneratorName(const QString &generator)
{
    // One letter and up to 62 further characters allow names of at most 63. A name with a space or
    // a quote raises the error, and a valid one is returned as it came, so the check can sit
    // inside the arg() chain.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    if (!identifier.match(generator).hasMatch())
        throw EAppError(QStringLiteral("Vigane generaatori nimi: %1").arg(generator));
    return generator;
}

} // namespace

// Advances the generator by step and returns the value after the step; a step of 0 reads it
// without moving it. GEN_ID works outside transaction control, so a rollback does not give numbers
// back. The result is narrowed to int, so the sequence has to stay within that range.
int TdmOtsija::NewGenID(const QString &generator, int step)
{
    const QString sql = QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE")
                            .arg(checkedGeneratorName(generator))
                            .arg(step);
    // Name and step are part of the text, so the statement stays prepared only while both repeat;
    // another generator or step sets new text and prepares again.
    if (sqlNewGenID.SQL() != sql) sqlNewGenID.setSQL(sql);
    sqlNewGenID.transaction()->ensureStarted();
    if (!sqlNewGenID.Prepared()) sqlNewGenID.Prepare();
    sqlNewGenID.ExecQuery();
    const int value = int(sqlNewGenID.AsLargeInt(0));
    sqlNewGenID.Close();
    return value;
}

void TdmOtsija::SetGenerator(const QString &generator, int value)
{
    // Moved by the difference rather than set: stepping a sequence needs only
    // the usage right the roles have, setting it the right to alter every
    // sequence of the database, which no user role should hold.
    const int current = NewGenID(generator, 0);
    // With the generator at 120 and a target of 100, the step is -20. If it already stands at the
    // target, the reading call is the only statement run.
    if (current != value) NewGenID(generator, value - current);
}

void TdmOtsija::SetPartAkSeos(int partnerId, int group, int subAccount, db::Transaction &transaction)
{
    // The argument order differs from this method's: group and subAccount are both plain numbers,
    // and the transaction stands between them in the called function.
    finders::SetPartAkSeos(partnerId, group, transaction, subAccount);
}

void TdmOtsija::SetIsikuAkSeos(int cardId, int group, int subAccount, db::Transaction &transaction)
{
    finders::SetIsikuAkSeos(cardId, group, transaction, subAccount);
}

// Sets texts, labels and handlers but opens nothing. Labels and hidden columns are set in
// AfterOpen, so they are applied again each time a list is reopened.
void TdmOtsija::buildListDatasets()
{
    quLUTehLiik.Name = QStringLiteral("quLUTehLiik");
    // The list shows LIST_FIELD; the columns it filters and returns stay
    // out of sight.
    quLUTehLiik.AfterOpen = [](db::DataSet &dataSet) {
        db::HideFields(dataSet, { "TEH_LIIK_KASUTUS", "PVK_KOOD", "DOK_KLASS", "LIST_FIELD" });
    };
    // The SQL of quLUTehLiik is built only in that method, so this call gives the query its first
    // text.
    applyTehLiikFilter();

    quMyygiMaksud.Name = QStringLiteral("quMyygiMaksud");
    quMyygiMaksud.setSQL(QStringLiteral("select MM_KOOD, MM_NIMI from MYYGIMAKSUD order by MM_KOOD"));
    quMMHaldurid.Name = QStringLiteral("quMMHaldurid");
    quMMHaldurid.setSQL(
        QStringLiteral("select MM_HALDUR_ID, MM_HALDUR_NIMI from MM_HALDURID order by MM_HALDUR_ID"));
    quTorTootamLiigid.Name = QStringLiteral("quTorTootamLiigid");
    quTorTootamLiigid.setSQL(QStringLiteral(
        "select TOR_TOOT_LIIK_ID, TOR_TOOT_LIIK_NIMI from TOR_TOOTAMISE_LIIGID order by TOR_TOOT_LIIK_ID"));
    for (db::Query *list : { &quMMHaldurid, &quTorTootamLiigid })
        list->ReadOnly = true;
    quMMHaldurid.AfterOpen = [](db::DataSet &dataSet) {
        db::SetDisplayLabels(dataSet,
            { { "MM_HALDUR_ID", _(QStringLiteral("ID")) }, { "MM_HALDUR_NIMI", _(QStringLiteral("Nimi")) } });
    };
    quTorTootamLiigid.AfterOpen = [](db::DataSet &dataSet) {
        db::SetDisplayLabels(dataSet,
            { { "TOR_TOOT_LIIK_ID", _(QStringLiteral("Kood")) },
                { "TOR_TOOT_LIIK_NIMI", _(QStringLiteral("Nimi")) } });
    };
    quValiImport.Name = QStringLiteral("quValiImport");
    // Whoever opens this query must set PVV_VAHETABEL first, since it selects the definitions to
    // show.
    quValiImport.setSQL(QStringLiteral("select * from IMP_DEFS\n"
                                       "where PVV_VAHETABEL = :PVV_VAHETABEL\n"
                                       "order by IMP_DEF_NIMI"));
    // The definition's switches say nothing to the one choosing it.
    quValiImport.AfterOpen = [](db::DataSet &dataSet) {
        db::SetDisplayLabels(dataSet,
            { { "IMP_DEF_NIMI", _(QStringLiteral("Nimi")) }, { "DLL_ID", _(QStringLiteral("Teek")) } });
        db::HideFields(dataSet, { "PVV_VAHETABEL", "ARVESTA_TEHINGUID" });
    };
    sqlKMMaar.setSQL(QStringLiteral("select MAAR from KM_MAARAD where KM_ID = :KM_ID"));
    quLeiaDokTyyp.Name = QStringLiteral("quLeiaDokTyyp");
    quLeiaDokTyyp.setSQL(
        QStringLiteral("select DOK_TYYP_KOOD, DOK_TYYP_NIMI, TEKITAB_TASU, DOK_KLASS from DOK_TYYP"));
}

// Rebuilds the list's SQL from the filters in force and reopens it if it was open. The join is an
// inner one, so a TEH_LIIK row without a matching DOK_TYYP does not appear. The coalesce in the
// label matters because joining text with NULL gives NULL, which would blank the label of a row
// that has no name.
void TdmOtsija::applyTehLiikFilter()
{
    // 0 means no restriction, so switching the filter off and setting a value of 0 lead to the
    // same SQL.
    const int use = m_tehLiikFiltered ? TehLiikKasutusFilter : 0;
    const int documentClass = m_tehLiikFiltered ? DokKlassFilter : 0;
    // The label is made by the server, so that the list can show, search
    // and sort it like any column.
    QString sql = QStringLiteral(
        "select T.TEH_LIIK_KOOD, T.DOK_TYYP_KOOD, T.TEH_LIIK_NIMI, T.TEH_LIIK_KASUTUS, T.PVK_KOOD,\n"
        "D.DOK_KLASS,\n"
        "cast(trim(T.TEH_LIIK_KOOD) || ' : ' || coalesce(trim(T.TEH_LIIK_NIMI), '') as varchar(100))"
        " as LIST_FIELD\n"
        "from TEH_LIIK T\n"
        "join DOK_TYYP D on D.DOK_TYYP_KOOD = T.DOK_TYYP_KOOD\n");
    // A condition is added only for a value in use. With use 2 and class 0 the text gets "where
    // T.TEH_LIIK_KASUTUS = :TEH_LIIK_KASUTUS" and no DOK_KLASS parameter, which is why the
    // parameters below are set under the same tests.
    QStringList conditions;
    if (use != 0) conditions << QStringLiteral("T.TEH_LIIK_KASUTUS = :TEH_LIIK_KASUTUS");
    if (documentClass != 0) conditions << QStringLiteral("D.DOK_KLASS = :DOK_KLASS");
    if (!conditions.isEmpty())
        sql += QStringLiteral("where ") + conditions.join(QStringLiteral(" and ")) + QLatin1Char('\n');
    sql += QStringLiteral("order by T.TEH_LIIK_KOOD");

    const bool wasOpen = quLUTehLiik.Active();
    quLUTehLiik.Close();
    if (quLUTehLiik.sqlText() != sql) quLUTehLiik.setSQL(sql);
    if (use != 0) quLUTehLiik.ParamByName(QStringLiteral("TEH_LIIK_KASUTUS")).setAsInteger(use);
    if (documentClass != 0) quLUTehLiik.ParamByName(QStringLiteral("DOK_KLASS")).setAsInteger(documentClass);
    // Remembers the values actually in the query, not the members, so OpenTehLiigid can notice a
    // later change.
    m_tehLiikApplied = { use, documentClass };
    if (wasOpen) quLUTehLiik.Open();
}

void TdmOtsija::SetTehLiikFilters(int use, int documentClass)
{
    TehLiikKasutusFilter = use;
    DokKlassFilter = documentClass;
    // One non-zero value is enough to switch filtering on; passing 0 and 0 switches it off.
    m_tehLiikFiltered = use != 0 || documentClass != 0;
    applyTehLiikFilter();
}

// Turns the filter on or off while keeping both stored values, so the earlier restriction returns
// when it is switched on again.
void TdmOtsija::SetTehLiikFiltered(bool on)
{
    m_tehLiikFiltered = on;
    applyTehLiikFilter();
}

void TdmOtsija::OpenTehLiigid(db::Transaction &transaction)
{
    // Rebinding closes the list.
    quLUTehLiik.setTransaction(&transaction);
    // Compares what would take effect. A member changed while filtering is off still gives 0 and
    // 0, and so causes no rebuild.
    const std::pair<int, int> wanted { m_tehLiikFiltered ? TehLiikKasutusFilter : 0,
        m_tehLiikFiltered ? DokKlassFilter : 0 };
    // The filters are plain members: a caller may have set them directly.
    if (wanted != m_tehLiikApplied) applyTehLiikFilter();
    if (!quLUTehLiik.Active()) quLUTehLiik.Open();
}

// Tells two cases apart: an unknown id gives no value, while a known id whose rate is NULL gives
// 0.0. Callers must test the optional before using it.
std::optional<double> TdmOtsija::GetKMMaarById(int vatId)
{
    sqlKMMaar.transaction()->ensureStarted();
    sqlKMMaar.ParamByName(QStringLiteral("KM_ID")).setAsInteger(vatId);
    sqlKMMaar.ExecQuery();
    std::optional<double> rate;
    if (!sqlKMMaar.Eof()) rate = sqlKMMaar.IsNull(0) ? 0.0 : sqlKMMaar.AsFloat(0);
    // Closed on both outcomes, after the rate has been copied out, so the shared statement is
    // ready for the next call.
    sqlKMMaar.Close();
    return rate;
}
