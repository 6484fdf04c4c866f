// The demo's fixed assets as the books hold them: bought from sellers on
// their invoices, the older ones brought over with their depreciation, one
// of them written off.

#include "platform/db/connection.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <cmath>
#include <gtest/gtest.h>

using testsupport::selectRows;

namespace
{

class DemoAssets : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        tmp = std::make_unique<testsupport::TempDir>();
        // The books are only read: the run's demo copied does, where making
        // one of the suite's own took ten seconds of a core.
        const testsupport::CliRun made = testsupport::makeDemo(
            tmp->filePath(QStringLiteral("demo")), tmp->filePath(QStringLiteral("tolvarini.ini")));
        ASSERT_EQ(made.code, 0) << made.err.toStdString() << made.out.toStdString();
        company = std::make_unique<db::Database>();
        admin::setupConnection(*company, tmp->filePath(QStringLiteral("demo/DEMO1.fdb")),
            admin::Login { QStringLiteral("RAAMATUPIDAJA"), QString(), QStringLiteral("ACCOUNTANT") });
        company->Connect();
    }
    static void TearDownTestSuite()
    {
        company.reset();
        tmp.reset();
    }

    void SetUp() override { ASSERT_TRUE(company) << "no demo"; }

    static QList<QVariantList> rows(const QString &sql) { return selectRows(*company, sql); }

    static std::unique_ptr<testsupport::TempDir> tmp;
    static std::unique_ptr<db::Database> company;
};

std::unique_ptr<testsupport::TempDir> DemoAssets::tmp;
std::unique_ptr<db::Database> DemoAssets::company;

// The register at the end of the demo's books, per account and sub-account:
// the cost of the components on the register on their group's asset
// account (on the component's sub-account), their cost less residual value
// on the accumulated depreciation, as a credit.
const char kRegister[]
    = "SELECT G.PV_AKTIVAKONTO, K.ALLKONTO_NUMBER, SUM(S.SOETUSMAKSUMUS) FROM POHIVARA_KOMPONENT K JOIN "
      "POHIVARA P ON P.PV_ID = K.PV_ID JOIN POHIVARA_GRUPP G ON G.PV_GRUPP_KOOD = P.PV_GR_KOOD JOIN "
      "PV_KOMP_SUMMAD(K.PV_KOMP_ID, NULL, 0, NULL) S ON 1=1 WHERE S.ARVEL_KUNI IS NULL GROUP BY 1, 2 "
      "UNION ALL SELECT G.PV_KONTRAAKTIVAKONTO, NULL, -SUM(S.SOETUSMAKSUMUS - S.JAAKVAARTUS) FROM "
      "POHIVARA_KOMPONENT K JOIN POHIVARA P ON P.PV_ID = K.PV_ID JOIN POHIVARA_GRUPP G ON G.PV_GRUPP_KOOD = "
      "P.PV_GR_KOOD JOIN PV_KOMP_SUMMAD(K.PV_KOMP_ID, NULL, 0, NULL) S ON 1=1 WHERE S.ARVEL_KUNI IS NULL "
      "GROUP BY 1";

TEST_F(DemoAssets, TheAssetAccountsHoldTheRegistersCostAndDepreciationAndAWrittenOffAssetNothing)
{
    // The journal's balance of every asset and accumulated-depreciation
    // account, per sub-account.
    QMap<QString, double> books;
    for (const QVariantList &r : rows(QStringLiteral(
             "SELECT TRIM(R.KONTO_NR), R.ALLKONTO_NR, SUM(R.D_SUM - R.K_SUM) FROM KANDE_READ R JOIN "
             "KANDE_HEAD H "
             "ON H.HEAD_ID = R.HEAD_ID WHERE H.STATE = 0 AND R.KONTO_NR IN (SELECT PV_AKTIVAKONTO FROM "
             "POHIVARA_GRUPP UNION SELECT PV_KONTRAAKTIVAKONTO FROM POHIVARA_GRUPP) GROUP BY 1, 2")))
        books[r[0].toString() + QLatin1Char('/') + r[1].toString()] = r[2].toDouble();
    QMap<QString, double> held;
    for (const QVariantList &r : rows(QString::fromLatin1(kRegister)))
        held[r[0].toString().trimmed() + QLatin1Char('/') + r[1].toString()] = r[2].toDouble();
    ASSERT_GE(held.size(), 8);
    for (auto it = books.cbegin(); it != books.cend(); ++it)
        EXPECT_NEAR(it.value(), held.value(it.key()), 0.005) << it.key().toStdString();
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        if (std::abs(it.value()) > 0.005) {
            EXPECT_TRUE(books.contains(it.key())) << it.key().toStdString();
        }
    }
    // The older assets brought their depreciation with them.
    EXPECT_LT(held.value(QStringLiteral("1941/")), -16119.99);

    // The written-off terminals leave nothing on their sub-account.
    const QList<QVariantList> gone = rows(QStringLiteral(
        "SELECT K.ALLKONTO_NUMBER, S.ARVEL_KUNI FROM POHIVARA_KOMPONENT K JOIN POHIVARA P ON P.PV_ID = "
        "K.PV_ID "
        "JOIN PV_KOMP_SUMMAD(K.PV_KOMP_ID, NULL, 0, NULL) S ON 1=1 WHERE P.PV_NIMI = 'Kassaterminalid'"));
    ASSERT_EQ(gone.size(), 1);
    EXPECT_FALSE(gone[0][1].isNull());
    const QString sub = QStringLiteral("1930/") + gone[0][0].toString();
    ASSERT_TRUE(books.contains(sub));
    EXPECT_NEAR(books.value(sub), 0, 0.005);
}

TEST_F(DemoAssets, TheActsEntriesBalanceAndNameOnlySubAccountsOfTheirAccounts)
{
    EXPECT_EQ(
        rows(QStringLiteral(
            "SELECT H.HEAD_ID, SUM(R.D_SUM), SUM(R.K_SUM) FROM KANDE_HEAD H JOIN KANDE_READ R ON R.HEAD_ID = "
            "H.HEAD_ID WHERE H.PARITOLU = 71 AND H.STATE = 0 GROUP BY 1 HAVING SUM(R.D_SUM) <> SUM(R.K_SUM) "
            "OR COUNT(R.D_SUM) < COUNT(*) OR COUNT(R.K_SUM) < COUNT(*)")),
        QList<QVariantList>());
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT R.KONTO_NR, R.ALLKONTO_NR FROM KANDE_READ R JOIN KANDE_HEAD H ON "
                  "H.HEAD_ID = R.HEAD_ID WHERE H.PARITOLU = 71 AND R.ALLKONTO_NR IS NOT NULL AND NOT "
                  "EXISTS (SELECT 1 FROM ALLKONTOD A WHERE A.KONTO_NR = R.KONTO_NR AND "
                  "A.ALLKONTO_NR = R.ALLKONTO_NR)")),
        QList<QVariantList>());
    // Nine acts of acquisition or transition, a write-off and the nine
    // months of depreciation that brought the written-off terminals to
    // nothing before it, every one posted.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT COUNT(*), COUNT(KANDE_HEAD_ID) FROM PV_AKT_HEAD WHERE DELETED IS NULL")),
        (QList<QVariantList> { { 19, 19 } }));
}

// What 2010 holds per seller is what the purchase subledger holds open for
// it, the assets' sellers among them on their invoices.
TEST_F(DemoAssets, PayablesEqualTheSubledgersOpenItemsPerSeller)
{
    const QList<QVariantList> perSeller = rows(QStringLiteral(
        "SELECT R.ALLKONTO_NR, SUM(R.K_SUM - R.D_SUM), (SELECT SUM(COALESCE(S.ARVE_SALDO, 0) - "
        "COALESCE(S.MAKSE_SALDO, 0)) FROM OSTURES_READ_2(NULL, NULL, '2010', R.ALLKONTO_NR, NULL, NULL, 0, "
        "NULL, "
        "NULL, NULL, NULL, 0, 0, NULL, 0) S WHERE S.REA_TYYP IN (21, 22, 23, 3)) FROM KANDE_READ R JOIN "
        "KANDE_HEAD "
        "H ON H.HEAD_ID = R.HEAD_ID WHERE H.STATE = 0 AND R.KONTO_NR = '2010' GROUP BY 1"));
    ASSERT_FALSE(perSeller.isEmpty());
    for (const QVariantList &r : perSeller) {
        EXPECT_FALSE(r[0].isNull()) << "2010 without a seller: " << r[1].toDouble();
        EXPECT_NEAR(r[1].toDouble(), r[2].toDouble(), 0.005) << r[0].toString().toStdString();
    }
    // The warehouse's builder owes for the building on its invoice.
    EXPECT_EQ(
        rows(QStringLiteral(
            "SELECT A.OSTU_VIIDE, SUM(R.K_SUM) FROM KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = R.HEAD_ID "
            "JOIN ARVE A ON A.ARVE_ID = R.ARVE_ID JOIN PARTNER P ON P.PART_ID = A.PART_ID WHERE H.PARITOLU = "
            "71 AND H.STATE = 0 AND P.NIMI = 'Põhjala Ehitus' GROUP BY 1")),
        (QList<QVariantList> { { QStringLiteral("PE-118"), 275000.0 } }));
}

} // namespace
