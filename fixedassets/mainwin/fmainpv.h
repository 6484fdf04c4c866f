#pragma once

#include "common/shell/mdibackground.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QLabel;
class QMdiSubWindow;
class TMessageSenderKelTs;
class TdmPohiVaraKaart;
namespace db
{
class DataSet;
}

// One menu item of Amblet's two main menus as data: its place, caption,
// hint, the handler its click runs and its design-time state.
struct TPvMenuItem {
    int Level = 0; // 0 a top-level menu, 1 its item, 2 an item of that item's submenu
    const char *Name = ""; // the item's objectName, unique over both menus
    const char *Caption = ""; // "&" marks the accelerator; "-" a separator
    const char *Handler = ""; // the command it runs; empty: a submenu or separator
    unsigned Flags = 0;
    int Group = 0; // a top-level menu's merge group with the child windows' menus
    const char *Hint = "";
};

enum TPvMenuFlag : unsigned {
    pmSubmenu = 1u << 0,
    pmHidden = 1u << 1, // hidden until the company's settings show it
    pmDisabled = 1u << 2, // never enabled
};

// The main window of the fixed-asset program: an MDI frame with the start
// menu before a company is open and the company menu while one is; it
// chooses and closes the company, paints its background, takes links from
// the suite's other programs and opens the asset cards and acts for the
// windows of the program.
//
// Every command of the company menu is in its place from the start. A
// command whose window lives in a library above this one runs only once
// that library installed it (InstallCommand); until then it stays disabled.
class TfmMainPV : public QMainWindow
{
    Q_OBJECT
public:
    // Needs no database connection: it is made before the sign-in.
    explicit TfmMainPV(QWidget *owner = nullptr);
    ~TfmMainPV() override;

    TBackgroundMdiArea *MdiArea = nullptr;
    // [0] the signed-in user, [1] the open company, [2] stays empty.
    QLabel *StatusPanel[3] = {};
    void SetStatusText(int panel, const QString &text);
    QString StatusText(int panel) const;

    // The top-level items of the start menu (mnAlgMenu) and the company
    // menu (mnFirManu); the items belong to the window.
    QList<QAction *> mnAlgMenu, mnFirManu;
    const QList<QAction *> *ActiveMenu() const { return m_activeMenu; }
    // The item of that name in either menu; EAppError when there is none.
    QAction *Item(const QString &name) const;

    // A command whose window lives above this window, under the handler name
    // of its menu item; installed before the window is made.
    using TCommand = std::function<void(TfmMainPV &)>;
    static void InstallCommand(const QString &handler, TCommand command);
    static bool RunsHandler(const QString &handler);

    // The act windows of each act kind (1 acquisition, 2 revaluation,
    // 3 write-off, 4 depreciation) and the asset card: their libraries
    // install the makers. A made window carries the property "pvAktHeadId"
    // (an act window) or "pvId" (a card), by which the opener finds it
    // again; it may have the slots ShowActRow(int) and ShowComponent(int),
    // which the openers call with a row or component to turn to, and
    // ReloadAfterAct(int, int) (a card), called after an act of its asset
    // changed. readOnly is the company's reader flag.
    using TActWindowMaker = std::function<QWidget *(int headId, int kind, bool readOnly)>;
    static void InstallActWindow(int kind, TActWindowMaker maker);
    using TCardWindowMaker = std::function<QWidget *(int pvId, bool readOnly)>;
    static void InstallCardWindow(TCardWindowMaker maker);

    // The single list windows above this one keep themselves here; each
    // clears its reference when it goes. Re-running their search and
    // refreshing a row is theirs: they install what the notifications call.
    struct TListHooks {
        // Whether the list's dataset is open.
        std::function<bool()> IsOpen;
        // Re-runs the search keeping the current key.
        std::function<void()> Rerun;
        // Re-reads the row of the key; false when the list does not hold it.
        std::function<bool(int key)> RefreshRow;
    };
    static void InstallAssetListHooks(TListHooks hooks);
    static void InstallActListHooks(TListHooks hooks);

    // The application title at construction; captions are built on it.
    QString FBaseTitle;
    // The open company's reader flag (LUGEJA); 0 until a company is chosen.
    int Lugeja = 0;
    QString FCompanyRole;
    // Set while the asset import runs: the change notifications wait.
    bool ImportKaimas = false;
    QString FPendingLink, FLinkSenderProgram, FLinkSenderCompany;

    bool SelectCompany(const QString &code, bool autoChoose);
    // The idle work: a pending link, else the one company a user may open.
    void OnAppIdle();
    void OnLinkReceived(const QString &senderProgram, const QString &senderCompany, const QString &link);
    // A link's command and its name=value lines, shown in a box: no link
    // opens a window in this program.
    void ExecuteLink(const QString &command, const QStringList &lines);
    // Closes every child window from the last to the first; true when none
    // is left.
    bool CloseAllMdiChildren();
    // Shows a child in the window state of the active child (normal when
    // there is none or it is minimised).
    void ShowMdiChild(QWidget *form);

    // --- services of the program's windows
    QWidget *LeiaPvKaart(int pvId) const;
    void AvaPvKaart(int pvId, int pvKompId);
    void AvaPvKaartDataSetist(db::DataSet &dataSet);
    QWidget *LeiaPvAkt(int headId) const;
    void AvaPvAkt(int headId, int kind, int rowId);
    void AvaPvAktDataSetist(db::DataSet &dataSet);
    void UuendaPvList();
    void PvMuudetud(int pvId, bool deleted);
    void UuendaAktiList();
    void AktMuudetud(int headId, int kind, bool deletedOrRestored, int pvId);
    bool PickDateControl(QWidget *edit);
    // A new act of the kind (1 acquisition, 2 revaluation, 3 write-off,
    // 4 depreciation), for the card's asset or, without a card, a new
    // acquisition. From a card the user names the day and the components
    // first, and may have their depreciation brought up to that day; the
    // act's window, shown, or none when the user gave up.
    QWidget *UusAkt(int aktiLiik, TdmPohiVaraKaart *kaart);

    // --- commands
    void Valifirma1Click();
    void Vlju1Click();
    void Eelistused1Click();
    void Seaded1Click();
    void Firmaandmed1Click();
    void Pangad1Click();
    void Pangakontod1Click();
    void mnuPerioodideLukustamineClick();
    void mnuInfoAboutClick();
    void Amordiphimtted1Click();
    void Phivaragrupid1Click();
    void Uusldineksimus1Click();
    void Uusinstruktsioon1Click();
    void Krvuti1Click();
    void Hunnikusse1Click();
    void Sulgekik1Click();
    void Otsi1Click();
    void PhivaradeimportTXTfailist1Click();
    // The reports and the resource windows.
    void Phivaradenimekiri1Click();
    void Phivaradeamortisatsioonperioodil1Click();
    void Phivararessursihikud1Click();
    void Phivararessursikasutused1Click();
    // The depreciation run (pvamortmenu.cpp).
    void mnuArvutaAmortClick();
    bool SulgeAmordiAknad();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildMenu(QList<QAction *> &menu, const TPvMenuItem *rows, size_t count);
    void ShowMenu(const QList<QAction *> &menu);
    void SetEnabled(const char *name, bool enabled);
    void CloseCompanyState();
    void FillWindowList();
    void OnActiveFormChange();
    QWidget *FindChildWindow(const char *property, int value) const;

    QHash<QString, QAction *> m_items;
    const QList<QAction *> *m_activeMenu = nullptr;
    QPointer<TMessageSenderKelTs> m_messenger;
    QObject *m_hooks = nullptr;
    bool m_companyChoiceDone = false;
};

extern TfmMainPV *fmMainPV;
