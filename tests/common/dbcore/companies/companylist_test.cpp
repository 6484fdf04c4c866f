/*
 * Exercises the company list of the common database: opening it with its details and lookups,
 * editing, committing and rolling back, and the helpers beside it for user names, servers and
 * powers of attorney. The suite builds one installation with two companies, and a test signs in
 * through moduleOn() and works in the module's own transactions. common() reads over a separate
 * connection and so confirms what was really committed. Rows that a test inserts with commonSql()
 * or commits through the module stay in the shared database until they are deleted.
 */
#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"

#include "common/dbcore/companies.h"
#include "common/dbcore/financecompanies.h"
#include "common/dbcore/taxregisters.h"
#include "tests/support/installation/installation.h"

#include <gtest/gtest.h>

using companytest::Installation;

namespace
{

// One common database with two companies: AAA bare, BBB with managers,
// powers of attorney and government bodies.
class CompanyList : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        site = new Installation;
        site->addCompany(QStringLiteral("AAA"), QString());
        site->addCompany(QStringLiteral("BBB"), QString(), {}, QStringLiteral("KASUTA_PALK = 1"));
        // The ids run against the sorted order that the tests expect: manager row 2 starts in
        // 2020, before row 1 in 2024, and government body 3 in Tallinn comes by name before body 2
        // in Tartu. A list in id order would therefore fail.
        const QStringList rows = {
            "INSERT INTO HALDURITE_AJALUGU (HALDURITE_AJALUGU_ID, FIR_KOOD, HALDUR, ALATES) "
            "VALUES (1, 'BBB', 'ADMIN', '2024-01-01')",
            "INSERT INTO HALDURITE_AJALUGU (HALDURITE_AJALUGU_ID, FIR_KOOD, HALDUR, ALATES) "
            "VALUES (2, 'BBB', 'RAAMAT', '2020-01-01')",
            "INSERT INTO HALDURITE_AJALUGU (HALDURITE_AJALUGU_ID, FIR_KOOD, HALDUR, ALATES) "
            "VALUES (3, 'AAA', 'RAAMAT', '2021-01-01')",
            "INSERT INTO AMETIASUTUSED (AM_ASUT_ID, AM_ASUT_LIIK, NIMI) VALUES (1, 1, 'Registrid')",
            "INSERT INTO AMETIASUTUSED (AM_ASUT_ID, AM_ASUT_LIIK, NIMI) VALUES (2, 2, 'Maksuamet Tartu')",
            "INSERT INTO AMETIASUTUSED (AM_ASUT_ID, AM_ASUT_LIIK, NIMI) VALUES (3, 2, 'Maksuamet Tallinn')",
            "INSERT INTO AMETIASUTUSED (AM_ASUT_ID, AM_ASUT_LIIK, NIMI) VALUES (4, 3, 'Haigekassa')",
        };
        for (const QString &sql : rows)
            site->commonSql(sql);
    }
    static void TearDownTestSuite()
    {
        delete site;
        site = nullptr;
    }

protected:
    void SetUp() override { SetExeDir(site->dir()); }

    // A signed-in module whose open company is the code (no database of it
    // is connected: the company list lives in the common database).
    std::unique_ptr<TdmTolvarMainData> moduleOn(const QString &code) const
    {
        auto dm = site->signIn();
        // The code is padded with blanks to five characters, so BBB becomes "BBB  ", the form in
        // which a company is also located in the list. The tests trim the codes they read back for
        // the same reason.
        dm->CompanyCode = code.leftJustified(5, QLatin1Char(' '));
        return dm;
    }

    // Reads over a connection of its own, outside the module's transactions, so an edit that is
    // not yet committed does not show in the result.
    static QList<QVariantList> common(const QString &sql)
    {
        db::Database database;
        database.DatabaseName = site->commonPath();
        database.Params = QStringList { QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=UTF8") };
        database.Connect();
        return testsupport::selectRows(database, sql);
    }

    static Installation *site;
};

Installation *CompanyList::site = nullptr;

TEST_F(CompanyList, OpensPositionedOnTheOpenCompanyWithItsDetails)
{
    auto dm = moduleOn(QStringLiteral("BBB"));
    // Plays a value left over from an earlier edit. Opening the list must reset it to -1, the mark
    // that nothing is remembered.
    dm->OldKASUTA_PALK = 1;
    dm->OpenCompanyList();

    EXPECT_TRUE(dm->trFirmad.InTransaction());
    EXPECT_EQ(dm->Companies->quFirmad.FieldByName(QStringLiteral("FIR_KOOD"))->AsString().trimmed(),
        QStringLiteral("BBB"));
    EXPECT_EQ(dm->Companies->quFirmad.FieldByName(QStringLiteral("FIR_KOGUNIMI"))->AsString(),
        QStringLiteral("Firma BBB OÜ"));
    // The managers of BBB only, oldest first.
    dm->Companies->quFirHaldurAjal.FetchAll();
    // Rows are fetched on demand, so the count is complete once FetchAll() has run. The manager
    // row of AAA must not be among them.
    ASSERT_EQ(dm->Companies->quFirHaldurAjal.RecordCount(), 2);
    dm->Companies->quFirHaldurAjal.First();
    EXPECT_EQ(dm->Companies->quFirHaldurAjal.FieldByName(QStringLiteral("HALDUR"))->AsString().trimmed(),
        QStringLiteral("RAAMAT"));
    EXPECT_EQ(dm->Companies->quFirHaldurAjal.FieldByName(QStringLiteral("HALDUR_NIMI"))->AsString(),
        QStringLiteral("Eesnimi RAAMAT"));
    // Each government-body lookup holds its own kind, by name, fully fetched.
    EXPECT_TRUE(dm->Companies->quAmetiAsut2LU.FetchedAll());
    ASSERT_EQ(dm->Companies->quAmetiAsut2LU.RecordCount(), 2);
    EXPECT_EQ(dm->Companies->quAmetiAsut2LU.FieldByName(QStringLiteral("NIMI"))->AsString(),
        QStringLiteral("Maksuamet Tallinn"));
    EXPECT_EQ(dm->Companies->quAmetiAsut3LU.RecordCount(), 1);
    EXPECT_TRUE(dm->Companies->quKontoLU.FetchedAll());
    EXPECT_EQ(dm->Companies->quKontoLU.RecordCount(), 2);
    for (db::DataSet *ds : std::initializer_list<db::DataSet *> { &dm->Companies->quFirKontrollijaAjal,
             &dm->Companies->quFirVolikirjad, &dm->Companies->quFirKontIsik,
             &dm->TaxRegisters->quFirMaksuLiigid, &dm->Companies->quFirMajAastad,
             &dm->Companies->quFirPvArveleAlamp, &dm->Companies->quServerid })
        EXPECT_TRUE(ds->Active()) << ds->Name.toStdString();
    EXPECT_EQ(dm->OldKASUTA_PALK, -1);

    // Moving to another company moves its details along.
    ASSERT_TRUE(dm->Companies->quFirmad.Locate(QStringLiteral("FIR_KOOD"), QStringLiteral("AAA  ")));
    // AAA has a single manager row, so a count of 2 here would mean that the details still
    // belonged to BBB.
    dm->Companies->quFirHaldurAjal.FetchAll();
    EXPECT_EQ(dm->Companies->quFirHaldurAjal.RecordCount(), 1);
}

TEST_F(CompanyList, WithoutTheOpenCompanyInTheListItStaysOnTheFirstRow)
{
    // ZZZ is not in FIRMAD. The search that finds nothing must neither raise an error nor empty
    // the list, and the cursor stays on AAA, the first code.
    auto dm = moduleOn(QStringLiteral("ZZZ"));
    dm->OpenCompanyList();
    EXPECT_EQ(dm->Companies->quFirmad.FieldByName(QStringLiteral("FIR_KOOD"))->AsString().trimmed(),
        QStringLiteral("AAA"));
}

TEST_F(CompanyList, ANewCompanyIsCommittedWithItsDefaults)
{
    auto dm = moduleOn(QStringLiteral("AAA"));
    dm->OpenCompanyList();
    // Append() itself fills in the defaults, so they can be read before anything is entered or
    // posted.
    dm->Companies->quFirmad.Append();
    const struct {
        const char *field;
        int value;
    } defaults[] = { { "USE_ISIK", 0 }, { "MAKAEG", 7 }, { "VIITE_NR_PIKKUS", 7 }, { "KASUTA_LADU", 1 },
        { "KASUTA_RESK", 1 }, { "KASUTA_POHIVARA", 1 }, { "KASUTA_FINANTS", 1 }, { "KASUTA_PALK", 0 },
        { "KASUTA_LIISINGUT", 0 }, { "KASUTA_JUHT", 0 }, { "MOODUL_LIISING", 0 }, { "MOODUL_JUHT", 0 },
        { "PDF_EMAIL_LUBATUD", 1 }, { "OTSEKORR_LUBATUD", 0 }, { "STAATUS", 1 }, { "PALGAPERIOODI_ALGUS", 1 },
        { "PV_AMORDI_PER", 0 }, { "KASUTAB_ARVEL_SALDOSID", 0 }, { "ON_TEST_DEMO_MUU", 0 },
        { "ON_ALUSBAAS", 0 } };
    for (const auto &d : defaults)
        EXPECT_EQ(dm->Companies->quFirmad.FieldByName(QLatin1String(d.field))->AsInteger(), d.value)
            << d.field;
    EXPECT_EQ(
        dm->Companies->quFirmad.FieldByName(QStringLiteral("FIR_LISATUD"))->AsDate(), QDate::currentDate());
    EXPECT_EQ(dm->Companies->quFirmad.FieldByName(QStringLiteral("KONTOKL_KOHUST_RANGE_ALATES"))->AsDate(),
        QDate(2009, 1, 1));

    dm->Companies->quFirmad.FieldByName(QStringLiteral("FIR_KOOD"))->setAsString(QStringLiteral("NEW"));
    dm->Companies->quFirmad.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("Uus"));
    dm->Companies->quFirmad.Post();
    EXPECT_TRUE(dm->Companies->CompanyDataChanged);

    // With false the transaction ends, and the list, its lookups and its details close with it.
    // With true the list stays open, as the test of the detail rows shows.
    dm->Companies->CommitCompanyEdit(false);
    EXPECT_FALSE(dm->Companies->CompanyDataChanged);
    EXPECT_FALSE(dm->trFirmad.InTransaction());
    EXPECT_FALSE(dm->Companies->quFirmad.Active());
    EXPECT_FALSE(dm->Companies->quKontoLU.Active());
    EXPECT_FALSE(dm->Companies->quFirHaldurAjal.Active());
    const auto rows
        = common(QStringLiteral("select KASUTA_LADU, STAATUS, FIR_LISATUD, KONTOKL_KOHUST_RANGE_ALATES from "
                                "FIRMAD where FIR_KOOD = 'NEW'"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toInt(), 1);
    EXPECT_EQ(rows[0][1].toInt(), 1);
    EXPECT_EQ(rows[0][2].toDate(), QDate::currentDate());
    EXPECT_EQ(rows[0][3].toDate(), QDate(2009, 1, 1));
    site->commonSql(QStringLiteral("DELETE FROM FIRMAD WHERE FIR_KOOD = 'NEW'"));

    // Closed by the commit: the list is opened again.
    dm->OpenCompanyList();
    EXPECT_TRUE(dm->Companies->quFirmad.Active());
}

TEST_F(CompanyList, RollbackDropsTheEditAndTheRememberedValues)
{
    auto dm = moduleOn(QStringLiteral("BBB"));
    dm->OpenCompanyList();
    // Edit() copies the current values into the Old members, so a later step can tell what was
    // changed: BBB has KASUTA_PALK 1 and KASUTA_POHIVARA 0.
    dm->Companies->quFirmad.Edit();
    EXPECT_EQ(dm->OldKASUTA_PALK, 1);
    EXPECT_EQ(dm->OldKASUTA_POHIVARA, 0);
    dm->Companies->quFirmad.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("Muudetud"));
    dm->Companies->quFirmad.Post();
    EXPECT_TRUE(dm->Companies->CompanyDataChanged);

    // With true the posted name is undone and the remembered value goes back to -1, but the
    // transaction and the list stay open for further work.
    dm->Companies->RollbackCompanyEdit(true);
    EXPECT_FALSE(dm->Companies->CompanyDataChanged);
    EXPECT_EQ(dm->OldKASUTA_PALK, -1);
    EXPECT_TRUE(dm->trFirmad.InTransaction());
    EXPECT_TRUE(dm->Companies->quFirmad.Active()); // retaining keeps the list
    EXPECT_EQ(common(QStringLiteral("select NIMI from FIRMAD where FIR_KOOD = 'BBB'"))[0][0].toString(),
        QStringLiteral("Firma BBB"));

    // With false the transaction ends too, and the list closes with it.
    dm->Companies->RollbackCompanyEdit(false);
    EXPECT_FALSE(dm->Companies->quFirmad.Active());
    EXPECT_FALSE(dm->trFirmad.InTransaction());
}

TEST_F(CompanyList, DetailRowsTakeTheCompanyAndAGeneratedKey)
{
    auto dm = moduleOn(QStringLiteral("BBB"));
    dm->OpenCompanyList();
    // The test enters just the two dates. The company code comes from the current row of the list
    // and the key is generated, so the list must stand on the right company before a detail is
    // appended.
    dm->Companies->quFirMajAastad.Append();
    dm->Companies->quFirMajAastad.FieldByName(QStringLiteral("ALGUS"))->setAsDate(QDate(2025, 1, 1));
    dm->Companies->quFirMajAastad.FieldByName(QStringLiteral("LOPP"))->setAsDate(QDate(2025, 12, 31));
    dm->Companies->quFirMajAastad.Post();
    EXPECT_EQ(dm->Companies->quFirMajAastad.FieldByName(QStringLiteral("FIR_KOOD"))->AsString().trimmed(),
        QStringLiteral("BBB"));
    EXPECT_GT(dm->Companies->quFirMajAastad.FieldByName(QStringLiteral("MAJ_AASTA_ID"))->AsInteger(), 0);
    // Posting a detail marks the company data as changed just as posting the company does, so an
    // edit made in a detail alone also counts as unsaved.
    EXPECT_TRUE(dm->Companies->CompanyDataChanged);

    dm->Companies->quFirPvArveleAlamp.Append();
    // Entering the start date is enough to set the currency. Estonia took the euro at the start of
    // 2011, so a day in June 2010 gives EEK.
    dm->Companies->quFirPvArveleAlamp.FieldByName(QStringLiteral("KEHTIV_ALATES"))
        ->setAsDate(QDate(2010, 6, 1));
    // A limit without currency takes the base currency of its day.
    EXPECT_EQ(dm->Companies->quFirPvArveleAlamp.FieldByName(QStringLiteral("VAL_KOOD"))->AsString(),
        QStringLiteral("EEK"));
    // Dropped before the commit, so that the financial year is the one new detail row to be saved.
    dm->Companies->quFirPvArveleAlamp.Cancel();

    dm->Companies->CommitCompanyEdit(true);
    EXPECT_TRUE(dm->Companies->quFirmad.Active());
    const auto rows = common(QStringLiteral("select FIR_KOOD, ALGUS from MAJ_AASTAD"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString().trimmed(), QStringLiteral("BBB"));
    site->commonSql(QStringLiteral("DELETE FROM MAJ_AASTAD"));
}

TEST_F(CompanyList, PowersOfAttorneyShowTheirStateAndFilter)
{
    const QDate today = QDate::currentDate();
    site->commonSql(
        QStringLiteral("INSERT INTO KASUTAJAD (KAS_KOOD, SYSNIMI, EESNIMI, PERENIMI, LAHKUNUD_KUUP) "
                       "VALUES ('LAHKUS', 'LAHKUS', 'Lahkuv', 'Kasutaja', %1)")
            .arg(db::DateLiteral(today)));
    // The four rows stand on both sides of each condition: an end date of today is still valid,
    // yesterday's is over, a user who leaves today already counts as gone although the row has no
    // end date, and a row without an end date is valid while its user is present.
    const QStringList rows = {
        QStringLiteral("(1, 'BBB', 'ADMIN', NULL, %1)").arg(db::DateLiteral(today)),
        QStringLiteral("(2, 'BBB', 'ADMIN', NULL, %1)").arg(db::DateLiteral(today.addDays(-1))),
        QStringLiteral("(3, 'BBB', 'LAHKUS', NULL, NULL)"),
        QStringLiteral("(4, 'BBB', 'RAAMAT', NULL, NULL)"),
    };
    for (const QString &row : rows)
        site->commonSql(
            QStringLiteral("INSERT INTO FIR_HALD_VOLIKIRJAD "
                           "(F_H_VOLIKIRI_ID, FIR_KOOD, KAS_KOOD, VOLIKIRJA_LIIK_ID, KUNI_KUUP) VALUES ")
            + row);

    auto dm = moduleOn(QStringLiteral("BBB"));
    dm->OpenCompanyList();
    // The rows are walked from First() to Eof(), because the filter shows in which rows the walk
    // meets. The ids are sorted so that the dataset's own order does not matter.
    auto ids = [&dm] {
        QList<int> found;
        for (dm->Companies->quFirVolikirjad.First(); !dm->Companies->quFirVolikirjad.Eof();
             dm->Companies->quFirVolikirjad.Next())
            found
                << dm->Companies->quFirVolikirjad.FieldByName(QStringLiteral("F_H_VOLIKIRI_ID"))->AsInteger();
        std::sort(found.begin(), found.end());
        return found;
    };
    const QMap<int, QString> states = { { 1, QStringLiteral("+") }, { 2, QStringLiteral("Lõppenud") },
        { 3, QStringLiteral("Kasutaja lahkunud!") }, { 4, QStringLiteral("+") } };
    for (dm->Companies->quFirVolikirjad.First(); !dm->Companies->quFirVolikirjad.Eof();
         dm->Companies->quFirVolikirjad.Next()) {
        const int id
            = dm->Companies->quFirVolikirjad.FieldByName(QStringLiteral("F_H_VOLIKIRI_ID"))->AsInteger();
        // SEISUND is read with Text(), its displayed form: a plus sign for a valid row, otherwise
        // the reason why it is not. An id outside the map would be compared with an empty string.
        EXPECT_EQ(
            dm->Companies->quFirVolikirjad.FieldByName(QStringLiteral("SEISUND"))->Text(), states.value(id))
            << id;
    }
    EXPECT_EQ(ids(), (QList<int> { 1, 2, 3, 4 }));
    // Filter 1 keeps the valid rows, 2 those that have lapsed for either reason, and 0 lifts the
    // filter. Rows 1 and 4 together with 2 and 3 make up the full list, so no row falls between
    // the two filters.
    dm->Companies->SetPowerOfAttorneyFilter(1);
    EXPECT_EQ(ids(), (QList<int> { 1, 4 }));
    dm->Companies->SetPowerOfAttorneyFilter(2);
    EXPECT_EQ(ids(), (QList<int> { 2, 3 }));
    dm->Companies->SetPowerOfAttorneyFilter(0);
    EXPECT_EQ(ids(), (QList<int> { 1, 2, 3, 4 }));
    dm->Companies->RollbackCompanyEdit(false);
    site->commonSql(QStringLiteral("DELETE FROM FIR_HALD_VOLIKIRJAD"));
}

TEST_F(CompanyList, OnlyTheFirstServerIsPrimary)
{
    auto dm = moduleOn(QStringLiteral("AAA"));
    dm->OpenCompanyList();
    dm->Companies->quServerid.FetchAll();
    // The default depends on whether a server exists already, so the test has to start from an
    // empty table. With a row in it, the first append would not be the first server.
    ASSERT_EQ(dm->Companies->quServerid.RecordCount(), 0);
    dm->Companies->quServerid.Append();
    EXPECT_EQ(dm->Companies->quServerid.FieldByName(QStringLiteral("IS_PRIMARY"))->AsInteger(), 1);
    dm->Companies->quServerid.FieldByName(QStringLiteral("SERVER_NAME"))
        ->setAsString(QStringLiteral("Esimene"));
    dm->Companies->quServerid.Post();
    dm->Companies->quServerid.Append();
    EXPECT_EQ(dm->Companies->quServerid.FieldByName(QStringLiteral("IS_PRIMARY"))->AsInteger(), 0);
    dm->Companies->quServerid.Cancel();
    // The servers are edited in a transaction of their own, trServerid. Rolling it back removes
    // the posted row and leaves the table empty again.
    dm->Companies->trServerid.Rollback();
}

TEST_F(CompanyList, UserNamesAreReadOnceAndUnknownCodesEachTime)
{
    auto dm = moduleOn(QStringLiteral("AAA"));
    EXPECT_EQ(dm->Companies->GetUserName(QStringLiteral("ADMIN")), QStringLiteral("Eesnimi ADMIN"));
    site->commonSql(QStringLiteral("UPDATE KASUTAJAD SET EESNIMI = 'Muu' WHERE KAS_KOOD = 'ADMIN'"));
    // The new first name is not seen, because the name read at the first call is kept. The
    // trailing blanks make no difference: the padded code finds the same kept entry and does not
    // lead to a second read.
    EXPECT_EQ(dm->Companies->GetUserName(QStringLiteral("ADMIN   ")), QStringLiteral("Eesnimi ADMIN"));
    site->commonSql(QStringLiteral("UPDATE KASUTAJAD SET EESNIMI = 'Eesnimi' WHERE KAS_KOOD = 'ADMIN'"));

    // An unknown code gives an empty name and a null pointer. The miss is not remembered, so once
    // the user has been inserted the next call finds the row.
    EXPECT_EQ(dm->Companies->GetUserName(QStringLiteral("UUS")), QString());
    EXPECT_EQ(dm->Companies->FindUserData(QStringLiteral("UUS")), nullptr);
    site->commonSql(QStringLiteral("INSERT INTO KASUTAJAD (KAS_KOOD, SYSNIMI, EESNIMI, PERENIMI, IS_ADMIN) "
                                   "VALUES ('UUS', 'UUS', 'Uus', 'Mees', 1)"));
    const KasutajaAndmed *user = dm->Companies->FindUserData(QStringLiteral("UUS"));
    ASSERT_NE(user, nullptr);
    EXPECT_TRUE(user->IsAdmin);
    EXPECT_EQ(user->FullName(), QStringLiteral("Uus Mees"));
    EXPECT_FALSE(dm->Companies->quLeiaKasutaja.Active());
    site->commonSql(QStringLiteral("DELETE FROM KASUTAJAD WHERE KAS_KOOD = 'UUS'"));
}

TEST_F(CompanyList, ActiveCompanyDataLimitsTheListToTheOpenCompany)
{
    auto dm = moduleOn(QStringLiteral("BBB"));
    dm->FinanceCompanies->OpenActiveCompanyData();
    dm->Companies->quFirmad.FetchAll();
    ASSERT_EQ(dm->Companies->quFirmad.RecordCount(), 1);
    EXPECT_EQ(dm->Companies->quFirmad.FieldByName(QStringLiteral("FIR_KOOD"))->AsString().trimmed(),
        QStringLiteral("BBB"));

    // The limit follows the company open at the call, and the code travels
    // as a literal: a quote in it cannot end the statement.
    for (const char *code : { "AAA", "A'B" }) {
        // The list is still open from the call before, so the new call has to replace the old
        // limit. The code is not padded here, and AAA still matches its row.
        dm->CompanyCode = QString::fromLatin1(code);
        dm->FinanceCompanies->OpenActiveCompanyData();
        dm->Companies->quFirmad.FetchAll();
        // A quote as the second character marks the code A'B. No such company exists, so an empty
        // list is the right answer, whereas an error would mean that the quote had broken the
        // statement.
        EXPECT_EQ(dm->Companies->quFirmad.RecordCount(), code[1] == '\'' ? 0 : 1) << code;
    }
    dm->Companies->RollbackCompanyEdit(false);
}

} // namespace
