#pragma once

#include <QList>
#include <QStringList>

namespace db
{
class Transaction;
}

namespace admin
{

// The Estonian rates of 2024 to 2026 that gross from net and the pay cards
// read besides the income tax: the employee's contributions and the yearly
// tax-free income with its bounds. Common database; a value already there
// for its day stays.
void fillDemoEmployeeRates(db::Transaction &t);

// The trading company's staff: ten employees beside the two of the tax
// returns, every one with a card, a sub-account, a pay account, a pay
// package and an application for the tax-free income; the two get their
// pay account, package and application as well. Company database, after
// the persons and the pay registers.
void fillDemoEmployees(db::Transaction &t, const QStringList &personAccounts);

// The ids of the whole staff, the two of the tax returns first, every one
// with a pay package from before the demo's pay months.
QList<int> demoStaff();

// The id of the employee whose pay the net-to-gross figures are checked
// on: in the funded pension, applied for the tax-free income, paid monthly.
constexpr int DemoCalculatorPerson = 3;

} // namespace admin
