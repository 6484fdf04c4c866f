#pragma once

#include "common/shell/mdibackground.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class TMessageSenderKelTs;
namespace warehouse
{
class TLaduDocRouter;
class TLaduDocWindow;
} // namespace warehouse

// One of the warehouse main window's three main menus: its top-level entries
// in menu order. The entries belong to the window, so switching menus never
// deletes one.
struct TLaduMainMenu {
    QString Name; // "AlgMenu", "MainMenu1", "MainMenuDovavIvizarize"
    QList<QAction *> TopItems;
};

// The main window of the warehouse program: an MDI frame with the menu
// before a company is open, the full warehouse menu and the menu of the
// picture-maintenance role; it chooses and closes the company, switches the
// menus by the company's settings and the user's role, paints its
// background and takes links from the suite's other programs.
class TfmMainLadu : public QMainWindow
{
    Q_OBJECT
public:
    // Needs no database connection: it is made before the sign-in.
    explicit TfmMainLadu(QWidget *owner = nullptr);
    ~TfmMainLadu() override;

    TBackgroundMdiArea *MdiArea = nullptr;
    // [0] the signed-in user, [1] the open company, [2] stays empty.
    QLabel *StatusPanel[3] = {};
    void SetStatusText(int panel, const QString &text);
    QString StatusText(int panel) const;

    TLaduMainMenu AlgMenu, MainMenu1, MainMenuDovavIvizarize;
    const TLaduMainMenu *ActiveMainMenu() const { return m_activeMenu; }
    // The item of that name in any of the three menus; raises EAppError when
    // there is none.
    QAction *Item(const QString &name) const;
    // Whether the window runs the handler's command; an item whose command
    // does not run stays disabled whatever the company allows.
    static bool RunsHandler(const QString &handler);
    // A command whose window lives in a library above this one (articles,
    // documents, reports): the program's start installs it before the
    // window is made, under the handler name of its menu item. A handler of
    // the window itself comes first.
    using TCommand = std::function<void(TfmMainLadu &)>;
    static void InstallCommand(const QString &handler, TCommand command);
    // A link command whose work lives above this window (the designed
    // reports' "LAOARUANNE" and "KASSAARUANNE"): ExecuteLink brings the
    // window to the front and hands it the link's name=value lines.
    using TLinkHandler = std::function<void(TfmMainLadu &, const QStringList &)>;
    static void InstallLinkHandler(const QString &command, TLinkHandler handler);

    // The application title at construction; captions are built on it.
    QString FBaseTitle;
    bool FReadOnly = false;
    bool FArticlesReadOnly = false;
    bool FPictureRole = false;
    QString FCompanyRole;
    QString FPendingLink, FLinkSenderProgram, FLinkSenderCompany;

    void LoadBackground();
    bool CloseAllChildren();
    bool SelectCompany(const QString &code, bool autoChoose);
    void SetMainMenu();
    // Shows and enables the items of the full menu by the open company's
    // settings, the role and the read-only flag.
    void ApplyCompanySwitches();
    // The idle work: a pending link, else the one company a user may open.
    void RunIdlePass();
    void OnLinkReceived(const QString &senderProgram, const QString &senderCompany, const QString &link);
    // A command of another program with its name=value lines: "LDOK" opens
    // the newest version of the document DOK_NR of the type DOK_TYYP; any
    // other command is shown as an unknown one.
    void ExecuteLink(const QString &command, const QStringList &params);
    // Restores the window when it is minimised, else raises it.
    void BringAppToFront();
    // The desktop-font setting follows the window that becomes active.
    void OnActiveFormChange();

    // --- commands
    void Valifirma1Click();
    void Vlju1Click();
    void Vlj1Click();
    void Eelistused1Click();
    void mnuAboutInfo1Click();
    void Loendadokmendiread1Click();
    void Krvuti1Click();
    void mnuAknadKohakutiClick();
    void Hunnikusse1Click();
    void Sulgekik1Click();
    void Partnerid1Click();
    void Pangad1Click();
    void Pangakontod1Click();
    void Firmaandmed1Click();
    void Omafirmagaseotudpartnerid1Click();
    void Kibemaksumrad1Click();
    void Tegevusalaklassifikaatorid1Click();
    void EMTAKklassifikaatorid1Click();
    void Objektiklassifikaatorid1Click();
    void LaduProjektidClick();
    void LaduLepingudClick();
    void mnuTodoListClick();
    void Agendid1Click();
    void Kaugmgipiirkonnadkmkr1Click();
    void mnuPerioodideLukustamineClick();
    // "Puhasta": after the administrator's OK, the invalid versions of
    // warehouse documents and entries are deleted for good.
    void mnuPuhastaDokClick();
    void Partneritegrupid1Click();
    void miKontaktIsikudClick();
    void mnuVolaSeisundidClick();
    // "Seaded": the company's setup parameters, read-only unless the role
    // is "ADMINN"; secrets stay masked.
    void Seaded1Click();

    // --- documents
    // Opens, makes and deletes the warehouse and cash documents in this
    // window's MDI area; the document windows install their makers there.
    warehouse::TLaduDocRouter &DocRouter() const { return *m_router; }
    // Loads both document description sets (reload: refresh the kinds held)
    // and rebuilds the two "Uus" submenus from them.
    void RebuildDocumentMenus(bool reload);
    void NewRDokMenuClick(int position);
    void NewLDokMenuClick(int position);
    // The warehouse-document finder as a cost-document chooser: the chosen
    // document opened as OpenLDokByKind opens it, or none. The finder lives
    // above this window and installs it; without it nothing is chosen.
    using TLDokChooser = std::function<warehouse::TLaduDocWindow *(TfmMainLadu &)>;
    static void InstallLDokChooser(TLDokChooser chooser);
    static bool HasLDokChooser();
    warehouse::TLaduDocWindow *ChooseAndOpenLDok();

    // The read-only level a register opens with: forced on for a user who
    // is neither the company's "ADMINN" nor its own employee.
    int AdminOrOwnReadOnly() const;

    // --- generated documents' windows
    // A generator that shows its new document in a window gives the window
    // this message: when destroyed, the window posts it with the head id it
    // leaves (0 when no document is left).
    static constexpr int DocClosedMessage = 1026;
    // Posts the message to the main window; nothing without one.
    static void PostDocClosed(int message, int headId);
    // The generator whose run is going on: the main window hands it every
    // such message. Empty while no run waits for a window.
    std::function<void(int message, int headId)> GeneratorRun;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void CreateMenus();
    void BuildMenu(TLaduMainMenu &menu, const QString &name, const struct TLaduMenuItem *rows, size_t count);
    void ShowMenu(TLaduMainMenu &menu);
    void SetVisible(const char *name, bool visible);
    void SetEnabled(const char *name, bool enabled);
    void FillWindowList();
    void CloseCompanyState();
    void OpenLinkedLDok(const QStringList &params);

    QHash<QString, QAction *> m_items;
    const TLaduMainMenu *m_activeMenu = nullptr;
    QPointer<TMessageSenderKelTs> m_messenger;
    QObject *m_hooks = nullptr;
    std::unique_ptr<warehouse::TLaduDocRouter> m_router;
    bool m_companyChoiceTried = false;
};

extern TfmMainLadu *fmMainLadu;
