/*
 * Builds statements and event chains for the finance registers and runs single SQL statements in a
 * transaction. MakeEditable gives a query its write statements, and KeyFromGenerator then wraps
 * the BeforePost rule that is already there. RunInOwnTransaction makes a transaction only when the
 * caller passes none; RecalcStockBalance goes through it and turns a failure into a message box
 * and false.
 */
#include "common/dbcore/finance.h"

#include "common/dbcore/banks.h"
#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/tablesql.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <optional>

namespace finance
{

QString DateToSQLStr(const QDate &date)
{
    if (!date.isValid()) return QString();
    return db::DateLiteral(date);
}

QString ErrorMessage(const std::exception &e)
{
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&e)) return dbError->message();
    if (const auto *appError = dynamic_cast<const EAppError *>(&e)) return appError->message();
    return QString::fromLocal8Bit(e.what());
}

void MakeEditable(
    db::Query &query, const QString &table, const QStringList &columns, const QStringList &keyColumns)
{
    query.Update = db::TableUpdateSql(table, columns, keyColumns);
    // For the key PANK_ID the condition is "PANK_ID = :PANK_ID"; several key columns are joined
    // with "and", so a refresh looks the row up by its whole key.
    QStringList keys;
    for (const QString &k : keyColumns)
        keys << k + QStringLiteral(" = :") + k;
    query.Update.RefreshSQL
        = QStringLiteral("select %1 from %2 where %3")
              .arg(columns.join(QStringLiteral(", ")), table, keys.join(QStringLiteral(" and ")));
}

void KeyFromGenerator(db::Query &query, const QString &keyField, const QString &generator)
{
    // The present rule is copied into the new handler. A BeforePost assigned later would replace
    // both the rule and the key assignment.
    auto rule = query.BeforePost;
    query.BeforePost = [keyField, generator, rule](db::DataSet &dataSet) {
        if (rule) rule(dataSet);
        db::AssignGeneratedKey(dataSet, keyField, generator);
    };
}

void ChainAfterOpen(db::DataSet &dataSet, const std::function<void(db::DataSet &)> &handler)
{
    // Handlers added one after another run in that order. The new handler is called untested, so
    // it must not be empty.
    auto before = dataSet.AfterOpen;
    dataSet.AfterOpen = [before, handler](db::DataSet &ds) {
        if (before) before(ds);
        handler(ds);
    };
}

} // namespace finance

// --- statements in their own transaction ------------------------------------------

void TdmMainData::RunInOwnTransaction(const QString &sql, db::Database &database,
    db::Transaction *transaction, int *result, const std::function<void(db::SqlStatement &)> &bind)
{
    // A caller's transaction is only used: the caller ends it.
    std::unique_ptr<db::Transaction> own;
    // Locals are destroyed in reverse order: closer, statement, scope, own. The statement is
    // therefore closed before the scope ends, and the scope ends before its transaction object
    // goes.
    std::optional<db::TransactionScope> scope;
    db::Transaction *t = transaction;
    if (!t) {
        own = std::make_unique<db::Transaction>(&database);
        scope.emplace(*own);
        t = own.get();
    }
    db::SqlStatement statement(t);
    // Needed when bind or ExecQuery throws; otherwise the statement is already closed below, ahead
    // of the commit.
    const auto closer = rtl::onScopeExit([&statement] {
        if (statement.Open()) statement.Close();
    });
    statement.setSQL(sql);
    if (bind) bind(statement);
    statement.ExecQuery();
    // Read before the close. The result is the first column of the first row, or 0 when there is
    // no column or no row.
    if (result) *result = statement.FieldCount() > 0 && !statement.Eof() ? statement.AsInteger(0) : 0;
    if (statement.Open()) statement.Close();
    if (scope) scope->commit();
}

// --- stock balances ----------------------------------------------------------------

bool TdmMainData::RecalcStockBalance(int warehouseId, const QDate &date)
{
    QString sql;
    // Warehouse 5 gives CALC_STOCK_BALANCE('dd.mm.yyyy', 5); an id of 0 or less passes NULL in its
    // place.
    if (date.isValid()) {
        sql = QStringLiteral("EXECUTE PROCEDURE CALC_STOCK_BALANCE(") + finance::DateToSQLStr(date)
            + QStringLiteral(", ") + (warehouseId > 0 ? QString::number(warehouseId) : QStringLiteral("NULL"))
            + QLatin1Char(')');
    } else {
        // Without a valid date the stored balances are deleted: those of one warehouse for a
        // positive id, otherwise the whole table.
        sql = QStringLiteral("DELETE FROM STOCK_BALANCE");
        if (warehouseId > 0) sql += QStringLiteral(" WHERE OMA_LADU_ID=") + QString::number(warehouseId);
    }
    try {
        RunInOwnTransaction(sql, dbFirma);
    } catch (const std::exception &e) {
        // An abort travels on to the caller without a box; other exceptions are shown and end here
        // as false.
        if (dynamic_cast<const db::Abort *>(&e)) throw;
        ui::messageBox(ui::mtError, _(QStringLiteral("Laojääkide saldode arvutus")),
            _(QStringLiteral("VIGA:")) + QLatin1Char(' ') + finance::ErrorMessage(e));
        return false;
    }
    return true;
}

bool TdmMainData::RecalcStockBalanceAfterLock(int module, const QDate &lockDate)
{
    if (module != 1 || !WebShopEnabled) return true;
    return RecalcStockBalance(0, lockDate);
}

// --- bank registers and transaction kinds --------------------------------------------

void TBanksModule::Build()
{
    trValuutadMain.Params = db::ReadCommittedNoWait();
    const QStringList generalColumns = { QStringLiteral("PANK_ID"), QStringLiteral("PANGA_KOOD"),
        QStringLiteral("PANGA_NIMI"), QStringLiteral("PANGA_JUR_NIMI"), QStringLiteral("PANGA_AADRESS"),
        QStringLiteral("BIC"), QStringLiteral("RIIGI_KOOD") };
    const auto bicWithoutBlanks = [](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("BIC"))->OnSetText = &TBanksModule::OnSetTextEemaldaTyhikud;
    };

    quPangad.Name = QStringLiteral("quPangad");
    quPangad.setSQL(QStringLiteral("select * from PANGAD order by PANGA_NIMI"));
    // PARTNERTYYPI_AK_NR is added for this query alone, so no write statement of quYldPangad
    // touches that column.
    finance::MakeEditable(quPangad, QStringLiteral("PANGAD"),
        generalColumns + QStringList { QStringLiteral("PARTNERTYYPI_AK_NR") }, { QStringLiteral("PANK_ID") });
    quPangad.BeforePost = [this](db::DataSet &ds) { quPangadBeforePost(ds); };
    finance::KeyFromGenerator(quPangad, QStringLiteral("PANK_ID"), QStringLiteral("GEN_PANGAD_ID"));
    quPangad.AfterOpen = bicWithoutBlanks;

    quYldPangad.Name = QStringLiteral("quYldPangad");
    quYldPangad.setSQL(QStringLiteral("select * from PANGAD order by PANGA_NIMI"));
    finance::MakeEditable(
        quYldPangad, QStringLiteral("PANGAD"), generalColumns, { QStringLiteral("PANK_ID") });
    quYldPangad.BeforePost = [this](db::DataSet &ds) { quYldPangadBeforePost(ds); };
    finance::KeyFromGenerator(quYldPangad, QStringLiteral("PANK_ID"), QStringLiteral("GEN_PANGAD_ID"));
    quYldPangad.AfterOpen = bicWithoutBlanks;
}
