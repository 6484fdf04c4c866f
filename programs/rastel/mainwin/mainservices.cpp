#include "programs/rastel/mainwin/fmain.h"

#include "common/dbcore/eelistused.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/mdibaas.h"
#include "common/shell/savecomplist.h"
#include "common/shell/smallwindows.h"
#include "platform/ui/uiservice.h"
#include "platform/ui/windowfit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWindow>

// Rastel's part of the application-wide event hook, beside the frame's
// (which routes the mouse wheel): the application's activation goes to the
// main-window hook.
class THookFilter : public QObject
{
public:
    explicit THookFilter(TfmMain *main)
        : QObject(main)
        , m_main(main)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ApplicationStateChange && watched == qApp) {
            if (m_main->OnMainWindowHook(event)) return true;
        }
        return false;
    }

private:
    TfmMain *m_main;
};

namespace
{

struct WorkGuard {
    QPointer<QObject> module;
    TfmMain::TWorkKind kind;
    TfmMain::TWorkCheck check;
};

std::vector<WorkGuard> &workGuards()
{
    static std::vector<WorkGuard> guards;
    return guards;
}

// The frame of a form that sits in the area, else none.
QMdiSubWindow *frameIn(QMdiArea *area, QWidget *form)
{
    for (QMdiSubWindow *child : area->subWindowList())
        if (child->widget() == form) return child;
    return nullptr;
}

bool isPrintPreview(const QWidget *form)
{
    return form->inherits("QPrintPreviewDialog") || form->property("PrintPreview").toBool();
}

} // namespace

// --- MDI children ---------------------------------------------------------------

void TfmMain::ShowMDIChild(QWidget *form)
{
    if (!form) return;
    QMdiSubWindow *current = MdiArea->currentSubWindow();
    QMdiSubWindow *frame = frameIn(MdiArea, form);
    if (current == frame) current = nullptr;
    const bool maximized
        = current && current->isVisible() && !current->isMinimized() && current->isMaximized();

    if (!frame) {
        if (auto *mdi = qobject_cast<TfmMDIBaas *>(form)) {
            frame = mdi->ShowInMdiArea(MdiArea);
        } else {
            frame = ui::addFittedSubWindow(*MdiArea, *form);
        }
    }
    form->show();
    if (maximized)
        frame->showMaximized();
    else
        frame->showNormal();
    MdiArea->setActiveSubWindow(frame);
}

QList<QWidget *> TfmMain::ServiceCandidates() const
{
    QList<QWidget *> windows;
    for (QMdiSubWindow *child : MdiArea->subWindowList(QMdiArea::CreationOrder))
        if (child->widget()) windows << child->widget();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != this && !windows.contains(top)) windows << top;
    return windows;
}

QWidget *TfmMain::FindMDIChild(int personId, int cardKey) const
{
    for (QWidget *window : ServiceCandidates()) {
        auto *card = dynamic_cast<TPersonCardWindow *>(window);
        if (card && card->ShowsPerson(personId, cardKey)) return window;
    }
    return nullptr;
}

void TfmMain::OpenPersonCard(int personId, int cardKey)
{
    if (QWidget *open = FindMDIChild(personId, cardKey)) {
        ShowMDIChild(open);
        return;
    }
    if (!PersonCardFactory) return;
    if (QWidget *card = PersonCardFactory(personId, cardKey)) ShowMDIChild(card);
}

QWidget *TfmMain::FindEntryWindow(int headId) const
{
    for (QWidget *window : ServiceCandidates()) {
        auto *entry = dynamic_cast<TEntryWindow *>(window);
        if (entry && entry->EntryHeadId() == headId) return window;
    }
    return nullptr;
}

void TfmMain::RefreshEntryWindow(int headId)
{
    if (auto *entry = dynamic_cast<TEntryWindow *>(FindEntryWindow(headId))) entry->RefreshEntryHead();
}

QWidget *TfmMain::FindCorrectingEntryWindow(int headId) const
{
    // 0 marks "corrects nothing"; it is no entry to look for.
    if (headId <= 0) return nullptr;
    for (QWidget *window : ServiceCandidates()) {
        auto *entry = dynamic_cast<TEntryWindow *>(window);
        if (entry && entry->CorrectedHeadId() == headId) return window;
    }
    return nullptr;
}

// --- work guards ----------------------------------------------------------------

void TfmMain::RegisterWorkGuard(QObject *module, TWorkKind kind, TWorkCheck check)
{
    if (!module || !check) return;
    auto &guards = workGuards();
    std::erase_if(guards, [](const WorkGuard &g) { return !g.module; });
    guards.push_back({ module, kind, std::move(check) });
    QObject::connect(module, &QObject::destroyed, [module] {
        std::erase_if(workGuards(), [module](const WorkGuard &g) { return !g.module || g.module == module; });
    });
}

bool TfmMain::HasUnfinishedWork(bool showMessage)
{
    // A check may make or free modules; walk a copy.
    const std::vector<WorkGuard> guards = workGuards();
    for (const WorkGuard &guard : guards) {
        if (!guard.module) continue;
        QString name;
        if (!guard.check(name)) continue;
        if (showMessage) {
            if (guard.kind == TWorkKind::EntryImport)
                ui::ShowMessage(_(QStringLiteral("Impordisessioon '%s' lõpetamata!"))
                                    .replace(QStringLiteral("%s"), name));
            else
                ui::ShowMessage(_(QStringLiteral("Pangaväljavõtte konteerimine on käimas !")));
        }
        return true;
    }
    return false;
}

// --- commands ---------------------------------------------------------------------

void TfmMain::Sulgekik1Click()
{
    const QList<QMdiSubWindow *> children = MdiArea->subWindowList(QMdiArea::CreationOrder);
    for (qsizetype i = children.size() - 1; i >= 0; --i)
        children[i]->close();
}

void TfmMain::mnuInfoAbout1Click()
{
    TAboutBox box(nullptr);
    ui::execModal(&box);
}

void TfmMain::FormClose()
{
    SaveMainWindowPlacement(this);
}

// --- hooks ----------------------------------------------------------------------------

void TfmMain::InstallHooks()
{
    if (m_hookFilter) return;
    m_hookFilter = new THookFilter(this);
    qApp->installEventFilter(m_hookFilter);
    m_hookConnections << connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        if (QApplication::activeWindow() != m_lastActiveForm) OnActiveFormChange();
    });
    m_hookConnections << connect(
        MdiArea, &QMdiArea::subWindowActivated, this, [this] { OnActiveFormChange(); });
    // The preferences compare a typed colour with the one the window shows.
    TfmEelistused::MainWindowColor = [this] { return MdiArea->background().color(); };
}

void TfmMain::RemoveHooks()
{
    for (const QMetaObject::Connection &c : m_hookConnections)
        disconnect(c);
    m_hookConnections.clear();
    TfmEelistused::MainWindowColor = nullptr;
    if (m_hookFilter) {
        qApp->removeEventFilter(m_hookFilter);
        delete m_hookFilter;
        m_hookFilter = nullptr;
    }
}

void TfmMain::OnActiveFormChange()
{
    QWidget *active = QApplication::activeModalWidget();
    if (!active) active = QApplication::activeWindow();
    m_lastActiveForm = QApplication::activeWindow();
    if (!active) return;
    if (!isPrintPreview(active)) SetDesktopFont(active);
    // Coming back from a modal window, a button can be left pressed on the
    // control that gets the focus. Qt keeps that as a mouse grab; letting it
    // go is the safe form of a button-up message, which in Qt would click a
    // button that never saw the press.
    if (FLastModalForm && QApplication::focusWidget()) ReleaseStuckMouseButton();
    FLastModalForm = active->isModal() ? active : nullptr;
}

bool TfmMain::OnMainWindowHook(QEvent *event)
{
    if (event->type() != QEvent::ApplicationStateChange
        || QGuiApplication::applicationState() != Qt::ApplicationActive)
        return false;
    // The program comes to the front: a button still held on a window of it
    // is let go (only a grab that is still there is released).
    // The frame's hook, after this one, brings back a minimised modal window.
    ReleaseStuckMouseButton();
    return false;
}
