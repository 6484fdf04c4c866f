#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>

class QAction;
class QMenuBar;
class QToolBar;
class QWidget;

// A program's menus as data: each main window keeps its tables of these
// rows and the builder below makes the menus of them. A row names the
// command its click runs by id; the program registers the command under that
// id (TCommandRegistry), so a new command is one row and one registration.

enum TMenuItemFlag : unsigned {
    mfSubmenu = 1u << 0,
    mfHidden = 1u << 1, // hidden at design time; the company choice may show it
    mfDisabled = 1u << 2, // disabled whatever runs it
    mfSeparator = 1u << 3,
};

struct TMenuItem {
    int Level = 0; // 0 a top-level menu, 1 an item of it, 2 an item of its submenu ...
    const char *Name = ""; // the item's objectName, unique over the program's menus
    const char *Caption = ""; // "&" marks the accelerator
    const char *Command = ""; // the id of the command its click runs; empty: none
    unsigned Flags = 0;
    int Group = 0; // the merge group of a top-level menu with the children's menus
    const char *Hint = "";
    const char *Shortcut = ""; // in QKeySequence's portable form
    // The program's own value for the command, which the builder leaves
    // alone (Rastel: the read-only rule of the register list it opens).
    int Rule = 0;
};

// The commands of one program by id. A command gets the main window it runs
// for; a program's window registers its own, and the libraries above the
// window register theirs before it builds its menus.
class TCommandRegistry
{
public:
    using TCommand = std::function<void(QWidget &frame)>;

    // Registers or replaces; an empty command removes the id.
    void Register(const QString &id, TCommand command);
    bool Contains(const QString &id) const { return m_commands.contains(id); }
    // The command of the id; empty when none is registered.
    TCommand Find(const QString &id) const { return m_commands.value(id); }

    // A command of a window type: it gets the window as that type.
    template <class TFrame, class TFunction> void RegisterFor(const QString &id, TFunction command)
    {
        if (IsEmpty(command)) {
            Register(id, {});
            return;
        }
        Register(
            id, [command = std::move(command)](QWidget &frame) { command(static_cast<TFrame &>(frame)); });
    }
    template <class TFrame> void RegisterMethod(const QString &id, void (TFrame::*method)())
    {
        Register(id, [method](QWidget &frame) { (static_cast<TFrame &>(frame).*method)(); });
    }

private:
    // Only a function object that can be empty is looked at: a lambda is
    // never empty.
    template <class TFunction> static bool IsEmpty(const TFunction &) { return false; }
    template <class R, class... A> static bool IsEmpty(const std::function<R(A...)> &f) { return !f; }
    template <class R, class... A> static bool IsEmpty(R (*f)(A...)) { return f == nullptr; }

    QHash<QString, TCommand> m_commands;
};

// One main menu of a window: its top-level entries in menu order. The
// entries belong to the window, so switching menus never deletes one.
struct TFrameMenu {
    QString Name;
    QList<QAction *> TopItems;
};

// How the builder marks the items of one program.
struct TMenuStyle {
    // The hint also goes to the status bar while the pointer is on the item.
    bool HintInStatusBar = false;
    // A submenu shows the hints of its items as tooltips.
    bool HintsInMenus = true;
    // A submenu no row fills is disabled: it offers nothing to choose. Off,
    // it waits enabled for the items a module adds later.
    bool EmptySubmenusDisabled = false;
    // The program's translation of captions and hints; none keeps them.
    std::function<QString(const QString &)> Translate = {};
};

// The menus of one main window, built from its tables, and its items by name.
// A row whose command is not registered when its menu is built stays in its
// place, disabled, so the menu shows what is to come; an item keeps in its
// data whether it can run at all, which SetEnabled never passes. A command's
// error is shown and ends nothing. A row without a name (a separator) is
// not found by name.
class TMenuSet
{
public:
    TMenuSet(QWidget &frame, const TCommandRegistry &commands, TMenuStyle style = {});

    void Build(TFrameMenu &menu, const QString &name, std::span<const TMenuItem> rows);
    // A toolbar of the window of items already built, by name; "-" is a
    // separator. The buttons run the items, so they follow their state.
    QToolBar *BuildToolBar(const QString &name, std::span<const char *const> items);

    // The item of that name in any menu; EAppError when there is none.
    QAction *Item(const QString &name) const;
    QAction *FindItem(const QString &name) const { return m_items.value(name); }
    const QHash<QString, QAction *> &Items() const { return m_items; }
    // Enables an item as far as it can run.
    void SetEnabled(const QString &name, bool enabled) const;

    // Puts the menu on the bar in the place of the one shown.
    void Show(QMenuBar &bar, const TFrameMenu &menu);
    const TFrameMenu *Active() const { return m_active; }

private:
    QWidget &m_frame;
    const TCommandRegistry &m_commands;
    TMenuStyle m_style;
    QHash<QString, QAction *> m_items;
    const TFrameMenu *m_active = nullptr;
};
