#pragma once

#include "common/shell/menutable.h"

#include <QString>
#include <span>

// The three main menus of the warehouse main window as rows: every item
// with its place, caption, command id and design-time state. An item whose
// command is not registered yet is present and disabled.

std::span<const TMenuItem> LaduStartMenuTable(); // AlgMenu
std::span<const TMenuItem> LaduCompanyMenuTable(); // MainMenu1
std::span<const TMenuItem> LaduPictureMenuTable(); // MainMenuDovavIvizarize

// The text of the document-row count box.
QString LaduDocumentCountText(int thisMonth, int lastMonth, int earlier);
