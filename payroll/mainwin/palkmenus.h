#pragma once

#include <span>

// The two main menus of the payroll main window as data: every item with its
// place, caption, handler and design-time state. TfmMainPalk builds its menus
// from these tables; an item whose handler the window does not run yet is
// present and disabled, so that the menu shows what is to come.

enum TPalkMenuFlag : unsigned {
    pmSubmenu = 1u << 0,
    pmHidden = 1u << 1, // hidden at design time; the company choice may show it
    pmDisabled = 1u << 2, // disabled whatever runs it
};

struct TPalkMenuItem {
    int Level = 0; // 0 a top-level menu, 1 an item of it, 2 an item of its submenu ...
    const char *Name = ""; // the item's objectName, unique over both menus
    const char *Caption = ""; // "&" marks the accelerator
    const char *Handler = ""; // the handler its click runs; empty: none
    unsigned Flags = 0;
    int Group = 0; // the merge group of a top-level menu
    const char *Hint = "";
};

std::span<const TPalkMenuItem> PalkStartMenuTable(); // mnAlgMenu
std::span<const TPalkMenuItem> PalkCompanyMenuTable(); // mnFirManu
