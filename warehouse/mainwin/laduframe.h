#pragma once

#include "common/shell/programframe.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace warehouse
{
class TLaduDocRouter;
class TLaduDocWindow;
} // namespace warehouse

// What the warehouse windows take from Norvic's main window. The window
// itself, with its menus and its own commands, is the program's and sits
// above every warehouse library; it derives from this, so that a library
// registers its commands, opens documents through the router and reads the
// company's read-only flags without knowing the program.
class TLaduFrame : public TProgramFrame
{
    Q_OBJECT
public:
    ~TLaduFrame() override;

    // Norvic's commands by the ids of its menu rows. A library registers
    // its own (InstallCommand) before the window builds its menus; an item
    // whose command is not registered then stays disabled whatever the
    // company allows.
    static TCommandRegistry &Commands();
    using TCommand = std::function<void(TLaduFrame &)>;
    static void InstallCommand(const QString &handler, TCommand command);
    static bool RunsHandler(const QString &handler) { return Commands().Contains(handler); }
    // A link command whose work lives in a library (the designed reports'
    // "LAOARUANNE" and "KASSAARUANNE"): the window's ExecuteLink brings the
    // program to the front and hands it the link's name=value lines.
    using TLinkHandler = std::function<void(TLaduFrame &, const QStringList &)>;
    static void InstallLinkHandler(const QString &command, TLinkHandler handler);

    // The open company's flags: nothing may be changed, or the articles
    // may not (both false while no company is open).
    bool FReadOnly = false;
    bool FArticlesReadOnly = false;

    // Opens, makes and deletes the warehouse and cash documents in this
    // window's MDI area; the document windows install their makers there.
    warehouse::TLaduDocRouter &DocRouter() const { return *m_router; }
    // Loads both document description sets (reload: refresh the kinds held)
    // and rebuilds the menus made of them.
    virtual void RebuildDocumentMenus(bool reload) = 0;

    // The warehouse-document finder as a cost-document chooser: the chosen
    // document opened as OpenLDokByKind opens it, or none. The finder
    // installs it; without it nothing is chosen.
    using TLDokChooser = std::function<warehouse::TLaduDocWindow *(TLaduFrame &)>;
    static void InstallLDokChooser(TLDokChooser chooser);
    static bool HasLDokChooser();
    warehouse::TLaduDocWindow *ChooseAndOpenLDok();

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
    TLaduFrame(const TLook &look, QWidget *owner);
    // Runs the handler a library installed for the link's command; false
    // when there is none.
    bool RunInstalledLink(const QString &command, const QStringList &params);
    bool event(QEvent *event) override;

private:
    std::unique_ptr<warehouse::TLaduDocRouter> m_router;
};

// Norvic's main window while there is one.
extern TLaduFrame *fmMainLadu;
