#pragma once

#include "common/shell/menutable.h"
#include "common/shell/programframe.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QDate;
class QLabel;
class QMenu;
class TdmKanne;
class QMdiSubWindow;
class QStatusBar;
class QWidget;

// One of the three main menus of the finance main window; the window shows
// exactly one of them at a time, and owns the entries.
using TMainMenu = TFrameMenu;

// The main window of the finance program: the suite's program frame with
// three main menus (before a company is open, the full company menu, the
// read-only menu), its own company choice and switch (a client manager
// reads, the automation hub is asked first), links from the suite's other
// programs and the hub run in its own idle pass, and the services that child
// windows ask of it.
class TfmMain : public TProgramFrame
{
    Q_OBJECT
public:
    // Needs no database connection: it is made before the sign-in.
    explicit TfmMain(QWidget *owner = nullptr);
    ~TfmMain() override;

    // --- life cycle, company choice and closing (fmain.cpp) ----------------
    void LoadBackground();
    bool CloseAllChildren();
    // Asks every child window its own close question, as closing it alone
    // would (an entry being edited asks whether to save it); false at the
    // first one that is kept open, which then comes to the front.
    bool ChildrenMayClose();
    void Valifirma1Click();
    void Vlju1Click();
    void Eelistused1Click();
    void Krvuti1Click();
    void mnuAknadKohakutiClick();

    // Status panel [0] the open company ("firma pole aktiivne" while none,
    // the signed-in user from the sign-in to the first choice), [1]
    // messages, [2] empty.
    TMainMenu mnAlgMenu, mnFirManu, mnLugejaMenyy;

    int FReadOnly = 0;
    int FClientManager = 0;
    bool FAdminRole = false;
    QPointer<QWidget> FEntrySearchForm;
    QPointer<QWidget> FFirmaTehingud;
    QString FPendingLink, FLinkSenderProgram, FLinkSenderCompany;
    QStringList FTyypLausendidCodes;

    // The application title when the window was made.
    static QString FBaseTitle;

    // What later modules do when a company was opened by SelectCompany (the
    // master data module's refresh, the standard-entry and import menus) and
    // before the company is closed for another choice (caches of the
    // designed statements); each registers itself when it is built.
    static std::vector<std::function<void(TfmMain &)>> CompanyOpenedHandlers;
    static std::vector<std::function<void(TfmMain &)>> CompanyClosingHandlers;
    // Whether the information-system links are enabled for the open company;
    // none until the information-system module is built (the menu stays hidden).
    static inline std::function<bool()> InfoLinksEnabled;

    // The automation module (common/services/tolvar2com.h, dmTolvar2Com)
    // told the messenger's program and company; whether it lets the program
    // close or switch company (true without the module).
    void AnnounceToAutomation();
    static bool AutomationCanClose();

protected:
    // Rastel's part of the company's opening: the reader's or the full menu
    // and its items, the hub told, the menus filled from the company, the
    // later modules' handlers; and of its closing, their handlers.
    void CompanyOpened() override;
    void CompanyClosing() override;

private:
    void ApplyReaderMenu();
    void ApplyCompanyMenuSwitches();
    void TileChildren(Qt::Orientation direction);

public:
    // --- end life cycle

    // --- menus and their commands (mainmenus.cpp) ---------------------------
    // Builds the three main menus with every item; called by the constructor.
    // An item whose command works carries data() true; an item whose window
    // a later module brings is present, disabled, with data() false.
    void CreateMenus();
    // Rastel's commands by the ids of its menu rows; the window registers
    // its own when it builds its menus.
    static TCommandRegistry &Commands();
    // The read-only argument of the register list that the handler opens,
    // from the reader level and the signed-in user's rights.
    int ListReadOnly(const QString &handler) const;
    // The names of the items that wait for their window, in menu order.
    QStringList PendingMenuItems() const;

    void mnuKasutajaJuhendidAlgClick();
    void mnuLoendaDokumendiRead3Click();
    void mnuLoendaPerioodiKandedReadClick();
    // "Seaded": the open company's parameters in the parameter editor,
    // shown modally; read-only unless the connection's SQL role is "ADMINN".
    void Seaded1Click();
    // --- end menus

    // --- register commands of "Baasa&ndmed" (registercommands.cpp) ----------
    // Each opens its register list over the base-data transaction in
    // register mode, with the read-only level of the item's rule.
    void Lepingud1Click();
    void Projektid1Click();
    // The chart of accounts, with the sub-accounts of each account.
    void Kontoplaan1Click();
    // "Allkontode koondotsing": the sub-accounts of every account, read-only.
    void mnuAllkontodKontotaClick();
    // The company's classifiers: cash-flow, fixed-asset and equity classes
    // (added by copying from the general lists), objects, activities, EMTAK.
    void Rahavoogudeklassifikaatorid1Click();
    void mnuPohivaraKlassifListClick();
    void Omakapitaliklassifikaatorid1Click();
    void Objekti1Click();
    void Tegevusalaklassifikaatorid1Click();
    void EMTAKklassifikaatorid1Click();
    // The state-accounting code lists, read-only.
    void Allikad1Click();
    void Tegevusalad1Click();
    void Rahavookoodid1Click();
    void Tehingupartnerid1Click();
    // "Oma firmaga seotud partnerid": the company's related parties.
    void mnuOmaFirmagaSeotudPartneridClick();
    // "Oma firma andmed": the open company's data, whose bank-account button
    // opens "Oma pangakontod".
    void Firmaandmed1Click();
    void Pangakontod1Click();
    // "Perioodide lukustamine": the lock dates of the company's modules.
    void mnuPerioodideLukustamineClick();
    // "Käibemaksu määrad": the company's VAT rates.
    void mnuKMMaaradClick();
    // "Riigid": the country list.
    void Riigid1Click();
    void Dokumenditbid1Click();
    void Pangad1Click();
    void mnuSoiduAutodClick();
    // "Partnerid": the partner register; a client manager may edit partners.
    void PartneridClick();
    // "Probleemsed allkontod": sub-accounts named differently within a group.
    void Haigedallkontod1Click();
    // "Partnerite seostamine": the unlinked partner sub-accounts with a
    // balance, over the name-lookup transaction.
    void mnuPartneriteSeostamine1Click();
    // "Ava (otsi)" of the employee cards: the card list, whose chosen card
    // opens in its editor.
    void mnuAvaOtsiIsikuKaartClick();
    // "Uus": a new card in its editor; nothing for a reader.
    void mnuUusIsikuKaartClick();
    // Makes the card editor the window of OpenPersonCard and of the register
    // windows' card links, and this window's read-only mode the choice
    // lists' company mode, while this window lives.
    void InstallRegisterLinks();
    void RemoveRegisterLinks();

    // --- journal commands (entrycommands.cpp) ----------------------------------
    // "Uus": a new entry in the entry window; nothing for a reader.
    void Uus1Click();
    // The entry window of a head id, the one already showing it when there
    // is one; nothing for a plain reader.
    void OpenEntryWindow(int headId);
    // The newest version of the entry number (a reader: only a valid one):
    // true when one was found and opened.
    bool OpenEntryByNumber(int entryNumber);
    bool MayOpenEntries() const;
    // "Uus valuuta korrektsioonkanne": the revaluation parameters, then the
    // revaluation entry in an entry window for review.
    void Uusvaluutakorrektsioonkanne1Click();
    // The EEK to EUR changeover: balances, future entries, or both.
    void mnuTeeEekEurYleminekuKandedClick();
    void mnuTulevikuKandedEekToEurClick();
    void mnuTeeEekEurKoikClick();
    // "Viited": the references register.
    void Arved1Click();
    // "Ava (otsi)": the entry search, one for the whole run; an MDI child or
    // a window of its own (on top) as the preferences say.
    void Ava1Click();
    // "Tüüplausendid": one item per transaction kind marked for manual
    // standard entries; rebuilt when a company opens and when transaction
    // kinds or their descriptions change.
    void FillTyypLausendidMenu();
    // The entry copy buffer of the program (common/desktop/copybuffer.h),
    // shown in the second status panel; the active entry window follows.
    void CopyEntryToBuffer(TdmKanne &module);
    void PasteEntryFromBuffer(TdmKanne &module);
    void TyyplausendidMenuItemClick(int index);
    void OnTyypLausendidChanged();
    // "Statistika": the entries per author in a period.
    void Statistika1Click();

    // --- import commands (importcommands.cpp) ---------------------------------
    // "Impordid": one item per import definition of the company that does
    // not feed the statement table; rebuilt when a company opens.
    void FillImpordidMenu();
    void ImpordidMenuItemClick(int impDefId);
    void mnuTolvar1StiilisImportClick();
    void Impordisessioonid1Click();
    // The entries that fail a check, by kind (1 unfinished, 2 out of
    // balance, 3 one document posted twice, 4 a warehouse document posted
    // twice, 5 cash flows out of balance, 6 a cash-flow class misused): the
    // list, the chosen entry's versions, the version in the entry window.
    void OpenProblemEntry(int kind);
    void Otsihaiged1Click();
    void Otsitasakaalustvljas1Click();
    void Otsisamadokkanded1Click();
    void mnuOtsiSamaDokKandedLaostClick();
    void Rahavoodjaallikadtasakaalustvljas1Click();
    void Rahavooklassifikaatorvaleskohas1Click();
    void Konteerimiseprobleemid1Click();
    // "Pangaväljavõtete import vahetabeli kaudu" and "Pangaväljavõtte
    // partnerid": the bank-statement table and the learnt statement names.
    void mnuPvvImpVaheTabelClick();
    void Pangavljavttepartnerid1Click();
    // "E-arvete import": the list of imported e-invoices, one for the run.
    void mnuEArveteImportClick();
    // The statement table's imports and postings count as unfinished work.
    void InstallStatementHooks();

    // --- subledger commands (subledgercommands.cpp) ---------------------------
    // The debts and prepayments report of one side (1 customers, 2
    // suppliers) under the menu item's caption.
    void RunVolgEtteAru(int side, const QString &caption);
    void Klientidevladjaettemaksud1Click();
    void Vladjaettemaksudpartneritele1Click();
    // "Kontode võlagrupid": the account debt groups.
    void mnuKontodeVolaGrupidClick();
    // "Intressi vahepunkti kannete koostamine": the date and contract, then
    // the interim-point entries of the leasing contracts.
    void mnuKoostaIntrVahePunktiKandedClick();
    // "Ostureskontro" and "Müügireskontro": the filter, then the subledger
    // window of the chosen accounts, partners and currencies.
    void RunOstureskontra(const QStringList *params);
    void RunMyygireskontra(const QStringList *params);
    void RunOmReskontra(bool sales, const QStringList *params);
    void Ostureskontro1Click();
    void Mgireskontro1Click();
    // "Võlgade probleemseks kandmine" and "Viiviste arvutus": the overdue
    // receivables moved to the problem accounts up to a date, or their late
    // interest posted, with a progress window.
    void mnuVolgadeProbleemseksKandmineClick();
    void mnuViivisteArvutusClick();
    // "Maksuteatised": the parameters, then the month's tax payment notices.
    void RunMaksuTeatised(const QStringList *params);
    void Maksuteatised1Click();
    // "Saldoteatised": the conditions, then the partners' balance
    // confirmations.
    void RunSaldoteatised(const QStringList *params);
    void Saldoteatised1Click();
    // "Ettemaksud": the prepayments on one account up to a date.
    void RunEttemaksud(const QStringList *params);
    void Ettemaksud1Click();
    // The subledger over several debt accounts, of sales or of purchases.
    void RunMituKontotReskontra(bool sales, const QStringList *params);
    void Ostureskontromitmevlakontoga1Click();
    void Mgireskontromitmevlakontoga1Click();
    // "Probleemsed võlglased": credit control over the receivables, with the
    // interest rate and ageing of the preferences.
    void Probleemsedvlglased1Click();
    // "Probleemkrediidi memod": the one list of the problem memos.
    void mnuProbleemiMemodClick();

    // --- ledger report launchers (reportcommands.cpp) --------------------------
    // Each shows the report's filter (preset from a link's parameter lines
    // when given), sets the report's query parameters from it, showing the
    // filter again when a value is refused, and opens the report window
    // with the filter's conditions as its link keys.
    void RunPaevaraamat(const QStringList *params);
    void RunPearaamat(const QStringList *params);
    void RunKaibeandmik(const QStringList *params);
    // "Reskontro": the receivables and payables per account and partner.
    void RunReskontra(const QStringList *params);
    void Reskontro1Click();
    // The dimension and classifier reports by kind ("KM_ARUANNE", ...);
    // an unknown kind raises "Tundmatu aruandetüüp %s".
    void RunDimensionReport(const QString &kind, const QStringList *params);
    void RunCashFlowReport();
    // "Riigi raamatupidamise kontokäibmik", offered to state-accounting
    // companies.
    void RunRRmtpKontoKaibmik(const QStringList *params);
    void mnuRiigiRmtpKontoKaibmikClick();
    void Pevaraamat1Click();
    void Pearaamat1Click();
    void Kibeandmik1Click();
    void Rahavoogudeglobaalnelevaade1Click();
    // The link commands of these reports.
    static void RegisterReportLaunchers();

    // --- declaration commands (declarationcommands.cpp) ------------------------
    // "TSD (elektrooniline)": the parameters in the dialog of the program
    // run, then the return computed and saved as a file.
    void TSDelektrooniline1Click();
    // The TSD report type for a period (CheckTsdAruTyyp of the declarations).
    bool CheckTsdAruTyyp(const QDate &date, QString &typeId, bool warn);
    // "VD": the EU sales list of a month, shown or saved straight away.
    void mnuVDAruClick();
    void RunVDAru();
    // "KMD": the VAT return of a month with its INF annex, in the VAT
    // return form valid at the month's end.
    void mnuKMD_INFClick();
    // "Müügimaksud": the sales tax per administrator of a period; a link
    // passes its parameter list, the menu none.
    void mnuMyygiMaksudAruClick();
    void mnuRMSAruSaksaRunClick();
    void mnuRMSAruSaksaSetupClick();
    void RunMyygiMaksudAru(const QStringList *params);
    // "Riikide aruanne allkontoti": the balances of the partner
    // sub-accounts per country.
    void Riikidearuanneallkontoti1Click();
    void RunRiikideAruAllk(const QStringList *params);

    // --- annual-report notes (notecommands.cpp) -------------------------------
    // The notes on subsidiaries (lisa 8), associates (lisa 9), related
    // parties (lisa 43) and sales revenue (lisa 32): the parameters dialog,
    // the computation and the note's window; a link's parameter lines
    // preset the dialog, or with "_SKIP_PARAMS_DIALOG" compute the note
    // without dialog or window.
    void Ttar1ttar2sidus1Click();
    void Sidusettevtjateaktsiadjaosad1Click();
    void Seotudosapooled1Click();
    void mnuMyygiTuluAruClick();
    void RunTytarSidusAru(const QString &aruTyyp, QStringList *params = nullptr);
    void RunRelatedPartiesReport(QStringList *params = nullptr);
    void RunSalesIncomeReport(QStringList *params = nullptr);

    // --- description editors (designercommands.cpp) ---------------------------
    // "Tehinguliigid ja konteeringud": the company's transaction kinds, one
    // window for the whole run.
    void Tehinguliigidjakonteeringud1Click();
    // "FI aruandesummade mappingud": one window, brought forward when it is
    // open already.
    void mnuFI_AruFirEditClick();
    void mnuFI_Aru_LiisClick();
    // "Bilansid, kasumiaruanded, XBRL": a designed statement chosen, asked
    // for its parameters, computed and shown; a link's parameter lines preset
    // the choice and the parameters, or with "_SKIP_PARAMS_DIALOG" compute
    // the statement silently into the statement cache.
    void Eriaruanded1Click();
    void RunDesignedStatement(QStringList *params);
    // The editors of a transaction kind's descriptions: own 1 the common
    // database's copy, any other the company's. True when an editor opened
    // (the print-form designer: when the class has printer data at all).
    bool EditFirmaTehingEkrVorm(int own, int id, int dokKlass);
    bool EditFirmaTehingKonteering(int own, int id);
    bool OpenFormDesigner(int own, int id, int dokKlass);
    void InstallDesignerLinks();
    void RemoveDesignerLinks();
    // "Aruandekirjeldused": a statement description of the common database
    // (read-only unless the user is an administrator), of the company's (also
    // for the company's administrator role), from a file, or a new one.
    void Avakeskbaasist1Click();
    void Avafirmabaasist1Click();
    void Avafailist1Click();
    void mnuUusAruandeKirjeldusClick();
    // --- end register commands

    // --- links and idle handling (mainlinks.cpp) ----------------------------
    // Makes the window the receiver of the program's link messenger (made
    // here, owned by the window, when the program has none yet), takes the
    // automation hub's start actions and starts the idle pass. Links reach
    // the window only this way: the messenger takes them only from the
    // suite's own programs run by the same user. Called by the constructor.
    void InstallLinkHandlers();
    // The messenger the window takes links from; none before
    // InstallLinkHandlers or after the messenger was destroyed.
    class TMessageSenderKelTs *LinkMessenger() const;

    // The idle pass: carries out the pending link or, once per run, the
    // automatic company choice. Always sets done.
    void OnAppIdle(bool &done);
    // The frame's idle work is this program's idle pass, with its guards.
    void OnAppIdle() override;
    // Carries out one link command with its parameter lines (name=value).
    void ExecuteLink(const QString &command, const QStringList &params) override;
    // Restores the minimised window, else brings it to the foreground.
    // "Uus üldine küsimus" and "Uus üldine instruktsioon" of "Teabesüsteem".
    void Uusldineksimus1Click();
    void Uusinstruktsioon1Click();

    // While held, the idle pass does not run; releasing the hold runs it at
    // the next idle moment. Lets several events in before links are carried
    // out (tests of bursts).
    void HoldIdle(bool hold);

    // The report launchers that link commands open belong to later modules;
    // each registers itself under its command. A launcher gets the
    // parameter lines, or none where the command passes none ("RAHAVOOG").
    // A command of the table without a launcher does nothing.
    using TLinkLauncher
        = std::function<void(TfmMain &main, const QString &command, const QStringList *params)>;
    // The commands a link may carry besides "KANNE", in the table's order.
    static const QStringList &LinkCommands();
    // Raises EAppError for a command that is not in the table.
    static void RegisterLinkLauncher(const QString &command, TLinkLauncher launcher);
    static void ClearLinkLaunchers();
    // "KANNE": opens the entry of that number; false when there is none.
    static inline std::function<bool(TfmMain &main, int entryNumber)> OpenEntryByNumberLauncher;
    // Run at every idle moment without a pending link, with the active
    // window (the open-references picker refreshes itself through it).
    static inline std::function<void(QWidget *activeForm)> IdleRefresh;
    // Set once the first idle moment was used for the automatic company
    // choice or for a link; for the whole program run.
    static inline bool FirstIdleDone = false;

private:
    void OnLinkReceived(
        const QString &senderProgram, const QString &senderCompany, const QString &linkText) override;
    void TakeAutomationLink(const QString &linkText);
    void RunIdlePass();
    friend class TIdleWatch;
    class TIdleWatch *m_idleWatch = nullptr;
    bool m_idleHeld = false;
    bool m_inIdlePass = false;
    bool m_idleAgain = false;

public:
    // --- end links

    // --- window services, hooks and work guards (mainservices.cpp) ---------
    // Shows the form as an MDI child in the window state of the current
    // child: maximised when that one is, normal otherwise (also when it is
    // minimised or there is none). A form not yet in the area is put there.
    void ShowMDIChild(QWidget *form);

    // What the main window asks of a person-card editor; the editor window
    // implements it.
    class TPersonCardWindow
    {
    public:
        virtual ~TPersonCardWindow() = default;
        virtual bool ShowsPerson(int personId, int cardKey) const = 0;
    };
    // Makes the editor of an existing card (not a new one), owned by the
    // application; registered by the person-card module.
    static inline std::function<QWidget *(int personId, int cardKey)> PersonCardFactory;
    // The open editor of that person and card, or none.
    QWidget *FindMDIChild(int personId, int cardKey) const;
    // Brings the open editor forward, else makes one and shows it.
    void OpenPersonCard(int personId, int cardKey);

    // What the main window asks of an entry window; the entry window
    // implements it.
    class TEntryWindow
    {
    public:
        virtual ~TEntryWindow() = default;
        // The head id of the entry shown.
        virtual int EntryHeadId() const = 0;
        // The head id of the entry that this entry corrects; 0 for none.
        virtual int CorrectedHeadId() const = 0;
        // Reads the entry head again.
        virtual void RefreshEntryHead() = 0;
    };
    // The open entry window showing that head, or none (MDI children and
    // entry windows of their own alike).
    QWidget *FindEntryWindow(int headId) const;
    void RefreshEntryWindow(int headId);
    // The open entry window whose entry corrects that head, or none.
    QWidget *FindCorrectingEntryWindow(int headId) const;

    // Unfinished work that forbids changing the company, closing or starting
    // an import. Modules register a check when they are made; the guard goes
    // with its module. The check tells whether the work is unfinished and,
    // for an import, its name.
    enum class TWorkKind { EntryImport, StatementPosting };
    using TWorkCheck = std::function<bool(QString &workName)>;
    static void RegisterWorkGuard(QObject *module, TWorkKind kind, TWorkCheck check);
    // The first unfinished work in the order the modules were registered,
    // with its message when showMessage.
    bool HasUnfinishedWork(bool showMessage);

    // "Sulge kõik": every MDI child from the last to the first; a child that
    // refuses stays open.
    void Sulgekik1Click();
    // "Info": the information window, modal.
    void mnuInfoAbout1Click();
    // The close handling: saves the window's placement.
    void FormClose();

    // Rastel's hooks beside the frame's, installed by the constructor and
    // removed by the destructor: the desktop font and the modal bookkeeping
    // on every change of the active window, and the application's
    // activation.
    void InstallHooks();
    void RemoveHooks();
    void OnActiveFormChange();
    // True when the event counts as handled.
    bool OnMainWindowHook(class QEvent *event);
    // The active window when it was modal at the last change, else none.
    QPointer<QWidget> FLastModalForm;

private:
    // The windows an entry or person card may be in: the MDI children's
    // widgets, then the top-level windows.
    QList<QWidget *> ServiceCandidates() const;
    friend class THookFilter;
    class THookFilter *m_hookFilter = nullptr;
    QList<QMetaObject::Connection> m_hookConnections;
    QPointer<QWidget> m_lastActiveForm;

public:
    // --- end window services

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_menusBuilt = false;
};

// The program's main window while it exists.
extern TfmMain *fmMain;
