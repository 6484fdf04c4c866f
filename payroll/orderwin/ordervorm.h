#pragma once

// The print form of a pay order as a payroll accountant reads it: who pays
// whom for which period, the pay by pay kind, the deductions, each tax
// withheld with its base, tax-free income, taxed sum and rate, the net to
// pay and the employer's taxes. The demo stores it as the form of its pay
// order kind; a company may store it for its own kind and change it in the
// designer.

#include <QByteArray>

namespace orderwin
{

QByteArray PalgaorderiTrykivorm();

} // namespace orderwin
