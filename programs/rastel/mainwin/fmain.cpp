/*
 * Runs the life of the finance main window: building it, fitting it to the opened company and
 * deciding when the company or the program may be left. CompanyOpened sets the shared rights
 * fields FReadOnly, FClientManager and FAdminRole first, because the menu methods and the
 * registered handlers read them afterwards. Leaving passes through questions to the work guards,
 * the automation hub and the child windows, and one refusal stops it. A company switch closes the
 * windows before the company, while ending the program first asks them all and reports the outcome
 * back to them.
 */
#include "programs/rastel/mainwin/fmain.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/firlink.h"
#include "common/dbcore/framecompany.h"
#include "common/dbcore/maindata.h"
#include "common/services/tolvar2com.h"
#include "common/shell/language.h"
#include "common/shell/linkmessenger.h"
#include "common/shell/mdibaas.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

TfmMain *fmMain = nullptr;
QString TfmMain::FBaseTitle;
// Both lists are static, so they belong to the class and not to one window. Handlers run in the
// order they were added and get the window as their argument.
std::vector<std::function<void(TfmMain &)>> TfmMain::CompanyOpenedHandlers;
std::vector<std::function<void(TfmMain &)>> TfmMain::CompanyClosingHandlers;

namespace
{

TProgramFrame::TLook RastelLook()
{
    TProgramFrame::TLook look;
    look.ObjectName = QStringLiteral("fmMain");
    // The company first, then the messages in the room left, as its users
    // have had them.
    look.StatusPanels = 3;
    look.CompanyPanel = 0;
    look.StretchPanel = 1;
    look.FirstPanelWidth = 250;
    look.Menus = TMenuStyle { .HintInStatusBar = true,
        .HintsInMenus = false,
        .Translate = [](const QString &text) { return _(text); } };
    return look;
}

} // namespace

// The order matters at the end: CreateMenus must run before Item can find a menu entry to hide and
// before FinishFrame receives the filled menus.
TfmMain::TfmMain(QWidget *owner)
    : TProgramFrame(Commands(), RastelLook(), owner)
{
    fmMain = this;
    FEntrySearchForm = nullptr;

    InstallHooks();
    InstallStatementHooks();

    FBaseTitle = AppTitle;

    InstallLinkHandlers();
    InstallRegisterLinks();
    InstallDesignerLinks();

    CreateMenus();
    Item(QStringLiteral("mnuVolgadeProbleemseksKandmine"))->setVisible(false);
    // The window lists are Rastel's own (two of them, filled by CreateMenus).
    FinishFrame(mnAlgMenu, mnFirManu, QString());
    SetStatusText(0, _("firma pole aktiivne"));
    SetCompanyParts(MainDataCompanyParts());
}

TfmMain::~TfmMain()
{
    RemoveDesignerLinks();
    RemoveRegisterLinks();
    RemoveHooks();
    // Cleared only when it still points here, so destroying an older window does not wipe the
    // pointer to one made after it.
    if (fmMain == this) fmMain = nullptr;
}

void TfmMain::LoadBackground()
{
    MdiArea->LoadBackground();
}

// The result speaks for the MDI children alone. The search is told to close even when a child has
// refused, and its own answer is not counted.
bool TfmMain::CloseAllChildren()
{
    const bool closed = CloseAllMdiChildren();
    // The entry search may be a window of its own, outside the area.
    if (FEntrySearchForm) FEntrySearchForm->close();
    return closed;
}

// Needs dmTolvarMainData to be set. The rights come first, then the menus, then the handlers, so a
// handler finds the fields and the menus already fitted to the new company.
void TfmMain::CompanyOpened()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    // Example: Reader 0 with ClientManager 1 ends as FReadOnly 1 and FClientManager 1. That gives
    // the reader's menu, yet MayOpenEntries still answers true, since it refuses only FReadOnly 1
    // together with FClientManager 0.
    FReadOnly = OpenedCompany.Reader;
    FClientManager = OpenedCompany.ClientManager;
    // A client manager reads the books and keeps only partners and debts.
    if (FClientManager > 0) FReadOnly = 1;
    FAdminRole = OpenedCompany.RoleId == QLatin1String("2");

    if (FReadOnly != 0) {
        ShowMainMenu(mnLugejaMenyy);
        ApplyReaderMenu();
    } else {
        Item(QStringLiteral("mnuAllkontodKontota"))->setVisible(FAdminRole);
        Item(QStringLiteral("mnuLoendaDokumendiRead3"))->setVisible(!dm->LargeEntryIds);
        Item(QStringLiteral("mnuLoendaPerioodiKandedRead"))
            ->setVisible(dm->UserIsOwnEmployee || dm->FinanceUseFull);
        Item(QStringLiteral("Tehinguliigidjakonteeringud1"))->setVisible(FAdminRole);
        Item(QStringLiteral("Aruanded1"))->setVisible(FAdminRole || dm->UserIsOwnEmployee);
        Item(QStringLiteral("mnuUusAruandeKirjeldus"))->setVisible(FAdminRole);
    }
    AnnounceToAutomation();

    ApplyCompanyMenuSwitches();
    // The standard-entry and import menus are filled only with full rights; OnTyypLausendidChanged
    // keeps to the same condition when it rebuilds the first of them.
    if (FReadOnly == 0) {
        FillTyypLausendidMenu();
        FillImpordidMenu();
    }

    for (const auto &handler : CompanyOpenedHandlers)
        handler(*this);

    // The flag is read after the handlers, so a change that one of them makes to it still shows in
    // these two items.
    Item(QStringLiteral("mnuRMSAruSaksa"))->setVisible(dm->HasGermanAccountMap);
    Item(QStringLiteral("mnuLisad"))->setVisible(dm->HasGermanAccountMap);
}

void TfmMain::CompanyClosing()
{
    for (const auto &handler : CompanyClosingHandlers)
        handler(*this);
}

// Sets the visibility both ways on each call, so nothing lingers from the company opened before.
// Example: with FClientManager 1 and no contracts, the base-data menu shows only mnuPartnerid2 and
// the reports menu only mnuProbleemsedVolglased2; with FClientManager 0 the base-data items all
// show and the reports lose just the three named ones.
void TfmMain::ApplyReaderMenu()
{
    const bool clientManager = FClientManager != 0;
    if (QAction *base = Item(QStringLiteral("mnuBaasAndmed2")); base->menu())
        for (QAction *item : base->menu()->actions())
            item->setVisible(!clientManager || item->objectName() == QLatin1String("mnuPartnerid2"));
    if (QAction *reports = Item(QStringLiteral("mnuAruanded2")); reports->menu()) {
        const bool contracts = dmTolvarMainData->HasContracts;
        for (QAction *item : reports->menu()->actions()) {
            const QString name = item->objectName();
            if (name == QLatin1String("mnuProbleemsedVolglased2"))
                item->setVisible(FClientManager > 0);
            else if (name == QLatin1String("mnuProbleemKrediidiMemod2"))
                item->setVisible(FClientManager > 0 && contracts);
            else if (name == QLatin1String("msepProbleemKrediidiMemodAfter"))
                item->setVisible(false);
            else
                item->setVisible(FClientManager == 0);
        }
    }
}

void TfmMain::ApplyCompanyMenuSwitches()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    Item(QStringLiteral("mnuOtsiSamaDokKandedLaost"))
        ->setVisible(dm->UsesWarehouse || dm->HasLdrServiceTable || dm->HasContracts);
    const bool linkUsable = dm->FirLink && dm->FirLink->IsActive() && dm->FirLink->IsUsable();
    Item(QStringLiteral("mnuPartneriteSeostamine1"))->setVisible(linkUsable);
    Item(QStringLiteral("msepPartneriteSeostamine1After"))->setVisible(linkUsable);
    for (const char *name : { "mnuPohivaraKlassifList", "mnuPV_KLASS_ARUANNE", "mnuPV_KLASS_ARUANNE2" })
        Item(QLatin1String(name))->setVisible(dm->UsesAssetClasses);
    Item(QStringLiteral("mnuRiigiRmtpKoodid"))->setVisible(dm->StateAccounting);
    Item(QStringLiteral("mnuRiigiRmtpKontoKaibmik"))->setVisible(dm->StateAccounting);
    Item(QStringLiteral("mnuRiigiRmtpKontoKaibmikLugeja"))->setVisible(dm->StateAccounting);
    // The function is tested before the call because calling an empty std::function throws.
    Item(QStringLiteral("mnuTeabeSysteem1"))->setVisible(InfoLinksEnabled && InfoLinksEnabled());
    for (const char *name :
        { "mnuProbleemiMemod", "mnuKoostaIntrVahePunktiKanded", "mnuKontodeVolaGrupid", "mnuFI_Aru_Liis" })
        Item(QLatin1String(name))->setVisible(dm->HasContracts);
    Item(QStringLiteral("mnuFI_AruFirEdit"))->setVisible(dm->HasContracts && FAdminRole);
    // data() is true only for an item whose command works, so full rights alone do not enable an
    // entry that still waits for its window.
    Item(QStringLiteral("mnuEArveteImport"))
        ->setEnabled(FReadOnly == 0 && Item(QStringLiteral("mnuEArveteImport"))->data().toBool());
}

// The work guards and the hub are asked before any window is closed, so their refusal leaves the
// windows as they were. A child's refusal comes later, when other windows may already be closed,
// but the company then stays open.
void TfmMain::Valifirma1Click()
{
    if (HasUnfinishedWork(true)) return;
    if (!AutomationCanClose()) return;
    if (!CloseAllChildren()) return;
    CloseCompany();
    // Told after CloseCompany, so that the hub gets the messenger's names as they stand once the
    // company is closed.
    AnnounceToAutomation();
    SetStatusText(0, _("firma pole aktiivne"));
    SetStatusText(1, QString());
    SelectCompany(QString(), false);
}

void TfmMain::Vlju1Click()
{
    // close() arrives in closeEvent, so the menu command asks the same questions as the window's
    // own close button.
    close();
}

bool TfmMain::ChildrenMayClose()
{
    for (QMdiSubWindow *frame : MdiArea->subWindowList(QMdiArea::CreationOrder)) {
        auto *child = qobject_cast<TfmMDIBaas *>(frame->widget());
        if (!child) continue;
        // Starts as false so that a question which throws counts as a refusal: the error is shown
        // and the window stays open.
        bool mayClose = false;
        try {
            mayClose = child->FormCloseQuery();
        } catch (...) {
            ui::showCurrentException();
        }
        if (!mayClose) {
            MdiArea->setActiveSubWindow(frame);
            return false;
        }
    }
    return true;
}

void TfmMain::closeEvent(QCloseEvent *event)
{
    // Unsaved work in the windows is asked about before the program asks to
    // end; what a window was told to drop is dropped only once the program
    // does end, so a "No" to ending keeps the work as it stood.
    const bool closing = ChildrenMayClose() && ui::AskYesNo(_("Kas soovid töö lõpetada?"))
        && !HasUnfinishedWork(true) && AutomationCanClose();
    // The outcome also goes to children that were never asked because an earlier one refused.
    // Catching inside the loop lets the remaining windows hear it when one of them fails.
    for (QMdiSubWindow *frame : MdiArea->subWindowList(QMdiArea::CreationOrder))
        if (auto *child = qobject_cast<TfmMDIBaas *>(frame->widget())) try {
                child->CloseQueryEnded(closing);
            } catch (...) {
                ui::showCurrentException();
            }
    if (!closing) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TfmMain::Eelistused1Click()
{
    if (!fmEelistused) return;
    if (fmEelistused->Execute() && fmEelistused->BackgroundChanged) {
        // Reset once used, so that a later confirmed dialog without a new background does not load
        // it again.
        fmEelistused->BackgroundChanged = false;
        LoadBackground();
    }
}

void TfmMain::Krvuti1Click()
{
    // Side by side: the children share the width.
    TileChildren(Qt::Horizontal);
}

void TfmMain::mnuAknadKohakutiClick()
{
    // One above the other: the children share the height.
    TileChildren(Qt::Vertical);
}

// Hidden and minimised children get no share of the area. The division drops the remainder: three
// children in a width of 1000 get 333 each, at offsets 0, 333 and 666, and the last pixel stays
// free.
void TfmMain::TileChildren(Qt::Orientation direction)
{
    QList<QMdiSubWindow *> children;
    for (QMdiSubWindow *child : MdiArea->subWindowList())
        if (child->isVisible() && !child->isMinimized()) children << child;
    if (children.isEmpty()) return;
    const QRect area = MdiArea->viewport()->rect();
    const int count = int(children.size());
    for (int i = 0; i < count; ++i) {
        // Takes a maximised child out of that state first, so that it can keep the geometry set
        // below.
        children[i]->showNormal();
        if (direction == Qt::Horizontal) {
            const int w = area.width() / count;
            children[i]->setGeometry(area.left() + i * w, area.top(), w, area.height());
        } else {
            const int h = area.height() / count;
            children[i]->setGeometry(area.left(), area.top() + i * h, area.width(), h);
        }
    }
}

// Sends whatever the messenger reports at this moment, or empty names without one, so it has to be
// called again after each change of company.
void TfmMain::AnnounceToAutomation()
{
    if (!dmTolvar2Com) return;
    auto *messenger = TMessageSenderKelTs::Instance();
    dmTolvar2Com->SetProgramName(messenger ? messenger->Program() : QString());
    dmTolvar2Com->SetCompanyName(messenger ? messenger->Company() : QString());
}

bool TfmMain::AutomationCanClose()
{
    if (!dmTolvar2Com) return true;
    // A hub that cannot say whether its exchange is over keeps the program
    // open, with the reason shown.
    try {
        return dmTolvar2Com->CanClose(true);
    } catch (...) {
        ui::showCurrentException();
        return false;
    }
}
