/*
 * Builds the main window's menus and holds the commands whose body stands here. CreateMenus first
 * fills the registry behind Commands() and then turns the item tables into menus; that order
 * matters, because items are tied to commands by id while they are built. ListReadOnly joins the
 * signed-in user's rights with the rule in a command's table row, and PendingMenuItems lists the
 * items still without a command. Two std::function variables let other code supply an action. The
 * free functions at the end work out dates, texts and the guide address without touching the
 * window.
 */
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

// Returns false when the system could not open the address, which mnuKasutajaJuhendidAlgClick
// turns into a warning. An empty function counts as a failure there too.
std::function<bool(const QUrl &)> OpenUserGuidesUrl
    = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
// Empty until other code assigns it. The assignment has to come before CreateMenus, because
// RegisterOwnCommands looks at it once, during the build; a later one does not register the
// command by itself.
std::function<void(const QDate &, const QDate &)> ShowTehtudKandeidRidu;

namespace
{

// Rastel's own commands by id, over the frame's of the same id (its company
// switch, its tiling, its close of every child). An item whose command is
// not registered when the menus are built waits for its window.
void RegisterOwnCommands(TCommandRegistry &commands)
{
    using TMethod = void (TfmMain::*)();
    // An id is the text in the command column of a table row, so both must be spelled alike.
    // Several items can share one entry: "mnuInfoAbout1Click" serves mnuInfoAbout1, mnuInfoAbout2
    // and mnuInfoAbout3. TMethod admits only methods without arguments or result; a command that
    // needs an argument goes through a lambda further down.
    static const std::pair<const char *, TMethod> own[] = {
        { "Valifirma1Click", &TfmMain::Valifirma1Click },
        { "Vlju1Click", &TfmMain::Vlju1Click },
        { "Eelistused1Click", &TfmMain::Eelistused1Click },
        { "Krvuti1Click", &TfmMain::Krvuti1Click },
        { "mnuAknadKohakutiClick", &TfmMain::mnuAknadKohakutiClick },
        { "Sulgekik1Click", &TfmMain::Sulgekik1Click },
        { "mnuInfoAbout1Click", &TfmMain::mnuInfoAbout1Click },
        { "Uusldineksimus1Click", &TfmMain::Uusldineksimus1Click },
        { "Uusinstruktsioon1Click", &TfmMain::Uusinstruktsioon1Click },
        { "mnuKasutajaJuhendidAlgClick", &TfmMain::mnuKasutajaJuhendidAlgClick },
        { "mnuLoendaDokumendiRead3Click", &TfmMain::mnuLoendaDokumendiRead3Click },
        { "Seaded1Click", &TfmMain::Seaded1Click },
        { "Lepingud1Click", &TfmMain::Lepingud1Click },
        { "Projektid1Click", &TfmMain::Projektid1Click },
        { "Kontoplaan1Click", &TfmMain::Kontoplaan1Click },
        { "mnuAllkontodKontotaClick", &TfmMain::mnuAllkontodKontotaClick },
        { "Firmaandmed1Click", &TfmMain::Firmaandmed1Click },
        { "Pangakontod1Click", &TfmMain::Pangakontod1Click },
        { "mnuPerioodideLukustamineClick", &TfmMain::mnuPerioodideLukustamineClick },
        { "mnuKMMaaradClick", &TfmMain::mnuKMMaaradClick },
        { "Riigid1Click", &TfmMain::Riigid1Click },
        { "Avakeskbaasist1Click", &TfmMain::Avakeskbaasist1Click },
        { "Avafirmabaasist1Click", &TfmMain::Avafirmabaasist1Click },
        { "Avafailist1Click", &TfmMain::Avafailist1Click },
        { "mnuUusAruandeKirjeldusClick", &TfmMain::mnuUusAruandeKirjeldusClick },
        { "Arved1Click", &TfmMain::Arved1Click },
        { "Ava1Click", &TfmMain::Ava1Click },
        { "Uus1Click", &TfmMain::Uus1Click },
        { "mnuProbleemiMemodClick", &TfmMain::mnuProbleemiMemodClick },
        { "Probleemsedvlglased1Click", &TfmMain::Probleemsedvlglased1Click },
        { "Ostureskontromitmevlakontoga1Click", &TfmMain::Ostureskontromitmevlakontoga1Click },
        { "Mgireskontromitmevlakontoga1Click", &TfmMain::Mgireskontromitmevlakontoga1Click },
        { "Ettemaksud1Click", &TfmMain::Ettemaksud1Click },
        { "Saldoteatised1Click", &TfmMain::Saldoteatised1Click },
        { "Reskontro1Click", &TfmMain::Reskontro1Click },
        { "Maksuteatised1Click", &TfmMain::Maksuteatised1Click },
        { "TSDelektrooniline1Click", &TfmMain::TSDelektrooniline1Click },
        { "mnuKMD_INFClick", &TfmMain::mnuKMD_INFClick },
        { "mnuVDAruClick", &TfmMain::mnuVDAruClick },
        { "Ttar1ttar2sidus1Click", &TfmMain::Ttar1ttar2sidus1Click },
        { "Sidusettevtjateaktsiadjaosad1Click", &TfmMain::Sidusettevtjateaktsiadjaosad1Click },
        { "Seotudosapooled1Click", &TfmMain::Seotudosapooled1Click },
        { "mnuMyygiTuluAruClick", &TfmMain::mnuMyygiTuluAruClick },
        { "mnuMyygiMaksudAruClick", &TfmMain::mnuMyygiMaksudAruClick },
        { "mnuRMSAruSaksaRunClick", &TfmMain::mnuRMSAruSaksaRunClick },
        { "mnuRMSAruSaksaSetupClick", &TfmMain::mnuRMSAruSaksaSetupClick },
        { "Riikidearuanneallkontoti1Click", &TfmMain::Riikidearuanneallkontoti1Click },
        { "mnuVolgadeProbleemseksKandmineClick", &TfmMain::mnuVolgadeProbleemseksKandmineClick },
        { "mnuViivisteArvutusClick", &TfmMain::mnuViivisteArvutusClick },
        { "Ostureskontro1Click", &TfmMain::Ostureskontro1Click },
        { "Mgireskontro1Click", &TfmMain::Mgireskontro1Click },
        { "Klientidevladjaettemaksud1Click", &TfmMain::Klientidevladjaettemaksud1Click },
        { "Vladjaettemaksudpartneritele1Click", &TfmMain::Vladjaettemaksudpartneritele1Click },
        { "mnuKontodeVolaGrupidClick", &TfmMain::mnuKontodeVolaGrupidClick },
        { "mnuKoostaIntrVahePunktiKandedClick", &TfmMain::mnuKoostaIntrVahePunktiKandedClick },
        { "mnuPvvImpVaheTabelClick", &TfmMain::mnuPvvImpVaheTabelClick },
        { "mnuEArveteImportClick", &TfmMain::mnuEArveteImportClick },
        { "Pangavljavttepartnerid1Click", &TfmMain::Pangavljavttepartnerid1Click },
        { "Statistika1Click", &TfmMain::Statistika1Click },
        { "mnuTolvar1StiilisImportClick", &TfmMain::mnuTolvar1StiilisImportClick },
        { "Impordisessioonid1Click", &TfmMain::Impordisessioonid1Click },
        { "Otsihaiged1Click", &TfmMain::Otsihaiged1Click },
        { "Otsitasakaalustvljas1Click", &TfmMain::Otsitasakaalustvljas1Click },
        { "Otsisamadokkanded1Click", &TfmMain::Otsisamadokkanded1Click },
        { "mnuOtsiSamaDokKandedLaostClick", &TfmMain::mnuOtsiSamaDokKandedLaostClick },
        { "Rahavoodjaallikadtasakaalustvljas1Click", &TfmMain::Rahavoodjaallikadtasakaalustvljas1Click },
        { "Rahavooklassifikaatorvaleskohas1Click", &TfmMain::Rahavooklassifikaatorvaleskohas1Click },
        { "Konteerimiseprobleemid1Click", &TfmMain::Konteerimiseprobleemid1Click },
        { "Pevaraamat1Click", &TfmMain::Pevaraamat1Click },
        { "mnuRiigiRmtpKontoKaibmikClick", &TfmMain::mnuRiigiRmtpKontoKaibmikClick },
        { "Pearaamat1Click", &TfmMain::Pearaamat1Click },
        { "Kibeandmik1Click", &TfmMain::Kibeandmik1Click },
        { "Rahavoogudeglobaalnelevaade1Click", &TfmMain::Rahavoogudeglobaalnelevaade1Click },
        { "Uusvaluutakorrektsioonkanne1Click", &TfmMain::Uusvaluutakorrektsioonkanne1Click },
        { "mnuTeeEekEurYleminekuKandedClick", &TfmMain::mnuTeeEekEurYleminekuKandedClick },
        { "mnuTulevikuKandedEekToEurClick", &TfmMain::mnuTulevikuKandedEekToEurClick },
        { "mnuTeeEekEurKoikClick", &TfmMain::mnuTeeEekEurKoikClick },
        { "Tehinguliigidjakonteeringud1Click", &TfmMain::Tehinguliigidjakonteeringud1Click },
        { "mnuFI_AruFirEditClick", &TfmMain::mnuFI_AruFirEditClick },
        { "mnuFI_Aru_LiisClick", &TfmMain::mnuFI_Aru_LiisClick },
        { "Eriaruanded1Click", &TfmMain::Eriaruanded1Click },
        { "Rahavoogudeklassifikaatorid1Click", &TfmMain::Rahavoogudeklassifikaatorid1Click },
        { "mnuPohivaraKlassifListClick", &TfmMain::mnuPohivaraKlassifListClick },
        { "Omakapitaliklassifikaatorid1Click", &TfmMain::Omakapitaliklassifikaatorid1Click },
        { "Objekti1Click", &TfmMain::Objekti1Click },
        { "Tegevusalaklassifikaatorid1Click", &TfmMain::Tegevusalaklassifikaatorid1Click },
        { "EMTAKklassifikaatorid1Click", &TfmMain::EMTAKklassifikaatorid1Click },
        { "Allikad1Click", &TfmMain::Allikad1Click },
        { "Tegevusalad1Click", &TfmMain::Tegevusalad1Click },
        { "Rahavookoodid1Click", &TfmMain::Rahavookoodid1Click },
        { "Tehingupartnerid1Click", &TfmMain::Tehingupartnerid1Click },
        { "mnuOmaFirmagaSeotudPartneridClick", &TfmMain::mnuOmaFirmagaSeotudPartneridClick },
        { "Dokumenditbid1Click", &TfmMain::Dokumenditbid1Click },
        { "Pangad1Click", &TfmMain::Pangad1Click },
        { "mnuSoiduAutodClick", &TfmMain::mnuSoiduAutodClick },
        { "PartneridClick", &TfmMain::PartneridClick },
        { "Haigedallkontod1Click", &TfmMain::Haigedallkontod1Click },
        { "mnuPartneriteSeostamine1Click", &TfmMain::mnuPartneriteSeostamine1Click },
        { "mnuAvaOtsiIsikuKaartClick", &TfmMain::mnuAvaOtsiIsikuKaartClick },
        { "mnuUusIsikuKaartClick", &TfmMain::mnuUusIsikuKaartClick },
    };
    for (const auto &[id, method] : own)
        commands.RegisterMethod<TfmMain>(QString::fromLatin1(id), method);
    // The dimension reports are one window opened for a kind each.
    const std::pair<const char *, QString> dimensionReports[] = {
        { "mnuKMAruanneClick", kmaru::KmAruanne },
        { "Lepingutearuanne1Click", kmaru::LepinguAruanne },
        { "Projektidearuanne1Click", kmaru::ProjektiAruanne },
        { "mnuPV_KLASS_ARUANNEClick", kmaru::PvKlassAruanne },
        { "Riikidearuanne1Click", kmaru::RiikideAruanne },
        { "Omakapitaliaruanne1Click", kmaru::OmakapitKlAruanne },
        { "Objektidearuanne1Click", kmaru::ObjKlAruanne },
        { "Tegevusaladearuanne1Click", kmaru::TegAlaKlAruanne },
        { "EMTAKaruanne1Click", kmaru::EmtakKlAruanne },
        { "Mmklaruanne1Click", kmaru::MmklAruanne },
    };
    // The lambda copies kind, since dimensionReports is a local array that is gone by the time an
    // item is clicked. The window arrives as an argument because one registry serves all main
    // windows, so no handler may hold on to a particular one. "Riikidearuanne1Click", for example,
    // ends in RunDimensionReport(kmaru::RiikideAruanne, nullptr).
    for (const auto &[id, kind] : dimensionReports)
        commands.RegisterFor<TfmMain>(
            QString::fromLatin1(id), [kind](TfmMain &window) { window.RunDimensionReport(kind, nullptr); });
    // The count of a period's entries is the journal desktop's report: until
    // it is installed the item waits.
    if (ShowTehtudKandeidRidu)
        commands.RegisterMethod<TfmMain>(
            QStringLiteral("mnuLoendaPerioodiKandedReadClick"), &TfmMain::mnuLoendaPerioodiKandedReadClick);
    else
        commands.Register(QStringLiteral("mnuLoendaPerioodiKandedReadClick"), {});
    // "Kasutaja parooli muutmine" is shown and does nothing, as the users
    // know it.
    commands.RegisterFor<TfmMain>(QStringLiteral("Kasutajaparoolimuutmine1Click"), [](TfmMain &) {});
}

// Runs whenever a window menu is about to open, so the list follows the child windows that exist
// at that moment. Without an MDI area the menu is left as it is.
void FillWindowList(TfmMain &window, QMenu *menu)
{
    if (window.MdiArea) FillWindowListMenu(*menu, *window.MdiArea);
}

} // namespace

// --- the menus ---------------------------------------------------------------------

TCommandRegistry &TfmMain::Commands()
{
    // Created on the first call and kept until the program ends, so what one main window registers
    // is also what the next one finds.
    static TCommandRegistry commands;
    return commands;
}

// Does its work once per window; a further call returns at once. The top-level items can be given
// their properties only after Build has made them.
void TfmMain::CreateMenus()
{
    if (m_menusBuilt) return;
    // Set before the work starts, so a call that comes back here during the build does not begin a
    // second one.
    m_menusBuilt = true;
    RegisterOwnCommands(Commands());
    // All three menus are built together, whoever is signed in; which of them is shown is not
    // decided here.
    Menus.Build(mnAlgMenu, QStringLiteral("mnAlgMenu"), StartMenuTable());
    Menus.Build(mnFirManu, QStringLiteral("mnFirManu"), CompanyMenuTable());
    Menus.Build(mnLugejaMenyy, QStringLiteral("mnLugejaMenyy"), ReaderMenuTable());
    for (const TFrameMenu *menu : { &mnAlgMenu, &mnFirManu, &mnLugejaMenyy })
        for (QAction *top : menu->TopItems) {
            // The group follows from the object name, not from the caption, so renaming a
            // top-level row means changing MenuGroupIndex too. "Kanded1" gets 3, for example, and
            // "Ssteem1" gets 0.
            top->setProperty("GroupIndex", MenuGroupIndex(top->objectName()));
            // The window menus of the company and the reader menu; the start menu has none. With
            // this as the context object the connection ends when the main window is destroyed, so
            // the lambda is not called for a window that is gone.
            if (top->objectName() == QLatin1String("miAknad")
                || top->objectName() == QLatin1String("MenuItem33"))
                if (QMenu *windows = top->menu())
                    connect(windows, &QMenu::aboutToShow, this,
                        [this, windows] { FillWindowList(*this, windows); });
        }
}

// Takes a command id, not an item name. 0 means the list may be edited and another value means
// read-only. An id that no table holds is handled like the rule None and answers FReadOnly.
int TfmMain::ListReadOnly(const QString &handler) const
{
    // The defaults grant nothing. While dmTolvarMainData is null the role stays empty and both
    // flags stay false, so the rule NoSqlAdmin, for instance, answers 1.
    TListRights rights;
    rights.ReadOnly = FReadOnly;
    rights.ClientManager = FClientManager;
    if (const TdmTolvarMainData *dm = dmTolvarMainData) {
        rights.CompanyRole = dm->CompanyRole;
        rights.OwnEmployee = dm->UserIsOwnEmployee;
        // Worked out from the way the user signed in, not asked from the database: a user name
        // must be known, and neither the accountant's nor the reader's sign-in may be in use.
        rights.SqlAdmin = !dm->UserName.isEmpty() && !dm->SignedInAsAccountant && !dm->SignedInAsReader;
    }
    // The first row with the id decides, in the order start, company, reader. For a register that
    // both the company and the reader menu open, this is the company row; a rule changed only in
    // the reader's row has no effect here.
    const TMenuItem *row = FindMenuHandler(handler);
    return ListReadOnlyFor(row ? TListReadOnly(row->Rule) : TListReadOnly::None, rights);
}

// Reads the finished actions through Item, so CreateMenus has to run first. The flags of a row are
// not looked at, which means hidden items are reported as well. The names come in table order.
QStringList TfmMain::PendingMenuItems() const
{
    QStringList names;
    for (auto table : { StartMenuTable(), CompanyMenuTable(), ReaderMenuTable() }) {
        for (const TMenuItem &row : table) {
            // Submenus and separators have "" as their command, and testing the first character
            // skips them before Item is asked, which also keeps the unnamed separator out of the
            // lookup. The bool in the action's data tells whether the item has its command.
            const bool waits = *row.Command && !Item(QString::fromUtf8(row.Name))->data().toBool();
            if (waits) names << QString::fromUtf8(row.Name);
        }
    }
    return names;
}

// --- commands --------------------------------------------------------------------

void TfmMain::mnuKasutajaJuhendidAlgClick()
{
    const QString address = UserGuidesAddress();
    // The tests run from left to right, so the opener is called only when there is an address and
    // a function to call. QUrl::fromUserInput also takes an address written without its scheme.
    // The warning repeats the address that was tried; when none is configured, nothing follows the
    // colon.
    if (address.isEmpty() || !OpenUserGuidesUrl || !OpenUserGuidesUrl(QUrl::fromUserInput(address)))
        ui::ShowWarning(_("Kasutajajuhendeid ei õnnestunud avada:") + QLatin1Char(' ') + address);
}

void TfmMain::mnuLoendaDokumendiRead3Click()
{
    if (!dmMainData) return;
    int thisMonth = 0, lastMonth = 0, earlier = 0;
    TMyHourGlass wait;
    // Fills the three counters, so it has to come before the text is put together.
    dmMainData->UsageStats->RefreshDocumentCounts(thisMonth, lastMonth, earlier);
    ui::ShowMessage(DocumentCountText(thisMonth, lastMonth, earlier));
}

// Offers the last full month and lets the user change it. The dates become TDateTime for AskPeriod
// and QDate again for the report. When AskPeriod answers false, no report is opened.
void TfmMain::mnuLoendaPerioodiKandedReadClick()
{
    QDate first, last;
    ProposeLastMonth(QDate::currentDate(), first, last);
    rtl::TDateTime start = rtl::toDateTime(first), end = rtl::toDateTime(last);
    // A count needs both ends of its period.
    if (!AskPeriod(QString(), QString(), QString(), start, end, true, true)) return;
    // Tested again at the click, since the variable can be emptied after the menus were built and
    // calling an empty std::function throws an exception.
    if (ShowTehtudKandeidRidu) ShowTehtudKandeidRidu(rtl::toQDate(start), rtl::toQDate(end));
}

void TfmMain::Seaded1Click()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    // Both the form and the role query below use the company connection, so without an open one
    // the command ends silently.
    if (!dm || !dm->dbFirma.Connected()) return;
    // Two separate tests apply. Whether the form is read-only follows from the sign-in, through
    // ListReadOnly; whether the secret parameters may be changed follows from the role name the
    // company connection reports. A user can pass one and not the other.
    TfmSetupParams form(this, &dm->dbFirma, ListReadOnly(QStringLiteral("Seaded1Click")) != 0);
    // The operator's access phrases and the business register's password
    // are the company's keys: only its administrators change them, and
    // nobody sees them.
    form.SetSecretParams({ QLatin1String(eakerp::kAuth), QLatin1String(eakerp::kOperatorAuth),
                             QLatin1String(registers::kAriregPasswordParam) },
        dm->dbFirma.param(QStringLiteral("sql_role_name")) == RoleAdminn);
    // Comes last, so that the secret parameters are marked before the form is shown.
    ui::execModal(&form);
}

// --- helpers -----------------------------------------------------------------------

void ProposeLastMonth(const QDate &today, QDate &first, QDate &last)
{
    // One day back from the first of this month is the last day of the month before, whatever its
    // length. A day in March gives 1 February to 28 February, or to the 29th in a leap year; a day
    // in January gives 1 to 31 December of the previous year.
    const QDate monthStart(today.year(), today.month(), 1);
    last = monthStart.addDays(-1);
    first = QDate(last.year(), last.month(), 1);
}

// Counts of 3, 5 and 120 give the heading and below it "See kuu: 3", "Eelmine kuu: 5" and "Varem
// kokku: 120". The numbers are appended outside _(), so the looked-up texts stay constant.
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
    // Both product settings may be empty; the result is then empty too, and
    // mnuKasutajaJuhendidAlgClick shows its warning.
    if (fallback.isEmpty()) fallback = ProductSettings().HomePage;
    TIniFile ini(GetIniFileName());
    // Trimming makes a value of blanks count as not set, so the fallback is used for it.
    const QString address
        = ini.ReadString(QStringLiteral("Main"), QStringLiteral("UserGuidesUrl"), QString()).trimmed();
    return address.isEmpty() ? fallback : address;
}
