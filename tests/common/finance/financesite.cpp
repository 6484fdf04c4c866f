/*
 * Builds one installation with two companies on first use, keeps it in a static pointer for the
 * later finance tests, and lets a global test environment delete it after the run. Each test first
 * points the executable directory at that installation, then opens a company through a module of
 * its own. The databases are not rebuilt between tests, so committed rows stay for the later ones.
 */
#include "tests/common/finance/financesite.h"

#include "common/shell/inifiles.h"
#include "tests/support/testsupport.h"

companytest::Installation *FinanceSuite::site = nullptr;

namespace
{

// The installation outlives the suites: making it is the slow part.
class FinanceEnvironment : public ::testing::Environment
{
public:
    void TearDown() override
    {
        delete FinanceSuite::site;
        FinanceSuite::site = nullptr;
    }
};

// GoogleTest takes ownership of the environment, so nothing here deletes it. It is registered
// while statics are initialised, ahead of the test run.
[[maybe_unused]] ::testing::Environment *const financeEnvironment
    = ::testing::AddGlobalTestEnvironment(new FinanceEnvironment);

} // namespace

void FinanceSuite::SetUpTestSuite()
{
    // GoogleTest calls this for each suite derived from the class. They share the one static
    // pointer, so only the first call builds.
    if (site) return;
    site = new companytest::Installation;
    site->commonSql(
        QStringLiteral("INSERT INTO KPLAAN_TYYP (KPLAAN_ID, KPLAAN_NIMI) VALUES ('FIN', 'Finantsplaan')"));
    site->addCompany(QStringLiteral("FIN"), QStringLiteral("fin.fdb"),
        { QStringLiteral(
              "CREATE TABLE LEPING_ISE (LEPING_ID INTEGER NOT NULL PRIMARY KEY, LEPINGU_KLASS SMALLINT, "
              "STATE SMALLINT DEFAULT 0, JOUST_KUUP DATE, TYHIST_KUUP DATE)"),
            QStringLiteral("GRANT ALL ON LEPING_ISE TO ROLE ADMINN, ROLE ACCOUNTANT") },
        QStringLiteral("KPLAAN_ID = 'FIN', VIITE_NR_PIKKUS = 4, KASUTA_LIISINGUT = 1"));
    site->addCompany(
        QStringLiteral("PLAIN"), QStringLiteral("plain.fdb"), {}, QStringLiteral("KPLAAN_ID = 'FIN'"));
}

void FinanceSuite::TearDownTestSuite()
{
}

void FinanceSuite::SetUp()
{
    SetExeDir(site->dir());
}

std::unique_ptr<TdmTolvarMainData> FinanceSuite::openCompany(const QString &code)
{
    auto dm = site->signIn();
    dm->OpenCompany(code, dm->UserName, QString(), QStringLiteral("ADMINN"), 0);
    EXPECT_TRUE(dm->CompanyOpen);
    return dm;
}

void FinanceSuite::companySql(const QString &sql, const QString &file)
{
    site->companySql(file, sql);
}

void FinanceSuite::commonSql(const QString &sql)
{
    site->commonSql(sql);
}

QList<QVariantList> FinanceSuite::rows(TdmTolvarMainData &dm, const QString &sql)
{
    return testsupport::selectRows(dm.dbFirma, sql);
}

QVariant FinanceSuite::value(TdmTolvarMainData &dm, const QString &sql)
{
    const QList<QVariantList> found = rows(dm, sql);
    return found.isEmpty() || found.first().isEmpty() ? QVariant() : found.first().first();
}
