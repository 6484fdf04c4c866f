#pragma once

// Roads: a program started as its main starts it, on the demo installation
// that `tolvar-admin demo` makes, driven as a user drives it. The test makes
// no module and installs no hook: what works here works for the user.
//
// Modal windows (boxes, dialogs, file choosers) are answered through their
// own buttons, in the order the test queued its answers; a modal window that
// no answer waits for fails the test and is closed, so a road never hangs.

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include <ostream>

class QAbstractItemView;
class QAction;
class QMainWindow;
class QMdiSubWindow;
class QWidget;
struct TStartedProgram;
class TfmMainLadu;
class TfmMainPalk;
class TfmMainPV;
class TfmMain;

namespace road
{

// The demo installation of the test program: made once, by the same command
// line as `make run` uses, in a folder of its own; the programs run from
// binDir(), where the command wrote tolvarini.ini.
class Demo
{
public:
    static const Demo &get();
    QString dir() const { return m_dir; }
    QString binDir() const { return m_binDir; }
    QString iniFile() const;

private:
    QString m_dir;
    QString m_binDir;
};

// A modal window as the user saw it.
struct SeenBox {
    QString windowClass; // the widget's class: QMessageBox, TfTolvarPasword, ...
    QString title;
    QString text; // a message box's text, else the texts of the labels
};

// The user's hand on modal windows.
class Boxes
{
public:
    using Fill = std::function<void(QWidget &box)>;

    Boxes();
    ~Boxes();

    // The next modal window is closed with the button of this caption (as
    // shown, without the accelerator mark), after fill ran on it.
    void answer(const QString &button, Fill fill = {});
    // The next modal window is closed by fill itself (a file chooser given
    // its file name and accepted, a dialog whose OK is not a push button).
    void handle(Fill fill);
    // Every window of this title, whenever it comes, is closed with the
    // button (a settings dialog that some commands show first).
    void whenever(const QString &title, const QString &button);
    // The answers still waiting for their window.
    int pending() const { return int(m_answers.size()); }
    const QList<SeenBox> &seen() const { return m_seen; }
    // The texts of the boxes seen, "title: text" each.
    QStringList seenTexts() const;
    void clearSeen() { m_seen.clear(); }

private:
    struct Answer {
        QString button;
        Fill fill;
    };
    void poll();

    QTimer m_timer;
    bool m_pollPosted = false;
    QElapsedTimer m_stuck;
    std::vector<Answer> m_answers;
    QList<QPair<QString, QString>> m_standing;
    QList<SeenBox> m_seen;
    QPointer<QWidget> m_handling;
    QList<QPointer<QWidget>> m_answered;
};

// Keys and text into the widget that has the focus, as the keyboard sends
// them; the events run before these return.
void type(const QString &text);
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The focused widget (of the active modal window when one is open).
QWidget *focused();
// Runs the event loop for a while, so that timers and queued work run.
void settle(int ms = 50);
// Runs the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()> &condition, int ms = 10000);

// A push button of the widget by its caption (without the accelerator mark),
// or by its tooltip when it shows only an icon.
QWidget *button(QWidget &parent, const QString &caption);
void click(QWidget &parent, const QString &caption);
// The input a label names in a form ("Kood" for the label "Kood:"), and a
// click into it that gives it the focus.
QWidget *field(QWidget &window, const QString &label);
void clickInto(QWidget &window, const QString &label);
// The texts a view shows in one column, row after row (a header's caption
// names the column).
QStringList column(QAbstractItemView &view, const QString &caption);
QStringList headers(QAbstractItemView &view);
// A command of a window's own menu bar by the captions of its path.
void windowMenu(QWidget &window, const QStringList &path);
// Every page of the window's tab widgets, shown in turn by a click on its
// tab as the user leafs through them and looked at as it shows; the tab
// widgets on a page are leafed through while it shows. Each tab widget is
// left on the page it showed before, as the window remembers its page for
// the next time. Returns the captions of the pages shown (without the
// accelerator mark), in that order.
QStringList showEachTab(QWidget &window);
// One page by the caption of its tab, clicked and looked at: false when no
// tab of the window's visible tab widgets has the caption.
bool showTab(QWidget &window, const QString &caption);
// An MDI window maximised by a double click on its title bar, as the user
// does; looked at as it then shows.
void maximise(QWidget &window);
// In a file chooser: the file name typed into its focused name field and
// taken with Enter.
void chooseFile(QWidget &chooser, const QString &path);
// The text of a PDF file as pdftotext reads it, with its layout.
QString pdfText(const QString &path);
// The window's "Dokument" > "PDF" > "Salvesta PDF..." into the file, as the
// user saves it, and the saved file's text; empty, with a failure naming
// what the user was told, when no PDF came.
QString savedPdfText(QWidget &window, Boxes &boxes, const QString &pdf);
// The first page's size in points, as pdfinfo reads it; empty on failure.
QSizeF pdfPageSize(const QString &path);
// A click on a cell of a view (its column named by the header's caption),
// the text typed into it and the cell left with the key.
void typeCell(
    QAbstractItemView &view, int row, const QString &column, const QString &text, int leave = Qt::Key_Return);
// The item views of a window that the user can see, in creation order.
QList<QAbstractItemView *> views(QWidget &window);
// The first of them, once the window has settled; null when it shows none.
QAbstractItemView *firstView(QWidget &window);
// The user's click on the row whose cell in the column (a header's caption)
// shows the text, blanks aside: false when no row does.
bool standOn(QAbstractItemView &view, const QString &caption, const QString &text);
// The same by any cell, whatever its column is called: the first row one
// of whose cells shows the text, blanks aside.
bool standOnText(QAbstractItemView &view, const QString &text);
// Whether a row of the view shows the text in one of its cells, blanks aside.
bool showsText(QAbstractItemView &view, const QString &text);
// An MDI window closed by its frame's close button, as the user closes it.
void closeWindow(QWidget &window);
// A company setting typed into a new row of the settings window
// ("Süsteem" → "Seaded").
void typeSetting(QWidget &settings, const QString &name, const QString &value);
// A statement on the open company's database committed at once, as another
// user's work would be: what a road needs beyond the demo's data.
void companySql(const QString &sql);
// The demo company's database as its owner writes it: the settings only the
// administrator may change, set beside a signed-in bookkeeper.
void ownerCompanySql(const QString &sql);
// The same on the common database, as its administrator's work would be.
void commonSql(const QString &sql);
// The demo's common database as its owner writes it: the chart parameters
// only the administrator may change.
void ownerCommonSql(const QString &sql);
// An amount as a grid or a label shows it ("45 100,00", the thousands apart
// and a decimal comma) read back as a number.
double shownAmount(QString text);

// Rastel, started as its main starts it.
class Rastel
{
public:
    Rastel();
    ~Rastel();

    // Starts the program and signs in as the user (the demo's engine checks
    // no password); a user who may open several companies chooses the
    // company in the chooser by its code, one who may open only one names
    // none. Returns when the company's menu shows.
    void start(const QString &user, const QString &company = QStringLiteral("DEMO1"));

    TfmMain &main() const;
    Boxes &boxes() { return m_boxes; }

    // A menu command by the captions of its path, as shown in the menu bar.
    // Fails the test when it is missing, hidden or disabled.
    void menu(const QStringList &path);
    QAction *menuAction(const QStringList &path) const;
    // The active MDI child's widget, or none.
    QWidget *activeWindow() const;
    template <class T> T *active() const { return qobject_cast<T *>(activeWindow()); }
    QList<QWidget *> windows() const;
    // Closes an MDI child as the user does (its own close button).
    void closeWindow(QWidget &window);
    // Closes the main window as the user does (its close button).
    bool close();

    // Rows of a select on the open company's database, committed work only.
    QList<QVariantList> companyRows(const QString &sql) const;
    // The same on the demo's common database, in a connection of its own.
    static QList<QVariantList> commonRows(const QString &sql);

private:
    Boxes m_boxes;
    std::unique_ptr<TStartedProgram> m_program;
};

// Norvic, started as its main starts it.
class Norvic
{
public:
    Norvic();
    ~Norvic();
    // Signs in as the user and, when a company is named, chooses it under
    // "Süsteem" → "Vali firma"; returns when the company's menu shows.
    void start(const QString &user, const QString &company = QStringLiteral("DEMO1"));
    TfmMainLadu &main() const;
    Boxes &boxes() { return m_boxes; }
    // A menu command by the captions of its path; fails the test when it is
    // missing, hidden or disabled.
    void menu(const QStringList &path);
    QAction *menuAction(const QStringList &path) const;
    // The MDI window in front, or the topmost when none is active.
    QWidget *activeWindow() const;
    // Rows of the open company's database as committed, as Rastel's.
    QList<QVariantList> companyRows(const QString &sql) const;
    // Closes the main window as the user does (its close button).
    bool close();

private:
    Boxes m_boxes;
    std::unique_ptr<TStartedProgram> m_program;
};

// Sindor, started as its main starts it.
class Sindor
{
public:
    Sindor();
    ~Sindor();
    // Signs in as the user and, when a company is named, chooses it under
    // "Süsteem" → "Vali firma"; returns when the company's menu shows.
    void start(const QString &user, const QString &company = QStringLiteral("DEMO1"));
    TfmMainPalk &main() const;
    Boxes &boxes() { return m_boxes; }
    // A menu command by the captions of its path; fails the test when it is
    // missing, hidden or disabled.
    void menu(const QStringList &path);
    QAction *menuAction(const QStringList &path) const;
    // The MDI window in front, or the topmost when none is active.
    QWidget *activeWindow() const;
    // Rows of the open company's database as committed, as Rastel's.
    QList<QVariantList> companyRows(const QString &sql) const;
    // Closes the main window as the user does (its close button).
    bool close();

private:
    Boxes m_boxes;
    std::unique_ptr<TStartedProgram> m_program;
};

// Amblet, started as its main starts it.
class Amblet
{
public:
    Amblet();
    ~Amblet();
    // Signs in as the user; a user who may open several companies chooses
    // the company under "Süsteem" → "Vali firma" by its code, one who may
    // open only one gets it at the first idle moment (no company: the start
    // menu stays). Returns when the company's menu shows.
    void start(const QString &user, const QString &company = QStringLiteral("DEMO1"));
    // "Süsteem" → "Vali firma" answered with the company's code.
    void choose(const QString &company);
    TfmMainPV &main() const;
    Boxes &boxes() { return m_boxes; }
    // A menu command by the captions of its path; fails the test when it is
    // missing, hidden or disabled.
    void menu(const QStringList &path);
    QAction *menuAction(const QStringList &path) const;
    // The captions of the menu bar's top-level menus as shown.
    QStringList menuBarCaptions() const;
    // The MDI window in front, or the topmost when none is active.
    QWidget *activeWindow() const;
    // Rows of the open company's database as committed, as Rastel's.
    QList<QVariantList> companyRows(const QString &sql) const;
    // The card of the asset found by a part of its name in the asset list
    // ("Põhivarad" → "Otsi / ava põhivara kaart", "Ava"); none when the
    // list does not find it.
    QWidget *openAssetCard(const QString &part, const QString &name);
    // Closes the main window as the user does (its close button).
    bool close();

private:
    Boxes m_boxes;
    std::unique_ptr<TStartedProgram> m_program;
};

} // namespace road
