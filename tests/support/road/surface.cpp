/*
 * Inspects windows that are on screen and words each thing a person would find wrong as one line
 * of text. surfaceFaults() builds a Looker for one window, which checks its size and place,
 * overlapping widgets, grid headings, texts and a print preview, and collects the faults in a
 * list. SurfaceWatch finds the windows: an event filter queues them on Show, a timer looks at the
 * queue, and Close brings a second look. A fault fails the running test unless the same watch has
 * already reported the same words. Hidden or empty widgets are passed over, so a window must be
 * visible when it is looked at.
 */
#include "tests/support/road/surface.h"

#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/ui/accelerators.h"
#include "tests/support/reporttexts.h"
#include "tests/support/testsupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>

namespace road
{

namespace
{

// Does not own the watch. The constructor sets it, and the destructor clears it only if it still
// points to the watch being destroyed, so a later watch is not lost.
SurfaceWatch *g_watch = nullptr;

// Captions that the program's own descriptions give in capitals or joined
// words: a person reads them as the words they are. Kept beside this file,
// one a line.
const QSet<QString> &givenCaptions()
{
    // Read once per process. If the file cannot be read, the test that asks first gets the failure
    // and the empty set stays for the tests after it.
    static const QSet<QString> captions = [] {
        QSet<QString> given;
        QFile file(testsupport::sourceDir() + QStringLiteral("/tests/support/road/givencaptions.txt"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
            return given;
        }
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const QString caption = line.trimmed();
            // Entries are compared whole and with their case against text that has been through
            // bare(), so an entry ending in a colon or a full stop would match nothing.
            if (!caption.isEmpty() && !caption.startsWith(QLatin1Char('#'))) given.insert(caption);
        }
        return given;
    }();
    return captions;
}

// Words of Qt's own dialogs and of English forms that a user of an Estonian
// program must not meet.
const QSet<QString> &englishWords()
{
    static const QSet<QString> words = [] {
        QSet<QString> w;
        // The case counts: "File" and "file" are both listed because each is matched only as
        // written, while "name" in small letters passes.
        for (const char *word : { "Cancel", "Folder", "Folders", "Open", "Save", "Yes", "No", "Login",
                 "Close", "Apply", "Reset", "Help", "Discard", "Abort", "Retry", "Ignore", "Look", "File",
                 "Files", "Name", "Size", "Type", "Modified", "Directory", "Directories", "Drive", "Computer",
                 "Back", "Forward", "Parent", "Detail", "View", "Document", "Domain", "Family", "Subfamily",
                 "Error", "Warning", "Question", "Choose", "Browse", "Select", "Print", "Preview", "Page",
                 "Options", "Show", "Hidden", "Create", "Delete", "Rename", "Remove", "Unknown", "Desktop",
                 "Recent", "Places", "bytes", "folder", "document", "file", "Jan", "Feb", "Mar", "Apr", "May",
                 "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "January", "February", "March", "April",
                 "June", "July", "August", "September", "October", "November", "December", "Mon", "Tue",
                 "Wed", "Thu", "Fri", "Sat", "Sun" })
            w.insert(QString::fromLatin1(word));
        return w;
    }();
    return words;
}

// Reduces a text set on a widget to the words that are read: "&Nimi:" becomes "Nimi" and "A && B"
// becomes "A & B".
QString bare(QString text)
{
    if (Qt::mightBeRichText(text)) {
        QTextDocument doc;
        doc.setHtml(text);
        text = doc.toPlainText();
    }
    // The doubled mark is parked as a control character first; removing single marks straight away
    // would take both halves and lose the real "&".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    text = text.trimmed();
    // A loop, because endings come in runs: "Ava..." loses three full stops. The trim after it
    // takes the space that "Nimi :" leaves behind.
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.trimmed();
}

// A database field's name rather than a caption: capitals with
// underscores, one long word in capitals, or words run together.
bool looksLikeFieldName(const QString &shown, bool capitalsAreData = false)
{
    const QString text = bare(shown);
    // White space inside the text settles it: a caption of several words is no field name.
    if (text.isEmpty() || text.contains(QRegularExpression(QStringLiteral("\\s")))) return false;
    if (givenCaptions().contains(text)) return false;
    // Asks for at least one capital, so "12_34" is no field name while "KOOD_1" is. It also
    // matches plain "KOOD", which is why the underscore is tested separately below.
    static const QRegularExpression underscored(
        QStringLiteral("^[A-ZÕÄÖÜŠŽ0-9_]*[A-ZÕÄÖÜŠŽ][A-ZÕÄÖÜŠŽ0-9_]*$"));
    // Four capitals or more, with digits allowed after them: "KOGUS" and "HIND2" match, a short
    // abbreviation such as "KMK" does not.
    static const QRegularExpression longCapitals(QStringLiteral("^[A-ZÕÄÖÜŠŽ]{4,}[0-9]*$"));
    // Small letters that run into a capital or a digit: "arveNr" and "hind2" match, "hind" does
    // not.
    static const QRegularExpression camel(QStringLiteral("^[a-zõäöüšž]+[A-Z0-9][A-Za-z0-9]*$"));
    // A capitalised word with another capital further on: "ArveNumber" matches, "Arve" does not.
    static const QRegularExpression joined(QStringLiteral("^[A-ZÕÄÖÜ][a-zõäöüšž]+([A-Z][a-zõäöüšž0-9]*)+$"));
    if (text.contains(QLatin1Char('_')) && underscored.match(text).hasMatch()) return true;
    // Labels and buttons pass true, since a word in capitals there may be a value; column and row
    // headings keep the strict test.
    if (!capitalsAreData && longCapitals.match(text).hasMatch()) return true;
    return camel.match(text).hasMatch() || joined.match(text).hasMatch();
}

// The sign-in dialogs are titled "Login" by the program's own description.
bool isGivenEnglish(const QString &text)
{
    // Lets the whole text through, including whatever follows the prefix.
    return text.startsWith(QStringLiteral("Login: ")) || text == QStringLiteral("FTP Login");
}

// Gives the listed words in the order they stand, repeats included; an empty list means that
// nothing was found.
QStringList englishIn(const QString &text)
{
    QStringList found;
    if (isGivenEnglish(text)) return found;
    // Takes ASCII letters only, so "Pärnu" comes out as "P" and "rnu". Both pieces touch the
    // letter "ä" and are dropped by the neighbour test below.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
    const QString plain = bare(text);
    auto it = word.globalMatch(plain);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // A word is one only between non-letters: "Dokument" holds no "Document".
        const int start = int(m.capturedStart());
        const int end = int(m.capturedEnd());
        if ((start > 0 && plain.at(start - 1).isLetter()) || (end < plain.size() && plain.at(end).isLetter()))
            continue;
        if (englishWords().contains(m.captured())) found << m.captured();
    }
    return found;
}

// Where a text shown as it is (a label bound to no control, a column's
// caption, a title) shows an accelerator mark as a character: an "&" before
// a letter or a digit, or the "&&" that only a caption Qt reads as marked
// shows as one "&".
QString shownMark(const QString &text)
{
    // In rich text an "&" begins an entity such as "&amp;", so it says nothing about accelerator
    // marks.
    if (Qt::mightBeRichText(text)) return QString();
    // "&Nimi" gives "&N" and "A&&B" gives "&&", but "Osta & müü" gives nothing because a space
    // follows the sign. Only the first mark is returned.
    static const QRegularExpression mark(QStringLiteral("&(&|[\\p{L}\\p{N}])"));
    const QRegularExpressionMatch m = mark.match(text);
    return m.hasMatch() ? m.captured() : QString();
}

// Falls back on the class name, so that a fault can still point at a widget that was given no
// object name.
QString nameOf(const QWidget *w)
{
    if (!w) return QString();
    QString name = w->objectName();
    if (name.isEmpty()) name = QString::fromLatin1(w->metaObject()->className());
    return name;
}

// Qt's own dialogs are laid out by Qt: only their texts are ours to give.
bool isQtDialog(const QWidget *w)
{
    // inherits() compares class names up the whole chain, so classes derived from these count too,
    // and their headers are not needed here.
    for (const char *cls :
        { "QFileDialog", "QMessageBox", "QColorDialog", "QFontDialog", "QInputDialog", "QProgressDialog",
            "QPrintDialog", "QPageSetupDialog", "QPrintPreviewDialog", "QErrorMessage", "QWizard" })
        if (w->inherits(cls)) return true;
    return false;
}

// A widget whose children Qt places itself (scroll areas, spin boxes,
// combo boxes, bars): what is drawn over what there is Qt's own business.
bool placesItsOwnChildren(const QWidget *w)
{
    for (const char *cls : { "QAbstractScrollArea", "QComboBox", "QAbstractSpinBox", "QTabBar", "QToolBar",
             "QMenuBar", "QMenu", "QStatusBar", "QMdiSubWindow", "QSplitter", "QHeaderView", "QLineEdit",
             "QAbstractButton", "QCalendarWidget", "QLabel", "QProgressBar", "QAbstractSlider", "QRubberBand",
             "QSizeGrip", "QFocusFrame", "QDockWidget", "QDialogButtonBox", "QKeySequenceEdit" })
        if (w->inherits(cls)) return true;
    // A scroll area's viewport and the widget it scrolls.
    const QWidget *parent = w->parentWidget();
    return parent && parent->inherits("QAbstractScrollArea");
}

// isVisible() also asks for visible ancestors, so the widgets on a tab page that is not in front
// are not checked. A widget squeezed to no width or height counts as not shown.
bool shown(const QWidget *w)
{
    return w->isVisible() && w->width() > 0 && w->height() > 0;
}

// Serves one look at one window. It keeps a reference, so the window must outlive it, and the
// checks append to one list, so a second call of faults() would repeat what the first found.
class Looker
{
public:
    Looker(QWidget &window)
        : m_window(window)
    {
        auto *sub = qobject_cast<QMdiSubWindow *>(&window);
        // For an MDI child the frame and the widget inside it are kept apart: the frame is
        // measured, the inner widget is searched for texts and overlaps. For other windows both
        // are the same widget.
        m_content = sub && sub->widget() ? sub->widget() : &window;
        m_title = window.windowTitle();
        // Each fault carries the title, so an untitled window borrows its content's title, then an
        // object or class name. texts() checks the same string for English.
        if (m_title.isEmpty()) m_title = m_content->windowTitle();
        if (m_title.isEmpty()) m_title = nameOf(m_content);
    }

    // Size and place come first and texts are read in all windows, but overlaps and grids are left
    // out for Qt's own dialogs.
    QStringList faults()
    {
        fits();
        if (!isQtDialog(m_content)) {
            walk(*m_content);
            grids();
        }
        texts();
        preview();
        return m_faults;
    }

private:
    void fault(const QWidget *w, const QString &what)
    {
        // All three parts go into one arg() call, so a "%1" inside a title or caption is not taken
        // for a place to fill. SurfaceWatch tells repeats by this very text: a fault whose numbers
        // have changed is reported anew.
        m_faults << QStringLiteral("\"%1\": %2: %3").arg(m_title, nameOf(w), what);
    }

    static QString size(QSize s) { return QStringLiteral("%1×%2").arg(s.width()).arg(s.height()); }

    // The layout's total includes its margins and menu bar. A widget with no layout may give an
    // invalid hint, which tooSmall() lets pass.
    QSize contentsMinimum() const
    {
        QWidget *w = &m_window;
        if (QLayout *l = w->layout()) return l->totalMinimumSize();
        return w->minimumSizeHint();
    }

    // An MDI frame is measured against the area it lives in, a top-level window against
    // UserScreen. A widget that is neither gets no check here.
    void fits()
    {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(&m_window)) {
            QWidget *viewport = sub->parentWidget();
            // Without a parent the empty rectangle is invalid, and the test for lying outside the
            // area is skipped.
            const QRect area = viewport ? viewport->rect() : QRect();
            const QRect at = sub->geometry();
            if (!sub->isMaximized() && !sub->isMinimized() && area.isValid() && !area.contains(at))
                fault(sub,
                    QStringLiteral("lies outside the program's window area (%1 at %2,%3 in %4)")
                        .arg(size(at.size()))
                        .arg(at.x())
                        .arg(at.y())
                        .arg(size(area.size())));
            if (!sub->isMinimized()) tooSmall(sub->size(), sub->minimumSizeHint());
            // An MDI frame draws its own title bar.
            if (at.width() > UserScreen.width() || at.height() > UserScreen.height())
                fault(sub,
                    QStringLiteral("does not fit a screen of %1 (%2)")
                        .arg(size(UserScreen), size(at.size())));
            return;
        }
        if (!m_window.isWindow()) return;
        // The window manager puts its title bar where the window's frame
        // begins, and the window below it.
        QRect frame = m_window.frameGeometry();
        // The height grows downwards because the frame's top is taken as the title bar's top: a
        // window 740 high counts as 770 and no longer fits 768.
        if (!(m_window.windowFlags() & Qt::FramelessWindowHint))
            frame.setHeight(frame.height() + TitleBarHeight);
        const QRect screen(QPoint(0, 0), UserScreen);
        // The window manager fits a maximised window into the screen.
        const bool maximised = m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
        // Place is judged only when the size fits, since a window too large for the screen would
        // also lie partly off it and be named twice.
        if (!maximised && (frame.width() > UserScreen.width() || frame.height() > UserScreen.height()))
            fault(&m_window,
                QStringLiteral("does not fit a screen of %1 with its title bar (%2)")
                    .arg(size(UserScreen), size(frame.size())));
        else if (!maximised && !screen.contains(frame))
            fault(&m_window,
                QStringLiteral("lies partly off the screen (%1 at %2,%3 with its title bar)")
                    .arg(size(frame.size()))
                    .arg(frame.x())
                    .arg(frame.y()));
        overParentsMenu(frame);
        tooSmall(m_window.size(), contentsMinimum());
    }

    // A dialog opens over the middle of its program, not over its menus.
    void overParentsMenu(const QRect &frame)
    {
        // Concerns only dialogs whose parent window is a main window with a visible menu bar.
        QWidget *parent = m_window.parentWidget() ? m_window.parentWidget()->window() : nullptr;
        auto *main = qobject_cast<QMainWindow *>(parent);
        if (!main || !main->menuWidget() || !main->menuWidget()->isVisible()) return;
        // The bar's position is turned into screen coordinates, in which the dialog's frame is
        // given too.
        const QRect menu(main->menuWidget()->mapToGlobal(QPoint(0, 0)), main->menuWidget()->size());
        const QPoint middle = main->frameGeometry().center();
        // All three must hold: the dialog touches the bar, its centre is more than 40 pixels above
        // or below the program's, and it was low enough to avoid the bar. With a program 700 high
        // and a bar of 25, a dialog of 650 or more is excused.
        if (frame.intersects(menu) && std::abs(frame.center().y() - middle.y()) > 40
            && frame.height() < main->height() - 2 * menu.height())
            fault(&m_window,
                QStringLiteral("opens over the menu bar of its program (at %1,%2)")
                    .arg(frame.x())
                    .arg(frame.y()));
    }

    void tooSmall(QSize has, QSize needs)
    {
        // An invalid size means that the widget states no need of its own.
        if (!needs.isValid()) return;
        // One pixel is forgiven: where 300 are needed, 299 pass and 298 are a fault.
        if (has.width() + 1 < needs.width() || has.height() + 1 < needs.height())
            fault(&m_window,
                QStringLiteral("opens smaller than its contents (%1, they need %2)")
                    .arg(size(has), size(needs)));
    }

    // Nothing over anything, nothing outside its place.
    void walk(QWidget &parent)
    {
        // Also ends the descent at a Qt dialog that is embedded deeper in the tree.
        if (isQtDialog(&parent)) return;
        QList<QWidget *> children;
        for (QObject *o : parent.children()) {
            auto *w = qobject_cast<QWidget *>(o);
            // A child that is a window has its geometry in screen coordinates, which cannot be
            // compared with its siblings'; the watch looks at such windows by themselves.
            if (w && !w->isWindow() && shown(w)) children << w;
        }
        // Only the comparison is skipped for these widgets. Their children are still walked, so
        // the form inside a scroll area is checked in its turn.
        if (!placesItsOwnChildren(&parent)) {
            // Two pixels over the edge are forgiven: a child at x = -2 passes, one at -3 is a
            // fault.
            const QRect inside = parent.rect().adjusted(-2, -2, 2, 2);
            for (int i = 0; i < children.size(); ++i) {
                QWidget *a = children.at(i);
                if (!inside.contains(a->geometry()))
                    fault(a,
                        QStringLiteral("lies outside %1 (%2 at %3,%4 in %5)")
                            .arg(nameOf(&parent), size(a->size()))
                            .arg(a->x())
                            .arg(a->y())
                            .arg(size(parent.size())));
                // Starting after i takes each pair once. Children are kept in stacking order, so
                // the later one, b, is the one drawn on top and is named in the fault.
                for (int j = i + 1; j < children.size(); ++j) {
                    QWidget *b = children.at(j);
                    const QRect both = a->geometry() & b->geometry();
                    // The shared part must be wider and higher than 3 pixels, so frames that
                    // merely touch or share a border pass.
                    if (both.width() > 3 && both.height() > 3)
                        fault(b, QStringLiteral("is drawn over %1").arg(nameOf(a)));
                }
            }
        }
        for (QWidget *w : children)
            walk(*w);
    }

    void grids()
    {
        const QRect area = areaOfWindow();
        for (QAbstractItemView *view : m_content->findChildren<QAbstractItemView *>()) {
            // List views have no column headings to judge.
            if (!shown(view) || view->inherits("QListView")) continue;
            auto *table = qobject_cast<QTableView *>(view);
            // A table has two headers, and a search by class could return the one for its rows, so
            // the table is asked directly.
            QHeaderView *header = table ? table->horizontalHeader() : view->findChild<QHeaderView *>();
            if (header && header->isVisible() && view->model()) {
                for (int i = 0; i < header->count(); ++i) {
                    // The index is the model's column, not its place on screen, so the number in a
                    // fault stays the same when columns have been moved.
                    if (header->isSectionHidden(i) || header->sectionSize(i) == 0) continue;
                    const QString caption = view->model()->headerData(i, Qt::Horizontal).toString();
                    if (!shownMark(caption).isEmpty())
                        fault(view,
                            QStringLiteral("column %1 is headed \"%2\", with \"%3\" on screen")
                                .arg(i + 1)
                                .arg(caption, shownMark(caption)));
                    if (looksLikeFieldName(caption))
                        fault(view,
                            QStringLiteral("column %1 is headed by a field name: %2")
                                .arg(i + 1)
                                .arg(caption));
                }
                // A grid that hides its columns while the window could show them.
                const int room = area.width() - 40;
                // Blames the window only if it had room to grow. On the bare screen room is 1366 -
                // 40 = 1326: columns of 900 in a viewport of 600 are a fault in a window 700 wide,
                // but not in one already 1326 wide.
                if (header->length() > view->viewport()->width() + 4 && m_window.width() < room)
                    fault(view,
                        QStringLiteral(
                            "shows %1 of its %2 pixels of columns while the window (%3 wide) could "
                            "widen to %4")
                            .arg(view->viewport()->width())
                            .arg(header->length())
                            .arg(m_window.width())
                            .arg(room));
            }
            if (table && table->verticalHeader()->isVisible() && view->model()) {
                // Reads 200 rows at most, to keep long tables quick. Plain row numbers match none
                // of the field name patterns.
                for (int r = 0; r < std::min(view->model()->rowCount(), 200); ++r) {
                    const QString caption = view->model()->headerData(r, Qt::Vertical).toString();
                    if (looksLikeFieldName(caption))
                        fault(view, QStringLiteral("row %1 is headed by a name: %2").arg(r + 1).arg(caption));
                }
            }
        }
    }

    // The room a window has to grow in: an MDI window's area, less what the
    // windows standing beside it take, which it could not grow over.
    QRect areaOfWindow() const
    {
        auto *sub = qobject_cast<QMdiSubWindow *>(&m_window);
        QWidget *viewport = sub ? sub->parentWidget() : nullptr;
        if (!viewport) return QRect(QPoint(0, 0), UserScreen);
        QRect room = viewport->rect();
        const QRect mine = sub->geometry();
        for (auto *other : viewport->findChildren<QMdiSubWindow *>(Qt::FindDirectChildrenOnly)) {
            if (other == sub || !other->isVisible() || other->isMinimized()) continue;
            const QRect beside = other->geometry();
            // A window that already overlaps this one does not limit it.
            if (beside.intersects(mine)) continue;
            // The nearest neighbour on each side decides. In an area 1000 wide, with this window
            // ending at 399 and another starting at 600, the right edge becomes 599 and the room
            // is 600 wide. Windows straight above or below take nothing.
            if (beside.left() > mine.right()) room.setRight(std::min(room.right(), beside.left() - 1));
            if (beside.right() < mine.left()) room.setLeft(std::max(room.left(), beside.right() + 1));
        }
        return room;
    }

    // The text area of a line edit, as the edit itself lays it out.
    static int textRoom(QLineEdit &edit)
    {
        // The edit's own function for filling this option is protected, so the option is built
        // here from what is public; the style then answers as it would for the edit.
        QStyleOptionFrame option;
        option.initFrom(&edit);
        option.rect = edit.contentsRect();
        option.lineWidth
            = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        option.features = QStyleOptionFrame::None;
        QRect room = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
        room = room.marginsRemoved(edit.textMargins());
        // The buttons of its actions (a calendar, a chooser) stand inside
        // the edit and take their width from the text's.
        int buttons = 0;
        // Visibility is asked relative to the edit, so only a button hidden within it is left out
        // of the sum.
        for (const QToolButton *button : edit.findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
            if (button->isVisibleTo(&edit)) buttons += button->width();
        // The edit keeps two pixels free at each side of its text.
        return room.width() - buttons - 4;
    }

    void texts()
    {
        // Matches dates such as "1.2.24" or "01.02.2024 10:30" and numbers such as "-1 234,50".
        // Other texts may be longer than their field, but a cut date or number would be read as a
        // different one.
        static const QRegularExpression dateOrNumber(QStringLiteral(
            "^(\\d{1,2}\\.\\d{1,2}\\.\\d{2,4}( \\d{1,2}:\\d{2}(:\\d{2})?)?|[-+−]?\\d[\\d  ]*([.,]\\d+)?)$"));
        auto english = [this](const QWidget *w, const QString &text, const QString &where) {
            const QStringList words = englishIn(text);
            if (!words.isEmpty())
                fault(w,
                    QStringLiteral("%1 \"%2\" is in English (%3)")
                        .arg(where, bare(text), words.join(QStringLiteral(", "))));
        };
        english(&m_window, m_title, QStringLiteral("the title"));
        if (!shownMark(m_title).isEmpty())
            fault(&m_window, QStringLiteral("the title shows \"%1\" on screen").arg(shownMark(m_title)));
        // findChildren() leaves out the widget it starts from, so the content is put in front of
        // the list.
        QList<QWidget *> all = m_content->findChildren<QWidget *>();
        all.prepend(m_content);
        for (QWidget *w : all) {
            if (!shown(w)) continue;
            if (auto *label = qobject_cast<QLabel *>(w)) {
                english(w, label->text(), QStringLiteral("the label"));
                // With a buddy, Qt draws the mark as an underline, so no "&" is seen. A label
                // carrying the value property may hold an "&" as part of its data.
                if (!label->buddy() && !label->property(ui::ValueLabelProperty).toBool()
                    && !shownMark(label->text()).isEmpty())
                    fault(w,
                        QStringLiteral("the label \"%1\" shows \"%2\" on screen: it is bound to no control")
                            .arg(label->text(), shownMark(label->text())));
                // A label may show a value: a user's name, a code, a state.
                if (looksLikeFieldName(label->text(), true))
                    fault(w, QStringLiteral("the label is a field name: %1").arg(bare(label->text())));
            } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
                english(w, button->text(), QStringLiteral("the button"));
                if (looksLikeFieldName(button->text(), true))
                    fault(w, QStringLiteral("the button is a field name: %1").arg(bare(button->text())));
            } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
                english(w, group->title(), QStringLiteral("the frame"));
            } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
                for (int i = 0; i < tabs->count(); ++i)
                    english(w, tabs->tabText(i), QStringLiteral("the tab"));
            } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
                // The first 50 entries are enough to judge a list that may be filled from long
                // data.
                for (int i = 0; i < std::min(combo->count(), 50); ++i)
                    english(w, combo->itemText(i), QStringLiteral("the choice"));
            } else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
                // Covers only the titles on the bar; the entries of the menus below them are not
                // read here.
                for (QAction *a : bar->actions())
                    if (a->isVisible()) english(w, a->text(), QStringLiteral("the menu"));
            } else if (auto *view = qobject_cast<QAbstractItemView *>(w);
                       view && !qobject_cast<QHeaderView *>(w)) {
                // A header is itself an item view on its grid's model, so it is kept out of this
                // branch and its captions are read once, through the grid.
                viewTexts(*view, english);
            }
            if (auto *edit = qobject_cast<QLineEdit *>(w)) {
                english(w, edit->placeholderText(), QStringLiteral("the hint"));
                const QString value = edit->displayText().trimmed();
                // Only fields that show their characters are measured; password fields are left
                // out.
                if (edit->echoMode() == QLineEdit::Normal && dateOrNumber.match(value).hasMatch()) {
                    const int needs = edit->fontMetrics().horizontalAdvance(value);
                    const int room = textRoom(*edit);
                    // A value exactly as wide as the room passes.
                    if (needs > room)
                        fault(edit,
                            QStringLiteral("shows only part of \"%1\" (%2 pixels in %3)")
                                .arg(value)
                                .arg(needs)
                                .arg(room));
                }
            }
        }
    }

    // A template because the caller's lambda has a type that cannot be named. Visible column
    // headings are read in any view, cells only in a file chooser.
    template <class English> void viewTexts(QAbstractItemView &view, English &english)
    {
        QAbstractItemModel *model = view.model();
        if (!model) return;
        auto *table = qobject_cast<QTableView *>(&view);
        QHeaderView *header = table ? table->horizontalHeader() : view.findChild<QHeaderView *>();
        if (header && header->isVisible())
            for (int i = 0; i < header->count(); ++i)
                if (!header->isSectionHidden(i))
                    english(
                        &view, model->headerData(i, Qt::Horizontal).toString(), QStringLiteral("the column"));
        // The cells of the program's own grids are the user's data; those of
        // a file chooser are the chooser's texts (types, dates).
        QAbstractItemModel *source = model;
        // Peels off sorting and filtering layers to reach the model beneath. A proxy without a
        // source ends the loop with null, which then counts as no file model.
        while (auto *proxy = qobject_cast<QAbstractProxyModel *>(source))
            source = proxy->sourceModel();
        if (!isQtDialog(view.window()) && !qobject_cast<QFileSystemModel *>(source)) return;
        // Rows are counted under the view's root, which in a file chooser is the folder on show
        // and not the top of the file system.
        const QModelIndex root = view.rootIndex();
        for (int r = 0; r < std::min(model->rowCount(root), 30); ++r)
            for (int c = 0; c < model->columnCount(root); ++c)
                if (!header || !header->isSectionHidden(c))
                    english(&view, model->index(r, c, root).data().toString(), QStringLiteral("the entry"));
    }

    // A preview shows the page that the report prepared, with its text.
    void preview()
    {
        auto *window = qobject_cast<report::PreviewWindow *>(m_content);
        if (!window) return;
        const report::Report &report = window->PreviewedReport();
        // Returns here because the steps below need a current page.
        if (report.PageCount() == 0) {
            fault(window, QStringLiteral("the preview has no pages"));
            return;
        }
        // Two separate proofs: the report's page must hold text, and the widget must draw
        // something. The page index counts from zero, hence the + 1 in the message.
        const QStringList texts = testsupport::pageTexts(report, window->CurrentPage());
        if (std::none_of(texts.begin(), texts.end(), [](const QString &t) { return !t.trimmed().isEmpty(); }))
            fault(window,
                QStringLiteral("page %1 of the preview shows no text").arg(window->CurrentPage() + 1));
        // What the window itself draws, as the user sees it.
        auto *scroll = window->findChild<QScrollArea *>();
        QWidget *page = scroll ? scroll->widget() : nullptr;
        if (!page) return;
        // Renders the whole page widget, including what is scrolled out of sight.
        const QImage image = page->grab().toImage();
        // Samples a grid of points, not each pixel: an image 800 wide is read at every fourth
        // pixel, one under 400 at each. The minimum of 1 keeps the loops moving.
        const int step = std::max(1, image.width() / 200);
        for (int y = 0; y < image.height(); y += step)
            for (int x = 0; x < image.width(); x += step)
                if (qGray(image.pixel(x, y)) < 128) return;
        fault(page, QStringLiteral("the preview draws an empty page"));
    }

    QWidget &m_window;
    QWidget *m_content = nullptr;
    QString m_title;
    QStringList m_faults;
};

// The windows a person looks at: top-level windows and MDI frames, not the
// menus, tips and lists that drop from them.
bool isLookedAt(QWidget *w)
{
    // Tested first, because an MDI frame is a child widget and would fail isWindow() below.
    if (qobject_cast<QMdiSubWindow *>(w)) return true;
    if (!w->isWindow()) return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        break;
    }
    // Refuses a menu even when its window type is none of those above.
    return !qobject_cast<QMenu *>(w);
}

} // namespace

QStringList surfaceFaults(QWidget &window)
{
    return Looker(window).faults();
}

SurfaceWatch *surfaceWatch()
{
    return g_watch;
}

SurfaceWatch::SurfaceWatch()
{
    g_watch = this;
    // Installed on the application, the filter sees the events of all its widgets, including
    // windows opened later.
    qApp->installEventFilter(this);
    // The short delay lets a window settle its size and layout after the Show event. The timer
    // also ticks inside a modal dialog's own event loop.
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, [this] { lookAtNew(); });
    m_timer.start();
}

SurfaceWatch::~SurfaceWatch()
{
    // Windows still waiting in the queue are dropped without a look.
    qApp->removeEventFilter(this);
    if (g_watch == this) g_watch = nullptr;
}

void SurfaceWatch::look(QWidget &window)
{
    // In a hidden window no widget counts as shown, so there would be little to judge.
    if (!window.isVisible()) return;
    for (const QString &fault : surfaceFaults(window)) {
        // Remembered for the life of the watch, so a fault seen on opening is not reported again
        // on closing. ADD_FAILURE lets the test run on, and the remaining faults are reported too.
        if (m_reported.contains(fault)) continue;
        m_reported.insert(fault);
        ADD_FAILURE() << "what the user sees: " << fault.toStdString();
    }
}

void SurfaceWatch::lookAtNew()
{
    // The queue is emptied before the looking starts: windows that show meanwhile go into the new
    // list and wait for the next call, and the loop runs over a list that cannot change.
    const QList<QPointer<QWidget>> windows = std::exchange(m_new, {});
    for (const QPointer<QWidget> &w : windows)
        if (w) look(*w);
}

// Returns false on all paths, so the events reach their windows as usual.
bool SurfaceWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Close) return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || !isLookedAt(w)) return false;
    if (event->type() == QEvent::Show) {
        // A window shown twice between two ticks is queued once; shown again after its look, it is
        // queued anew.
        if (!m_new.contains(w)) m_new << w;
    } else {
        // Looked at on the spot, since the filter runs before the window handles the event: it is
        // still visible here and may be gone by the next tick.
        look(*w);
    }
    return false;
}

} // namespace road
