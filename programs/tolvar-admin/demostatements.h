#pragma once

#include <QByteArray>
#include <QString>

#include <span>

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

namespace statementrows
{

enum RowFlag {
    Bold = 1,
    Italic = 2,
    Negate = 4, // the row's sign flag: credit balances shown as positive
    HideZeros = 8, // a line the company may not have
    TitleRow = 16,
    ByAccount = 32, // one detail line per account, to drill down into
};

struct StatementRow {
    int nr;
    const char *text;
    const char *accounts;
    const char *sum1; // the period
    const char *sum2; // the comparison period
    int flags;
    const char *vatCodes = nullptr; // only journal rows with these VAT codes
};

} // namespace statementrows

// The stored description of a general statement made of the rows.
QByteArray demoStatementBytes(const QString &name, std::span<const statementrows::StatementRow> rows);

// Stores a general statement of the chart kind under a fixed id and keeps
// the id generator past it.
void storeGeneralStatement(
    db::Transaction &t, int id, const QString &name, const QByteArray &bytes, const QString &chartKind);

} // namespace admin
