#include "programs/rastel/mainwin/mainmenus.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/signin.h"
#include "common/dbcore/usagestats.h"
#include "common/einvoiceop/eakerp.h"
#include "common/ledger/dimreport.h"
#include "common/registers/businessregisterlinks.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/inifiles.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/language.h"
#include "common/shell/mainwindowparts.h"
#include "common/shell/smalldialogs.h"
#include "common/shell/smallwindows.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"
#include "programs/rastel/mainwin/fmain.h"

#include <QAction>
#include <QDesktopServices>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <vector>

std::function<bool(const QUrl &)> OpenUserGuidesUrl
    = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
std::function<void(const QDate &, const QDate &)> ShowTehtudKandeidRidu;

namespace
{

// A command the window can run now. An item whose handler is not here, or
// whose command is not available, waits for its window.
struct TCommand {
    std::function<void(TfmMain &)> Method;
    std::function<bool()> Available {};
};

// The dimension reports are one window opened for a kind each.
TCommand DimensionReport(const QString &kind)
{
    return { [kind](TfmMain &window) { window.RunDimensionReport(kind, nullptr); } };
}

const QHash<QString, TCommand> &Commands()
{
    static const QHash<QString, TCommand> commands = {
        { QStringLiteral("Valifirma1Click"), { &TfmMain::Valifirma1Click } },
        { QStringLiteral("Vlju1Click"), { &TfmMain::Vlju1Click } },
        { QStringLiteral("Eelistused1Click"), { &TfmMain::Eelistused1Click } },
        { QStringLiteral("Krvuti1Click"), { &TfmMain::Krvuti1Click } },
        { QStringLiteral("mnuAknadKohakutiClick"), { &TfmMain::mnuAknadKohakutiClick } },
        { QStringLiteral("Hunnikusse1Click"), { &TfmMain::Hunnikusse1Click } },
        { QStringLiteral("Sulgekik1Click"), { &TfmMain::Sulgekik1Click } },
        { QStringLiteral("mnuInfoAbout1Click"), { &TfmMain::mnuInfoAbout1Click } },
        { QStringLiteral("Uusldineksimus1Click"), { &TfmMain::Uusldineksimus1Click } },
        { QStringLiteral("Uusinstruktsioon1Click"), { &TfmMain::Uusinstruktsioon1Click } },
        { QStringLiteral("mnuKasutajaJuhendidAlgClick"), { &TfmMain::mnuKasutajaJuhendidAlgClick } },
        { QStringLiteral("mnuLoendaDokumendiRead3Click"), { &TfmMain::mnuLoendaDokumendiRead3Click } },
        { QStringLiteral("Seaded1Click"), { &TfmMain::Seaded1Click } },
        { QStringLiteral("Lepingud1Click"), { &TfmMain::Lepingud1Click } },
        { QStringLiteral("Projektid1Click"), { &TfmMain::Projektid1Click } },
        { QStringLiteral("Kontoplaan1Click"), { &TfmMain::Kontoplaan1Click } },
        { QStringLiteral("mnuAllkontodKontotaClick"), { &TfmMain::mnuAllkontodKontotaClick } },
        { QStringLiteral("Firmaandmed1Click"), { &TfmMain::Firmaandmed1Click } },
        { QStringLiteral("Pangakontod1Click"), { &TfmMain::Pangakontod1Click } },
        { QStringLiteral("mnuPerioodideLukustamineClick"), { &TfmMain::mnuPerioodideLukustamineClick } },
        { QStringLiteral("mnuKMMaaradClick"), { &TfmMain::mnuKMMaaradClick } },
        { QStringLiteral("Riigid1Click"), { &TfmMain::Riigid1Click } },
        { QStringLiteral("Avakeskbaasist1Click"), { &TfmMain::Avakeskbaasist1Click } },
        { QStringLiteral("Avafirmabaasist1Click"), { &TfmMain::Avafirmabaasist1Click } },
        { QStringLiteral("Avafailist1Click"), { &TfmMain::Avafailist1Click } },
        { QStringLiteral("mnuUusAruandeKirjeldusClick"), { &TfmMain::mnuUusAruandeKirjeldusClick } },
        { QStringLiteral("Arved1Click"), { &TfmMain::Arved1Click } },
        { QStringLiteral("Ava1Click"), { &TfmMain::Ava1Click } },
        { QStringLiteral("Uus1Click"), { &TfmMain::Uus1Click } },
        { QStringLiteral("mnuProbleemiMemodClick"), { &TfmMain::mnuProbleemiMemodClick } },
        { QStringLiteral("Probleemsedvlglased1Click"), { &TfmMain::Probleemsedvlglased1Click } },
        { QStringLiteral("Ostureskontromitmevlakontoga1Click"),
            { &TfmMain::Ostureskontromitmevlakontoga1Click } },
        { QStringLiteral("Mgireskontromitmevlakontoga1Click"),
            { &TfmMain::Mgireskontromitmevlakontoga1Click } },
        { QStringLiteral("Ettemaksud1Click"), { &TfmMain::Ettemaksud1Click } },
        { QStringLiteral("Saldoteatised1Click"), { &TfmMain::Saldoteatised1Click } },
        { QStringLiteral("Reskontro1Click"), { &TfmMain::Reskontro1Click } },
        { QStringLiteral("Maksuteatised1Click"), { &TfmMain::Maksuteatised1Click } },
        { QStringLiteral("TSDelektrooniline1Click"), { &TfmMain::TSDelektrooniline1Click } },
        { QStringLiteral("mnuKMD_INFClick"), { &TfmMain::mnuKMD_INFClick } },
        { QStringLiteral("mnuVDAruClick"), { &TfmMain::mnuVDAruClick } },
        { QStringLiteral("Ttar1ttar2sidus1Click"), { &TfmMain::Ttar1ttar2sidus1Click } },
        { QStringLiteral("Sidusettevtjateaktsiadjaosad1Click"),
            { &TfmMain::Sidusettevtjateaktsiadjaosad1Click } },
        { QStringLiteral("Seotudosapooled1Click"), { &TfmMain::Seotudosapooled1Click } },
        { QStringLiteral("mnuMyygiTuluAruClick"), { &TfmMain::mnuMyygiTuluAruClick } },
        { QStringLiteral("mnuMyygiMaksudAruClick"), { &TfmMain::mnuMyygiMaksudAruClick } },
        { QStringLiteral("mnuRMSAruSaksaRunClick"), { &TfmMain::mnuRMSAruSaksaRunClick } },
        { QStringLiteral("mnuRMSAruSaksaSetupClick"), { &TfmMain::mnuRMSAruSaksaSetupClick } },
        { QStringLiteral("Riikidearuanneallkontoti1Click"), { &TfmMain::Riikidearuanneallkontoti1Click } },
        { QStringLiteral("mnuVolgadeProbleemseksKandmineClick"),
            { &TfmMain::mnuVolgadeProbleemseksKandmineClick } },
        { QStringLiteral("mnuViivisteArvutusClick"), { &TfmMain::mnuViivisteArvutusClick } },
        { QStringLiteral("Ostureskontro1Click"), { &TfmMain::Ostureskontro1Click } },
        { QStringLiteral("Mgireskontro1Click"), { &TfmMain::Mgireskontro1Click } },
        { QStringLiteral("Klientidevladjaettemaksud1Click"), { &TfmMain::Klientidevladjaettemaksud1Click } },
        { QStringLiteral("Vladjaettemaksudpartneritele1Click"),
            { &TfmMain::Vladjaettemaksudpartneritele1Click } },
        { QStringLiteral("mnuKontodeVolaGrupidClick"), { &TfmMain::mnuKontodeVolaGrupidClick } },
        { QStringLiteral("mnuKoostaIntrVahePunktiKandedClick"),
            { &TfmMain::mnuKoostaIntrVahePunktiKandedClick } },
        { QStringLiteral("mnuPvvImpVaheTabelClick"), { &TfmMain::mnuPvvImpVaheTabelClick } },
        { QStringLiteral("mnuEArveteImportClick"), { &TfmMain::mnuEArveteImportClick } },
        { QStringLiteral("Pangavljavttepartnerid1Click"), { &TfmMain::Pangavljavttepartnerid1Click } },
        { QStringLiteral("Statistika1Click"), { &TfmMain::Statistika1Click } },
        { QStringLiteral("mnuTolvar1StiilisImportClick"), { &TfmMain::mnuTolvar1StiilisImportClick } },
        { QStringLiteral("Impordisessioonid1Click"), { &TfmMain::Impordisessioonid1Click } },
        { QStringLiteral("Otsihaiged1Click"), { &TfmMain::Otsihaiged1Click } },
        { QStringLiteral("Otsitasakaalustvljas1Click"), { &TfmMain::Otsitasakaalustvljas1Click } },
        { QStringLiteral("Otsisamadokkanded1Click"), { &TfmMain::Otsisamadokkanded1Click } },
        { QStringLiteral("mnuOtsiSamaDokKandedLaostClick"), { &TfmMain::mnuOtsiSamaDokKandedLaostClick } },
        { QStringLiteral("Rahavoodjaallikadtasakaalustvljas1Click"),
            { &TfmMain::Rahavoodjaallikadtasakaalustvljas1Click } },
        { QStringLiteral("Rahavooklassifikaatorvaleskohas1Click"),
            { &TfmMain::Rahavooklassifikaatorvaleskohas1Click } },
        { QStringLiteral("Konteerimiseprobleemid1Click"), { &TfmMain::Konteerimiseprobleemid1Click } },
        { QStringLiteral("Pevaraamat1Click"), { &TfmMain::Pevaraamat1Click } },
        { QStringLiteral("mnuRiigiRmtpKontoKaibmikClick"), { &TfmMain::mnuRiigiRmtpKontoKaibmikClick } },
        { QStringLiteral("Pearaamat1Click"), { &TfmMain::Pearaamat1Click } },
        { QStringLiteral("Kibeandmik1Click"), { &TfmMain::Kibeandmik1Click } },
        { QStringLiteral("mnuKMAruanneClick"), DimensionReport(kmaru::KmAruanne) },
        { QStringLiteral("Lepingutearuanne1Click"), DimensionReport(kmaru::LepinguAruanne) },
        { QStringLiteral("Projektidearuanne1Click"), DimensionReport(kmaru::ProjektiAruanne) },
        { QStringLiteral("mnuPV_KLASS_ARUANNEClick"), DimensionReport(kmaru::PvKlassAruanne) },
        { QStringLiteral("Riikidearuanne1Click"), DimensionReport(kmaru::RiikideAruanne) },
        { QStringLiteral("Omakapitaliaruanne1Click"), DimensionReport(kmaru::OmakapitKlAruanne) },
        { QStringLiteral("Objektidearuanne1Click"), DimensionReport(kmaru::ObjKlAruanne) },
        { QStringLiteral("Tegevusaladearuanne1Click"), DimensionReport(kmaru::TegAlaKlAruanne) },
        { QStringLiteral("EMTAKaruanne1Click"), DimensionReport(kmaru::EmtakKlAruanne) },
        { QStringLiteral("Mmklaruanne1Click"), DimensionReport(kmaru::MmklAruanne) },
        { QStringLiteral("Rahavoogudeglobaalnelevaade1Click"),
            { &TfmMain::Rahavoogudeglobaalnelevaade1Click } },
        { QStringLiteral("Uusvaluutakorrektsioonkanne1Click"),
            { &TfmMain::Uusvaluutakorrektsioonkanne1Click } },
        { QStringLiteral("mnuTeeEekEurYleminekuKandedClick"),
            { &TfmMain::mnuTeeEekEurYleminekuKandedClick } },
        { QStringLiteral("mnuTulevikuKandedEekToEurClick"), { &TfmMain::mnuTulevikuKandedEekToEurClick } },
        { QStringLiteral("mnuTeeEekEurKoikClick"), { &TfmMain::mnuTeeEekEurKoikClick } },
        { QStringLiteral("Tehinguliigidjakonteeringud1Click"),
            { &TfmMain::Tehinguliigidjakonteeringud1Click } },
        { QStringLiteral("mnuFI_AruFirEditClick"), { &TfmMain::mnuFI_AruFirEditClick } },
        { QStringLiteral("mnuFI_Aru_LiisClick"), { &TfmMain::mnuFI_Aru_LiisClick } },
        { QStringLiteral("Eriaruanded1Click"), { &TfmMain::Eriaruanded1Click } },
        { QStringLiteral("Rahavoogudeklassifikaatorid1Click"),
            { &TfmMain::Rahavoogudeklassifikaatorid1Click } },
        { QStringLiteral("mnuPohivaraKlassifListClick"), { &TfmMain::mnuPohivaraKlassifListClick } },
        { QStringLiteral("Omakapitaliklassifikaatorid1Click"),
            { &TfmMain::Omakapitaliklassifikaatorid1Click } },
        { QStringLiteral("Objekti1Click"), { &TfmMain::Objekti1Click } },
        { QStringLiteral("Tegevusalaklassifikaatorid1Click"),
            { &TfmMain::Tegevusalaklassifikaatorid1Click } },
        { QStringLiteral("EMTAKklassifikaatorid1Click"), { &TfmMain::EMTAKklassifikaatorid1Click } },
        { QStringLiteral("Allikad1Click"), { &TfmMain::Allikad1Click } },
        { QStringLiteral("Tegevusalad1Click"), { &TfmMain::Tegevusalad1Click } },
        { QStringLiteral("Rahavookoodid1Click"), { &TfmMain::Rahavookoodid1Click } },
        { QStringLiteral("Tehingupartnerid1Click"), { &TfmMain::Tehingupartnerid1Click } },
        { QStringLiteral("mnuOmaFirmagaSeotudPartneridClick"),
            { &TfmMain::mnuOmaFirmagaSeotudPartneridClick } },
        { QStringLiteral("Dokumenditbid1Click"), { &TfmMain::Dokumenditbid1Click } },
        { QStringLiteral("Pangad1Click"), { &TfmMain::Pangad1Click } },
        { QStringLiteral("mnuSoiduAutodClick"), { &TfmMain::mnuSoiduAutodClick } },
        { QStringLiteral("PartneridClick"), { &TfmMain::PartneridClick } },
        { QStringLiteral("Haigedallkontod1Click"), { &TfmMain::Haigedallkontod1Click } },
        { QStringLiteral("mnuPartneriteSeostamine1Click"), { &TfmMain::mnuPartneriteSeostamine1Click } },
        { QStringLiteral("mnuAvaOtsiIsikuKaartClick"), { &TfmMain::mnuAvaOtsiIsikuKaartClick } },
        { QStringLiteral("mnuUusIsikuKaartClick"), { &TfmMain::mnuUusIsikuKaartClick } },
        { QStringLiteral("mnuLoendaPerioodiKandedReadClick"),
            { &TfmMain::mnuLoendaPerioodiKandedReadClick, [] { return bool(ShowTehtudKandeidRidu); } } },
    };
    return commands;
}

void FillWindowList(TfmMain &window, QMenu *menu)
{
    if (window.MdiArea) FillWindowListMenu(*menu, *window.MdiArea);
}

// Errors of a command end at the window: shown in the error box.
void Run(TfmMain *window, const std::function<void(TfmMain &)> &method)
{
    try {
        method(*window);
    } catch (...) {
        ui::showCurrentException();
    }
}

class TMenuBuilder
{
public:
    explicit TMenuBuilder(TfmMain &window)
        : m_window(window)
    {
    }

    void Build(TMainMenu &menu, const QString &name, std::span<const TMainMenuItem> rows)
    {
        menu.Name = name;
        menu.TopItems.clear();
        std::vector<QMenu *> path; // path[i]: the menu that holds the items of level i + 1
        for (const TMainMenuItem &row : rows) {
            const QString itemName = QString::fromUtf8(row.Name);
            if (row.Level < 0 || size_t(row.Level) > path.size())
                throw EAppError(QStringLiteral("Menüüpunkt %1 on vales kohas").arg(itemName));
            path.resize(size_t(row.Level));
            QAction *action = nullptr;
            if (row.Level == 0 && !(row.Flags & mfSubmenu)) {
                // A command on the menu bar itself ("Välju"): no menu opens.
                action = new QAction(_(QString::fromUtf8(row.Caption)), &m_window);
                action->setProperty("GroupIndex", MenuGroupIndex(itemName));
                menu.TopItems << action;
                path.push_back(nullptr);
            } else if (row.Level == 0) {
                auto *top = new QMenu(_(QString::fromUtf8(row.Caption)), &m_window);
                top->setObjectName(itemName);
                path.push_back(top);
                action = top->menuAction();
                menu.TopItems << action;
                action->setProperty("GroupIndex", MenuGroupIndex(itemName));
                if (itemName == QLatin1String("miAknad") || itemName == QLatin1String("MenuItem33"))
                    QObject::connect(top, &QMenu::aboutToShow, &m_window,
                        [w = &m_window, top] { FillWindowList(*w, top); });
            } else if (row.Flags & mfSeparator) {
                action = path.back()->addSeparator();
            } else if (row.Flags & mfSubmenu) {
                QMenu *sub = path.back()->addMenu(_(QString::fromUtf8(row.Caption)));
                sub->setObjectName(itemName);
                path.push_back(sub);
                action = sub->menuAction();
            } else {
                action = path.back()->addAction(_(QString::fromUtf8(row.Caption)));
            }
            Configure(action, row, itemName);
        }
    }

private:
    void Configure(QAction *action, const TMainMenuItem &row, const QString &itemName)
    {
        action->setObjectName(itemName);
        if (*row.Hint) {
            action->setStatusTip(_(QString::fromUtf8(row.Hint)));
            action->setToolTip(action->statusTip());
        }
        if (*row.Shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(row.Shortcut), QKeySequence::PortableText));
        if (row.Flags & mfHidden) action->setVisible(false);
        if (row.Flags & mfDisabled) action->setEnabled(false);
        action->setData(false);

        const QString handler = QString::fromLatin1(row.Handler);
        if (!handler.isEmpty()) {
            const auto found = Commands().constFind(handler);
            if (found != Commands().constEnd() && (!found->Available || found->Available())) {
                auto method = found->Method;
                QObject::connect(
                    action, &QAction::triggered, &m_window, [w = &m_window, method] { Run(w, method); });
                action->setData(true);
            } else {
                action->setEnabled(false);
            }
        } else if ((row.Flags & mfSubmenu) && *row.Opens) {
            // A menu whose items a later module fills.
            action->setEnabled(false);
        }

        if (itemName.isEmpty()) return;
        if (m_window.MenuItems.contains(itemName))
            throw EAppError(QStringLiteral("Menüüpunkt %1 on kahes kohas").arg(itemName));
        m_window.MenuItems.insert(itemName, action);
    }

    TfmMain &m_window;
};

} // namespace

// --- the menus ---------------------------------------------------------------------

void TfmMain::CreateMenus()
{
    if (!MenuItems.isEmpty()) return;
    TMenuBuilder builder(*this);
    builder.Build(mnAlgMenu, QStringLiteral("mnAlgMenu"), StartMenuTable());
    builder.Build(mnFirManu, QStringLiteral("mnFirManu"), CompanyMenuTable());
    builder.Build(mnLugejaMenyy, QStringLiteral("mnLugejaMenyy"), ReaderMenuTable());
}

QAction *TfmMain::Item(const QString &name) const
{
    if (QAction *action = MenuItems.value(name)) return action;
    throw EAppError(QStringLiteral("Menüüpunkti %1 ei ole").arg(name));
}

int TfmMain::ListReadOnly(const QString &handler) const
{
    TListRights rights;
    rights.ReadOnly = FReadOnly;
    rights.ClientManager = FClientManager;
    if (const TdmTolvarMainData *dm = dmTolvarMainData) {
        rights.CompanyRole = dm->CompanyRole;
        rights.OwnEmployee = dm->UserIsOwnEmployee;
        rights.SqlAdmin = !dm->UserName.isEmpty() && !dm->SignedInAsAccountant && !dm->SignedInAsReader;
    }
    const TMainMenuItem *row = FindMenuHandler(handler);
    return ListReadOnlyFor(row ? row->ReadOnly : TListReadOnly::None, rights);
}

QStringList TfmMain::PendingMenuItems() const
{
    QStringList names;
    for (auto table : { StartMenuTable(), CompanyMenuTable(), ReaderMenuTable() }) {
        for (const TMainMenuItem &row : table) {
            const bool waits = *row.Handler ? !Item(QString::fromUtf8(row.Name))->data().toBool()
                                            : (row.Flags & mfSubmenu) && *row.Opens;
            if (waits) names << QString::fromUtf8(row.Name);
        }
    }
    return names;
}

// --- commands --------------------------------------------------------------------

void TfmMain::mnuKasutajaJuhendidAlgClick()
{
    const QString address = UserGuidesAddress();
    if (address.isEmpty() || !OpenUserGuidesUrl || !OpenUserGuidesUrl(QUrl::fromUserInput(address)))
        ui::ShowWarning(_("Kasutajajuhendeid ei õnnestunud avada:") + QLatin1Char(' ') + address);
}

void TfmMain::mnuLoendaDokumendiRead3Click()
{
    if (!dmMainData) return;
    int thisMonth = 0, lastMonth = 0, earlier = 0;
    TMyHourGlass wait;
    dmMainData->UsageStats->RefreshDocumentCounts(thisMonth, lastMonth, earlier);
    ui::ShowMessage(DocumentCountText(thisMonth, lastMonth, earlier));
}

void TfmMain::mnuLoendaPerioodiKandedReadClick()
{
    QDate first, last;
    ProposeLastMonth(QDate::currentDate(), first, last);
    rtl::TDateTime start = rtl::toDateTime(first), end = rtl::toDateTime(last);
    // A count needs both ends of its period.
    if (!AskPeriod(QString(), QString(), QString(), start, end, true, true)) return;
    if (ShowTehtudKandeidRidu) ShowTehtudKandeidRidu(rtl::toQDate(start), rtl::toQDate(end));
}

void TfmMain::Seaded1Click()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected()) return;
    TfmSetupParams form(this, &dm->dbFirma, ListReadOnly(QStringLiteral("Seaded1Click")) != 0);
    // The operator's access phrases and the business register's password
    // are the company's keys: only its administrators change them, and
    // nobody sees them.
    form.SetSecretParams({ QLatin1String(eakerp::kAuth), QLatin1String(eakerp::kOperatorAuth),
                             QLatin1String(registers::kAriregPasswordParam) },
        dm->dbFirma.param(QStringLiteral("sql_role_name")) == RoleAdminn);
    ui::execModal(&form);
}

// --- helpers -----------------------------------------------------------------------

void ProposeLastMonth(const QDate &today, QDate &first, QDate &last)
{
    const QDate monthStart(today.year(), today.month(), 1);
    last = monthStart.addDays(-1);
    first = QDate(last.year(), last.month(), 1);
}

QString DocumentCountText(int thisMonth, int lastMonth, int earlier)
{
    return _("Lisandunud dokumendiridu:") + QLatin1Char('\n') + _("See kuu:") + QLatin1Char(' ')
        + QString::number(thisMonth) + QLatin1Char('\n') + _("Eelmine kuu:") + QLatin1Char(' ')
        + QString::number(lastMonth) + QLatin1Char('\n') + _("Varem kokku:") + QLatin1Char(' ')
        + QString::number(earlier);
}

QString UserGuidesAddress()
{
    QString fallback = ProductSettings().ManualsUrl;
    if (fallback.isEmpty()) fallback = ProductSettings().HomePage;
    TIniFile ini(GetIniFileName());
    const QString address
        = ini.ReadString(QStringLiteral("Main"), QStringLiteral("UserGuidesUrl"), QString()).trimmed();
    return address.isEmpty() ? fallback : address;
}
