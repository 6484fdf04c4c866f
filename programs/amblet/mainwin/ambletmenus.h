#pragma once

#include "common/shell/menutable.h"

#include <span>

// Amblet's two main menus as rows: every item with its place, caption,
// command id and design-time state.
std::span<const TMenuItem> AmbletStartMenuTable(); // mnAlgMenu
std::span<const TMenuItem> AmbletCompanyMenuTable(); // mnFirManu
