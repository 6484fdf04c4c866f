#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// The print form of reminder letters (document class 14), given to the
// first reminder's kind, and one letter of that kind to a customer with an
// e-mail address, listing two of its sales invoices as unpaid. Company
// database, after the kind and the documents.
void fillDemoReminderLetters(db::Transaction &t);

} // namespace admin
