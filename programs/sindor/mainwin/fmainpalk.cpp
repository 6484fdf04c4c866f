/*
 * Runs the payroll main window: it registers commands, builds the menus, follows the opening and
 * closing of a company, and manages the MDI windows. Commands reach it by name through one shared
 * registry, filled by its own table and by the Install functions before the menus are built.
 * Document windows are created, found and reloaded through callbacks stored per document kind, so
 * this code does not need their classes. After a change, RefreshDocList updates the shared list
 * dataset and then, except for persons, the open document window. Choosing a pay period is one
 * shared routine that temporarily changes the filter of the period dataset.
 */
#include "programs/sindor/mainwin/fmainpalk.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/filterquery.h"
#include "common/dbcore/framecompany.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/dbcore/taxregisters.h"
#include "common/infolinks/tsdata.h"
#include "common/registers/banks.h"
#include "common/registers/companyform.h"
#include "common/registers/personcards.h"
#include "common/registers/selectionlists.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/linkmessenger.h"
#include "common/shell/listtransbaas.h"
#include "common/shell/mainwindowparts.h"
#include "common/shell/mdibaas.h"
#include "common/shell/mdilistbaas.h"
#include "common/shell/savecomplist.h"
#include "common/shell/smallwindows.h"
#include "payroll/finder/otsijapalk.h"
#include "payroll/paydata/palkimport.h"
#include "payroll/paydata/payregisters.h"
#include "payroll/paydata/payregistersfirma.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/periodwin/newperiod.h"
#include "payroll/registers/palkregistrid.h"
#include "payroll/registers/palkregistrilist.h"
#include "payroll/registers/paysettingsdlg.h"
#include "payroll/tooaeg/tooaegandmed.h"
#include "payroll/tooaegaruanded/isikutooaeg.h"
#include "platform/db/dataset.h"
#include "platform/ui/uiservice.h"
#include "platform/ui/windowfit.h"
#include "programs/sindor/mainwin/arvestatudkasud.h"
#include "programs/sindor/mainwin/eraldiskasud.h"
#include "programs/sindor/mainwin/haiguskasud.h"
#include "programs/sindor/mainwin/keskmkasud.h"
#include "programs/sindor/mainwin/kinnipkasud.h"
#include "programs/sindor/mainwin/lopetamiskasud.h"
#include "programs/sindor/mainwin/maksmisekasud.h"
#include "programs/sindor/mainwin/makstudkasud.h"
#include "programs/sindor/mainwin/palgaakkasud.h"
#include "programs/sindor/mainwin/palgaorderkasud.h"
#include "programs/sindor/mainwin/palkmenus.h"
#include "programs/sindor/mainwin/perioodikasud.h"
#include "programs/sindor/mainwin/puhkusekasud.h"
#include "programs/sindor/mainwin/puhkusetasukasud.h"
#include "programs/sindor/mainwin/tooaegkasud.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

// Set by the constructor and cleared by the destructor; code that may run outside the window's
// lifetime tests it for null.
TfmMainPalk *fmMainPalk = nullptr;

namespace
{

const QString kAdminRole = QStringLiteral("ADMINN");

using TMethod = void (TfmMainPalk::*)();

void RegisterOwnCommands(TCommandRegistry &commands)
{
    // The command names are plain strings, so renaming a method does not rename its command. Both
    // sides of a pair have to be kept in step by hand.
    static const std::pair<const char *, TMethod> own[] = {
        { "Firmaandmed1Click", &TfmMainPalk::Firmaandmed1Click },
        { "Pangad1Click", &TfmMainPalk::Pangad1Click },
        { "Pangakontod1Click", &TfmMainPalk::Pangakontod1Click },
        { "Riigiphad1Click", &TfmMainPalk::Riigiphad1Click },
        { "mnuImpordiPPerAndmedClick", &TfmMainPalk::mnuImpordiPPerAndmedClick },
        { "Seaded1Click", &TfmMainPalk::Seaded1Click },
        { "Puhkuseliigid1Click", &TfmMainPalk::Puhkuseliigid1Click },
        { "Tlepingupeatumiseliigid1Click", &TfmMainPalk::Tlepingupeatumiseliigid1Click },
        { "Ttasuliigid1Click", &TfmMainPalk::Ttasuliigid1Click },
        { "Thikud1Click", &TfmMainPalk::Thikud1Click },
        { "Tootehikud1Click", &TfmMainPalk::Tootehikud1Click },
        { "Palgapaketid1Click", &TfmMainPalk::Palgapaketid1Click },
        { "palgakonstandid1Click", &TfmMainPalk::palgakonstandid1Click },
        { "Uuspalgaperiood1Click", &TfmMainPalk::Uuspalgaperiood1Click },
        { "Kinnitapalgaperiood1Click", &TfmMainPalk::Kinnitapalgaperiood1Click },
        { "Vtapalgaperioodikinnitusmaha1Click", &TfmMainPalk::Vtapalgaperioodikinnitusmaha1Click },
        { "Isikutaegkokku1Click", &TfmMainPalk::Isikutaegkokku1Click },
    };
    for (const auto &[id, method] : own)
        commands.RegisterMethod<TfmMainPalk>(QString::fromLatin1(id), method);
    RegisterMainDataCommands(commands);
}

QHash<int, TPalkDocWindowKind> &DocWindowKinds()
{
    // Created at the first call, so an installer can add to it without depending on the order in
    // which static objects are built. The key is the document kind as an int.
    static QHash<int, TPalkDocWindowKind> kinds;
    return kinds;
}

QHash<int, TPalkDocListWindow> &DocListWindows()
{
    static QHash<int, TPalkDocListWindow> windows;
    return windows;
}

// The value of the first "name=value" line of the name read as a number;
// 0 when there is none or it is no number.
int LinkNumber(const QStringList &params, QLatin1String name)
{
    for (const QString &line : params) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // With "PALGA_AK_NR = 125" the text before the sign is trimmed to the name and the rest
        // reads as 125. A line that starts with "=" has no name and is passed over.
        if (eq > 0 && line.left(eq).trimmed() == name) {
            bool ok = false;
            const int value = line.mid(eq + 1).trimmed().toInt(&ok);
            // The first line with the name decides: "PALGA_AK_NR=12a" gives 0 even if a later line
            // holds a proper number.
            return ok ? value : 0;
        }
    }
    return 0;
}

} // namespace

TfmMainPalk::TfmMainPalk(QWidget *owner)
    : TProgramFrame(Commands(),
        { .ObjectName = QStringLiteral("fmMainPalk"),
            .FallbackTitle = QStringLiteral("Sindor"),
            .StatusPanels = 2 },
        owner)
{
    // Set before anything else, so code called from the rest of the constructor already finds the
    // window.
    fmMainPalk = this;
    AttachMainData(*this);
    RegisterOwnCommands(Commands());
    SetStatusText(1, QStringLiteral("firma pole aktiivne"));
    // A notch moves the previewed page a little, not a page at a time.
    Hooks->WheelCase = [](QWidget *control, bool up) { return ScrollPrintPreview(control, up, 50); };

    // The installers run before Menus.Build, so the registry already holds the commands they add
    // when the menus are made.
    InstallTooAegKasud();
    InstallKeskmAruandeKasud();
    InstallArvestatudKasud();
    InstallMaksmiseKasud();
    InstallPuhkusteKasud();
    InstallHaiguseKasud();
    InstallPuhkusetasuKasud();
    InstallPalgaAkKasud();
    InstallPerioodiKasud();
    InstallEraldisteKasud();
    InstallKinniPidamisteKasud();
    InstallPalgaOrderKasud();
    InstallLopetamiseKasud();
    InstallMakstudKasud();
    Menus.Build(mnAlgMenu, QStringLiteral("mnAlgMenu"), PalkStartMenuTable());
    Menus.Build(mnFirManu, QStringLiteral("mnFirManu"), PalkCompanyMenuTable());
    FinishFrame(mnAlgMenu, mnFirManu, QStringLiteral("miAknad"));
}

TfmMainPalk::~TfmMainPalk()
{
    // The pointer is cleared only if it still names this window; one set by a later window stays.
    if (fmMainPalk == this) fmMainPalk = nullptr;
}

// Static, because the base class initialiser needs the registry before this object is complete and
// the installers use it without a window. Windows of this class share the one registry.
TCommandRegistry &TfmMainPalk::Commands()
{
    static TCommandRegistry commands;
    return commands;
}
void TfmMainPalk::InstallDocWindowKind(TPalkDocKind kind, TPalkDocWindowKind windows)
{
    // A second installation for the same kind replaces the first.
    DocWindowKinds().insert(int(kind), std::move(windows));
}

void TfmMainPalk::InstallDocListWindow(TPalkDocKind kind, TPalkDocListWindow window)
{
    DocListWindows().insert(int(kind), std::move(window));
}

// --- company ------------------------------------------------------------------------------

void TfmMainPalk::CompanyOpened()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    TMyHourGlassSQL wait;
    // Any non-zero value becomes 1, so the later uses of the flag see just 0 or 1.
    Lugeja = Lugeja != 0 ? 1 : 0;
    // These menu items are available only while Lugeja is 0.
    for (const char *name : { "Isikud1", "Tprotsess1" })
        Menus.SetEnabled(QLatin1String(name), Lugeja == 0);

    // The payroll registers follow the company.
    if (dmTooPalkFirma) OpenPalgaRegistrid(*dmTooPalkFirma);
    Item(QStringLiteral("mnuTeabeSysteem1"))->setVisible(dmTsData && dmTsData->LinksEnabled());

    // Only a warning: the company stays open and the steps below still run.
    if (!dm->UsesPayroll)
        ui::ShowMessage(QStringLiteral("HOIATUS:") + QLatin1Char(' ')
            + QStringLiteral("Firma '%s' palgamoodul ei ole sisse lülitatud!")
                  .replace(QLatin1String("%s"), dm->CompanyCode.trimmed()));

    // Both values belong to the company that was open before. The remembered period is an id in
    // that company's data and must not be proposed in the next one.
    ImportScheme = 0;
    LastImportPeriod = 0;
    dm->Params->GetParamInt(QStringLiteral("PALK_TOOYHIKUTE_IMP_SKEEM"), ImportScheme, 0);
    QAction *import = Item(QStringLiteral("mnuImpordiPPerAndmed"));
    // The caption also tells whether a scheme is supported: scheme 2 gets an empty one, so the
    // menu item stays hidden although the number is at least 1.
    const QString importCaption = GetImportSchemeCaption(ImportScheme);
    import->setVisible(ImportScheme >= 1 && !importCaption.isEmpty());
    if (import->isVisible()) {
        import->setProperty("Tag", ImportScheme);
        import->setText(importCaption);
    }
}
QString TfmMainPalk::GetImportSchemeCaption(int scheme)
{
    // A new scheme needs a caption here and a branch in RunImportScheme; without the caption its
    // menu item is not shown.
    return scheme == 1 ? QStringLiteral("Impordi tehtud tööühikud") : QString();
}

void TfmMainPalk::RunImportScheme(int scheme)
{
    // Only scheme 1, the roster file, has an import.
    if (scheme != 1 || !dmTooPalkFirma) return;
    // The chooser below captures this window and is held by a local object, so it is used only
    // while Import runs.
    TdmPalkImport1 import(*dmTooPalkFirma, qApp);
    import.PeriodChooser = [this](TPalkImportPeriood & chosen) { TChosenPeriod period;
    // Offers unconfirmed periods only and starts at the one used last, if there is one. Cancelling
    // returns false and leaves LastImportPeriod as it was.
    const QString id = ChoosePalgaPeriood(
        LastImportPeriod > 0 ? QString::number(LastImportPeriod) : QString(), true, false, &period);
    if (id.isEmpty()) return false;
    LastImportPeriod = id.toInt();
    chosen = { LastImportPeriod, period.Name, period.Start, period.End };
    return true;
};
import.Import();
}

void TfmMainPalk::Isikutaegkokku1Click()
{
    IsikuTooaegKokku(this);
}

void TfmMainPalk::mnuImpordiPPerAndmedClick()
{
    // The scheme number comes from the Tag that CompanyOpened put on the menu item. Without a Tag
    // it reads as 0, and RunImportScheme returns at once.
    RunImportScheme(Item(QStringLiteral("mnuImpordiPPerAndmed"))->property("Tag").toInt());
}

void TfmMainPalk::ShowMdiChild(QWidget *form)
{
    if (!form) return;
    QMdiSubWindow *sub = nullptr;
    // The search starts at the form itself and climbs its parents. A form that already sits in a
    // subwindow is therefore brought forward in it, and only a new one is added to the area.
    for (QWidget *w = form; w && !sub; w = w->parentWidget())
        sub = qobject_cast<QMdiSubWindow *>(w);
    if (!sub) sub = MdiArea->addSubWindow(form);
    // Its remembered place first, then sized to its contents within the
    // area and kept inside it, as every window of the program opens.
    if (auto *window = qobject_cast<TfmMDIBaas *>(form)) window->AfterConstruction();
    ui::fitWindow(*sub);
    // The new window takes the state of the one in front: maximised stays
    // maximised, a minimised one is no model.
    QMdiSubWindow *active = MdiArea->activeSubWindow();
    if (active && active != sub && active->isMaximized())
        sub->showMaximized();
    else
        sub->showNormal();
    form->show();
    MdiArea->setActiveSubWindow(sub);
}

void TfmMainPalk::CompanyClosing()
{
    // The registers and the working time data are closed first, while the module they are handed
    // is still open; the module's own closing comes last.
    if (dmTooPalkFirma) {
        ClosePalgaRegistrid(*dmTooPalkFirma);
        SulgeTooAegAndmed(*dmTooPalkFirma);
        dmTooPalkFirma->CompanyClosing();
    }
    if (dmIsikuKaardid) dmIsikuKaardid->CompanyClosing();
}
// --- links ----------------------------------------------------------------------------------

void TfmMainPalk::ExecuteLink(const QString &command, const QStringList &params)
{
    if (command.isEmpty()) return;
    struct TLinkCommand {
        const char *command, *param, *missing;
        TPalkDocKind kind;
    };
    // One row for each link: the command, the parameter with its number, the message for a missing
    // document and the document kind. PALGAORDER with PALGAORDERI_NR=17 looks up pay order 17 and
    // opens it, or says that number 17 was not found.
    static const TLinkCommand links[] = {
        { "PALGA_AK", "PALGA_AK_NR", "Ei leia palga arvestuskaarti nr %s", TPalkDocKind::PalgaArvestKaart },
        { "PALGAORDER", "PALGAORDERI_NR", "Ei leia palgaorderit nr %s", TPalkDocKind::PalgaOrder },
        { "ISIKU_KAART", "I_K_ID", "Ei leia isikukaarti nr %s", TPalkDocKind::IsikuKaart },
    };
    for (const TLinkCommand &link : links) {
        if (command != QLatin1String(link.command)) continue;
        const int number = LinkNumber(params, QLatin1String(link.param));
        // A known command without a usable positive number ends here without a message.
        if (number <= 0) return;
        int id = 0, version = 0;
        // Without the finder or the payroll module the id stays 0, and the user gets the same
        // message as for an unknown number.
        if (dmOtsijaPalk && dmTooPalkFirma) {
            db::Transaction &t = dmTooPalkFirma->GetTransaction();
            switch (link.kind) {
            case TPalkDocKind::PalgaArvestKaart:
                id = dmOtsijaPalk->FindPalgaAkByNr(number, t, &version);
                break;
            case TPalkDocKind::PalgaOrder:
                id = dmOtsijaPalk->FindPalgaOrderByNr(number, t, &version);
                break;
            case TPalkDocKind::IsikuKaart:
                // For a person the number in the link is already the id. The lookup only supplies
                // the version, and a version of 0 or less means that there is no such card.
                version = dmOtsijaPalk->GetIsikuKaardiVersioon(number, t);
                id = version > 0 ? number : 0;
                break;
            }
        }
        if (id <= 0) {
            ui::ShowMessage(QStringLiteral("Viga:") + QLatin1Char(' ')
                + QString::fromUtf8(link.missing).replace(QLatin1String("%s"), QString::number(number)));
            return;
        }
        OpenDocWindow(link.kind, id, version, false);
        BringAppToFront();
        return;
    }
    // A command that is not in the table is shown to the user as text, with its parameters one to
    // a line.
    QString text;
    for (const QString &line : params)
        text += line + QLatin1Char('\n');
    ui::ShowMessage(QStringLiteral("TS: Message: ") + command + QLatin1Char('?') + text);
}

// --- openers and refreshes ----------------------------------------------------------------

QWidget *TfmMainPalk::FindDocWindow(TPalkDocKind kind, int id) const
{
    // Each kind brings its own Holds test, which tells whether a window shows the given document.
    // A kind that is not installed, or has no test, gives null, the same as a document that is not
    // open.
    const auto found = DocWindowKinds().constFind(int(kind));
    if (found == DocWindowKinds().constEnd() || !found->Holds) return nullptr;
    for (QMdiSubWindow *sub : MdiArea->subWindowList(QMdiArea::CreationOrder))
        if (QWidget *window = sub->widget(); window && found->Holds(*window, id)) return window;
    return nullptr;
}

// Keeps one window per document: an open one is brought forward, otherwise Make builds a new one.
// The version matters only to a new window and refresh only to an open one. Returns null for id 0
// or a kind that cannot make windows.
QWidget *TfmMainPalk::OpenDocWindow(TPalkDocKind kind, int id, int version, bool refresh)
{
    if (id == 0) return nullptr;
    const auto found = DocWindowKinds().constFind(int(kind));
    if (found == DocWindowKinds().constEnd() || !found->Make) return nullptr;
    TMyHourGlass wait;
    if (QWidget *open = FindDocWindow(kind, id)) {
        ShowMdiChild(open);
        if (refresh && found->Reload) found->Reload(*open);
        return open;
    }
    QWidget *window = found->Make(id, version);
    ShowMdiChild(window);
    return window;
}

QWidget *TfmMainPalk::OpenIsikuKaart(int personId, int version)
{
    return OpenDocWindow(TPalkDocKind::IsikuKaart, personId, version, false);
}

QWidget *TfmMainPalk::OpenPalgaArvestKaart(int headId, int version, bool refresh)
{
    return OpenDocWindow(TPalkDocKind::PalgaArvestKaart, headId, version, refresh);
}

QWidget *TfmMainPalk::OpenPalgaOrder(int headId, int version)
{
    return OpenDocWindow(TPalkDocKind::PalgaOrder, headId, version, false);
}

QWidget *TfmMainPalk::FindPalgaArvestKaartWindow(int headId) const
{
    return FindDocWindow(TPalkDocKind::PalgaArvestKaart, headId);
}

QWidget *TfmMainPalk::FindPalgaOrderWindow(int headId) const
{
    return FindDocWindow(TPalkDocKind::PalgaOrder, headId);
}

void TfmMainPalk::NotifyDocWindow(TPalkDocKind kind, int id, QObject *caller)
{
    QWidget *window = FindDocWindow(kind, id);
    // The window that made the change is skipped, since it is the caller itself.
    if (!window || window == caller) return;
    const auto found = DocWindowKinds().constFind(int(kind));
    // No test for a missing entry is needed: FindDocWindow returns a window only for a kind that
    // is installed.
    if (found->Reload) found->Reload(*window);
}

void TfmMainPalk::NotifyPalgaArvestKaartWindow(int headId, QObject *caller)
{
    NotifyDocWindow(TPalkDocKind::PalgaArvestKaart, headId, caller);
}

void TfmMainPalk::NotifyPalgaOrderWindow(int headId, QObject *caller)
{
    NotifyDocWindow(TPalkDocKind::PalgaOrder, headId, caller);
}

// Brings the list of a kind up to date after a document changed, then reloads the document's own
// window. An id of 0 means no particular document: the list is read again or closed, and no
// document window is told.
void TfmMainPalk::RefreshDocList(TPalkDocKind kind, int id, QObject *caller)
{
    // The list dataset every window of the kind shares, and its key.
    db::DataSet *list = nullptr;
    QString key;
    switch (kind) {
    case TPalkDocKind::PalgaArvestKaart:
        if (dmTooPalkFirma) list = &dmTooPalkFirma->quPalgaArvestKaardid;
        key = QStringLiteral("PALGA_AK_HEAD_ID");
        break;
    case TPalkDocKind::PalgaOrder:
        if (dmTooPalkFirma) list = &dmTooPalkFirma->quPalgaOrderid;
        key = QStringLiteral("PALGAORDERI_HEAD_ID");
        break;
    case TPalkDocKind::IsikuKaart:
        if (dmIsikuKaardid) list = &dmIsikuKaardid->quIsikuKaardidMdi;
        key = QStringLiteral("I_K_ID");
        break;
    }
    // A closed list needs nothing, because it reads current rows when it is next opened.
    if (list && list->Active()) {
        TMyHourGlass wait;
        const auto current = [&] { return !list->IsEmpty() && list->FieldByName(key)->AsInteger() == id; };
        // For a kind without a list window operator[] adds an empty entry, which tests false on
        // the next line.
        const TPalkDocListWindow &windowOf = DocListWindows()[int(kind)];
        TfmMDIListBaas *window = windowOf ? windowOf() : nullptr;
        // If the row is in the list, a refresh on that row is enough. A new pay order 58 is not
        // there yet, so Locate fails; the list window then runs its query again and looks for 58
        // once more.
        if (id != 0 && (current() || list->Locate(key, id))) {
            list->Refresh();
        } else if (window && window != caller) {
            // The list reads its rows again and stays where the user was.
            list->DisableControls();
            try {
                window->RunQuery();
                if (id != 0 && !current()) list->Locate(key, id);
            } catch (...) {
                // DisableControls has to be undone on the error path too, or the controls bound to
                // the list would stay cut off.
                list->EnableControls();
                throw;
            }
            list->EnableControls();
        } else {
            // Its next user opens it again.
            list->Close();
        }
    }
    // Person cards are left out: a change to a person refreshes the list but does not reload an
    // open card.
    if (id != 0 && kind != TPalkDocKind::IsikuKaart) NotifyDocWindow(kind, id, caller);
}

void TfmMainPalk::RefreshPalgaArvestKaardid(int headId, QObject *caller)
{
    RefreshDocList(TPalkDocKind::PalgaArvestKaart, headId, caller);
}

void TfmMainPalk::RefreshPalgaOrderid(int headId, QObject *caller)
{
    RefreshDocList(TPalkDocKind::PalgaOrder, headId, caller);
}

void TfmMainPalk::RefreshIsikuKaardid(int personId, QObject *caller)
{
    RefreshDocList(TPalkDocKind::IsikuKaart, personId, caller);
}

bool TfmMainPalk::PickDateDbEdit(TDBEdit *edit)
{
    // Gives false when the date picker module is absent, the same result as when it picks nothing.
    return dmMainData && dmMainData->DatePickers && dmMainData->DatePickers->PickDateForDBEdit(edit);
}

bool TfmMainPalk::PickDateField(db::Field *field)
{
    return dmMainData && dmMainData->DatePickers && dmMainData->DatePickers->PickDateForField(field);
}

bool TfmMainPalk::PickDateControl(QWidget *control)
{
    return dmMainData && dmMainData->DatePickers && dmMainData->DatePickers->PickDateForControl(control);
}

QString TfmMainPalk::ChoosePalgaPeriood(
    const QString &initialKey, bool listUnconfirmed, bool listConfirmed, TChosenPeriod *chosen)
{
    TdmTooPalkFirma *payroll = dmTooPalkFirma;
    // An empty result stands for both a missing payroll module and a cancelled choice, so callers
    // need to test only the returned id.
    if (!payroll) return QString();
    db::DataSet &periods = payroll->quPalgaPerioodid;
    QString caption = QStringLiteral("Palgaperioodid");
    // The caption names the state only when one kind is listed: true and false give
    // "Palgaperioodid: kinnitamata", while two equal flags leave it plain.
    if (listUnconfirmed != listConfirmed)
        caption += QStringLiteral(": ")
            + (listUnconfirmed ? QStringLiteral("kinnitamata") : QStringLiteral("kinnitatud"));
    // The filter judges rows as they are read: an open list reads them
    // again under the new flags, and again under none afterwards.
    const auto filter = [&](bool unconfirmed, bool confirmed) {
        // The flags sit in the shared payroll module, not in the list window. Each change made for
        // this choice must therefore be taken back on every way out.
        payroll->ShowOpenPeriods = unconfirmed;
        payroll->ShowConfirmedPeriods = confirmed;
        if (periods.Active()) periods.Refresh();
    };
    QString result;
    filter(listUnconfirmed, listConfirmed);
    try {
        TfmLihtValikuList list(nullptr, &periods, caption, QStringLiteral("P_PER_ID"),
            QStringLiteral("P_PER_NIMI"), initialKey, !initialKey.isEmpty(),
            QStringLiteral("PALGAPERIOODID_VALIK"));
        if (ui::execModal(&list) == QDialog::Accepted && !list.ResultCode.isEmpty()) {
            result = list.ResultCode;
            // The details are read from the current row while the list's own filter still applies;
            // the refresh that follows may move the row. On a cancelled choice the caller's record
            // is not touched.
            if (chosen && periods.Active() && !periods.IsEmpty()) {
                chosen->Name = periods.FieldByName(QStringLiteral("P_PER_NIMI"))->AsString();
                chosen->Start = periods.FieldByName(QStringLiteral("P_PER_ALGUS"))->AsDate();
                chosen->End = periods.FieldByName(QStringLiteral("P_PER_LOPP"))->AsDate();
                chosen->Confirmed = periods.FieldByName(QStringLiteral("P_PER_LOPETATUD"))->AsInteger() != 0;
            }
        }
    } catch (...) {
        // An error must not leave the shared dataset under the flags of this list.
        filter(false, false);
        throw;
    }
    filter(false, false);
    // The chosen period stays the current row for the command that asked.
    if (!result.isEmpty() && periods.Active()) periods.Locate(QStringLiteral("P_PER_ID"), result.toInt());
    return result;
}

void TfmMainPalk::Seaded1Click()
{
    if (!dmTolvarMainData || !dmTolvarMainData->dbFirma.Connected()) return;
    // The comparison gives true for every role except the administrator's.
    TdlgPalkSetupParams dialog(this, CompanyRole != kAdminRole);
    ui::execModal(&dialog);
}

namespace
{

// A payroll register list in register mode, searched at once, shown
// modally and freed; read-only for a reader. It works in the transaction of
// its dataset: the company's registers in the company module's, the rule
// set of the common database in its own.
void ShowPalkRegister(int readOnly, db::Query &(*dataSet)(), const std::function<TfmListTransBaas *()> &make)
{
    // These checks come before dataSet() is called, because the functions passed in dereference
    // the modules without looking.
    if (!dmTooPalkFirma || !dmPalgaRegistrid || !dmTolvarMainData || !dmTolvarMainData->dbFirma.Connected())
        return;
    ShowListForm(make, dataSet().transaction(), true, readOnly, true, true);
}

// Gives the company module as its base class, where the register queries used below are found. It
// does not test the pointer, so it may be called only after the checks in ShowPalkRegister.
TdmTooPalk &Registers()
{
    return *dmTooPalkFirma;
}

} // namespace

// The dataset is passed as a function rather than a reference, so the module is not touched until
// ShowPalkRegister has made its checks. The other register commands below follow the same pattern.
void TfmMainPalk::Puhkuseliigid1Click()
{
    ShowPalkRegister(
        Lugeja, []() -> db::Query & { return Registers().quPuhkuseLiigid; },
        [] { return new TfmPuhkuseLiigid(nullptr); });
}

void TfmMainPalk::Tlepingupeatumiseliigid1Click()
{
    ShowPalkRegister(
        Lugeja, []() -> db::Query & { return Registers().quTLPeatumLiigid; },
        [] { return new TfmTLPeatumLiigid(nullptr); });
}

void TfmMainPalk::Ttasuliigid1Click()
{
    ShowPalkRegister(
        Lugeja, []() -> db::Query & { return Registers().quTTLSise; },
        [] { return new TfmTooTasuLiigid(nullptr); });
}

void TfmMainPalk::Thikud1Click()
{
    ShowPalkRegister(
        Lugeja, []() -> db::Query & { return Registers().quTooYhikud; },
        [] { return new TfmTooYhikud(nullptr); });
}

void TfmMainPalk::Tootehikud1Click()
{
    ShowPalkRegister(
        Lugeja, []() -> db::Query & { return Registers().quTooteYhikud; },
        [] { return new TfmTooteYhikud(nullptr); });
}

// The pay packages, like the pay constants below, come from dmPalgaRegistrid instead of the
// company payroll module.
void TfmMainPalk::Palgapaketid1Click()
{
    ShowPalkRegister(
        Lugeja, []() -> db::Query & { return dmPalgaRegistrid->quPalgaPaketid; },
        [] { return new TfmPalgaPaketid(nullptr); });
}

void TfmMainPalk::palgakonstandid1Click()
{
    ShowPalkRegister(
        Lugeja, []() -> db::Query & { return dmPalgaRegistrid->quPalgaKonst; },
        [] { return new TfmPalgaKonstandid(nullptr); });
}

void TfmMainPalk::Uuspalgaperiood1Click()
{
    TdmTooPalkFirma *payroll = dmTooPalkFirma;
    // Only a user with Lugeja at 0 may create a period.
    if (Lugeja || !payroll) return;
    QDate lastStart, lastEnd;
    const int lastId = payroll->GetViimanePeriood(lastStart, lastEnd);
    QDate start, end;
    // The module proposes the dates, and the dialog gets the same two variables to change. Nothing
    // is created if it is cancelled.
    payroll->ProposeNewPeriod(start, end);
    if (!AskNewPayPeriod(this, start, end)) return;
    TMyHourGlassSQL wait;
    // The id of the period that was last before the dialog goes along with the new dates.
    payroll->UusPalgaPeriood(lastId, start, end);
}

namespace
{

// Confirms or un-confirms a period chosen among those that can take the
// change, after the user's OK.
void ChangePeriodConfirmation(TfmMainPalk &main, bool confirm)
{
    TdmTooPalkFirma *payroll = dmTooPalkFirma;
    if (!payroll) return;
    TfmMainPalk::TChosenPeriod period;
    // The flags offer only periods in the opposite state: confirming lists the unconfirmed ones,
    // un-confirming the confirmed ones.
    const QString id = main.ChoosePalgaPeriood(QString(), confirm, !confirm, &period);
    if (id.isEmpty()) return;
    const QString question = confirm ? QStringLiteral("Kinnitame palgaperioodi %1?")
                                     : QStringLiteral("Võtame palgaperioodi %1 kinnitatuse maha?");
    // The question shows the period's name, which ChoosePalgaPeriood has filled in by now, because
    // the id is not empty.
    if (ui::messageBox(ui::mtConfirmation, main.windowTitle(), question.arg(period.Name), ui::mbOKCancel)
        != ui::mrOk)
        return;
    TMyHourGlassSQL wait;
    payroll->KinnitaPeriood(id.toInt(), confirm);
}

} // namespace

void TfmMainPalk::Kinnitapalgaperiood1Click()
{
    ChangePeriodConfirmation(*this, true);
}

void TfmMainPalk::Vtapalgaperioodikinnitusmaha1Click()
{
    ChangePeriodConfirmation(*this, false);
}

// --- commands -------------------------------------------------------------------------------

void TfmMainPalk::Firmaandmed1Click()
{
    // The company form can open the bank accounts through the callback. It captures this window,
    // so it may be called only while the window exists.
    registers::ShowAktiivneFirma(this, [this] { Pangakontod1Click(); });
}

void TfmMainPalk::Pangad1Click()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected()) return;
    ShowListForm([] { return new TfmPangad(nullptr); }, &dm->trBaasAndmed, true, Lugeja, true, true);
}

void TfmMainPalk::Pangakontod1Click()
{
    if (!dmTolvarMainData) return;
    // Whether the accounts can be changed is decided by the registers code from the company data
    // and the reader flag together.
    registers::ShowFirPangaKontod(this, registers::FirPangaKontodReadOnly(*dmTolvarMainData, Lugeja));
}

void TfmMainPalk::Riigiphad1Click()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm) return;
    TFilterQuery &holidays = dm->TaxRegisters->quRiigiPyhad;
    // The dataset is shared, so its state is remembered: it is closed at the end only if it was
    // closed on entry.
    const bool wasOpen = holidays.Active();
    // Only the holidays of the company's regulation country.
    holidays.setFiltered(true);
    {
        // The list lives in its own block so that it is destroyed before the dataset under it may
        // be closed.
        TfmLihtValikuList list(nullptr, &holidays, QStringLiteral("Riigipühad"), QStringLiteral("KUUPAEV"),
            QStringLiteral("PYHA_NIMI"), QString(), false, QStringLiteral("RIIGIPYHAD_ARU"));
        ui::execModal(&list);
    }
    if (!wasOpen) holidays.Close();
}
