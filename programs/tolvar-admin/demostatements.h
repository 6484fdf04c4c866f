#pragma once

#include <QString>

namespace db
{
class Transaction;
}

namespace admin
{

// The balance sheet and the income statement that every company of the
// chart kind gets from the common database: the demo's general statements.
constexpr int DemoBalanceSheetId = 1;
constexpr int DemoIncomeStatementId = 2;

// Writes both into ARU_TIITEL of the common database.
void fillDemoStatements(db::Transaction &t, const QString &chartKind);

} // namespace admin
