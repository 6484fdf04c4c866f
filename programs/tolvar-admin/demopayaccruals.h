#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// The posting description of the vacation-pay accrual kind (PUHKERALD, the
// company setting PUHK_TASU_ERALD_TEH_LIIK), so that the month's accruals
// reach the journal: company database, after the payroll registers.
void fillDemoPayAccruals(db::Transaction &t);

} // namespace admin
