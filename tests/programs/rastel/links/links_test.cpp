/*
 * Tests how the main window receives, carries out and sends links between programs, with real
 * processes on the other side. A link goes from a peer process to the messenger, waits as the
 * window's pending link and is carried out in an idle pass, so the tests run the event loop before
 * they look at the result. The fixture puts recording launchers in place of the real ones, and
 * what would have been opened is read from m_launched. Folders, launchers, allowed programs and
 * the application title are shared by the whole process, so each test sets up what it needs and
 * restores it at the end.
 */
#include "programs/rastel/mainwin/fmain.h"

#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/linkmessenger.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/installation.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

namespace
{

QString peerPath()
{
    return testsupport::builtFile("LINKS_PEER_PATH");
}

QString selfPath()
{
    return QCoreApplication::applicationFilePath();
}

// The program this test runs as, to the other programs.
const QString Self = QStringLiteral("test_programs");

// A second program of the suite: a links_peer process.
class Peer
{
public:
    // The peer's error output goes straight to the output of the test, while its standard output
    // stays here to be read line by line.
    Peer() { m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel); }
    // A test that ends early through an ASSERT still leaves no peer process behind.
    ~Peer() { stop(); }

    // The program is a parameter because the peer can also run as a copy under another name. The
    // result is true only once the peer has reported ready, so a link sent after that finds it
    // listening.
    bool receive(const QString &folder, const QString &exe)
    {
        m_process.start(exe, { "receive", folder, selfPath(), QString() });
        return nextLine() == "READY";
    }

    // Sends one link and waits for the end while this process takes it.
    QString send(const QString &folder, const QString &company, const QString &text)
    {
        m_process.start(peerPath(), { "send", folder, selfPath(), Self, company, text, "0" });
        // The sender needs this process to take the link while it waits for its result, so the
        // events are kept running here. A blocking wait for the process would hold them up.
        QEventLoop loop;
        QObject::connect(&m_process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(15000, &loop, &QEventLoop::quit);
        // The signal is connected after the start, so a process that has already ended would never
        // quit the loop. Without this test such a case would last the full 15 seconds.
        if (m_process.state() != QProcess::NotRunning) loop.exec();
        return nextLine();
    }

    // Gives the next whole line without its line end, or an empty text when the time runs out or
    // the process ends without one. The time covers the whole call: with 10000 ms allowed and 4000
    // gone, the next wait lasts at most 6000.
    QString nextLine(int ms = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        // Lines already buffered are taken first, so the output of a process that has ended can
        // still be read.
        while (!m_process.canReadLine()) {
            if (timer.elapsed() > ms || !m_process.waitForReadyRead(int(ms - timer.elapsed())))
                return QString();
        }
        return QString::fromUtf8(m_process.readLine()).chopped(1);
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning) return;
        // Closing the input gives the peer 5 seconds to leave by itself before it is killed.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

private:
    QProcess m_process;
};

// One call of a launcher. A missing parameter list and an empty one both leave params empty, so
// hadList keeps them apart.
struct Launch {
    QString command;
    QStringList params;
    bool hadList = false;
};

// An installation where ADMIN may open AB and BC and RAAMAT only AB; a
// messenger of the program announced in a folder of the test's own, and the
// main window taking its links.
class Links : public testing::Test
{
public:
    static void SetUpTestSuite()
    {
        s_installation = std::make_unique<companytest::Installation>();
        s_installation->addCompany(QStringLiteral("AB"), QStringLiteral("ab.fdb"));
        s_installation->addCompany(QStringLiteral("BC"), QStringLiteral("bc.fdb"));
        // This leaves RAAMAT with a single company, which the test of the automatic choice depends
        // on.
        s_installation->commonSql(
            QStringLiteral("DELETE FROM KAS_FIRMAD WHERE KAS_KOOD = 'RAAMAT' AND FIR_KOOD <> 'AB'"));
    }
    static void TearDownTestSuite() { s_installation.reset(); }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_links.isValid() && m_programs.isValid());
        // Folders and allowed programs are set before the messenger is created, so that it starts
        // in the test's own folders and does not meet programs running elsewhere on the machine.
        TMessageSenderKelTs::SetLinkFolder(m_links.path());
        TMessageSenderKelTs::SetProgramFolder(m_programs.path());
        TMessageSenderKelTs::SetAllowedPrograms({ peerPath() });
        m_messenger = std::make_unique<TMessageSenderKelTs>();
        ASSERT_EQ(TMessageSenderKelTs::Instance(), m_messenger.get());
        m_title = ui::applicationTitle();
        // The flag is static and would carry over from an earlier test. Left true, it would keep
        // the automatic company choice from happening.
        TfmMain::FirstIdleDone = false;
        TfmMain::ClearLinkLaunchers();
        // Every command of the window's table gets a launcher that only writes down its call. A
        // null list is recorded as empty with hadList false.
        for (const QString &command : TfmMain::LinkCommands())
            TfmMain::RegisterLinkLauncher(
                command, [this](TfmMain &, const QString &c, const QStringList *params) {
                    m_launched.push_back({ c, params ? *params : QStringList(), params != nullptr });
                });
    }

    void TearDown() override
    {
        // The window goes first because it uses the data module and the messenger. The global
        // pointer is cleared before the module it points to is destroyed.
        m_main.reset();
        dmTolvarMainData = nullptr;
        m_dm.reset();
        m_messenger.reset();
        TfmMain::ClearLinkLaunchers();
        TfmMain::OpenEntryByNumberLauncher = {};
        TfmMain::IdleRefresh = {};
        TMessageSenderKelTs::SetLinkFolder(QString());
        TMessageSenderKelTs::SetProgramFolder(QString());
        TMessageSenderKelTs::ResetAllowedPrograms();
        // The window puts the open company into the title.
        ui::setApplicationTitle(m_title);
    }

    // The company count is given by the caller and not read from the rights, so it has to agree
    // with them: 2 for ADMIN, 1 for RAAMAT. Call this before makeMain, so that the first idle pass
    // finds the user signed in.
    void signIn(const QString &user, const QString &role, int allowedCompanies)
    {
        m_dm = s_installation->signIn(user, role);
        m_dm->UserPassword = QStringLiteral("x");
        m_dm->AllowedCompanyCount = allowedCompanies;
        dmTolvarMainData = m_dm.get();
    }

    // The fixture owns the window, and the reference is good until TearDown.
    TfmMain &makeMain()
    {
        m_main = std::make_unique<TfmMain>();
        return *m_main;
    }

    // The idle pass has run when no link is pending any more.
    bool linkTaken()
    {
        // This is true at once if no link ever arrived, so callers first check the sender's result
        // to know that one was delivered.
        return QTest::qWaitFor([this] { return m_main->FPendingLink.isEmpty(); }, 10000);
    }

    QString folder() const { return m_links.path(); }

    static std::unique_ptr<companytest::Installation> s_installation;
    QTemporaryDir m_links, m_programs;
    std::unique_ptr<TMessageSenderKelTs> m_messenger;
    std::unique_ptr<TdmTolvarMainData> m_dm;
    std::unique_ptr<TfmMain> m_main;
    std::vector<Launch> m_launched;
    QString m_title;
};

std::unique_ptr<companytest::Installation> Links::s_installation;

// The link is written loosely on purpose: a "kelbrin:" prefix, small letters in company and
// command, and a parameter beginning with "!". The launcher gets PAEVARAAMAT with KONTO and
// PERIOOD, while !LINK_TIITEL is not handed on.
TEST_F(Links, ALinkFromAnotherProgramReachesItsLauncherWithTheParameters)
{
    signIn("ADMIN", "ADMINN", 2);
    TfmMain &main = makeMain();
    ASSERT_EQ(main.LinkMessenger(), m_messenger.get());
    ASSERT_TRUE(main.SelectCompany(QStringLiteral("ab"), true));
    ASSERT_EQ(m_messenger->Company(), "AB");

    Peer sender;
    EXPECT_EQ(sender.send(folder(), "AB",
                  "kelbrin:TEST_PROGRAMS/ab/paevaraamat?KONTO=1000&!LINK_TIITEL=Päevaraamat&PERIOOD=jaanuar"),
        "RESULT 0 1");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_launched.empty(); }, 10000));
    ASSERT_EQ(m_launched.size(), 1u);
    EXPECT_EQ(m_launched[0].command, "PAEVARAAMAT");
    EXPECT_EQ(m_launched[0].params, (QStringList { "KONTO=1000", "PERIOOD=jaanuar" }));
    EXPECT_TRUE(m_launched[0].hadList);
    EXPECT_EQ(main.FLinkSenderProgram, "LINKS_PEER");
    EXPECT_TRUE(main.FPendingLink.isEmpty());
}

// The peer runs from its build folder, outside the test's program folder. Once the allowed list is
// reset, its link is refused in the messenger and no pending link or sender name reaches the
// window.
TEST_F(Links, AProgramOutsideTheSuiteIsRefusedBeforeTheWindowSeesItsLink)
{
    signIn("ADMIN", "ADMINN", 2);
    TfmMain &main = makeMain();
    ASSERT_TRUE(main.SelectCompany(QStringLiteral("AB"), true));
    // Only the suite's programs in the program folder are allowed now.
    TMessageSenderKelTs::ResetAllowedPrograms();

    Peer sender;
    EXPECT_EQ(sender.send(folder(), "AB", "TEST_PROGRAMS/AB/PAEVARAAMAT?KONTO=1000"), "RESULT 0 0");
    // Gives a wrongly accepted link the time to be carried out before the checks that nothing
    // happened.
    QTest::qWait(300);
    EXPECT_GE(m_messenger->RefusedCount(), 1);
    EXPECT_TRUE(main.FPendingLink.isEmpty());
    EXPECT_TRUE(main.FLinkSenderProgram.isEmpty());
    EXPECT_TRUE(m_launched.empty());
}

TEST_F(Links, OfTwoLinksBeforeAnIdleMomentOnlyTheSecondIsCarriedOut)
{
    signIn("ADMIN", "ADMINN", 2);
    TfmMain &main = makeMain();
    ASSERT_TRUE(main.SelectCompany(QStringLiteral("AB"), true));
    // With the idle pass held, both links arrive before either can run. The second overwrites the
    // first, as there is room for one pending link.
    main.HoldIdle(true);
    Peer first, second;
    EXPECT_EQ(first.send(folder(), "AB", "TEST_PROGRAMS/AB/PAEVARAAMAT?A=1"), "RESULT 0 1");
    EXPECT_EQ(second.send(folder(), "AB", "TEST_PROGRAMS/AB/PEARAAMAT?B=2"), "RESULT 0 1");
    EXPECT_EQ(main.FPendingLink, "TEST_PROGRAMS/AB/PEARAAMAT?B=2");
    EXPECT_TRUE(m_launched.empty());

    main.HoldIdle(false);
    ASSERT_TRUE(linkTaken());
    // A first link that had been kept somewhere would still be launched in this time, and the
    // count below would be 2.
    QTest::qWait(100);
    ASSERT_EQ(m_launched.size(), 1u);
    EXPECT_EQ(m_launched[0].command, "PEARAAMAT");
    EXPECT_EQ(m_launched[0].params, QStringList { "B=2" });
}

// The messenger accepts both links, as the sender's result shows, and it is the window that drops
// them. The pending link is emptied, nothing is launched, and company AB stays open.
TEST_F(Links, ALinkForAnotherCompanyOrNoneIsDroppedSilently)
{
    signIn("ADMIN", "ADMINN", 2);
    TfmMain &main = makeMain();
    ASSERT_TRUE(main.SelectCompany(QStringLiteral("AB"), true));
    for (const QString text : { "TEST_PROGRAMS/BC/PAEVARAAMAT?A=1", "TEST_PROGRAMS//PAEVARAAMAT?A=1" }) {
        Peer sender;
        EXPECT_EQ(sender.send(folder(), "AB", text), "RESULT 0 1") << qPrintable(text);
        ASSERT_TRUE(linkTaken()) << qPrintable(text);
        EXPECT_TRUE(m_launched.empty()) << qPrintable(text);
        EXPECT_EQ(m_dm->CompanyCode.trimmed(), "AB");
    }
}

// The idle pass opens BC before it calls the launcher, hence the longer wait. Opening a company
// this way also sets FirstIdleDone, so no automatic choice follows later.
TEST_F(Links, WithNoCompanyOpenTheLinksCompanyIsOpenedFirst)
{
    signIn("ADMIN", "ADMINN", 2);
    TfmMain &main = makeMain();
    ASSERT_TRUE(m_messenger->Company().isEmpty());
    Peer sender;
    EXPECT_EQ(sender.send(folder(), "BC", "TEST_PROGRAMS/BC/KM_ARUANNE?KM_KOOD=20"), "RESULT 0 1");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_launched.empty(); }, 15000));
    EXPECT_EQ(m_dm->CompanyCode.trimmed(), "BC");
    EXPECT_EQ(m_messenger->Company(), "BC");
    EXPECT_EQ(m_launched[0].command, "KM_ARUANNE");
    EXPECT_EQ(m_launched[0].params, QStringList { "KM_KOOD=20" });
    EXPECT_TRUE(TfmMain::FirstIdleDone);
    (void)main;
}

TEST_F(Links, ALinkWhoseCompanyCannotBeChosenIsDropped)
{
    signIn("ADMIN", "ADMINN", 2);
    TfmMain &main = makeMain();
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    boxes->answerModal(ui::mrCancel); // the chooser finds no "ZZ" and is cancelled
    Peer sender;
    EXPECT_EQ(sender.send(folder(), "ZZ", "TEST_PROGRAMS/ZZ/PAEVARAAMAT?A=1"), "RESULT 0 1");
    ASSERT_TRUE(linkTaken());
    // The pending link can be empty before the chooser has been shown and answered, so the box
    // gets a wait of its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes->shown().size() == 1; }, 5000));
    EXPECT_EQ(boxes->shown()[0].title, "Vali firma");
    EXPECT_FALSE(m_dm->dbFirma.Connected());
    EXPECT_TRUE(m_launched.empty());
    (void)main;
}

TEST_F(Links, TheAutomaticCompanyChoiceHappensOnceForAUserWithOneCompany)
{
    signIn("RAAMAT", "ACCOUNTANT", 1);
    makeMain();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_dm->dbFirma.Connected(); }, 15000));
    EXPECT_EQ(m_dm->CompanyCode.trimmed(), "AB");
    EXPECT_EQ(m_messenger->Company(), "AB");
    EXPECT_TRUE(TfmMain::FirstIdleDone);

    // Back to no company: the next idle moments choose nothing again.
    m_dm->CloseCompany();
    m_messenger->SetCompany(QString());
    QTest::qWait(300);
    EXPECT_FALSE(m_dm->dbFirma.Connected());
}

TEST_F(Links, NoAutomaticChoiceForAUserWithSeveralCompanies)
{
    // The strict service of the test main fails the test if the chooser shows.
    signIn("ADMIN", "ADMINN", 2);
    makeMain();
    QTest::qWait(300);
    EXPECT_FALSE(m_dm->dbFirma.Connected());
    // With several companies the idle passes leave the flag unset, as no choice has been made.
    EXPECT_FALSE(TfmMain::FirstIdleDone);
}

TEST_F(Links, TheIdlePassRunsOnceAfterEventsAndNotWhileNothingHappens)
{
    makeMain();
    int passes = 0;
    TfmMain::IdleRefresh = [&](QWidget *) { ++passes; };
    // A plain object ignores the event, so posting to it only wakes the event loop, and an idle
    // pass has to follow.
    QObject target;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    ASSERT_TRUE(QTest::qWaitFor([&] { return passes > 0; }, 5000));
    QTest::qWait(50);
    // Passes caused by the start of the window are left out by counting from here. One more is
    // allowed for a late event.
    const int settled = passes;
    QTest::qWait(400);
    EXPECT_LE(passes - settled, 1); // a spinning pass would count hundreds
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    EXPECT_TRUE(QTest::qWaitFor([&] { return passes > settled; }, 5000));
}

TEST_F(Links, ExecuteLinkFollowsTheCommandTable)
{
    TfmMain &main = makeMain();
    ui::ScriptedScope boxes;
    boxes->setStrict(true);

    // Three calls give two launches, since an empty command does nothing. RAHAVOOG is launched
    // with no list although a parameter was given, while XBRL_LISA_8 gets its own.
    main.ExecuteLink(QString(), { "A=1" });
    main.ExecuteLink("RAHAVOOG", { "RVK_ID=3" });
    main.ExecuteLink("XBRL_LISA_8", { "AASTA=2024" });
    ASSERT_EQ(m_launched.size(), 2u);
    EXPECT_EQ(m_launched[0].command, "RAHAVOOG");
    EXPECT_FALSE(m_launched[0].hadList); // the report keeps its own defaults
    EXPECT_EQ(m_launched[1].command, "XBRL_LISA_8");
    EXPECT_EQ(m_launched[1].params, QStringList { "AASTA=2024" });

    // A command of the table whose launcher is not there yet: nothing.
    TfmMain::ClearLinkLaunchers();
    // A command known to the table but without a launcher passes silently. Registering a launcher
    // for a name outside the table throws instead.
    main.ExecuteLink("PEARAAMAT", { "A=1" });
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_THROW(TfmMain::RegisterLinkLauncher("TUNDMATU", {}), EAppError);

    // Commands nobody knows: told about unless the hub sent them.
    main.FLinkSenderProgram = "NORVIC";
    boxes->answer(ui::mrOk);
    // The message joins the command and its parameters with "?" and ends each parameter with a
    // line break, so A=1 and B=kaks come out on two lines.
    main.ExecuteLink("TUNDMATU", { "A=1", "B=kaks" });
    ASSERT_EQ(boxes->texts(), QStringList { "TS: Message: TUNDMATU?A=1\nB=kaks\n" });
    main.FLinkSenderProgram = "TOLVAR2COM";
    main.ExecuteLink("TUNDMATU", { "A=1" });
    EXPECT_EQ(boxes->texts().size(), 1);
}

// The number has to be a whole number above 0. A missing one, 0, "abc" and -4 all end without a
// search and without a box.
TEST_F(Links, KanneOpensTheEntryByItsNumber)
{
    TfmMain &main = makeMain();
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    std::vector<int> asked;
    // The launcher reads this through a reference, so changing it later changes the answer: entry
    // 12 is not found and brings up the error box, 13 is found and adds none.
    bool found = false;
    TfmMain::OpenEntryByNumberLauncher = [&](TfmMain &, int number) {
        asked.push_back(number);
        return found;
    };
    for (const QStringList &params : { QStringList {}, QStringList { "KANDE_NR=0" },
             QStringList { "KANDE_NR=abc" }, QStringList { "KANDE_NR=-4" } })
        main.ExecuteLink("KANNE", params);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(boxes->shown().empty());

    boxes->answer(ui::mrOk);
    main.ExecuteLink("KANNE", { "X=1", "KANDE_NR=12" });
    EXPECT_EQ(boxes->texts(), QStringList { "Viga: ei leia kannet nr 12" });
    found = true;
    main.ExecuteLink("KANNE", { "KANDE_NR=13" });
    EXPECT_EQ(asked, (std::vector<int> { 12, 13 }));
    EXPECT_EQ(boxes->texts().size(), 1);
}

TEST_F(Links, TheInformationSystemItemsSendTheirLinks)
{
    TfmMain &main = makeMain();
    // The window looks for the information system by its program name, so the peer is copied under
    // that name into the program folder and allowed from there.
    const QString info = QDir(m_programs.path()).filePath("tolvarinfo");
    ASSERT_TRUE(QFile::copy(peerPath(), info));
    QFile::setPermissions(info, QFile::permissions(peerPath()));
    TMessageSenderKelTs::AllowProgram(info);
    Peer receiver;
    // The receiver has to be ready before the menu items are used, and the same process then takes
    // both links in turn.
    ASSERT_TRUE(receiver.receive(folder(), info));

    main.Uusldineksimus1Click();
    EXPECT_EQ(receiver.nextLine(), "LINK\tTEST_PROGRAMS\t\tTOLVARINFO/KYSIMUS");
    main.Uusinstruktsioon1Click();
    EXPECT_EQ(receiver.nextLine(), "LINK\tTEST_PROGRAMS\t\tTOLVARINFO/INSTRUKTSIOON");
}

} // namespace
