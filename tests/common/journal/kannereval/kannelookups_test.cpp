/*
 * Checks how the entry module's records and lookups come by their values. The record tests need no
 * database: oneRow builds an in-memory dataset with a single posted row and LoadFromRow reads it.
 * The lookup tests run on KanneLookups, whose company is built from LookupSchema and LookupSeed
 * and whose k is a TdmKanne on that company. Some of them put records straight into the module's
 * caches, so their answers come from those records and not from the seeded rows. A changed seed
 * value or cached record therefore needs the matching expectation changed too.
 */
#include "common/journal/kanne.h"
#include "common/shell/helperfun.h"
#include "platform/db/memtable.h"
#include "tests/support/installation/companysuite.h"

#include <QStringList>

namespace kannelookupstest
{

namespace
{

// Turns a calendar day into the TDateTime that the lookups take, so the tests can write days as
// plain numbers.
rtl::TDateTime day(int y, int m, int d)
{
    return rtl::toDateTime(QDate(y, m, d));
}

// ---------------------------------------------------------------------------
// Records read from rows

struct Column {
    // The name is kept as a bare pointer, so it must outlive the Column; the string literals used
    // here do. An empty QVariant as the value stands for a column that is there but holds nothing.
    const char *name;
    db::FieldType type;
    QVariant value;
};

// One row of the columns given.
std::unique_ptr<db::MemTable> oneRow(const std::vector<Column> &columns)
{
    // The order is fixed: the fields are defined first, CreateDataSet makes the dataset from them,
    // and only then can a row be appended, filled and posted. That is why the columns are walked
    // twice. Only strings get a length, 40; a longer test value would need that raised.
    auto t = std::make_unique<db::MemTable>();
    for (const Column &c : columns)
        t->addField(QLatin1String(c.name), c.type, c.type == db::FieldType::String ? 40 : 0);
    t->CreateDataSet();
    t->Append();
    for (const Column &c : columns)
        t->FieldByName(QLatin1String(c.name))->setValue(c.value);
    t->Post();
    return t;
}

using FT = db::FieldType;

// Columns of an article row. With optional false the last five are left out altogether, which is a
// different case from a column that is there and empty.
std::vector<Column> articleColumns(bool optional)
{
    // Some values are chosen to catch careless reading: the blanks in " A1 " and "4000 " must be
    // trimmed, and PARTII_KOHUSTUSLIK is 2, so a test for "not zero" would wrongly give true.
    std::vector<Column> c = {
        { "ART_ID", FT::String, " A1 " },
        { "NIMI", FT::String, " Kruvi " },
        { "YHIKU_NETOKAAL", FT::Float, 0.5 },
        { "YHIKU_BRUTOKAAL", FT::Float, 0.75 },
        { "LADUSTATUD", FT::Integer, 1 },
        { "ART_KMS_ERI", FT::Integer, 2 },
        { "LISAKULU_KONTO", FT::String, "4000 " },
        { "LISAKULU_OPT", FT::Integer, 1 },
        { "LISAKULU_POOL", FT::Integer, 2 },
        { "PARTII_KOHUSTUSLIK", FT::Integer, 2 },
        { "VALI_ALATI_PARTII", FT::Integer, 1 },
        { "RIIGI_KOOD_P", FT::String, "EE" },
        { "JOON_KOOD", FT::String, "4740001" },
        { "ART_G_ID", FT::Integer, 3 },
        { "ART_SUB_ID", FT::Integer, 4 },
        { "ART_G_NIMI", FT::String, "Kinnitus" },
        { "ART_SUB_NIMI", FT::String, "Kruvid" },
        { "ART_SAILIVUSAEG", FT::Integer, 30 },
        { "TEGEVUSALA_KOOD", FT::String, "T1" },
        { "EMTAK_KOOD", FT::String, "E1" },
        { "PART_ID", FT::Integer, 7 },
        { "OBJKL_KOOD", FT::String, "O1" },
        { "PROJEKT_ID", FT::Integer, 8 },
        { "LEPING_ID", FT::Integer, 9 },
        { "ART_G_ID_2", FT::String, "12" },
        { "ART_G_NIMI_2", FT::String, "Teine" },
        { "ART_G_ID_3", FT::String, "13" },
        { "ART_G_NIMI_3", FT::String, "Kolmas" },
    };
    if (optional) {
        c.push_back({ "ART_KONT_KLASS_ID", FT::Integer, 5 });
        c.push_back({ "ARVESTUS_MEETOD", FT::Integer, 1 });
        c.push_back({ "BAASHIND", FT::Float, 12.5 });
        c.push_back({ "ART_MM_VABAST_ARV", FT::Integer, 2 });
        // Present but empty, so both runs of the article test expect an empty Vabast1MMKood: once
        // from a missing column, once from an empty one.
        c.push_back({ "VABAST1_MM_KOOD", FT::String, QVariant() });
    }
    return c;
}

TEST(KanneRecords, ArticleReadsItsColumnsAndMissingOptionalOnesAsZero)
{
    // The same row is read without and with the optional columns. The required fields must come
    // out alike both times, and only the optional ones may differ, for example ArtKontKlassId 0
    // and then 5.
    for (bool optional : { false, true }) {
        SCOPED_TRACE(optional);
        auto t = oneRow(articleColumns(optional));
        // A new record for each round, so a value read in one round cannot pass for a default in
        // the next.
        kanne::ArtData a;
        a.LoadFromRow(t.get());
        EXPECT_EQ(a.Code, QStringLiteral("A1"));
        EXPECT_EQ(a.Name, QStringLiteral("Kruvi"));
        EXPECT_DOUBLE_EQ(a.YhikuBrutokaal, 0.75);
        EXPECT_TRUE(a.Ladustatud);
        EXPECT_FALSE(a.PartiiKohustuslik) << "only 1 is true";
        EXPECT_TRUE(a.ValiAlatiPartii);
        EXPECT_EQ(a.LisakuluKonto, QStringLiteral("4000"));
        EXPECT_EQ(a.ArtSailivusaeg, 30);
        EXPECT_EQ(a.LepingId, 9);
        EXPECT_EQ(a.ArtGNimi3, QStringLiteral("Kolmas"));
        EXPECT_EQ(a.ArtKontKlassId, optional ? 5 : 0);
        EXPECT_EQ(a.ArvestusMeetod, optional ? 1 : 0);
        EXPECT_DOUBLE_EQ(a.Baashind, optional ? 12.5 : 0);
        EXPECT_EQ(a.ArtMMVabastArv, optional ? 2 : 0);
        EXPECT_EQ(a.Vabast1MMKood, QString());
    }
    // A required column that is missing is an error of the dataset.
    auto partial = oneRow({ { "ART_ID", FT::String, "A2" }, { "NIMI", FT::String, "x" } });
    kanne::ArtData a;
    // Only ART_ID and NIMI are there, so reading must fail at a required column instead of filling
    // in a zero as it does for the optional ones. The kind of exception is left open.
    EXPECT_ANY_THROW(a.LoadFromRow(partial.get()));
}

TEST(KanneRecords, PartnerAgentAndStatePartnerFromRows)
{
    // Blanks around NIMI and after "LV " check the trimming. One VAT date is set and the other is
    // empty, so that both ways of reading a date are covered.
    auto p = oneRow({ { "PART_ID", FT::Integer, 7 }, { "NIMI", FT::String, " Ostja OÜ " },
        { "KOOD", FT::String, "OST" }, { "RIIGI_KOOD", FT::String, "LV " }, { "KMREGNR", FT::String, "LV1" },
        { "KMREG_KUUP", FT::Date, QDate(2020, 1, 2) }, { "KMREG_KUSTUT_KUUP", FT::Date, QVariant() },
        { "PART_G_KOOD", FT::String, "G" }, { "PART_SUB_KOOD", FT::String, "S" },
        { "DEF_SOODUSTUS", FT::Float, 2.5 }, { "DEF_HK_ID", FT::Integer, 11 },
        { "DEF_TARNE_T_ID", FT::Integer, 12 }, { "DEF_MAKSE_T_ID", FT::Integer, 13 },
        { "AGENT_ID", FT::Integer, 14 } });
    kanne::PartnerData partner;
    partner.LoadFromRow(p.get());
    EXPECT_EQ(partner.Id, 7);
    EXPECT_EQ(partner.Name, QStringLiteral("Ostja OÜ"));
    EXPECT_EQ(partner.Values.countryCode, QStringLiteral("LV"));
    EXPECT_EQ(partner.Values.vatRegistered, QDate(2020, 1, 2));
    // An empty date column has to end as an invalid QDate, which the rest of the code can tell
    // apart from a real day.
    EXPECT_FALSE(partner.Values.vatDeregistered.isValid());
    EXPECT_DOUBLE_EQ(partner.Values.defaultDiscount, 2.5);
    EXPECT_EQ(partner.Values.priceList, 11);
    EXPECT_EQ(partner.Values.agentId, 14);

    auto a = oneRow({ { "PART_ID", FT::Integer, 3 }, { "NIMI", FT::String, "Agent" },
        { "KOOD", FT::String, " AG " }, { "I_K_ID", FT::Integer, 4 }, { "OBJKL_KOOD", FT::String, "O1" },
        { "ALLKONTO_NR", FT::Integer, 5 } });
    kanne::AgentData agent;
    agent.LoadFromRow(a.get());
    EXPECT_EQ(agent.Id, 3);
    EXPECT_EQ(agent.Kood, QStringLiteral("AG"));
    EXPECT_EQ(agent.IsikuKaartId, 4);
    EXPECT_EQ(agent.AllkontoNr, 5);

    auto r = oneRow({ { "R_TEH_PART_KOOD", FT::String, "TP1" }, { "R_TEH_PART_NIMI", FT::String, "Riik" },
        { "R_TEH_PART_REGNR", FT::String, " 123 " },
        { "R_TEH_PART_ALATES", FT::DateTime, QDateTime(QDate(2024, 1, 1), QTime(13, 0)) },
        { "R_TEH_PART_KUNI", FT::Date, QVariant() } });
    kanne::RmtpTehPartData tp;
    tp.LoadFromRow(r.get());
    EXPECT_EQ(tp.Code, QStringLiteral("TP1"));
    EXPECT_EQ(tp.RegNr, QStringLiteral("123"));
    // The column holds 13:00 on that day; the record keeps the date and drops the time.
    EXPECT_EQ(tp.Alates, QDate(2024, 1, 1));
    EXPECT_FALSE(tp.Kuni.isValid());

    // Given no row a record stays as it was.
    tp.LoadFromRow(nullptr);
    agent.LoadFromRow(nullptr);
    EXPECT_EQ(tp.Code, QStringLiteral("TP1"));
    EXPECT_EQ(agent.Id, 3);
}

// All these records derive from StrStrData and differ in the columns they read, so one table of
// cases covers them. A new classifier needs only a new line with its two column names.
TEST(KanneRecords, ClassifiersReadTheirCodeAndNameColumns)
{
    struct Case {
        std::unique_ptr<StrStrData> record;
        const char *code;
        const char *name;
    };
    Case cases[] = {
        { std::make_unique<kanne::PVKlassData>(), "PVK_KOOD", "PVK_NIMI" },
        { std::make_unique<kanne::OmaKapitaliKlassData>(), "OMAKAPIT_KOOD", "OMAKAPIT_NIMI" },
        { std::make_unique<kanne::ObjKlassData>(), "OBJKL_KOOD", "OBJKL_NIMI" },
        { std::make_unique<kanne::FirTegevusAlaData>(), "TEGEVUSALA_KOOD", "TEGEVUSALA_NIMI" },
        { std::make_unique<kanne::FirEMTAKData>(), "EMTAK_KOOD", "EMTAK_NIMI" },
        { std::make_unique<kanne::MyygiMaksuData>(), "MM_KOOD", "MM_NIMI" },
        { std::make_unique<kanne::RRmtpAllikaData>(), "R_ALLIKAS_KOOD", "R_ALLIKAS_NIMI" },
        { std::make_unique<kanne::RRmtpRvKoodData>(), "R_RAHAVOO_KOOD", "R_RAHAVOO_NIMI" },
        { std::make_unique<kanne::RRmtpTegAlaData>(), "R_TEGEVUSALA_KOOD", "R_TEGEVUSALA_NIMI" },
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.code);
        auto t = oneRow({ { c.code, FT::String, " K1 " }, { c.name, FT::String, " Nimi " } });
        // The call goes through a StrStrData pointer, so it also checks that the derived record's
        // own column names are used and not some common pair.
        c.record->LoadFromRow(t.get());
        EXPECT_EQ(c.record->Code, QStringLiteral("K1"));
        EXPECT_EQ(c.record->Name, QStringLiteral("Nimi"));
        // KOOD and NIMI are no fallback: a row with just these must raise an error, or a record
        // loaded from the wrong query would go unnoticed.
        auto wrong = oneRow({ { "KOOD", FT::String, "K2" }, { "NIMI", FT::String, "N" } });
        EXPECT_ANY_THROW(c.record->LoadFromRow(wrong.get()));
    }
}

// ---------------------------------------------------------------------------
// Lookup services on a company database

QStringList LookupSchema()
{
    // The grants come last because they need the tables and the procedure to exist. INC_YEARMONTH
    // adds the years first and then the months: 2024-04-01 with 0 years and 12 months gives
    // 2025-04-01. SUSPEND returns the row, so the procedure can be read with a SELECT.
    return {
        "CREATE TABLE LEPING_ISE (LEPING_ID INTEGER NOT NULL PRIMARY KEY, VIITE_NR VARCHAR(30), JOUST_KUUP "
        "DATE, "
        "TYHIST_KUUP DATE, ESIMENE DATE, GRAAFIKU_PUNKTE INTEGER, STATE INTEGER, GRAAF_VAL CHAR(3), "
        "ARV_VAL CHAR(3), ON_TARBIJAKREDIIT INTEGER)",
        "CREATE TABLE LEP_PROJEKT (LEPING_ID INTEGER, PROJEKT_ID INTEGER, STATE INTEGER)",
        "CREATE PROCEDURE INC_YEARMONTH (D DATE, Y INTEGER, M INTEGER) RETURNS (DATE_OUT DATE) AS "
        "BEGIN DATE_OUT = DATEADD(M MONTH TO DATEADD(Y YEAR TO D)); SUSPEND; END",
        "GRANT ALL ON LEPING_ISE TO ROLE ADMINN",
        "GRANT ALL ON LEP_PROJEKT TO ROLE ADMINN",
        "GRANT EXECUTE ON PROCEDURE INC_YEARMONTH TO ROLE ADMINN",
    };
}

// Reference 777: contract 1 ended in March 2024, contract 2 runs from April
// 2024 for twelve monthly points; reference 888: two ended contracts and a
// deleted one that started last.
QStringList LookupSeed()
{
    // The LEPING_ISE and LEP_PROJEKT inserts name no columns, so their values follow the column
    // order in LookupSchema; a column added or moved there must be matched here. Contract 5 and
    // the project link of contract 3 carry state 2, which the tests treat as deleted. Invoice 1002
    // differs from 1001 in its group, 2 and not 1, and so must not be found as a partner's
    // reference.
    return {
        "INSERT INTO LEPING_ISE VALUES (1, '777', '2023-01-01', '2024-03-31', '2023-01-01', 24, 0, 'EUR', "
        "'EUR', 0)",
        "INSERT INTO LEPING_ISE VALUES (2, '777', '2024-04-01', NULL, '2024-04-01', 12, 4, 'EUR', 'USD', 1)",
        "INSERT INTO LEPING_ISE VALUES (3, '888', '2020-01-01', '2020-12-31', '2020-01-01', 12, 0, 'EUR', "
        "'EUR', 0)",
        "INSERT INTO LEPING_ISE VALUES (4, '888', '2021-01-01', '2021-06-30', '2021-01-01', 12, 0, 'EUR', "
        "'EUR', 0)",
        "INSERT INTO LEPING_ISE VALUES (5, '888', '2022-01-01', NULL, '2022-01-01', 12, 2, 'EUR', 'EUR', 0)",
        "INSERT INTO LEP_PROJEKT VALUES (2, 30, 4)",
        "INSERT INTO LEP_PROJEKT VALUES (3, 31, 2)",
        "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD) VALUES (7, 'Ostja OÜ', 'LV')",
        "INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (7, 1, 5)",
        "INSERT INTO PART_SEOTUS (PART_SEOTUS_ID, PART_ID, SEOTUSELIIK_ID, SEOTUD_ALATES, SEOTUD_KUNI) "
        "VALUES (1, 7, 3, '2024-01-01', '2024-12-31')",
        "INSERT INTO ARVE (ARVE_ID, NIMI, ALLKONTO_NR, AKG_ID, KLIENDI_VIIDE) VALUES (1001, 'A', 5, 1, "
        "'K-1')",
        "INSERT INTO ARVE (ARVE_ID, NIMI, ALLKONTO_NR, AKG_ID, KLIENDI_VIIDE) VALUES (1002, 'B', 6, 2, "
        "'K-2')",
    };
}

// Fixture of the lookup tests: one company, a module for the open company, and helpers that fill
// the module's caches by hand.
class KanneLookups : public companytest::CompanySuite<KanneLookups>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("KLU"),
            .file = QStringLiteral("klu.fdb"),
            .schema = LookupSchema(),
            .seed = LookupSeed() });
    }

protected:
    // The module works on dm, so it is made once the company is open and dropped in closing(),
    // without waiting for the fixture to be destroyed.
    void opened() override { k = std::make_unique<TdmKanne>(*dm); }
    void closing() override { k.reset(); }

    // Adds a record to one of the module's caches and hands the same pointer back. The cache
    // shares the object, so a test can go on changing it afterwards: the price list test sets
    // priceList only after the partner was put in.
    template <class T>
    std::shared_ptr<T> put(std::unique_ptr<TSharedCache<T>> &cache, std::shared_ptr<T> record)
    {
        // The cache pointer may still be null when no lookup has needed it yet. An existing cache
        // is kept, so several records can be added one after another.
        if (!cache) cache = std::make_unique<TSharedCache<T>>(10);
        cache->Add(record);
        return record;
    }
    // Caches a partner in country LV with the given VAT number and dates. An empty QDate means no
    // limit on that side.
    std::shared_ptr<kanne::PartnerData> partner(int id, const QString &vat, QDate from, QDate deleted)
    {
        auto p = std::make_shared<kanne::PartnerData>();
        p->Id = id;
        p->Values.countryCode = QStringLiteral("LV");
        p->Values.vatNumber = vat;
        p->Values.vatRegistered = from;
        p->Values.vatDeregistered = deleted;
        return put(k->PartnerCache, p);
    }

    std::unique_ptr<TdmKanne> k;
};

TEST_F(KanneLookups, LeasingContractByReferenceOnADay)
{
    // Contract 2 runs on the day; both of 888 ended, the later start wins.
    EXPECT_EQ(k->FindLepingIseByViide(QStringLiteral("777"), day(2024, 6, 1)), 2);
    // Contract 4 started in 2021 and contract 3 in 2020, so 4 is taken. Contract 5 started later
    // still, in 2022, but is deleted and must not win.
    EXPECT_EQ(k->FindLepingIseByViide(QStringLiteral("888"), day(2024, 6, 1)), 4);
    EXPECT_EQ(k->FindLepingIseByViide(QStringLiteral("999"), day(2024, 6, 1)), 0);
    EXPECT_EQ(k->FindLepingIseByViide(QString(), day(2024, 6, 1)), 0);
    EXPECT_EQ(k->GetLepingProjektID(2), 30);
    EXPECT_EQ(k->GetLepingProjektID(3), 0) << "a deleted link";
    EXPECT_EQ(k->GetLepingProjektID(0), 0);
    // The calculation query is a member of the module, so a lookup that left it open could get in
    // the way of its next user.
    EXPECT_FALSE(k->quCalcQuery.Active());
}

TEST_F(KanneLookups, LeasingValuesAreReadOnceAndAMissingContractRaises)
{
    EXPECT_EQ(k->GetLepingArvVal(2), QStringLiteral("USD"));
    EXPECT_EQ(k->GetLepingGraafVal(2), QStringLiteral("EUR"));
    EXPECT_EQ(k->GetLepingViitenr(2), QStringLiteral("777"));
    EXPECT_EQ(k->GetLepingTarbijakrediit(2), 1);
    // Four getters for contract 2 leave a single entry, which shows that the values were read once
    // and then reused.
    EXPECT_EQ(k->LepValList.size(), 1u);
    // Id 0 means no contract: the record is a null pointer, and the getters built on it give an
    // empty text or 0 without raising an error.
    EXPECT_EQ(k->GetLepingValuutad(0), nullptr);
    EXPECT_EQ(k->GetLepingArvVal(0), QString());
    EXPECT_EQ(k->GetLepingTarbijakrediit(0), 0);
    try {
        // Contract 5 has a row in the table, but its state 2 makes it count as not found. FAIL()
        // is reached only if no exception came.
        k->GetLepingViitenr(5); // deleted
        FAIL();
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Ei leia lepingut, ID: 5"));
    }
    // Neither id 0 nor the failed read left an entry behind.
    EXPECT_EQ(k->LepValList.size(), 1u);
}

TEST_F(KanneLookups, VatNumbersValidOnTheDay)
{
    // The trailing blank must be gone in the answer below. Both company dates are empty, so the
    // number is valid on every day used here.
    dm->Company.KMREGNR = QStringLiteral("EE999 ");
    dm->Company.KMREG_KUUP = QDate();
    dm->Company.KMREG_KUSTUT_KUUP = QDate();
    auto ladu = std::make_shared<kanne::OmaLaduData>();
    ladu->Id = 1;
    ladu->KMRegNr = QStringLiteral("EE100");
    ladu->KMRegKuup = QDate(2020, 1, 1);
    ladu->KMRegKustutKuup = QDate(2024, 5, 1);
    ladu->RiigiKood = QStringLiteral("FI");
    ladu->MMKood = QStringLiteral("MM1");
    ladu->MMMaar = 2.5;
    put(k->OmaLaduCache, ladu);
    // This warehouse has no VAT number and no country, so both questions about it fall through to
    // the company.
    auto ilmaNumbrita = std::make_shared<kanne::OmaLaduData>();
    ilmaNumbrita->Id = 2;
    put(k->OmaLaduCache, ilmaNumbrita);

    // A warehouse number deleted before the day gives nothing, even though
    // the company has a valid one.
    EXPECT_EQ(k->GetLaduKMRegNr(1, day(2024, 6, 1)), QString());
    // The last day before the deletion on 1 May still gives the number. The next check, the day
    // before registration, gives nothing and does not fall back to the company either.
    EXPECT_EQ(k->GetLaduKMRegNr(1, day(2024, 4, 30)), QStringLiteral("EE100"));
    EXPECT_EQ(k->GetLaduKMRegNr(1, day(2019, 12, 31)), QString());
    EXPECT_EQ(k->GetLaduKMRegNr(2, day(2024, 6, 1)), QStringLiteral("EE999"));
    EXPECT_EQ(k->GetLaduRiikKood(1), QStringLiteral("FI"));
    EXPECT_EQ(k->GetLaduRiikKood(2), dm->GetCompanyCountryCode());
    EXPECT_DOUBLE_EQ(k->GetMyygiMaksuMaar(QStringLiteral(" MM1")), 2.5) << "the cached warehouse answers";

    // A place without a number of a partner with one: the partner's.
    auto koht = std::make_shared<kanne::PartKohtData>();
    koht->Id = 5;
    koht->PartId = 7;
    put(k->PartKohtCache, koht);
    partner(7, QStringLiteral("LV123"), QDate(2020, 1, 1), QDate());
    // Partner 8 has a number deleted from 1 January 2024: 31 December 2023 still gives LV888, June
    // 2024 gives an empty text.
    partner(8, QStringLiteral("LV888"), QDate(2020, 1, 1), QDate(2024, 1, 1));
    EXPECT_EQ(k->GetPartnerKMRegNr(7, 5, day(2024, 6, 1)), QStringLiteral("LV123"));
    EXPECT_EQ(k->GetPartnerKMRegNr(8, 0, day(2024, 6, 1)), QString());
    EXPECT_EQ(k->GetPartnerKMRegNr(8, 0, day(2023, 12, 31)), QStringLiteral("LV888"));
    EXPECT_EQ(k->GetPartnerKMRegNr(0, 0, day(2024, 6, 1)), QString());
    EXPECT_EQ(k->GetPartnerRiikKood(7, 5), QStringLiteral("LV"));
    EXPECT_EQ(k->GetPartnerRiikKood(0, 0), QString());
}

TEST_F(KanneLookups, PriceListOfContractOrPartnerOnTheDay)
{
    // The contract's list 10 replaced list 9 from 1 March and is replaced by
    // list 11 from 1 June.
    auto leping = std::make_shared<kanne::LepingData>();
    leping->Id = 6;
    leping->HkId = 10;
    leping->AsendusHkId = 11;
    leping->AsendusHkAlates = day(2024, 6, 1);
    leping->EelmHkId = 9;
    leping->EelmAsendusHkAlates = day(2024, 3, 1);
    k->LepingCache.Add(leping);
    auto p = partner(7, QString(), QDate(), QDate());
    p->Values.priceList = 20;
    p->Values.defaultDiscount = 5;

    // The contract's lists go before the partner's list 20. The day a replacement starts already
    // counts: 31 May gives 10, 1 June gives 11, and 28 February, before list 10 took over, gives
    // 9.
    EXPECT_EQ(k->GetHinnakiriID(7, 6, day(2024, 5, 31)), 10);
    EXPECT_EQ(k->GetHinnakiriID(7, 6, day(2024, 6, 1)), 11);
    EXPECT_EQ(k->GetHinnakiriID(7, 6, day(2024, 2, 28)), 9);
    // With no contract the partner's own list answers, and with neither of them the result is 0.
    EXPECT_EQ(k->GetHinnakiriID(7, 0, day(2024, 2, 28)), 20);
    EXPECT_EQ(k->GetHinnakiriID(0, 0, day(2024, 2, 28)), 0);
    EXPECT_DOUBLE_EQ(k->GetPartnerSoodustus(7, 0, 0), 5);
    EXPECT_DOUBLE_EQ(k->GetPartnerSoodustus(0, 0, 0), 0);
}

// A sub-account leads to its partner in two ways here: 5 through the link list of the cached
// partner 7, and 6 through the PartId of a cached sub-account record.
TEST_F(KanneLookups, PartnerOfASubAccountAndDroppedRecords)
{
    auto p = partner(7, QString(), QDate(), QDate());
    auto link = new PartKontoAllkData;
    link->KontoNr = QStringLiteral("2110");
    link->AllkontoNr = 5;
    // The raw pointer is handed over to the partner's list; the test never deletes it.
    p->PartKontoAllk->Add(link, -1);
    auto info = std::make_shared<AllkontoInfoBuff>(QStringLiteral("1000"), 6);
    info->PartId = 8;
    k->AllkontoCache.Add(info);
    EXPECT_EQ(k->GetAllkontoPartID(5), 7);
    EXPECT_EQ(k->GetAllkontoPartID(6), 8);
    EXPECT_EQ(k->GetAllkontoPartID(0), 0);

    // A key that is not a number must drop nothing, so the cached partner is still the very same
    // object.
    k->InvalidateCache(kanne::ikPartner, QStringLiteral("abc"));
    EXPECT_EQ(k->GetPartnerData(7, false), p);
    k->InvalidateCache(kanne::ikPartner, QStringLiteral("7"));
    // Partner 7 also has a row in the seed, so a null result shows that with false the call
    // answers from the cache and does not load.
    EXPECT_EQ(k->GetPartnerData(7, false), nullptr);
}

TEST_F(KanneLookups, RelationKindAndReferenceSubAccount)
{
    EXPECT_EQ(k->GetSeotudPartnerLiik(7, day(2024, 6, 1)), 3);
    // The relation ends on 31 December 2024, so the next day has none.
    EXPECT_EQ(k->GetSeotudPartnerLiik(7, day(2025, 1, 1)), 0);
    EXPECT_EQ(k->GetSeotudPartnerLiik(0, day(2024, 6, 1)), 0);
    EXPECT_EQ(k->FindAllkontoByKliendiViide(QStringLiteral("K-1")), 5);
    EXPECT_EQ(k->FindAllkontoByKliendiViide(QStringLiteral("K-2")), 0) << "not a partner reference";
    // The quotes stay part of the value looked for. Pasted into the SQL text, the same string
    // would match every row and give a sub-account instead of 0.
    EXPECT_EQ(k->FindAllkontoByKliendiViide(QStringLiteral("x' OR '1'='1")), 0);
    EXPECT_EQ(k->FindAllkontoByKliendiViide(QString()), 0);
    EXPECT_EQ(k->FindArveByKliendiViide(QStringLiteral("K-1")), 1001);
    EXPECT_EQ(k->FindArveByKliendiViide(QStringLiteral("K-2")), 0);
    EXPECT_EQ(k->LeiaLisaViide(QStringLiteral("K-1"), 0, 0, QString(), QString(), false), 1001);
}

TEST_F(KanneLookups, PartnerWithoutReferenceNumberGetsOneStoredOnce)
{
    // Sets the length of the numbers to be made, which the ASSERT below relies on. It is an ASSERT
    // because comparing an empty number with itself later would prove nothing.
    dm->ReferenceNumberLength = 6;
    const QString number = k->GetPartnerViitenumber(7);
    ASSERT_EQ(number.size(), 6);
    EXPECT_EQ(k->GetPartnerViitenumber(7), number) << "the stored number, not a new one";
    // Reads in the module's own transaction, so that what the module wrote there is seen even
    // before a commit. No row and a NULL both give an empty text.
    auto read = [this](const QString &sql, const QString &value) {
        db::SqlStatement s(&k->trKanne);
        s.setSQL(sql);
        s.ParamByName(QStringLiteral("V")).setValue(value);
        s.ExecQuery();
        return s.Eof() || s.IsNull(0) ? QString() : s.AsString(0).trimmed();
    };
    EXPECT_EQ(read(QStringLiteral("SELECT VIITENUMBER FROM PARTNER WHERE PART_ID = :V"), QStringLiteral("7")),
        number);
    // The number is also kept on an invoice row with sub-account 5, the one that PART_AK_VAST
    // gives partner 7 in group 1.
    EXPECT_EQ(read(QStringLiteral("SELECT ALLKONTO_NR FROM ARVE WHERE KLIENDI_VIIDE = :V"), number),
        QStringLiteral("5"));
    EXPECT_EQ(k->GetPartnerViitenumber(0), QString());
    // Partner 99 is not in the seed: the answer is empty and no error is raised.
    EXPECT_EQ(k->GetPartnerViitenumber(99), QString());
}

} // namespace

} // namespace kannelookupstest
