#pragma once

// The trading company's bank statement: the camt.053 file of the days
// after the books end, the two kinds its lines are posted by and the
// statement names the bank has taught.

#include <QByteArray>
#include <QDate>
#include <QString>

namespace db
{
class Transaction;
}

namespace admin
{

// The statement's file in the demo folder.
inline constexpr char kStatementFile[] = "pangavaljavote.xml";

// The balance an account holds in the company's books up to a day, with
// what the programs' modules posted on top of the demo's own entries.
qint64 postedBalanceCents(const QString &companyPath, const QString &account, const QDate &until);
// A camt.053.001.02 statement of the company's own account for the days
// after the last booked one, opening at the balance given.
QByteArray demoStatement(qint64 opening);
// The cash flows, the two kinds with their descriptions, and the statement
// names of the partners the bank has paid or been paid by before.
void fillStatementPosting(db::Transaction &t);
// The statement definition that registering the import library made takes
// incoming lines as receipts and outgoing ones as payments.
void linkStatementKinds(const QString &path);

} // namespace admin
