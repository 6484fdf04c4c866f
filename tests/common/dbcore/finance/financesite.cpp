/*
 * Builds the installation for the finance tests and opens its companies. The chart row goes into
 * the common database first, because both company rows name it by KPLAAN_ID. Only FIN gets the
 * extra schema, so HasContracts is true there and false in PLAIN.
 */
#include "tests/common/dbcore/finance/financesite.h"

#include "common/shell/inifiles.h"

void FinanceSuite::makeCompanies()
{
    commonSql(
        QStringLiteral("INSERT INTO KPLAAN_TYYP (KPLAAN_ID, KPLAAN_NIMI) VALUES ('FIN', 'Finantsplaan')"));
    const QStringList leasing = {
        QStringLiteral(
            "CREATE TABLE LEPING_ISE (LEPING_ID INTEGER NOT NULL PRIMARY KEY, LEPINGU_KLASS SMALLINT, "
            "STATE SMALLINT DEFAULT 0, JOUST_KUUP DATE, TYHIST_KUUP DATE)"),
        QStringLiteral("GRANT ALL ON LEPING_ISE TO ROLE ADMINN, ROLE ACCOUNTANT"),
    };
    addCompany({ .code = QStringLiteral("FIN"),
        .file = QStringLiteral("fin.fdb"),
        .row = QStringLiteral("KPLAAN_ID = 'FIN', VIITE_NR_PIKKUS = 4, KASUTA_LIISINGUT = 1"),
        .schema = leasing });
    addCompany({ .code = QStringLiteral("PLAIN"),
        .file = QStringLiteral("plain.fdb"),
        .row = QStringLiteral("KPLAAN_ID = 'FIN'") });
}

void FinanceSuite::SetUp()
{
    SetExeDir(site->dir());
}

std::unique_ptr<TdmTolvarMainData> FinanceSuite::openCompany(const QString &code)
{
    auto dm = site->openCompany(code);
    // Not fatal: a company that stayed closed fails the test, but the module is still returned.
    EXPECT_TRUE(dm->CompanyOpen);
    return dm;
}
