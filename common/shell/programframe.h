#pragma once

#include "common/shell/mdibackground.h"
#include "common/shell/menutable.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class TMainWindowHooks;
class TMessageSenderKelTs;

// The company a user chose and the program opened.
struct TOpenedCompany {
    QString Code; // trimmed
    QString Name;
    int Reader = 0; // the user's reader flag in it (LUGEJA)
    QString Role; // the user's role in it, trimmed
    int ClientManager = 0; // the user's client-manager flag in it (KLIENDIHALDUR)
    QString RoleId = {}; // the id of that role
};

// How a main window chooses, opens and closes a company: the main data
// module gives these (the frame sits below it). An empty part does nothing
// and answers no.
struct TCompanyParts {
    // Lets the user choose a company (a code or automatic takes a single
    // match without asking) and opens it; none when no company was opened.
    std::function<std::optional<TOpenedCompany>(QWidget &owner, const QString &code, bool automatic)> Open;
    // After the frame took the company: what the main data module's windows
    // load for it.
    std::function<void()> Opened;
    std::function<void()> Close;
    std::function<bool()> IsOpen;
    // The common database is connected: links wait for it.
    std::function<bool()> CommonReady;
    // The user may open exactly one company and none is open yet.
    std::function<bool()> SingleCompany;
};

// The main window every program of the suite is: an MDI frame with a start
// menu before a company is open and a company menu while one is, the status
// panels, the application's message hook, links from the suite's other
// programs and the choice and close of the company. A program derives its
// frame from this, builds its menus from its tables with the commands of its
// registry and adds only what is its own.
//
// The frame registers the commands every program has under these ids:
// "Valifirma1Click", "Vlju1Click", "mnuInfoAbout1Click", "Krvuti1Click",
// "Hunnikusse1Click", "Sulgekik1Click", "Uusldineksimus1Click",
// "Uusinstruktsioon1Click".
class TProgramFrame : public QMainWindow
{
    Q_OBJECT
public:
    struct TLook {
        QString ObjectName = {};
        // The caption when the application has no title yet.
        QString FallbackTitle = {};
        // [0] the signed-in user, then the open company's panel, then empty
        // ones; the stretching one takes the room left (-1: the last).
        int StatusPanels = 2;
        int CompanyPanel = 1;
        int StretchPanel = -1;
        int FirstPanelWidth = 200;
        // Asked before the window closes; no closes nothing.
        QString QuitQuestion = QStringLiteral("Kas soovid töö lõpetada?");
        TMenuStyle Menus = {};
    };
    // Needs no database connection: it is made before the sign-in.
    TProgramFrame(TCommandRegistry &commands, const TLook &look, QWidget *owner = nullptr);
    ~TProgramFrame() override;

    TBackgroundMdiArea *MdiArea = nullptr;
    QList<QLabel *> StatusPanels;
    void SetStatusText(int panel, const QString &text);
    QString StatusText(int panel) const;

    TMenuSet Menus;
    // The item of that name in any menu; EAppError when there is none.
    QAction *Item(const QString &name) const { return Menus.Item(name); }
    const TFrameMenu *ActiveMainMenu() const { return Menus.Active(); }
    void ShowMainMenu(const TFrameMenu &menu);

    // The application title when the window was made; captions build on it.
    QString AppTitle;
    // The open company's reader flag; 0 while none is open.
    int Lugeja = 0;
    // The role the open company was opened in ("ADMINN" changes settings).
    QString CompanyRole;
    // All the opening said of the open company; empty while none is open.
    TOpenedCompany OpenedCompany;
    QString PendingLink, LinkSenderProgram, LinkSenderCompany;

    void SetCompanyParts(TCompanyParts parts) { m_company = std::move(parts); }
    virtual bool SelectCompany(const QString &code, bool automatic);
    void CloseCompany();
    // Closes the windows and the open company and lets the user choose.
    void ChooseCompany();

    // A link the messenger took; by default kept for the idle work.
    virtual void OnLinkReceived(
        const QString &senderProgram, const QString &senderCompany, const QString &link);
    // The idle work: a pending link, else the one company a user may open.
    // The start runs it once the message loop runs.
    virtual void OnAppIdle();
    // A link's command and its name=value lines; by default shown in a box.
    virtual void ExecuteLink(const QString &command, const QStringList &lines);
    void BringAppToFront();

    // Closes every child window from the last to the first; true when none
    // is left.
    bool CloseAllMdiChildren();
    // Shows a child in the window state of the active child (normal when
    // there is none or it is minimised).
    virtual void ShowMdiChild(QWidget *form);

    // Runs when the window goes, the last registered first: what others
    // installed for the window's life.
    void AtDestruction(std::function<void()> undo) { m_atDestruction.push_back(std::move(undo)); }

protected:
    // The program's own part of a company's opening, after the frame showed
    // the company menu, and of its closing, before the company closes.
    virtual void CompanyOpened() { }
    virtual void CompanyClosing() { }
    // Ends the frame's making: the menus shown before and while a company
    // is open, the window list in the menu of that name, the start menu
    // shown and the remembered placement.
    void FinishFrame(const TFrameMenu &startMenu, const TFrameMenu &companyMenu, const QString &windowMenu);

    void closeEvent(QCloseEvent *event) override;

    TMainWindowHooks *Hooks = nullptr;
    QPointer<TMessageSenderKelTs> Messenger;

private:
    void OnActiveFormChange();

    QString m_quitQuestion;
    int m_companyPanel = 1;
    TCompanyParts m_company;
    const TFrameMenu *m_startMenu = nullptr;
    const TFrameMenu *m_companyMenu = nullptr;
    std::vector<std::function<void()>> m_atDestruction;
    bool m_companyChoiceTried = false;
};
