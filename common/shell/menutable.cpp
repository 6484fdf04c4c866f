/*
 * Turns tables of menu rows into actions and submenus owned by the main window, and wires their
 * clicks to commands looked up by id. Commands must be registered before Build runs, since the
 * lookup happens once, there. Built items go into one name index shared by the menus of the set;
 * the toolbar builder, the enabling and the lookups by name work from it, so Build has to come
 * before them. Show then swaps whole menus on the bar.
 */
#include "common/shell/menutable.h"

#include "common/shell/helperfun.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>

void TCommandRegistry::Register(const QString &id, TCommand command)
{
    if (command)
        m_commands.insert(id, std::move(command));
    else
        m_commands.remove(id);
}

TMenuSet::TMenuSet(QWidget &frame, const TCommandRegistry &commands, TMenuStyle style)
    : m_frame(frame)
    , m_commands(commands)
    , m_style(std::move(style))
{
}

void TMenuSet::Build(TFrameMenu &menu, const QString &name, std::span<const TMenuItem> rows)
{
    const auto text = [this](const char *source) {
        const QString plain = QString::fromUtf8(source);
        return m_style.Translate && !plain.isEmpty() ? m_style.Translate(plain) : plain;
    };
    // A table is refused before any of it is built, so no half of it stays.
    {
        QSet<QString> names;
        int depth = 0; // the levels open below the row
        // depth is the deepest level the next row may have. After a submenu at level 0 it is 1, so
        // a level 1 row fits and a level 2 row is refused; after a plain item at level 1 it stays
        // 1. The first row must be at level 0.
        for (const TMenuItem &row : rows) {
            const QString itemName = QString::fromUtf8(row.Name);
            if (!itemName.isEmpty() && (m_items.contains(itemName) || names.contains(itemName)))
                throw EAppError(QStringLiteral("Menüüpunkt %1 on kahes kohas").arg(itemName));
            if (row.Level < 0 || row.Level > depth)
                throw EAppError(QStringLiteral("Menüüpunkt %1 on vales kohas").arg(itemName));
            names.insert(itemName);
            depth = row.Level + ((row.Flags & mfSubmenu) ? 1 : 0);
        }
    }
    menu.Name = name;
    QList<QAction *> built;
    // The open submenu of each level while the rows are read.
    QList<QMenu *> parents;
    for (const TMenuItem &row : rows) {
        const QString itemName = QString::fromUtf8(row.Name);
        QAction *item = nullptr;
        QMenu *submenu = nullptr;
        if (row.Flags & mfSubmenu) {
            submenu = new QMenu(text(row.Caption), &m_frame);
            submenu->setObjectName(itemName);
            submenu->setToolTipsVisible(m_style.HintsInMenus);
            item = submenu->menuAction();
        } else {
            item = new QAction(text(row.Caption), &m_frame);
            item->setSeparator(row.Flags & mfSeparator);
        }
        item->setObjectName(itemName);
        item->setProperty("menuGroup", row.Group);
        if (*row.Hint) {
            item->setToolTip(text(row.Hint));
            if (m_style.HintInStatusBar) item->setStatusTip(item->toolTip());
        }
        if (*row.Shortcut)
            item->setShortcut(QKeySequence(QString::fromUtf8(row.Shortcut), QKeySequence::PortableText));
        bool works = !(row.Flags & mfDisabled);
        if (!(row.Flags & (mfSubmenu | mfSeparator))) {
            // The command is copied into the click handler, so registering the id again later
            // leaves this item running the old one.
            TCommandRegistry::TCommand run = m_commands.Find(QString::fromUtf8(row.Command));
            works = works && bool(run);
            if (works)
                QObject::connect(item, &QAction::triggered, &m_frame, [frame = &m_frame, run] {
                    // Qt does not support exceptions that leave a slot, so the error ends here.
                    try {
                        run(*frame);
                    } catch (...) {
                        ui::showCurrentException();
                    }
                });
        }
        item->setData(works);
        item->setEnabled(works);
        item->setVisible(!(row.Flags & mfHidden));
        if (!itemName.isEmpty()) m_items.insert(itemName, item);
        built << item;

        // The check above keeps parents at least as long as the row's level, so this only closes
        // submenus and never adds null ones. With a level 0 and a level 1 submenu open, a level 1
        // row keeps just the first and is added to it.
        parents.resize(row.Level);
        if (row.Level == 0)
            menu.TopItems << item;
        else
            parents[row.Level - 1]->addAction(item);
        if (submenu) parents << submenu;
    }
    if (!m_style.EmptySubmenusDisabled) return;
    for (QAction *item : std::as_const(built))
        if (item->menu() && item->menu()->isEmpty()) {
            // Clearing the data too keeps SetEnabled from turning the empty submenu on again.
            item->setData(false);
            item->setEnabled(false);
        }
}

QToolBar *TMenuSet::BuildToolBar(const QString &name, std::span<const char *const> items)
{
    auto *bar = new QToolBar(&m_frame);
    bar->setObjectName(name);
    for (const char *itemName : items) {
        if (QLatin1String(itemName) == QLatin1String("-"))
            bar->addSeparator();
        else
            bar->addAction(Item(QString::fromUtf8(itemName)));
    }
    if (auto *window = qobject_cast<QMainWindow *>(&m_frame)) window->addToolBar(bar);
    return bar;
}

QAction *TMenuSet::Item(const QString &name) const
{
    QAction *item = m_items.value(name);
    if (!item) throw EAppError(QStringLiteral("Menüüs pole käsku '%1'").arg(name));
    return item;
}

void TMenuSet::SetEnabled(const QString &name, bool enabled) const
{
    QAction *item = Item(name);
    item->setEnabled(enabled && item->data().toBool());
}

void TMenuSet::Show(QMenuBar &bar, const TFrameMenu &menu)
{
    if (m_active)
        for (QAction *top : m_active->TopItems)
            bar.removeAction(top);
    for (QAction *top : menu.TopItems)
        bar.addAction(top);
    // Only the address is kept, so the menu must outlive its time on the bar: the next call reads
    // its TopItems to take them off.
    m_active = &menu;
}
