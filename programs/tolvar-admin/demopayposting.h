#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// The posting descriptions of the payroll transaction kinds (PALK of the
// pay cards, PALGAORD of the pay orders), so that a confirmed card or order
// has its journal entry: company database, after the payroll registers. A
// kind that has a description already gets these in its place.
void fillDemoPayPosting(db::Transaction &t);

} // namespace admin
