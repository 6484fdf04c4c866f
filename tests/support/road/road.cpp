/*
 * Runs four desktop programs in the test's own process the way a user does, with mouse and key
 * events sent to widgets found by the captions they show. A program object puts the demo's folder,
 * the surface watch and the program's own message boxes in place, then signs in and may choose a
 * company. Modal windows block the code that opens them, so their answers are queued in Boxes
 * beforehand and given from a timer while the nested event loop runs. Most actions end in settle,
 * which handles pending events and lets the surface watch look at new windows. The watch and the
 * service set aside are single objects shared by the whole test program, so one road is open at a
 * time.
 */
#include "tests/support/road/road.h"

#include "tests/support/road/surface.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/programstart.h"
#include "common/registers/programmodules.h"
#include "common/shell/inifiles.h"
#include "platform/db/connection.h"
#include "platform/ui/uiservice.h"
#include "programs/amblet/mainwin/ambletstart.h"
#include "programs/amblet/mainwin/fmainpv.h"
#include "programs/norvic/mainwin/fmainladu.h"
#include "programs/norvic/mainwin/norvicstart.h"
#include "programs/rastel/mainwin/fmain.h"
#include "programs/rastel/mainwin/rastelstart.h"
#include "programs/sindor/mainwin/fmainpalk.h"
#include "programs/sindor/mainwin/sindorstart.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace road
{

namespace
{

QString withoutMark(QString caption)
{
    // "&&" is a shown ampersand, a single "&" marks the accelerator.
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // The doubled marks are parked as \x01 first, because this removal would take them as well: "A
    // && &B" becomes "A \x01 &B", then "A \x01 B", and at last "A & B".
    caption.remove(QLatin1Char('&'));
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return caption.trimmed();
}

// Takes the text of a message box as it is; for other windows it joins the visible, non-empty
// labels with blanks. The result goes into failure messages and seenTexts, so it has to be taken
// while the window is still open.
SeenBox describe(QWidget &box)
{
    SeenBox seen { QString::fromLatin1(box.metaObject()->className()), box.windowTitle(), QString() };
    if (auto *message = qobject_cast<QMessageBox *>(&box)) {
        seen.text = message->text();
        return seen;
    }
    QStringList texts;
    for (QLabel *label : box.findChildren<QLabel *>())
        if (label->isVisible() && !label->text().isEmpty()) texts << label->text();
    seen.text = texts.join(QLatin1Char(' '));
    return seen;
}

// The demo's folders live as long as the test program.
testsupport::TempDir &demoFolder()
{
    // Made at the first call. A process that inherits the demo through the environment does not
    // come here, so it makes no folder of its own.
    static testsupport::TempDir folder;
    return folder;
}

} // namespace

// --- the demo ---------------------------------------------------------------

const Demo &Demo::get()
{
    // The lambda runs once, at the first call, and later calls get the same object. A failed build
    // is therefore reported once and not tried again in this process.
    static Demo demo = [] {
        Demo d;
        // A program's process of its own (a death test) uses its parent's.
        const QString inherited = qEnvironmentVariable("TOLVAR_ROAD_DEMO");
        // Both cases share one layout below the root: with the root /tmp/x the data lies in
        // /tmp/x/demo and the programs' ini file in /tmp/x/bin.
        const QString root = inherited.isEmpty() ? demoFolder().path() : inherited;
        d.m_dir = root + QStringLiteral("/demo");
        d.m_binDir = root + QStringLiteral("/bin");
        // The paths are set by now, and the parent has already built what they point to, so a
        // child process must not build it again.
        if (!inherited.isEmpty()) return d;
        const testsupport::CliRun run = testsupport::makeDemo(d.m_dir, d.iniFile());
        if (run.code != 0)
            ADD_FAILURE() << "tolvar-admin demo failed: " << run.err.toStdString() << run.out.toStdString();
        // Set after the build, so that a process started from here on inherits a root whose demo
        // has already been through makeDemo.
        qputenv("TOLVAR_ROAD_DEMO", root.toUtf8());
        return d;
    }();
    return demo;
}

QString Demo::iniFile() const
{
    return m_binDir + QStringLiteral("/tolvarini.ini");
}

// --- modal windows ----------------------------------------------------------

Boxes::Boxes()
{
    m_timer.setInterval(10);
    // The answer runs as a posted call, not inside the timer's own event: a
    // window that an answer opens runs its loop inside the answer, and a
    // timer does not fire again while its event is being handled.
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // At most one poll waits in the queue. Without this, ticks that arrive while the program
        // is busy would pile up as many polls.
        if (m_pollPosted) return;
        m_pollPosted = true;
        QMetaObject::invokeMethod(
            &m_timer,
            [this] {
                // Cleared before poll and not after it: poll can stay inside an answer while a
                // further window runs its own loop, and the ticks of that loop must be able to
                // post the poll that answers it.
                m_pollPosted = false;
                poll();
            },
            Qt::QueuedConnection);
    });
    m_timer.start();
}

// An answer still queued means that an expected window did not come, so it fails the test. Entries
// from handle have no caption and are listed as "(handled)"; the standing answers of whenever may
// stay unused.
Boxes::~Boxes()
{
    m_timer.stop();
    if (!m_answers.empty()) {
        QStringList waiting;
        for (const Answer &a : m_answers)
            waiting << (a.button.isEmpty() ? QStringLiteral("(handled)") : a.button);
        ADD_FAILURE() << "answers that no window took: " << waiting.join(QStringLiteral(", ")).toStdString();
    }
}

// Answers are taken in the order they were queued, by whichever window comes next; the window's
// title is not compared. Queue them before the action that opens the window, since that action may
// not return until the window is closed. The fill runs first, then the button is clicked.
void Boxes::answer(const QString &button, Fill fill)
{
    m_answers.push_back({ button, std::move(fill) });
}

// The empty caption tells poll to click nothing, so the fill has to close the window itself. If
// the window stays open and modal, poll fails the test after 15 seconds.
void Boxes::handle(Fill fill)
{
    m_answers.push_back({ QString(), std::move(fill) });
}

// A standing answer goes by the exact window title, comes before the queue and is not used up. The
// caption must not be empty, because poll takes an empty one as no standing answer.
void Boxes::whenever(const QString &title, const QString &button)
{
    m_standing << qMakePair(title, button);
}

QStringList Boxes::seenTexts() const
{
    QStringList texts;
    for (const SeenBox &b : m_seen)
        texts << b.title + QStringLiteral(": ") + b.text;
    return texts;
}

// Deals with one modal window per call: it recognises a window already in hand, records a new one,
// picks its answer, fills it in and clicks. It is re-entered when the fill or the click opens
// another modal window, so its state has to be right before either of them runs.
void Boxes::poll()
{
    QWidget *box = QApplication::activeModalWidget();
    // A window equal to m_handling is being answered further up the call stack, and a second
    // answer would disturb the first.
    if (!box || !box->isVisible() || box == m_handling) return;
    if (m_answered.contains(box)) {
        // An answered window that stays open waits for the program (a
        // progress window) or refused its answer (a box said why): after a
        // while that fails the road rather than hanging it.
        if (!m_stuck.isValid()) m_stuck.start();
        // The clock starts at the first poll that finds the answered window still open, not at the
        // moment of the answer.
        if (m_stuck.elapsed() < 15000) return;
        m_stuck.invalidate();
        ADD_FAILURE() << "the answered " << box->metaObject()->className() << " \""
                      << box->windowTitle().toStdString() << "\" stays open";
        // Closing the window ends its modal loop, so the test goes on with its failure instead of
        // waiting here.
        if (auto *dialog = qobject_cast<QDialog *>(box))
            dialog->reject();
        else
            box->close();
        return;
    }
    m_stuck.invalidate();
    // A window being answered may open the next one from inside its button.
    QPointer<QWidget> previous = m_handling;
    // From here on a nested poll leaves this window alone; the one handled before is kept in
    // previous and put back at each way out.
    m_handling = box;
    const SeenBox seen = describe(*box);
    m_seen << seen;
    Answer next;
    // The loop does not stop at a match, so of several standing answers for one title the last one
    // added counts.
    for (const auto &[title, button] : std::as_const(m_standing))
        if (box->windowTitle() == title) next.button = button;
    const bool standing = !next.button.isEmpty();
    if (m_answers.empty() && !standing) {
        ADD_FAILURE() << "unexpected " << seen.windowClass.toStdString() << " \"" << seen.title.toStdString()
                      << "\": " << seen.text.toStdString();
        // The window is dismissed so that the test can go on. It is not marked as answered, so if
        // it stays open the next poll reports it again.
        if (auto *dialog = qobject_cast<QDialog *>(box))
            dialog->reject();
        else
            box->close();
        m_handling = previous;
        return;
    }
    // Marked, and connected for the removal of the mark, before the fill and the click: either can
    // close the dialog, and its finished signal must then find the mark in place.
    m_answered << QPointer<QWidget>(box);
    // A dialog that is kept and shown again (an export's setup) is a new
    // window at its next showing.
    if (auto *dialog = qobject_cast<QDialog *>(box)) {
        // The connection ends after one signal, so a dialog shown five times does not collect five
        // of them. With m_timer as its context it also ends with this object.
        QObject::connect(
            dialog, &QDialog::finished, &m_timer,
            [this, gone = QPointer<QWidget>(box)] { m_answered.removeAll(gone); }, Qt::SingleShotConnection);
    }
    if (!standing) {
        // Taken out of the queue before it is used, because the next window may open inside it.
        // With the answers A and B queued, the click of A can open a second window, and the nested
        // poll must find B in front.
        next = std::move(m_answers.front());
        m_answers.erase(m_answers.begin());
    }
    // The fill may close and delete the window, and so may events handled during the wait below;
    // this pointer turns null then, and it is checked before the window is touched again.
    QPointer<QWidget> alive = box;
    if (SurfaceWatch *watch = surfaceWatch()) watch->look(*box);
    if (next.fill) next.fill(*box);
    if (alive && !next.button.isEmpty()) {
        // As a user waits for a list to show what was typed before OK.
        waitFor([&] { return !alive || button(*box, next.button); }, 3000);
        // Looked up again after the wait, which handled events: the window may be gone, or the
        // button may still be missing or disabled. button skips disabled ones, so an OK that
        // becomes enabled within the 3 seconds is found.
        QWidget *b = alive ? button(*box, next.button) : nullptr;
        // What the answer filled in is seen before the answer goes.
        if (alive && b)
            if (SurfaceWatch *watch = surfaceWatch()) watch->look(*box);
        if (alive && !b) {
            // Disabled buttons are listed with a remark, which tells a wrong caption from a button
            // that did not become enabled.
            QStringList shown;
            for (QAbstractButton *b : box->findChildren<QAbstractButton *>())
                if (b->isVisible())
                    shown << withoutMark(b->text())
                            + (b->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
            ADD_FAILURE() << "no button \"" << next.button.toStdString() << "\" in "
                          << seen.windowClass.toStdString() << " \"" << seen.title.toStdString()
                          << "\"; it has: " << shown.join(QStringLiteral(", ")).toStdString();
            if (auto *dialog = qobject_cast<QDialog *>(box)) dialog->reject();
        } else if (b) {
            // If the button opens another modal window, this call returns after that one has
            // closed, and this window may be deleted by then. Nothing below touches it.
            QTest::mouseClick(b, Qt::LeftButton);
        }
    }
    // Back to the window whose answer opened this one, if there was one, so that polls during the
    // rest of that answer still leave it alone.
    m_handling = previous;
}

// --- keys and views ---------------------------------------------------------

namespace
{

// A click brings its window to the front and gives it the keyboard, as the
// window system does for the user.
void activate(QWidget &widget)
{
    QWidget *top = widget.window();
    // Stops here when the window is already in front, so repeated clicks in one window cost no
    // extra round of events.
    if (QApplication::activeWindow() == top) return;
    top->activateWindow();
    // activateWindow only asks the window system; this call makes the window active within Qt, so
    // that the keys sent next find their focus widget.
    QApplication::setActiveWindow(top);
    settle(0);
}

} // namespace

// With a modal window open its own focus widget counts, even when the application reports no focus
// at all. The window itself stands in for a missing focus widget, so the result is null only with
// no modal, focused or active window.
QWidget *focused()
{
    if (QWidget *modal = QApplication::activeModalWidget()) {
        QWidget *f = modal->focusWidget();
        return f ? f : modal;
    }
    QWidget *f = QApplication::focusWidget();
    return f ? f : QApplication::activeWindow();
}

void type(const QString &text)
{
    QWidget *target = focused();
    if (!target) {
        ADD_FAILURE() << "nothing has the focus to type \"" << text.toStdString() << "\" into";
        return;
    }
    // The key table of the test library knows ASCII only; other letters
    // come as the keyboard sends them, as text without a key code. Each key
    // goes where the focus is when it is pressed, as a keyboard's does: a
    // key may open an editor that takes the ones after it.
    for (const QChar ch : text) {
        if (QWidget *now = focused()) target = now;
        // In "Põ" the P goes through keyClick, while õ, with the code 245, is sent as text with an
        // unknown key.
        if (ch.unicode() < 128)
            QTest::keyClick(target, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    settle(0);
}

void press(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = focused();
    if (!target) {
        ADD_FAILURE() << "nothing has the focus for a key";
        return;
    }
    // The key may close the window and delete the target, so the target is not used after this.
    QTest::keyClick(target, Qt::Key(key), modifiers);
    settle(0);
}

// The first round handles what is pending, the wait lets timers run, and the last round handles
// what they posted; with 0 there is no wait. The polls of Boxes run in here too, so a modal window
// can be answered during a settle.
void settle(int ms)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (ms > 0) QTest::qWait(ms);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (SurfaceWatch *watch = surfaceWatch()) watch->lookAtNew();
}

bool waitFor(const std::function<bool()> &condition, int ms)
{
    // Returns at once when the condition already holds. Events are handled between the checks, so
    // modal windows are still answered while a test waits.
    return QTest::qWaitFor(condition, ms);
}

// Finds the first visible, enabled button with the caption, ignoring case and accelerator marks.
// Null can therefore also mean that the button is there but disabled.
QWidget *button(QWidget &parent, const QString &caption)
{
    // A button that shows only an icon is known to the user by its tooltip.
    for (QAbstractButton *b : parent.findChildren<QAbstractButton *>()) {
        const QString text = b->text().isEmpty() ? b->toolTip() : withoutMark(b->text());
        if (b->isVisible() && b->isEnabled() && text.compare(caption, Qt::CaseInsensitive) == 0) return b;
    }
    return nullptr;
}

void click(QWidget &parent, const QString &caption)
{
    QWidget *b = button(parent, caption);
    if (!b) {
        ADD_FAILURE() << "no button \"" << caption.toStdString() << "\" in "
                      << parent.metaObject()->className();
        return;
    }
    // A box or a round button takes a click on its mark or its text only:
    // laid out as wide as its form, its middle may be empty space.
    QPoint at = b->rect().center();
    // For a check box laid out 400 wide and 20 high the middle is at x = 199; half the height is
    // 10, so the click lands at x = 10, on the mark.
    if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b))
        at.setX(std::min(at.x(), b->height() / 2));
    // When the click opens a modal window, this returns after that window has closed, so its
    // answer must already be queued.
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, at);
    settle(0);
}

// Finds an input by the label a user reads: the label's buddy if it has one, else the nearest
// input to its right. A label with neither is passed over, and the search goes on with the next
// one of the same text.
QWidget *field(QWidget &window, const QString &label)
{
    // Drops the marks, blanks, colons and dots that end a label, so "&Nimi:" is found as "Nimi".
    // The label passed in is compared as it stands and must already be bare.
    auto bare = [](QString text) {
        text = withoutMark(text);
        while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return text.trimmed();
    };
    for (QLabel *l : window.findChildren<QLabel *>()) {
        if (!l->isVisible() || bare(l->text()) != label) continue;
        if (l->buddy()) return l->buddy();
        // The input right of the label on its line, as a form lays them out.
        const QRect at(l->mapTo(&window, QPoint(0, 0)), l->size());
        QWidget *best = nullptr;
        int bestX = 0;
        for (QWidget *w : window.findChildren<QWidget *>()) {
            // Buttons and widgets that take no focus, such as plain containers, cannot be the
            // input that the label names.
            if (!w->isVisible() || w->focusPolicy() == Qt::NoFocus || qobject_cast<QLabel *>(w)
                || qobject_cast<QAbstractButton *>(w))
                continue;
            const QRect r(w->mapTo(&window, QPoint(0, 0)), w->size());
            const int middle = r.center().y();
            // A label at y = 100 with a height of 16 ends at 115, so an input counts as on its
            // line when its middle lies between 96 and 119. The 4 pixels allow for inputs set
            // slightly off the label.
            if (r.left() < at.right() || middle < at.top() - 4 || middle > at.bottom() + 4) continue;
            if (!best || r.left() < bestX) {
                best = w;
                bestX = r.left();
            }
        }
        if (best) return best;
    }
    return nullptr;
}

void clickInto(QWidget &window, const QString &label)
{
    QWidget *w = field(window, label);
    if (!w) {
        ADD_FAILURE() << "no field \"" << label.toStdString() << "\" in " << window.metaObject()->className();
        return;
    }
    activate(*w);
    QTest::mouseClick(w, Qt::LeftButton);
    // Whether a click moves the focus depends on the widget's focus policy, so the focus is also
    // set outright. The selection comes last because the click would clear it.
    w->setFocus(Qt::MouseFocusReason);
    // What the field holds is replaced by what is typed next, as after a
    // double click on it.
    if (auto *edit = qobject_cast<QLineEdit *>(w)) edit->selectAll();
    settle(0);
}

// Captions as a user sees them: columns that a table view hides are left out.
QStringList headers(QAbstractItemView &view)
{
    QStringList captions;
    QAbstractItemModel *model = view.model();
    if (!model) return captions;
    auto *table = qobject_cast<QTableView *>(&view);
    for (int c = 0; c < model->columnCount(); ++c) {
        if (table && table->isColumnHidden(c)) continue;
        captions << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    return captions;
}

// Gives one text for each row of the model, so a position in the list is the row number; standOn
// and typeSetting count on this. An unknown caption fails the test and gives an empty list.
QStringList column(QAbstractItemView &view, const QString &caption)
{
    QStringList texts;
    QAbstractItemModel *model = view.model();
    if (!model) return texts;
    int col = -1;
    for (int c = 0; c < model->columnCount() && col < 0; ++c)
        if (model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == caption) col = c;
    if (col < 0) {
        ADD_FAILURE() << "no column \"" << caption.toStdString() << "\" in the view; it shows "
                      << headers(view).join(QStringLiteral(", ")).toStdString();
        return texts;
    }
    // What a user can scroll to: the model's rows as the view shows them,
    // after the view fetched what it shows.
    for (int r = 0; r < model->rowCount(); ++r)
        texts << model->data(model->index(r, col), Qt::DisplayRole).toString();
    return texts;
}

namespace
{

// Walks down the menus one caption at a time, comparing them without accelerator marks but with
// their case. Gives null as soon as a step is missing and reports nothing, so a test can also use
// it to show that a command is absent.
QAction *actionByPath(QList<QAction *> level, const QStringList &path)
{
    QAction *found = nullptr;
    for (const QString &caption : path) {
        found = nullptr;
        for (QAction *a : level)
            if (!a->isSeparator() && withoutMark(a->text()) == caption) {
                found = a;
                break;
            }
        if (!found) return nullptr;
        if (found->menu()) {
            // A menu fills some entries as it opens.
            emit found->menu()->aboutToShow();
            // Read after the signal, so that entries added by its handlers are found.
            level = found->menu()->actions();
        }
    }
    return found;
}

// The assertions leave this function only: the test is marked as failed, but the caller goes on
// unless it checks for that.
void triggerPath(QList<QAction *> level, const QStringList &path)
{
    QAction *a = actionByPath(level, path);
    ASSERT_TRUE(a) << "no menu command " << path.join(QStringLiteral(" → ")).toStdString();
    ASSERT_TRUE(a->isVisible() && a->isEnabled())
        << "menu command not available: " << path.join(QStringLiteral(" → ")).toStdString();
    // A command that opens a modal window returns from here once the window is closed, so its
    // answers have to be queued before the menu is used.
    a->trigger();
    settle();
}

} // namespace

// The actions of all menu bars below the window form one top level, so the caller need not know
// which bar holds the first caption.
void windowMenu(QWidget &window, const QStringList &path)
{
    QList<QAction *> top;
    for (QMenuBar *bar : window.findChildren<QMenuBar *>())
        top << bar->actions();
    triggerPath(top, path);
}

namespace
{

// The window a person sees the widget in: its MDI frame, or its top-level
// window.
QWidget &seenWindow(QWidget &widget)
{
    for (QWidget *w = &widget; w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow *>(w)) return *w;
    return *widget.window();
}

void lookAt(QWidget &widget)
{
    // The wait gives the window time to show its new state before it is looked at.
    settle(20);
    if (SurfaceWatch *watch = surfaceWatch()) watch->look(seenWindow(widget));
}

void clickTab(QTabWidget &tabs, int index)
{
    QTabBar *bar = tabs.tabBar();
    // A tab scrolled out of the bar is brought into it first, as its
    // arrows do.
    if (!bar->rect().contains(bar->tabRect(index).center())) tabs.setCurrentIndex(index);
    activate(*bar);
    // The tab's place is read again here, because the change of index above may have scrolled the
    // bar. Whether the click took effect is for the caller to check.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    settle(20);
}

// The tab widget that the widget lies on, below the root; none when it lies
// on no page of one.
QTabWidget *enclosingTabs(QWidget &widget, QWidget &root)
{
    // The search begins at the parent, so a tab widget does not count as its own enclosure, and it
    // stops before the root, so tabs around the root do not count either.
    for (QWidget *w = widget.parentWidget(); w && w != &root; w = w->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) return tabs;
    return nullptr;
}

// The visible tab widgets directly on the root: not on a page of another.
QList<QTabWidget *> outerTabs(QWidget &root)
{
    QList<QTabWidget *> found;
    for (QTabWidget *tabs : root.findChildren<QTabWidget *>())
        if (tabs->isVisible() && !enclosingTabs(*tabs, root)) found << tabs;
    return found;
}

// Clicks through the usable tabs and, on each page, through the tabs inside it before going on. An
// outer A holding A1 and A2, followed by B, gives A, A1, A2, B.
void leafThrough(QTabWidget &tabs, QStringList &shown)
{
    const int was = tabs.currentIndex();
    for (int i = 0; i < tabs.count(); ++i) {
        if (!tabs.isTabVisible(i) || !tabs.isTabEnabled(i)) continue;
        clickTab(tabs, i);
        EXPECT_EQ(tabs.currentIndex(), i)
            << "the tab \"" << tabs.tabText(i).toStdString() << "\" takes no click";
        shown << withoutMark(tabs.tabText(i));
        lookAt(tabs);
        // The page is examined after the click because tab widgets on a page not in front are
        // invisible, and outerTabs skips those. A page that is itself a tab widget needs the
        // branch of its own, as outerTabs searches below its root.
        QWidget *page = tabs.widget(i);
        if (auto *inner = qobject_cast<QTabWidget *>(page))
            leafThrough(*inner, shown);
        else if (page)
            for (QTabWidget *inner : outerTabs(*page))
                leafThrough(*inner, shown);
    }
    // Goes back to the tab that was in front, so that later steps find the window as it was. The
    // index is checked again because the number of tabs may have changed on the way.
    if (was >= 0 && was < tabs.count() && tabs.currentIndex() != was) clickTab(tabs, was);
}

} // namespace

QStringList showEachTab(QWidget &window)
{
    settle(20);
    QStringList shown;
    for (QTabWidget *tabs : outerTabs(window))
        leafThrough(*tabs, shown);
    return shown;
}

// Looks through nested tab widgets too, but not those on a page that is not in front; for these
// the outer tab has to be shown first. False means that there is no such tab or that the click did
// not change the page.
bool showTab(QWidget &window, const QString &caption)
{
    for (QTabWidget *tabs : window.findChildren<QTabWidget *>()) {
        if (!tabs->isVisible()) continue;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i) && withoutMark(tabs->tabText(i)) == caption) {
                clickTab(*tabs, i);
                lookAt(*tabs);
                return tabs->currentIndex() == i;
            }
    }
    return false;
}

void maximise(QWidget &window)
{
    auto *frame = qobject_cast<QMdiSubWindow *>(&seenWindow(window));
    ASSERT_TRUE(frame) << window.metaObject()->className() << " is no MDI window";
    QStyleOptionTitleBar bar;
    bar.initFrom(frame);
    bar.titleBarFlags = frame->windowFlags();
    bar.titleBarState = int(frame->windowState());
    // The style works out the title bar's height from the flags and the state set above. For a
    // frame 600 wide with a bar 24 high the double click goes to (300, 12).
    const int height = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, frame);
    const QPoint at(frame->width() / 2, height / 2);
    activate(*frame);
    // The pointer rests on the title bar before the double click: the frame
    // tells a move from a click on one of its buttons by where it rests.
    QTest::mouseMove(frame, at);
    QTest::mouseDClick(frame, Qt::LeftButton, Qt::NoModifier, at);
    settle(50);
    EXPECT_TRUE(frame->isMaximized()) << window.windowTitle().toStdString() << " is not maximised";
    lookAt(*frame);
}

void chooseFile(QWidget &chooser, const QString &path)
{
    // The name field, where the chooser puts the focus as it opens.
    auto *edit = chooser.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!edit) edit = qobject_cast<QLineEdit *>(focused());
    ASSERT_TRUE(edit) << "the file chooser has no name field";
    activate(*edit);
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    type(path);
    // The first Enter may only close the completion list under the name.
    QPointer<QWidget> open = &chooser;
    // Stops as soon as the chooser is gone; another Enter would go to the window behind it. The
    // guarded pointer covers a chooser that is deleted when it closes.
    for (int i = 0; i < 3 && open && open->isVisible(); ++i) {
        press(Qt::Key_Return);
        settle(20);
    }
}

QString pdfText(const QString &path)
{
    QProcess run;
    run.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    // The wait also fails when the tool cannot be started, so a missing pdftotext is reported here
    // and not taken for an empty PDF.
    if (!run.waitForFinished(60000) || run.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << path.toStdString() << ": "
                      << run.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(run.readAllStandardOutput());
}

// Saves the window's report through its own menu and file chooser, then reads the file's text. The
// path should not hold a PDF yet, since an older file would satisfy the wait at once.
QString savedPdfText(QWidget &window, Boxes &boxes, const QString &pdf)
{
    // Queued before the menu command, which opens the chooser. The lambda refers to this
    // function's arguments, so the chooser has to come before the function returns.
    boxes.handle([&](QWidget &chooser) { chooseFile(chooser, pdf); });
    windowMenu(
        window, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
    // Waits for the file itself, because the chooser closing does not yet mean that the PDF is
    // written.
    const bool saved = waitFor([&] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) && f.read(4) == "%PDF";
    });
    if (!saved) {
        ADD_FAILURE() << "no PDF in " << pdf.toStdString() << ": "
                      << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
        return QString();
    }
    return pdfText(pdf);
}

QSizeF pdfPageSize(const QString &path)
{
    QProcess run;
    run.start(QStringLiteral("pdfinfo"), { path });
    if (!run.waitForFinished(60000) || run.exitCode() != 0) {
        ADD_FAILURE() << "pdfinfo failed on " << path.toStdString() << ": "
                      << run.readAllStandardError().toStdString();
        return QSizeF();
    }
    // "Page size:       841.89 x 595.276 pts (A4)"
    static const QRegularExpression size(QStringLiteral("Page size:\\s*([0-9.]+) x ([0-9.]+)"));
    // The sample line above gives a width of 841.89 and a height of 595.276 points. Output without
    // such a line gives an invalid size and no failure.
    const QRegularExpressionMatch m = size.match(QString::fromUtf8(run.readAllStandardOutput()));
    if (!m.hasMatch()) return QSizeF();
    return QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
}

namespace
{

// Gives the column's number in the model, not counting hidden columns as matches; -1 when the
// caption is not shown or the view has no model.
int columnByCaption(QAbstractItemView &view, const QString &caption)
{
    QAbstractItemModel *model = view.model();
    auto *table = qobject_cast<QTableView *>(&view);
    for (int c = 0; model && c < model->columnCount(); ++c)
        if ((!table || !table->isColumnHidden(c))
            && model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == caption)
            return c;
    return -1;
}

// Runs one statement in a transaction of its own and commits it, so that transactions started
// later on other connections can see the change. It reads no rows back, so it suits statements
// that change data.
void committedSql(db::Database &database, const QString &sql)
{
    db::Transaction t(&database);
    t.StartTransaction();
    db::SqlStatement s(&t);
    s.setSQL(sql);
    s.ExecQuery();
    s.Close();
    t.Commit();
}

} // namespace

// Goes through the running program's own company connection, so the program must be started and
// have a company open.
void companySql(const QString &sql)
{
    committedSql(dmTolvarMainData->dbFirma, sql);
}

// Opens a connection of its own to the first demo company under the administrator's name, so it
// needs no running program and does not depend on the rights of the signed-in user.
void ownerCompanySql(const QString &sql)
{
    db::Database company;
    admin::setupConnection(company, Demo::get().dir() + QStringLiteral("/DEMO1.fdb"),
        admin::Login { QStringLiteral("SYSDBA"), QString(), QString() });
    company.Connect();
    committedSql(company, sql);
    company.Disconnect();
}

void commonSql(const QString &sql)
{
    committedSql(dmTolvarMainData->dbMainData, sql);
}

// Does for the common database what ownerCompanySql does for the company: its own connection, with
// no running program needed.
void ownerCommonSql(const QString &sql)
{
    db::Database common;
    admin::setupConnection(common, Demo::get().dir() + QLatin1Char('/') + admin::commonFileName(),
        admin::Login { QStringLiteral("SYSDBA"), QString(), QString() });
    common.Connect();
    committedSql(common, sql);
    common.Disconnect();
}

// Reads an amount as the screen shows it: "1 234,50" loses its blanks, plain or no-break, and
// becomes "1234.50", which is 1234.5. Text that is no number gives 0, and so does "1.234,50",
// because two points remain.
double shownAmount(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("[\\s\\x{a0}]")));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text.toDouble();
}

void typeSetting(QWidget &settings, const QString &name, const QString &value)
{
    click(settings, QStringLiteral("Lisa"));
    settle(20);
    QAbstractItemView &grid = *views(settings).first();
    // The row just added is the first one whose name is still empty. The name is typed before the
    // value, so the row can no longer be found this way afterwards; its number is kept.
    const int row = int(column(grid, QStringLiteral("Nimi")).indexOf(QString()));
    ASSERT_GE(row, 0) << "no new row";
    typeCell(grid, row, QStringLiteral("Nimi"), name);
    typeCell(grid, row, QStringLiteral("String"), value);
}

// Types into a cell as a user would: scroll to it, click it, open its editor, replace the content
// and press the key that leaves the cell. Each assertion ends this function only, so a caller that
// goes on must check for the failure.
void typeCell(QAbstractItemView &view, int row, const QString &column, const QString &text, int leave)
{
    const int col = columnByCaption(view, column);
    ASSERT_GE(col, 0) << "no column \"" << column.toStdString() << "\"; the view shows "
                      << headers(view).join(QStringLiteral(", ")).toStdString();
    const QModelIndex cell = view.model()->index(row, col);
    ASSERT_TRUE(cell.isValid()) << "no row " << row << " in the view";
    // A cell outside the visible part has no place on the viewport that could be clicked, so it is
    // scrolled into view first.
    view.scrollTo(cell);
    activate(view);
    view.setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.visualRect(cell).center());
    settle(0);
    // F2 opens the cell as in any grid; a cell already open takes the keys.
    // An editable pick list types into its own line.
    const auto cellEditor = [] {
        // A pick list that is not editable has no line edit and gives null here, so it counts as a
        // cell not yet open.
        QWidget *focus = QApplication::focusWidget();
        if (auto *box = qobject_cast<QComboBox *>(focus)) return box->lineEdit();
        return qobject_cast<QLineEdit *>(focus);
    };
    if (!cellEditor()) press(Qt::Key_F2);
    QLineEdit *editor = cellEditor();
    // A line edit that has the focus elsewhere in the window is refused; otherwise the text would
    // go into a field outside the grid.
    ASSERT_TRUE(editor && view.isAncestorOf(editor))
        << "the cell " << column.toStdString() << " does not open";
    editor->selectAll();
    type(text);
    press(leave);
}

// Table headers are item views as well, so the visible ones are in this list too; its length is
// not the number of grids.
QList<QAbstractItemView *> views(QWidget &window)
{
    QList<QAbstractItemView *> found;
    for (QAbstractItemView *v : window.findChildren<QAbstractItemView *>())
        if (v->isVisible()) found << v;
    return found;
}

QAbstractItemView *firstView(QWidget &window)
{
    // Gives a window that has just opened a moment to show its view; null when it shows none.
    settle(20);
    const QList<QAbstractItemView *> all = views(window);
    return all.isEmpty() ? nullptr : all.first();
}

// Moves to the first row whose text matches, blanks at the ends aside, by setting the current
// index without a click. Returns false when no row matches; a missing column also fails the test.
bool standOn(QAbstractItemView &view, const QString &caption, const QString &text)
{
    const QStringList shown = column(view, caption);
    for (int row = 0; row < shown.size(); ++row) {
        if (shown.at(row).trimmed() != text.trimmed()) continue;
        view.setCurrentIndex(view.model()->index(row, int(headers(view).indexOf(caption))));
        settle(20);
        return true;
    }
    return false;
}

namespace
{

// The first row and column whose cell shows the text, blanks aside.
QModelIndex cellShowing(QAbstractItemView &view, const QString &text)
{
    // Searches row by row and from left to right within a row, so the topmost match wins. Without
    // a model or a match the index is invalid.
    QAbstractItemModel *model = view.model();
    auto *table = qobject_cast<QTableView *>(&view);
    for (int r = 0; model && r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            if ((!table || !table->isColumnHidden(c))
                && model->index(r, c).data(Qt::DisplayRole).toString().trimmed() == text.trimmed())
                return model->index(r, c);
    return {};
}

} // namespace

bool standOnText(QAbstractItemView &view, const QString &text)
{
    const QModelIndex cell = cellShowing(view, text);
    if (!cell.isValid()) return false;
    view.scrollTo(cell);
    activate(view);
    view.setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.visualRect(cell).center());
    settle(20);
    // The row is checked because the view may refuse to leave the old one, for instance when an
    // open edit cannot be stored.
    return view.currentIndex().row() == cell.row();
}

bool showsText(QAbstractItemView &view, const QString &text)
{
    return cellShowing(view, text).isValid();
}

// --- Rastel -----------------------------------------------------------------

namespace
{

// The program's own boxes, as main has them: the test program's scripted
// service steps aside for the road and comes back after it.
std::unique_ptr<ui::UiService> &setAside()
{
    static std::unique_ptr<ui::UiService> service;
    return service;
}

std::unique_ptr<SurfaceWatch> &watch()
{
    static std::unique_ptr<SurfaceWatch> w;
    return w;
}

// The program runs from the demo's program folder; every window it shows
// is looked at as its user would.
void enterRoad()
{
    // Makes the demo at its first use. The service that was in place is kept in a single slot, so
    // a second road entered before the first is left would overwrite it.
    SetExeDir(Demo::get().binDir());
    setAside() = ui::setService(nullptr);
    watch() = std::make_unique<SurfaceWatch>();
}

void leaveRoad()
{
    // Dialogs still open after a failed step are rejected, so they do not stay on the screen for
    // the next test.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible()) dialog->reject();
    settle(0);
    // Dropped after the settle above, which still uses the watch for its last look.
    watch().reset();
    ui::setService(std::move(setAside()));
    SetExeDir(QString());
}

// The sign-in dialog: the user name and the password typed into the fields
// as the focus moves.
void answerSignIn(Boxes &boxes, const QString &user)
{
    // Expects the focus on the user name when the dialog opens, and on the password after one Tab.
    // The name is captured by value because the answer runs after this function has returned.
    boxes.answer(QStringLiteral("OK"), [user](QWidget &) {
        type(user);
        press(Qt::Key_Tab);
        type(QStringLiteral("parool"));
    });
}

} // namespace

namespace
{

// The MDI window in front, or the topmost when none is active.
QWidget *frontWindow(QMdiArea &area)
{
    QMdiSubWindow *sub = area.activeSubWindow();
    if (!sub) {
        // The stacking order runs from the bottom up, so the last window is the topmost one.
        const auto all = area.subWindowList(QMdiArea::StackingOrder);
        if (!all.isEmpty()) sub = all.last();
    }
    return sub ? sub->widget() : nullptr;
}

// "Süsteem" → "Vali firma" answered with the company's code.
void chooseCompany(Boxes &boxes, const QString &company, const std::function<void(const QStringList &)> &menu)
{
    // Queued before the menu command, which opens the window. Enter goes to the code field first;
    // poll then waits for an enabled OK and clicks it.
    boxes.answer(QStringLiteral("OK"), [company](QWidget &box) {
        clickInto(box, QStringLiteral("Kood"));
        type(company);
        press(Qt::Key_Return);
    });
    menu({ QStringLiteral("Süsteem"), QStringLiteral("Vali firma") });
}

} // namespace

Rastel::Rastel()
{
    enterRoad();
}

Rastel::~Rastel()
{
    // The program goes first, while its folder and the watch are still in place; leaveRoad takes
    // those away.
    m_program.reset();
    leaveRoad();
}

void Rastel::start(const QString &user, const QString &company)
{
    // The sign-in dialog runs inside the start call below, so its answer has to be waiting
    // already.
    answerSignIn(m_boxes, user);
    m_program = StartRastel();
    ASSERT_TRUE(m_program) << "Rastel ended at its start: "
                           << m_boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    ShowProgramWindow(main());
    QApplication::setActiveWindow(&main());
    // A user of one company gets it on the first idle moment; one of several
    // chooses it under "Süsteem" → "Vali firma".
    if (!company.isEmpty()) {
        settle();
        chooseCompany(m_boxes, company, [this](const QStringList &path) { menu(path); });
    }
    // The general menu gives way to another one when a company opens, which makes it the sign to
    // wait for. This wait also applies when no company was named, so the user must then be one who
    // gets a company without choosing.
    ASSERT_TRUE(waitFor([this] { return main().ActiveMainMenu() != &main().mnAlgMenu; }))
        << "no company opened: " << m_boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    settle();
}

// Usable only after start has succeeded, because the program pointer is dereferenced without a
// check.
TfmMain &Rastel::main() const
{
    return RastelFrame(*m_program);
}

QAction *Rastel::menuAction(const QStringList &path) const
{
    // Returns null for a missing command, where menu would fail the test. Submenus on the path are
    // told that they are about to show, so entries they fill in then are found.
    return actionByPath(main().menuBar()->actions(), path);
}

void Rastel::menu(const QStringList &path)
{
    triggerPath(main().menuBar()->actions(), path);
}

QWidget *Rastel::activeWindow() const
{
    return frontWindow(*main().MdiArea);
}

QList<QWidget *> Rastel::windows() const
{
    QList<QWidget *> all;
    for (QMdiSubWindow *sub : main().MdiArea->subWindowList())
        if (sub->widget()) all << sub->widget();
    return all;
}

void closeWindow(QWidget &window)
{
    QWidget *frame = &window;
    // Climbs from the content to its MDI frame and closes that, so that no empty frame is left. A
    // window outside the MDI area is closed directly.
    while (frame && !qobject_cast<QMdiSubWindow *>(frame))
        frame = frame->parentWidget();
    (frame ? frame : &window)->close();
    settle();
}

void Rastel::closeWindow(QWidget &window)
{
    // The qualified name picks the free function; without it the call would find this member and
    // recurse without end.
    road::closeWindow(window);
}

bool Rastel::close()
{
    // False when the program refuses to close. Questions it asks while closing are modal, so their
    // answers must be queued before this call.
    const bool closed = main().close();
    settle();
    return closed;
}

QList<QVariantList> Rastel::companyRows(const QString &sql) const
{
    return companytest::committedRows(*dmTolvarMainData, sql);
}

QList<QVariantList> Rastel::commonRows(const QString &sql)
{
    // Uses its own connection and not the program's, so it also works when no program is running.
    db::Database common;
    admin::setupConnection(common, Demo::get().dir() + QStringLiteral("/tolvar.fdb"),
        admin::Login { QStringLiteral("SYSDBA"), QString(), QString() });
    common.Connect();
    return testsupport::selectRows(common, sql);
}

Norvic::Norvic()
{
    enterRoad();
}

Norvic::~Norvic()
{
    m_program.reset();
    leaveRoad();
}

void Norvic::start(const QString &user, const QString &company)
{
    answerSignIn(m_boxes, user);
    m_program = StartNorvic();
    ASSERT_TRUE(m_program) << "Norvic ended at its start: "
                           << m_boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    ShowProgramWindow(*m_program->Frame);
    QApplication::setActiveWindow(m_program->Frame.get());
    // Without a company the program is left at its general menu, and nothing waits for a company
    // to open.
    if (company.isEmpty()) {
        settle();
        return;
    }
    settle();
    chooseCompany(m_boxes, company, [this](const QStringList &path) { menu(path); });
    ASSERT_TRUE(waitFor([this] { return main().ActiveMainMenu() != &main().AlgMenu; }))
        << "no company opened: " << m_boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    settle();
}

TfmMainLadu &Norvic::main() const
{
    return NorvicFrame(*m_program);
}

QAction *Norvic::menuAction(const QStringList &path) const
{
    return actionByPath(main().menuBar()->actions(), path);
}

void Norvic::menu(const QStringList &path)
{
    triggerPath(main().menuBar()->actions(), path);
}

QWidget *Norvic::activeWindow() const
{
    return frontWindow(*main().MdiArea);
}

QList<QVariantList> Norvic::companyRows(const QString &sql) const
{
    return companytest::committedRows(*dmTolvarMainData, sql);
}

bool Norvic::close()
{
    const bool closed = main().close();
    settle();
    return closed;
}

Sindor::Sindor()
{
    enterRoad();
}

Sindor::~Sindor()
{
    m_program.reset();
    leaveRoad();
}

void Sindor::start(const QString &user, const QString &company)
{
    answerSignIn(m_boxes, user);
    m_program = StartSindor();
    ASSERT_TRUE(m_program) << "Sindor ended at its start: "
                           << m_boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    ShowProgramWindow(*m_program->Frame);
    QApplication::setActiveWindow(m_program->Frame.get());
    settle();
    // A test that names no company gets the program signed in, with no check of whether a company
    // is open.
    if (company.isEmpty()) return;
    chooseCompany(m_boxes, company, [this](const QStringList &path) { menu(path); });
    ASSERT_TRUE(waitFor([this] { return main().ActiveMainMenu() != &main().mnAlgMenu; }))
        << "no company opened: " << m_boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    settle();
}

TfmMainPalk &Sindor::main() const
{
    return SindorFrame(*m_program);
}

QAction *Sindor::menuAction(const QStringList &path) const
{
    return actionByPath(main().menuBar()->actions(), path);
}

void Sindor::menu(const QStringList &path)
{
    triggerPath(main().menuBar()->actions(), path);
}

QWidget *Sindor::activeWindow() const
{
    return frontWindow(*main().MdiArea);
}

QList<QVariantList> Sindor::companyRows(const QString &sql) const
{
    return companytest::committedRows(*dmTolvarMainData, sql);
}

bool Sindor::close()
{
    const bool closed = main().close();
    settle();
    return closed;
}

Amblet::Amblet()
{
    enterRoad();
}

Amblet::~Amblet()
{
    m_program.reset();
    leaveRoad();
}

void Amblet::start(const QString &user, const QString &company)
{
    answerSignIn(m_boxes, user);
    m_program = StartAmblet();
    ASSERT_TRUE(m_program) << "Amblet ended at its start: "
                           << m_boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    ShowProgramWindow(*m_program->Frame);
    QApplication::setActiveWindow(m_program->Frame.get());
    settle();
    if (company.isEmpty()) return;
    // The program may have opened a company by itself during the settle above; the choice is made
    // only while the general menu is still there.
    if (main().ActiveMainMenu() == &main().mnAlgMenu) choose(company);
    // Checked again although choose does so too, because a failed assertion in choose returns to
    // here and does not end start.
    ASSERT_TRUE(waitFor([this] { return main().ActiveMainMenu() != &main().mnAlgMenu; }))
        << "no company opened: " << m_boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    settle();
}

void Amblet::choose(const QString &company)
{
    chooseCompany(m_boxes, company, [this](const QStringList &path) { menu(path); });
    ASSERT_TRUE(waitFor([this] { return main().ActiveMainMenu() != &main().mnAlgMenu; }))
        << "no company opened: " << m_boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    settle();
}

TfmMainPV &Amblet::main() const
{
    return AmbletFrame(*m_program);
}

QAction *Amblet::menuAction(const QStringList &path) const
{
    return actionByPath(main().menuBar()->actions(), path);
}

void Amblet::menu(const QStringList &path)
{
    triggerPath(main().menuBar()->actions(), path);
}

QStringList Amblet::menuBarCaptions() const
{
    QStringList captions;
    // Hidden menus are left out, while disabled ones are still listed.
    for (QAction *a : main().menuBar()->actions())
        if (a->isVisible()) captions << withoutMark(a->text());
    return captions;
}

QWidget *Amblet::activeWindow() const
{
    return frontWindow(*main().MdiArea);
}

QList<QVariantList> Amblet::companyRows(const QString &sql) const
{
    return companytest::committedRows(*dmTolvarMainData, sql);
}

// Finds an asset through the list window: part narrows the list, name picks the row, and the
// button opens the card. Null means that one of these steps did not succeed; the caller has to
// check it.
QWidget *Amblet::openAssetCard(const QString &part, const QString &name)
{
    menu({ QString::fromUtf8("Põhivarad"), QStringLiteral("Otsi / ava põhivara kaart") });
    QWidget *list = nullptr;
    if (!road::waitFor([&] { return (list = activeWindow()) != nullptr; })) return nullptr;
    QAbstractItemView *rows = road::firstView(*list);
    if (!rows) return nullptr;
    road::clickInto(*list, QStringLiteral("Nimi"));
    // clickInto selects the old content only in a plain line edit; this covers other kinds of
    // input, so that the typed part replaces what was there.
    road::press(Qt::Key_A, Qt::ControlModifier);
    road::type(part);
    road::press(Qt::Key_Return);
    road::settle();
    if (!road::standOn(*rows, QString::fromUtf8("Põhivara nimi"), name)) return nullptr;
    road::click(*list, QStringLiteral("Ava"));
    QWidget *card = nullptr;
    road::waitFor([&] {
        card = activeWindow();
        return card && card != list;
    });
    // After a timeout the active window is either still the list or none at all, and both cases
    // give null.
    return card != list ? card : nullptr;
}

bool Amblet::close()
{
    const bool closed = main().close();
    settle();
    return closed;
}

} // namespace road
