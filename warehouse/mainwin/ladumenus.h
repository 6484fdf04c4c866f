#pragma once

#include <QString>
#include <span>

// The three main menus of the warehouse main window as data: every item
// with its place, caption, handler and design-time state. TfmMainLadu builds
// its menus from these tables; an item whose handler the window does not run
// yet is present and disabled.

enum TLaduMenuFlag : unsigned {
    lmSubmenu = 1u << 0,
    lmHidden = 1u << 1, // hidden at design time; the company choice may show it
    lmDisabled = 1u << 2, // disabled at design time
    lmSeparator = 1u << 3,
};

struct TLaduMenuItem {
    int Level = 0; // 0 a top-level menu, 1 an item of it, 2 an item of its submenu ...
    const char *Name = ""; // the item's objectName, unique over the three menus
    const char *Caption = ""; // "&" marks the accelerator
    const char *Handler = ""; // the published handler its click runs; empty: none
    unsigned Flags = 0;
    int Group = 0; // the merge group of a top-level menu with the children's menus
    const char *Shortcut = ""; // in QKeySequence's portable form
};

std::span<const TLaduMenuItem> LaduStartMenuTable(); // AlgMenu
std::span<const TLaduMenuItem> LaduCompanyMenuTable(); // MainMenu1
std::span<const TLaduMenuItem> LaduPictureMenuTable(); // MainMenuDovavIvizarize

// The text of the document-row count box.
QString LaduDocumentCountText(int thisMonth, int lastMonth, int earlier);
