/*
 * Connects the editors of transaction kinds, screen forms and posting descriptions to the main
 * window. The editors report a change through installed callbacks, which lead to
 * DescriptionsSaved: it first drops the loaded marks and then rebuilds the document menus. The
 * window of the kinds is a single one, held by a pointer that ShowTransactionKinds and the closing
 * callback share.
 */
#include "warehouse/documents/descsaving.h"

#include "common/designers/docformdesigners.h"
#include "common/designers/postingwindows.h"
#include "common/designers/tehliigid.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/hourglass.h"
#include "platform/ui/windowfit.h"
#include "warehouse/mainwin/laduframe.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace warehouse
{

namespace
{

// The one window of the transaction kinds while it is open.
QPointer<TfmFirmaTehingudMDI> &openKinds()
{
    // A QPointer becomes null by itself when the window is deleted, so a later call makes a new
    // window instead of using a dead one.
    static QPointer<TfmFirmaTehingudMDI> window;
    return window;
}

// Only the marks are reset; the descriptions stay in the set, so pointers to them remain valid.
void forgetIn(const TDocDescSetBase &set)
{
    for (int i = 0; i < set.Count(); ++i) {
        TDocDesc &desc = *set.ItemAt(i);
        desc.ScreenFormLoaded = false;
        desc.PostingLoaded = false;
    }
}

// Reached from the editors, which know nothing of the main window.
void descriptionsSavedInMain()
{
    // Without a main window there are no menus to rebuild and the report is dropped.
    if (fmMainLadu) DescriptionsSaved(*fmMainLadu);
}

void showChild(TLaduFrame &main, QWidget *child)
{
    // Looks for the subwindow that already holds the child, so that a second call does not wrap it
    // again.
    QMdiSubWindow *frame = nullptr;
    for (QMdiSubWindow *sub : main.MdiArea->subWindowList())
        if (sub->widget() == child) frame = sub;
    if (!frame) {
        frame = ui::addFittedSubWindow(*main.MdiArea, *child);
    }
    child->show();
    if (frame->isMinimized()) frame->showNormal();
    frame->show();
    main.MdiArea->setActiveSubWindow(frame);
}

} // namespace

void ForgetLoadedDescriptions(TDocDescsModule &descs)
{
    forgetIn(descs.StockDocDescs);
    forgetIn(descs.CashDocDescs);
}

void DescriptionsSaved(TLaduFrame &main)
{
    TMyHourGlass wait;
    // Must come before the rebuild, which would otherwise meet descriptions still marked as
    // loaded.
    if (dmLaduMainData) ForgetLoadedDescriptions(*dmLaduMainData->DocDescs);
    main.RebuildDocumentMenus(true);
}

QWidget *ShowTransactionKinds(TLaduFrame &main)
{
    QPointer<TfmFirmaTehingudMDI> &window = openKinds();
    if (!window) window = new TfmFirmaTehingudMDI(nullptr);
    showChild(main, window);
    return window;
}

void InstallDescriptionSaving()
{
    TLaduFrame::InstallCommand(QStringLiteral("mnuTehinguliigidJaKonteeringudClick"),
        [](TLaduFrame &main) { ShowTransactionKinds(main); });

    TFirmaTehingudLinks links;
    links.EditFirmaTehingEkrVorm = [](int own, int id, int dokKlass) {
        if (!fmMainLadu) return;
        // The unique pointer gives the window up here, or it would be destroyed at the end of this
        // call. An empty result opens nothing.
        if (auto window = OpenScreenFormDesigner(own, id, dokKlass))
            window.release()->ShowInMdiArea(fmMainLadu->MdiArea);
    };
    links.EditFirmaTehingKonteering = [](int own, int id) {
        if (fmMainLadu) EditFirmaTehingKonteering(fmMainLadu->MdiArea, own, id);
    };
    links.OnTyypLausendidChanged = &descriptionsSavedInMain;
    links.Closed = [](QWidget *window) {
        // Compared first, so that only the window now remembered is forgotten. The next menu
        // command then makes a new one.
        if (openKinds() == window) openKinds() = nullptr;
    };
    TfmFirmaTehingudMDI::InstallLinks(std::move(links));
    PostingEditorLinks().TyypLausendidChanged = &descriptionsSavedInMain;
    ScreenFormDesignerLinks().DescriptionsChanged = [](QWidget *) { descriptionsSavedInMain(); };
}

} // namespace warehouse
