#include "programs/amblet/mainwin/fmainpv.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/framecompany.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/periodlocks.h"
#include "common/infolinks/tsdata.h"
#include "common/registers/banks.h"
#include "common/registers/companyform.h"
#include "common/registers/periodlocks.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/linkmessenger.h"
#include "common/shell/listtransbaas.h"
#include "common/shell/savecomplist.h"
#include "common/shell/smallwindows.h"
#include "fixedassets/documents/pohivarakaart.h"
#include "fixedassets/documents/pvakt.h"
#include "fixedassets/pvaruanded/pvaruanded.h"
#include "fixedassets/pvkaartwin/pvkaartwin.h"
#include "fixedassets/registers/pvregistrid.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"
#include "programs/amblet/mainwin/ambletmenus.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

TfmMainPV *fmMainPV = nullptr;

namespace
{

const QString kAdminRole = QStringLiteral("ADMINN");

using TMethod = void (TfmMainPV::*)();

void RegisterOwnCommands(TCommandRegistry &commands)
{
    static const std::pair<const char *, TMethod> own[] = {
        { "Seaded1Click", &TfmMainPV::Seaded1Click },
        { "Firmaandmed1Click", &TfmMainPV::Firmaandmed1Click },
        { "Pangad1Click", &TfmMainPV::Pangad1Click },
        { "Pangakontod1Click", &TfmMainPV::Pangakontod1Click },
        { "mnuPerioodideLukustamineClick", &TfmMainPV::mnuPerioodideLukustamineClick },
        { "Amordiphimtted1Click", &TfmMainPV::Amordiphimtted1Click },
        { "Phivaragrupid1Click", &TfmMainPV::Phivaragrupid1Click },
        { "Otsi1Click", &TfmMainPV::Otsi1Click },
        { "PhivaradeimportTXTfailist1Click", &TfmMainPV::PhivaradeimportTXTfailist1Click },
        { "Phivaradenimekiri1Click", &TfmMainPV::Phivaradenimekiri1Click },
        { "Phivaradeamortisatsioonperioodil1Click", &TfmMainPV::Phivaradeamortisatsioonperioodil1Click },
        { "Phivararessursihikud1Click", &TfmMainPV::Phivararessursihikud1Click },
        { "Phivararessursikasutused1Click", &TfmMainPV::Phivararessursikasutused1Click },
        { "mnuArvutaAmortClick", &TfmMainPV::mnuArvutaAmortClick },
    };
    for (const auto &[id, method] : own)
        commands.RegisterMethod<TfmMainPV>(QString::fromLatin1(id), method);
    RegisterMainDataCommands(commands);
}

QHash<int, TfmMainPV::TActWindowMaker> &ActMakers()
{
    static QHash<int, TfmMainPV::TActWindowMaker> makers;
    return makers;
}

TfmMainPV::TCardWindowMaker &CardMaker()
{
    static TfmMainPV::TCardWindowMaker maker;
    return maker;
}

TfmMainPV::TListHooks &AssetListHooks()
{
    static TfmMainPV::TListHooks hooks;
    return hooks;
}

TfmMainPV::TListHooks &ActListHooks()
{
    static TfmMainPV::TListHooks hooks;
    return hooks;
}

int intField(db::DataSet &dataSet, const char *name)
{
    const db::Field *f = dataSet.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

} // namespace

TfmMainPV::TfmMainPV(QWidget *owner)
    : TProgramFrame(Commands(),
        { .ObjectName = QStringLiteral("fmMainPV"),
            .FallbackTitle = QStringLiteral("Tolvar Põhivara"),
            .StatusPanels = 3,
            .Menus = { .HintInStatusBar = true } },
        owner)
{
    fmMainPV = this;
    AttachMainData(*this);
    RegisterOwnCommands(Commands());

    // The asset card, the asset list and the import live below this window:
    // what they ask of it goes through the services given them here.
    InstallCardWindow(&pvkaartwin::LooPvKaart);
    InstallAssetListHooks({ &pvkaartwin::PohiVaradListAvatud, &pvkaartwin::UuendaPohiVaradList,
        &pvkaartwin::UuendaPohiVaraRida });
    pvkaartwin::Paigalda({
        .AvaAkt = [this](int headId, int kind, int rowId) { AvaPvAkt(headId, kind, rowId); },
        .UusAkt = [this](int kind, TdmPohiVaraKaart *card) { UusAkt(kind, card); },
        .AvaKaart = [this](db::DataSet &row) { AvaPvKaartDataSetist(row); },
        .UusSoetus =
            [this] {
                QAction *item = Item(QStringLiteral("mnuUusPvArveleAkt"));
                if (item->isEnabled()) item->trigger();
            },
        .Ala = [this]() -> QMdiArea * { return MdiArea; },
    });
    ::PvMuudetud = [](int pvId, bool deleted) {
        if (fmMainPV) fmMainPV->PvMuudetud(pvId, deleted);
    };
    ::PvAktMuudetud = [](int headId, int kind, bool deleted, int pvId) {
        if (fmMainPV) fmMainPV->AktMuudetud(headId, kind, deleted, pvId);
    };

    Menus.Build(mnAlgMenu, QStringLiteral("mnAlgMenu"), AmbletStartMenuTable());
    Menus.Build(mnFirManu, QStringLiteral("mnFirManu"), AmbletCompanyMenuTable());
    FinishFrame(mnAlgMenu, mnFirManu, QStringLiteral("miAknad"));
}

TCommandRegistry &TfmMainPV::Commands()
{
    static TCommandRegistry commands;
    return commands;
}

TfmMainPV::~TfmMainPV()
{
    ::PvMuudetud = nullptr;
    ::PvAktMuudetud = nullptr;
    if (fmMainPV == this) fmMainPV = nullptr;
}
void TfmMainPV::InstallActWindow(int kind, TActWindowMaker maker)
{
    if (maker)
        ActMakers().insert(kind, std::move(maker));
    else
        ActMakers().remove(kind);
}

void TfmMainPV::InstallCardWindow(TCardWindowMaker maker)
{
    CardMaker() = std::move(maker);
}

void TfmMainPV::InstallAssetListHooks(TListHooks hooks)
{
    AssetListHooks() = std::move(hooks);
}

void TfmMainPV::InstallActListHooks(TListHooks hooks)
{
    ActListHooks() = std::move(hooks);
}

void TfmMainPV::CompanyOpened()
{
    Menus.SetEnabled(QStringLiteral("mnuPerioodideLukustamine"), Lugeja == 0);
    Menus.SetEnabled(QStringLiteral("Phivarad1"), Lugeja == 0);
    Item(QStringLiteral("mnuTeabeSysteem1"))->setVisible(dmTsData && dmTsData->LinksEnabled());
}
void TfmMainPV::ExecuteLink(const QString &command, const QStringList &lines)
{
    TProgramFrame::ExecuteLink(command.toUpper(), lines);
}
// --- services -------------------------------------------------------------------------

QWidget *TfmMainPV::FindChildWindow(const char *property, int value) const
{
    for (QMdiSubWindow *sub : MdiArea->subWindowList(QMdiArea::CreationOrder)) {
        QWidget *w = sub->widget();
        if (w && w->property(property).isValid() && w->property(property).toInt() == value) return w;
    }
    return nullptr;
}

QWidget *TfmMainPV::LeiaPvKaart(int pvId) const
{
    return FindChildWindow("pvId", pvId);
}

void TfmMainPV::AvaPvKaart(int pvId, int pvKompId)
{
    if (Lugeja != 0 || pvId == 0) return;
    QWidget *card = LeiaPvKaart(pvId);
    if (!card) {
        if (!CardMaker()) return;
        card = CardMaker()(pvId, Lugeja != 0);
        if (!card) return;
        card->setProperty("pvId", pvId);
    }
    if (pvKompId != 0) QMetaObject::invokeMethod(card, "ShowComponent", Q_ARG(int, pvKompId));
    ShowMdiChild(card);
}

void TfmMainPV::AvaPvKaartDataSetist(db::DataSet &dataSet)
{
    AvaPvKaart(intField(dataSet, "PV_ID"), intField(dataSet, "PV_KOMP_ID"));
}

QWidget *TfmMainPV::LeiaPvAkt(int headId) const
{
    return FindChildWindow("pvAktHeadId", headId);
}

void TfmMainPV::AvaPvAkt(int headId, int kind, int rowId)
{
    if (headId == 0) return;
    QWidget *act = LeiaPvAkt(headId);
    if (!act) {
        const auto maker = ActMakers().constFind(kind);
        if (kind < 1 || kind > 4 || maker == ActMakers().constEnd()) return;
        // A reader sees the act; what it holds is not the reader's to change.
        act = (*maker)(headId, kind, Lugeja != 0);
        if (!act) return;
        act->setProperty("pvAktHeadId", headId);
    }
    if (rowId != 0) QMetaObject::invokeMethod(act, "ShowActRow", Q_ARG(int, rowId));
    ShowMdiChild(act);
}

void TfmMainPV::AvaPvAktDataSetist(db::DataSet &dataSet)
{
    AvaPvAkt(intField(dataSet, "PV_AKT_HEAD_ID"), intField(dataSet, "PV_AKTI_LIIK"),
        intField(dataSet, "PV_AKT_READ_ID"));
}

void TfmMainPV::UuendaPvList()
{
    const TListHooks &list = AssetListHooks();
    if (list.IsOpen && list.IsOpen() && list.Rerun) list.Rerun();
}

void TfmMainPV::UuendaAktiList()
{
    const TListHooks &list = ActListHooks();
    if (list.IsOpen && list.IsOpen() && list.Rerun) list.Rerun();
}

void TfmMainPV::PvMuudetud(int pvId, bool deleted)
{
    const TListHooks &list = AssetListHooks();
    if (ImportKaimas || pvId == 0 || !list.IsOpen || !list.IsOpen()) return;
    if (!deleted && list.RefreshRow && list.RefreshRow(pvId)) return;
    UuendaPvList();
}

void TfmMainPV::AktMuudetud(int headId, int kind, bool deletedOrRestored, int pvId)
{
    Q_UNUSED(kind);
    if (ImportKaimas || headId == 0) return;
    const TListHooks &list = ActListHooks();
    if (list.IsOpen && list.IsOpen()) {
        if (deletedOrRestored || !list.RefreshRow || !list.RefreshRow(headId)) UuendaAktiList();
    }
    if (pvId != 0) {
        if (QWidget *card = LeiaPvKaart(pvId))
            QMetaObject::invokeMethod(card, "ReloadAfterAct", Q_ARG(int, headId), Q_ARG(int, kind));
        PvMuudetud(pvId, false);
    }
}

bool TfmMainPV::PickDateControl(QWidget *edit)
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    return dm && edit && dm->DatePickers->PickDateForControl(edit);
}

// --- commands ---------------------------------------------------------------------------

void TfmMainPV::Seaded1Click()
{
    // The server keeps the same rule: only the administrator writes them.
    pvregisters::ShowPvSetupParams(this, CompanyRole != kAdminRole || Lugeja != 0);
}

void TfmMainPV::Firmaandmed1Click()
{
    registers::ShowAktiivneFirma(this, [this] { Pangakontod1Click(); });
}

void TfmMainPV::Pangad1Click()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected()) return;
    ShowListForm([] { return new TfmPangad(nullptr); }, &dm->trBaasAndmed, true, Lugeja, true, true);
}

void TfmMainPV::Pangakontod1Click()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    const bool mayChange = CompanyRole == kAdminRole || (dm && dm->UserIsOwnEmployee);
    registers::ShowFirPangaKontod(this, mayChange ? Lugeja : 1);
}

void TfmMainPV::mnuPerioodideLukustamineClick()
{
    if (Lugeja != 0) return;
    TfmFirPerLukust form(this);
    ui::execModal(&form);
}

void TfmMainPV::Amordiphimtted1Click()
{
    pvregisters::ShowAmordiPohimList(Lugeja);
}

void TfmMainPV::Phivaragrupid1Click()
{
    pvregisters::ShowPohivaraGrupid(Lugeja);
}

void TfmMainPV::Otsi1Click()
{
    pvkaartwin::AvaPohiVaradList();
}

void TfmMainPV::PhivaradeimportTXTfailist1Click()
{
    // The lists follow once, at the end, rather than after every act.
    ImportKaimas = true;
    bool created = false;
    try {
        created = pvkaartwin::ImpordiPohivarad(this);
    } catch (...) {
        ImportKaimas = false;
        throw;
    }
    ImportKaimas = false;
    if (created) {
        TMyHourGlass wait;
        UuendaPvList();
        UuendaAktiList();
    }
}

// --- the reports and the resource windows ------------------------------------------------

namespace
{
pvaruanded::TPvAruHost aruHost(TfmMainPV &main)
{
    pvaruanded::TPvAruHost host;
    host.ShowMdiChild = [&main](QWidget *window) { main.ShowMdiChild(window); };
    host.AvaPvKaart = [&main](db::DataSet &row) { main.AvaPvKaartDataSetist(row); };
    host.PickDate = [&main](QWidget *edit) { return main.PickDateControl(edit); };
    return host;
}
} // namespace

void TfmMainPV::Phivaradenimekiri1Click()
{
    pvaruanded::ShowPvKompList(aruHost(*this));
}

void TfmMainPV::Phivaradeamortisatsioonperioodil1Click()
{
    pvaruanded::ShowPvAmortPer(aruHost(*this));
}

void TfmMainPV::Phivararessursihikud1Click()
{
    pvaruanded::ShowPvResursiYhikud(Lugeja);
}

void TfmMainPV::Phivararessursikasutused1Click()
{
    pvaruanded::ShowPvResursiKasutused(aruHost(*this));
}
