/*
 * Supplies journal entry rows with accounts, contracts, partners, articles and other reference
 * records, and keeps the loaded ones in shared caches. A Get function looks in a cache first and
 * hands a miss to a Load function, which runs one of the statements in Lookups or asks the finder
 * dmOtsija; both routes use the trKanne transaction. For many lookups an empty code or a sentinel
 * id stands for the value in the current row. Cached records are shared pointers, so refreshing
 * one in place is visible to its holders. Article loading also carries the last VAT-rate and price
 * questions over to the next article.
 */
#include "common/journal/kannecache.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/referencecaches.h"
#include "common/journal/kanne.h"
#include "common/masterdata/articlevat.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/vatrates.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

namespace
{

// The module's lookup statements, by their order in LookupSql.
enum TLookup {
    lkKonto,
    lkAllkonto,
    lkRVKlass,
    lkLeping,
    lkProjekt,
    lkViide,
    lkPVKlass,
    lkOmaKapitaliKlass,
    lkObjKlass,
    lkFirTegevusAla,
    lkFirEMTAK,
    lkMyygiMaks,
    lkRAllikas,
    lkRRahavoo,
    lkRTegevusala,
    lkRTehPart,
    lkArtMMVabast,
    lkCount
};

// Entries match TLookup by position, so a statement added or moved here needs the same change in
// the enum. Column order matters as well: LoadIdName takes the id from column 0, LoadCodeName
// takes code and name from columns 0 and 1, and LoadStateCode takes the name from column 1. Those
// three templates set params()[0], so their statements must have exactly one parameter.
const std::array<const char *, lkCount> LookupSql = {
    // The account with its allowed cash-flow classes.
    "SELECT K.KONTO_NR, K.KONTO_NIMI, K.AKG_ID, K.ON_RAHA_KONTO, K.DEF_RVK_ID_D, L.LUBATUD_RVK_D_LIST, "
    "K.DEF_RVK_ID_K, L.LUBATUD_RVK_K_LIST, K.KASUTUSEL_ALATES, K.KASUTUSEL_KUNI, K.ISIK_K, K.LEPING_K, "
    "K.ARVE_K, K.PROJEKT_K, K.AK_K, K.KM_KOOD_K, K.RIIGI_KOOD_K, K.PVK_KOOD_K, K.OMAKAPIT_K, K.OBJKL_K, "
    "K.TEGEVUSALA_K, K.EMTAK_K, K.R_TEH_PART_K, K.R_ALLIKAS_K, K.R_TEGEVUSALA_K, K.R_RAHAVOOG_K "
    "FROM KONTOPLAAN K LEFT JOIN LUBATUD_RVK_LIST(K.KONTO_NR) L ON 1 = 1 WHERE K.KONTO_NR = :KONTO_NR",
    // The sub-account and, under a partner account, its partner in the same
    // statement.
    "SELECT A.ALLKONTO_NR, A.KONTO_NR, A.ALLKONTO_NIMI, K.AKG_ID, P.PART_ID, PR.RIIGI_KOOD "
    "FROM ALLKONTOD A JOIN KONTOPLAAN K ON K.KONTO_NR = A.KONTO_NR "
    "LEFT JOIN PART_AK_VAST P ON K.AKG_ID = 1 AND P.AKG_ID = 1 AND P.ALLKONTO_NR = A.ALLKONTO_NR "
    "LEFT JOIN PARTNER PR ON PR.PART_ID = P.PART_ID "
    "WHERE A.ALLKONTO_NR = :ALLKONTO_NR AND A.KONTO_NR = :KONTO_NR ROWS 1",
    "SELECT NIMI, RVK_ID FROM RV_KLASS WHERE RVK_ID = :RVK_ID",
    "SELECT L.LEPING_ID, L.NIMI, L.VIITE_NR, L.TARNE_T_ID, L.MAKSE_T_ID, L.ARVE_YLEMPIIR, L.HK_ID, "
    "L.PART_ID, "
    "H.ASENDUS_HK_ID, H.ASENDUS_HK_ALATES, E.HK_ID AS EELM_HK_ID, E.ASENDUS_HK_ALATES AS "
    "EELM_ASENDUS_HK_ALATES "
    "FROM LEPING L LEFT JOIN HK_PAIS H ON H.HK_ID = L.HK_ID "
    "LEFT JOIN HK_PAIS E ON E.HK_ID = (SELECT FIRST 1 X.HK_ID FROM HK_PAIS X WHERE X.ASENDUS_HK_ID = L.HK_ID "
    "ORDER BY X.HK_ID) WHERE L.LEPING_ID = :LEPING_ID",
    "select PROJEKT_ID,NIMI from PROJEKT where PROJEKT_ID = :PROJEKT_ID",
    "select ARVE_ID,NIMI from ARVE where ARVE_ID = :ARVE_ID",
    "SELECT PVK_KOOD, PVK_NIMI FROM PV_KLASS WHERE PVK_KOOD = :KOOD",
    "SELECT OMAKAPIT_KOOD, OMAKAPIT_NIMI FROM OMAKAPIT_KLASS WHERE OMAKAPIT_KOOD = :KOOD",
    "SELECT OBJKL_KOOD, OBJKL_NIMI FROM OBJ_KLASS WHERE OBJKL_KOOD = :KOOD",
    "SELECT TEGEVUSALA_KOOD, TEGEVUSALA_NIMI FROM TEGEVUSALAD WHERE TEGEVUSALA_KOOD = :KOOD",
    "SELECT EMTAK_KOOD, EMTAK_NIMI FROM EMTAKID WHERE EMTAK_KOOD = :KOOD",
    "SELECT MM_KOOD, MM_NIMI FROM MYYGIMAKSUD WHERE MM_KOOD = :MM_KOOD",
    "SELECT R_ALLIKAS_KOOD, R_ALLIKAS_NIMI FROM R_ALLIKAD WHERE R_ALLIKAS_KOOD = :KOOD",
    "SELECT R_RAHAVOO_KOOD, R_RAHAVOO_NIMI FROM R_RAHAVOO_KOODID WHERE R_RAHAVOO_KOOD = :KOOD",
    "SELECT R_TEGEVUSALA_KOOD, R_TEGEVUSALA_NIMI FROM R_TEGEVUSALAD WHERE R_TEGEVUSALA_KOOD = :KOOD",
    "SELECT R_TEH_PART_KOOD, R_TEH_PART_NIMI, R_TEH_PART_REGNR, R_TEH_PART_ALATES, R_TEH_PART_KUNI "
    "FROM R_TEH_PARTNERID WHERE R_TEH_PART_KOOD = :KOOD",
    "SELECT MM_KOOD FROM ART_MM_VABAST WHERE ART_ID = :ART_ID",
};

} // namespace

// Turns a list of cash-flow class codes into one form: blanks are dropped even inside the list and
// commas become semicolons. For example " 10, 20;30 " becomes "10;20;30". An empty list stays
// empty, and empty items are kept, so "10,,20" gives "10;;20".
QString kanne::NormalizeRVKList(const QString &list)
{
    QString out;
    for (QChar c : TrimBlanksAndControls(list)) {
        // Trimming has dealt with the ends of the list; this drops the blanks between items, so
        // that a later comparison of a code does not meet a leading space.
        if (c.isSpace()) continue;
        out += c == QLatin1Char(',') ? QLatin1Char(';') : c;
    }
    return out;
}

// Fills the account from the lkKonto statement's row. It overwrites the record in place, which is
// how LoadKontoAndmed refreshes an account that others may already hold.
void kanne::KontoAndmedBuff::LoadFromRow(const db::SqlStatement &row, bool stateAccounting)
{
    // Reeglid[i] is read from the i-th name, so the order here has to follow the rule indices that
    // end at krCount. The dataset overload repeats the list, and the two must be changed together.
    static const std::array<const char *, krCount> ruleColumns = { "ISIK_K", "LEPING_K", "ARVE_K",
        "PROJEKT_K", "AK_K", "KM_KOOD_K", "RIIGI_KOOD_K", "PVK_KOOD_K", "OMAKAPIT_K", "OBJKL_K",
        "TEGEVUSALA_K", "EMTAK_K", "R_TEH_PART_K", "R_ALLIKAS_K", "R_TEGEVUSALA_K", "R_RAHAVOOG_K" };
    KontoNr = TrimBlanksAndControls(db::col::text(row, "KONTO_NR"));
    KontoNimi = TrimBlanksAndControls(db::col::text(row, "KONTO_NIMI"));
    AKGID = db::col::integer(row, "AKG_ID");
    OnRahaKonto = db::col::integer(row, "ON_RAHA_KONTO") != 0;
    DefRVKIdD = TrimBlanksAndControls(db::col::text(row, "DEF_RVK_ID_D"));
    LubatudRVKD = NormalizeRVKList(db::col::text(row, "LUBATUD_RVK_D_LIST"));
    DefRVKIdK = TrimBlanksAndControls(db::col::text(row, "DEF_RVK_ID_K"));
    LubatudRVKK = NormalizeRVKList(db::col::text(row, "LUBATUD_RVK_K_LIST"));
    KasutuselAlates = rtl::toDateTime(db::col::date(row, "KASUTUSEL_ALATES"));
    KasutuselKuni = rtl::toDateTime(db::col::date(row, "KASUTUSEL_KUNI"));
    // The state-accounting rules are the last StateAccountingRuleCount entries. With
    // stateAccounting false their slots are not written, so a refreshed record keeps what those
    // slots held before.
    const int firstStateRule = krCount - StateAccountingRuleCount;
    for (int i = 0; i < krCount; ++i)
        if (i < firstStateRule || stateAccounting)
            Reeglid[size_t(i)] = db::col::integer(row, ruleColumns[size_t(i)]);
}

// Fills the contract from the lkLeping statement, which joins the price list named by HK_ID and a
// price list that names this one as its replacement. The EELM_ columns belong to the latter; when
// several lists qualify, the statement picks the one with the lowest HK_ID.
void kanne::LepingData::LoadFromRow(const db::SqlStatement &row)
{
    Id = db::col::integer(row, "LEPING_ID");
    Name = TrimBlanksAndControls(db::col::text(row, "NIMI"));
    ViiteNr = TrimBlanksAndControls(db::col::text(row, "VIITE_NR"));
    TarneTId = db::col::integer(row, "TARNE_T_ID");
    MakseTId = db::col::integer(row, "MAKSE_T_ID");
    ArveYlempiir = db::col::money(row, "ARVE_YLEMPIIR");
    HkId = db::col::integer(row, "HK_ID");
    AsendusHkId = db::col::integer(row, "ASENDUS_HK_ID");
    EelmHkId = db::col::integer(row, "EELM_HK_ID");
    AsendusHkAlates = rtl::toDateTime(db::col::date(row, "ASENDUS_HK_ALATES"));
    EelmAsendusHkAlates = rtl::toDateTime(db::col::date(row, "EELM_ASENDUS_HK_ALATES"));
    PartId = db::col::integer(row, "PART_ID");
}

// The same mapping as the statement overload, but from a dataset. A null dataset returns before
// anything is written, so the record keeps its earlier values; the other dataset loaders treat
// null the same way.
void kanne::KontoAndmedBuff::LoadFromRow(const db::DataSet *ds, bool stateAccounting)
{
    if (!ds) return;
    static const std::array<const char *, krCount> ruleColumns = { "ISIK_K", "LEPING_K", "ARVE_K",
        "PROJEKT_K", "AK_K", "KM_KOOD_K", "RIIGI_KOOD_K", "PVK_KOOD_K", "OMAKAPIT_K", "OBJKL_K",
        "TEGEVUSALA_K", "EMTAK_K", "R_TEH_PART_K", "R_ALLIKAS_K", "R_TEGEVUSALA_K", "R_RAHAVOOG_K" };
    KontoNr = TrimBlanksAndControls(db::col::text(*ds, "KONTO_NR"));
    KontoNimi = TrimBlanksAndControls(db::col::text(*ds, "KONTO_NIMI"));
    AKGID = db::col::integer(*ds, "AKG_ID");
    OnRahaKonto = db::col::integer(*ds, "ON_RAHA_KONTO") != 0;
    DefRVKIdD = TrimBlanksAndControls(db::col::text(*ds, "DEF_RVK_ID_D"));
    LubatudRVKD = NormalizeRVKList(db::col::text(*ds, "LUBATUD_RVK_D_LIST"));
    DefRVKIdK = TrimBlanksAndControls(db::col::text(*ds, "DEF_RVK_ID_K"));
    LubatudRVKK = NormalizeRVKList(db::col::text(*ds, "LUBATUD_RVK_K_LIST"));
    // Whole days: the time of day a date-time column may carry is dropped.
    KasutuselAlates = std::floor(db::col::number(*ds, "KASUTUSEL_ALATES"));
    KasutuselKuni = std::floor(db::col::number(*ds, "KASUTUSEL_KUNI"));
    const int firstStateRule = krCount - StateAccountingRuleCount;
    for (int i = 0; i < krCount; ++i)
        if (i < firstStateRule || stateAccounting)
            Reeglid[size_t(i)] = db::col::integer(*ds, ruleColumns[size_t(i)]);
}

// Only the id and the name are read with the plain readers here; the other columns go through the
// optional ones. The statement overload uses plain readers throughout, because lkLeping selects
// every column it needs.
void kanne::LepingData::LoadFromRow(db::DataSet *ds)
{
    if (!ds) return;
    Id = db::col::integer(*ds, "LEPING_ID");
    Name = TrimBlanksAndControls(db::col::text(*ds, "NIMI"));
    ViiteNr = TrimBlanksAndControls(db::col::optionalText(*ds, "VIITE_NR"));
    TarneTId = db::col::optionalInteger(*ds, "TARNE_T_ID");
    MakseTId = db::col::optionalInteger(*ds, "MAKSE_T_ID");
    ArveYlempiir = db::col::optionalNumber(*ds, "ARVE_YLEMPIIR");
    HkId = db::col::optionalInteger(*ds, "HK_ID");
    AsendusHkId = db::col::optionalInteger(*ds, "ASENDUS_HK_ID");
    EelmHkId = db::col::optionalInteger(*ds, "EELM_HK_ID");
    AsendusHkAlates = db::col::optionalNumber(*ds, "ASENDUS_HK_ALATES");
    EelmAsendusHkAlates = db::col::optionalNumber(*ds, "EELM_ASENDUS_HK_ALATES");
    PartId = db::col::optionalInteger(*ds, "PART_ID");
}

void kanne::LepValBuf::LoadFromRow(const db::DataSet *ds)
{
    if (!ds) return;
    LepingId = db::col::integer(*ds, "LEPING_ID");
    GraafVal = TrimBlanksAndControls(db::col::text(*ds, "GRAAF_VAL"));
    ArvVal = TrimBlanksAndControls(db::col::text(*ds, "ARV_VAL"));
    ViiteNr = TrimBlanksAndControls(db::col::text(*ds, "VIITE_NR"));
    OnTarbijakrediit = db::col::integer(*ds, "ON_TARBIJAKREDIIT");
}

void kanne::RVKalssData::LoadFromRow(db::DataSet *ds)
{
    if (!ds) return;
    // The class code is read as text whatever the column's type.
    Code = TrimBlanksAndControls(db::col::text(*ds, "RVK_ID"));
    Name = TrimBlanksAndControls(db::col::text(*ds, "NIMI"));
}

void kanne::ProjektData::LoadFromRow(db::DataSet *ds)
{
    if (!ds) return;
    Id = db::col::integer(*ds, "PROJEKT_ID");
    Name = TrimBlanksAndControls(db::col::text(*ds, "NIMI"));
}

void kanne::ArveData::LoadFromRow(db::DataSet *ds)
{
    if (!ds) return;
    Id = db::col::integer(*ds, "ARVE_ID");
    Name = TrimBlanksAndControls(db::col::text(*ds, "NIMI"));
}

namespace
{

// Shared by the records that are just a code and a name. Both texts are trimmed, so a code read
// here compares equal to a lookup key trimmed the same way.
void LoadCodeNameRow(StrStrData &record, const db::DataSet &ds, const char *code, const char *name)
{
    record.Code = TrimBlanksAndControls(db::col::text(ds, code));
    record.Name = TrimBlanksAndControls(db::col::text(ds, name));
}

// A day kept as a date-time number, the time of day dropped; 0 is no day.
QDate DayOf(double value)
{
    return value == 0 ? QDate() : rtl::toQDate(std::floor(value));
}

} // namespace

// Defines LoadFromRow for a record whose row is one code column and one name column. The record
// has to derive from StrStrData, since LoadCodeNameRow writes through that base. A null dataset
// leaves the record unchanged.
#define TOLVAR_KANNE_CODE_NAME_ROW(Record, CodeColumn, NameColumn)                                           \
    void kanne::Record::LoadFromRow(db::DataSet *ds)                                                         \
    {                                                                                                        \
        if (ds) LoadCodeNameRow(*this, *ds, CodeColumn, NameColumn);                                         \
    }

TOLVAR_KANNE_CODE_NAME_ROW(PVKlassData, "PVK_KOOD", "PVK_NIMI")
TOLVAR_KANNE_CODE_NAME_ROW(OmaKapitaliKlassData, "OMAKAPIT_KOOD", "OMAKAPIT_NIMI")
TOLVAR_KANNE_CODE_NAME_ROW(ObjKlassData, "OBJKL_KOOD", "OBJKL_NIMI")
TOLVAR_KANNE_CODE_NAME_ROW(FirTegevusAlaData, "TEGEVUSALA_KOOD", "TEGEVUSALA_NIMI")
TOLVAR_KANNE_CODE_NAME_ROW(FirEMTAKData, "EMTAK_KOOD", "EMTAK_NIMI")
TOLVAR_KANNE_CODE_NAME_ROW(MyygiMaksuData, "MM_KOOD", "MM_NIMI")
TOLVAR_KANNE_CODE_NAME_ROW(RRmtpAllikaData, "R_ALLIKAS_KOOD", "R_ALLIKAS_NIMI")
TOLVAR_KANNE_CODE_NAME_ROW(RRmtpRvKoodData, "R_RAHAVOO_KOOD", "R_RAHAVOO_NIMI")
TOLVAR_KANNE_CODE_NAME_ROW(RRmtpTegAlaData, "R_TEGEVUSALA_KOOD", "R_TEGEVUSALA_NIMI")

#undef TOLVAR_KANNE_CODE_NAME_ROW

void kanne::RmtpTehPartData::LoadFromRow(db::DataSet *ds)
{
    if (!ds) return;
    LoadCodeNameRow(*this, *ds, "R_TEH_PART_KOOD", "R_TEH_PART_NIMI");
    RegNr = TrimBlanksAndControls(db::col::text(*ds, "R_TEH_PART_REGNR"));
    // DayOf turns a stored 0 into an invalid QDate, so an open start or end of the period reads as
    // no date and not as day zero.
    Alates = DayOf(db::col::number(*ds, "R_TEH_PART_ALATES"));
    Kuni = DayOf(db::col::number(*ds, "R_TEH_PART_KUNI"));
}

// Fills a partner from a dataset row, as an alternative to LoadPartnerData, which gets the same
// Values from the finder. Name and Values.fullName are set to the same trimmed text here, which
// agrees with LoadPartnerData deriving Name from fullName.
void kanne::PartnerData::LoadFromRow(db::DataSet *ds)
{
    if (!ds) return;
    Id = db::col::integer(*ds, "PART_ID");
    Name = TrimBlanksAndControls(db::col::text(*ds, "NIMI"));
    Values.fullName = Name;
    Values.code = TrimBlanksAndControls(db::col::text(*ds, "KOOD"));
    Values.countryCode = TrimBlanksAndControls(db::col::text(*ds, "RIIGI_KOOD"));
    Values.vatNumber = TrimBlanksAndControls(db::col::text(*ds, "KMREGNR"));
    // Registration dates lose their time of day and a 0 becomes an invalid date, so code comparing
    // them has to handle a date that is not valid.
    Values.vatRegistered = DayOf(db::col::number(*ds, "KMREG_KUUP"));
    Values.vatDeregistered = DayOf(db::col::number(*ds, "KMREG_KUSTUT_KUUP"));
    Values.groupCode = TrimBlanksAndControls(db::col::text(*ds, "PART_G_KOOD"));
    Values.subGroupCode = TrimBlanksAndControls(db::col::text(*ds, "PART_SUB_KOOD"));
    Values.defaultDiscount = db::col::number(*ds, "DEF_SOODUSTUS");
    Values.priceList = db::col::integer(*ds, "DEF_HK_ID");
    Values.deliveryTerm = db::col::integer(*ds, "DEF_TARNE_T_ID");
    Values.paymentTerm = db::col::integer(*ds, "DEF_MAKSE_T_ID");
    Values.agentId = db::col::integer(*ds, "AGENT_ID");
}

void kanne::AgentData::LoadFromRow(db::DataSet *ds)
{
    if (!ds) return;
    // An agent is identified by the partner id of its row; no separate agent number is read.
    Id = db::col::integer(*ds, "PART_ID");
    Name = TrimBlanksAndControls(db::col::text(*ds, "NIMI"));
    Kood = TrimBlanksAndControls(db::col::text(*ds, "KOOD"));
    IsikuKaartId = db::col::integer(*ds, "I_K_ID");
    ObjKlKood = TrimBlanksAndControls(db::col::text(*ds, "OBJKL_KOOD"));
    AllkontoNr = db::col::integer(*ds, "ALLKONTO_NR");
}

// Fills the article's own columns from a dataset row. The state built up during use is not
// touched: ExtrasPending, the remembered VAT rates in KmMaarad and the exemption list in
// MMVabastatud stay as they were.
void kanne::ArtData::LoadFromRow(db::DataSet *ds)
{
    if (!ds) return;
    const db::DataSet &r = *ds;
    Code = TrimBlanksAndControls(db::col::text(r, "ART_ID"));
    Name = TrimBlanksAndControls(db::col::text(r, "NIMI"));
    YhikuNetokaal = db::col::number(r, "YHIKU_NETOKAAL");
    YhikuBrutokaal = db::col::number(r, "YHIKU_BRUTOKAAL");
    // Only the value 1 counts as stocked; 0 and any other number give false. The two batch flags
    // below follow the same rule.
    Ladustatud = db::col::integer(r, "LADUSTATUD") == 1;
    ArtKmsEri = db::col::integer(r, "ART_KMS_ERI");
    LisakuluKonto = TrimBlanksAndControls(db::col::text(r, "LISAKULU_KONTO"));
    LisakuluOpt = db::col::integer(r, "LISAKULU_OPT");
    LisakuluPool = db::col::integer(r, "LISAKULU_POOL");
    ArtKontKlassId = db::col::optionalInteger(r, "ART_KONT_KLASS_ID");
    ArvestusMeetod = db::col::optionalInteger(r, "ARVESTUS_MEETOD");
    PartiiKohustuslik = db::col::integer(r, "PARTII_KOHUSTUSLIK") == 1;
    ValiAlatiPartii = db::col::integer(r, "VALI_ALATI_PARTII") == 1;
    Baashind = db::col::optionalNumber(r, "BAASHIND");
    RiigiKoodP = TrimBlanksAndControls(db::col::text(r, "RIIGI_KOOD_P"));
    JoonKood = TrimBlanksAndControls(db::col::text(r, "JOON_KOOD"));
    ArtGId = db::col::integer(r, "ART_G_ID");
    ArtSubId = db::col::integer(r, "ART_SUB_ID");
    ArtGNimi = TrimBlanksAndControls(db::col::text(r, "ART_G_NIMI"));
    ArtSubNimi = TrimBlanksAndControls(db::col::text(r, "ART_SUB_NIMI"));
    ArtSailivusaeg = db::col::integer(r, "ART_SAILIVUSAEG");
    TegevusalaKood = TrimBlanksAndControls(db::col::text(r, "TEGEVUSALA_KOOD"));
    EmtakKood = TrimBlanksAndControls(db::col::text(r, "EMTAK_KOOD"));
    ArtMMVabastArv = db::col::optionalInteger(r, "ART_MM_VABAST_ARV");
    Vabast1MMKood = TrimBlanksAndControls(db::col::optionalText(r, "VABAST1_MM_KOOD"));
    PartId = db::col::integer(r, "PART_ID");
    ObjklKood = TrimBlanksAndControls(db::col::text(r, "OBJKL_KOOD"));
    ProjektId = db::col::integer(r, "PROJEKT_ID");
    LepingId = db::col::integer(r, "LEPING_ID");
    ArtGId2 = TrimBlanksAndControls(db::col::text(r, "ART_G_ID_2"));
    ArtGNimi2 = TrimBlanksAndControls(db::col::text(r, "ART_G_NIMI_2"));
    ArtGId3 = TrimBlanksAndControls(db::col::text(r, "ART_G_ID_3"));
    ArtGNimi3 = TrimBlanksAndControls(db::col::text(r, "ART_G_NIMI_3"));
}

// Builds the cache key of a sub-account. The number alone is not enough, as the same statement and
// cache look it up together with its account; the account text is trimmed to match keys built by
// LoadAllkontoInfo.
AllkontoID kanne::AllkontoIDFromRow(const db::DataSet &ds)
{
    return AllkontoID(
        TrimBlanksAndControls(db::col::text(ds, "KONTO_NR")), db::col::integer(ds, "ALLKONTO_NR"));
}

void kanne::LoadAllkontoInfoFromRow(AllkontoInfoBuff &record, const db::DataSet *ds)
{
    if (!ds) return;
    // Assigns just the AllkontoID base, so the key changes while the name, country and partner
    // stay until they are set below.
    static_cast<AllkontoID &>(record) = AllkontoIDFromRow(*ds);
    record.AllkontoNimi = TrimBlanksAndControls(db::col::text(*ds, "ALLKONTO_NIMI"));
    // Country and partner are taken when the dataset has those fields. Without a field the record
    // keeps its former value; it is not cleared.
    if (ds->FindField(QStringLiteral("RIIGI_KOOD")))
        record.RiigiKood = TrimBlanksAndControls(db::col::text(*ds, "RIIGI_KOOD"));
    if (ds->FindField(QStringLiteral("PART_ID"))) record.PartId = db::col::integer(*ds, "PART_ID");
}

// ---------------------------------------------------------------------------

struct TdmKanne::Lookups {
    // Creates every lookup statement at once with its text and transaction. Nothing is prepared
    // here: RunLookup prepares a statement when it is first needed, so unused lookups cost no
    // round trip.
    explicit Lookups(db::Transaction *t)
    {
        for (int i = 0; i < lkCount; ++i) {
            Statements[size_t(i)] = std::make_unique<db::SqlStatement>(t);
            Statements[size_t(i)]->setSQL(QString::fromLatin1(LookupSql[size_t(i)]));
        }
    }
    // Indexed by TLookup. One statement object serves all calls of its lookup, which is why each
    // caller must close it before the next one can use it.
    std::array<std::unique_ptr<db::SqlStatement>, lkCount> Statements;
};

// Creates the statement set on first use and binds it to trKanne. Later calls return the same set,
// so prepared statements are reused for as long as FLookups holds it.
TdmKanne::Lookups &TdmKanne::lookups()
{
    if (!FLookups) FLookups = std::make_shared<Lookups>(&trKanne);
    return *FLookups;
}

namespace
{

// Prepares the statement on its first use and runs it; the caller closes it.
db::SqlStatement &RunLookup(db::Transaction &t, db::SqlStatement &s)
{
    // Callers set the parameters before calling this, so on first use the values are assigned
    // while the statement is still unprepared. A prepared statement skips this step on later runs.
    if (!s.Prepared()) s.Prepare();
    t.ensureStarted();
    s.ExecQuery();
    return s;
}

} // namespace

// Queries the account even when it is cached, so it also serves as a refresh. With skipSearch
// false a cached record is rewritten in place; with true the cache is not searched and a new
// record is added, so true belongs after a miss. Returns null when there is neither an account
// number nor a row.
std::shared_ptr<kanne::KontoAndmedBuff> TdmKanne::LoadKontoAndmed(bool skipSearch, const QString &kontoNr)
{
    QString key = TrimBlanksAndControls(kontoNr);
    // An empty argument means the account in the current row. If the row has none either, no query
    // is run.
    if (key.isEmpty()) key = RowText("KONTO_NR");
    if (key.isEmpty()) return nullptr;
    db::SqlStatement &s = *lookups().Statements[lkKonto];
    s.ParamByName(QStringLiteral("KONTO_NR")).setValue(key);
    // Registered before the query runs, so the early returns and an exception close the statement
    // too. It is shared between calls, and one left open would get in the way of the next lookup.
    // The other loaders do the same.
    auto closeQuery = rtl::onScopeExit([&s] { s.Close(); });
    RunLookup(trKanne, s);
    if (s.Eof()) return nullptr;
    // The cache is searched after the row has been found. An account that has no row returns null
    // above, and a cached record of it is left as it was.
    std::shared_ptr<kanne::KontoAndmedBuff> record = skipSearch ? nullptr : KontoCache.Find(key);
    if (record) {
        // Writing into the existing object, not replacing it, lets everyone who holds this pointer
        // see the new values.
        record->LoadFromRow(s, Main.StateAccounting);
        return record;
    }
    record = std::make_shared<kanne::KontoAndmedBuff>();
    record->LoadFromRow(s, Main.StateAccounting);
    KontoCache.Add(record);
    return record;
}

// Answers from the cache and queries on a miss. A number without an account is not remembered, so
// asking for it again runs the query again.
std::shared_ptr<kanne::KontoAndmedBuff> TdmKanne::GetKontoAndmed(const QString &kontoNr)
{
    QString key = TrimBlanksAndControls(kontoNr);
    if (key.isEmpty()) key = RowText("KONTO_NR");
    if (key.isEmpty()) return nullptr;
    if (auto found = KontoCache.Find(key)) return found;
    // The cache has just been searched, so the loader is told to skip its own search.
    return LoadKontoAndmed(true, key);
}

// An unknown account gives -1, which keeps it apart from an account whose AKG_ID is 0.
int TdmKanne::GetKontoAKGID(const QString &kontoNr)
{
    const auto konto = GetKontoAndmed(kontoNr);
    return konto ? konto->AKGID : -1;
}

// Queries the sub-account and refreshes or adds its cached record, with skipSearch working as in
// LoadKontoAndmed. Here -1 stands for the current row's number, while GetAllkontoInfo uses 0 for
// that; a 0 passed here is looked up as it is.
std::shared_ptr<AllkontoInfoBuff> TdmKanne::LoadAllkontoInfo(
    bool skipSearch, int allkontoNr, const QString &kontoNr)
{
    QString konto = TrimBlanksAndControls(kontoNr);
    if (konto.isEmpty()) konto = RowText("KONTO_NR");
    if (allkontoNr == -1) allkontoNr = RowInt("ALLKONTO_NR");
    if (konto.isEmpty()) return nullptr;
    db::SqlStatement &s = *lookups().Statements[lkAllkonto];
    s.ParamByName(QStringLiteral("ALLKONTO_NR")).setValue(allkontoNr);
    s.ParamByName(QStringLiteral("KONTO_NR")).setValue(konto);
    auto closeQuery = rtl::onScopeExit([&s] { s.Close(); });
    RunLookup(trKanne, s);
    if (s.Eof()) return nullptr;
    const AllkontoID key(konto, allkontoNr);
    std::shared_ptr<AllkontoInfoBuff> record = skipSearch ? nullptr : AllkontoCache.Find(key);
    const bool isNew = !record;
    // The key is given on construction, so the record can be found under account and number as
    // soon as it is added.
    if (isNew) record = std::make_shared<AllkontoInfoBuff>(konto, allkontoNr);
    record->AllkontoNimi = TrimBlanksAndControls(db::col::text(s, "ALLKONTO_NIMI"));
    // The statement joins a partner just for accounts with AKG_ID 1. For other accounts the
    // country and partner columns come back null, so they are not read and the record's values
    // stay.
    if (db::col::integer(s, "AKG_ID") == 1) {
        record->RiigiKood = TrimBlanksAndControls(db::col::text(s, "RIIGI_KOOD"));
        record->PartId = db::col::integer(s, "PART_ID");
    }
    if (isNew) AllkontoCache.Add(record);
    return record;
}

// Cached lookup of a sub-account. A number of 0 is replaced by the current row's; if that is 0 as
// well, or no account is known, the result is null and no query is run.
std::shared_ptr<AllkontoInfoBuff> TdmKanne::GetAllkontoInfo(const QString &kontoNr, int allkontoNr)
{
    QString konto = TrimBlanksAndControls(kontoNr);
    if (konto.isEmpty()) konto = RowText("KONTO_NR");
    if (allkontoNr == 0) allkontoNr = RowInt("ALLKONTO_NR");
    if (allkontoNr == 0 || konto.isEmpty()) return nullptr;
    if (auto found = AllkontoCache.Find(AllkontoID(konto, allkontoNr))) return found;
    return LoadAllkontoInfo(true, allkontoNr, konto);
}

// Queries the contract and refreshes or adds its cached record. -1 stands for the contract in the
// current row; after that replacement, 0 and negative ids mean no contract and return null without
// a query.
std::shared_ptr<kanne::LepingData> TdmKanne::LoadLepingData(bool skipSearch, int lepingId)
{
    if (lepingId == -1) lepingId = RowInt("LEPING_ID");
    if (lepingId <= 0) return nullptr;
    db::SqlStatement &s = *lookups().Statements[lkLeping];
    s.ParamByName(QStringLiteral("LEPING_ID")).setValue(QString::number(lepingId));
    auto closeQuery = rtl::onScopeExit([&s] { s.Close(); });
    RunLookup(trKanne, s);
    if (s.Eof()) return nullptr;
    std::shared_ptr<kanne::LepingData> record = skipSearch ? nullptr : LepingCache.Find(lepingId);
    const bool isNew = !record;
    if (isNew) record = std::make_shared<kanne::LepingData>();
    record->LoadFromRow(s);
    // Added after LoadFromRow, because that call sets the Id by which LepingCache.Find looks the
    // contract up. Adding a blank record first would file it under the wrong id.
    if (isNew) LepingCache.Add(record);
    return record;
}

// Resolves -1 before searching, so the cache is asked for the row's real id. The loader then
// receives a positive id and does not read the row again.
std::shared_ptr<kanne::LepingData> TdmKanne::GetLepingData(int lepingId)
{
    if (lepingId == -1) lepingId = RowInt("LEPING_ID");
    if (lepingId <= 0) return nullptr;
    if (auto found = LepingCache.Find(lepingId)) return found;
    return LoadLepingData(true, lepingId);
}

// Common loader for records that are an id and a name. The query must take one parameter, return
// the id as its first column and call the name column NIMI. T needs Id and Name members, and T's
// cache has to be searchable by an int. A missing row returns null and adds nothing.
template <class T>
std::shared_ptr<T> TdmKanne::LoadIdName(bool skipSearch, int id, TSharedCache<T> &cache, int query)
{
    db::SqlStatement &s = *lookups().Statements[size_t(query)];
    s.params()[0].setValue(QString::number(id));
    auto closeQuery = rtl::onScopeExit([&s] { s.Close(); });
    RunLookup(trKanne, s);
    if (s.Eof()) return nullptr;
    std::shared_ptr<T> record = skipSearch ? nullptr : cache.Find(id);
    const bool isNew = !record;
    if (isNew) record = std::make_shared<T>();
    // Read by position because the id column has a different name in each statement: PROJEKT_ID
    // for projects and ARVE_ID for invoices.
    record->Id = s.AsInteger(0);
    record->Name = TrimBlanksAndControls(db::col::text(s, "NIMI"));
    if (isNew) cache.Add(record);
    return record;
}

// Unlike LoadArveData, this stops at ids of 0 and below, so an entry without a project costs no
// query.
std::shared_ptr<ProjektData> TdmKanne::LoadProjektData(bool skipSearch, int projektId)
{
    if (projektId == -1) projektId = RowInt("PROJEKT_ID");
    if (projektId <= 0) return nullptr;
    return LoadIdName(skipSearch, projektId, ProjektCache, lkProjekt);
}

std::shared_ptr<ArveData> TdmKanne::LoadArveData(bool skipSearch, int arveId)
{
    if (arveId == -1) arveId = RowInt("ARVE_ID");
    // A null reference field reads as 0, which is looked up like any id.
    return LoadIdName(skipSearch, arveId, ArveCache, lkViide);
}

// Same steps as LoadIdName, but with a text key, and with an empty code standing for RVK_ID of the
// current row.
std::shared_ptr<RVKalssData> TdmKanne::LoadRVKlassData(bool skipSearch, const QString &kood)
{
    QString key = TrimBlanksAndControls(kood);
    if (key.isEmpty()) key = RowText("RVK_ID");
    if (key.isEmpty()) return nullptr;
    db::SqlStatement &s = *lookups().Statements[lkRVKlass];
    s.ParamByName(QStringLiteral("RVK_ID")).setValue(key);
    auto closeQuery = rtl::onScopeExit([&s] { s.Close(); });
    RunLookup(trKanne, s);
    if (s.Eof()) return nullptr;
    std::shared_ptr<kanne::RVKalssData> record = skipSearch ? nullptr : RVKlassCache.Find(key);
    const bool isNew = !record;
    if (isNew) record = std::make_shared<kanne::RVKalssData>();
    record->Code = TrimBlanksAndControls(db::col::text(s, "RVK_ID"));
    record->Name = TrimBlanksAndControls(db::col::text(s, "NIMI"));
    if (isNew) RVKlassCache.Add(record);
    return record;
}

// Common loader for classifiers that are a code and a name. The caller names the row field used
// for an empty code, the cache and the statement. The statement must take one parameter and return
// code and name as its first two columns.
template <class T>
std::shared_ptr<T> TdmKanne::LoadCodeName(bool skipSearch, const QString &kood, const char *field,
    std::unique_ptr<TSharedCache<T>> &cache, int query)
{
    QString key = TrimBlanksAndControls(kood);
    if (key.isEmpty()) key = RowText(field);
    if (key.isEmpty()) return nullptr;
    db::SqlStatement &s = *lookups().Statements[size_t(query)];
    s.params()[0].setValue(key);
    auto closeQuery = rtl::onScopeExit([&s] { s.Close(); });
    RunLookup(trKanne, s);
    if (s.Eof()) return nullptr;
    // The cache is created when the first row is found. Until then the pointer is null, and code
    // that searches it directly has to test for that, as CodeNameLookup does.
    if (!cache) cache = std::make_unique<TSharedCache<T>>(100);
    std::shared_ptr<T> record = skipSearch ? nullptr : cache->Find(key);
    const bool isNew = !record;
    if (isNew) record = std::make_shared<T>();
    // The code is stored as the database returns it, trimmed, and not as the caller typed it.
    record->Code = s.IsNull(0) ? QString() : TrimBlanksAndControls(s.AsString(0));
    record->Name = s.IsNull(1) ? QString() : TrimBlanksAndControls(s.AsString(1));
    if (isNew) cache->Add(record);
    return record;
}

// This wrapper and the five after it tie a record type to its row field, cache and statement. The
// compiler checks the cache against the type, but not the field name or the statement, so a mix-up
// of those would show only as wrong names.
std::shared_ptr<PVKlassData> TdmKanne::LoadPVKlassData(bool skipSearch, const QString &kood)
{
    return LoadCodeName(skipSearch, kood, "PVK_KOOD", PVKlassCache, lkPVKlass);
}
std::shared_ptr<OmaKapitaliKlassData> TdmKanne::LoadOmaKapitaliKlassData(bool skipSearch, const QString &kood)
{
    return LoadCodeName(skipSearch, kood, "OMAKAPIT_KOOD", OmaKapitaliKlassCache, lkOmaKapitaliKlass);
}
std::shared_ptr<ObjKlassData> TdmKanne::LoadObjKlassData(bool skipSearch, const QString &kood)
{
    return LoadCodeName(skipSearch, kood, "OBJKL_KOOD", ObjKlassCache, lkObjKlass);
}
std::shared_ptr<FirTegevusAlaData> TdmKanne::LoadFirTegevusAlaData(bool skipSearch, const QString &kood)
{
    return LoadCodeName(skipSearch, kood, "TEGEVUSALA_KOOD", FirTegevusAlaCache, lkFirTegevusAla);
}
std::shared_ptr<FirEMTAKData> TdmKanne::LoadFirEMTAKData(bool skipSearch, const QString &kood)
{
    return LoadCodeName(skipSearch, kood, "EMTAK_KOOD", FirEMTAKCache, lkFirEMTAK);
}
std::shared_ptr<MyygiMaksuData> TdmKanne::LoadMyygiMaksuData(bool skipSearch, const QString &kood)
{
    return LoadCodeName(skipSearch, kood, "MM_KOOD", MyygiMaksuCache, lkMyygiMaks);
}

// ---------------------------------------------------------------------------
// Code-to-name lookups: a cached record answers without a query; a miss
// loads with the skip flag, so the cache is searched once.

namespace
{

// Lets the name getters pass on a loader's result directly: no record gives an empty name.
template <class T> QString CachedName(const std::shared_ptr<T> &record)
{
    return record ? record->Name : QString();
}

// The load callback runs only when the cache does not exist yet, lacks the key, or the key is
// empty. A cached record with an empty name still counts as found and returns that empty name
// without a query.
template <class T, class Load>
QString CodeNameLookup(const QString &key, std::unique_ptr<TSharedCache<T>> &cache, Load load)
{
    if (!key.isEmpty() && cache)
        if (auto found = cache->Find(key)) return found->Name;
    return CachedName(load());
}

} // namespace

// An unknown account yields an empty string, the same as an account without a name. The
// sub-account getters below behave alike.
QString TdmKanne::GetKontoNimi(const QString &kontoNr)
{
    const auto konto = GetKontoAndmed(kontoNr);
    return konto ? konto->KontoNimi : QString();
}

QString TdmKanne::GetAllkontoNimi(const QString &kontoNr, int allkontoNr)
{
    const auto ak = GetAllkontoInfo(kontoNr, allkontoNr);
    return ak ? ak->AllkontoNimi : QString();
}

QString TdmKanne::GetAllkontoRiik(const QString &kontoNr, int allkontoNr)
{
    const auto ak = GetAllkontoInfo(kontoNr, allkontoNr);
    return ak ? ak->RiigiKood : QString();
}

// Returns the text "0" when the id is still -1 after the current row was read. Ids of 0 and below
// other than that are looked up like the rest.
QString TdmKanne::GetArveNimi(int arveId)
{
    if (arveId == -1) arveId = RowInt("ARVE_ID");
    if (arveId == -1) return QStringLiteral("0");
    if (auto found = ArveCache.Find(arveId)) return found->Name;
    // The id can no longer be -1 here, so LoadArveData does not go back to the current row.
    return CachedName(LoadArveData(true, arveId));
}

// Three kinds of missing project are told apart: an id still at -1 after reading the row gives
// "0", 0 or another negative id gives an empty name, and a positive id without a row gives an
// empty name after a query.
QString TdmKanne::GetProjektNimi(int projektId)
{
    if (projektId == -1) projektId = RowInt("PROJEKT_ID");
    if (projektId == -1) return QStringLiteral("0");
    if (projektId <= 0) return QString();
    if (auto found = ProjektCache.Find(projektId)) return found->Name;
    return CachedName(LoadProjektData(true, projektId));
}

QString TdmKanne::GetLepingNimi(int lepingId)
{
    return CachedName(GetLepingData(lepingId));
}

// Takes the currency code from the current row alone. The names come from the program-wide
// Main.Caches, so without those caches the result is empty.
QString TdmKanne::GetValNimi()
{
    const QString kood = RowText("VAL_KOOD");
    if (kood.isEmpty() || !Main.Caches) return QString();
    return Main.Caches->GetCurrencyName(kood);
}

// Written out instead of using the macro below, since RVKlassCache is a plain member and not a
// pointer created on demand.
QString TdmKanne::GetRVKlassNimi(const QString &kood)
{
    QString key = TrimBlanksAndControls(kood);
    if (key.isEmpty()) key = RowText("RVK_ID");
    if (key.isEmpty()) return QString();
    if (auto found = RVKlassCache.Find(key)) return found->Name;
    return CachedName(LoadRVKlassData(true, key));
}

// Defines a name getter for one classifier. The key is settled here, from the argument or else the
// current row, and the loader receives it non-empty, so cache search and query use the same key.
#define TOLVAR_KANNE_CODE_NAME(Getter, Field, Cache, Loader)                                                 \
    QString TdmKanne::Getter(const QString &kood)                                                            \
    {                                                                                                        \
        QString key = TrimBlanksAndControls(kood);                                                           \
        if (key.isEmpty()) key = RowText(Field);                                                             \
        if (key.isEmpty()) return QString();                                                                 \
        return CodeNameLookup(key, Cache, [&] { return Loader(true, key); });                                \
    }

TOLVAR_KANNE_CODE_NAME(GetPVKlassNimi, "PVK_KOOD", PVKlassCache, LoadPVKlassData)
TOLVAR_KANNE_CODE_NAME(GetOmaKapitKlassNimi, "OMAKAPIT_KOOD", OmaKapitaliKlassCache, LoadOmaKapitaliKlassData)
TOLVAR_KANNE_CODE_NAME(GetObjKlassNimi, "OBJKL_KOOD", ObjKlassCache, LoadObjKlassData)
TOLVAR_KANNE_CODE_NAME(GetTegevusalaNimi, "TEGEVUSALA_KOOD", FirTegevusAlaCache, LoadFirTegevusAlaData)
TOLVAR_KANNE_CODE_NAME(GetEMTAKNimi, "EMTAK_KOOD", FirEMTAKCache, LoadFirEMTAKData)
TOLVAR_KANNE_CODE_NAME(GetMyygiMaksNimi, "MM_KOOD", MyygiMaksuCache, LoadMyygiMaksuData)

#undef TOLVAR_KANNE_CODE_NAME

QString TdmKanne::GetRiikNimi(const QString &kood)
{
    // The code is used as given, without trimming, so a code made up of blanks is not replaced by
    // the row's country.
    const QString key = kood.isEmpty() ? RowText("RIIGI_KOOD") : kood;
    if (key.isEmpty() || !Main.Caches) return QString();
    return Main.Caches->GetCountryName(key, 0);
}

QString TdmKanne::GetKMKoodNimi(const QString &kood)
{
    // Finds the rate's id by its code and then reads name and country for that id. The result is
    // the country, a colon and the name: country "EE" with the name "20%" gives "EE: 20%". An
    // unknown code, a rate without a name or no VAT module gives an empty string.
    const QString key = kood.isEmpty() ? RowText("KM_KOOD") : kood;
    if (key.isEmpty() || !Ladu || !Ladu->Vat) return QString();
    const int id = Ladu->Vat->FindVatRateIdByCode(key);
    if (id <= 0) return QString();
    QString riik;
    const QString nimi = Ladu->Vat->GetVatRateName(id, &riik);
    if (nimi.isEmpty()) return QString();
    return riik + QStringLiteral(": ") + nimi;
}

// ---------------------------------------------------------------------------
// Master data read through the finder. A record is filled completely before
// it enters a cache, so a reader that fails leaves nothing behind.

namespace
{

// The finder caches are created by the first FinderCachePut, so a null cache simply means that
// nothing of this kind has been loaded yet.
template <class T, class K>
std::shared_ptr<T> FinderCached(const std::unique_ptr<TSharedCache<T>> &cache, const K &key)
{
    return cache ? cache->Find(key) : nullptr;
}

// Adds the record, dropping a cached one of the same key first; a caller
// still holding that one keeps it as it was.
template <class T> void FinderCachePut(std::unique_ptr<TSharedCache<T>> &cache, std::shared_ptr<T> record)
{
    if (!cache) cache = std::make_unique<TSharedCache<T>>(T::CacheLimit);
    // The record must have its key set before it comes here. The key is read on this line, before
    // the next one moves the pointer away.
    cache->Remove(KeyOf<T>::Get(*record));
    cache->Add(std::move(record));
}

QDate FinderDay(rtl::TDateTime day)
{
    return rtl::toQDate(std::floor(day));
}

// Gives day numbers as integers for comparing validity ranges: 45000.75 becomes 45000, so every
// time within a day counts as that day.
int WholeDay(rtl::TDateTime day)
{
    return int(std::floor(day));
}

} // namespace

// Asks the finder even if the partner is cached, and puts the new record in the old one's place.
// Holders of the old record keep the old values, unlike the account and contract loaders, which
// refresh in place.
std::shared_ptr<kanne::PartnerData> TdmKanne::LoadPartnerData(int partId)
{
    if (partId <= 0 || !dmOtsija) return nullptr;
    auto record = std::make_shared<kanne::PartnerData>();
    // The finder fills Values, not Id, so the id has to be set here for the record to be cached
    // under it.
    record->Id = partId;
    if (!dmOtsija->GetPartnerData(partId, trKanne, record->Values)) return nullptr;
    record->Name = TrimBlanksAndControls(record->Values.fullName);
    FinderCachePut(PartnerCache, record);
    return record;
}

// With loadOnMiss false this is a pure cache query: null then means not loaded yet, not that the
// partner does not exist.
std::shared_ptr<kanne::PartnerData> TdmKanne::GetPartnerData(int partId, bool loadOnMiss)
{
    if (partId <= 0) return nullptr;
    if (auto found = FinderCached(PartnerCache, partId)) return found;
    return loadOnMiss ? LoadPartnerData(partId) : nullptr;
}

// Returns the partner's sub-account number under the given account, or -1. The number is looked up
// in the partner's own list first; if it is not there, AddPartnerAllkonto is called to supply it
// and the answer joins the list. The next call is then answered from memory while this partner
// record stays cached.
int TdmKanne::GetPartnerAllkonto(int partId, const QString &kontoNr)
{
    const QString konto = TrimBlanksAndControls(kontoNr);
    if (konto.isEmpty()) return -1;
    const auto partner = GetPartnerData(partId, true);
    if (!partner) return -1;
    if (const PartKontoAllkData *found = partner->PartKontoAllk->Find(konto)) return found->AllkontoNr;
    if (!dmOtsija) return -1;
    const int allkontoNr = dmOtsija->AddPartnerAllkonto(partId, konto, trKanne);
    // Numbers below 1 count as failure. They are not added to the list, so a later call tries
    // again.
    if (allkontoNr < 1) return -1;
    auto entry = std::make_unique<PartKontoAllkData>();
    entry->KontoNr = konto;
    entry->AllkontoNr = allkontoNr;
    // Ownership is released after Add has returned. If Add throws, the unique_ptr still frees the
    // entry.
    partner->PartKontoAllk->Add(entry.get(), -1);
    entry.release(); // the partner's cache owns it now
    return allkontoNr;
}

// An unknown partner gives 0, which GetArtNimiPartnerile treats as a partner using the article's
// main name.
int TdmKanne::GetPartnerKeel(int partId)
{
    const auto partner = GetPartnerData(partId, true);
    return partner ? partner->KasutaTeistKeelt() : 0;
}

// Returns a partner's place by id, from the cache or the finder. With partId of 0 or less the
// owner is not checked. The record is cached before the owner check, so a request for the wrong
// partner still saves the query for the right one.
std::shared_ptr<kanne::PartKohtData> TdmKanne::GetPartKohtData(int kohtId, int partId, bool loadOnMiss)
{
    if (kohtId <= 0) return nullptr;
    auto record = FinderCached(PartKohtCache, kohtId);
    if (!record) {
        if (!loadOnMiss || !dmOtsija) return nullptr;
        record = std::make_shared<kanne::PartKohtData>();
        record->Id = kohtId;
        kanne::PartKohtData &r = *record;
        if (!dmOtsija->GetPartneriKohtData(kohtId, trKanne, &r.Name, &r.Tel, &r.Aadress, &r.RiigiKood,
                &r.KMRegNr, &r.KMRegKuup, &r.KMRegKustutKuup, &r.AgentId, &r.PartId, &r.TolliTsoonis))
            return nullptr;
        r.Name = TrimBlanksAndControls(r.Name);
        r.RiigiKood = TrimBlanksAndControls(r.RiigiKood);
        FinderCachePut(PartKohtCache, record);
    }
    // A place is asked for on behalf of a partner: another partner's place
    // is not an answer, cached or not.
    if (partId > 0 && record->PartId != partId) return nullptr;
    return record;
}

// Same pattern as the other finder getters: cache first, then a record filled through references
// and cached after success. A failed read discards the half-filled record.
std::shared_ptr<kanne::AgentData> TdmKanne::GetAgentData(int agentId)
{
    if (agentId <= 0) return nullptr;
    if (auto found = FinderCached(AgentCache, agentId)) return found;
    if (!dmOtsija) return nullptr;
    auto record = std::make_shared<kanne::AgentData>();
    record->Id = agentId;
    kanne::AgentData &r = *record;
    if (!dmOtsija->GetAgentData(
            agentId, trKanne, r.Name, r.Kood, &r.IsikuKaartId, &r.ObjKlKood, &r.AllkontoNr))
        return nullptr;
    r.Name = TrimBlanksAndControls(r.Name);
    FinderCachePut(AgentCache, record);
    return record;
}

// The personal card follows the agent's pattern, with its own cache and a smaller set of fields.
std::shared_ptr<kanne::IsikuKaartData> TdmKanne::GetIsikuKaartData(int kaartId)
{
    if (kaartId <= 0) return nullptr;
    if (auto found = FinderCached(IsikuKaartCache, kaartId)) return found;
    if (!dmOtsija) return nullptr;
    auto record = std::make_shared<kanne::IsikuKaartData>();
    record->Id = kaartId;
    kanne::IsikuKaartData &r = *record;
    if (!dmOtsija->GetIsikuKaartData(kaartId, trKanne, &r.Name, &r.AllkontoNr, &r.ObjKlKood)) return nullptr;
    r.Name = TrimBlanksAndControls(r.Name);
    FinderCachePut(IsikuKaartCache, record);
    return record;
}

// Returns one of the company's own warehouses together with its sales-tax settings. With
// loadOnMiss false only the cache is consulted.
std::shared_ptr<kanne::OmaLaduData> TdmKanne::GetOmaLaduData(int laduId, bool loadOnMiss)
{
    if (laduId <= 0) return nullptr;
    if (!OmaLaduCache)
        OmaLaduCache = std::make_unique<TSharedCache<kanne::OmaLaduData>>(kanne::OmaLaduData::CacheLimit);
    if (auto found = OmaLaduCache->Find(laduId)) return found;
    if (!loadOnMiss || !dmOtsija) return nullptr;
    auto record = std::make_shared<kanne::OmaLaduData>();
    record->Id = laduId;
    kanne::OmaLaduData &r = *record;
    // The finder writes its answers through these pointers straight into the new record, so the
    // record has to stay alive, and at the same address, until the call returns.
    TdmOtsija::TOmaLaduWanted wanted;
    wanted.name = &r.Name;
    wanted.phone = &r.Tel;
    wanted.address = &r.Aadress;
    wanted.countryCode = &r.RiigiKood;
    wanted.vatNumber = &r.KMRegNr;
    wanted.vatRegistered = &r.KMRegKuup;
    wanted.vatDeregistered = &r.KMRegKustutKuup;
    wanted.customsZone = &r.TolliTsoonis;
    wanted.salesTaxCode = &r.MMKood;
    wanted.salesTaxFrom = &r.MMAlates;
    wanted.salesTaxTo = &r.MMKuni;
    wanted.salesTaxRate = &r.MMMaar;
    wanted.taxLegalPersons = &r.MMJuriidilised;
    wanted.taxSoleTraders = &r.MMFyysilisedEttevotjad;
    wanted.taxConsumers = &r.MMTarbijad;
    if (!dmOtsija->GetOmaLaduData(laduId, trKanne, wanted)) return nullptr;
    // Trimmed before the record enters the cache, so readers get clean codes and need not trim
    // again for comparisons.
    r.Name = TrimBlanksAndControls(r.Name);
    r.RiigiKood = TrimBlanksAndControls(r.RiigiKood);
    r.MMKood = TrimBlanksAndControls(r.MMKood);
    FinderCachePut(OmaLaduCache, record);
    return record;
}

// Reads an article through the finder and replaces its cached record. With forRow true it leaves
// the supplier and sales-tax exemptions for EnsureArtExtras, and instead asks for the VAT rate and
// sales price along with the article, assuming that this row will ask what the previous one asked.
// The new record starts without remembered VAT rates or an exemption list.
std::shared_ptr<kanne::ArtData> TdmKanne::LoadArtData(const QString &artId, bool forRow)
{
    const QString key = TrimBlanksAndControls(artId);
    if (key.isEmpty() || !dmOtsija) return nullptr;
    auto record = std::make_shared<kanne::ArtData>();
    record->Code = key;
    kanne::ArtData &r = *record;
    TdmOtsija::TArtikkelWanted wanted;
    wanted.name = &r.Name;
    QString unit;
    wanted.unit = &unit;
    wanted.name2 = &r.Nimi2;
    wanted.name3 = &r.Nimi3;
    wanted.netWeight = &r.YhikuNetokaal;
    wanted.grossWeight = &r.YhikuBrutokaal;
    wanted.stocked = &r.Ladustatud;
    wanted.postingClass = &r.ArtKontKlassId;
    wanted.costingMethod = &r.ArvestusMeetod;
    wanted.specialVat = &r.ArtKmsEri;
    if (!forRow) {
        wanted.salesTaxExemptions = &r.ArtMMVabastArv;
        wanted.firstExemptSalesTax = &r.Vabast1MMKood;
    }
    // What the template functions of articles and batches read.
    wanted.extraCostAccount = &r.LisakuluKonto;
    wanted.extraCostOption = &r.LisakuluOpt;
    wanted.extraCostSide = &r.LisakuluPool;
    wanted.batchRequired = &r.PartiiKohustuslik;
    wanted.alwaysChooseBatch = &r.ValiAlatiPartii;
    wanted.basePrice = &r.Baashind;
    wanted.originCountry = &r.RiigiKoodP;
    wanted.barcode = &r.JoonKood;
    wanted.shelfLife = &r.ArtSailivusaeg;
    wanted.activityCode = &r.TegevusalaKood;
    wanted.emtakCode = &r.EmtakKood;
    if (!forRow) wanted.mainSupplier = &r.PartId;
    // Marks the skipped fields as unread. Code that uses PartId, ArtMMVabastArv or Vabast1MMKood
    // of a row article has to call EnsureArtExtras first, or it sees their initial values.
    r.ExtrasPending = forRow;
    wanted.objectClass = &r.ObjklKood;
    wanted.project = &r.ProjektId;
    wanted.contract = &r.LepingId;
    // The rate is the procedure's answer for the code as GetArtKMID gives it.
    TdmOtsija::TArtikkelWanted::TVatRate rate;
    // LastArtKmAsk holds country, day and mode of the last question GetArtKMID put. With nothing
    // asked so far there is nothing to predict, and the rate is left for GetArtKMID to fetch by
    // itself.
    if (forRow && LastArtKmAsk && key == key.trimmed()) {
        rate.countryCode = LastArtKmAsk->Riik;
        rate.date = LastArtKmAsk->Day;
        rate.withNextChange = LastArtKmAsk->UntilNextChange;
        wanted.vatRate = &rate;
    }
    TdmOtsija::TArtikkelWanted::TSalesPrice price;
    // The price question is repeated with the last one's partner, currency, date, quantity, keys
    // and price list; only the article is different.
    if (forRow && LastSalesPriceAsk) {
        const TDocumentLookups::TSalesPrice &ask = *LastSalesPriceAsk;
        price.partId = ask.PartId;
        price.currency = ask.ValKood;
        price.date = rtl::toQDate(ask.Kuup);
        price.quantity = ask.Kogus;
        price.key1 = ask.V1;
        price.key2 = ask.V2;
        price.key3 = ask.V3;
        price.priceList = ask.HkId;
        wanted.salesPrice = &price;
    }
    // Cleared before the read, so a failed load cannot leave the previous article's rate behind
    // for GetArtKMID to pick up.
    DocumentLookups.ArtKmRead.reset();
    if (!dmOtsija->GetArtikkelData(key, trKanne, wanted)) return nullptr;
    // The answer is stored only if the finder found a price. It starts as a copy of the last
    // question, so the conditions stay attached to the price and only article, price and quantity
    // flag are replaced.
    if (wanted.salesPrice && price.found) {
        // The price function's own last answer, as if it had asked.
        TDocumentLookups::TSalesPrice answer = *LastSalesPriceAsk;
        answer.ArtId = key;
        answer.Hind = price.price;
        answer.ByQuantity = price.byQuantity;
        DocumentLookups.LastSalesPrice = std::move(answer);
    }
    // Kept together with the question it answers. GetArtKMID compares code, country, day and mode
    // before using it, so a wrong prediction costs a further query but gives no wrong rate.
    if (wanted.vatRate)
        DocumentLookups.ArtKmRead = TDocumentLookups::TArtKmRead { key, rate.countryCode, rate.date,
            rate.withNextChange, rate.kmId, rate.rateRow, rate.appliesFrom, rate.nextChange };
    r.Yhik = unit;
    r.Name = TrimBlanksAndControls(r.Name);
    r.Nimi2 = TrimBlanksAndControls(r.Nimi2);
    r.Nimi3 = TrimBlanksAndControls(r.Nimi3);
    r.Vabast1MMKood = TrimBlanksAndControls(r.Vabast1MMKood);
    FinderCachePut(ArtCache, record);
    return record;
}

// Reads the fields that LoadArtData postponed for a row article. It changes the shared record, so
// other holders get the values as well, and it does nothing for an article whose fields are
// already there.
void TdmKanne::EnsureArtExtras(kanne::ArtData &art)
{
    if (!art.ExtrasPending || !dmOtsija) return;
    // Cleared before the read, so the question is put once even if the finder has no answer.
    // Without a finder the function has already returned and the flag stays set for a later call.
    art.ExtrasPending = false;
    TdmOtsija::TArtikkelWanted wanted;
    wanted.mainSupplier = &art.PartId;
    wanted.salesTaxExemptions = &art.ArtMMVabastArv;
    wanted.firstExemptSalesTax = &art.Vabast1MMKood;
    // An article gone meanwhile has neither.
    if (dmOtsija->GetArtikkelData(art.Code, trKanne, wanted))
        art.Vabast1MMKood = TrimBlanksAndControls(art.Vabast1MMKood);
}

// Trims the code before the search, so "A1 " and "A1" share one record. With loadOnMiss false a
// miss returns null without a query.
std::shared_ptr<kanne::ArtData> TdmKanne::GetArtData(const QString &artId, bool loadOnMiss)
{
    const QString key = TrimBlanksAndControls(artId);
    if (key.isEmpty()) return nullptr;
    if (auto found = FinderCached(ArtCache, key)) return found;
    return loadOnMiss ? LoadArtData(key) : nullptr;
}

// Chooses the article name by the partner's language setting, falling back when a translation is
// empty. Setting 2 tries Nimi3, then Nimi2, then Name; setting 1 tries Nimi2, then Name; anything
// else takes Name. So a partner with 2 and an article without Nimi3 gets Nimi2.
QString TdmKanne::GetArtNimiPartnerile(const QString &artId, int partId)
{
    const auto art = GetArtData(artId);
    if (!art) return QString();
    const int keel = GetPartnerKeel(partId);
    if (keel == 2 && !art->Nimi3.isEmpty()) return art->Nimi3;
    if ((keel == 1 || keel == 2) && !art->Nimi2.isEmpty()) return art->Nimi2;
    return art->Name;
}

// Returns 0 for an unknown article too, so the caller cannot tell it from an article without a
// weight. The gross weight below works alike.
double TdmKanne::GetArtNetoKaal(const QString &artId)
{
    const auto art = GetArtData(artId);
    return art ? art->YhikuNetokaal : 0;
}

double TdmKanne::GetArtBrutoKaal(const QString &artId)
{
    const auto art = GetArtData(artId);
    return art ? art->YhikuBrutokaal : 0;
}

bool TdmKanne::GetArtLadustatud(const QString &artId)
{
    const auto art = GetArtData(artId);
    return art && art->Ladustatud;
}

// The article's own posting class wins when it is above 0. Otherwise the warehouse data supplies a
// default that depends on whether the article is stocked; without that data, or without the
// article, the result is 0.
int TdmKanne::GetArtKontKlassID(const QString &artId)
{
    const auto art = GetArtData(artId);
    if (!art) return 0;
    if (art->ArtKontKlassId > 0) return art->ArtKontKlassId;
    return Ladu ? Ladu->GetDefaultArticleAccountClass(art->Ladustatud) : 0;
}

int TdmKanne::GetArtArvestusMeetod(const QString &artId)
{
    const auto art = GetArtData(artId);
    return art ? art->ArvestusMeetod : 0;
}

int TdmKanne::GetArtKMSEri(const QString &artId, rtl::TDateTime kuup)
{
    const auto art = GetArtData(artId);
    if (!art) return 0;
    // No date means the entry's date, because the special VAT kind of an article can differ by day
    // and the adjustment below needs one.
    if (kuup == 0) kuup = GetKandeKuup(0);
    return TArticleVatModule::AdjustVatKindForDate(art->ArtKmsEri, FinderDay(kuup));
}

// Tells whether the article is exempt from a sales tax, in steps of rising cost. With three
// exemptions of which "A" is the first, asking for "A" is answered from the article record, while
// asking for "B" reads the whole list and searches it.
bool TdmKanne::IsArtMMVabastatud(const QString &artId, const QString &mmKood)
{
    const auto art = GetArtData(artId);
    if (!art) return false;
    // An article loaded for a row may not have its exemption count yet. Without this call the
    // count would still be at its initial value, and the checks below would rest on it.
    EnsureArtExtras(*art);
    const QString kood = TrimBlanksAndControls(mmKood);
    if (art->ArtMMVabastArv > 0 && art->Vabast1MMKood == kood) return true;
    // With one exemption at most, the comparison above has settled the question, so the list is
    // not needed.
    if (art->ArtMMVabastArv <= 1) return false;
    // The list is read from the database while it is shorter than the count. Once it holds all
    // codes, further questions about this article are answered from memory.
    if (art->MMVabastatud.size() < art->ArtMMVabastArv) {
        db::SqlStatement &s = *lookups().Statements[lkArtMMVabast];
        s.ParamByName(QStringLiteral("ART_ID")).setValue(art->Code);
        auto closeQuery = rtl::onScopeExit([&s] { s.Close(); });
        RunLookup(trKanne, s);
        QStringList codes;
        for (; !s.Eof(); s.Next())
            codes << TrimBlanksAndControls(db::col::text(s, "MM_KOOD"));
        // Replaced as a whole after the loop, so an exception while reading leaves the earlier
        // list in place.
        art->MMVabastatud = codes;
    }
    return art->MMVabastatud.contains(kood);
}

// Finds the VAT rate id of an article in a country on a day. It tries the ranges remembered on the
// article, then the rate read along with the article, then the finder, and at last lets the user
// choose. It can therefore open dialogs, and returns 0 if no rate comes of it.
int TdmKanne::GetArtKMID(const QString &artId, const QString &riigiKood, rtl::TDateTime kuup)
{
    const auto art = GetArtData(artId);
    if (!art) return 0;
    const QString riik = riigiKood.isEmpty() ? Main.GetCompanyCountryCode() : riigiKood;
    const int day = WholeDay(kuup);
    // Both ends of a range are included, and the time of day has been dropped, so a rate valid up
    // to day 45000 also answers for the evening of that day.
    for (const kanne::ArtKmMaarRiik &m : art->KmMaarad)
        if (m.RiigiKood == riik && m.Alates <= day && day <= m.Kuni) return m.KmId;

    if (dmOtsija) {
        // With leasing contracts in the company a rate is known to hold
        // until its next change; otherwise only up to the day asked.
        const bool untilNextChange = Main.HasContracts;
        QDate alates;
        QDate next;
        int maaradId = 0;
        const QDate asked = FinderDay(kuup);
        // Read with the row's article when that asked the same.
        std::optional<TDocumentLookups::TArtKmRead> read;
        // Taking the value out empties DocumentLookups.ArtKmRead, so an answer read ahead is used
        // at most once, and is dropped even if it turns out not to fit.
        read.swap(DocumentLookups.ArtKmRead);
        int kmId = 0;
        if (read && read->Code == art->Code && read->Riik == riik && read->Day == asked
            && read->UntilNextChange == untilNextChange) {
            kmId = read->KmId;
            alates = read->Alates;
            maaradId = read->MaaradId;
            next = read->Next;
        } else {
            // The next change is requested only when the range may reach that far; otherwise a
            // null pointer is passed.
            kmId = dmOtsija->GetArtKMMaar(
                art->Code, riik, asked, trKanne, &alates, &maaradId, untilNextChange ? &next : nullptr);
        }
        // A question the database answered (a refused one is not asked again).
        LastArtKmAsk = TArtKmAsk { riik, asked, untilNextChange };
        if (kmId > 0) {
            // A rate without a valid start date is taken to hold from day 0, that is, for any
            // earlier day too.
            const int from = alates.isValid() ? WholeDay(rtl::toDateTime(alates)) : 0;
            // If the next change falls on day 45000, the range ends on 44999. Without a known
            // change it ends on the day asked, since nothing is known about later days.
            const int to = untilNextChange && next.isValid() ? WholeDay(rtl::toDateTime(next)) - 1 : day;
            // The same rate row may come back for a later day. Its range is then extended instead
            // of a second one being added: 44900 to 45000, asked for 45010, becomes 44900 to
            // 45010.
            auto same = std::find_if(art->KmMaarad.begin(), art->KmMaarad.end(),
                [maaradId](const kanne::ArtKmMaarRiik &m) { return m.ArtKmMaaradId == maaradId; });
            if (same != art->KmMaarad.end())
                same->Kuni = to;
            else
                art->KmMaarad.push_back({ riik, kmId, maaradId, from, to });
            return kmId;
        }
    }

    const QString message
        = FillPlaces(_(QStringLiteral("Ei leia artikli '%s' '%s' käibemaksumäära riigis '%s'!")),
            { art->Code, art->Name, riik });
    int chosen = 0;
    QString chosenCode;
    // The VAT-rate list, limited to the country, answers with KM_ID and the
    // code as the name. Without the list installed there is nothing to
    // choose from, so nothing is asked.
    while (dmOtsija && finders::HasChooser(12)) {
        // The question repeats until a rate is chosen or the user declines. Closing the chooser
        // without a choice gives key 0 and leads back to this box, and any answer other than Yes
        // leaves the loop with nothing chosen.
        if (ui::messageBox(ui::mtWarning, _(QStringLiteral("Teade")),
                message + QStringLiteral("\r\n\r\n") + _(QStringLiteral("Kas soovite määrata?")), ui::mbYesNo)
            != ui::mrYes)
            break;
        finders::TChooserCall call;
        call.transaction = &trKanne;
        call.contextKey = riik;
        call.countryFilter = true;
        const QString key = finders::RunChooser(12, call).trimmed();
        // The code comes back in the call's name; if that is blank, the key itself serves as the
        // code. The code is needed below for AddArticleVatCode, while the id is what this function
        // returns.
        chosenCode = call.name.trimmed().isEmpty() ? key : call.name.trimmed();
        chosen = key.toInt();
        if (chosen != 0) break;
    }
    // Nothing is remembered in this case, so the next question about the same article, country and
    // day goes through the finder and the dialogs again.
    if (chosen < 1) {
        ui::ShowMessage(_(QStringLiteral("VIGA:")) + QLatin1Char(' ') + message);
        return 0;
    }
    // The choice is passed on to the article VAT module under its code. Without that module the
    // row id is 0, and the choice lives just in the article's memory.
    const int maaradId
        = Ladu && Ladu->ArticleVat ? Ladu->ArticleVat->AddArticleVatCode(art->Code, chosenCode.trimmed()) : 0;
    // The chosen rate is remembered from day 0 to the day asked, so earlier days are answered
    // without asking again, while a later day goes back to the finder.
    art->KmMaarad.push_back({ riik, chosen, maaradId, 0, day });
    return chosen;
}

// ---------------------------------------------------------------------------
// State-accounting codes: the code is the key as given.

template <class T>
std::shared_ptr<T> TdmKanne::LoadStateCode(
    const QString &kood, const char *field, std::unique_ptr<TSharedCache<T>> &cache, int query)
{
    // The key is not trimmed, unlike in LoadCodeName. This loader also searches the cache itself
    // and has no skipSearch: a cached code is returned as it is and not refreshed.
    const QString key = kood.isEmpty() ? RowText(field) : kood;
    if (key.isEmpty()) return nullptr;
    if (!cache) cache = std::make_unique<TSharedCache<T>>(T::CacheLimit);
    if (auto found = cache->Find(key)) return found;
    db::SqlStatement &s = *lookups().Statements[size_t(query)];
    s.params()[0].setValue(key);
    auto closeQuery = rtl::onScopeExit([&s] { s.Close(); });
    RunLookup(trKanne, s);
    if (s.Eof()) return nullptr;
    auto record = std::make_shared<T>();
    // The code is the key as it was asked for, not the column's text, so the next search with the
    // same string finds this record.
    record->Code = key;
    record->Name = s.IsNull(1) ? QString() : TrimBlanksAndControls(s.AsString(1));
    // Resolved at compile time, since only this record type has the registration number and
    // validity dates. Columns 3 and 4 of lkRTehPart are the start and end dates, and a null there
    // becomes an invalid QDate, meaning no limit on that side.
    if constexpr (std::is_same_v<T, kanne::RmtpTehPartData>) {
        record->RegNr = TrimBlanksAndControls(db::col::text(s, "R_TEH_PART_REGNR"));
        record->Alates = s.IsNull(3) ? QDate() : s.AsDate(3);
        record->Kuni = s.IsNull(4) ? QDate() : s.AsDate(4);
    }
    cache->Add(record);
    return record;
}

// Returns an empty name for an unknown code. An empty argument stands for the code in the current
// row, which holds for the getters below as well.
QString TdmKanne::GetRAllikasNimi(const QString &kood)
{
    return CachedName(LoadStateCode(kood, "R_ALLIKAS_KOOD", RAllikasCache, lkRAllikas));
}

QString TdmKanne::GetRRahavooNimi(const QString &kood)
{
    return CachedName(LoadStateCode(kood, "R_RAHAVOO_KOOD", RRahavooCache, lkRRahavoo));
}

QString TdmKanne::GetRTegevusalaNimi(const QString &kood)
{
    return CachedName(LoadStateCode(kood, "R_TEGEVUSALA_KOOD", RTegevusalaCache, lkRTegevusala));
}

std::shared_ptr<kanne::RmtpTehPartData> TdmKanne::GetRTehPartnerData(const QString &kood)
{
    return LoadStateCode(kood, "R_TEH_PART_KOOD", RTehPartCache, lkRTehPart);
}

QString TdmKanne::GetRTehPartnerNimi(const QString &kood)
{
    return CachedName(GetRTehPartnerData(kood));
}

// ---------------------------------------------------------------------------

void TdmKanne::InvalidateCache(int kind, const QString &key)
{
    // Drops one record so that the next Get reads it anew. The caches keyed by id need a numeric
    // key, and other text is ignored for them. Only the cache's own pointer goes: code that still
    // holds the record keeps the old values.
    const QString text = key.trimmed();
    bool isNumber = false;
    const int id = text.toInt(&isNumber);
    switch (kind) {
    case kanne::ikPartner:
        if (isNumber && PartnerCache) PartnerCache->Remove(id);
        break;
    case kanne::ikPartneriKoht:
        if (isNumber && PartKohtCache) PartKohtCache->Remove(id);
        break;
    case kanne::ikArtikkel:
        // Article keys are text, so no number is required. Trimming must match GetArtData, or the
        // record would not be found and would stay cached.
        if (ArtCache) ArtCache->Remove(TrimBlanksAndControls(key));
        break;
    case kanne::ikOmaLadu:
        if (isNumber && OmaLaduCache) OmaLaduCache->Remove(id);
        break;
    // Kinds not listed above leave all caches as they are.
    default:
        break;
    }
}
