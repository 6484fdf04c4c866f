#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// A company's schedule description that a bookkeeper can give the demo's
// employees: the working week from Monday to Friday, 8 to 17 with an hour's
// lunch, the weekend free and public holidays free; and the demo's employees
// in the person register that schedules name: company database.
void fillDemoWorkingTime(db::Transaction &t);

} // namespace admin
