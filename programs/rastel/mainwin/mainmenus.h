#pragma once

#include "common/shell/menutable.h"

#include <QDate>
#include <QString>
#include <QUrl>
#include <functional>
#include <span>

// The three main menus of the finance main window as rows of the shell's
// TMenuItem: every item with its place, caption, command id and design-time
// state, and in Rule the read-only rule (TListReadOnly) of the register list
// its command opens. TfmMain::CreateMenus builds the menus from these tables
// with the commands of TfmMain::Commands(); the ids say which command an item
// runs, also for commands whose window a later module brings.

// The read-only argument a register list gets when a menu opens it.
enum class TListReadOnly {
    None, // not a register list: the window or the finder checks for itself
    Never, // always writable
    ReaderLevel, // the main window's reader level
    ReaderOrNoCompanyRights, // the reader level; forced on when the company role is not "ADMINN" and the user
                             // is no own employee
    ClientManagerEdits, // writable for a client manager, otherwise the reader level
    ReaderOrNoSqlAdmin, // the reader level; forced on when the connection's SQL role is not "ADMINN"
    NoSqlAdmin, // read-only unless the connection's SQL role is "ADMINN"
};

// What decides the read-only argument.
struct TListRights {
    int ReadOnly = 0; // the main window's FReadOnly
    int ClientManager = 0; // the main window's FClientManager
    QString CompanyRole; // the user's role in the open company
    bool OwnEmployee = false; // the user is marked as an own employee
    bool SqlAdmin = false; // the common database connection runs under "ADMINN"
};

// The read-only argument for the rule; a rule of None answers the reader
// level, never anything more permissive.
int ListReadOnlyFor(TListReadOnly rule, const TListRights &rights);

// The item tables in menu order; names are unique over all three.
std::span<const TMenuItem> StartMenuTable(); // mnAlgMenu
std::span<const TMenuItem> CompanyMenuTable(); // mnFirManu
std::span<const TMenuItem> ReaderMenuTable(); // mnLugejaMenyy
// The row of an item or of the first item bound to a handler; none when
// there is no such row.
const TMenuItem *FindMenuItem(const QString &name);
const TMenuItem *FindMenuHandler(const QString &handler);

// The merge group of a top-level menu with the menus of MDI children: 1
// "&Dokument", 2 "Baasa&ndmed", 3 "Kanded", 4 the report, supplement,
// information-system and window menus, 5 "&Välju", else 0.
int MenuGroupIndex(const QString &topMenuName);

// Last month, from its first to its last day, seen from the day.
void ProposeLastMonth(const QDate &today, QDate &first, QDate &last);

// The text of the document-row count box.
QString DocumentCountText(int thisMonth, int lastMonth, int earlier);

// The address of the user guides: "UserGuidesUrl" of section "Main" in the
// shared settings file, else the product's guide address, else its home
// page.
QString UserGuidesAddress();

// The system's "open" action for the user guides; tests replace it.
extern std::function<bool(const QUrl &)> OpenUserGuidesUrl;

// Opens the report "Perioodil tehtud kandeid / kanderidu" for a period and
// shows it. The journal desktop installs it with its windows; while none is
// installed "Loenda perioodi kanded / read" stays disabled.
extern std::function<void(const QDate &first, const QDate &last)> ShowTehtudKandeidRidu;
