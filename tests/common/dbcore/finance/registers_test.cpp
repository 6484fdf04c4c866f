/*
 * Works the datasets of Finance the way forms do: open, append or edit, set fields, post, then
 * look at what their event handlers did to the row or to a related dataset. SetUp empties the
 * register tables and opens company FIN in a new module, so each test starts with empty lists.
 * Most results are read from the dataset itself; where the stored row matters, the test commits
 * and selects it.
 */
#include "tests/common/dbcore/finance/financesite.h"

#include "common/dbcore/banks.h"
#include "common/dbcore/finance.h"
#include "platform/db/memtable.h"

namespace
{

class FinanceRegisters : public FinanceSuite
{
protected:
    void SetUp() override
    {
        FinanceSuite::SetUp();
        // VOLA_GR_KONTOD comes before VOLA_GRUPID, so the accounts go before the groups they
        // belong to.
        for (const char *table : { "EMTAKID", "TEGEVUSALAD", "VOLA_GR_KONTOD", "VOLA_GRUPID", "SOIDUAUTOD" })
            companySql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        dm = openCompany();
    }
    // Closes the module and its datasets before the next SetUp deletes from the same tables.
    void TearDown() override { dm.reset(); }
    std::unique_ptr<TdmTolvarMainData> dm;
};

} // namespace

TEST_F(FinanceRegisters, CarTexts)
{
    db::Query &cars = dm->Finance->quSoiduAutod;
    cars.Open();
    cars.Append();
    // The test has not set this field: appending a row fills it in.
    EXPECT_EQ(cars.FieldByName(QStringLiteral("AKG_ID"))->AsInteger(), 7);
    // The plain and the no-break space are both removed and the letters raised: "123 a bc" becomes
    // "123ABC". The literal is split because "b" and "c" are hex digits and would be read as part
    // of the escape before them.
    cars.FieldByName(QStringLiteral("REGISTRIMARK"))
        ->setText(QString::fromUtf8("123 a\xc2\xa0"
                                    "bc"));
    EXPECT_EQ(cars.FieldByName(QStringLiteral("REGISTRIMARK"))->AsString(), QStringLiteral("123ABC"));
    db::Field *use = cars.FieldByName(QStringLiteral("KASUTUSOTSTARVE"));
    EXPECT_EQ(use->Text(), QString());
    // Two values have wordings, 0 shows as "?" and an unknown one as its number. Text(false), the
    // text for editing, is the plain number in each case.
    const struct {
        int value;
        const char *shown;
    } uses[] = { { 1, "100% ettevõtluseks" }, { 2, "ettevõtlus/mitteettevõtlus" }, { 0, "?" }, { 3, "3" } };
    for (const auto &u : uses) {
        use->setAsInteger(u.value);
        EXPECT_EQ(use->Text(), QString::fromUtf8(u.shown));
        EXPECT_EQ(use->Text(false), QString::number(u.value));
    }
    // The loop leaves the unknown value 3 in the field; the row is posted with a defined one.
    use->setAsInteger(1);
    cars.Post();
    EXPECT_GT(cars.FieldByName(QStringLiteral("SOIDUAUTOD_ID"))->AsInteger(), 0);
    EXPECT_EQ(cars.FieldByName(QStringLiteral("REGISTRIMARK"))->DisplayLabel, QStringLiteral("Registrimärk"));
}

TEST_F(FinanceRegisters, ASecondDefaultCodeReopensTheList)
{
    // With no codes stored the answer is an empty text, not an error.
    EXPECT_EQ(dm->Finance->GetDefaultEmtakCode(), QString());
    db::Query &codes = dm->Finance->quFirEMTAKID;
    codes.Open();
    for (const char *code : { "01", "02", "03" }) {
        codes.Append();
        codes.FieldByName(QStringLiteral("EMTAK_KOOD"))->setAsString(QLatin1String(code));
        codes.FieldByName(QStringLiteral("EMTAK_NIMI"))
            ->setAsString(QStringLiteral("Tegevus ") + QLatin1String(code));
        // Only 01 starts with the mark, so the list has exactly one default.
        codes.FieldByName(QStringLiteral("KASUTA_VAIKIMISI"))
            ->setAsInteger(QLatin1String(code) == QLatin1String("01"));
        codes.Post();
    }
    EXPECT_EQ(dm->Finance->GetDefaultEmtakCode(), QStringLiteral("01"));

    // The mark moves to 02: the list shows that 01 lost it and stands on 02.
    codes.Locate(QStringLiteral("EMTAK_KOOD"), QStringLiteral("02"));
    // The test sets the mark on 02 only; taking it from 01 is left to the handlers of the dataset.
    codes.Edit();
    codes.FieldByName(QStringLiteral("KASUTA_VAIKIMISI"))->setAsInteger(1);
    codes.Post();
    EXPECT_EQ(codes.FieldByName(QStringLiteral("EMTAK_KOOD"))->AsString(), QStringLiteral("02"));
    codes.First();
    EXPECT_EQ(codes.FieldByName(QStringLiteral("KASUTA_VAIKIMISI"))->AsInteger(), 0);
    EXPECT_EQ(dm->Finance->GetDefaultEmtakCode(), QStringLiteral("02"));

    // Saving the default code without changing its mark does not reopen.
    codes.Locate(QStringLiteral("EMTAK_KOOD"), QStringLiteral("02"));
    int opened = 0;
    // Set only now, so the reopening caused by moving the mark is not counted.
    codes.AfterOpen = [&opened](db::DataSet &) { ++opened; };
    codes.Edit();
    codes.FieldByName(QStringLiteral("EMTAK_NIMI"))->setAsString(QStringLiteral("Uus nimi"));
    codes.Post();
    EXPECT_EQ(opened, 0);
}

TEST_F(FinanceRegisters, DebtGroupAccountsFollowTheDetail)
{
    db::Query &groups = dm->Finance->quVolaGrupid;
    groups.Open();
    groups.Append();
    groups.FieldByName(QStringLiteral("VOLA_GR_NIMI"))->setAsString(QStringLiteral("Ostjad"));
    // The group must be stored before its accounts are added: the account row below is not told
    // its group and takes it from the current one.
    groups.Post();
    db::Query &accounts = dm->Finance->quVolaGrKontod;
    accounts.Open();
    accounts.Append();
    accounts.FieldByName(QStringLiteral("KONTO_NR"))->setAsString(QStringLiteral("1200"));
    accounts.Post();
    // KONTOD of the group follows a change made in the other dataset, without the test reopening
    // the groups.
    EXPECT_EQ(groups.FieldByName(QStringLiteral("KONTOD"))->AsString(), QStringLiteral("1200"));
    accounts.Locate(QStringLiteral("KONTO_NR"), QStringLiteral("1200"));
    accounts.Delete();
    EXPECT_EQ(groups.FieldByName(QStringLiteral("KONTOD"))->AsString(), QString());
}

TEST_F(FinanceRegisters, ContractsOfTheLeasingProgramKeepAllButTheirName)
{
    // SetUp does not clear this table, and the comparison below expects exactly one row.
    companySql(QStringLiteral("DELETE FROM LEPING"));
    companySql(QStringLiteral("INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID) VALUES (1, 'Vana', 10)"));
    ASSERT_TRUE(dm->HasContracts);
    db::Query &contracts = dm->Finance->quLeping;
    contracts.Open();
    EXPECT_TRUE(contracts.FieldByName(QStringLiteral("NIMI"))->Required);
    contracts.Edit();
    contracts.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("Uus"));
    // The dataset accepts the new partner, but only the name reaches the table: the row read back
    // still has 10.
    contracts.FieldByName(QStringLiteral("PART_ID"))->setAsInteger(20);
    contracts.Post();
    // rows() reads in a transaction of its own and would not see the change before the commit.
    dm->trBaasAndmed.Commit();
    EXPECT_EQ(rows(*dm, QStringLiteral("SELECT NIMI, PART_ID FROM LEPING")),
        (QList<QVariantList> { { QStringLiteral("Uus"), 10 } }));
}

TEST_F(FinanceRegisters, FurtherDatasetsOpen)
{
    // Every dataset over the tables this module brings opens on a fresh company.
    for (db::Query *q :
        { &dm->Finance->quIsik, &dm->Finance->quProjekt, &dm->Finance->quArve, &dm->Finance->quFirTegevusalad,
            &dm->Finance->quKandeAjalugu, &dm->Finance->quImpSess, &dm->Finance->quDokTypes,
            &dm->Finance->quKMMaarad, &dm->Finance->quCN8Koodid, &dm->Finance->quFRVKlass,
            &dm->Finance->quPVKlassFir, &dm->Finance->quObjKl, &dm->Finance->quRRmtpAllikadFir,
            &dm->Finance->quRRmtpRVKoodidFir, &dm->Finance->quRRmtpTegAladFir,
            &dm->Finance->quRRmtpTehPartneridFir, &dm->Finance->quPvvPartVast, &dm->Finance->quFirmaAru,
            &dm->Finance->quFirTrykiVorm, &dm->Finance->quFirLAru, &dm->Finance->quYldAru,
            &dm->Banks->quYldPangad, &dm->Banks->quPangad, &dm->Finance->quTyypLausendidMan }) {
        // Names the dataset in a failure, which the loop alone would not tell.
        SCOPED_TRACE(q->Name.toStdString());
        EXPECT_NO_THROW(q->Open());
        q->Close();
    }
    // The loop closed it again, so it has to be opened before a row can be added.
    dm->Finance->quIsik.Open();
    dm->Finance->quIsik.Append();
    dm->Finance->quIsik.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("Mari"));
    dm->Finance->quIsik.Post();
    // The id was not set by the test, so a positive value shows that the dataset supplied it.
    EXPECT_GT(dm->Finance->quIsik.FieldByName(QStringLiteral("ISIK_ID"))->AsInteger(), 0);
}
