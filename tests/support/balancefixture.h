#pragma once

// What the tests of the balance reports (the turnover sheet and the
// receivables report) share: entries seeded with their rows, the five
// amounts of a balance row, and the texts of a prepared print.

#include "platform/db/field.h"
#include "platform/report/report.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <ostream>

namespace balancetest
{

// A posted (or other) version of an entry with its rows. A row is
// "account, currency, debit, credit, debit in currency, credit in currency,
// explanation", with the sub-account after the account when subAccounts.
inline QStringList entrySeed(
    int headId, int number, int state, const char *date, const QStringList &rows, bool subAccounts = false)
{
    QStringList out;
    out << QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, DOK_TYYP, "
                          "DOK_TEG_NR, KANDE_SELGITUS, PVAL_KOOD) VALUES (%1, %2, 1, %3, '%4', 'MEM', 'D%2', "
                          "'Kanne %2', 'EUR')")
               .arg(headId)
               .arg(number)
               .arg(state)
               .arg(QLatin1String(date));
    const QString columns
        = subAccounts ? QStringLiteral("KONTO_NR, ALLKONTO_NR") : QStringLiteral("KONTO_NR");
    int rowId = headId * 10;
    for (const QString &row : rows)
        out << QStringLiteral(
            "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_NR, VERSIOON, KANDE_KUUP, "
            "DOK_TYYP, PVAL_KOOD, %1, VAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, "
            "REA_SELGITUS) VALUES (%2, %3, %4, %5, 1, '%6', 'MEM', 'EUR', %7)")
                   .arg(columns)
                   .arg(++rowId)
                   .arg(headId)
                   .arg(state)
                   .arg(number)
                   .arg(QLatin1String(date), row);
    return out;
}

// Opening balance, debit and credit turnover, period and closing balance.
struct Amounts {
    double opening, debit, credit, period, closing;
    bool operator==(const Amounts &o) const
    {
        return opening == o.opening && debit == o.debit && credit == o.credit && period == o.period
            && closing == o.closing;
    }
};

inline std::ostream &operator<<(std::ostream &os, const Amounts &a)
{
    return os << a.opening << "/" << a.debit << "/" << a.credit << "/" << a.period << "/" << a.closing;
}

// Every text of the prepared report, page by page, printed at a fixed time.
inline QStringList reportTexts(report::Report &r)
{
    r.PrintTime = QDateTime(QDate(2024, 3, 1), QTime(12, 0));
    r.Prepare();
    QStringList out;
    for (int i = 0; i < r.PageCount(); ++i)
        for (const report::TextRecord &t : r.Page(i).Texts)
            out << t.Text;
    return out;
}

inline QString money(double value)
{
    return db::formatFloat(QStringLiteral("#,##0.00"), value);
}

} // namespace balancetest
