#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace db
{
class Transaction;
}

namespace admin
{

// The general statement of a credit institution's loan portfolio that the
// demo's supervisor report rows read; its row 40 is the total of the
// consumer-credit claims.
constexpr int DemoFiPortfolioStatementId = 5;

// The supervisor's balance sheet and income statement of the chart kind,
// each row valued by a sum of the demo's general statements, and the
// portfolio statement itself: common database.
void fillDemoFiReports(db::Transaction &t, const QString &chartKind);

// What a leasing company keeps beside its journal for the supervisor's
// consumer-credit reports: the accounts and the cash-flow code those
// reports read with the company parameters naming them, three consumers
// with their sub-accounts, their credit contracts with payment schedules
// and interest history: company database.
void fillDemoLeasing(db::Transaction &t);

// One row of a leasing company's entry; the rows of a contract's claims
// carry the contract and the consumer's sub-account.
struct DemoFiRow {
    QString account;
    double debit;
    double credit;
    QString text;
    int subAccount = 0;
    int contract = 0;
    QDate due = {};
    QString cashFlow = {};
};
struct DemoFiEntry {
    QDate date;
    int document;
    QString partner;
    QString text;
    QList<DemoFiRow> rows;
};
// The books of the leasing company from its opening at the start of 2025
// to the middle of December 2026: its capital and bank loan, the credits
// paid out, the repayments, a consumer's instalments falling overdue with a
// collection fee, a claim written off, and the office costs.
QList<DemoFiEntry> demoFiEntries();

} // namespace admin
