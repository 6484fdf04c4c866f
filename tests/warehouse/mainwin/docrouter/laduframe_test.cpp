// The main window as a warehouse library sees it, made without the program:
// the one frame the libraries reach, a generated document's message handed
// to the generator waiting for it, and the link commands a library installs.

#include "common/shell/helperfun.h"
#include "platform/ui/scripteduiservice.h"
#include "warehouse/mainwin/laduframe.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

namespace laduframetest
{

// The program's part reduced to what the base leaves open: the links no
// library handles are written down.
class TTestLaduFrame : public TLaduFrame
{
public:
    TTestLaduFrame()
        : TLaduFrame({ .ObjectName = QStringLiteral("fmTestLadu") }, nullptr)
    {
    }
    void RebuildDocumentMenus(bool) override { }
    void ExecuteLink(const QString &command, const QStringList &lines) override
    {
        if (!RunInstalledLink(command, lines)) Unhandled << command;
    }
    QStringList Unhandled;
};

void deliverPosted()
{
    QCoreApplication::sendPostedEvents();
}

TEST(LaduFrame, IsTheOneFrameTheLibrariesReachWhileItLives)
{
    EXPECT_EQ(fmMainLadu, nullptr);
    {
        TTestLaduFrame frame;
        EXPECT_EQ(fmMainLadu, &frame);
        EXPECT_FALSE(frame.FReadOnly);
        EXPECT_FALSE(frame.FArticlesReadOnly);
    }
    EXPECT_EQ(fmMainLadu, nullptr);
    // A window that posts its message after the frame went posts nothing.
    TLaduFrame::PostDocClosed(TLaduFrame::DocClosedMessage, 5);
    deliverPosted();
}

// The waiting generator gets each message once, in the order posted; one
// that ends its run while it handles a message, and so clears the handler,
// gets no later one; a generator's error is shown and ends nothing.
TEST(LaduFrame, HandsAGeneratedDocumentsMessageToTheWaitingGenerator)
{
    ui::ScriptedScope boxes;
    TTestLaduFrame frame;
    QList<std::pair<int, int>> got;
    TLaduFrame::PostDocClosed(TLaduFrame::DocClosedMessage, 7);
    deliverPosted(); // nobody waits: dropped
    frame.GeneratorRun = [&](int message, int headId) {
        got.append({ message, headId });
        if (headId == 0) frame.GeneratorRun = nullptr;
    };
    TLaduFrame::PostDocClosed(TLaduFrame::DocClosedMessage, 11);
    TLaduFrame::PostDocClosed(TLaduFrame::DocClosedMessage, 0);
    TLaduFrame::PostDocClosed(TLaduFrame::DocClosedMessage, 12);
    deliverPosted();
    EXPECT_EQ(got,
        (QList<std::pair<int, int>> {
            { TLaduFrame::DocClosedMessage, 11 }, { TLaduFrame::DocClosedMessage, 0 } }));
    EXPECT_FALSE(frame.GeneratorRun);

    frame.GeneratorRun = [](int, int) { throw EAppError(QStringLiteral("Koostamine katkes")); };
    TLaduFrame::PostDocClosed(TLaduFrame::DocClosedMessage, 13);
    deliverPosted();
    EXPECT_EQ(boxes->texts(), QStringList { QStringLiteral("Koostamine katkes") });
}

TEST(LaduFrame, RunsTheLinkCommandsALibraryInstalled)
{
    TTestLaduFrame frame;
    TLaduFrame *ranOn = nullptr;
    QStringList lines;
    TLaduFrame::InstallLinkHandler(QStringLiteral("LAOARUANNE"), [&](TLaduFrame &main, const QStringList &l) {
        ranOn = &main;
        lines = l;
    });
    frame.ExecuteLink(QStringLiteral("LAOARUANNE"), { QStringLiteral("ARU_KOOD=K1") });
    EXPECT_EQ(ranOn, &frame);
    EXPECT_EQ(lines, QStringList { QStringLiteral("ARU_KOOD=K1") });

    // An empty handler takes the command back.
    TLaduFrame::InstallLinkHandler(QStringLiteral("LAOARUANNE"), {});
    frame.ExecuteLink(QStringLiteral("LAOARUANNE"), {});
    EXPECT_EQ(frame.Unhandled, QStringList { QStringLiteral("LAOARUANNE") });
}

} // namespace laduframetest
