#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// One letter of the first reminder's kind to a debtor with an e-mail
// address, listing what it owes. Company database, after the kind and the
// subledger.
void fillDemoReminderLetters(db::Transaction &t);

} // namespace admin
