#pragma once

#include <functional>

// Installs the payroll registers' lists as the finder's choosers of their
// kinds (pay kinds, suspension kinds, statutory and TSD kinds, vacation
// kinds, work and product units, pay constants and packages, tax kinds of
// pay, the vacation-pay and sick-benefit kinds) and the tax-constant list.
// readOnly gives the reader flag of the open company, which every list
// takes as its read-only flag. Call once the payroll finder and registers
// exist.
void InstallPalgaValijad(std::function<int()> readOnly = {});
