#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// The payroll tax kinds of Estonia as pay orders compute them: each tax's
// base, allowance and tax as stored formulas over the dated pay constants,
// rounded to cents, and the tax-free minimum of the TSD kind of wages.
// Common database, after the pay registers.
void fillDemoPayTaxes(db::Transaction &t);

// How a pay order is posted when it is confirmed: the net paid from the
// bank account and the withheld taxes onto their liability, both out of the
// wages due. Company database, after the pay registers.
void fillDemoPayOrderPosting(db::Transaction &t);

} // namespace admin
