/*
 * Checks the record caches behind the entry module's name lookups: first the cache template alone,
 * then the lookups over seeded rows, then the loaders that fill the same records from a dataset
 * row. A lookup for a cached key answers without the database, so changed master data shows after
 * a Load call, not before. Records are handed out as shared pointers. A reload that searches the
 * cache rewrites the record in place for its holders, while eviction, removal or the end of the
 * module gives up just the cache's own share.
 */
#include "common/journal/kanne.h"
#include "tests/common/journal/kanne/kanneseed.h"
#include "tests/support/installation/companysuite.h"

namespace kannecachetest
{

namespace
{

// Shows what the cache asks of a record here: a KeyType and a GetKey, by which Find and Remove
// pick it out.
struct Rec {
    using KeyType = int;
    int GetKey() const { return Id; }
    int Id = 0;
    QString Name;
};

std::shared_ptr<Rec> rec(int id)
{
    auto r = std::make_shared<Rec>();
    r->Id = id;
    r->Name = QString::number(id);
    return r;
}

TEST(SharedCache, RecordsHandedOutOutliveEvictionAndRemoval)
{
    // Room for two records, so the third Add has to push one out.
    TSharedCache<Rec> cache(2);
    std::shared_ptr<Rec> held = rec(1);
    cache.Add(held);
    EXPECT_EQ(cache.Find(1), held);
    cache.Add(rec(2));
    // A hit changes the order of the records, so Find is not a plain read: it affects which record
    // is evicted next.
    for (int i = 0; i < 3; ++i)
        cache.Find(2); // 2 moves before 1, so 1 is the one to go
    cache.Add(rec(5));
    EXPECT_EQ(cache.Find(1), nullptr);
    EXPECT_EQ(cache.Count(), 2);
    // Caller and cache held one reference each. A count of 1 shows that the eviction released the
    // cache's share and that held alone keeps the record alive.
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(held->Name, QStringLiteral("1"));
    // Fetched before Remove, so this pointer must carry record 5 through both Remove and Clear.
    auto five = cache.Find(5);
    EXPECT_TRUE(cache.Remove(5));
    // Removing a key that is no longer there reports false and does not raise.
    EXPECT_FALSE(cache.Remove(5));
    cache.Clear();
    EXPECT_EQ(five->Id, 5);
    EXPECT_EQ(cache.Count(), 0);
}

TEST(SharedCache, AllowedClassListsLoseEveryBlank)
{
    // Blanks go inside a code as well as around it, so R 2 becomes R2, and commas become
    // semicolons. The account test expects lists in this same form.
    EXPECT_EQ(kanne::NormalizeRVKList(QStringLiteral("  R1, R 2 ,R3 ")), QStringLiteral("R1;R2;R3"));
    EXPECT_EQ(kanne::NormalizeRVKList(QString()), QString());
}

class KanneCache : public companytest::CompanySuite<KanneCache>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("KCA"), .file = QStringLiteral("kca.fdb"), .seed = KanneSeed() });
    }

protected:
    void opened() override { k = std::make_unique<TdmKanne>(*dm); }
    void closing() override { k.reset(); }

    // Opens the rows of entry 1 and leaves the first one current, which is where lookups with an
    // empty key take theirs. Tests that expect no current row must not call it.
    void openRows()
    {
        k->quKandeRead.ParamByName(QStringLiteral("HEAD_ID")).setValue(1);
        k->quKandeRead.Open();
    }
    // A change of master data, seen by the module's transaction.
    void change(const QString &sql)
    {
        db::SqlStatement s(&k->trKanne);
        // The statement needs a running transaction. Nothing here commits, so the change is seen
        // inside the module and ends with it.
        k->trKanne.ensureStarted();
        s.setSQL(sql);
        s.ExecQuery();
    }

    std::unique_ptr<TdmKanne> k;
};

TEST_F(KanneCache, AccountRecordAndItsRules)
{
    // The key is trimmed before the search. The name is trimmed on loading too: the seed holds it
    // with a blank on both sides.
    auto konto = k->GetKontoAndmed(QStringLiteral(" 1000 "));
    ASSERT_TRUE(konto);
    EXPECT_EQ(konto->KontoNr, QStringLiteral("1000"));
    EXPECT_EQ(konto->KontoNimi, QStringLiteral("Kassa"));
    EXPECT_TRUE(konto->OnRahaKonto);
    EXPECT_EQ(konto->DefRVKIdD, QStringLiteral("R1"));
    // Joined from the two allowed-class rows of account 1000 on the debit side; the credit side
    // has none and gives an empty text.
    EXPECT_EQ(konto->LubatudRVKD, QStringLiteral("R1;R2"));
    EXPECT_EQ(konto->LubatudRVKK, QString());
    EXPECT_EQ(konto->KasutuselAlates, rtl::toDateTime(QDate(2024, 1, 1)));
    // The seed gives no end date, and a null date reads as 0.
    EXPECT_EQ(konto->KasutuselKuni, 0);
    EXPECT_EQ(konto->Reeglid[kanne::krIsik], 3);
    EXPECT_EQ(konto->Reeglid[kanne::krAK], 1);
    EXPECT_EQ(konto->Reeglid[kanne::krEMTAK], 3);
    // No state-accounting chart: its four rules stay 0.
    EXPECT_EQ(konto->Reeglid[kanne::krRTehPart], 0);
    EXPECT_EQ(konto->Reeglid[kanne::krRRahavoog], 0);
    dm->StateAccounting = true;
    // The chart flag takes effect when a record is loaded, so the cached one has to be reloaded.
    // Passing false makes the load search the cache first and refill the record found, which is
    // why konto shows the new rules without being fetched again.
    k->LoadKontoAndmed(false, QStringLiteral("1000"));
    EXPECT_EQ(konto->Reeglid[kanne::krRTehPart], 3) << "a reload refreshes the record in place";
    EXPECT_EQ(konto->Reeglid[kanne::krRRahavoog], 1);
    EXPECT_EQ(k->GetKontoAKGID(QStringLiteral("2110")), 1);
    // Free accounts have group 0 in the seed, so an unknown or empty account needs a different
    // answer, -1.
    EXPECT_EQ(k->GetKontoAKGID(QStringLiteral("9999")), -1);
    EXPECT_EQ(k->GetKontoAKGID(QString()), -1);
}

TEST_F(KanneCache, CachedNamesAnswerWithoutTheDatabaseUntilReloaded)
{
    // These first calls fill the three caches; the updates below then change the tables behind
    // them.
    EXPECT_EQ(k->GetKontoNimi(QStringLiteral("2110")), QStringLiteral("Ostjad"));
    EXPECT_EQ(k->GetProjektNimi(3), QStringLiteral("Ehitus"));
    EXPECT_EQ(k->GetObjKlassNimi(QStringLiteral("O1 ")), QStringLiteral("Objekt"));
    change(QStringLiteral("UPDATE KONTOPLAAN SET KONTO_NIMI = 'Uus' WHERE KONTO_NR = '2110'"));
    change(QStringLiteral("UPDATE PROJEKT SET NIMI = 'Uus' WHERE PROJEKT_ID = 3"));
    change(QStringLiteral("UPDATE OBJ_KLASS SET OBJKL_NIMI = 'Uus' WHERE OBJKL_KOOD = 'O1'"));
    // The updates ran in the module's own transaction, so a real read would return Uus. The old
    // name proves that the cache answered.
    EXPECT_EQ(k->GetKontoNimi(QStringLiteral("2110")), QStringLiteral("Ostjad"));
    EXPECT_EQ(k->GetProjektNimi(3), QStringLiteral("Ehitus"));
    EXPECT_EQ(k->GetObjKlassNimi(QStringLiteral("O1")), QStringLiteral("Objekt"));
    // Taken before the reload, to show that the reload fills this very record and does not put
    // another in its place.
    auto held = k->GetKontoAndmed(QStringLiteral("2110"));
    k->LoadKontoAndmed(false, QStringLiteral("2110"));
    k->LoadProjektData(false, 3);
    k->LoadObjKlassData(false, QStringLiteral("O1"));
    EXPECT_EQ(held->KontoNimi, QStringLiteral("Uus"));
    EXPECT_EQ(k->GetProjektNimi(3), QStringLiteral("Uus"));
    EXPECT_EQ(k->GetObjKlassNimi(QStringLiteral("O1")), QStringLiteral("Uus"));
    // A load that skips the search adds a second record; the held one stays.
    auto fresh = k->LoadKontoAndmed(true, QStringLiteral("2110"));
    // Compares the pointers, not the contents: both records describe account 2110.
    EXPECT_NE(fresh, held);
}

TEST_F(KanneCache, SubAccountsCarryTheirPartnerOnlyInPartnerGroups)
{
    // The partner is found through the account's group: 2110 is in group 1, the link table ties
    // group 1 and sub-account 5 to partner 7, and that partner's country is LV.
    auto ak = k->GetAllkontoInfo(QStringLiteral("2110"), 5);
    ASSERT_TRUE(ak);
    EXPECT_EQ(ak->AllkontoNimi, QStringLiteral("Ostja OÜ"));
    EXPECT_EQ(ak->PartId, 7);
    EXPECT_EQ(ak->RiigiKood, QStringLiteral("LV"));
    // Account 1000 has a sub-account 5 as well, but its group is 0. The link made for group 1 must
    // not lend it the country of partner 7.
    EXPECT_EQ(k->GetAllkontoRiik(QStringLiteral("1000"), 5), QString());
    EXPECT_EQ(k->GetAllkontoNimi(QStringLiteral("1000"), 5), QStringLiteral("Kassa 5"));
    EXPECT_EQ(k->GetAllkontoInfo(QStringLiteral("2110"), 6), nullptr);
    EXPECT_EQ(k->GetAllkontoInfo(QStringLiteral("2110"), 0), nullptr) << "no row open: 0 stays 0";
}

TEST_F(KanneCache, EmptyKeysTakeTheCurrentRow)
{
    openRows();
    // The value that asks for the current row depends on the key: an empty text for codes, -1 for
    // ids and 0 for sub-accounts. Row 1 supplies 2110, 5, 3 and O1.
    EXPECT_EQ(k->GetKontoNimi(QString()), QStringLiteral("Ostjad"));
    EXPECT_EQ(k->GetAllkontoNimi(QString(), 0), QStringLiteral("Ostja OÜ"));
    EXPECT_EQ(k->GetProjektNimi(-1), QStringLiteral("Ehitus"));
    EXPECT_EQ(k->GetObjKlassNimi(QString()), QStringLiteral("Objekt"));
    // Row 1 has no contract; the null reads as 0, and the seed has no contract 0.
    EXPECT_EQ(k->GetLepingNimi(-1), QString());
    k->quKandeRead.Next();
    EXPECT_EQ(k->GetKontoNimi(QString()), QStringLiteral("Kassa"));
    // Null fields: nothing, also no name of the reference 0... except that a
    // null reference reads as 0, which is looked up.
    EXPECT_EQ(k->GetObjKlassNimi(QString()), QString());
    EXPECT_EQ(k->GetProjektNimi(-1), QString());
    EXPECT_EQ(k->GetAllkontoNimi(QString(), 0), QString());
    EXPECT_EQ(k->GetArveNimi(-1), QStringLiteral("Nullviide"));
}

TEST_F(KanneCache, LookupsNeverRaiseForMissingRows)
{
    struct Case {
        const char *what;
        QString got;
    };
    // The lookups run while this array is being built, so one that raised would end the test here,
    // before the loop could name its case.
    const Case cases[] = {
        { "account", k->GetKontoNimi(QStringLiteral("9999")) },
        { "empty account", k->GetKontoNimi(QString()) },
        { "reference", k->GetArveNimi(99) },
        { "reference 0", k->GetArveNimi(0) },
        { "project 0", k->GetProjektNimi(0) },
        { "contract", k->GetLepingNimi(99) },
        { "contract 0", k->GetLepingNimi(0) },
        { "cash-flow class", k->GetRVKlassNimi(QStringLiteral("X")) },
        { "object class", k->GetObjKlassNimi(QStringLiteral("X")) },
        { "activity", k->GetTegevusalaNimi(QStringLiteral("X")) },
        { "EMTAK", k->GetEMTAKNimi(QStringLiteral("X")) },
        { "fixed-asset class", k->GetPVKlassNimi(QStringLiteral("X")) },
        { "sales tax", k->GetMyygiMaksNimi(QStringLiteral("X")) },
        { "currency", k->GetValNimi() },
        { "VAT code without master data", k->GetKMKoodNimi(QStringLiteral("22")) },
    };
    // Matched to the cases by position; the one name belongs to the fourth, reference 0. The loop
    // takes its length from cases, so both arrays must grow together.
    const QString expected[]
        = { QString(), QString(), QString(), QStringLiteral("Nullviide"), QString(), QString(), QString(),
              QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString() };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, expected[i]) << cases[i].what;
    EXPECT_EQ(k->ObjKlassCache, nullptr) << "classifier caches wait for a row found";
    // A load that finds no row returns a null pointer, not an empty record, so callers have to
    // test the result.
    EXPECT_EQ(k->LoadProjektData(false, 0), nullptr);
    EXPECT_EQ(k->LoadLepingData(false, -5), nullptr);
}

TEST_F(KanneCache, ContractsAndCashFlowClasses)
{
    auto lep = k->GetLepingData(6);
    ASSERT_TRUE(lep);
    EXPECT_EQ(lep->Name, QStringLiteral("Leping 6"));
    EXPECT_EQ(lep->ViiteNr, QStringLiteral("123"));
    // The seed fills just the id, name and reference number of contract 6; the other fields read
    // as 0.
    EXPECT_EQ(lep->HkId, 0);
    EXPECT_EQ(lep->AsendusHkAlates, 0);
    EXPECT_EQ(k->GetRVKlassNimi(QStringLiteral(" R2")), QStringLiteral("Investeering"));
}

TEST_F(KanneCache, HeldRecordsSurviveEvictionFromAFullCache)
{
    auto first = k->GetKontoAndmed(QStringLiteral("1000"));
    // The 120 blank records have equal keys and still fill the cache, so Add does not merge
    // duplicates. With account 1000 that makes 121 records against a limit of 100. Whether or not
    // the account is among the 21 dropped, first keeps it alive.
    for (int i = 0; i < 120; ++i)
        k->KontoCache.Add(std::make_shared<kanne::KontoAndmedBuff>());
    EXPECT_EQ(k->KontoCache.Count(), 100);
    EXPECT_EQ(first->KontoNimi, QStringLiteral("Kassa"));
    k.reset();
    EXPECT_EQ(first->KontoNr, QStringLiteral("1000")) << "a held record outlives the module";
}

// Records read from a dataset's current row: the same values as the module's
// own lookups, required columns enforced, optional ones defaulted.
class KanneRowRecords : public KanneCache
{
protected:
    // The query runs in the module's transaction but belongs to the caller. It must be gone before
    // the module is freed; as a local of the test body it is.
    std::unique_ptr<db::Query> open(const char *sql)
    {
        auto q = std::make_unique<db::Query>(&dm->dbFirma, &k->trKanne);
        q->setSQL(QString::fromUtf8(sql));
        q->Open();
        return q;
    }
};

TEST_F(KanneRowRecords, AccountFromADatasetKeepsStateRulesWithoutAChart)
{
    // The join adds the two class lists, which are not columns of the account table but are read
    // by the same loader.
    auto q = open("SELECT K.*, L.LUBATUD_RVK_D_LIST, L.LUBATUD_RVK_K_LIST FROM KONTOPLAAN K "
                  "LEFT JOIN LUBATUD_RVK_LIST(K.KONTO_NR) L ON 1 = 1 WHERE K.KONTO_NR = '1000'");
    kanne::KontoAndmedBuff konto;
    // No seeded rule is 9, so a value left alone can be told from the 3 that the row holds.
    konto.Reeglid[kanne::krRTehPart] = 9;
    konto.LoadFromRow(q.get(), false);
    EXPECT_EQ(konto.KontoNr, QStringLiteral("1000"));
    EXPECT_EQ(konto.KontoNimi, QStringLiteral("Kassa"));
    EXPECT_TRUE(konto.OnRahaKonto);
    EXPECT_EQ(konto.LubatudRVKD, QStringLiteral("R1;R2"));
    EXPECT_EQ(konto.KasutuselAlates, rtl::toDateTime(QDate(2024, 1, 1)));
    EXPECT_EQ(konto.KasutuselKuni, 0);
    EXPECT_EQ(konto.Reeglid[kanne::krIsik], 3);
    EXPECT_EQ(konto.Reeglid[kanne::krAK], 1);
    EXPECT_EQ(konto.Reeglid[kanne::krRTehPart], 9) << "no chart: the state-accounting rules are kept";
    konto.LoadFromRow(q.get(), true);
    EXPECT_EQ(konto.Reeglid[kanne::krRTehPart], 3);
    EXPECT_EQ(konto.Reeglid[kanne::krRRahavoog], 1);
    konto.LoadFromRow(nullptr, true);
    EXPECT_EQ(konto.KontoNr, QStringLiteral("1000")) << "no dataset changes nothing";
    auto partial = open("SELECT KONTO_NR, KONTO_NIMI FROM KONTOPLAAN WHERE KONTO_NR = '1000'");
    // The row has a number and a name but lacks the other account columns, so the loader raises
    // and does not fall back to defaults.
    EXPECT_THROW(konto.LoadFromRow(partial.get(), false), std::exception);
}

TEST_F(KanneRowRecords, SimpleRecordsAndContracts)
{
    auto projekt = open("SELECT PROJEKT_ID, NIMI FROM PROJEKT WHERE PROJEKT_ID = 3");
    kanne::ProjektData p;
    p.LoadFromRow(projekt.get());
    EXPECT_EQ(p.Id, 3);
    EXPECT_EQ(p.Name, QStringLiteral("Ehitus"));
    auto arve = open("SELECT ARVE_ID, NIMI FROM ARVE WHERE ARVE_ID = 4");
    kanne::ArveData a;
    a.LoadFromRow(arve.get());
    EXPECT_EQ(a.Id, 4);
    EXPECT_EQ(a.Name, QStringLiteral("Arve 4"));
    // The name column stands first here, so a loader that went by position would swap code and
    // name.
    auto rvk = open("SELECT NIMI, RVK_ID FROM RV_KLASS WHERE RVK_ID = 'R2'");
    kanne::RVKalssData r;
    static_cast<StrStrData &>(r).LoadFromRow(rvk.get()); // through the base, as a cache would
    EXPECT_EQ(r.Code, QStringLiteral("R2"));
    EXPECT_EQ(r.Name, QStringLiteral("Investeering"));
    // A contract needs only its id and name; the rest reads as 0.
    auto leping = open("SELECT LEPING_ID, NIMI FROM LEPING WHERE LEPING_ID = 6");
    kanne::LepingData l;
    // Old values are put in first, to show that absent optional columns reset their fields and do
    // not leave them as they were.
    l.ViiteNr = QStringLiteral("old");
    l.HkId = 5;
    l.LoadFromRow(leping.get());
    EXPECT_EQ(l.Id, 6);
    EXPECT_EQ(l.Name, QStringLiteral("Leping 6"));
    EXPECT_EQ(l.ViiteNr, QString());
    EXPECT_EQ(l.HkId, 0);
    auto nameless = open("SELECT PROJEKT_ID FROM PROJEKT WHERE PROJEKT_ID = 3");
    // This row lacks the name that a project needs; for the contract below it lacks the id as
    // well.
    EXPECT_THROW(p.LoadFromRow(nameless.get()), std::exception);
    EXPECT_THROW(l.LoadFromRow(nameless.get()), std::exception);
}

TEST_F(KanneRowRecords, LeasingValuesAndSubAccounts)
{
    // Control characters go with the blanks, not only what QString::trimmed drops.
    auto lep = open("SELECT 9 AS LEPING_ID, ASCII_CHAR(1) || ' EUR ' || ASCII_CHAR(27) AS GRAAF_VAL, "
                    "CAST(NULL AS VARCHAR(3)) AS ARV_VAL, '77' AS VIITE_NR, 1 AS ON_TARBIJAKREDIIT "
                    "FROM RDB$DATABASE");
    kanne::LepValBuf v;
    v.LoadFromRow(lep.get());
    EXPECT_EQ(v.GetKey(), 9);
    EXPECT_EQ(v.GraafVal, QStringLiteral("EUR"));
    EXPECT_EQ(v.ArvVal, QString());
    EXPECT_EQ(v.ViiteNr, QStringLiteral("77"));
    EXPECT_EQ(v.OnTarbijakrediit, 1);

    auto withPartner = open("SELECT A.KONTO_NR, A.ALLKONTO_NR, A.ALLKONTO_NIMI, P.PART_ID, PR.RIIGI_KOOD "
                            "FROM ALLKONTOD A JOIN PART_AK_VAST P ON P.ALLKONTO_NR = A.ALLKONTO_NR "
                            "JOIN PARTNER PR ON PR.PART_ID = P.PART_ID WHERE A.KONTO_NR = '2110'");
    AllkontoInfoBuff ak;
    kanne::LoadAllkontoInfoFromRow(ak, withPartner.get());
    // The buffer compares by its key of account and sub-account, so name and partner are checked
    // separately.
    EXPECT_EQ(ak, AllkontoID(QStringLiteral("2110"), 5));
    EXPECT_EQ(ak.AllkontoNimi, QStringLiteral("Ostja OÜ"));
    EXPECT_EQ(ak.PartId, 7);
    EXPECT_EQ(ak.RiigiKood, QStringLiteral("LV"));
    // Without the partner columns they keep what they held.
    auto plain = open("SELECT KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI FROM ALLKONTOD WHERE KONTO_NR = '1000'");
    kanne::LoadAllkontoInfoFromRow(ak, plain.get());
    EXPECT_EQ(ak, AllkontoID(QStringLiteral("1000"), 5));
    EXPECT_EQ(ak.AllkontoNimi, QStringLiteral("Kassa 5"));
    // Partner 7 is left from the row before, though account 1000 has no partner. Code that reuses
    // a buffer for such rows has to clear the partner fields itself.
    EXPECT_EQ(ak.PartId, 7);

    // Any row with the two key columns gives a key; a null sub-account is 0.
    openRows();
    EXPECT_EQ(kanne::AllkontoIDFromRow(k->quKandeRead), AllkontoID(QStringLiteral("2110"), 5));
    k->quKandeRead.Next();
    EXPECT_EQ(kanne::AllkontoIDFromRow(k->quKandeRead), AllkontoID(QStringLiteral("1000"), 0));
}

} // namespace

} // namespace kannecachetest
