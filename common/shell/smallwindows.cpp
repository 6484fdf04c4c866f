/*
 * Turns mouse wheel movement into scrolling, record moves or key presses, and builds a two-caption
 * window, a progress splash and an about box. A wheel event enters through the application-style
 * filter, which hands it to the routing function; that one looks at the widget under the pointer,
 * tries its cases from specific to general, and reports through a flag whether the event is used
 * up. The about box takes its texts from settings shared by the whole program and its clicks from
 * an event filter, so those settings and hooks must be filled before the box is made.
 */
#include "common/shell/smallwindows.h"

#include "common/shell/helperfun.h"
#include "common/shell/mainwindowparts.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/ui/windowfit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWheelEvent>

// --- mouse wheel ---------------------------------------------------------------------

namespace
{

// Starts with the widget itself and answers null when nothing matches or w is null. The walk
// doesn't stop at a window's edge: a dialog's parent widget is its owner, so a match may lie in
// the owner window.
template <class T> T *selfOrAncestor(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (auto *t = qobject_cast<T *>(w)) return t;
    return nullptr;
}

// sendEvent delivers at once and leaves ownership here, so both events can live on the stack and
// the target has reacted by the time this returns. The target needn't have the focus.
void pressKey(QWidget *target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// A widget without the property yields an invalid variant, which reads as false, so setting it on
// a form covers everything the form contains.
bool wantsOwnWheel(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (w->property("OwnMouseWheel").toBool()) return true;
    return false;
}

} // namespace

// Sets handled to true when the wheel is used up and otherwise leaves it untouched, so the caller
// must start it at false. The order of the cases matters: the first match wins, and the last one
// takes whatever is left.
void RouteMouseWheel(QEvent *event, bool &handled, const TWheelCase &ownCase)
{
    if (!event || event->type() != QEvent::Wheel) return;
    auto *wheel = static_cast<QWheelEvent *>(event);
    QWidget *control = QApplication::widgetAt(wheel->globalPosition().toPoint());
    if (!control) return;
    // Only the sign counts, so a delta of 240 moves exactly as far as one of 120.
    const bool up = wheel->angleDelta().y() > 0;
    QWidget *active = QApplication::focusWidget();

    // A form that handles the wheel itself gets it as it came.
    if (wantsOwnWheel(control)) return;

    // Must come before the grid case, because a grid's scroll bar has the grid as its ancestor and
    // would be taken for it. A vertical bar pages the grid while the focus is on another widget;
    // otherwise the bar moves a single step.
    if (auto *bar = selfOrAncestor<QScrollBar>(control)) {
        auto *grid = selfOrAncestor<QAbstractItemView>(bar);
        if (grid && bar->orientation() == Qt::Vertical && active && active != grid) {
            pressKey(grid, up ? Qt::Key_PageUp : Qt::Key_PageDown);
        } else {
            bar->triggerAction(
                up ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
        }
        handled = true;
        return;
    }
    // Controls inside the child windows have the same area above them; comparing with the viewport
    // limits this case to the empty background.
    if (auto *area = selfOrAncestor<QMdiArea>(control); area && control == area->viewport()) {
        area->verticalScrollBar()->triggerAction(
            up ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
        handled = true;
        return;
    }
    // A QCalendarWidget shows its days in an item view of its own, so it is excluded here and
    // reaches the Left/Right case below.
    if (auto *grid = selfOrAncestor<QAbstractItemView>(control);
        grid && !selfOrAncestor<QCalendarWidget>(control)) {
        auto *model = qobject_cast<db::DataSetModel *>(grid->model());
        db::DataSet *ds = model ? model->dataSet() : nullptr;
        // With no open dataset there is no record to move to; the event stays unhandled and takes
        // its normal course.
        if (model && (!ds || !ds->Active())) return;
        // An editable grid moves its dataset directly, one record per event. At the first or last
        // record nothing moves, yet the event still counts as handled, so the grid doesn't scroll
        // on its own.
        if (ds && grid->editTriggers() != QAbstractItemView::NoEditTriggers && !ds->ReadOnly) {
            if (up && !ds->Bof())
                ds->Prior();
            else if (!up && !ds->Eof())
                ds->Next();
        } else {
            pressKey(grid, up ? Qt::Key_Up : Qt::Key_Down);
        }
        handled = true;
        return;
    }
    // The caller's case is asked only after scroll bars, the window area and grids, but before
    // memos and tabs. It may be empty; answering false lets the later cases run.
    if (ownCase && ownCase(control, up)) {
        handled = true;
        return;
    }
    QWidget *memo = selfOrAncestor<QPlainTextEdit>(control);
    if (!memo) memo = selfOrAncestor<QTextEdit>(control);
    if (memo) {
        // A memo that has the focus keeps its own wheel scrolling; the step below is for one that
        // is merely under the pointer.
        if (memo == active || memo->isAncestorOf(active)) return;
        // Holds for both kinds of memo, since QPlainTextEdit and QTextEdit each derive from
        // QAbstractScrollArea.
        auto *scroll = static_cast<QAbstractScrollArea *>(memo);
        scroll->verticalScrollBar()->triggerAction(
            up ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
        handled = true;
        return;
    }
    if (selfOrAncestor<QTabWidget>(control) || selfOrAncestor<QTabBar>(control)
        || selfOrAncestor<QCalendarWidget>(control)) {
        // The key goes to the widget under the pointer, not to the ancestor just found; Qt passes
        // a key that is ignored on to the parents.
        pressKey(control, up ? Qt::Key_Left : Qt::Key_Right);
        handled = true;
        return;
    }
    pressKey(control, up ? Qt::Key_Up : Qt::Key_Down);
    handled = true;
}

// Climbs until it meets a print preview window, passing over other windows on the way to their
// owners. False means no preview or no scroll area was found; at the end of the page the answer is
// still true.
bool ScrollPrintPreview(QWidget *control, bool up, int step)
{
    for (QWidget *w = control; w; w = w->parentWidget()) {
        if (!w->isWindow() || !IsPrintPreview(w)) continue;
        // The page's scroll area: the one under the pointer, else the
        // window's first (the pointer is over the tools).
        QScrollArea *page = selfOrAncestor<QScrollArea>(control);
        if (!page) page = w->findChild<QScrollArea *>();
        if (!page) return false;
        QScrollBar *bar = page->verticalScrollBar();
        // From 100 with a step of 40, up gives 60 and down 140; setValue keeps the result within
        // the bar's range.
        bar->setValue(bar->value() + (up ? -step : step));
        return true;
    }
    return false;
}

bool TMouseWheelRouter::eventFilter(QObject *watched, QEvent *event)
{
    // Non-widget objects such as a QWindow can receive wheel events too; they are left alone. The
    // key events sent while routing aren't wheel events, so they can't start another round.
    if (event->type() == QEvent::Wheel && watched->isWidgetType()) {
        bool handled = false;
        RouteMouseWheel(event, handled);
        if (handled) return true;
    }
    return QObject::eventFilter(watched, event);
}

void ReleaseStuckMouseButton()
{
    if (QWidget *grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

// --- TfmKaksLabelit ----------------------------------------------------------------------

TfmKaksLabelit::TfmKaksLabelit(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fmKaksLabelit"));
    auto *layout = new QVBoxLayout(this);
    auto make = [&](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        layout->addWidget(l);
        return l;
    };
    lbTitle1 = make("lbTitle1");
    lbContent1 = make("lbContent1");
    lbTitle2 = make("lbTitle2");
    lbContent2 = make("lbContent2");
}

// show() and hide() both arrive here, which makes it the one place to fit the window. Fitting
// happens only on the change from hidden to shown, before the window appears.
void TfmKaksLabelit::setVisible(bool visible)
{
    if (visible && !isVisible()) ui::fitWindow(*this);
    QWidget::setVisible(visible);
}

// --- TfmSplash ------------------------------------------------------------------------------

TfmSplash *fmSplash = nullptr;

TfmSplash::TfmSplash(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("fmSplash"));
    setWindowTitle(QStringLiteral("fmSplash"));
    // Closing destroys the object, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    SetDesktopFont(this);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    lblProgramName = new QLabel(QApplication::applicationName(), Panel1);
    lblProgramName->setObjectName(QStringLiteral("lblProgramName"));
    QFont f = font();
    f.setPointSize(10);
    lblProgramName->setFont(f);
    lblAction = new QLabel(QStringLiteral("Teostan versiooniuuendust, palun oodake..."), Panel1);
    lblAction->setObjectName(QStringLiteral("lblAction"));
    // setFont took a copy, so changing f here leaves the program name at 10 points, upright.
    f.setPointSize(8);
    f.setItalic(true);
    lblAction->setFont(f);
    ProgressBar1 = new QProgressBar(Panel1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    auto *inner = new QVBoxLayout(Panel1);
    inner->addWidget(lblProgramName);
    inner->addWidget(lblAction);
    inner->addWidget(ProgressBar1);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Panel1);
}

TfmSplash::~TfmSplash()
{
    // Clears the global pointer only if it refers to this window; another splash registered there
    // stays reachable.
    if (fmSplash == this) fmSplash = nullptr;
}

// An unchanged position returns early, so frequent calls cost little. A change runs pending
// events, input and timers included, before returning; callers must be ready for other code to run
// meanwhile.
void TfmSplash::SetProgress(int position)
{
    if (ProgressBar1->value() == position) return;
    ProgressBar1->setValue(position);
    ++ProcessedEventRounds;
    QCoreApplication::processEvents();
}

// --- TAboutBox ---------------------------------------------------------------------------------

TProductSettings &ProductSettings()
{
    static TProductSettings settings;
    return settings;
}

QString &ProductTitle()
{
    static QString title;
    return title;
}

std::function<QString()> TAboutBox::VersionText;
std::function<void()> TAboutBox::ShowVersionHistory;
std::function<bool(const QUrl &)> TAboutBox::OpenUrl
    = [](const QUrl &url) { return QDesktopServices::openUrl(url); };

TAboutBox::TAboutBox(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Info"));
    setWindowFlags(
        Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    const TProductSettings &product = ProductSettings();
    // The fallback is stored, so later readers of the title get the application name as well.
    if (ProductTitle().isEmpty()) ProductTitle() = QApplication::applicationName();

    auto *layout = new QVBoxLayout(this);
    auto make = [&](const char *name, const QString &text, const QString &hint) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setToolTip(hint);
        layout->addWidget(l);
        return l;
    };
    ProductName = make("ProductName", ProductTitle(), QString());
    // Calling an empty std::function throws, hence the test; without the hook only the word itself
    // is shown.
    Version = make("Version", QStringLiteral("Versioon ") + (VersionText ? VersionText() : QString()),
        QStringLiteral("Näita mis uut"));
    Version->setCursor(Qt::PointingHandCursor);
    lblMaker = make("lblMaker", product.MakerLine, QString());
    lblHomePage = make("lblHomePage", product.HomePage, QStringLiteral("koduleht"));
    lblEMail = make("lblEMail", product.SupportEmail, QStringLiteral("e-mail"));
    lblManuals = make("lblManuals", QStringLiteral("Kasutajajuhendid"), product.ManualsUrl);
    lblManuals->setVisible(!product.ManualsUrl.isEmpty());
    // QLabel has no clicked signal, so clicks are caught in eventFilter, which tells the labels
    // apart by pointer.
    for (QLabel *l : { Version, lblHomePage, lblEMail, lblManuals })
        l->installEventFilter(this);

    // Every label takes the main window's font name.
    if (QWidget *main = owner ? owner->window() : nullptr)
        for (QLabel *l : findChildren<QLabel *>()) {
            QFont f = l->font();
            // Only the family is taken over; size and style stay. Without an owner the labels keep
            // their own font.
            f.setFamily(main->font().family());
            l->setFont(f);
        }

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    layout->addLayout(buttons);
}

bool TAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Version)
            VersionClick();
        else if (watched == lblHomePage)
            lblHomePageClick();
        else if (watched == lblEMail)
            lblEMailClick();
        else if (watched == lblManuals)
            lblManualsClick();
    }
    // The event is passed on even after a click was acted upon, so the label still gets it.
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::VersionClick()
{
    if (ShowVersionHistory) ShowVersionHistory();
}

void TAboutBox::lblHomePageClick()
{
    // fromUserInput supplies the scheme when the address is written without one.
    if (OpenUrl) OpenUrl(QUrl::fromUserInput(lblHomePage->text()));
}

void TAboutBox::lblEMailClick()
{
    if (OpenUrl) OpenUrl(QUrl(QStringLiteral("mailto:") + lblEMail->text()));
}

void TAboutBox::lblManualsClick()
{
    // Reads the setting because the label shows a fixed caption, not the address.
    if (OpenUrl && !ProductSettings().ManualsUrl.isEmpty())
        OpenUrl(QUrl::fromUserInput(ProductSettings().ManualsUrl));
}
