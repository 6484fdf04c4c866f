#pragma once

// The ledger fact files of the group-reporting export: the month's
// turnovers and balances (AccountingFacts), the open receivables and
// payables split by age, the month's costs per cost centre with an employee
// of it (Human_ResoucesFacts), and the movement of the provision accounts.
// The export run fills the run state and calls one writer per file; each
// writer builds its statement from the month and the settings, so that a
// file needs nothing but the month and the company database.
//
// Every amount is summed in euros at the rate of the month's last day.

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace db
{
class Database;
class Query;
class Transaction;
} // namespace db

// One ageing bucket: due dates from Start to End, both included.
struct TAgeBucket {
    QDate Start;
    QDate End;
};

// How a balance is told apart by age: the part not yet due, then the
// part each bucket takes, newest first, then what none of them covered.
// A bucket that nothing was left for holds no value.
struct TAgeSplit {
    double Net = 0;
    double Undue = 0;
    std::vector<std::optional<double>> Parts;
    std::optional<double> Older;
};

class TGroupLedgerFacts
{
public:
    // Reads through the run's transaction on the company database.
    TGroupLedgerFacts(db::Database *company, db::Transaction *transaction);

    // --- run state, set by the export run ----------------------------------
    QDate PerAlgus; // first day of the month
    QDate PerLopp; // last day of the month
    QString DefaultObjKl; // cost centre of rows without one
    QString ReKontod; // receivable accounts, a filter text
    QString PaKontod; // payable accounts
    QString HrKontod; // cost accounts
    void SetMonth(int year, int month);

    // --- the writers: the number of data rows, 0 when the file was skipped ---
    int ExportAccountingFacts(const QString &fileName);
    int ExportReceivablesFacts(const QString &fileName);
    int ExportPayablesFacts(const QString &fileName);
    int ExportHumanResourcesFacts(const QString &fileName);
    int ExportProvisionsFacts(const QString &fileName);

    // --- the statements ----------------------------------------------------
    QString AccountingFactsSql() const;
    QString ReceivablesFactsSql() const;
    QString PayablesFactsSql() const;
    QString HRFactsSql() const;
    QString ProvisionFactsSql() const;

    // Receivables by months overdue: 0-3, 3-6, 6-9 and 9-12, each three
    // whole months, the newest ending on the period end.
    static std::vector<TAgeBucket> ReceivableBuckets(const QDate &perLopp);
    // Payables by years overdue: 0-1 (twelve months to the period end) and
    // 1-5 (the four years before).
    static std::vector<TAgeBucket> PayableBuckets(const QDate &perLopp);

    // The balance debit - credit split by age. An undue amount above the
    // balance counts only up to it; each bucket takes at most its own
    // amount of what is left.
    static TAgeSplit SplitByAge(
        double debit, double credit, double undue, const std::vector<double> &buckets);

private:
    QString eurSum(const QString &amount) const;
    QString accountCondition(const QString &filterText) const;
    QString partnerJoin(bool subLedgerOnly) const;
    // The receivable and payable statements differ by the side that grows
    // the balance, the grouping and the buckets.
    QString ageSql(const QString &accounts, bool receivables) const;
    int writeFile(const QString &fileName, const QStringList &titles, const std::vector<QStringList> &rows);
    void openQuery(db::Query &query, const QString &sql);

    db::Database *m_company;
    db::Transaction *m_transaction;
};
