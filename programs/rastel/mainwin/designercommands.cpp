/*
 * Opens the designer windows inside the main window and carries their change notices back to it.
 * The commands for stored statements share OpenChosenStatement, which runs a modal list and then
 * loads the choice into a designer. InstallDesignerLinks hands out callbacks that capture the main
 * window, so RemoveDesignerLinks has to run before that window is destroyed. FFirmaTehingud is
 * shared between the command that makes the transaction kinds window and the callback that forgets
 * it on closing.
 */
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/designers/descchoosers.h"
#include "common/designers/docformdesigners.h"
#include "common/designers/postingwindows.h"
#include "common/designers/printdesigner.h"
#include "common/designers/tehliigid.h"
#include "common/printdata/descstorage.h"
#include "common/printdata/printerdata.h"
#include "common/shell/codelist.h"
#include "common/statements/arustore.h"
#include "common/statements/designer.h"
#include "common/statements/fimappingwin.h"
#include "common/statements/kujuarurun.h"
#include "common/subledger/saldoteatis.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "programs/rastel/mainwin/fmain.h"

#include <QMdiArea>

// The editors of the stored descriptions that drive documents: the
// company's transaction kinds window and, for a kind, its screen form, its
// posting description and its print forms. A description that cannot be
// loaded leaves no window; the editor has told the user why.

namespace
{

// The statement chosen in a database's list of statement descriptions, in
// a new designer; a reader of the list may look but not change it.
void OpenChosenStatement(TfmMain &window, db::Query &list, db::Transaction &transaction, const QString *chart,
    bool mayChange, const QString &companyCode)
{
    // A null chart selects the list without a chart argument. Otherwise the string is read here,
    // so it has to live through the call.
    std::unique_ptr<TfmValiAru> chooser(chart
            ? TfmListBaas::NewList<TfmValiAru>(nullptr, &list, &transaction, false, false, *chart)
            : TfmListBaas::NewList<TfmValiAru>(nullptr, &list, &transaction, false, false));
    if (!mayChange) chooser->SetReadOnly(1);
    chooser->RunQuery(false);
    if (ui::execModal(chooser.get()) != ui::mrOk) return;
    auto designer = std::make_unique<TfmDesignTP>(nullptr);
    // The empty file name goes with an id from the list; Avafailist1Click passes a file name with
    // -1 instead. Until the load succeeds the pointer owns the designer, so a failed one is
    // destroyed without being shown.
    if (designer->OpenFrom(QString(), chooser->FAruId, 0, companyCode))
        window.ShowMDIChild(designer.release());
}

} // namespace

void TfmMain::Avakeskbaasist1Click()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected()) return;
    // Only the company database has to be open beforehand; the common one is connected here when
    // first needed.
    if (!dm->dbMainData.Connected()) dm->dbMainData.Connect();
    const QString chart = dm->ChartId;
    OpenChosenStatement(
        *this, dm->Finance->quYldAru, dm->Finance->trYldAru, &chart, dm->UserIsAdmin, QString());
}

void TfmMain::Avafirmabaasist1Click()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected()) return;
    // No chart narrows this list. FAdminRole is enough to change it, while the common list above
    // asks for UserIsAdmin.
    OpenChosenStatement(*this, dm->Finance->quFirmaAru, dm->Finance->trFirmaAru, nullptr,
        dm->UserIsAdmin || FAdminRole, dm->CompanyCode.trimmed());
}

void TfmMain::Avafailist1Click()
{
    const QString file = ui::GetOpenFileName(QString(), QString(), AruFileFilter());
    // A cancelled file dialog gives an empty name.
    if (file.isEmpty()) return;
    auto designer = std::make_unique<TfmDesignTP>(nullptr);
    if (!designer->OpenFrom(file, -1, 0, QString())) return;
    designer->UpdateFilterButtons();
    ShowMDIChild(designer.release());
}

void TfmMain::mnuUusAruandeKirjeldusClick()
{
    auto *designer = new TfmDesignTP(nullptr);
    designer->UpdateFilterButtons();
    ShowMDIChild(designer);
}

void TfmMain::InstallDesignerLinks()
{
    TFirmaTehingudLinks links;
    links.EditFirmaTehingEkrVorm
        = [this](int own, int id, int dokKlass) { EditFirmaTehingEkrVorm(own, id, dokKlass); };
    links.EditFirmaTehingKonteering = [this](int own, int id) { EditFirmaTehingKonteering(own, id); };
    links.OpenFormDesigner = [this](int own, int id, int dokKlass) { OpenFormDesigner(own, id, dokKlass); };
    links.OnTyypLausendidChanged = [this] { OnTyypLausendidChanged(); };
    links.Closed = [this](QWidget *window) {
        // The comparison keeps the closing of another window from clearing the pointer. Once it is
        // null, the next use of the command makes a new window instead of touching the closed one.
        if (FFirmaTehingud == window) FFirmaTehingud = nullptr;
    };
    TfmFirmaTehingudMDI::InstallLinks(std::move(links));
    TReportDesignerForm_e_cpp::OnTyypLausendidChanged() = [this] { OnTyypLausendidChanged(); };
    PostingEditorLinks().TyypLausendidChanged = [this] { OnTyypLausendidChanged(); };
    ScreenFormDesignerLinks().DescriptionsChanged = [this](QWidget *) { OnTyypLausendidChanged(); };
    // The balance confirmations choose their print form in the designers'
    // chooser, over both databases.
    subledger::SetPrintFormChooser([](QWidget *owner, int dokKlass, int &formId, bool &own, QString &name) {
        // The databases are looked up when a form is chosen, not at installation, so dmMainData
        // has to be set by then. Both transactions are declared before the chooser and so outlive
        // it.
        db::Transaction common(&dmMainData->dbMainData);
        db::Transaction company(&dmMainData->dbFirma);
        TfmTrykkOmaYld chooser(owner, dokKlass, &common, &company);
        // Places are numbered 1 for common and 2 for company. With formId 7 and own true the
        // chooser starts at (7, 2); choosing form 12 in place 1 gives back formId 12 and own
        // false. A cancelled dialog or an id of 0 or less leaves the caller's values untouched.
        chooser.LocateCurrent(formId, own ? 2 : 1);
        if (ui::service().execModal(chooser) != ui::mrOk || chooser.ChosenId <= 0) return false;
        formId = chooser.ChosenId;
        own = chooser.ChosenPlace == 2;
        name = chooser.ChosenName;
        return true;
    });
}

void TfmMain::RemoveDesignerLinks()
{
    // Default links replace the whole set at once. Any further link installed above needs its own
    // clearing here.
    TfmFirmaTehingudMDI::InstallLinks(TFirmaTehingudLinks());
    TReportDesignerForm_e_cpp::OnTyypLausendidChanged() = nullptr;
    PostingEditorLinks().TyypLausendidChanged = nullptr;
    ScreenFormDesignerLinks().DescriptionsChanged = nullptr;
    subledger::SetPrintFormChooser(nullptr);
}

void TfmMain::Tehinguliigidjakonteeringud1Click()
{
    // One window for the whole run: a second use shows it again.
    if (!FFirmaTehingud) FFirmaTehingud = new TfmFirmaTehingudMDI(nullptr);
    if (FFirmaTehingud->isMinimized()) FFirmaTehingud->showNormal();
    ShowMDIChild(FFirmaTehingud);
}

void TfmMain::mnuFI_AruFirEditClick()
{
    TfmFI_AruFirEdit *window = TfmFI_AruFirEdit::Instance();
    // Instance() finds a window that is already open, so no member has to track it.
    if (!window) window = new TfmFI_AruFirEdit(nullptr);
    if (window->isMinimized()) window->showNormal();
    ShowMDIChild(window);
}

void TfmMain::Eriaruanded1Click()
{
    RunDesignedStatement(nullptr);
}

void TfmMain::RunDesignedStatement(QStringList *params)
{
    ::RunDesignedStatement(MdiArea, params);
}

bool TfmMain::EditFirmaTehingEkrVorm(int own, int id, int dokKlass)
{
    auto window = OpenScreenFormDesigner(own, id, dokKlass);
    // A null window means that the description could not be opened, and the caller gets false.
    if (!window) return false;
    ShowMDIChild(window.release());
    return true;
}

bool TfmMain::EditFirmaTehingKonteering(int own, int id)
{
    // The leading :: is needed, since the bare name would find this member instead of the function
    // that takes the MDI area.
    return ::EditFirmaTehingKonteering(MdiArea, own, id) != nullptr;
}

bool TfmMain::OpenFormDesigner(int own, int id, int dokKlass)
{
    // The printer data comes first; without it no designer is tried.
    if (!CreatePrinterData(dokKlass)) return false;
    // Here own is a place number: 1 means the common database, any other value the company's.
    if (auto designer
        = OpenPrintFormDesigner(dokKlass, own == 1 ? TDescPlace::Common : TDescPlace::Company, id))
        designer.release()->ShowInMdiArea(MdiArea);
    return true;
}
