/*
 * Checks how a TdmKanne module answers from its caches of partners, places, agents, person cards,
 * warehouses, articles and code names, and when it goes back to the database. A test usually asks
 * once to fill a cache, alters the row with plain SQL through the module's own transaction, and
 * asks again: the old value means the cache answered, the new one that the row was read anew. The
 * suite seeds one company and builds the finder, the master data module and the entry module in
 * that order. Message boxes are answered by a script, and list choosers are installed by the test
 * that needs them.
 */
#include "common/finders/otsija.h"
#include "common/journal/kanne.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partners.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QDate>

namespace
{

// A company with partners, places, agents, a person card, an own
// warehouse, articles and state-accounting codes, an entry module and the
// finder it reads through.
class KanneFinderData : public companytest::CompanySuite<KanneFinderData>
{
public:
    // The ids and gaps in these rows are what the tests rest on. Article A1 lacks its third name
    // and A2 its second, VAT code K9 is the one rate of LV, and A1 passes from K20 to K22 on 1
    // July 2025. A row changed here can turn the expected values of several tests.
    static void makeCompanies()
    {
        const char *const rows[] = {
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Ostjad', 1)",
            "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', 5, 'Kolmas OÜ')",
            "INSERT INTO PARTNER (PART_ID, NIMI, KASUTA_TEIST_KEELT) VALUES (1, 'Esimene', 0)",
            "INSERT INTO PARTNER (PART_ID, NIMI, KASUTA_TEIST_KEELT) VALUES (2, 'Teine', 1)",
            "INSERT INTO PARTNER (PART_ID, NIMI, KASUTA_TEIST_KEELT) VALUES (3, 'Kolmas OÜ', 2)",
            "INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (3, 1, 5)",
            "INSERT INTO PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI, AADR) VALUES (30, 3, ' Pood ', 'Tee 1')",
            "INSERT INTO ISIKU_KAARDID (I_K_ID, EESNIMI, PERENIMI, ISIK_KOGUNIMI, STATE, OBJKL_KOOD) "
            "VALUES (60, 'Mari', 'Maasikas', 'Mari Maasikas', 0, 'O1')",
            "INSERT INTO ISIKU_KAARDID (I_K_ID, EESNIMI, PERENIMI, ISIK_KOGUNIMI, STATE) "
            "VALUES (61, 'Vana', 'Kaart', 'Vana Kaart', 2)",
            "INSERT INTO MYYGIMAKSUD (MM_KOOD, MM_MAAR) VALUES ('M1', 2)",
            "INSERT INTO MYYGIMAKSUD (MM_KOOD) VALUES ('M2')",
            "INSERT INTO MYYGIMAKSUD (MM_KOOD) VALUES ('M3')",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, RIIGI_KOOD, TOLLITSOONIS, MM_KOOD) "
            "VALUES (40, ' Keskladu ', 'EE', 1, 'M1')",
            "INSERT INTO KM_MAARAD (KM_ID, MAAR, KOOD, RIIGI_KOOD) VALUES (801, 20, 'K20', 'EE')",
            "INSERT INTO KM_MAARAD (KM_ID, MAAR, KOOD, RIIGI_KOOD) VALUES (802, 9, 'K9', 'LV')",
            "INSERT INTO KM_MAARAD (KM_ID, MAAR, KOOD, RIIGI_KOOD) VALUES (803, 22, 'K22', 'EE')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, NIMI_2, NIMI_3, YHIKU_NETOKAAL, YHIKU_BRUTOKAAL, "
            "LADUSTATUD, "
            "ART_KONT_KLASS_ID, ARVESTUS_MEETOD, ART_KMS_ERI) "
            "VALUES ('A1', 'Laud', 'Table', NULL, 1.5, 2.25, 1, 7, 2, 36)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, NIMI_2, NIMI_3) VALUES ('A2', 'Tool', NULL, 'Stuhl')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, LADUSTATUD) VALUES ('A3', 'Teenus', 0)",
            "INSERT INTO ART_MM_VABAST (ART_MM_VABAST_ID, ART_ID, MM_KOOD) VALUES (1, 'A1', 'M2')",
            "INSERT INTO ART_MM_VABAST (ART_MM_VABAST_ID, ART_ID, MM_KOOD) VALUES (2, 'A1', 'M3')",
            "INSERT INTO ART_MM_VABAST (ART_MM_VABAST_ID, ART_ID, MM_KOOD) VALUES (3, 'A2', 'M1')",
            "INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD, ART_KM_ALATES_KUUP) "
            "VALUES (901, 'A1', 'K20', '2020-01-01')",
            "INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD, ART_KM_ALATES_KUUP) "
            "VALUES (902, 'A1', 'K22', '2025-07-01')",
            "INSERT INTO R_ALLIKAD (R_ALLIKAS_KOOD, R_ALLIKAS_NIMI) VALUES ('S1', 'Riigieelarve')",
            "INSERT INTO R_RAHAVOO_KOODID (R_RAHAVOO_KOOD, R_RAHAVOO_NIMI) VALUES ('RV1', 'Laekumine')",
            "INSERT INTO R_TEGEVUSALAD (R_TEGEVUSALA_KOOD, R_TEGEVUSALA_NIMI) VALUES ('T1', 'Haridus')",
            "INSERT INTO R_TEH_PARTNERID (R_TEH_PART_KOOD, R_TEH_PART_NIMI, R_TEH_PART_REGNR, "
            "R_TEH_PART_ALATES, R_TEH_PART_KUNI) VALUES ('P1', 'Ministeerium', '70000001', '2020-01-01', "
            "'2030-12-31')",
            "INSERT INTO OMAKAPIT_KLASS (OMAKAPIT_KOOD, OMAKAPIT_NIMI) VALUES ('E1', 'Osakapital')",
        };
        // Gives ArticleValues its default class: 91 is flagged VAIKIMISI_MITTELADUST, so article
        // A3, which is not stocked and has no class of its own, is answered with it. No such
        // default is seeded for stocked articles.
        commonSql(QStringLiteral("INSERT INTO ART_KONT_KLASSID (ART_KONT_KLASS_ID, ART_KONT_KLASS_NIMI, "
                                 "VAIKIMISI_MITTELADUST) VALUES (91, 'Teenused', 1)"));
        // The rows hold letters outside ASCII, as in 'Kolmas OÜ', so they must be read as UTF-8;
        // Latin-1 would turn the Ü into two characters and the name comparisons would fail. For
        // the agents one arg call fills each %1 in the text, so 101 gives the id 101, the code
        // 'AG101' and the name 'Agent 101'.
        QStringList seed;
        for (const char *row : rows)
            seed << QString::fromUtf8(row);
        // Eleven sales agents, 101 to 111.
        for (int i = 101; i <= 111; ++i)
            seed << QStringLiteral("INSERT INTO PARTNER (PART_ID, KOOD, NIMI, TYYP_KOOD) "
                                   "VALUES (%1, 'AG%1', 'Agent %1', 2)")
                        .arg(i);
        addCompany({ .code = QStringLiteral("KFD"), .file = QStringLiteral("kfd.fdb"), .seed = seed });
    }

protected:
    void SetUp() override
    {
        // The script for message boxes is in place before the suite's own set-up runs. The assert
        // around that set-up ends this method on a fatal failure, and the test body is then not
        // run against modules that were not built.
        boxes = std::make_unique<ui::ScriptedScope>();
        ASSERT_NO_FATAL_FAILURE(CompanySuite::SetUp());
    }
    void TearDown() override
    {
        // The modules go first, then the choosers, then the script. Choosers must not outlive the
        // test: the one installed in MissingVatRateAsksAndTheChoiceIsRemembered refers to a local
        // vector that is gone once the test body ends.
        CompanySuite::TearDown();
        finders::ClearChoosers();
        boxes.reset();
    }
    void opened() override
    {
        // The entry module is handed a plain pointer to the master data module, so ladu has to
        // exist before k. The finder is not passed to k, yk k depends on it: with the finder reset
        // its readers return nothing.
        finder = std::make_unique<TdmOtsija>(*dm);
        ladu = std::make_unique<TdmLaduMainData>(*dm);
        k = std::make_unique<TdmKanne>(*dm, ladu.get());
    }
    void closing() override
    {
        // Reverse of opened: k goes first because it was given a pointer to ladu, which it does
        // not own.
        k.reset();
        ladu.reset();
        finder.reset();
    }

    // A change of master data, seen by the module's transaction.
    void change(const QString &sql)
    {
        // The caches are not told of what is run here, which is what lets a test tell a remembered
        // value from one read anew. The transaction is started if need be before the statement
        // runs, and nothing is committed here.
        db::SqlStatement s(&k->trKanne);
        k->trKanne.ensureStarted();
        s.setSQL(sql);
        s.ExecQuery();
    }

    // Midnight of the day, a whole number of days. The tests count on that when they add 0.75 to
    // get 18:00 of the same day, or cast to int to compare with the bounds of a remembered rate.
    static rtl::TDateTime day(int y, int m, int d) { return rtl::toDateTime(QDate(y, m, d)); }

    // Declared in the order they are made. Members are destroyed backwards, so k would still go
    // before ladu if closing had not run.
    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<TdmLaduMainData> ladu;
    std::unique_ptr<TdmKanne> k;
};

TEST_F(KanneFinderData, ArticleNameFollowsThePartnersLanguage)
{
    struct Case {
        const char *article;
        int partner;
        const char *expected;
    };
    // The partner's language picks the name: 0 the main one, 1 the second, 2 the third. An empty
    // name falls back towards the main one and not upwards: A2 for partner 2 (language 1) has no
    // second name and gives 'Tool', although a third name, 'Stuhl', is there.
    const Case cases[] = {
        { "A1", 1, "Laud" },
        { "A1", 2, "Table" },
        { "A1", 3, "Table" }, // no third name: the second
        { "A2", 2, "Tool" }, // no second name: the main one
        { "A2", 3, "Stuhl" },
        { "A3", 3, "Teenus" }, // neither: the main one
        { "A1", 99, "Laud" }, // partner not found: language 0
        { "A1", 0, "Laud" },
        { "NONE", 2, "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            k->GetArtNimiPartnerile(QString::fromLatin1(c.article), c.partner), QString::fromUtf8(c.expected))
            << c.article << " for " << c.partner;
    EXPECT_EQ(k->GetPartnerKeel(3), 2);
    EXPECT_EQ(k->GetPartnerKeel(99), 0);
    ASSERT_TRUE(k->GetPartnerData(3));
    EXPECT_EQ(k->GetPartnerData(3)->Name, QStringLiteral("Kolmas OÜ"));
}

TEST_F(KanneFinderData, PlaceOfAnotherPartnerIsNoAnswerEvenWhenCached)
{
    // With false as the last argument the reader looks in the cache and does not load. Several
    // tests use this form to see whether a record is still held, as a plain request would quietly
    // read it back.
    EXPECT_EQ(k->GetPartKohtData(30, 0, false), nullptr) << "nothing cached, nothing loaded";
    auto place = k->GetPartKohtData(30, 3);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->Name, QStringLiteral("Pood"));
    EXPECT_EQ(place->PartId, 3);
    // Place 30 is cached by now but belongs to partner 3, so the owner has to be compared on a
    // cached record too. Partner 0 in the next line means no owner is asked for, and the very same
    // record comes back, not a copy or a second read.
    EXPECT_EQ(k->GetPartKohtData(30, 2), nullptr);
    EXPECT_EQ(k->GetPartKohtData(30, 0, false), place);
    EXPECT_EQ(k->GetPartKohtData(31), nullptr);
}

TEST_F(KanneFinderData, EleventhAgentPushesOutTheLeastUsed)
{
    // Sets up a case where count of use and time of use disagree. Agents 101 to 109 are used
    // twice, 110 once but last. When 111 comes as the eleventh, 110 has to go; a cache that
    // dropped the one untouched for longest would lose 101 instead.
    for (int id = 101; id <= 109; ++id)
        ASSERT_TRUE(k->GetAgentData(id)) << id;
    for (int id = 101; id <= 109; ++id)
        k->GetAgentData(id); // each used once more: the newest, 110, is the least used
    auto leastUsed = k->GetAgentData(110);
    ASSERT_TRUE(leastUsed);
    EXPECT_EQ(leastUsed->Name, QStringLiteral("Agent 110"));
    ASSERT_TRUE(k->GetAgentData(111));
    EXPECT_EQ(k->AgentCache->Count(), 10);
    // Both names are altered so that each answer shows its source: 101 still gives its old name
    // from the cache, while 110 gives the new one because it had to be read again.
    change(QStringLiteral("UPDATE PARTNER SET NIMI = 'Uus' WHERE PART_ID IN (101, 110)"));
    EXPECT_EQ(k->GetAgentData(101)->Name, QStringLiteral("Agent 101")) << "still cached";
    EXPECT_EQ(k->GetAgentData(110)->Name, QStringLiteral("Uus")) << "pushed out, so read again";
    EXPECT_EQ(leastUsed->Name, QStringLiteral("Agent 110")) << "the held record is untouched";
    EXPECT_EQ(k->GetAgentData(1), nullptr) << "a partner that is no agent";
}

TEST_F(KanneFinderData, RecordsOfTheOtherKinds)
{
    auto card = k->GetIsikuKaartData(60);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->Name, QStringLiteral("Mari Maasikas"));
    EXPECT_EQ(card->ObjKlKood, QStringLiteral("O1"));
    EXPECT_EQ(k->GetIsikuKaartData(61), nullptr) << "a deleted card";

    // A request that may not load still creates the warehouse cache, empty. Partners differ: an id
    // of 0 or below does not even create theirs, as MissingKeysGiveNothingAndCacheNothing shows.
    EXPECT_EQ(k->GetOmaLaduData(40, false), nullptr);
    ASSERT_TRUE(k->OmaLaduCache) << "made on the first request";
    // This local hides the fixture's ladu, the master data module, for the rest of the test.
    auto ladu = k->GetOmaLaduData(40);
    ASSERT_TRUE(ladu);
    EXPECT_EQ(ladu->Name, QStringLiteral("Keskladu"));
    EXPECT_EQ(ladu->TolliTsoonis, 1);
    EXPECT_EQ(ladu->MMKood, QStringLiteral("M1"));
    // The rate is not in the warehouse row, which holds just the code M1; the 2 comes from the
    // sales tax row of that code.
    EXPECT_DOUBLE_EQ(ladu->MMMaar, 2);

    auto tehPart = k->GetRTehPartnerData(QStringLiteral("P1"));
    ASSERT_TRUE(tehPart);
    EXPECT_EQ(tehPart->Name, QStringLiteral("Ministeerium"));
    EXPECT_EQ(tehPart->RegNr, QStringLiteral("70000001"));
    EXPECT_EQ(tehPart->Alates, QDate(2020, 1, 1));
    EXPECT_EQ(tehPart->Kuni, QDate(2030, 12, 31));
    EXPECT_EQ(k->GetRAllikasNimi(QStringLiteral("S1")), QStringLiteral("Riigieelarve"));
    EXPECT_EQ(k->GetRRahavooNimi(QStringLiteral("RV1")), QStringLiteral("Laekumine"));
    EXPECT_EQ(k->GetRTegevusalaNimi(QStringLiteral("T1")), QStringLiteral("Haridus"));
    EXPECT_EQ(k->GetRTehPartnerNimi(QStringLiteral("P1")), QStringLiteral("Ministeerium"));
    EXPECT_EQ(k->GetOmaKapitKlassNimi(QStringLiteral("E1")), QStringLiteral("Osakapital"));
}

TEST_F(KanneFinderData, MissingKeysGiveNothingAndCacheNothing)
{
    EXPECT_EQ(k->GetPartnerData(0), nullptr);
    EXPECT_EQ(k->GetPartnerData(-1), nullptr);
    EXPECT_EQ(k->PartnerCache, nullptr) << "no id above 0, no cache";
    EXPECT_EQ(k->GetPartnerData(99), nullptr);
    EXPECT_EQ(k->GetAgentData(0), nullptr);
    EXPECT_EQ(k->GetIsikuKaartData(99), nullptr);
    EXPECT_EQ(k->GetOmaLaduData(99), nullptr);
    EXPECT_EQ(k->GetArtData(QStringLiteral("  ")), nullptr);
    EXPECT_EQ(k->GetArtData(QStringLiteral("NONE")), nullptr);
    EXPECT_EQ(k->ArtCache, nullptr) << "a reader that found nothing leaves no cache behind";
    // No sub-account is answered with -1, both for a blank account number and for a partner that
    // does not exist.
    EXPECT_EQ(k->GetPartnerAllkonto(3, QStringLiteral(" ")), -1);
    EXPECT_EQ(k->GetPartnerAllkonto(99, QStringLiteral("2110")), -1);
    // State-accounting codes are used as given; with no row open an empty
    // code has nothing to stand for.
    EXPECT_EQ(k->GetRAllikasNimi(QStringLiteral(" S1")), QString());
    EXPECT_EQ(k->GetRAllikasNimi(QString()), QString());
    EXPECT_EQ(k->GetRTehPartnerData(QStringLiteral("X")), nullptr);
    // Failed lookups leave no entry behind, so a code added later can still be found. Unlike the
    // article cache above, this cache object does exist after them; it is its count that stays 0.
    EXPECT_EQ(k->RAllikasCache->Count(), 0);

    // Without a finder the readers are not there to ask.
    finder.reset();
    // Partner 1 and article A1 have not been asked for earlier in this test. That matters, since a
    // cached record could otherwise answer and hide that the finder is gone.
    EXPECT_EQ(k->GetPartnerData(1), nullptr);
    EXPECT_EQ(k->GetArtNetoKaal(QStringLiteral("A1")), 0);
    EXPECT_EQ(k->GetArtKMID(QStringLiteral("A1"), QStringLiteral("EE"), day(2024, 1, 1)), 0);
}

TEST_F(KanneFinderData, ArticleValues)
{
    // Article ids are trimmed before the lookup, unlike the state-accounting codes, where ' S1'
    // finds nothing.
    EXPECT_DOUBLE_EQ(k->GetArtNetoKaal(QStringLiteral(" A1 ")), 1.5);
    EXPECT_DOUBLE_EQ(k->GetArtBrutoKaal(QStringLiteral("A1")), 2.25);
    EXPECT_TRUE(k->GetArtLadustatud(QStringLiteral("A1")));
    EXPECT_FALSE(k->GetArtLadustatud(QStringLiteral("A3")));
    // The article's own class comes first. Without one the default for its kind is taken, here 91
    // for A3, and where no default exists the answer is 0.
    EXPECT_EQ(k->GetArtKontKlassID(QStringLiteral("A1")), 7);
    EXPECT_EQ(k->GetArtKontKlassID(QStringLiteral("A3")), 91) << "the default class of articles not stocked";
    EXPECT_EQ(k->GetArtKontKlassID(QStringLiteral("A2")), 0) << "no default class of stocked ones";
    EXPECT_EQ(k->GetArtArvestusMeetod(QStringLiteral("A1")), 2);
    // Metal products count as special only from 2017.
    EXPECT_EQ(k->GetArtKMSEri(QStringLiteral("A1"), day(2016, 12, 31)), 0);
    EXPECT_EQ(k->GetArtKMSEri(QStringLiteral("A1"), day(2017, 1, 1)), 36);
    // An unknown id and an empty one both read as 0 or false and raise no error, so a caller
    // cannot tell from these values alone that the article does not exist.
    for (const char *missing : { "NONE", "" }) {
        const QString id = QString::fromLatin1(missing);
        EXPECT_EQ(k->GetArtNetoKaal(id), 0);
        EXPECT_EQ(k->GetArtBrutoKaal(id), 0);
        EXPECT_FALSE(k->GetArtLadustatud(id));
        EXPECT_EQ(k->GetArtKontKlassID(id), 0);
        EXPECT_EQ(k->GetArtArvestusMeetod(id), 0);
        EXPECT_EQ(k->GetArtKMSEri(id, day(2024, 1, 1)), 0);
        EXPECT_FALSE(k->IsArtMMVabastatud(id, QStringLiteral("M1")));
    }
}

TEST_F(KanneFinderData, SalesTaxExemptionsLoadTheListOnlyForSeveral)
{
    // One exemption: the article's first code alone answers.
    EXPECT_TRUE(k->IsArtMMVabastatud(QStringLiteral("A2"), QStringLiteral("M1")));
    EXPECT_FALSE(k->IsArtMMVabastatud(QStringLiteral("A2"), QStringLiteral("M2")));
    // A2 has a single exemption, M1, so even the refusal of M2 could be given without reading the
    // list. The list staying empty is the proof that it was not loaded.
    EXPECT_TRUE(k->GetArtData(QStringLiteral("A2"))->MMVabastatud.isEmpty());
    EXPECT_FALSE(k->IsArtMMVabastatud(QStringLiteral("A3"), QStringLiteral("M1")));

    EXPECT_TRUE(k->IsArtMMVabastatud(QStringLiteral("A1"), QStringLiteral("M2")));
    EXPECT_TRUE(k->GetArtData(QStringLiteral("A1"))->MMVabastatud.isEmpty()) << "the first code answered";
    // M3 is not the first code of A1, and the article has more than one, so now the whole list is
    // read: M2 and M3, size 2. From here on the list answers, which is why deleting the M3 row
    // goes unnoticed and M1 is refused.
    EXPECT_TRUE(k->IsArtMMVabastatud(QStringLiteral("A1"), QStringLiteral("M3")));
    EXPECT_EQ(k->GetArtData(QStringLiteral("A1"))->MMVabastatud.size(), 2);
    change(QStringLiteral("DELETE FROM ART_MM_VABAST WHERE ART_ID = 'A1' AND MM_KOOD = 'M3'"));
    EXPECT_TRUE(k->IsArtMMVabastatud(QStringLiteral("A1"), QStringLiteral("M3"))) << "the list is read once";
    EXPECT_FALSE(k->IsArtMMVabastatud(QStringLiteral("A1"), QStringLiteral("M1")));
}

TEST_F(KanneFinderData, RowsArticleReadsItsSalesTaxExemptionsAtTheirFirstAsk)
{
    // The order of steps is the point here: the articles are loaded first, the exemptions altered
    // next, and the first question comes last. The answers have to show the altered rows, so the
    // exemptions cannot have been read together with the article.
    for (const char *id : { "A1", "A2", "A3" })
        ASSERT_TRUE(k->LoadArtData(QLatin1String(id), true));
    change(QStringLiteral("DELETE FROM ART_MM_VABAST WHERE ART_ID = 'A1' AND MM_KOOD = 'M2'"));
    change(QStringLiteral(
        "INSERT INTO ART_MM_VABAST (ART_MM_VABAST_ID, ART_ID, MM_KOOD) VALUES (4, 'A3', 'M3')"));
    const struct {
        const char *article, *code;
        bool exempt;
    } cases[] = {
        { "A1", "M3", true }, // now the only one
        { "A1", "M2", false },
        { "A2", "M1", true },
        { "A2", "M3", false },
        { "A3", "M3", true },
    };
    // A1 had M2 and M3 at loading time and has M3 alone when asked, so M3 is granted and M2
    // refused. A3 had none and gained M3 after it was loaded, and is exempt as well.
    for (const auto &c : cases)
        EXPECT_EQ(k->IsArtMMVabastatud(QLatin1String(c.article), QLatin1String(c.code)), c.exempt)
            << c.article << ' ' << c.code;
    EXPECT_TRUE(k->GetArtData(QStringLiteral("A1"))->MMVabastatud.isEmpty()) << "one code answers alone";
}

TEST_F(KanneFinderData, VatRateIsRememberedPerArticleCountryAndDay)
{
    // The answer is the id of the rate, not its percentage: 801 is K20 and 803 is K22, both of EE.
    // Switching row 901 from K20 to K22 below makes a remembered rate (801) differ from one read
    // anew (803).
    EXPECT_EQ(k->GetArtKMID(QStringLiteral("A1"), QStringLiteral("EE"), day(2024, 3, 1)), 801);
    ASSERT_EQ(k->GetArtData(QStringLiteral("A1"))->KmMaarad.size(), 1u);
    change(QStringLiteral("UPDATE ART_KM_MAARAD SET KM_KOOD = 'K22' WHERE ART_KM_MAARAD_ID = 901"));
    EXPECT_EQ(k->GetArtKMID(QStringLiteral("A1"), QStringLiteral("EE"), day(2024, 3, 1) + 0.75), 801)
        << "the same day answers from the article";
    EXPECT_EQ(k->GetArtKMID(QStringLiteral("A1"), QStringLiteral("EE"), day(2024, 3, 2)), 803)
        << "without leasing contracts a rate is known only up to the day asked";
    // An empty country stands for the company's own. By this day both rows of A1 carry K22, so 803
    // is expected whichever of them applies.
    EXPECT_EQ(k->GetArtKMID(QStringLiteral("A1"), QString(), day(2026, 1, 1)), 803)
        << "the company's country";
    EXPECT_TRUE(boxes->get()->shown().empty());
}

TEST_F(KanneFinderData, WithLeasingContractsARateHoldsUntilItsNextChange)
{
    dm->HasContracts = true;
    EXPECT_EQ(k->GetArtKMID(QStringLiteral("A1"), QStringLiteral("EE"), day(2024, 3, 1)), 801);
    // This refers into the cached article record, so nothing that drops or reloads A1 may come
    // between here and the checks on it.
    const auto &rates = k->GetArtData(QStringLiteral("A1"))->KmMaarad;
    ASSERT_EQ(rates.size(), 1u);
    // The remembered span runs from the start of the row in force to the day before the next one:
    // 902 starts on 1 July 2025, so the rate ends on 30 June. Both bounds are whole days and the
    // last one still counts, as the question for 30 June shows.
    EXPECT_EQ(rates[0].Alates, int(day(2020, 1, 1)));
    EXPECT_EQ(rates[0].Kuni, int(day(2025, 6, 30)));
    change(QStringLiteral("UPDATE ART_KM_MAARAD SET KM_KOOD = 'K22' WHERE ART_KM_MAARAD_ID = 901"));
    EXPECT_EQ(k->GetArtKMID(QStringLiteral("A1"), QStringLiteral("EE"), day(2025, 6, 30)), 801);
    EXPECT_EQ(k->GetArtKMID(QStringLiteral("A1"), QStringLiteral("EE"), day(2025, 7, 1)), 803);
    EXPECT_EQ(k->GetArtKMID(QStringLiteral("A1"), QStringLiteral("LV"), day(2025, 7, 1)), 0)
        << "no rate in the country and no list to choose from";
}

TEST_F(KanneFinderData, RowsArticleReadsTheRateOfTheLastQuestionForTheRowsOwn)
{
    const QString a1 = QStringLiteral("A1"), ee = QStringLiteral("EE");
    // Sets the code of row 901, the one in force from 2020, in spite of its name to whichever code
    // is given. The tests below flip it to K22 to see when a rate was read, and back to K20 so
    // that the next step starts from the same state.
    const auto k20 = [this](const char *id) {
        change(QStringLiteral("UPDATE ART_KM_MAARAD SET KM_KOOD = '%1' WHERE ART_KM_MAARAD_ID = 901")
                   .arg(QLatin1String(id)));
    };
    // Has to come first: loading a row's article with true reads the rate for the country and day
    // last asked, so there must be such a question to repeat.
    EXPECT_EQ(k->GetArtKMID(a1, ee, day(2024, 3, 1)), 801);
    // A row's article: its rate for that question comes with its data.
    ASSERT_TRUE(k->LoadArtData(a1, true));
    k20("K22");
    EXPECT_EQ(k->GetArtKMID(a1, ee, day(2024, 3, 1)), 801) << "the rate read with the article";
    k20("K20");

    // Another question of the row is the database's to answer, and is the
    // one the next article asks.
    ASSERT_TRUE(k->LoadArtData(a1, true));
    // The rate that came with the article is for 1 March 2024 and must not be given for another
    // day. On 1 August 2025 row 902 applies, hence 803, and that day becomes the question the next
    // load repeats.
    EXPECT_EQ(k->GetArtKMID(a1, ee, day(2025, 8, 1)), 803) << "another day";
    ASSERT_TRUE(k->LoadArtData(a1, true));
    EXPECT_EQ(k->GetArtKMID(a1, ee, day(2024, 3, 1)), 801) << "the day before it";
    ASSERT_TRUE(k->LoadArtData(a1, true));
    EXPECT_EQ(k->GetArtKMID(a1, QStringLiteral("LV"), day(2024, 3, 1)), 0) << "another country";

    // Another article read between takes the rate away.
    ASSERT_TRUE(k->LoadArtData(a1));
    // The question before this was for LV, so EE and 1 March 2024 are asked again to make them the
    // last question before the next load.
    EXPECT_EQ(k->GetArtKMID(a1, ee, day(2024, 3, 1)), 801);
    ASSERT_TRUE(k->LoadArtData(a1, true));
    ASSERT_TRUE(k->LoadArtData(QStringLiteral("A2")));
    k20("K22");
    // Two things have to be forgotten for 803 to come out: the rate read along with A1, which the
    // load of A2 displaced, and the 801 remembered a few lines earlier, which went when A1 was
    // loaded anew.
    EXPECT_EQ(k->GetArtKMID(a1, ee, day(2024, 3, 1)), 803);
    k20("K20");

    // With leasing contracts the rate read with the article holds until
    // its next change, as the one asked alone.
    dm->HasContracts = true;
    // A1 is loaded anew so that no one-day rate from the steps above is left in its record once
    // the rule for contracts applies.
    ASSERT_TRUE(k->LoadArtData(a1));
    EXPECT_EQ(k->GetArtKMID(a1, ee, day(2024, 3, 1)), 801);
    ASSERT_TRUE(k->LoadArtData(a1, true));
    change(QStringLiteral("UPDATE ART_KM_MAARAD SET ART_KM_ALATES_KUUP = '2026-01-01' WHERE "
                          "ART_KM_MAARAD_ID = 902"));
    EXPECT_EQ(k->GetArtKMID(a1, ee, day(2024, 3, 1)), 801);
    const auto &rates = k->GetArtData(a1)->KmMaarad;
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_EQ(rates[0].Alates, int(day(2020, 1, 1)));
    // Row 902 was moved to 1 January 2026 after the load. An end worked out at the time of asking
    // would be 31 December 2025; 30 June shows it was fixed when the article was read.
    EXPECT_EQ(rates[0].Kuni, int(day(2025, 6, 30))) << "the next change read with the article";
}

TEST_F(KanneFinderData, RowsArticleReadsTheSalesPriceOfTheLastQuestion)
{
    change(QStringLiteral("UPDATE ARTIKKEL SET BAASHIND = 12 WHERE ART_ID IN ('A1', 'A2')"));
    // Asks for the price through the formula evaluator, with the currency, the day and the last
    // argument held constant. Just the article and the partner vary, so two calls with the same
    // partner are the same question for different articles.
    const auto price = [this](const char *article, int partner) {
        return k
            ->EvalFunction(QStringLiteral("$ART_MYYGI_HIND('%1';'%2';'EUR';$ENCODEDATE('2024';'3';'1');'1')")
                               .arg(QLatin1String(article))
                               .arg(partner),
                vtUndefined)
            .AsDouble();
    };
    // Makes partner 0 the last question, which the load of A1 below then repeats for A1. The base
    // price of A1 is raised to 13 after that load, so 12 means the price came with the article and
    // 13 that it was read when asked.
    EXPECT_EQ(price("A2", 0), 12);
    // The next row's article: its price for that question comes with it.
    ASSERT_TRUE(k->LoadArtData(QStringLiteral("A1"), true));
    change(QStringLiteral("UPDATE ARTIKKEL SET BAASHIND = 13 WHERE ART_ID = 'A1'"));
    EXPECT_EQ(price("A1", 0), 12) << "the price read with the article";
    EXPECT_EQ(price("A1", 1), 13) << "another partner's is the database's";
    k->CloseKanne(false);
    EXPECT_EQ(price("A1", 0), 13) << "the document's close forgets it";
}

TEST_F(KanneFinderData, MissingVatRateAsksAndTheChoiceIsRemembered)
{
    // K9 is the one rate of LV, and A3 has no VAT rows at all, so the lookup finds nothing.
    // Without a chooser the single box shown is the error, not a question.
    EXPECT_EQ(k->GetArtKMID(QStringLiteral("A3"), QStringLiteral("LV"), day(2024, 3, 1)), 0)
        << "no chooser installed: nothing can be chosen, so nothing is asked";
    ASSERT_EQ(boxes->get()->messages().size(), 1u);
    EXPECT_TRUE(boxes->get()->last().text.startsWith(QStringLiteral("VIGA: ")));

    std::vector<finders::TChooserCall> calls;
    // Plays a user who picks nothing the first time and rate 802 the second. An empty string
    // returned means nothing was chosen. Each call is kept, so the test can check how often the
    // list was opened and with what filter.
    finders::InstallChooser(12, [&calls](finders::TChooserCall &call) {
        calls.push_back(call);
        call.name = QStringLiteral("K9");
        return calls.size() == 1 ? QString() : QStringLiteral("802");
    });
    boxes->get()->clearShown();
    // No leads to two boxes, the question and then the error, and the chooser is not opened.
    boxes->get()->answer(ui::mrNo);
    EXPECT_EQ(k->GetArtKMID(QStringLiteral("A3"), QStringLiteral("LV"), day(2024, 3, 1)), 0);
    ASSERT_EQ(boxes->get()->messages().size(), 2u);
    EXPECT_EQ(boxes->get()->messages()[0].title, QStringLiteral("Teade"));
    EXPECT_TRUE(boxes->get()->messages()[0].text.contains(QStringLiteral("'A3' 'Teenus'")));
    EXPECT_TRUE(boxes->get()->messages()[0].text.contains(QStringLiteral("'LV'")));
    EXPECT_EQ(boxes->get()->messages()[1].text,
        QStringLiteral("VIGA: Ei leia artikli 'A3' 'Teenus' käibemaksumäära riigis 'LV'!"));
    EXPECT_TRUE(calls.empty());

    // Yes, nothing chosen, asked again; Yes, chosen.
    boxes->get()->clearShown();
    // Two answers are scripted because an empty choice brings the question back. Two boxes in all
    // therefore means two questions and no error.
    boxes->get()->answer(ui::mrYes).answer(ui::mrYes);
    EXPECT_EQ(k->GetArtKMID(QStringLiteral("A3"), QStringLiteral("LV"), day(2024, 3, 1)), 802);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].contextKey, QStringLiteral("LV"));
    EXPECT_TRUE(calls[0].countryFilter) << "only the rates of the article's country are offered";
    EXPECT_EQ(boxes->get()->messages().size(), 2u);
    const auto &rates = k->GetArtData(QStringLiteral("A3"))->KmMaarad;
    ASSERT_EQ(rates.size(), 1u);
    db::SqlStatement row(&k->trKanne);
    row.setSQL(
        QStringLiteral("SELECT ART_KM_MAARAD_ID FROM ART_KM_MAARAD WHERE ART_ID = 'A3' AND KM_KOOD = 'K9'"));
    // The row is looked for in the module's own transaction, so it is found whether or not it has
    // been committed. Its id must match the one held in the remembered rate.
    k->trKanne.ensureStarted();
    row.ExecQuery();
    ASSERT_FALSE(row.Eof()) << "the chosen code is given to the article";
    EXPECT_EQ(rates[0].ArtKmMaaradId, row.AsInteger(0));
    row.Close();
    boxes->get()->clearShown();
    EXPECT_EQ(k->GetArtKMID(QStringLiteral("A3"), QStringLiteral("LV"), day(2024, 3, 1)), 802);
    EXPECT_TRUE(boxes->get()->shown().empty()) << "the choice answers the same day";
}

TEST_F(KanneFinderData, PartnerSubAccountIsFoundOnceAndKept)
{
    // The sub-account is not tied to the account number directly: account 2110 has AKG_ID 1, and
    // partner 3 has sub-account 5 for AKG_ID 1. The account number is trimmed first.
    EXPECT_EQ(k->GetPartnerAllkonto(3, QStringLiteral(" 2110 ")), 5);
    change(QStringLiteral("DELETE FROM PART_AK_VAST WHERE PART_ID = 3"));
    EXPECT_EQ(k->GetPartnerAllkonto(3, QStringLiteral("2110")), 5) << "kept in the partner record";
    k->InvalidateCache(kanne::ikPartner, QStringLiteral("3"));
    auto partner = k->GetPartnerData(3);
    ASSERT_TRUE(partner);
    // Sub-accounts are gathered as they are asked for and live in the partner record, so dropping
    // the partner drops them too.
    EXPECT_EQ(partner->PartKontoAllk->Count(), 0) << "a partner read anew starts without sub-accounts";
}

TEST_F(KanneFinderData, APartnerChangedAnywhereReachesEveryEntryModule)
{
    // One module knows the master data module, the other does not.
    auto other = std::make_unique<TdmKanne>(*dm, nullptr);
    // Both modules must hold the records before the rows change; otherwise the cache checks
    // further down would pass without any notice having arrived.
    for (TdmKanne *module : { k.get(), other.get() })
        ASSERT_TRUE(module->GetPartnerData(1) && module->GetPartKohtData(30));
    change(QStringLiteral("UPDATE PARTNER SET NIMI = 'Uus' WHERE PART_ID = 1"));
    change(QStringLiteral("UPDATE PARTNER_KOHT SET NIMI = 'Uus' WHERE PART_KOHT_ID = 30"));

    // The other module was built without the master data module and is still reached, so the
    // notice does not depend on that pointer. The key is trimmed, so ' 1 ' drops partner 1.
    ladu->Partners->NotifyPartnerChanged(kanne::ikPartner, QStringLiteral(" 1 "));
    ladu->Partners->NotifyPartnerChanged(kanne::ikPartneriKoht, QStringLiteral("30"));
    for (TdmKanne *module : { k.get(), other.get() }) {
        EXPECT_EQ(module->GetPartnerData(1, false), nullptr);
        EXPECT_EQ(module->GetPartKohtData(30, 0, false), nullptr);
    }
    EXPECT_EQ(k->GetPartnerData(1)->Name, QStringLiteral("Uus"));
    EXPECT_EQ(k->GetPartKohtData(30)->Name, QStringLiteral("Uus"));

    // A module that is gone is told nothing more; a blank key tells nobody.
    other.reset();
    // By now k holds partner 1 again, read in the step above. The blank key must leave it there,
    // and the real key after it must drop it without touching the module already destroyed.
    ladu->Partners->NotifyPartnerChanged(kanne::ikPartner, QStringLiteral(" "));
    EXPECT_NE(k->GetPartnerData(1, false), nullptr);
    ladu->Partners->NotifyPartnerChanged(kanne::ikPartner, QStringLiteral("1"));
    EXPECT_EQ(k->GetPartnerData(1, false), nullptr);
}

TEST_F(KanneFinderData, InvalidateDropsOnlyTheNamedRecord)
{
    // These records are kept through the whole test. They serve to check that the same object is
    // still cached, and later that dropping a record from the cache leaves a held one with its old
    // name.
    auto partner = k->GetPartnerData(1);
    auto place = k->GetPartKohtData(30);
    auto art = k->GetArtData(QStringLiteral("A1"));
    auto ladu = k->GetOmaLaduData(40);
    ASSERT_TRUE(partner && place && art && ladu);
    change(QStringLiteral("UPDATE PARTNER SET NIMI = 'Uus' WHERE PART_ID = 1"));
    change(QStringLiteral("UPDATE PARTNER_KOHT SET NIMI = 'Uus' WHERE PART_KOHT_ID = 30"));
    change(QStringLiteral("UPDATE ARTIKKEL SET NIMI = 'Uus' WHERE ART_ID = 'A1'"));
    change(QStringLiteral("UPDATE OMA_LADU SET NIMI = 'Uus' WHERE OMA_LADU_ID = 40"));

    k->InvalidateCache(kanne::ikPartner, QStringLiteral("abc"));
    k->InvalidateCache(3, QStringLiteral("1")); // a kind without a cache here
    // Compares the objects and not the names: a key that is no number and a kind without a cache
    // must leave the very same record in place, although its row has changed.
    EXPECT_EQ(k->GetPartnerData(1), partner);

    k->InvalidateCache(kanne::ikPartner, QStringLiteral("1"));
    k->InvalidateCache(kanne::ikPartneriKoht, QStringLiteral("30"));
    k->InvalidateCache(kanne::ikArtikkel, QStringLiteral("A1"));
    k->InvalidateCache(kanne::ikOmaLadu, QStringLiteral("40"));
    EXPECT_EQ(k->GetPartnerData(1, false), nullptr) << "dropped, nothing loaded";
    EXPECT_EQ(k->GetPartnerData(1)->Name, QStringLiteral("Uus"));
    EXPECT_EQ(k->GetPartKohtData(30)->Name, QStringLiteral("Uus"));
    EXPECT_EQ(k->GetArtData(QStringLiteral("A1"))->Name, QStringLiteral("Uus"));
    EXPECT_EQ(k->GetOmaLaduData(40)->Name, QStringLiteral("Uus"));
    EXPECT_EQ(partner->Name, QStringLiteral("Esimene")) << "held records stay as they were";
    EXPECT_EQ(art->Name, QStringLiteral("Laud"));
}

} // namespace
