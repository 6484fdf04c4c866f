/*
 * Checks the main data module from its bare state up to its work with settings files, document
 * folders and the holiday table. A module makes itself known through the global dmMainData while
 * it lives. Tests that need settings point the program folder at a temporary one and write ini
 * files there, which the module then reads. Questions to the user are answered by a script
 * prepared before the call, and the holiday tests connect the module to a fresh common database.
 */
#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "platform/db/dberror.h"
#include "platform/ui/scripteduiservice.h"

#include "common/dbcore/referencecaches.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace
{

// Settings files live in a folder of the test's own.
class ProgramFolder : public ::testing::Test
{
protected:
    // The program folder is a global setting, so TearDown clears it; otherwise later tests would
    // go on looking in this test's folder.
    void SetUp() override { SetExeDir(dir.path()); }
    void TearDown() override { SetExeDir(QString()); }

    testsupport::TempDir dir;
};

} // namespace

using IniFileNames = ProgramFolder;

TEST_F(IniFileNames, CompanyFileIsPaddedToFiveCharactersForThreeAndFour)
{
    // GetExeDir ends in a slash, so file names are appended to it directly.
    const QString folder = dir.path() + QLatin1Char('/');
    EXPECT_EQ(GetExeDir(), folder);
    EXPECT_EQ(GetIniFileName(), folder + QStringLiteral("tolvarini.ini"));
    // ABC gets two blanks and ABCD one, which brings both to five characters. A and AB are left as
    // they are, and so are codes of five or more; an empty code gives just ini.ini.
    const struct {
        const char *code;
        const char *file;
    } cases[] = {
        { "A", "Aini.ini" },
        { "AB", "ABini.ini" },
        { "ABC", "ABC  ini.ini" },
        { "ABCD", "ABCD ini.ini" },
        { "ABCDE", "ABCDEini.ini" },
        { "ABCDEF", "ABCDEFini.ini" },
        { "", "ini.ini" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetCompanyIniFileName(QString::fromLatin1(c.code)), folder + QString::fromLatin1(c.file))
            << c.code;
    // Length is counted in characters, not bytes: ÕUN takes four bytes in UTF-8 but is three
    // characters long, so it gets two blanks and not one.
    EXPECT_EQ(GetCompanyIniFileName(QStringLiteral("ÕUN")), folder + QStringLiteral("ÕUN  ini.ini"));
    // A code cannot lead the file into another folder.
    EXPECT_THROW(GetCompanyIniFileName(QStringLiteral("../x")), EAppError);
    // A backslash is refused even without dots in front of it.
    EXPECT_THROW(GetCompanyIniFileName(QStringLiteral("a\\b")), EAppError);
}

TEST(MainDataModule, StateRightAfterConstruction)
{
    {
        // The inner block ends the module's life before the last line of the test, which can then
        // see that dmMainData was cleared.
        TdmTolvarMainData dm;
        EXPECT_EQ(dmMainData, &dm);
        EXPECT_FALSE(dm.CompanyOpen);
        for (const QString *text : { &dm.UserName, &dm.UserCode, &dm.UserFirstName, &dm.MainServer,
                 &dm.MainDatabase, &dm.CompanyCode, &dm.CompanyRole, &dm.ChartId, &dm.CompanyCharset,
                 &dm.Company.NIMI, &dm.Company.REGUL_RIIGI_KOOD })
            EXPECT_TRUE(text->isEmpty());
        for (bool flag :
            { dm.UserIsAdmin, dm.UserIsOwnEmployee, dm.StateAccounting, dm.UsesSubledger, dm.UsesWarehouse,
                dm.HasContracts, dm.WebShopEnabled, dm.CompanyOnceFlag, dm.SignedInAsAccountant })
            EXPECT_FALSE(flag);
        EXPECT_EQ(dm.AssetDepreciationPeriod, 0);
        EXPECT_EQ(dm.RegulationCountryKind, 0);
        EXPECT_EQ(dm.AllowedCompanyCount, 0);
        for (const QDate &d : dm.ModuleLockDates)
            EXPECT_TRUE(d.isNull());
        EXPECT_EQ(dm.PasswordMinLength, 5);
        EXPECT_TRUE(dm.PasswordNeedsLettersAndDigits);
        EXPECT_EQ(dm.OldKASUTA_PALK, -1);
        EXPECT_EQ(dm.OldKASUTA_POHIVARA, -1);
        EXPECT_EQ(dm.OldKASUTAB_ARVEL_SALDOSID, -1);
        // The next lines go through this pointer, so a missing cache has to stop the test.
        ASSERT_TRUE(dm.UserCache);
        EXPECT_EQ(dm.UserCache->Count(), 0);
        EXPECT_EQ(dm.UserCache->Capacity(), 100);
        EXPECT_FALSE(dm.FirLink);
        EXPECT_FALSE(dm.Caches->ValCache);
        EXPECT_EQ(JahText, QStringLiteral("Jah"));
        EXPECT_EQ(EiText, QStringLiteral("Ei"));

        // Connections as sign-in and company opening find them.
        EXPECT_FALSE(dm.dbMainData.Connected());
        EXPECT_EQ(dm.dbMainData.param(QStringLiteral("lc_ctype")), QStringLiteral("ISO8859_1"));
        EXPECT_EQ(dm.dbFirma.param(QStringLiteral("lc_ctype")), QStringLiteral("ISO8859_1"));
        EXPECT_EQ(dm.dbMainData.DefaultTransaction, &dm.trDefault);
        // The whole list is compared here, order included, while for trBuild and trBaasAndmed one
        // entry is looked up and the rest are left open.
        EXPECT_EQ(dm.trDefault.Params,
            (QStringList {
                QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait") }));
        EXPECT_EQ(dm.trBuild.DefaultDatabase(), &dm.dbFirma);
        EXPECT_TRUE(dm.trBuild.Params.contains(QStringLiteral("lock_timeout=5")));
        EXPECT_EQ(dm.trBaasAndmed.DefaultDatabase(), &dm.dbFirma);
        EXPECT_TRUE(dm.trBaasAndmed.Params.contains(QStringLiteral("wait")));
        EXPECT_EQ(dm.trFirmad.DefaultDatabase(), &dm.dbMainData);

        // The base signs nobody in and says so by name.
        try {
            // The qualified name picks the base class's DoLogin, although dm is of the derived
            // type.
            dm.TdmMainData::DoLogin(QStringLiteral("A"), QStringLiteral("B"), QString());
            FAIL() << "no error";
        } catch (const EAppError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("TdmMainData::DoLogin is not available"));
        }
    }
    EXPECT_EQ(dmMainData, nullptr);
}

TEST(MainDataModule, CountriesFollowTheOpenCompany)
{
    // The company's countries are filled in from the start, yet both answers stay EE until
    // CompanyOpen is set. The flag decides, not whether the data is there.
    TdmTolvarMainData dm;
    dm.Company.RIIGI_KOOD = QStringLiteral("LV");
    dm.Company.REGUL_RIIGI_KOOD = QStringLiteral("FI");
    EXPECT_EQ(dm.GetCompanyRegCountry(), QStringLiteral("EE")); // no company open
    EXPECT_EQ(dm.GetCompanyCountryCode(), QStringLiteral("EE"));
    dm.CompanyOpen = true;
    EXPECT_EQ(dm.GetCompanyRegCountry(), QStringLiteral("FI"));
    // Without a regulation country the answer falls back to EE and not to the company's own LV,
    // which only GetCompanyCountryCode gives.
    dm.Company.REGUL_RIIGI_KOOD.clear();
    EXPECT_EQ(dm.GetCompanyRegCountry(), QStringLiteral("EE"));
    EXPECT_EQ(dm.GetCompanyCountryCode(), QStringLiteral("LV"));
}

// --- company documents folder ------------------------------------------------

namespace
{

// Prepares the two places a document folder can come from: the root in the general settings file
// and a folder of the company's own in the company file. No company is open at first; a test that
// needs one sets CompanyOpen and CompanyCode itself.
class CompanyDocs : public ProgramFolder
{
protected:
    void setRoot(const QString &root)
    {
        // The ini object lives for this statement only, so the test holds none open while the
        // module reads the file.
        TUTF8IniFile(GetIniFileName()).WriteString(IniSectionPreferences, IniKeyFirmadokJuurkataloog, root);
    }
    void setOwn(const QString &code, const QString &folder)
    {
        TUTF8IniFile(GetCompanyIniFileName(code))
            .WriteString(IniSectionPreferences, IniKeyFirmadokKataloog, folder);
    }

    // The module is built before SetUp sets the program folder, so these tests also rely on file
    // names being worked out at the time of the call.
    TdmTolvarMainData dm;
};

} // namespace

TEST_F(CompanyDocs, WithNoCompanyOpenTheRootIsTheFolder)
{
    dm.CompanyCode = QStringLiteral("ABC"); // left from an earlier company
    // With this folder set, the test would notice if the code alone, without an open company, were
    // enough to pick it. The result also has the blanks around the root cut off and no company
    // code joined, although the user is an own employee.
    setOwn(QStringLiteral("ABC"), QStringLiteral("/own"));
    setRoot(QStringLiteral("  /docs  "));
    EXPECT_TRUE(dm.GetCompanyIniFileName().isEmpty());
    dm.UserIsOwnEmployee = true;
    EXPECT_EQ(dm.GetCompanyDocDir(true), QStringLiteral("/docs"));
}

// Adds one source at a time: nothing set, the root, the root for an own employee, and last the
// company's own folder. That one wins over the root, and the company code is not joined to it
// although the user is still an own employee.
TEST_F(CompanyDocs, OwnFolderFirstThenTheRootJoinedForEmployees)
{
    dm.CompanyOpen = true;
    dm.CompanyCode = QStringLiteral("ABC");
    EXPECT_EQ(dm.GetCompanyIniFileName(), dir.filePath(QStringLiteral("ABC  ini.ini")));
    EXPECT_EQ(dm.GetIniFileName(), dir.filePath(QStringLiteral("tolvarini.ini")));

    // The argument decides what a missing folder means: false gives an empty string, true raises
    // the error below.
    EXPECT_EQ(dm.GetCompanyDocDir(false), QString());
    try {
        dm.GetCompanyDocDir(true);
        FAIL() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Firmadokumentide kataloog määramata!"));
    }

    setRoot(QStringLiteral("/docs"));
    EXPECT_EQ(dm.GetCompanyDocDir(true), QStringLiteral("/docs"));
    dm.UserIsOwnEmployee = true;
    // The code is joined as it stands, without the blanks that pad it in the settings file name.
    EXPECT_EQ(dm.GetCompanyDocDir(true), QStringLiteral("/docs/ABC"));

    setOwn(QStringLiteral("ABC"), QStringLiteral(" /firmad/Õun "));
    EXPECT_EQ(dm.GetCompanyDocDir(true), QStringLiteral("/firmad/Õun"));
}

TEST_F(CompanyDocs, SubFolderIsCreatedOnRequest)
{
    // Neither docs nor the folder below it exists yet, so creating the target has to make both
    // levels.
    setRoot(dir.filePath(QStringLiteral("docs")));
    const QString target = dir.filePath(QStringLiteral("docs/Maksuteated"));

    // With the third argument false the path is still returned, but nothing is made on disk. With
    // it true and the last one false, the folder is made without a question.
    EXPECT_EQ(dm.GetCompanyDocSubDir(QStringLiteral("Maksuteated"), false, false, false), target);
    EXPECT_FALSE(QDir(target).exists());
    EXPECT_EQ(dm.GetCompanyDocSubDir(QStringLiteral("Maksuteated"), false, true, false), target);
    EXPECT_TRUE(QDir(target).exists());
}

TEST_F(CompanyDocs, QuestionBeforeCreating)
{
    setRoot(dir.filePath(QStringLiteral("docs")));
    const QString target = dir.filePath(QStringLiteral("docs/PDF"));
    // Each answer is queued before the call that asks for it.
    ui::ScriptedScope boxes;

    boxes->answer(ui::mrCancel);
    // Cancel stops the caller's work with an exception, while No returns an empty path and lets
    // the caller go on. Neither of them makes the folder.
    EXPECT_THROW(dm.GetCompanyDocSubDir(QStringLiteral("PDF"), false, true, true), db::Abort);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Kinnita"));
    EXPECT_EQ(boxes->last().text,
        QStringLiteral("Ei leia sihtkataloogi '%1'. Kas soovite selle luua?").arg(target));
    EXPECT_EQ(boxes->last().buttons, ui::mbYesNoCancel);
    EXPECT_EQ(boxes->last().kind, ui::mtConfirmation);

    boxes->answer(ui::mrNo);
    EXPECT_EQ(dm.GetCompanyDocSubDir(QStringLiteral("PDF"), false, true, true), QString());
    EXPECT_FALSE(QDir(target).exists());

    boxes->answer(ui::mrOk);
    // The second argument turns the question from Yes, No, Cancel into OK, Cancel, and the last
    // one replaces the usual title Kinnita.
    EXPECT_EQ(dm.GetCompanyDocSubDir(QStringLiteral("PDF"), true, true, true, QStringLiteral("Salvesta PDF")),
        target);
    EXPECT_EQ(boxes->last().buttons, ui::mbOKCancel);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Salvesta PDF"));
    EXPECT_TRUE(QDir(target).exists());

    // An existing folder asks nothing.
    EXPECT_EQ(dm.GetCompanyDocSubDir(QStringLiteral("PDF"), true, true, true), target);
    // Four calls could have asked, but only three did: Cancel, No and OK. The fourth found the
    // folder in place.
    EXPECT_EQ(boxes->messages().size(), 3u);
}

// --- holidays ------------------------------------------------------------------

namespace
{

// The holiday rows are made once for the suite and only read by the tests, while each test has a
// module and a connection of its own.
class Holidays : public testsupport::DatabaseSuite
{
public:
    // This static method hides the base's, so it has to call it itself, and does so before
    // databases() is used.
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        auto common = databases().connect(testsupport::FreshDatabases::Kind::Common);
        // Two rows are there to be left out: the EE day in 2025 by the period, and the FI day in
        // June 2024 by the country.
        for (const char *row : { "'EE', '2024-02-24'", "'EE', '2024-06-23'", "'EE', '2024-06-24'",
                 "'FI', '2024-06-21'", "'EE', '2025-01-01'" })
            testsupport::executeSql(*common,
                QStringLiteral("INSERT INTO PYHAD (RIIGI_KOOD, KUUPAEV) VALUES (%1)")
                    .arg(QLatin1String(row)));
    }

protected:
    void SetUp() override
    {
        dm.dbMainData.DatabaseName = databases().path(testsupport::FreshDatabases::Kind::Common);
        // The list is replaced as a whole and before Connect, so the ISO8859_1 that the
        // constructor set gives way to UTF8.
        dm.dbMainData.Params
            = QStringList { QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=UTF8") };
        dm.dbMainData.Connect();
    }

    TdmTolvarMainData dm;
};

} // namespace

TEST_F(Holidays, AppendsTheRegulationCountrysHolidaysOfThePeriod)
{
    // The list starts with a day that is no holiday, to show that the call appends and does not
    // clear.
    QList<QDate> dates { QDate(2000, 1, 1) };
    EXPECT_EQ(dm.GetHolidays(dates, QDate(2024, 6, 1), QDate(2024, 12, 31)), 2);
    // Sorting starts after that first day, so the check does not depend on the order in which the
    // rows arrive.
    std::sort(dates.begin() + 1, dates.end());
    EXPECT_EQ(dates, (QList<QDate> { QDate(2000, 1, 1), QDate(2024, 6, 23), QDate(2024, 6, 24) }));

    // Both ends count.
    QList<QDate> edges;
    // 24 February and 23 June are the ends of the period and holidays themselves. 24 June, one day
    // later, is not counted, which gives 2.
    EXPECT_EQ(dm.GetHolidays(edges, QDate(2024, 2, 24), QDate(2024, 6, 23)), 2);

    // A period without holidays leaves the list as it was.
    EXPECT_EQ(dm.GetHolidays(dates, QDate(2024, 7, 1), QDate(2024, 12, 31)), 0);
    EXPECT_EQ(dates.size(), 3);
    EXPECT_TRUE(dm.trYldParams.InTransaction()); // left open for the next call
}

TEST_F(Holidays, OpenCompanyRegulatedElsewhereGetsThatCountrysHolidays)
{
    // Without this flag the country would stay EE, and the same month would give two days instead
    // of the single Finnish one.
    dm.CompanyOpen = true;
    dm.Company.REGUL_RIIGI_KOOD = QStringLiteral("FI");
    QList<QDate> dates;
    EXPECT_EQ(dm.GetHolidays(dates, QDate(2024, 6, 1), QDate(2024, 6, 30)), 1);
    EXPECT_EQ(dates, QList<QDate> { QDate(2024, 6, 21) });
}

TEST_F(Holidays, DatabaseErrorsReachTheCaller)
{
    // SetUp has connected the database, so the query is made to fail here. The error must come
    // through as it is, with nothing added to the list.
    dm.dbMainData.Disconnect();
    QList<QDate> dates;
    EXPECT_THROW(dm.GetHolidays(dates, QDate(2024, 1, 1), QDate(2024, 12, 31)), db::DbError);
    EXPECT_TRUE(dates.isEmpty());
}
