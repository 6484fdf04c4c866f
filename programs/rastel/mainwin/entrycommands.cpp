#include "common/dbcore/eelistused.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/desktop/copybuffer.h"
#include "common/desktop/entrysearch.h"
#include "common/desktop/entrystats.h"
#include "common/desktop/entrywindow.h"
#include "common/desktop/revaluation.h"
#include "common/finders/otsija.h"
#include "common/journal/kanne.h"
#include "common/registers/choosers.h"
#include "common/shell/listtransbaas.h"
#include "common/subledger/references.h"
#include "programs/rastel/mainwin/fmain.h"

#include "common/desktop/kannedesktop.h"
#include "platform/rtl/scopeguard.h"

#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <memory>

// The journal commands of the main window: a new entry, the references
// register and the entry search.

void TfmMain::Uus1Click()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected() || !MayOpenEntries()) return;
    desktop::OpenNewEntryWindow(*dm, MdiArea);
}

void TfmMain::Arved1Click()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected()) return;
    ShowListForm([] { return new TfmArvedList(nullptr); }, &dm->trBaasAndmed, true,
        ListReadOnly(QStringLiteral("Arved1Click")), true, true);
}

namespace
{

// The search window is of the style the preferences ask for: an MDI child,
// or a separate window that stays on top exactly when it is asked to.
bool entrySearchMatches(const QWidget *search, bool asChild, bool onTop)
{
    const bool isChild = qobject_cast<const TfmOtsiKanneListMDI *>(search) != nullptr;
    if (asChild) return isChild && qobject_cast<const QMdiSubWindow *>(search->parentWidget());
    return !isChild && search->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop;
}

} // namespace

void TfmMain::Ava1Click()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected()) return;
    const bool asChild = fmEelistused && fmEelistused->cbAvaKanneAsMDI->isChecked();
    const bool onTop = !asChild && fmEelistused && fmEelistused->cbAvaKanneOnTop->isChecked();
    // A search of the style the preferences no longer ask for gives way to
    // one of the style they do.
    if (FEntrySearchForm && !entrySearchMatches(FEntrySearchForm, asChild, onTop)) {
        QWidget *search = FEntrySearchForm;
        auto *frame = qobject_cast<QMdiSubWindow *>(search->parentWidget());
        if ((frame ? static_cast<QWidget *>(frame) : search)->close())
            // Freed later, when the events are handled.
            FEntrySearchForm = nullptr;
    }
    // One search for the whole run: a second use shows it again.
    if (FEntrySearchForm) {
        // A search put away after a choice or a cancel is hidden.
        if (FEntrySearchForm->isMinimized()) FEntrySearchForm->showNormal();
        FEntrySearchForm->show();
        FEntrySearchForm->raise();
        FEntrySearchForm->activateWindow();
        return;
    }
    if (asChild) {
        auto *search
            = TfmListBaas::NewList<TfmOtsiKanneListMDI>(nullptr, &dm->Finance->trAvaKanne, FReadOnly);
        FEntrySearchForm = search;
        ShowMDIChild(search);
        return;
    }
    auto *search = TfmListBaas::NewList<TfmOtsiKanneList>(nullptr, &dm->Finance->trAvaKanne, FReadOnly);
    search->setAttribute(Qt::WA_DeleteOnClose);
    if (onTop) search->setWindowFlag(Qt::WindowStaysOnTopHint);
    FEntrySearchForm = search;
    search->show();
}

bool TfmMain::MayOpenEntries() const
{
    // A plain reader finds entries but opens no entry window; a client
    // manager does.
    return !(FReadOnly == 1 && FClientManager == 0);
}

void TfmMain::OpenEntryWindow(int headId)
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (headId == 0 || !dm || !dm->dbFirma.Connected() || !MayOpenEntries()) return;
    // The window that already shows the version is brought to the front.
    for (QMdiSubWindow *frame : MdiArea->subWindowList())
        if (auto *window = qobject_cast<TfmKanne *>(frame->widget()))
            if (window->Module() && window->Module()->CurrentHeadId() == headId) {
                ShowMDIChild(window);
                return;
            }
    desktop::OpenEntryWindow(*dm, MdiArea, headId);
}

bool TfmMain::OpenEntryByNumber(int entryNumber)
{
    if (entryNumber <= 0 || !dmOtsija) return false;
    // A reader finds an entry only when its newest version is valid.
    const int headId = dmOtsija->FindLastKandeVersion(entryNumber, FReadOnly >= 1);
    if (headId <= 0) return false;
    OpenEntryWindow(headId);
    return true;
}

void TfmMain::Uusvaluutakorrektsioonkanne1Click()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected() || !MayOpenEntries()) return;
    desktop::RunValKorrKanne(*dm, MdiArea, this);
}

// The EEK to EUR changeover of the company's balances and future entries.
void TfmMain::mnuTeeEekEurYleminekuKandedClick()
{
    if (TdmTolvarMainData *dm = dmTolvarMainData; dm && dm->dbFirma.Connected())
        desktop::RunSaldoKonversioon(*dm, this);
}

void TfmMain::mnuTulevikuKandedEekToEurClick()
{
    if (TdmTolvarMainData *dm = dmTolvarMainData; dm && dm->dbFirma.Connected())
        desktop::RunTulevikuKonversioon(*dm, this);
}

void TfmMain::mnuTeeEekEurKoikClick()
{
    if (TdmTolvarMainData *dm = dmTolvarMainData; dm && dm->dbFirma.Connected())
        desktop::RunTaielikKonversioon(*dm, this);
}

void TfmMain::FillTyypLausendidMenu()
{
    QAction *submenu = Item(QStringLiteral("TyyplausendidMenu1"));
    QMenu *menu = submenu->menu();
    if (!menu) return;
    menu->clear();
    FTyypLausendidCodes.clear();
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (dm && dm->dbFirma.Connected() && dm->Finance) {
        db::Query &query = dm->Finance->quTyypLausendidMan;
        query.Close();
        query.Open();
        auto closeQuery = rtl::onScopeExit([&query] { query.Close(); });
        for (; !query.Eof(); query.Next()) {
            const int index = int(FTyypLausendidCodes.size());
            FTyypLausendidCodes << query.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->AsString();
            const QString caption = query.FieldByName(QStringLiteral("DOK_TYYP_NIMI"))->AsString()
                + QStringLiteral(" - ") + query.FieldByName(QStringLiteral("TEH_LIIK_NIMI"))->AsString();
            QAction *item = menu->addAction(caption);
            item->setData(index);
            connect(item, &QAction::triggered, this, [this, index] { TyyplausendidMenuItemClick(index); });
        }
    }
    submenu->setEnabled(!FTyypLausendidCodes.isEmpty());
}

void TfmMain::TyyplausendidMenuItemClick(int index)
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (FReadOnly != 0 || !dm || !dm->dbFirma.Connected() || index < 0 || index >= FTyypLausendidCodes.size())
        return;
    // The module goes with the entry window when the user chose to see the
    // entry there; otherwise it ends with the command.
    bool freeModule = true;
    auto module = std::make_unique<TdmKanneDesktop>(*dm);
    module->MakeKanneByTehLiik(FTyypLausendidCodes.at(index), &freeModule);
    if (!freeModule) (void)module.release();
}

void TfmMain::OnTyypLausendidChanged()
{
    if (FReadOnly == 0 && dmTolvarMainData && dmTolvarMainData->dbFirma.Connected()) FillTyypLausendidMenu();
}

void TfmMain::CopyEntryToBuffer(TdmKanne &module)
{
    desktop::CopyEntryToBuffer(module);
}

void TfmMain::PasteEntryFromBuffer(TdmKanne &module)
{
    desktop::PasteEntryFromBuffer(module);
    if (QMdiSubWindow *active = MdiArea->activeSubWindow())
        if (auto *window = qobject_cast<TfmKanne *>(active->widget())) window->UpdateButtons();
}

void TfmMain::Statistika1Click()
{
    // Only the administrator sees other authors and the corrected and
    // deleted counts.
    if (TdmTolvarMainData *dm = dmTolvarMainData; dm && dm->dbFirma.Connected())
        desktop::RunKandeStatistika(*dm, MdiArea, FAdminRole, this);
}
