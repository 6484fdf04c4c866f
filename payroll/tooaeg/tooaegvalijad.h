#pragma once

#include <functional>

// Installs the schedule-description list as the finder's chooser of
// descriptions; readOnly gives the reader flag of the open company. Call once
// the payroll finder exists.
void InstallTooAegValijad(std::function<int()> readOnly = {});
