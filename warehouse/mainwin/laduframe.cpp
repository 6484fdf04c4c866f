/*
 * Keeps what the main window lends to the libraries beneath it: the command registry, the link
 * handlers and one document chooser, held in function-local statics so that they can be filled
 * before a window exists. The constructor publishes the frame in fmMainLadu and makes its document
 * router; the destructor withdraws it. A closing document window reaches the running generator
 * through PostDocClosed, which queues an event that event() hands to GeneratorRun.
 */
#include "warehouse/mainwin/laduframe.h"

#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/docrouter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>

TLaduFrame *fmMainLadu = nullptr;

namespace
{

QHash<QString, TLaduFrame::TLinkHandler> &installedLinkHandlers()
{
    static QHash<QString, TLaduFrame::TLinkHandler> handlers;
    return handlers;
}

TLaduFrame::TLDokChooser &installedLDokChooser()
{
    static TLaduFrame::TLDokChooser chooser;
    return chooser;
}

// A posted application message and its argument, as a generated document's
// window leaves them.
class TLaduDocClosedEvent : public QEvent
{
public:
    static QEvent::Type Type()
    {
        // Registered once and then kept: the event posted and the test in event() must use the
        // same number.
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    TLaduDocClosedEvent(int message, int headId)
        : QEvent(Type())
        , Message(message)
        , HeadId(headId)
    {
    }
    const int Message;
    const int HeadId;
};

} // namespace

TLaduFrame::TLaduFrame(const TLook &look, QWidget *owner)
    : TProgramFrame(Commands(), look, owner)
{
    fmMainLadu = this;
    // The router gets a function, not the flag's value, so that it can read FReadOnly as it stands
    // when it asks.
    m_router = std::make_unique<warehouse::TLaduDocRouter>(MdiArea, [this] { return FReadOnly; });
}

TLaduFrame::~TLaduFrame()
{
    if (fmMainLadu == this) fmMainLadu = nullptr;
}

TCommandRegistry &TLaduFrame::Commands()
{
    static TCommandRegistry commands;
    return commands;
}

void TLaduFrame::InstallCommand(const QString &handler, TCommand command)
{
    Commands().RegisterFor<TLaduFrame>(handler, std::move(command));
}

void TLaduFrame::InstallLinkHandler(const QString &command, TLinkHandler handler)
{
    // An empty handler removes the entry, so RunInstalledLink does not find one that cannot be
    // called.
    if (handler)
        installedLinkHandlers().insert(command, std::move(handler));
    else
        installedLinkHandlers().remove(command);
}

bool TLaduFrame::RunInstalledLink(const QString &command, const QStringList &params)
{
    const auto installed = installedLinkHandlers().constFind(command);
    if (installed == installedLinkHandlers().constEnd()) return false;
    BringAppToFront();
    (*installed)(*this, params);
    return true;
}

void TLaduFrame::InstallLDokChooser(TLDokChooser chooser)
{
    installedLDokChooser() = std::move(chooser);
}

bool TLaduFrame::HasLDokChooser()
{
    return static_cast<bool>(installedLDokChooser());
}

warehouse::TLaduDocWindow *TLaduFrame::ChooseAndOpenLDok()
{
    return installedLDokChooser() ? installedLDokChooser()(*this) : nullptr;
}

void TLaduFrame::PostDocClosed(int message, int headId)
{
    // Queued, not called: the closing window finishes its own destruction before the generator
    // hears of it. Qt owns the event from here on.
    if (fmMainLadu) QCoreApplication::postEvent(fmMainLadu, new TLaduDocClosedEvent(message, headId));
}

bool TLaduFrame::event(QEvent *event)
{
    if (event->type() == TLaduDocClosedEvent::Type()) {
        const auto *closed = static_cast<TLaduDocClosedEvent *>(event);
        // A copy: the generator may end its run, and so clear the handler,
        // while it handles the message.
        if (auto run = GeneratorRun) {
            try {
                run(closed->Message, closed->HeadId);
            } catch (...) {
                ui::showCurrentException();
            }
        }
        // The message counts as handled even when no generator waits for it.
        return true;
    }
    return TProgramFrame::event(event);
}
