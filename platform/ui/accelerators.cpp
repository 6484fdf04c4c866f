#include "platform/ui/accelerators.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTextDocument>
#include <limits>

namespace ui
{

int acceleratorKey(const QString &caption)
{
    for (qsizetype at = caption.indexOf(QLatin1Char('&')); at >= 0 && at + 1 < caption.size();
         at = caption.indexOf(QLatin1Char('&'), at + 1)) {
        const QChar next = caption.at(at + 1);
        if (next == QLatin1Char('&')) {
            ++at; // "&&" is one "&" shown
            continue;
        }
        if (!next.isLetterOrNumber()) continue;
        const QString upper = QString(next).toUpper();
        const QChar key = upper.size() == 1 ? upper.at(0) : next;
        // Qt's keys of the Latin letters and digits are their capitals' codes;
        // other letters (õ, ä) are keys of their own codes as well.
        return int(key.unicode());
    }
    return 0;
}

namespace
{

// A control the keyboard can reach, rather than a text beside it.
bool isControl(const QWidget *w)
{
    if (!w || w->isWindow() || qobject_cast<const QLabel *>(w)) return false;
    const QWidget *target = w->focusProxy() ? w->focusProxy() : w;
    return target->focusPolicy() != Qt::NoFocus;
}

// The first control of a layout item, in the order the item lays them out.
QWidget *firstControl(QLayoutItem *item);

QWidget *firstControlOf(QLayout *layout)
{
    if (!layout) return nullptr;
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget *w = firstControl(layout->itemAt(i))) return w;
    return nullptr;
}

QWidget *firstControl(QLayoutItem *item)
{
    if (!item) return nullptr;
    if (QWidget *w = item->widget()) {
        if (isControl(w)) return w;
        // A panel that holds the control (an edit with its buttons).
        if (!qobject_cast<QLabel *>(w) && w->layout()) return firstControlOf(w->layout());
        return nullptr;
    }
    return firstControlOf(item->layout());
}

// The layout that holds the widget as one of its own items, searched from
// the layout down.
QLayout *holder(QLayout *layout, const QWidget *w, int &index)
{
    if (!layout) return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w) {
            index = i;
            return layout;
        }
        if (QLayout *found = holder(item->layout(), w, index)) return found;
    }
    return nullptr;
}

QWidget *inLayout(const QLabel &label)
{
    QWidget *parent = label.parentWidget();
    int index = -1;
    QLayout *layout = parent ? holder(parent->layout(), &label, index) : nullptr;
    if (!layout) return nullptr;
    if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        int row = -1;
        QFormLayout::ItemRole role {};
        form->getItemPosition(index, &row, &role);
        if (row >= 0 && role == QFormLayout::LabelRole)
            if (QWidget *w = firstControl(form->itemAt(row, QFormLayout::FieldRole))) return w;
    }
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        for (int c = column + columns; c < grid->columnCount(); ++c)
            if (QWidget *w = firstControl(grid->itemAtPosition(row, c))) return w;
        return firstControl(grid->itemAtPosition(row + rows, column));
    }
    if (qobject_cast<QBoxLayout *>(layout)) {
        for (int i = index + 1; i < layout->count(); ++i) {
            QLayoutItem *item = layout->itemAt(i);
            // The next label begins the next field.
            if (qobject_cast<QLabel *>(item->widget())) break;
            if (QWidget *w = firstControl(item)) return w;
        }
    }
    return nullptr;
}

// In a window placed by hand: the nearest control on the label's line to
// its right, else the nearest one just below it.
QWidget *byPlace(const QLabel &label)
{
    QWidget *parent = label.parentWidget();
    if (!parent) return nullptr;
    const QRect at = label.geometry();
    QWidget *right = nullptr, *below = nullptr;
    int rightDistance = std::numeric_limits<int>::max(), belowDistance = rightDistance;
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!isControl(w) || w->isHidden()) continue;
        const QRect g = w->geometry();
        const bool sameLine = g.top() < at.bottom() && g.bottom() > at.top();
        if (sameLine && g.left() >= at.left() + at.width() / 2) {
            const int d = g.left() - at.right();
            if (d < rightDistance) rightDistance = d, right = w;
        } else if (g.top() >= at.bottom() - 2 && g.left() < at.right() && g.right() > at.left()) {
            const int d = g.top() - at.bottom();
            if (d < belowDistance) belowDistance = d, below = w;
        }
    }
    return right ? right : below;
}

bool marksKey(const QLabel &label)
{
    if (label.property(ValueLabelProperty).toBool()) return false;
    if (label.textFormat() == Qt::RichText
        || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text())))
        return false;
    return acceleratorKey(label.text()) != 0;
}

void bindLabel(QLabel &label)
{
    if (label.buddy() || !marksKey(label)) return;
    if (QWidget *control = labelledControl(label)) label.setBuddy(control);
}

int keyOf(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::AltModifier) return 0;
    const int key = event.key();
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return key;
    // A letter beyond Latin comes as its own code or as its text.
    const QString text = event.text().toUpper();
    if (text.size() == 1 && text.at(0).isLetter()) return int(text.at(0).unicode());
    return key > 0xff && key < 0x10000 && QChar(key).isLetter() ? int(QChar(key).toUpper().unicode()) : 0;
}

// What one of the window's own controls does for its key.
class OwnKey
{
public:
    // The window's control that marks the key, or nothing.
    static OwnKey find(QWidget &window, int key)
    {
        OwnKey own;
        const QList<QWidget *> all = window.findChildren<QWidget *>();
        for (QWidget *w : all) {
            if (!w->isVisible() || !w->isEnabled()) continue;
            if (auto *button = qobject_cast<QAbstractButton *>(w)) {
                if (acceleratorKey(button->text()) == key) return own.with(w);
            } else if (auto *label = qobject_cast<QLabel *>(w)) {
                if (label->buddy() && acceleratorKey(label->text()) == key) return own.with(w);
            } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->isTabEnabled(i) && tabs->isTabVisible(i)
                        && acceleratorKey(tabs->tabText(i)) == key)
                        return own.with(w, i);
            } else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
                const QList<QAction *> actions = bar->actions();
                for (int i = 0; i < actions.size(); ++i)
                    if (actions[i]->isVisible() && actions[i]->isEnabled()
                        && acceleratorKey(actions[i]->text()) == key)
                        return own.with(w, i);
            }
        }
        return own;
    }

    explicit operator bool() const { return !m_control.isNull(); }

    void press() const
    {
        QWidget *w = m_control;
        if (!w) return;
        if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            // The focus stays where the user types: the key is his hand on
            // the button, not a move to it.
            button->click();
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            if (QWidget *buddy = label->buddy()) {
                buddy->setFocus(Qt::ShortcutFocusReason);
                if (auto *button = qobject_cast<QAbstractButton *>(buddy)) button->click();
            }
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            tabs->setCurrentIndex(m_index);
        } else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
            if (QAction *action = bar->actions().value(m_index)) bar->setActiveAction(action);
        }
    }

private:
    OwnKey with(QWidget *w, int index = -1)
    {
        m_control = w;
        m_index = index;
        return *this;
    }

    QPointer<QWidget> m_control;
    int m_index = -1;
};

class Keeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (auto *label = qobject_cast<QLabel *>(watched)) bindLabel(*label);
            break;
        case QEvent::ShortcutOverride:
            return override(watched, *static_cast<QKeyEvent *>(event));
        case QEvent::KeyPress:
            if (m_pending && static_cast<QKeyEvent *>(event)->key() == m_pendingKey) {
                const OwnKey own = std::exchange(m_pending, {});
                own.press();
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The key has come to the MDI window's frame: nothing inside took it,
    // and the program's menu bar would take it next.
    bool override(QObject *watched, QKeyEvent &event)
    {
        auto *frame = qobject_cast<QMdiSubWindow *>(watched);
        if (!frame) return false;
        const int key = keyOf(event);
        if (!key) return false;
        OwnKey own = OwnKey::find(*frame, key);
        if (!own) return false;
        m_pending = own;
        m_pendingKey = event.key();
        event.accept();
        return true;
    }

    OwnKey m_pending;
    int m_pendingKey = 0;
};

} // namespace

QWidget *labelledControl(const QLabel &label)
{
    if (QWidget *w = inLayout(label)) return w;
    return byPlace(label);
}

void bindAcceleratorLabels(QWidget &widget)
{
    if (auto *label = qobject_cast<QLabel *>(&widget)) bindLabel(*label);
    for (QLabel *label : widget.findChildren<QLabel *>())
        bindLabel(*label);
}

void KeepWindowAcceleratorsOwn(QCoreApplication &app)
{
    static const char *const Installed = "tolvarAcceleratorsKept";
    if (app.property(Installed).toBool()) return;
    app.setProperty(Installed, true);
    app.installEventFilter(new Keeper(&app));
}

} // namespace ui
