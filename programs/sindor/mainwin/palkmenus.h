#pragma once

#include "common/shell/menutable.h"

#include <span>

// The two main menus of the payroll main window as rows: every item with its
// place, caption, command id and design-time state. An item whose command is
// not registered yet is present and disabled, so that the menu shows what is
// to come.
std::span<const TMenuItem> PalkStartMenuTable(); // mnAlgMenu
std::span<const TMenuItem> PalkCompanyMenuTable(); // mnFirManu
