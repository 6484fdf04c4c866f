/*
 * Opens, reopens and closes companies of a test installation and checks the state OpenCompany
 * leaves in the main data module. The installation is built once for the fixture's tests and
 * shared by them, while each test signs in for a module of its own. Opening reads the company row,
 * connects to the company's database, probes it for optional tables and makes the link library
 * wrapper; switches that need a table stay off without it. Closing drops the connection but keeps
 * most values, so CompanyOpen, not CompanyCode, tells whether a company is open. Two table-driven
 * tests of free functions come first.
 */
#include "common/dbcore/companyopen.h"
#include "common/dbcore/firlink.h"
#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "platform/db/dberror.h"
#include "platform/ui/scripteduiservice.h"

#include "common/dbcore/referencecaches.h"
#include "tests/support/installation/installation.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <gtest/gtest.h>

using companytest::Installation;

TEST(RegulationCountry, KindOfACode)
{
    // An empty code counts as EE and gives 0, FI gives 1, and other codes give -1. The comparison
    // respects case, so "ee" is -1 too.
    const struct {
        const char *code;
        int kind;
    } cases[] = { { "", 0 }, { "EE", 0 }, { "FI", 1 }, { "LV", -1 }, { "ee", -1 }, { "DE", -1 } };
    for (const auto &c : cases)
        EXPECT_EQ(GetRegulationCountryKind(QString::fromLatin1(c.code)), c.kind) << c.code;
    EXPECT_TRUE(IsPlusMinusOne(1));
    EXPECT_TRUE(IsPlusMinusOne(-1));
    EXPECT_FALSE(IsPlusMinusOne(0));
    EXPECT_FALSE(IsPlusMinusOne(2));
}

TEST(CompanyDatabasePath, OneSeparatorBetweenFolderAndFile)
{
    // The separator follows the style of the folder: "D:\data" gets a backslash, "D:/data" a
    // slash. One already at the end is not doubled, and an empty folder gives the bare file name
    // with no separator in front.
    const struct {
        const char *dir;
        const char *path;
    } cases[] = {
        { "/srv/data", "/srv/data/firma.fdb" },
        { "/srv/data/", "/srv/data/firma.fdb" },
        { "D:\\data", "D:\\data\\firma.fdb" },
        { "D:\\data\\", "D:\\data\\firma.fdb" },
        { "D:/data", "D:/data/firma.fdb" },
        { "", "firma.fdb" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CompanyDatabasePath(QString::fromLatin1(c.dir), QStringLiteral("firma.fdb")),
            QString::fromLatin1(c.path))
            << c.dir;
}

namespace
{

// The optional tables, as a module installs them in a company database.
const QStringList AllOptionalTables = {
    QStringLiteral("CREATE TABLE W_ORDER_HEAD (ID INTEGER)"),
    QStringLiteral("CREATE TABLE WEB_SESSIONS (ID INTEGER)"),
    QStringLiteral("CREATE TABLE LDR_TEENUS (ID INTEGER)"),
    QStringLiteral("CREATE TABLE LEPING_ISE (ID INTEGER)"),
    QStringLiteral("CREATE TABLE KASSAAPARAADID (ID INTEGER)"),
    QStringLiteral("CREATE TABLE RMS_SA_KONTO_MAP (ID INTEGER)"),
};

// Holds the shared installation. Its companies differ in their switches and tables, and the tests
// rely on those differences, so a change to one company row can affect several tests.
class CompanyOpening : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        // Built once for the suite and used by all its tests, so a test must leave the databases
        // and folder as it found them.
        site = new Installation;
        // A company with every switch of its row set and no optional table.
        site->addCompany(QStringLiteral("ABC"), QStringLiteral("abc.fdb"), {},
            QStringLiteral(
                "KPLAAN_ID = 'RIIK', USE_ISIK = 2, VIITE_NR_PIKKUS = 8, KASUTA_RESK = 1, "
                "KASUTAB_ARVEL_SALDOSID = 1, KASUTA_TEIST_KEELT = 1, FIR_KEEL_3_ID = 1061, "
                "PDF_EMAIL_LUBATUD = 0, OTSEKORR_LUBATUD = 1, KASUTA_FINANTS = 3, KASUTA_LADU = 1, "
                "WSHOP_APIKEY = 'key-1', KASUTA_PALK = 1, PALGAPERIOODI_ALGUS = 15, "
                "KASUTA_POHIVARA = 1, KONTOKL_KOHUST_RANGE_ALATES = '2021-01-01', J2_ON_TEENINDAV = 1, "
                "HALDUR = 'ADMIN', PUHASTA_DOK_LUBATUD = 1, KASUTA_JUHT = 1, KASUTA_LIISINGUT = 1, "
                "RIIGI_KOOD = 'FI', REGUL_RIIGI_KOOD = ' FI ', KMREGNR = 'EE100', "
                "KMREG_KUUP = '2015-03-01', PV_AMORDI_PER = 12, AKTSIAD_VAARTUS = 2.5, MAKAEG = 14"));
        // Module 0 gets a lock date and module 1 a row with a null date; they come back as
        // ModuleLockDates[0] and [1].
        site->commonSql(QStringLiteral("INSERT INTO FIR_LUKK (FIR_KOOD, MOODULI_ID, LUKUS_KUNI) "
                                       "VALUES ('ABC', 0, '2020-12-31')"));
        site->commonSql(QStringLiteral("INSERT INTO FIR_LUKK (FIR_KOOD, MOODULI_ID, LUKUS_KUNI) "
                                       "VALUES ('ABC', 1, NULL)"));
        // Every optional table; contact persons are partners, as the
        // company scripts make them.
        site->addCompany(QStringLiteral("FULL1"), QStringLiteral("full1.fdb"), AllOptionalTables,
            QStringLiteral("WSHOP_APIKEY = 'k', KASUTA_JUHT = 1, KASUTA_LIISINGUT = 1"));
        // A blank web shop key beside the shop's tables, a contracts table
        // named in lower case, contacts that are persons, large entry ids.
        site->addCompany(QStringLiteral("OTHER"), QStringLiteral("other.fdb"),
            { QStringLiteral("CREATE TABLE W_ORDER_HEAD (ID INTEGER)"),
                QStringLiteral("CREATE TABLE WEB_SESSIONS (ID INTEGER)"),
                QStringLiteral("CREATE TABLE \"leping_ise\" (ID INTEGER)"),
                QStringLiteral("CREATE TABLE ISIKUD (ISIK_ID INTEGER NOT NULL PRIMARY KEY)"),
                QStringLiteral("ALTER TABLE PART_KONT DROP CONSTRAINT FK_PART_KONT_ISIK"),
                QStringLiteral("ALTER TABLE PART_KONT ADD CONSTRAINT FK_PART_KONT_ISIKUD "
                               "FOREIGN KEY (ISIK_ID) REFERENCES ISIKUD (ISIK_ID)"),
                QStringLiteral("ALTER SEQUENCE KAN_HEAD_ID_GEN RESTART WITH 1000000") },
            QStringLiteral("WSHOP_APIKEY = '   ', KASUTA_LIISINGUT = 1, REGUL_RIIGI_KOOD = 'LV'"));
        // A web shop key and the sessions table, but no order table.
        site->addCompany(QStringLiteral("SESS"), QStringLiteral("sess.fdb"),
            { QStringLiteral("CREATE TABLE WEB_SESSIONS (ID INTEGER)") },
            QStringLiteral("WSHOP_APIKEY = 'k'"));
        // Rows that cannot be opened: a database file that is not there, and
        // no file at all.
        site->addCompany(QStringLiteral("MISS"), QString(), {},
            QStringLiteral("KASUTA_LADU = 1, KASUTA_PALK = 1, REGUL_RIIGI_KOOD = 'FI', PV_AMORDI_PER = 3"));
        // The warehouse switch is on here, and in MISS as well, so that a failed opening that took
        // over row values would show.
        site->addCompany(
            QStringLiteral("NOFIL"), QString(), {}, QStringLiteral("FILE_NAME = NULL, KASUTA_LADU = 1"));
    }
    static void TearDownTestSuite()
    {
        delete site;
        site = nullptr;
    }

protected:
    // Set before each test, because the program folder is where the company's link library is
    // looked for.
    void SetUp() override { SetExeDir(site->dir()); }

    static Installation *site;
};

Installation *CompanyOpening::site = nullptr;

} // namespace

TEST_F(CompanyOpening, TakesTheCompanyRowAndConnectsAsTheUserUnderTheRole)
{
    auto dm = site->signIn();
    // Set to true beforehand so that the check further down proves the opening clears it.
    dm->CompanyOnceFlag = true;
    dm->OpenCompany(QStringLiteral("ABC"), dm->UserName, QString(), QStringLiteral("ADMINN"), 0);

    ASSERT_TRUE(dm->CompanyOpen);
    ASSERT_TRUE(dm->dbFirma.Connected());
    // Role and user are separate: the connection is made as ADMIN and runs under ADMINN.
    EXPECT_EQ(dm->dbFirma.currentRole(), QStringLiteral("ADMINN"));
    EXPECT_EQ(dm->dbFirma.currentUser(), QStringLiteral("ADMIN"));
    EXPECT_EQ(dm->dbFirma.param(QStringLiteral("lc_ctype")), QStringLiteral("UTF8"));
    EXPECT_EQ(dm->dbFirma.DatabaseName, site->companyPath(QStringLiteral("abc.fdb")));
    EXPECT_EQ(dm->CompanyRole, QStringLiteral("ADMINN"));
    // The code was asked for as "ABC" but is kept padded to five characters, so comparing it with
    // a typed code has to allow for trailing blanks.
    EXPECT_EQ(dm->CompanyCode, QStringLiteral("ABC  ")); // as stored
    EXPECT_EQ(dm->CompanyFileName, QStringLiteral("abc.fdb"));
    EXPECT_EQ(dm->ChartId, QStringLiteral("RIIK"));
    EXPECT_EQ(dm->CompanyCharset, QStringLiteral("UTF8"));

    EXPECT_TRUE(dm->StateAccounting);
    // The numeric columns keep their value and are not reduced to a yes or no: USE_ISIK is 2 here
    // and KASUTA_FINANTS is 3.
    EXPECT_EQ(dm->UsePersons, 2);
    EXPECT_EQ(dm->ReferenceNumberLength, 8);
    EXPECT_TRUE(dm->UsesSubledger);
    EXPECT_TRUE(dm->UsesInvoiceBalances);
    EXPECT_TRUE(dm->SecondLanguage);
    EXPECT_FALSE(dm->PdfEmailAllowed);
    EXPECT_TRUE(dm->DirectDebitAllowed);
    EXPECT_EQ(dm->FinanceUse, 3);
    EXPECT_TRUE(dm->FinanceUseFull);
    EXPECT_TRUE(dm->UsesWarehouse);
    EXPECT_TRUE(dm->UsesPayroll);
    EXPECT_EQ(dm->PayPeriodStart, 15);
    EXPECT_TRUE(dm->UsesFixedAssets);
    EXPECT_TRUE(dm->UsesAssetClasses);
    EXPECT_EQ(dm->AccountRulesStrictFrom, QDate(2021, 1, 1));
    EXPECT_TRUE(dm->J2IsServing);
    EXPECT_EQ(dm->CompanyManager, QStringLiteral("ADMIN"));
    EXPECT_TRUE(dm->DocumentCleanupAllowed);
    EXPECT_EQ(dm->AssetDepreciationPeriod, 12);
    EXPECT_FALSE(dm->CompanyOnceFlag);

    // The record, and the country kind that comes with it.
    EXPECT_EQ(dm->Company.NIMI, QStringLiteral("Firma ABC"));
    EXPECT_EQ(dm->Company.FIR_KOGUNIMI, QStringLiteral("Firma ABC OÜ"));
    // The row holds ' FI ' with blanks around it. It has to be trimmed, or the country kind below
    // would come out as -1 instead of 1.
    EXPECT_EQ(dm->Company.REGUL_RIIGI_KOOD, QStringLiteral("FI"));
    EXPECT_EQ(dm->Company.KMREGNR, QStringLiteral("EE100"));
    EXPECT_EQ(dm->Company.KMREG_KUUP, QDate(2015, 3, 1));
    EXPECT_EQ(dm->Company.MAKAEG, 14);
    EXPECT_DOUBLE_EQ(dm->Company.AKTSIAD_VAARTUS, 2.5);
    EXPECT_EQ(dm->RegulationCountryKind, 1);
    EXPECT_EQ(dm->GetCompanyRegCountry(), QStringLiteral("FI"));

    // Third language from the system's list.
    EXPECT_EQ(dm->ThirdLanguageLcid, 1061);
    EXPECT_EQ(dm->ThirdLanguageCodePage, 1257);
    EXPECT_EQ(dm->ThirdLanguageName, QStringLiteral("Estonian"));
    EXPECT_EQ(dm->ThirdLanguageCharset, CodePageToCharset(1257));

    // No optional table: the switches that need one are off.
    EXPECT_FALSE(dm->WebShopEnabled);
    // The row has KASUTA_JUHT and KASUTA_LIISINGUT set to 1, so merely copying the columns would
    // give true for this switch and the next.
    EXPECT_FALSE(dm->UsesManagementModule);
    EXPECT_FALSE(dm->UsesLeasing);
    for (bool probe : { dm->HasWebShopOrders, dm->HasWebSessions, dm->HasLdrServiceTable, dm->HasContracts,
             dm->HasCashRegisters, dm->HasGermanAccountMap, dm->LargeEntryIds })
        EXPECT_FALSE(probe);
    // This one is true without any optional table, since the contact persons refer to partners
    // unless a company changes the foreign key.
    EXPECT_TRUE(dm->ContactsArePartners);

    // Lock dates of the company, and its link library wrapper without a library.
    EXPECT_EQ(dm->ModuleLockDates[0], QDate(2020, 12, 31));
    EXPECT_TRUE(dm->ModuleLockDates[1].isNull());
    ASSERT_TRUE(dm->FirLink);
    // Without a library the wrapper still exists and is active; only IsLoaded tells the
    // difference.
    EXPECT_FALSE(dm->FirLink->IsLoaded());
    EXPECT_TRUE(dm->FirLink->IsActive());
    EXPECT_TRUE(dm->FirLink->IsUsable()); // the warehouse is in use
}

TEST_F(CompanyOpening, AccountantUnderTheAccountantRole)
{
    auto dm = site->signIn(QStringLiteral("RAAMAT"), QStringLiteral("ACCOUNTANT"));
    // The row of ABC has PDF_EMAIL_LUBATUD = 0, and the administrator above gets false from it.
    // This flag overrides the row.
    dm->UserIsOwnEmployee = true;
    dm->OpenCompany(QStringLiteral("ABC"), dm->UserName, QString(), QStringLiteral("ACCOUNTANT"), 0);
    ASSERT_TRUE(dm->CompanyOpen);
    EXPECT_EQ(dm->dbFirma.currentRole(), QStringLiteral("ACCOUNTANT"));
    // The installation's own employees always may send PDFs by mail.
    EXPECT_TRUE(dm->PdfEmailAllowed);
    EXPECT_EQ(dm->ModuleLockDates[0], QDate(2020, 12, 31));
}

TEST_F(CompanyOpening, ProbesFindTheOptionalTablesTheDatabaseHas)
{
    // One module goes through three companies in turn, so each probe has to be answered anew and
    // not just switched on when a table is found.
    auto dm = site->signIn();
    dm->OpenCompany(QStringLiteral("FULL1"), dm->UserName, QString(), QStringLiteral("ADMINN"), 0);
    EXPECT_TRUE(dm->HasWebShopOrders);
    EXPECT_TRUE(dm->WebShopEnabled);
    EXPECT_TRUE(dm->HasWebSessions);
    EXPECT_TRUE(dm->HasLdrServiceTable);
    EXPECT_TRUE(dm->UsesManagementModule);
    EXPECT_TRUE(dm->HasContracts);
    EXPECT_TRUE(dm->UsesLeasing);
    EXPECT_TRUE(dm->HasCashRegisters);
    EXPECT_TRUE(dm->HasGermanAccountMap);
    EXPECT_TRUE(dm->ContactsArePartners);
    // The entry id sequence of FULL1 was not moved; compare OTHER, where it restarts at 1000000.
    EXPECT_FALSE(dm->LargeEntryIds);
    EXPECT_TRUE(dm->FirLink->IsUsable()); // contracts

    // Another company: what FULL1 had does not stay behind.
    dm->OpenCompany(QStringLiteral("OTHER"), dm->UserName, QString(), QStringLiteral("ADMINN"), 0);
    EXPECT_EQ(dm->CompanyCode, QStringLiteral("OTHER"));
    EXPECT_TRUE(dm->HasWebShopOrders);
    EXPECT_FALSE(dm->WebShopEnabled); // a key of blanks is no key
    // OTHER does have WEB_SESSIONS. The probe depends on the shop being enabled, and its blank key
    // prevents that.
    EXPECT_FALSE(dm->HasWebSessions); // not looked for without the shop
    EXPECT_FALSE(dm->HasLdrServiceTable);
    EXPECT_FALSE(dm->UsesManagementModule);
    EXPECT_TRUE(dm->HasContracts); // "leping_ise": names compare without case
    EXPECT_TRUE(dm->UsesLeasing);
    EXPECT_FALSE(dm->HasCashRegisters);
    EXPECT_FALSE(dm->HasGermanAccountMap);
    EXPECT_FALSE(dm->ContactsArePartners); // PART_KONT.ISIK_ID refers to ISIKUD
    // Follows from KAN_HEAD_ID_GEN restarting at 1000000 in this database.
    EXPECT_TRUE(dm->LargeEntryIds);
    EXPECT_EQ(dm->RegulationCountryKind, -1);

    dm->OpenCompany(QStringLiteral("SESS"), dm->UserName, QString(), QStringLiteral("ADMINN"), 0);
    // SESS has a key and the sessions table but no W_ORDER_HEAD. Without orders the shop is off,
    // and without the shop the sessions are not looked for.
    EXPECT_FALSE(dm->HasWebShopOrders);
    EXPECT_FALSE(dm->WebShopEnabled);
    EXPECT_FALSE(dm->HasWebSessions);
    EXPECT_FALSE(dm->HasContracts);
    EXPECT_FALSE(dm->UsesLeasing);
    // Back to true after OTHER had made it false, so the foreign key is examined for each company.
    EXPECT_TRUE(dm->ContactsArePartners);
    EXPECT_FALSE(dm->LargeEntryIds);
}

TEST_F(CompanyOpening, TheOpenCompanyAgainKeepsItsConnection)
{
    auto dm = site->signIn();
    dm->OpenCompany(QStringLiteral("FULL1"), dm->UserName, QString(), QStringLiteral("ADMINN"), 0);
    // The id identifies the connection, so an equal value later proves there was no disconnect and
    // reconnect in between.
    const quint64 connection = dm->dbFirma.connectionId();
    // A weak pointer, because a shared one would keep the old wrapper alive and expired() could
    // never become true.
    const std::weak_ptr<TFirLink> firstLink = dm->FirLink;
    dm->UsesWarehouse = true; // a value the row does not give

    // Same company, different role. As the connection stays, the row is not read again and the new
    // role is not taken.
    dm->OpenCompany(QStringLiteral("FULL1"), dm->UserName, QString(), QStringLiteral("ACCOUNTANT"), 0);
    EXPECT_TRUE(dm->CompanyOpen);
    EXPECT_EQ(dm->dbFirma.connectionId(), connection);
    EXPECT_TRUE(dm->UsesWarehouse);
    EXPECT_EQ(dm->CompanyRole, QStringLiteral("ADMINN")); // the role the connection runs under
    // The link library wrapper is made anew all the same.
    EXPECT_TRUE(firstLink.expired());
    EXPECT_TRUE(dm->FirLink);
}

TEST_F(CompanyOpening, LoadsTheCompanysLinkLibraryFromTheProgramFolder)
{
    // SESS has no library of its own otherwise. The file name is derived from the company code.
    const QString library = site->companyPath(FirLinkLibraryName(QStringLiteral("SESS")));
    // QFile::copy does not overwrite, so a library left behind by an earlier run makes this
    // assertion fail.
    ASSERT_TRUE(QFile::copy(testsupport::builtFile("TEST_FIRLINK_FULL"), library));
    auto dm = site->signIn();
    dm->OpenCompany(QStringLiteral("SESS"), dm->UserName, QString(), QStringLiteral("ADMINN"), 0);
    ASSERT_TRUE(dm->FirLink);
    EXPECT_TRUE(dm->FirLink->IsLoaded());
    EXPECT_EQ(dm->FirLink->LibraryPath(), library);
    // Closing drops the wrapper before the file is removed; Windows refuses to delete a library
    // that is still loaded.
    dm->CloseCompany();
    EXPECT_FALSE(dm->FirLink);
    // The installation is shared, and another test opens SESS too; it should not find this
    // library.
    QFile::remove(library);
}

TEST_F(CompanyOpening, ClosingDisconnectsAndKeepsTheValues)
{
    auto dm = site->signIn();
    dm->OpenCompany(QStringLiteral("ABC"), dm->UserName, QString(), QStringLiteral("ADMINN"), 0);
    ASSERT_EQ(dm->RegulationCountryKind, 1);
    // Put something in the cache so that its disappearance on closing can be seen.
    dm->Caches->DokTyypCache = std::make_unique<TRecordCache<DokTyypData>>();

    dm->CloseCompany();
    EXPECT_FALSE(dm->CompanyOpen);
    EXPECT_FALSE(dm->dbFirma.Connected());
    EXPECT_EQ(dm->RegulationCountryKind, 0);
    // The record still says FI after closing, but the country falls back to EE, so callers get the
    // default whenever no company is open.
    EXPECT_EQ(dm->GetCompanyRegCountry(), QStringLiteral("EE"));
    EXPECT_FALSE(dm->FirLink);
    EXPECT_FALSE(dm->Caches->DokTyypCache);
    // The switches and the record wait for the next opening.
    EXPECT_TRUE(dm->UsesWarehouse);
    EXPECT_EQ(dm->CompanyCode, QStringLiteral("ABC  "));
    EXPECT_EQ(dm->Company.REGUL_RIIGI_KOOD, QStringLiteral("FI"));

    dm->CloseCompany(); // nothing open: nothing to do
    EXPECT_FALSE(dm->CompanyOpen);

    // CompanyCode still names ABC, yet this must connect again. The shortcut for a company that is
    // already open may not rest on the code alone.
    dm->OpenCompany(QStringLiteral("ABC"), dm->UserName, QString(), QStringLiteral("ADMINN"), 0);
    EXPECT_TRUE(dm->CompanyOpen);
    EXPECT_TRUE(dm->dbFirma.Connected());
}

TEST_F(CompanyOpening, FailedOpeningSetsNothingOfTheNewCompany)
{
    // Three ways to fail: no such row, a row whose database file is not there, and a row without a
    // file name. The empty error text marks the one that must come from the database client.
    const struct {
        const char *code;
        const char *error; // EAppError text; empty: the database client's error
    } cases[] = {
        { "NOPE", "Tundmatu firma kood" },
        { "MISS", "" },
        { "NOFIL", "Firma andmebaasi fail on määramata" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // A fresh module per case, so that the empty values checked below are its starting state
        // and not remains of another company.
        auto dm = site->signIn();
        // The handlers check the kind of error too: an EAppError for MISS would be compared with
        // an empty text and fail, and a DbError for the other two fails the check for an empty
        // string.
        try {
            dm->OpenCompany(
                QString::fromLatin1(c.code), dm->UserName, QString(), QStringLiteral("ADMINN"), 0);
            ADD_FAILURE() << "opened";
        } catch (const EAppError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.error));
        } catch (const db::DbError &e) {
            EXPECT_STREQ(c.error, "") << e.message().toStdString();
            // The server's error says which company it was about, and keeps
            // its code.
            EXPECT_TRUE(
                e.message().startsWith(QStringLiteral("Firma %1 avamine: ").arg(QLatin1String(c.code))))
                << e.message().toStdString();
            // Putting the company name in front of the message must not lose the code, which
            // callers can use to tell a missing file from other errors.
            EXPECT_EQ(e.gdsCode(), db::gds::io_error);
        }
        EXPECT_FALSE(dm->CompanyOpen);
        EXPECT_FALSE(dm->dbFirma.Connected());
        // MISS got as far as trying to connect, so its path has to be taken out again after the
        // failure.
        EXPECT_TRUE(dm->dbFirma.DatabaseName.isEmpty());
        // The transaction used for the company row must be ended on the failing path as well, or
        // it would stay open in the module.
        EXPECT_FALSE(dm->trFirmad.InTransaction());
        EXPECT_FALSE(dm->FirLink);
        EXPECT_TRUE(dm->CompanyCode.isEmpty());
        EXPECT_TRUE(dm->CompanyRole.isEmpty());
        EXPECT_TRUE(dm->Company.REGUL_RIIGI_KOOD.isEmpty());
        EXPECT_FALSE(dm->UsesWarehouse);
        EXPECT_FALSE(dm->UsesPayroll);
        EXPECT_FALSE(dm->UsesAssetClasses);
        // The row of MISS has PV_AMORDI_PER = 3, so 0 shows that its values are taken over only
        // once the connection has succeeded.
        EXPECT_EQ(dm->AssetDepreciationPeriod, 0);
        EXPECT_EQ(dm->RegulationCountryKind, 0);
    }
}

TEST_F(CompanyOpening, FailedOpeningAfterAnotherCompanyLeavesThatOneClosedAsItWas)
{
    auto dm = site->signIn();
    dm->OpenCompany(QStringLiteral("FULL1"), dm->UserName, QString(), QStringLiteral("ADMINN"), 0);
    ASSERT_TRUE(dm->CompanyOpen);
    const QString fullName = dm->dbFirma.DatabaseName;

    // FULL1 is closed before MISS is tried, so the failure leaves no company open and does not
    // return to the previous one.
    EXPECT_THROW(
        dm->OpenCompany(QStringLiteral("MISS"), dm->UserName, QString(), QStringLiteral("ACCOUNTANT"), 0),
        db::DbError);
    EXPECT_FALSE(dm->CompanyOpen);
    EXPECT_FALSE(dm->dbFirma.Connected());
    EXPECT_FALSE(dm->FirLink);
    // FULL1 was closed before; nothing of MISS came in.
    EXPECT_EQ(dm->CompanyCode, QStringLiteral("FULL1"));
    // The role asked for with MISS was ACCOUNTANT; code, role and path all still belong to FULL1.
    EXPECT_EQ(dm->CompanyRole, QStringLiteral("ADMINN"));
    EXPECT_EQ(dm->dbFirma.DatabaseName, fullName);
    EXPECT_FALSE(dm->UsesWarehouse);
    EXPECT_FALSE(dm->UsesPayroll);
    // Probe results of the closed company stay as well, so they mean something only while
    // CompanyOpen is true.
    EXPECT_TRUE(dm->HasContracts);
    // MISS has REGUL_RIIGI_KOOD 'FI', which would give 1; the 0 is what closing FULL1 left.
    EXPECT_EQ(dm->RegulationCountryKind, 0);
    EXPECT_EQ(dm->AssetDepreciationPeriod, 0);

    // The module opens the next company as usual.
    dm->OpenCompany(QStringLiteral("ABC"), dm->UserName, QString(), QStringLiteral("ADMINN"), 0);
    EXPECT_TRUE(dm->CompanyOpen);
    EXPECT_TRUE(dm->UsesWarehouse);
}
