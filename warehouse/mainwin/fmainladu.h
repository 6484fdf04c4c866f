#pragma once

#include "common/shell/programframe.h"

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace warehouse
{
class TLaduDocRouter;
class TLaduDocWindow;
} // namespace warehouse

// The main window of the warehouse program: an MDI frame with the menu
// before a company is open, the full warehouse menu and the menu of the
// picture-maintenance role; it chooses and closes the company, switches the
// menus by the company's settings and the user's role, paints its
// background and takes links from the suite's other programs.
class TfmMainLadu : public TProgramFrame
{
    Q_OBJECT
public:
    // Needs no database connection: it is made before the sign-in.
    explicit TfmMainLadu(QWidget *owner = nullptr);
    ~TfmMainLadu() override;

    // Norvic's commands by the ids of its menu rows: the window's own, the
    // frame's and those of the libraries above it (articles, documents,
    // reports), which the program's start registers before the window is
    // made (InstallCommand). An item whose command is not registered then
    // stays disabled whatever the company allows.
    static TCommandRegistry &Commands();
    using TCommand = std::function<void(TfmMainLadu &)>;
    static void InstallCommand(const QString &handler, TCommand command);
    static bool RunsHandler(const QString &handler) { return Commands().Contains(handler); }
    // A link command whose work lives above this window (the designed
    // reports' "LAOARUANNE" and "KASSAARUANNE"): ExecuteLink brings the
    // window to the front and hands it the link's name=value lines.
    using TLinkHandler = std::function<void(TfmMainLadu &, const QStringList &)>;
    static void InstallLinkHandler(const QString &command, TLinkHandler handler);

    // The start menu, the full menu and the picture-maintenance role's.
    TFrameMenu AlgMenu, MainMenu1, MainMenuDovavIvizarize;

    bool FReadOnly = false;
    bool FArticlesReadOnly = false;
    bool FPictureRole = false;

    void LoadBackground();
    void SetMainMenu();
    // Shows and enables the items of the full menu by the open company's
    // settings, the role and the read-only flag.
    void ApplyCompanySwitches();
    // A command of another program with its name=value lines: "LDOK" opens
    // the newest version of the document DOK_NR of the type DOK_TYYP; any
    // other command is shown as an unknown one.
    void ExecuteLink(const QString &command, const QStringList &params) override;

    // --- commands
    void Loendadokmendiread1Click();
    void mnuAknadKohakutiClick();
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
    void CompanyOpened() override;
    void CompanyClosing() override;
    bool event(QEvent *event) override;

private:
    void SetVisible(const char *name, bool visible);
    void SetEnabled(const char *name, bool enabled);
    void OpenLinkedLDok(const QStringList &params);

    std::unique_ptr<warehouse::TLaduDocRouter> m_router;
};

extern TfmMainLadu *fmMainLadu;
