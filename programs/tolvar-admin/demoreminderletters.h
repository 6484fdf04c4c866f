#pragma once

class QDate;

namespace db
{
class Transaction;
}

namespace admin
{

// One letter of the first reminder's kind to a debtor with an e-mail
// address, listing what it owes, dated the day the books end or today when
// that comes first: a letter is never dated after the day it was made.
// Company database, after the kind and the subledger.
void fillDemoReminderLetters(db::Transaction &t, const QDate &booksUntil);

} // namespace admin
