/*
 * Runs the main data module's own-transaction helper and its stock recalculation against a company
 * database. Each test starts from three rows, two for warehouse 5 and one for warehouse 6, and
 * judges a call by how many rows are left. Recalculation here empties the balances it covers, so a
 * count that drops to zero shows that it ran.
 */
#include "tests/common/dbcore/finance/financesite.h"

#include "platform/db/dberror.h"
#include "platform/ui/scripteduiservice.h"

namespace
{

class StockBalances : public FinanceSuite
{
protected:
    void SetUp() override
    {
        FinanceSuite::SetUp();
        companySql(QStringLiteral("DELETE FROM STOCK_BALANCE"));
        for (int warehouse : { 5, 5, 6 })
            companySql(QStringLiteral("INSERT INTO STOCK_BALANCE (OMA_LADU_ID, KOGUS) VALUES (%1, 1)")
                           .arg(warehouse));
        dm = openCompany();
    }
    void TearDown() override { dm.reset(); }
    // Zero means no filter, so the call without an argument counts the rows of all warehouses.
    int balances(int warehouse = 0)
    {
        return value(*dm,
            QStringLiteral("SELECT COUNT(*) FROM STOCK_BALANCE")
                + (warehouse ? QStringLiteral(" WHERE OMA_LADU_ID = %1").arg(warehouse) : QString()))
            .toInt();
    }
    std::unique_ptr<TdmTolvarMainData> dm;
};

} // namespace

TEST_F(StockBalances, OwnTransactionCommitsAndRollsBack)
{
    // Starts at -1 so that the 2 can only come from the call.
    int result = -1;
    dm->RunInOwnTransaction(QStringLiteral("SELECT COUNT(*) FROM STOCK_BALANCE WHERE OMA_LADU_ID = 5"),
        dm->dbFirma, nullptr, &result);
    EXPECT_EQ(result, 2);
    // A query without rows stores 0, replacing the 2 left by the call before.
    dm->RunInOwnTransaction(QStringLiteral("SELECT OMA_LADU_ID FROM STOCK_BALANCE WHERE OMA_LADU_ID = 99"),
        dm->dbFirma, nullptr, &result);
    EXPECT_EQ(result, 0);

    // A given transaction stays active and uncommitted.
    db::Transaction given(&dm->dbFirma);
    given.StartTransaction();
    dm->RunInOwnTransaction(
        QStringLiteral("DELETE FROM STOCK_BALANCE WHERE OMA_LADU_ID = 6"), dm->dbFirma, &given);
    EXPECT_TRUE(given.InTransaction());
    // The count reads outside the given transaction, so the deleted row is still there for it.
    EXPECT_EQ(balances(6), 1);
    given.Rollback();

    // An error leaves no work of the statement behind.
    EXPECT_THROW(
        dm->RunInOwnTransaction(QStringLiteral("UPDATE STOCK_BALANCE SET OMA_LADU_ID = NULL"), dm->dbFirma),
        db::DbError);
    EXPECT_EQ(balances(), 3);
}

TEST_F(StockBalances, RecalculationAndDeletion)
{
    ui::ScriptedScope boxes;
    EXPECT_TRUE(dm->RecalcStockBalance(5, QDate()));
    EXPECT_EQ(balances(5), 0);
    EXPECT_EQ(balances(6), 1);
    // Warehouse 0 stands for all of them: the row of warehouse 6, untouched by the call for 5,
    // goes now.
    EXPECT_TRUE(dm->RecalcStockBalance(0, QDate(2021, 3, 31)));
    EXPECT_EQ(balances(), 0);
    EXPECT_TRUE(boxes->shown().empty());

    // The procedure's error is shown after "VIGA:".
    companySql(
        QStringLiteral("CREATE OR ALTER PROCEDURE CALC_STOCK_BALANCE (KUUPAEV DATE, OMA_LADU_ID INTEGER) AS "
                       "BEGIN EXCEPTION E_FINANTS 'Laoseis katki'; END"));
    // The database exception becomes a false result and one message box; it does not reach the
    // caller.
    EXPECT_FALSE(dm->RecalcStockBalance(5, QDate(2021, 3, 31)));
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Laojääkide saldode arvutus"));
    EXPECT_TRUE(boxes->last().text.startsWith(QLatin1String("VIGA: "))) << boxes->last().text.toStdString();
    EXPECT_TRUE(boxes->last().text.contains(QLatin1String("Laoseis katki")));
}

TEST_F(StockBalances, OnlyAWarehouseLockOfAWebShopRecalculates)
{
    // Without the web shop no module recalculates, not even 1, and the result is still true.
    for (int module : { 0, 1, 2, 3 })
        EXPECT_TRUE(dm->RecalcStockBalanceAfterLock(module, QDate()));
    EXPECT_EQ(balances(), 3);
    dm->WebShopEnabled = true;
    EXPECT_TRUE(dm->RecalcStockBalanceAfterLock(2, QDate()));
    EXPECT_EQ(balances(), 3);
    EXPECT_TRUE(dm->RecalcStockBalanceAfterLock(1, QDate())); // a lock cleared to no date
    EXPECT_EQ(balances(), 0);
}
