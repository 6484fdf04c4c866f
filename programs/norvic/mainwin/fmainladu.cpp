/*
 * Runs the warehouse main window. Commands are registered by text id, the menus are built from
 * tables that name those ids, and opening a company then switches the items. CompanyOpened sets
 * the read-only and role flags first, because the choice of menu, the switches and the rebuilt
 * "Uus" submenus all read them. Many commands open a shared register list over the base-data
 * transaction, at a read-only level taken from the flags or the role. Links from other programs
 * enter through ExecuteLink, and a document link ends at the document router.
 */
#include "programs/norvic/mainwin/fmainladu.h"

#include "common/dbcore/framecompany.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/usagestats.h"
#include "common/einvoiceop/eakerp.h"
#include "common/masterdata/ladumaindata.h"
#include "common/printdata/descprovider.h"
#include "common/registers/banks.h"
#include "common/registers/businessregisterlinks.h"
#include "common/registers/companycodes.h"
#include "common/registers/companyform.h"
#include "common/registers/contracts.h"
#include "common/registers/partnerlist.h"
#include "common/registers/partnersatellites.h"
#include "common/registers/simplelists.h"
#include "common/registers/vatrateslist.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/inifiles.h"
#include "common/shell/linkmessenger.h"
#include "common/shell/listtransbaas.h"
#include "common/shell/mainwindowparts.h"
#include "common/shell/savecomplist.h"
#include "common/shell/smalldialogs.h"
#include "common/shell/smallwindows.h"
#include "common/subledger/debtstates.h"
#include "platform/ui/uiservice.h"
#include "programs/norvic/mainwin/ladumenus.h"
#include "warehouse/finder/otsijaladu.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/mainwin/laduaknad.h"
#include "warehouse/mainwin/todolistdata.h"
#include "warehouse/mainwin/todolistwin.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <functional>

namespace
{

// Role names are compared with CompanyRole by plain equality, so case and spelling count.
const QString kPictureRole = QStringLiteral("DOVAVIVIZARIZE");
const QString kAdminRole = QStringLiteral("ADMINN");

using TMethod = void (TfmMainLadu::*)();

// Ties command ids to methods of the window. An id must equal the text in the command column of
// the menu tables, letter for letter; the compiler can't check this, and a row whose id finds no
// command stays disabled.
void RegisterOwnCommands(TCommandRegistry &commands)
{
    static const std::pair<const char *, TMethod> own[] = {
        { "Loendadokmendiread1Click", &TfmMainLadu::Loendadokmendiread1Click },
        { "mnuAknadKohakutiClick", &TfmMainLadu::mnuAknadKohakutiClick },
        { "Partnerid1Click", &TfmMainLadu::Partnerid1Click },
        { "Pangad1Click", &TfmMainLadu::Pangad1Click },
        { "Pangakontod1Click", &TfmMainLadu::Pangakontod1Click },
        { "Firmaandmed1Click", &TfmMainLadu::Firmaandmed1Click },
        { "Omafirmagaseotudpartnerid1Click", &TfmMainLadu::Omafirmagaseotudpartnerid1Click },
        { "Kibemaksumrad1Click", &TfmMainLadu::Kibemaksumrad1Click },
        { "Tegevusalaklassifikaatorid1Click", &TfmMainLadu::Tegevusalaklassifikaatorid1Click },
        { "EMTAKklassifikaatorid1Click", &TfmMainLadu::EMTAKklassifikaatorid1Click },
        { "Objektiklassifikaatorid1Click", &TfmMainLadu::Objektiklassifikaatorid1Click },
        { "LaduProjektidClick", &TfmMainLadu::LaduProjektidClick },
        { "LaduLepingudClick", &TfmMainLadu::LaduLepingudClick },
        { "Partneritegrupid1Click", &TfmMainLadu::Partneritegrupid1Click },
        { "miKontaktIsikudClick", &TfmMainLadu::miKontaktIsikudClick },
        { "mnuVolaSeisundidClick", &TfmMainLadu::mnuVolaSeisundidClick },
        { "Seaded1Click", &TfmMainLadu::Seaded1Click },
        { "mnuTodoListClick", &TfmMainLadu::mnuTodoListClick },
        { "Agendid1Click", &TfmMainLadu::Agendid1Click },
        { "Kaugmgipiirkonnadkmkr1Click", &TfmMainLadu::Kaugmgipiirkonnadkmkr1Click },
        { "mnuPerioodideLukustamineClick", &TfmMainLadu::mnuPerioodideLukustamineClick },
        { "mnuPuhastaDokClick", &TfmMainLadu::mnuPuhastaDokClick },
    };
    for (const auto &[id, method] : own)
        commands.RegisterMethod<TfmMainLadu>(QString::fromLatin1(id), method);
    RegisterMainDataCommands(commands);
}

} // namespace

TfmMainLadu::TfmMainLadu(QWidget *owner)
    : TLaduFrame({ .ObjectName = QStringLiteral("fmMainLadu"),
                     .FallbackTitle = QStringLiteral("Tolvar2 Ladu"),
                     .StatusPanels = 3,
                     .QuitQuestion = QStringLiteral("Kas soovid töö lõpetada? "),
                     // An empty "Uus" before the company's kinds are read offers
                     // nothing to choose.
                     .Menus = { .HintsInMenus = false, .EmptySubmenusDisabled = true } },
        owner)
{
    AttachMainData(*this);
    // Registration comes before the menus are built, since a row whose command is unknown at that
    // point is made disabled.
    RegisterOwnCommands(Commands());

    Menus.Build(AlgMenu, QStringLiteral("AlgMenu"), LaduStartMenuTable());
    Menus.Build(MainMenu1, QStringLiteral("MainMenu1"), LaduCompanyMenuTable());
    Menus.Build(MainMenuDovavIvizarize, QStringLiteral("MainMenuDovavIvizarize"), LaduPictureMenuTable());
    // "Aknad1" is the name of a row in the company table, so renaming that row means changing it
    // here too.
    FinishFrame(AlgMenu, MainMenu1, QStringLiteral("Aknad1"));
}

TfmMainLadu::~TfmMainLadu() = default;

// The action found is used at once, so the name must be that of an existing item.
void TfmMainLadu::SetVisible(const char *name, bool visible)
{
    Item(QLatin1String(name))->setVisible(visible);
}

void TfmMainLadu::SetEnabled(const char *name, bool enabled)
{
    QAction *item = Item(QLatin1String(name));
    // The action's data says whether the item may be enabled at all, and data that was never set
    // reads as false. A call with true therefore leaves such an item greyed: callers can take an
    // item away but can't grant one that has nothing behind it.
    item->setEnabled(enabled && item->data().toBool());
}

void TfmMainLadu::LoadBackground()
{
    MdiArea->LoadBackground();
}

void TfmMainLadu::CompanyOpened()
{
    // Any non-zero Lugeja makes the company read-only. The picture role below overrides both
    // flags: with Lugeja 0 and another role both are false, while in the picture role FReadOnly is
    // true and FArticlesReadOnly false, so only articles are left open for change.
    FReadOnly = Lugeja != 0;
    FArticlesReadOnly = FReadOnly;
    FPictureRole = CompanyRole == kPictureRole;
    if (FPictureRole) {
        FReadOnly = true;
        FArticlesReadOnly = false;
    }
    // Needs the flags set above: the menu is chosen by FPictureRole, and both calls grey items by
    // FReadOnly.
    SetMainMenu();
    ApplyCompanySwitches();
    // The master data follow the company; in the picture-maintenance role a
    // failure there keeps the articles usable.
    if (dmLaduMainData) {
        try {
            RebuildDocumentMenus(false);
        } catch (...) {
            if (!FPictureRole) throw;
        }
        // A block of its own, so that in the picture role a failure in the menus doesn't skip the
        // version check. In other roles the first failure is passed on and this step isn't
        // reached.
        try {
            dmLaduMainData->CheckLookupVersions(true);
        } catch (...) {
            if (!FPictureRole) throw;
        }
    }
}
void TfmMainLadu::RebuildDocumentMenus(bool reload)
{
    if (!dmLaduMainData) return;
    // The sets must be loaded before the lines below, which read the kinds and the Has... flags
    // from them.
    warehouse::LoadDocDescSets(*dmLaduMainData, reload, StoredDescProvider(*dmLaduMainData->Main));
    TDocDescsModule &descs = *dmLaduMainData->DocDescs;
    // Refills one "Uus" submenu and greys it when the set gives no entries. The click handler gets
    // the position of the chosen kind within the set, so the set and the menu must be rebuilt
    // together. The name must belong to a submenu row, because menu() is used without a test.
    const auto rebuild
        = [this](const char *name, const TDocDescSetBase &set, void (TfmMainLadu::*click)(int)) {
              QAction *item = Item(QLatin1String(name));
              warehouse::BuildNewDokMenu(
                  set, *item->menu(), [this, click](int position) { (this->*click)(position); });
              const bool any = !item->menu()->isEmpty();
              // Kept in the data as well, so that a later SetEnabled can't enable an empty
              // submenu.
              item->setData(any);
              item->setEnabled(any);
          };
    rebuild("UusKassadokument", descs.CashDocDescs, &TfmMainLadu::NewRDokMenuClick);
    rebuild("UusLaodokument", descs.StockDocDescs, &TfmMainLadu::NewLDokMenuClick);

    const TStockDocDescSet &stock = descs.StockDocDescs;
    SetEnabled("mnuKoondArveteKoostamine", stock.HasConsolidatingKind);
    SetVisible("mnuIntrastatAruanded", stock.HasIntrastatKind);
    // An order list needs its kind of document and a writable company. With only a purchase order
    // kind, "mnuVolasMyygiTellimused1" is greyed, while "mnuVolasOstuTellimused1" and
    // "mnuVajaOstuTellimused1" are enabled, as either kind is enough for the last.
    SetEnabled("mnuVolasMyygiTellimused1", stock.HasSalesOrderKind && !FReadOnly);
    SetEnabled("mnuVolasOstuTellimused1", stock.HasPurchaseOrderKind && !FReadOnly);
    SetEnabled(
        "mnuVajaOstuTellimused1", (stock.HasSalesOrderKind || stock.HasPurchaseOrderKind) && !FReadOnly);
}

void TfmMainLadu::NewRDokMenuClick(int position)
{
    DocRouter().NewRDok(position, nullptr, false, false);
}

void TfmMainLadu::NewLDokMenuClick(int position)
{
    DocRouter().NewLDok(position, nullptr, false, false);
}

void TfmMainLadu::SetMainMenu()
{
    if (FPictureRole) {
        ShowMainMenu(MainMenuDovavIvizarize);
        return;
    }
    ShowMainMenu(MainMenu1);
    // Greys the whole submenu at its top row, so the commands under it can't be reached through
    // the menu in a read-only company.
    SetEnabled("Dokument1", !FReadOnly);
}

// Sets each switch both ways, so an item hidden for one company comes back for the next. Works on
// the items of MainMenu1 even when the picture menu is shown, and needs dmTolvarMainData to exist.
void TfmMainLadu::ApplyCompanySwitches()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    const bool admin = CompanyRole == kAdminRole;
    for (const char *name : { "miReskontrad", "mnuReskontraAruanded", "mnuPvvImpVaheTabel", "mnuSepReskAfter",
             "mnuLResMkLiigid", "mnuTrykiVormLResVolaMeenutusKirjale" })
        SetVisible(name, dm->UsesSubledger);
    SetVisible("mnuOtseKorraldused", dm->DirectDebitAllowed);
    // Visibility follows the company's settings and enabling follows the read-only flag; the two
    // are independent, so a read-only company still shows the item, greyed.
    SetEnabled("mnuOtseKorraldused", !FReadOnly);
    SetVisible("mnuKauplusteKassad", dm->HasCashRegisters);
    SetEnabled("mnuKauplusteKassad", !FReadOnly);
    for (const char *name :
        { "mnuTehinguliigidJaKonteeringud", "mnuAruandeKirjeldused", "mnuMuudLaoTrykivormid" })
        SetVisible(name, admin);
    // Needs both the role and the setting: an administrator of a company without invoice balances
    // doesn't see the calculation but still sees the separator.
    const bool balances = admin && dm->UsesInvoiceBalances;
    SetVisible("mnuLDokSaldoArvutus", balances);
    SetVisible("msepDisainiAsjadAfter", admin || balances);
    const bool cleaning = admin && dm->DocumentCleanupAllowed;
    SetVisible("mnuPuhastaDok", cleaning);
    SetVisible("mnuHooldus", cleaning);
    for (const char *name : { "mnuPerioodideLukustamine", "mnuTooProtsess", "mnuEArveteImport" })
        SetEnabled(name, !FReadOnly);
    // Both settings are needed. The separator is switched with the items, so no stray line is left
    // when they are hidden.
    const bool webShop = dm->WebShopEnabled && dm->HasWebShopOrders;
    for (const char *name : { "mnuVeebiPoeMakseViisid", "mnuVeebiPoeTehinguLiigid", "mnuVeebiPoeTellimused",
             "mSepVeebiPoeTellimusedAfter" })
        SetVisible(name, webShop);
    SetVisible("miKontaktIsikud", !dm->ContactsArePartners);
}

void TfmMainLadu::CompanyClosing()
{
    // The task list's transaction is on the company's database.
    warehouse::FreeTodoListModule();
    // Back to the state before a company; CompanyOpened sets all three again for the next one.
    FReadOnly = FArticlesReadOnly = FPictureRole = false;
}
namespace
{

// The value of the first "name=value" line of the name (in any case); empty
// when there is none.
QString LinkValue(const QStringList &params, QLatin1String name)
{
    for (const QString &line : params) {
        // A line that starts with "=" has no name and is passed over. Only the first "=" divides,
        // so "A=b=c" gives "b=c". The value keeps its spaces, which is why callers trim it.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

} // namespace

// The document link is tested first, so an installed handler for "LDOK" would not be reached. An
// unknown command "XYZ" with the line "A=1" is shown as "TS: Message: XYZ?A=1" and a line break.
void TfmMainLadu::ExecuteLink(const QString &command, const QStringList &params)
{
    if (command == QLatin1String("LDOK")) {
        OpenLinkedLDok(params);
        return;
    }
    if (RunInstalledLink(command, params)) return;
    // The list as text: every line followed by a line break.
    QString text;
    for (const QString &line : params)
        text += line + QLatin1Char('\n');
    ui::ShowMessage(QStringLiteral("TS: Message: ") + command + QLatin1Char('?') + text);
}

void TfmMainLadu::OpenLinkedLDok(const QStringList &params)
{
    bool ok = false;
    // A missing, non-numeric or overflowing number ends as 0 and, like a negative one, stops the
    // link without a message: " 125 " gives 125, "12a" gives 0. Only a well-formed request whose
    // document isn't found gets an answer.
    int number = LinkValue(params, QLatin1String("DOK_NR")).trimmed().toInt(&ok);
    if (!ok) number = 0;
    if (number <= 0) return;
    const QString type = LinkValue(params, QLatin1String("DOK_TYYP")).trimmed();
    if (type.isEmpty() || !dmOtsijaLadu) return;
    const int head = dmOtsijaLadu->FindLDokByNr(number, type);
    if (head <= 0) {
        ui::ShowMessage(
            QStringLiteral("Ei leia dokumenti ") + type + QStringLiteral(" nr.") + QString::number(number));
        return;
    }
    BringAppToFront();
    // In a read-only company the router opens nothing, without a word.
    DocRouter().OpenLDok(head);
}

void TfmMainLadu::Loendadokmendiread1Click()
{
    if (!dmMainData) return;
    int thisMonth = 0, lastMonth = 0, earlier = 0;
    {
        // The inner block ends the wait object's life before the message is shown.
        TMyHourGlassSQL wait;
        dmMainData->UsageStats->RefreshDocumentCounts(thisMonth, lastMonth, earlier);
    }
    ui::ShowMessage(LaduDocumentCountText(thisMonth, lastMonth, earlier));
}

void TfmMainLadu::mnuAknadKohakutiClick()
{
    // One above the other: the children share the height.
    QList<QMdiSubWindow *> children;
    for (QMdiSubWindow *child : MdiArea->subWindowList())
        if (child->isVisible() && !child->isMinimized()) children << child;
    // Also guards the division below against zero windows.
    if (children.isEmpty()) return;
    const QRect area = MdiArea->viewport()->rect();
    // Whole pixels only: three windows in a height of 800 get 266 each, at 0, 266 and 532, and the
    // last 2 pixels stay free.
    const int h = area.height() / int(children.size());
    for (int i = 0; i < int(children.size()); ++i) {
        // Leaves the maximised state first, so that the geometry set next applies to a normal
        // window.
        children[i]->showNormal();
        children[i]->setGeometry(area.left(), area.top() + i * h, area.width(), h);
    }
}

// --- registers of the shared code ---------------------------------------------

namespace
{

// A register list over the base-data transaction in register mode, searched
// at once, shown modally and freed.
void ShowRegister(int readOnly, const std::function<TfmListTransBaas *()> &make)
{
    // Without a connected company database the command does nothing, and the factory isn't passed
    // on, so no form is made.
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected()) return;
    ShowListForm(make, &dm->trBaasAndmed, true, readOnly, true, true);
}

} // namespace

// An "ADMINN" or an own employee gets 0 in a writable company and 1 in a read-only one; anyone
// else gets 1 in both. Without dmTolvarMainData a user can't be known as an employee and counts as
// neither.
int TfmMainLadu::AdminOrOwnReadOnly() const
{
    if (CompanyRole != kAdminRole && !(dmTolvarMainData && dmTolvarMainData->UserIsOwnEmployee)) return 1;
    return FReadOnly ? 1 : 0;
}

void TfmMainLadu::mnuTodoListClick()
{
    warehouse::ShowTodoList(MdiArea);
}

void TfmMainLadu::Agendid1Click()
{
    ShowRegister(FReadOnly, [] { return new TfmAgendidList(nullptr); });
}

void TfmMainLadu::Kaugmgipiirkonnadkmkr1Click()
{
    ShowKaugMyykKmRegList(AdminOrOwnReadOnly());
}

void TfmMainLadu::mnuPerioodideLukustamineClick()
{
    ShowFirPerLukustLadu(this);
}

void TfmMainLadu::mnuPuhastaDokClick()
{
    const QString question
        = QStringLiteral("Kustutame ladokumentide ja kannete mittekehtivad (sh kinnitamata) "
                         "versioonid?\n\nNB! Kustutamine on lõplik, tegevus ei ole tagasi "
                         "pööratav!");
    // Any answer but OK leaves the data alone. The wait object is made only after the question, so
    // it covers just the deletion.
    if (ui::messageBox(ui::mtWarning, windowTitle(), question, ui::mbOKCancel, ui::mbCancel) != ui::mrOk)
        return;
    TMyHourGlassSQL wait;
    dmTolvarMainData->CleanDocuments();
}

void TfmMainLadu::Partnerid1Click()
{
    ShowRegister(FReadOnly, [] { return new TfmPartneridList(nullptr); });
}

void TfmMainLadu::Pangad1Click()
{
    // The role alone decides here: 0 for "ADMINN", 1 for any other.
    ShowRegister(CompanyRole == kAdminRole ? 0 : 1, [] { return new TfmPangad(nullptr); });
}

void TfmMainLadu::Pangakontod1Click()
{
    registers::ShowFirPangaKontod(this, AdminOrOwnReadOnly());
}

void TfmMainLadu::Firmaandmed1Click()
{
    // The callback opens the accounts through Pangakontod1Click, so they get the same
    // AdminOrOwnReadOnly level there as from the menu.
    registers::ShowAktiivneFirma(this, [this] { Pangakontod1Click(); });
}

void TfmMainLadu::Omafirmagaseotudpartnerid1Click()
{
    ShowRegister(FReadOnly ? 1 : AdminOrOwnReadOnly(), [] { return new TfmSeotudPartnList(nullptr); });
}

void TfmMainLadu::Kibemaksumrad1Click()
{
    ShowRegister(FReadOnly, [] { return new TfmKMMaaradList(nullptr); });
}

void TfmMainLadu::Tegevusalaklassifikaatorid1Click()
{
    ShowRegister(FReadOnly, [] { return new TfmFirTegevusalad(nullptr); });
}

void TfmMainLadu::EMTAKklassifikaatorid1Click()
{
    ShowRegister(FReadOnly, [] { return new TfmFirEMTAKID(nullptr); });
}

void TfmMainLadu::Objektiklassifikaatorid1Click()
{
    ShowRegister(FReadOnly, [] { return new TfmObjKlList(nullptr); });
}

void TfmMainLadu::LaduProjektidClick()
{
    ShowRegister(FReadOnly, [] { return new TfmProjektidList(nullptr); });
}

void TfmMainLadu::LaduLepingudClick()
{
    ShowRegister(FReadOnly, [] { return new TfmLepingudList(nullptr); });
}

void TfmMainLadu::Partneritegrupid1Click()
{
    ShowRegister(FReadOnly, [] { return new TfmPartGrupList(nullptr); });
}

void TfmMainLadu::miKontaktIsikudClick()
{
    // Where contact persons are partners, the partner register keeps them.
    if (dmTolvarMainData && dmTolvarMainData->ContactsArePartners) return;
    ShowRegister(FReadOnly, [] { return new TfmKontaktisikudList(nullptr); });
}

void TfmMainLadu::mnuVolaSeisundidClick()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected() || !dmLaduMainData) return;
    // Doesn't go through ShowRegister because this list works on the trLResMk transaction of
    // dmLaduMainData, which is why that module is tested too.
    ShowListForm(
        [] { return new TfmVolaSeisundid(nullptr); }, &dmLaduMainData->trLResMk, true, FReadOnly, true, true);
}

void TfmMainLadu::Seaded1Click()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected()) return;
    const bool admin = CompanyRole == kAdminRole;
    // The form lives on the stack and is gone when the modal call returns. The secret parameters
    // must be named before that call, so that they are masked from the first display.
    TfmSetupParams form(this, &dm->dbFirma, !admin);
    // The access phrases of the outside services are the company's keys:
    // only its administrators change them, and nobody sees them.
    form.SetSecretParams({ QLatin1String(eakerp::kAuth), QLatin1String(eakerp::kOperatorAuth),
                             QLatin1String(registers::kAriregPasswordParam) },
        admin);
    ui::execModal(&form);
}
