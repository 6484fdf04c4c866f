#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// The payroll rule set of the installation: the contract suspension
// kinds, the kinds of pay of the Wages Act, the TSD kinds with their tax kinds and accounts, the pay kinds
// with their accounts and derived kinds, and the payroll tax kinds of Estonia with their formulas and order:
// common database.
void fillDemoPayRegistersCommon(db::Transaction &t);

// A company's payroll registers: work and product units, vacation kinds, the dated pay constants of 2024 to
// 2026, the pay packages with their formulas, the payroll transaction kinds and the payroll settings: company
// database.
void fillDemoPayRegisters(db::Transaction &t);

} // namespace admin
