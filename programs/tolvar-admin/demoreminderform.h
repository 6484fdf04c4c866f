#pragma once

#include <QByteArray>

namespace db
{
class Transaction;
}

namespace admin
{

// The company's print form of the reminder letters (document class 14): the
// company and the debtor above, the letter's unpaid invoices with what is
// still owed on each, and the total owed below them.
QByteArray demoReminderForm();

// Stores that form in the company database and makes it the form of the
// demo's letter kind MK1 (every language falls back to it); after
// fillDemoReminders.
void fillDemoReminderForm(db::Transaction &t);

} // namespace admin
