#pragma once

// The trading company's journal entries: the summary books of 2025 and of
// 2026 up to the end of August, the invoices the warehouse does not post and
// their payments, the bank's fees, the pay of the months before the payroll
// program and the entries behind the annual report's notes.

#include "programs/tolvar-admin/demoentries.h"

#include <QList>

namespace admin
{

// Every entry, in the order of their dates.
QList<DemoEntry> demoEntries();

} // namespace admin
