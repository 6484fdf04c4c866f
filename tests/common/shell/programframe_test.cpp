// The program frame every program's main window is, offscreen and with the
// company parts of the test: the menus built from rows and the registry of
// commands, the company's opening and closing, and the links of the suite's
// other programs.

#include "common/shell/helperfun.h"
#include "common/shell/linkmessenger.h"
#include "common/shell/programframe.h"
#include "platform/ui/scripteduiservice.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace programframetest
{

// A row gives level, object name, text and command id, then where needed flags, menu group, hint
// and shortcut. A row belongs to the submenu above it that is one level higher, so the order of
// the rows is part of their meaning.
const TMenuItem kStart[] = {
    { 0, "Ssteem1", "Süsteem", "", mfSubmenu },
    { 1, "Valifirma1", "Vali firma", "Valifirma1Click" },
    { 1, "Vlju1", "Välju", "Vlju1Click" },
};

// Holds an item for each state the tests look at. Deep1 and Never1, at level 2, go into Sub1;
// Empty1, back at level 1, goes into Registrid1 again and stays without rows of its own.
const TMenuItem kCompany[] = {
    { 0, "Registrid1", "Baasa&ndmed", "", mfSubmenu, 2, "Registrid" },
    { 1, "Own1", "Oma", "OwnClick", 0, 0, "Oma käsk", "Ctrl+K" },
    { 1, "Sep1", "", "", mfSeparator },
    { 1, "Later1", "Hiljem", "LaterClick" }, // registered only after the menus are built
    { 1, "Sub1", "Alam", "", mfSubmenu },
    { 2, "Deep1", "Sügav", "OwnClick", mfHidden },
    { 2, "Never1", "Kunagi", "OwnClick", mfDisabled },
    { 1, "Empty1", "Tühi", "", mfSubmenu },
    { 1, "Fails1", "Viga", "FailsClick" },
    { 0, "miAknad", "Aknad", "", mfSubmenu, 4 },
    { 1, "Sulgekik1", "Sulge kõik", "Sulgekik1Click" },
};

// Records what the frame asks of its program: Events takes commands and company steps in the order
// they happen, Links takes the links that were run.
class TTestFrame : public TProgramFrame
{
public:
    explicit TTestFrame(TCommandRegistry &commands, TMenuStyle style = { .EmptySubmenusDisabled = true })
        : TProgramFrame(commands,
            { .ObjectName = QStringLiteral("fmTest"),
                .FallbackTitle = QStringLiteral("Test"),
                .StatusPanels = 3,
                .Menus = style })
    {
        // The constructor builds the menus, so a command has to be in the registry before the
        // frame is made for its item to be enabled. FinishFrame() gets both menus and the name of
        // a kCompany row, so it comes after the two Build() calls.
        Menus.Build(Start, QStringLiteral("mnAlgMenu"), kStart);
        Menus.Build(Company, QStringLiteral("mnFirManu"), kCompany);
        FinishFrame(Start, Company, QStringLiteral("miAknad"));
    }

    TFrameMenu Start, Company;
    QStringList Events;
    QList<std::pair<QString, QStringList>> Links;

    void ExecuteLink(const QString &command, const QStringList &lines) override
    {
        Links.append({ command, lines });
    }

protected:
    // Writing Lugeja into the entry shows that the number is already set when this hook runs: a
    // reader of 1 gives "opened 1".
    void CompanyOpened() override { Events << QStringLiteral("opened ") + QString::number(Lugeja); }
    void CompanyClosing() override { Events << QStringLiteral("closing"); }
};

class ProgramFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Turns a problem found by the scripted boxes into a failure of the running test.
        boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
        commands.RegisterFor<TTestFrame>(
            QStringLiteral("OwnClick"), [](TTestFrame &frame) { frame.Events << QStringLiteral("own"); });
        commands.RegisterFor<TTestFrame>(QStringLiteral("FailsClick"),
            [](TTestFrame &) { throw EAppError(QStringLiteral("Käsk ei õnnestunud")); });
        // The place of this line matters: OwnClick and FailsClick are registered before it and
        // their items can run, while LaterClick comes after it and leaves Later1 disabled.
        frame = std::make_unique<TTestFrame>(commands);
        commands.RegisterFor<TTestFrame>(QStringLiteral("LaterClick"), [](TTestFrame &) {});
    }

    // The company parts of a user who may open the companies in `companies`;
    // the choice takes the code asked for, or else `choice`.
    TCompanyParts parts()
    {
        // The lambdas capture the fixture and log through its frame member, so the entries go to
        // the frame held there at the time of the call.
        TCompanyParts p;
        p.Open = [this](QWidget &, const QString &code, bool automatic) -> std::optional<TOpenedCompany> {
            frame->Events << QStringLiteral("open %1 %2").arg(code).arg(automatic);
            // An empty code stands for a choice made by the user; a given code is turned to upper
            // case, so "demo2" opens DEMO2. A code that is not in companies opens nothing and
            // gives nullopt.
            const QString wanted = code.isEmpty() ? choice : code.toUpper();
            if (!companies.contains(wanted)) return std::nullopt;
            open = wanted;
            return TOpenedCompany { wanted, QStringLiteral("Firma ") + wanted, reader,
                QStringLiteral("ADMINN") };
        };
        p.Opened = [this] { frame->Events << QStringLiteral("settings"); };
        p.Close = [this] {
            // The entry is written before open is cleared, because it names the company being
            // closed.
            frame->Events << QStringLiteral("close ") + open;
            open.clear();
        };
        p.IsOpen = [this] { return !open.isEmpty(); };
        p.CommonReady = [this] { return commonReady; };
        // True only while no company is open and the common data is ready, the state in which a
        // user's one company can be opened without asking.
        p.SingleCompany = [this] { return commonReady && companies.size() == 1 && open.isEmpty(); };
        return p;
    }

    QStringList menuBarNames() const
    {
        QStringList names;
        for (QAction *a : frame->menuBar()->actions())
            names << a->objectName();
        return names;
    }

    ui::ScriptedScope boxes;
    // The frame is made with a reference to this registry, so the registry is declared before the
    // frame and destroyed after it.
    TCommandRegistry commands;
    std::unique_ptr<TTestFrame> frame;
    QStringList companies { QStringLiteral("DEMO1"), QStringLiteral("DEMO2") };
    QString choice = QStringLiteral("DEMO1");
    QString open;
    int reader = 0;
    bool commonReady = true;
};

TEST_F(ProgramFrame, TheRowsBecomeTheMenuWithTheirPlaceAndState)
{
    // Without an open company only the start menu is in the bar. The company menu is already
    // built, so it is examined through its TopItems.
    EXPECT_EQ(menuBarNames(), (QStringList { "Ssteem1" }));
    const QList<QAction *> top = frame->Company.TopItems;
    ASSERT_EQ(top.size(), 2);
    QMenu *registers = top[0]->menu();
    ASSERT_TRUE(registers);
    QStringList names;
    for (QAction *a : registers->actions())
        names << a->objectName();
    // Only the direct children are listed here; Deep1 and Never1 are counted in Sub1 further down.
    EXPECT_EQ(names, (QStringList { "Own1", "Sep1", "Later1", "Sub1", "Empty1", "Fails1" }));
    EXPECT_EQ(top[0]->property("menuGroup").toInt(), 2);
    EXPECT_EQ(top[1]->property("menuGroup").toInt(), 4);

    QAction *own = frame->Item(QStringLiteral("Own1"));
    EXPECT_EQ(own->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    EXPECT_EQ(own->toolTip(), QStringLiteral("Oma käsk"));
    // The hint goes to the tool tip alone unless the style also asks for the status bar.
    EXPECT_TRUE(own->statusTip().isEmpty());
    EXPECT_TRUE(frame->Item(QStringLiteral("Sep1"))->isSeparator());
    EXPECT_TRUE(frame->Item(QStringLiteral("Sep1"))->text().isEmpty());
    EXPECT_EQ(frame->Item(QStringLiteral("Sub1"))->menu()->actions().size(), 2);

    struct Case {
        const char *name;
        bool enabled, visible;
    };
    const Case cases[] = {
        { "Own1", true, true },
        // Its command came after the menu was built: it shows what is to come.
        { "Later1", false, true },
        // Hidden is disabled too, until the company choice shows it.
        { "Deep1", false, false },
        { "Never1", false, true },
        // A submenu no row fills offers nothing.
        { "Empty1", false, true },
        { "Sub1", true, true },
    };
    for (const Case &c : cases) {
        QAction *item = frame->Item(QString::fromLatin1(c.name));
        EXPECT_EQ(item->isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(item->isVisible(), c.visible) << c.name;
    }
    // Enabling never passes what the item can run.
    for (const char *name : { "Later1", "Never1", "Empty1", "Own1" })
        frame->Menus.SetEnabled(QLatin1String(name), true);
    // SetEnabled() with true is only a wish: Later1 had no command when it was built, Never1 is
    // marked mfDisabled and Empty1 has no rows. Own1 can run, so it follows the call in both
    // directions.
    EXPECT_FALSE(frame->Item(QStringLiteral("Later1"))->isEnabled());
    EXPECT_FALSE(frame->Item(QStringLiteral("Never1"))->isEnabled());
    EXPECT_FALSE(frame->Item(QStringLiteral("Empty1"))->isEnabled());
    frame->Menus.SetEnabled(QStringLiteral("Own1"), false);
    EXPECT_FALSE(own->isEnabled());

    // Item() throws for an unknown name, while FindItem() gives null, so code that is not sure of
    // a name uses the latter.
    EXPECT_THROW(frame->Item(QStringLiteral("Missing1")), EAppError);
}

TEST_F(ProgramFrame, TheProgramsStyleMarksTheItems)
{
    // This style does not set EmptySubmenusDisabled, so it keeps its default. That is why Empty1
    // is enabled here and disabled in the fixture's frame.
    TTestFrame second(commands, { .HintInStatusBar = true, .HintsInMenus = false });
    EXPECT_EQ(second.Item(QStringLiteral("Own1"))->statusTip(), QStringLiteral("Oma käsk"));
    EXPECT_EQ(second.Item(QStringLiteral("Registrid1"))->statusTip(), QStringLiteral("Registrid"));
    EXPECT_FALSE(second.Item(QStringLiteral("Registrid1"))->menu()->toolTipsVisible());
    EXPECT_TRUE(frame->Item(QStringLiteral("Registrid1"))->menu()->toolTipsVisible());
    // An empty submenu waits, enabled, for the items a module adds later.
    EXPECT_TRUE(second.Item(QStringLiteral("Empty1"))->isEnabled());

    // The translation is applied to the text and to the hint. The object names stay as they are in
    // the table, so the lookup by "Own1" still works.
    TTestFrame translated(commands, { .Translate = [](const QString &text) { return text.toUpper(); } });
    EXPECT_EQ(translated.Item(QStringLiteral("Own1"))->text(), QStringLiteral("OMA"));
    EXPECT_EQ(translated.Item(QStringLiteral("Own1"))->toolTip(), QStringLiteral("OMA KÄSK"));
}

TEST_F(ProgramFrame, ABrokenTableIsRefusedWhole)
{
    TFrameMenu menu;
    // New1 is free, but Own1 already belongs to the company menu: a name has to be unique in the
    // whole frame and not just in its table. The next table has the clash within itself.
    const TMenuItem twice[] = { { 0, "New1", "Uus", "OwnClick" }, { 0, "Own1", "Uuesti", "OwnClick" } };
    EXPECT_THROW(frame->Menus.Build(menu, QStringLiteral("x"), twice), EAppError);
    const TMenuItem twiceHere[] = { { 0, "New1", "Uus", "OwnClick" }, { 0, "New1", "Uuesti", "OwnClick" } };
    EXPECT_THROW(frame->Menus.Build(menu, QStringLiteral("x"), twiceHere), EAppError);
    // Below an item that is no submenu nothing can sit.
    const TMenuItem orphan[] = { { 0, "Top9", "Üla", "", mfSubmenu }, { 1, "Leaf9", "Leht", "OwnClick" },
        { 2, "Orphan9", "Orb", "OwnClick" } };
    EXPECT_THROW(frame->Menus.Build(menu, QStringLiteral("y"), orphan), EAppError);
    // The good rows before the bad one leave nothing behind either: no top item is added and none
    // of their names can be found, so a refused table does not leave half a menu.
    EXPECT_TRUE(menu.TopItems.isEmpty());
    for (const char *name : { "New1", "Top9", "Leaf9" })
        EXPECT_EQ(frame->Menus.FindItem(QLatin1String(name)), nullptr) << name;
    // Separators without a name are many, and none is found by name.
    const TMenuItem unnamed[] = { { 0, "Top8", "Üla", "", mfSubmenu }, { 1, "", "", "", mfSeparator },
        { 1, "", "", "", mfSeparator } };
    const qsizetype named = frame->Menus.Items().size();
    frame->Menus.Build(menu, QStringLiteral("z"), unnamed);
    EXPECT_EQ(menu.TopItems[0]->menu()->actions().size(), 2);
    // The two separators stand in the menu but are not among the named items, so only Top8 adds to
    // the number.
    EXPECT_EQ(frame->Menus.Items().size(), named + 1);
}

TEST_F(ProgramFrame, AnItemRunsItsCommandForTheFrameAndAFailureIsShown)
{
    frame->Item(QStringLiteral("Own1"))->trigger();
    EXPECT_EQ(frame->Events, (QStringList { "own" }));

    // The exception of the command does not get out of trigger(); its text is shown in a message
    // box, and the answer to that box has to be queued first.
    boxes->answer(ui::mrOk);
    frame->Item(QStringLiteral("Fails1"))->trigger();
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_TRUE(boxes->messages().front().text.contains(QStringLiteral("Käsk ei õnnestunud")));

    // A removed command is no longer offered to a menu built later.
    commands.Register(QStringLiteral("OwnClick"), {});
    EXPECT_FALSE(commands.Contains(QStringLiteral("OwnClick")));
    // The typed form has to notice that the function is empty before wrapping it for the frame's
    // class, since a wrapper around an empty function would itself count as a command.
    commands.RegisterFor<TTestFrame>(QStringLiteral("OwnClick"), std::function<void(TTestFrame &)>());
    EXPECT_FALSE(commands.Contains(QStringLiteral("OwnClick")));
    // The frame's own commands are there for every program.
    for (const char *id : { "Valifirma1Click", "Vlju1Click", "mnuInfoAbout1Click", "Krvuti1Click",
             "Hunnikusse1Click", "Sulgekik1Click", "Uusldineksimus1Click", "Uusinstruktsioon1Click" })
        EXPECT_TRUE(commands.Contains(QLatin1String(id))) << id;
}

TEST_F(ProgramFrame, AToolBarRunsTheItemsItShows)
{
    const char *const buttons[] = { "Own1", "-", "Later1" };
    QToolBar *bar = frame->Menus.BuildToolBar(QStringLiteral("tbMain"), buttons);
    ASSERT_EQ(bar->actions().size(), 3);
    // The button is the menu's own action and not a copy, so its enabled state and its command are
    // shared with the menu; Later1 is disabled here for the same reason as there.
    EXPECT_EQ(bar->actions()[0], frame->Item(QStringLiteral("Own1")));
    EXPECT_TRUE(bar->actions()[1]->isSeparator());
    EXPECT_FALSE(bar->actions()[2]->isEnabled());
    bar->actions()[0]->trigger();
    EXPECT_EQ(frame->Events, (QStringList { "own" }));
    const char *const unknown[] = { "Missing1" };
    // A name that is in no menu is refused with an exception and not passed over.
    EXPECT_THROW(frame->Menus.BuildToolBar(QStringLiteral("tbOther"), unknown), EAppError);
}

TEST_F(ProgramFrame, AnOpenedCompanyNamesTheWindowAndShowsItsMenuUntilItCloses)
{
    frame->SetCompanyParts(parts());
    // Set before the company is chosen, because the Open part reads it during the call and hands
    // it over as the number that ends up in Lugeja.
    reader = 1;
    ASSERT_TRUE(frame->SelectCompany(QString(), false));
    // The title is the company's code, a hyphen and its name, then " :: " and the program's own
    // title.
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("DEMO1-Firma DEMO1 :: ") + frame->AppTitle);
    EXPECT_EQ(frame->StatusText(1), QStringLiteral("Firma DEMO1"));
    EXPECT_EQ(frame->ActiveMainMenu(), &frame->Company);
    EXPECT_EQ(menuBarNames(), (QStringList { "Registrid1", "miAknad" }));
    EXPECT_EQ(frame->Lugeja, 1);
    // "open  0" has two blanks because the code between them is empty; the 0 says that the opening
    // was not automatic.
    EXPECT_EQ(frame->CompanyRole, QStringLiteral("ADMINN"));
    // The main data module's windows load theirs before the program's part.
    EXPECT_EQ(frame->Events, (QStringList { "open  0", "settings", "opened 1" }));

    // "Vali firma": the program's part, the company and then the new choice.
    frame->Events.clear();
    choice = QStringLiteral("NONE");
    frame->Item(QStringLiteral("Valifirma1"))->trigger();
    // The old company is closed before the new choice is made. NONE is not among the companies, so
    // the choice fails and the frame is left without one, with title, status text, number and role
    // reset.
    EXPECT_EQ(frame->Events, (QStringList { "closing", "close DEMO1", "open  0" }));
    EXPECT_EQ(frame->ActiveMainMenu(), &frame->Start);
    EXPECT_EQ(frame->windowTitle(), frame->AppTitle);
    EXPECT_EQ(frame->StatusText(1), QStringLiteral("firma pole aktiivne"));
    EXPECT_EQ(frame->Lugeja, 0);
    EXPECT_TRUE(frame->CompanyRole.isEmpty());
}

TEST_F(ProgramFrame, APanelOrderOfItsOwnPutsTheCompanyWhereTheProgramSays)
{
    // The company first and the messages in the room left, as one program
    // has them; the frame's own texts go to that panel too.
    class TCompanyFirst : public TProgramFrame
    {
    public:
        explicit TCompanyFirst(TCommandRegistry &commands)
            : TProgramFrame(
                commands, { .StatusPanels = 3, .CompanyPanel = 0, .StretchPanel = 1, .FirstPanelWidth = 250 })
        {
        }
    };
    TCommandRegistry own;
    TCompanyFirst first(own);
    first.SetCompanyParts(parts());
    EXPECT_EQ(first.StatusPanels[0]->minimumWidth(), 250);
    // Panel 1 shows the company in the fixture's frame. A text put there now would be overwritten
    // if opening a company wrote to a fixed panel and not to CompanyPanel.
    first.SetStatusText(1, QStringLiteral("teade"));
    ASSERT_TRUE(first.SelectCompany(QStringLiteral("demo2"), true));
    EXPECT_EQ(first.StatusText(0), QStringLiteral("Firma DEMO2"));
    EXPECT_EQ(first.StatusText(1), QStringLiteral("teade"));
    first.CloseCompany();
    EXPECT_EQ(first.StatusText(0), QStringLiteral("firma pole aktiivne"));

    first.resize(900, 600);
    first.show();
    // The panels get their real widths only when the layout has run, so the window is shown and
    // its events are processed before they are compared.
    QApplication::processEvents();
    EXPECT_GT(first.StatusPanels[1]->width(), first.StatusPanels[2]->width());
    first.hide();
}

TEST_F(ProgramFrame, AChildThatStaysKeepsTheCompanyOpen)
{
    frame->SetCompanyParts(parts());
    ASSERT_TRUE(frame->SelectCompany(QStringLiteral("demo2"), true));
    // A window that refuses to close: its user keeps it.
    class TStays : public QWidget
    {
    protected:
        // Ignoring the event makes Qt's close() return false and leaves the window where it is.
        void closeEvent(QCloseEvent *event) override { event->ignore(); }
    };
    frame->ShowMdiChild(new TStays);
    frame->Events.clear();
    frame->ChooseCompany();
    // The child windows are asked before anything else. With one refusing, neither the program's
    // closing step nor the Close part has run, and no new company is asked for.
    EXPECT_TRUE(frame->Events.isEmpty());
    EXPECT_EQ(open, QStringLiteral("DEMO2"));
    EXPECT_EQ(frame->MdiArea->subWindowList().size(), 1);
}

TEST_F(ProgramFrame, ALinkOpensItsCompanyWhenNoneIsOpenAndRunsOnlyInIt)
{
    QTemporaryDir links;
    // The folder is set before the messenger is made, and the messenger before the new frame, so
    // the frame starts with both in place and the test works in a folder of its own.
    TMessageSenderKelTs::SetLinkFolder(links.path());
    auto messenger = std::make_unique<TMessageSenderKelTs>();
    frame = std::make_unique<TTestFrame>(commands);
    frame->SetCompanyParts(parts());

    // Before the common database is connected the link waits.
    commonReady = false;
    // The link holds the company DEMO2, the command KANNE and, after the question mark, parameters
    // parted by &, which arrive as the two lines KANDE_NR=5 and X=1.
    frame->OnLinkReceived(QStringLiteral("RASTEL"), QStringLiteral("DEMO2"),
        QStringLiteral("kelbrin:TEST/DEMO2/KANNE?KANDE_NR=5&X=1"));
    // Running the event loop shows that the link is really held back until the common data is
    // ready, and not merely delayed to the next event.
    QApplication::processEvents();
    EXPECT_TRUE(frame->Links.isEmpty());
    EXPECT_FALSE(frame->PendingLink.isEmpty());

    commonReady = true;
    frame->OnAppIdle();
    // The fixture's choice is still DEMO1, so DEMO2 can only have come from the link. The company
    // is open before the command runs.
    EXPECT_EQ(open, QStringLiteral("DEMO2"));
    ASSERT_EQ(frame->Links.size(), 1);
    EXPECT_EQ(frame->Links[0].first, QStringLiteral("KANNE"));
    EXPECT_EQ(frame->Links[0].second, (QStringList { "KANDE_NR=5", "X=1" }));
    EXPECT_EQ(frame->LinkSenderProgram, QStringLiteral("RASTEL"));

    // A link of another company than the open one is not this window's.
    frame->OnLinkReceived(QString(), QString(), QStringLiteral("kelbrin:TEST/DEMO1/KANNE?KANDE_NR=6"));
    QApplication::processEvents();
    EXPECT_EQ(frame->Links.size(), 1);

    // Taken down in the reverse order of their making. The folder setting belongs to the class and
    // outlives this test, so it is cleared before the temporary folder is removed.
    frame.reset();
    messenger.reset();
    TMessageSenderKelTs::SetLinkFolder(QString());
}

TEST_F(ProgramFrame, TheOneCompanyOfAUserOpensOnceAtTheFirstIdleMoment)
{
    companies = { QStringLiteral("DEMO1") };
    frame->SetCompanyParts(parts());
    frame->OnAppIdle();
    EXPECT_EQ(open, QStringLiteral("DEMO1"));
    frame->CloseCompany();
    // The conditions for opening the one company hold again after the close, but the second idle
    // moment must not reopen what has just been closed.
    frame->OnAppIdle();
    EXPECT_TRUE(open.isEmpty());
    // The blank in the filter keeps "opened 0" out. The entry left has no code and a 1 for
    // automatic, and it appears once although OnAppIdle() ran twice.
    EXPECT_EQ(frame->Events.filter(QStringLiteral("open ")), (QStringList { "open  1" }));
}

TEST_F(ProgramFrame, WithoutCompanyPartsNothingOpens)
{
    // A frame that was given no company parts answers false and does not call an empty function;
    // the idle moment after it likewise changes nothing.
    EXPECT_FALSE(frame->SelectCompany(QStringLiteral("DEMO1"), true));
    frame->OnAppIdle();
    EXPECT_EQ(frame->ActiveMainMenu(), &frame->Start);
    EXPECT_TRUE(frame->Events.isEmpty());
}

} // namespace programframetest
