#pragma once

// Whether a company's books agree with themselves: what the programs
// posted against what each of them keeps (the warehouse's stock value, the
// subledger's open items, the VAT return, the pay cards and orders, the
// asset register, the designed statements). One call gives every identity
// with its two sides, so that a test shows every one that fails at once.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace db
{
class Database;
}

namespace booksagree
{

// One identity. `family` names what is compared and is the same for every
// account, partner or date it is compared for (a test lists the families
// it does not yet expect to hold); `subject` says which of them. Both
// sides are cents unless the family says "rows".
struct Identity {
    QString family;
    QString subject;
    qint64 left = 0;
    qint64 right = 0;
    QString detail;
    // A return computed from per-document tax may stray from the rate
    // times the total by a cent per document.
    qint64 tolerance = 0;

    bool holds() const { return (left > right ? left - right : right - left) <= tolerance; }
    QString text() const;
};

// The accounts whose role the chart does not say. The defaults are those of
// the chart that tolvar-admin installs.
struct Chart {
    QStringList stock { QStringLiteral("1510") };
    QStringList outputVat { QStringLiteral("2210") };
    // Gross pay as the pay cards post it.
    QStringList wageExpense { QStringLiteral("7000"), QStringLiteral("7010") };
    // The pay owed to the employees, which a confirmed card credits with its
    // gross and a confirmed pay order debits with what it paid and withheld.
    QStringList netPayLiability { QStringLiteral("2300") };
};

// The families by the books they look at: the journal itself (balance,
// amounts, whole cents), the stock, the subledger, the VAT return, payroll,
// the asset register and the statements.
enum Parts : unsigned {
    Entries = 1,
    Stock = 2,
    Subledger = 4,
    Vat = 8,
    Payroll = 16,
    Assets = 32,
    Statements = 64,
    EveryPart = 127,
};

// Every identity over the valid books of `company` (the VAT return's and
// the statements' descriptions are read from `common`), at each month end
// and for each month that ends so. The pay of a month is held against the
// pay cards and orders from the month the company's pay opening balances
// begin on: earlier pay came in as history, without them. `parts` leaves
// out the families a caller does not look at (the VAT return's take half
// the time).
QList<Identity> BooksAgree(db::Database &company, db::Database &common, const QList<QDate> &monthEnds,
    const Chart &chart = {}, Parts parts = EveryPart);

// The month ends from the month of `first` to that of `last`.
QList<QDate> MonthEnds(const QDate &first, const QDate &last);

} // namespace booksagree
