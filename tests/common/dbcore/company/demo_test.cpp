#include "common/dbcore/firlink.h"
#include "common/dbcore/maindata.h"
#include "common/shell/inifiles.h"
#include "platform/db/dberror.h"
#include "programs/tolvar-admin/admin.h"

#include "tests/support/testsupport.h"

#include <QDir>
#include <gtest/gtest.h>

// The demo that `tolvar-admin demo` makes: every demo user opens every demo
// company of theirs, under the role the common database names.
TEST(DemoInstallation, DemoCompaniesOpen)
{
    testsupport::TempDir dir;
    SetExeDir(dir.path());
    // The run's demo copied into a folder of its own (a folder that exists
    // would have it made anew): what opens is what the command made.
    const testsupport::CliRun made
        = testsupport::makeDemo(dir.filePath(QStringLiteral("demo")), GetIniFileName());
    ASSERT_EQ(made.code, 0) << made.err.toStdString() << made.out.toStdString();
    TIniFile ini(GetIniFileName());

    const struct {
        const char *user;
        const char *role; // in the company database and at sign-in alike
        const char *company;
        bool warehouse;
        bool payroll;
        QDate financeLock;
    } cases[] = {
        { "ADMIN", "ADMINN", "DEMO1", true, true, QDate(2022, 12, 31) },
        { "ADMIN", "ADMINN", "DEMO2", false, true, QDate() },
        { "RAAMATUPIDAJA", "ACCOUNTANT", "DEMO1", true, true, QDate(2022, 12, 31) },
        { "RAAMATUPIDAJA", "ACCOUNTANT", "DEMO2", false, true, QDate() },
        { "LUGEJA", "READER", "DEMO1", true, true, QDate(2022, 12, 31) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + c.company);
        TdmTolvarMainData dm;
        dm.MainServer = ini.ReadString(QStringLiteral("Main"), QStringLiteral("MainServer"), QString());
        dm.MainDatabase = ini.ReadString(QStringLiteral("Main"), QStringLiteral("MainDatabase"), QString());
        dm.MainCS = ini.ReadString(QStringLiteral("Main"), QStringLiteral("MainCS"), QString());
        dm.DataDir = ini.ReadString(QStringLiteral("Main"), QStringLiteral("DataDir"), QString());
        dm.dbMainData.DatabaseName = dm.MainDatabase;
        dm.dbMainData.Params = QStringList { QStringLiteral("user_name=") + QLatin1String(c.user),
            QStringLiteral("sql_role_name=") + QLatin1String(c.role),
            QStringLiteral("lc_ctype=") + dm.MainCS };
        dm.dbMainData.Connect();
        EXPECT_EQ(dm.dbMainData.currentRole(), QString::fromLatin1(c.role));
        dm.UserName = QString::fromLatin1(c.user);

        dm.OpenCompany(
            QString::fromLatin1(c.company), dm.UserName, QString(), QString::fromLatin1(c.role), 0);
        ASSERT_TRUE(dm.CompanyOpen);
        EXPECT_EQ(dm.dbFirma.currentRole(), QString::fromLatin1(c.role));
        EXPECT_EQ(dm.CompanyCharset, QStringLiteral("UTF8"));
        EXPECT_EQ(dm.UsesWarehouse, c.warehouse);
        EXPECT_EQ(dm.UsesPayroll, c.payroll);
        EXPECT_TRUE(dm.UsesSubledger);
        EXPECT_TRUE(dm.FinanceUseFull);
        EXPECT_EQ(dm.RegulationCountryKind, 0);
        EXPECT_EQ(dm.CompanyManager, QStringLiteral("ADMIN"));
        EXPECT_FALSE(dm.Company.FIR_KOGUNIMI.isEmpty());
        EXPECT_EQ(dm.ModuleLockDates[0], c.financeLock);
        ASSERT_TRUE(dm.FirLink);
        EXPECT_FALSE(dm.FirLink->IsLoaded());
        // The embedded engine keeps the grants as a server does: the reader
        // reads the chart and may change none of it.
        EXPECT_FALSE(testsupport::selectColumn(dm.dbFirma, QStringLiteral("SELECT COUNT(*) FROM KONTOPLAAN"))
                         .isEmpty());
        bool refused = false;
        try {
            testsupport::executeSql(
                dm.dbFirma, QStringLiteral("UPDATE KONTOPLAAN SET KONTO_NIMI = KONTO_NIMI"));
        } catch (const db::DbError &e) {
            refused = e.gdsCode() == db::gds::no_priv;
        }
        EXPECT_EQ(refused, qstrcmp(c.role, "READER") == 0);
        dm.CloseCompany();
    }
    SetExeDir(QString());
}
