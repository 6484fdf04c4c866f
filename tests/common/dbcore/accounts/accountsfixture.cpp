/*
 * Seeds one shared installation with the general chart and hands each suite a company of its own
 * on it. SetUpTestSuite builds the installation when there is none yet and registers a company;
 * open() then wipes that company's chart tables, runs the test's statements and signs in, and
 * TearDown rolls back what is pending and closes the company. The static site outlives the suites
 * and is released by a global test environment, while code and file name the current suite's
 * company. Statement helpers go through site and work before sign-in; the reading helpers go
 * through dm and need open() first.
 */
#include "tests/common/dbcore/accounts/accountsfixture.h"

#include "common/dbcore/accounts.h"
#include "common/dbcore/generalchart.h"
#include "platform/db/connection.h"

namespace accountstest
{

companytest::Installation *AccountsTest::site = nullptr;
QString AccountsTest::code;
QString AccountsTest::file;

namespace
{

// Not reset between suites, so two suites in one run don't get the same company code or database
// file.
int companyCounter = 0;

// Parents come before the rows that name them: kinds, classes and cash-flow classes, then
// accounts, then the allowed lists, dependents and problem accounts. A new account has to go in
// ahead of the lists that mention it.
const char *const GeneralChart[] = {
    "INSERT INTO K_TYYP (KPLAAN_ID, KT_KOOD, KT_NIMI) VALUES ('EE', 'A', 'Aktiva')",
    "INSERT INTO K_TYYP (KPLAAN_ID, KT_KOOD, KT_NIMI) VALUES ('EE', 'P', 'Passiva')",
    "INSERT INTO K_KLASS (KPLAAN_ID, KL_KOOD, KL_NIMI) VALUES ('EE', '1', 'Käibevara')",
    "INSERT INTO K_KLASS (KPLAAN_ID, KL_KOOD, KL_NIMI) VALUES ('EE', '2', 'Kohustused')",
    "INSERT INTO RV_KLASS (KPLAAN_ID, RVK_ID, NIMI) VALUES ('EE', 'R1', 'Äritegevus')",
    "INSERT INTO RV_KLASS (KPLAAN_ID, RVK_ID, NIMI) VALUES ('EE', 'R2', 'Laekumised')",
    "INSERT INTO RV_KLASS (KPLAAN_ID, RVK_ID, NIMI) VALUES ('EE', 'R3', 'Maksed')",
    "INSERT INTO RV_KLASS (KPLAAN_ID, RVK_ID, NIMI) VALUES ('EE', 'R4', 'Investeeringud')",
    "INSERT INTO KONTOPLAAN (KPLAAN_ID, KONTO_NR, KONTO_NIMI, KT_KOOD, KL_KOOD, AKG_ID, DEFAULT_IN, ARVE_K, "
    "ISIK_K, LEPING_K, PROJEKT_K, AK_K, EMTAK_K, KASUTUSEL_ALATES, DEF_RVK_ID_D) "
    "VALUES ('EE', '1000', 'Kassa', 'A', '1', 0, 1, 1, 2, 3, 2, 1, 3, '2020-01-01', 'R1')",
    "INSERT INTO KONTOPLAAN (KPLAAN_ID, KONTO_NR, KONTO_NIMI, KONTO_NIMI2, KT_KOOD, KL_KOOD, AKG_ID, ARVE_K, "
    "ISIK_K, LEPING_K, PROJEKT_K, AK_K, KASUTUSEL_KUNI, DEF_RVK_ID_D, DEF_RVK_ID_K) "
    "VALUES ('EE', '1200', 'Ostjad', 'Customers', 'A', '1', 2, 3, 2, 2, 2, 3, '2030-12-31', 'R2', 'R3')",
    "INSERT INTO KONTOPLAAN (KPLAAN_ID, KONTO_NR, KONTO_NIMI, KT_KOOD, KL_KOOD, AKG_ID) "
    "VALUES ('EE', '1210', 'Ebatõenäolised nõuded', 'A', '1', 2)",
    "INSERT INTO KONTOPLAAN (KPLAAN_ID, KONTO_NR, KONTO_NIMI, KT_KOOD, KL_KOOD, AKG_ID) "
    "VALUES ('EE', '2000', 'Võlad', 'P', '2', 0)",
    "INSERT INTO KONTOPLAAN (KPLAAN_ID, KONTO_NR, KONTO_NIMI, KT_KOOD, KL_KOOD, AKG_ID) "
    "VALUES ('EE', '3900', 'Viivisetulu', 'P', '2', 0)",
    "INSERT INTO KONTOPLAAN (KPLAAN_ID, KONTO_NR, KONTO_NIMI, KT_KOOD, KL_KOOD, AKG_ID) "
    "VALUES ('EE', '1700', 'Põhivara', 'A', '1', 0)",
    "INSERT INTO LUBATUD_RVK_D (KONTO_NR, KPLAAN_ID, RVK_ID) VALUES ('1000', 'EE', 'R1')",
    "INSERT INTO LUBATUD_RVK_D (KONTO_NR, KPLAAN_ID, RVK_ID) VALUES ('1200', 'EE', 'R2')",
    "INSERT INTO LUBATUD_RVK_K (KONTO_NR, KPLAAN_ID, RVK_ID) VALUES ('1200', 'EE', 'R3')",
    "INSERT INTO LUBATUD_RVK_K (KONTO_NR, KPLAAN_ID, RVK_ID) VALUES ('1200', 'EE', 'R1')",
    "INSERT INTO LUBATUD_RVK_D (KONTO_NR, KPLAAN_ID, RVK_ID) VALUES ('2000', 'EE', 'R4')",
    "INSERT INTO LUBATUD_RVK_K (KONTO_NR, KPLAAN_ID, RVK_ID) VALUES ('1700', 'EE', 'R4')",
    "INSERT INTO SOLTUVAD_KONTOD (KPLAAN_ID, KONTO_NR, SOLTUV_KONTO) VALUES ('EE', '1000', '2000')",
    "INSERT INTO PROBLEEMI_KONTOD (ALGNE_KONTO, PROBLEEMI_KONTO, KPLAAN_ID, SUUND, VIIVISE_TULUKONTO) "
    "VALUES ('1200', '1210', 'EE', 1, '3900')",
    "INSERT INTO POHIVARA_GRUPP (PV_GRUPP_KOOD, KPLAAN_ID, PV_GRUPP_NIMI, PV_AKTIVAKONTO) "
    "VALUES ('MASIN', 'EE', 'Masinad', '1700')",
};

// The installation goes with the test program.
class InstallationEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { AccountsTest::ReleaseInstallation(); }
};

// Registered during static initialization, so it is in place before the tests run. GoogleTest owns
// the object and deletes it, so nothing here may.
[[maybe_unused]] ::testing::Environment *const environment
    = ::testing::AddGlobalTestEnvironment(new InstallationEnvironment);

} // namespace

// Deleting null is harmless, so this also works when no suite has built an installation. Clearing
// the pointer lets a later SetUpTestSuite build a fresh one.
void AccountsTest::ReleaseInstallation()
{
    delete site;
    site = nullptr;
}

// Runs once per derived fixture suite, not per test. The chart statements are plain inserts, so
// they run only together with a new installation.
void AccountsTest::SetUpTestSuite()
{
    if (!site) {
        site = new companytest::Installation;
        for (const char *sql : GeneralChart)
            site->commonSql(QString::fromUtf8(sql));
    }
    // Pads the counter to three digits: the first suite gets A001 with file a001.fdb, the twelfth
    // A012 with a012.fdb.
    code = QStringLiteral("A%1").arg(++companyCounter, 3, 10, QLatin1Char('0'));
    file = code.toLower() + QStringLiteral(".fdb");
    site->addCompany(code, file, {}, QStringLiteral("KPLAAN_ID = 'EE'"));
}

namespace
{

// The reverse of the insert order: entries and sub-accounts go first, then the allowed lists, and
// accounts before the classes and kinds they refer to.
const char *const EmptyChart[]
    = { "DELETE FROM KANDE_READ", "DELETE FROM ALLKONTOD", "DELETE FROM ALLKONTO_GR_NUMBRID",
          "DELETE FROM ALLKONTO_NUMBRID", "DELETE FROM LUBATUD_RVK_D", "DELETE FROM LUBATUD_RVK_K",
          "DELETE FROM KONTOPLAAN", "DELETE FROM RV_KLASS", "DELETE FROM K_TYYP", "DELETE FROM K_KLASS" };

} // namespace

// Does nothing for a test that has not opened a company. A derived fixture that overrides this
// must still call it, or pending work and the open company stay behind.
void AccountsTest::TearDown()
{
    if (dm) {
        // Pointers, so the loop acts on the module's own transactions. They are ended before
        // CloseCompany, and uncommitted changes of a test are dropped with them.
        for (db::Transaction *t :
            { &dm->trBaasAndmed, &dm->trBuild, &dm->GeneralChart->trKontoplaan, &dm->Accounts->trValiKonto })
            if (t->InTransaction()) t->Rollback();
        dm->CloseCompany();
        dm.reset();
    }
}

// Data is prepared before sign-in, so the module opens the company with the test's rows already
// there. A failed ASSERT returns only from open(); when SetUp made the call, GoogleTest then skips
// the test body.
void AccountsTest::open(const QStringList &statements, const QString &user, const QString &role)
{
    for (const char *sql : EmptyChart)
        companySql(sql);
    for (const QString &sql : statements)
        companySql(sql);
    dm = site->signIn(user, role);
    dm->OpenCompany(code, dm->UserName, QString(), role, 0);
    ASSERT_TRUE(dm->CompanyOpen);
}

void AccountsTest::companySql(const QString &sql) const
{
    site->companySql(file, sql);
}

void AccountsTest::commonSql(const QString &sql) const
{
    site->commonSql(sql);
}

QList<QVariantList> AccountsTest::companyRows(const char *sql) const
{
    return testsupport::selectRows(dm->dbFirma, QString::fromUtf8(sql));
}

QStringList AccountsTest::companyColumn(const char *sql) const
{
    return testsupport::selectColumn(dm->dbFirma, QString::fromUtf8(sql));
}

QStringList AccountsTest::commonColumn(const char *sql) const
{
    return testsupport::selectColumn(dm->dbMainData, QString::fromUtf8(sql));
}

} // namespace accountstest
