/*
 * Runs real links between this test process and helper processes over local sockets. The fixture
 * gives each test fresh folders for announcements and for programs, and sets the messenger's
 * static options, which it resets afterwards. Peer drives a helper through its standard input and
 * output: a helper that stays running prints READY once it is set up, a received link comes back
 * as a LINK line, and a finished send as a RESULT line. A test that is to receive must run its
 * event loop while the helper sends. One test writes request bytes to a socket itself, to see the
 * receiver's answer to each.
 */
#include "common/shell/linkmessenger.h"

#include "platform/ui/scripteduiservice.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

namespace
{

QString peerPath()
{
    return testsupport::builtFile("LINKS_PEER_PATH");
}

// The peers are given this path as the program they may trust, since both sides judge the other by
// the executable file of its process.
QString selfPath()
{
    return QCoreApplication::applicationFilePath();
}

// The other program: a links_peer process, ended when the test is done.
class Peer
{
public:
    // Only standard output is read as the protocol; what a peer writes to its error output goes
    // straight to that of the test.
    Peer() { m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel); }
    // A failed ASSERT leaves the test early, so the process is ended here and not at the end of
    // the test body.
    ~Peer() { stop(); }

    // Starts receiving (as the program the executable's name makes it) and
    // waits until it is announced.
    bool receive(const QString &folder, const QString &allowed, const QString &company = QString(),
        const QString &exe = peerPath())
    {
        // A copy of the helper under another file name announces itself as that program, so a path
        // from installPeerAs can be passed as exe.
        m_process.start(exe, { "receive", folder, allowed, company });
        return nextLine() == "READY";
    }

    void send(const QString &folder, const QString &allowed, const QString &program, const QString &company,
        const QString &text, bool all = false)
    {
        // Does not wait for anything: the peer needs an answer from this process, so the caller
        // goes on to finishWithEvents, which lets the messenger here take the link.
        m_process.start(peerPath(), { "send", folder, allowed, program, company, text, all ? "1" : "0" });
    }

    // Announced, but never takes a link: its event loop does not run.
    bool busy(const QString &folder, const QString &allowed, const QString &company = QString())
    {
        // READY is printed before the peer stops reacting, so its announcement is already there to
        // be found when this returns.
        m_process.start(peerPath(), { "busy", folder, allowed, company });
        return nextLine() == "READY";
    }

    // Ready to send the link, as the program the executable's name makes
    // it; sends when go() is called.
    bool sendOnInput(const QString &exe, const QString &folder, const QString &allowed,
        const QString &program, const QString &text)
    {
        // Splitting the start from the sending lets a test change things in between, such as
        // replacing the file of the running program.
        m_process.start(exe, { "send-on-input", folder, allowed, program, QString(), text, "0" });
        return nextLine() == "READY";
    }
    // The written byte may stay in QProcess's buffer until events are processed; finishWithEvents,
    // called next, sees to that.
    void go() { m_process.write("\n"); }

    qint64 pid() const { return m_process.processId(); }

    // The next output line; empty when none came in time.
    QString nextLine(int ms = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        // One readiness signal need not bring a whole line, so the loop goes on until there is
        // one. Each wait gets only the time left, which keeps the total near ms and does not
        // restart it with every piece of output.
        while (!m_process.canReadLine()) {
            if (timer.elapsed() > ms || !m_process.waitForReadyRead(int(ms - timer.elapsed())))
                return QString();
        }
        // Drops the line feed. The texts carry letters such as õ, so the bytes are decoded as
        // UTF-8.
        return QString::fromUtf8(m_process.readLine()).chopped(1);
    }

    // Lines that came without waiting for more. A receiver writes its line
    // after it has answered: the sender may be back before it.
    QStringList linesSoFar(int settleMs = 300)
    {
        // An empty result says only that nothing came within settleMs. Checks that a peer got no
        // link therefore wait out this time, and so come after the deliveries that were expected.
        m_process.waitForReadyRead(settleMs);
        QStringList lines;
        while (m_process.canReadLine())
            lines.append(QString::fromUtf8(m_process.readLine()).chopped(1));
        return lines;
    }

    // Waits for the end of the process while this process goes on taking
    // links.
    bool finishWithEvents(int ms = 15000)
    {
        // A process that has already ended sends no further finished signal, and the loop below
        // would run until its timeout.
        if (m_process.state() == QProcess::NotRunning) return true;
        QEventLoop loop;
        QObject::connect(&m_process, &QProcess::finished, &loop, &QEventLoop::quit);
        // The loop is the timer's context object: if the process ends first, the pending shot goes
        // away with the loop and does not reach a dead object.
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        return m_process.state() == QProcess::NotRunning;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning) return;
        // The end of its input is the peer's signal to finish. Only one that has not ended 5 s
        // later is killed.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

private:
    QProcess m_process;
};

QString link(const QString &program, const QString &company, const QString &text)
{
    // The line a receiver prints: the sender's program, its company and the text, parted by tabs.
    // The arg call with three strings fills all places in one pass, so a "%1" inside a text would
    // not be replaced again.
    return QStringLiteral("LINK\t%1\t%2\t%3").arg(program, company, text);
}

// Every test announces its programs in a folder of its own, starts programs
// from another, and trusts the peer program; the settings go back to their
// defaults afterwards. Senders, this program and the peers, wait generously
// for answers, so that a loaded test machine does not drop links; the tests
// of the wait itself set it.
class Links : public testing::Test
{
protected:
    void SetUp() override
    {
        // QTemporaryDir creates folders that only the owner may enter, which the messenger demands
        // of a link folder.
        ASSERT_TRUE(m_links.isValid() && m_programs.isValid());
        TMessageSenderKelTs::SetLinkFolder(m_links.path());
        TMessageSenderKelTs::SetProgramFolder(m_programs.path());
        // Replaces the default list, under which the suite's programs in the program folder are
        // trusted. Tests that use copies from installPeerAs as partners go back to that default
        // with ResetAllowedPrograms.
        TMessageSenderKelTs::SetAllowedPrograms({ peerPath() });
        TMessageSenderKelTs::SetReplyTimeout(kPatientWait);
        // Child processes inherit the environment as it is when they start, so this has to be set
        // before a test starts a peer.
        qputenv("TOLVAR_LINKS_PEER_REPLY_MS", QByteArray::number(kPatientWait));
    }
    void TearDown() override
    {
        // All of these are static and would carry over into the next test in the same program.
        TMessageSenderKelTs::SetLinkFolder(QString());
        TMessageSenderKelTs::SetProgramFolder(QString());
        TMessageSenderKelTs::ResetAllowedPrograms();
        TMessageSenderKelTs::SetStartWait(15000);
        TMessageSenderKelTs::SetReplyTimeout(TMessageSenderKelTs::kDefaultReplyTimeout);
        qunsetenv("TOLVAR_LINKS_PEER_REPLY_MS");
    }
    // In milliseconds. A peer that does not answer costs this much for each attempt, so the two
    // tests with busy peers set a shorter wait.
    static constexpr int kPatientWait = 5000;

    QString folder() const { return m_links.path(); }

    // A copy of the peer program under a suite program's name, in the
    // program folder.
    QString installPeerAs(const QString &name)
    {
        // The file name decides the program name: a copy called tolvarinfo runs as TOLVARINFO.
        const QString path = QDir(m_programs.path()).filePath(name);
        // QFile::copy does not overwrite, so a name can be installed only once per test; a
        // replacement goes in under another name and is renamed.
        EXPECT_TRUE(QFile::copy(peerPath(), path));
        QFile::setPermissions(path, QFile::permissions(peerPath()));
        return path;
    }

    QStringList socketsOf(const QString &atomName) const
    {
        // The announced name is percent-encoded because it may hold a slash:
        // TEST_COMMON/FIRMA-kelbrin-tolvarinfo becomes TEST_COMMON%2FFIRMA-kelbrin-tolvarinfo.
        // With the "#" in the prefix, a longer name that merely begins the same does not match.
        const QString prefix = QString::fromLatin1(QUrl::toPercentEncoding(atomName)) + '#';
        QStringList found;
        // On Unix, QDir lists sockets only when System is asked for.
        for (const QString &entry : QDir(folder()).entryList(QDir::System | QDir::Files | QDir::Hidden)) {
            if (entry.startsWith(prefix)) found.append(entry);
        }
        return found;
    }

    // Fixture members outlive the locals of a test body, so messengers and peers are gone before
    // the folders are deleted.
    QTemporaryDir m_links;
    QTemporaryDir m_programs;
};

struct Received {
    QString program, company, text;
};

TEST_F(Links, AnotherProcessSendsALinkAndTheHandlerGetsItWithTheSender)
{
    TMessageSenderKelTs messenger;
    messenger.SetCompany("firma");
    std::vector<Received> received;
    messenger.SetReceiveHandler([&](const QString &p, const QString &c, const QString &t) {
        received.push_back({ p, c, t });
    });
    // Without an announcement the peer would find nobody, and the failure would show up only as a
    // missing link.
    ASSERT_TRUE(messenger.IsRegistered());

    const QString text = "kelbrin:TEST_COMMON/FIRMA/KANNE?KANDE_NR=12&!LINK_TIITEL=Kanne 12 – õ";
    Peer sender;
    // Program and company are written in other letter cases than those announced, and must match
    // all the same.
    sender.send(folder(), selfPath(), "test_common", "Firma", text);
    ASSERT_TRUE(sender.finishWithEvents());
    // RESULT carries a result code and a count: 0 1 when one receiver took the link, 0 0 in the
    // test where the link is refused.
    EXPECT_EQ(sender.nextLine(), "RESULT 0 1");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].program, "LINKS_PEER");
    // The peer runs without a company, and the handler gets that as an empty text, not as the
    // company the link was addressed to.
    EXPECT_EQ(received[0].company, "");
    EXPECT_EQ(received[0].text, text);
    EXPECT_EQ(messenger.RefusedCount(), 0);
}

TEST_F(Links, ALinkReachesTheInstanceWithTheCompanyElseOneWithout)
{
    Peer withCompany, without;
    ASSERT_TRUE(withCompany.receive(folder(), selfPath(), "FIRMA"));
    ASSERT_TRUE(without.receive(folder(), selfPath()));

    TMessageSenderKelTs messenger;
    messenger.SetCompany("oma");
    // The fourth argument asks for a missing program to be started, the fifth for delivery to
    // every matching instance. The instance without a company is also running, but the one with
    // FIRMA goes first.
    EXPECT_EQ(
        messenger.SendLink("links_peer", "firma", "LINKS_PEER/FIRMA/KANNE?KANDE_NR=1", false, false), 0);
    EXPECT_EQ(messenger.DeliveryCount(), 1);
    EXPECT_EQ(withCompany.nextLine(), link("TEST_COMMON", "OMA", "LINKS_PEER/FIRMA/KANNE?KANDE_NR=1"));

    // No instance has TEISE open: the one running without a company takes it.
    EXPECT_EQ(
        messenger.SendLink("links_peer", "teise", "LINKS_PEER/TEISE/KANNE?KANDE_NR=2", false, false), 0);
    // The count belongs to the latest SendLink only: it is 1 again after the second delivery, and
    // 0 after a send that finds nobody.
    EXPECT_EQ(messenger.DeliveryCount(), 1);
    EXPECT_EQ(without.nextLine(), link("TEST_COMMON", "OMA", "LINKS_PEER/TEISE/KANNE?KANDE_NR=2"));

    // Nobody runs the program: nothing is sent, and that is no error.
    EXPECT_EQ(messenger.SendLink("amblet", "", "AMBLET", false, false), 0);
    EXPECT_EQ(messenger.DeliveryCount(), 0);

    // nextLine has taken the one expected line from each peer, so anything left would be a link
    // delivered twice or to the wrong instance.
    EXPECT_TRUE(withCompany.linesSoFar().isEmpty());
    EXPECT_TRUE(without.linesSoFar().isEmpty());
}

TEST_F(Links, SingleDeliveryStopsAtTheFirstInstanceAndDeliverToAllReachesEvery)
{
    Peer first, second;
    ASSERT_TRUE(first.receive(folder(), selfPath(), "FIRMA"));
    ASSERT_TRUE(second.receive(folder(), selfPath(), "FIRMA"));
    TMessageSenderKelTs messenger;

    EXPECT_EQ(messenger.SendLink("LINKS_PEER", "FIRMA", "LINKS_PEER/FIRMA/A", false, false), 0);
    EXPECT_EQ(messenger.DeliveryCount(), 1);
    // Deliver to all: the count is the number of instances that took the link, here both.
    EXPECT_EQ(messenger.SendLink("LINKS_PEER", "FIRMA", "LINKS_PEER/FIRMA/B", false, true), 0);
    EXPECT_EQ(messenger.DeliveryCount(), 2);

    QStringList all;
    QElapsedTimer timer;
    timer.start();
    // Which instance gets link A is left open, so the lines of both are pooled. Three are due: A
    // once and B twice.
    while (all.size() < 3 && timer.elapsed() < 10000)
        all += first.linesSoFar(50) + second.linesSoFar(50);
    // One more round after the third line, to catch a surplus delivery that the loop would not
    // have waited for.
    all += first.linesSoFar() + second.linesSoFar();
    // The order in which the two peers are read varies, so the comparison works on sorted lines.
    all.sort();
    EXPECT_EQ(all,
        (QStringList { link("TEST_COMMON", "", "LINKS_PEER/FIRMA/A"),
            link("TEST_COMMON", "", "LINKS_PEER/FIRMA/B"), link("TEST_COMMON", "", "LINKS_PEER/FIRMA/B") }));
}

TEST_F(Links, AProgramThatIsNotAllowedIsRefusedOnBothSides)
{
    // This program does not trust the sender.
    {
        // The peer still trusts this program, so only this side can refuse.
        TMessageSenderKelTs::SetAllowedPrograms({});
        TMessageSenderKelTs messenger;
        bool handled = false;
        messenger.SetReceiveHandler(
            [&](const QString &, const QString &, const QString &) { handled = true; });
        Peer sender;
        sender.send(folder(), selfPath(), "TEST_COMMON", "", "TEST_COMMON?X=1");
        ASSERT_TRUE(sender.finishWithEvents());
        // To the sender a refusal looks like nobody having taken the link: code 0, count 0, no
        // error. Only the receiver counts it as refused.
        EXPECT_EQ(sender.nextLine(), "RESULT 0 0");
        EXPECT_FALSE(handled);
        EXPECT_EQ(messenger.RefusedCount(), 1);
    }
    // The receiver does not trust this program.
    {
        // Trust in the peer is given back, which leaves the receiver's own list, naming a
        // different program, as the sole obstacle.
        TMessageSenderKelTs::SetAllowedPrograms({ peerPath() });
        Peer receiver;
        ASSERT_TRUE(receiver.receive(folder(), "/usr/bin/env"));
        TMessageSenderKelTs messenger;
        EXPECT_EQ(messenger.SendLink("LINKS_PEER", "", "LINKS_PEER?X=1", false, false), 0);
        EXPECT_EQ(messenger.DeliveryCount(), 0);
        EXPECT_TRUE(receiver.linesSoFar().isEmpty());
    }
    // This program does not hand links to a receiver it does not trust.
    {
        Peer receiver;
        ASSERT_TRUE(receiver.receive(folder(), selfPath()));
        // Affects this process only; the receiver got its list as an argument when it started.
        TMessageSenderKelTs::SetAllowedPrograms({});
        TMessageSenderKelTs messenger;
        EXPECT_EQ(messenger.SendLink("LINKS_PEER", "", "LINKS_PEER?X=1", false, false), 0);
        EXPECT_EQ(messenger.DeliveryCount(), 0);
        EXPECT_TRUE(receiver.linesSoFar().isEmpty());
    }
}

TEST_F(Links, AMalformedLinkTextIsRejectedWithAClearError)
{
    Peer receiver;
    ASSERT_TRUE(receiver.receive(folder(), selfPath()));
    TMessageSenderKelTs messenger;

    const QString texts[] = { "LINKS_PEER/FIRMA/KANNE?KANDE_NR=12\nDROP=1", "?KANDE_NR=12" };
    for (const QString &text : texts) {
        // A new scope for each text, so that exactly one message can be expected each time.
        ui::ScriptedScope boxes;
        EXPECT_EQ(messenger.SendLink("LINKS_PEER", "", text, false, false), -1);
        ASSERT_EQ(boxes->messages().size(), 1u);
        EXPECT_EQ(boxes->last().title, "Viga");
        EXPECT_TRUE(boxes->last().text.startsWith("Vigane lingi tekst: ")) << qPrintable(boxes->last().text);
    }
    {
        ui::ScriptedScope boxes;
        // Starting is asked for, which would turn the name into a file path. The ".." has to be
        // refused before that.
        EXPECT_EQ(messenger.SendLink("../links_peer", "", "LINKS_PEER", true, false), -1);
        EXPECT_TRUE(boxes->last().text.contains("'../links_peer' ei sobi")) << qPrintable(boxes->last().text);
    }
    // A matching receiver was running throughout, so the texts were stopped on the sending side.
    EXPECT_TRUE(receiver.linesSoFar().isEmpty());
}

QByteArray utf16le(const QString &text)
{
    QByteArray out;
    for (QChar ch : text) {
        char b[2];
        // Fixes the byte order whatever the machine; copying the memory of the QChar would follow
        // the host.
        qToLittleEndian(quint16(ch.unicode()), b);
        out.append(b, 2);
    }
    return out;
}

QByteArray u32(quint32 value)
{
    char b[4];
    qToLittleEndian(value, b);
    return QByteArray(b, 4);
}

QByteArray request(const QString &sender, const QString &target, const QString &text)
{
    // Sender and target are preceded by their length in UTF-16 units, but the text by its length
    // in bytes with the closing zero. LINKS_PEER?A=1 has 14 units, so its count is (14 + 1) * 2 =
    // 30.
    return QByteArray("Kelbrin_TS_Discover_Message") + u32(quint32(sender.size())) + utf16le(sender)
        + u32(quint32(target.size())) + utf16le(target) + u32(quint32(text.size() + 1) * 2)
        + utf16le(text + QChar(0));
}

// What the receiver answered: its result code, or nothing when it closed the
// connection without an answer.
std::optional<qint32> exchange(const QString &socketPath, const QByteArray &bytes)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(3000)) return std::nullopt;
    socket.write(bytes);
    socket.waitForBytesWritten(3000);
    QByteArray answer;
    // The answer may arrive in pieces, so reading goes on until 32 bytes are there. A closed
    // connection, or 3 s without data, ends the loop early.
    while (answer.size() < 32 && (socket.bytesAvailable() > 0 || socket.waitForReadyRead(3000)))
        answer += socket.readAll();
    // The handshake text takes 28 bytes and the result code the last 4, hence the offset below. An
    // answer of another size or beginning counts as none.
    if (answer.size() != 32 || !answer.startsWith("Kelbrin_TS_Handshake_Message")) return std::nullopt;
    return qFromLittleEndian<qint32>(answer.constData() + 28);
}

TEST_F(Links, TheReceiverChecksEveryRequestItself)
{
    Peer receiver;
    ASSERT_TRUE(receiver.receive(folder(), selfPath()));
    const QStringList sockets = socketsOf("LINKS_PEER-kelbrin-tolvarinfo");
    // The path is built from the first entry, so a missing announcement has to end the test here.
    ASSERT_EQ(sockets.size(), 1);
    const QString path = QDir(folder()).filePath(sockets[0]);
    // The part before the suffix splits at the slash: the receiver will report this sender as
    // program RASTEL, company FIRMA.
    const QString me = "RASTEL/FIRMA-kelbrin-tolvarinfo";
    const QString target = "LINKS_PEER-kelbrin-tolvarinfo";

    struct Case {
        const char *what;
        QByteArray bytes;
        std::optional<qint32> answer;
    };
    QByteArray noZero = request(me, target, "LINKS_PEER?A=1");
    // Swaps the closing zero for a "B". The byte count stays right, so only the check for the zero
    // itself can reject the request.
    noZero.chop(2);
    noZero += utf16le("B");
    // The receiver has three ways to respond. A well-framed request gets a code: 2 for a link
    // taken, -1 for a malformed text, 0 when the target is another program. Bytes that break the
    // framing get no answer at all. The too long text is over the limit by the 13 characters of
    // LINKS_PEER?A=.
    const Case cases[] = {
        { "a link", request(me, target, "LINKS_PEER?A=1"), 2 },
        { "a line break", request(me, target, "LINKS_PEER?A=1\nB=2"), -1 },
        { "no program", request(me, target, "?A=1"), -1 },
        { "too long", request(me, target, "LINKS_PEER?A=" + QString(kMaxLinkTextLength, 'x')), -1 },
        { "another program's", request(me, "AMBLET-kelbrin-tolvarinfo", "AMBLET?A=1"), 0 },
        { "not a request", QByteArray("GET / HTTP/1.0\r\n\r\n").leftJustified(64, ' '), std::nullopt },
        { "a huge count", QByteArray("Kelbrin_TS_Discover_Message") + u32(0x7fffffff), std::nullopt },
        { "no terminating zero", noZero, std::nullopt },
    };
    // Each case opens a connection of its own, so a request that is cut off cannot disturb the
    // next.
    for (const Case &c : cases)
        EXPECT_EQ(exchange(path, c.bytes), c.answer) << c.what;

    // Only the one good link reached the program, with its sender.
    EXPECT_EQ(receiver.nextLine(), link("RASTEL", "FIRMA", "LINKS_PEER?A=1"));
    EXPECT_TRUE(receiver.linesSoFar().isEmpty());
}

TEST_F(Links, AMissingProgramIsStartedFromTheProgramFolderAndGetsTheLink)
{
    installPeerAs("tolvarinfo");
    TMessageSenderKelTs::ResetAllowedPrograms(); // the suite's programs in the program folder
    const QString out = QDir(m_programs.path()).filePath("received.txt");
    // The messenger starts the program, not Peer, so the settings reach it through the inherited
    // environment and its output goes to a file.
    qputenv("TOLVAR_LINKS_PEER_DIR", folder().toLocal8Bit());
    qputenv("TOLVAR_LINKS_PEER_ALLOW", selfPath().toLocal8Bit());
    qputenv("TOLVAR_LINKS_PEER_OUT", out.toLocal8Bit());

    TMessageSenderKelTs messenger;
    messenger.SetCompany("firma");
    // No TOLVARINFO is announced in the folder, so the call has to start the installed copy, wait
    // for its announcement and then deliver.
    EXPECT_EQ(messenger.SendInfoLink(5, 0), 0);
    EXPECT_EQ(messenger.DeliveryCount(), 1);

    // The checks above are EXPECT, which does not leave the test, so these lines run even after a
    // failure and later peers do not inherit the variables.
    qunsetenv("TOLVAR_LINKS_PEER_DIR");
    qunsetenv("TOLVAR_LINKS_PEER_ALLOW");
    qunsetenv("TOLVAR_LINKS_PEER_OUT");
    // The started program answers first and writes its line after.
    QFile file(out);
    // Waits up to 100 * 50 ms = 5 s. A file that merely exists may hold half a line; the closing
    // line feed shows that it is whole.
    for (int i = 0;
         i < 100 && !(file.exists() && file.size() > 0 && testsupport::readAll(out).endsWith('\n')); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
        link("TEST_COMMON", "FIRMA", "TOLVARINFO/AVA/INFOKILD?INFO_ID=5") + '\n');
}

TEST_F(Links, TheReadyMadeSendersBuildTheirLinks)
{
    const QString info = installPeerAs("tolvarinfo");
    const QString leasing = installPeerAs("tolvarliising");
    TMessageSenderKelTs::ResetAllowedPrograms();
    Peer infoPeer, leasingPeer;
    // Runs without a company, yet takes the links addressed to AVA, by the rule that an instance
    // without one stands in.
    ASSERT_TRUE(infoPeer.receive(folder(), selfPath(), QString(), info));
    ASSERT_TRUE(leasingPeer.receive(folder(), selfPath(), "FIRMA", leasing));

    TMessageSenderKelTs messenger;
    messenger.SetCompany("firma");
    // With both numbers given, the second wins and the link carries FOORUM_ID=9 alone; with both 0
    // it carries no parameters.
    EXPECT_EQ(messenger.SendInfoLink(5, 9), 0);
    EXPECT_EQ(messenger.SendInfoLink(0, 0), 0);
    // Title, primary flag and answerer are appended as control parts in that order, whatever the
    // order of the arguments. An empty title or answerer and a false flag add nothing.
    EXPECT_EQ(messenger.SendKysimusLink("arve", "ARVE_ID=5", "7", true, "Arve 5"), 0);
    EXPECT_EQ(messenger.SendSelgitusLink("arve", "ARVE_ID=5", false, "Tamm & Poeg"), 0);
    EXPECT_EQ(messenger.SendSelgitaLink("kanne", "KANDE_NR=3", "", true, ""), 0);
    EXPECT_EQ(messenger.SendYlesanneLink("", "X=1", "11", false, ""), 0);
    // With no key parameters the list begins with "&". That empty first part does no harm, as
    // ParseLinkParams drops it.
    EXPECT_EQ(messenger.SendInstruktsioonLink("arve", "", true, "Juhend"), 0);
    // This one goes to the leasing program and is addressed to the sender's own company, FIRMA,
    // where the others go to TOLVARINFO.
    EXPECT_EQ(messenger.SendLepingLink(7, ""), 0);

    const QStringList expected {
        "TOLVARINFO/AVA/INFOKILD?FOORUM_ID=9",
        "TOLVARINFO/AVA/INFOKILD",
        "TOLVARINFO/KYSIMUS/ARVE?ARVE_ID=5&!LINK_TIITEL=Arve 5&!ON_PRIMAARNE&!VASTAJA_ID=7",
        "TOLVARINFO/SELGITUS/ARVE?ARVE_ID=5&!LINK_TIITEL=Tamm + Poeg",
        "TOLVARINFO/SELGITA/KANNE?KANDE_NR=3&!ON_PRIMAARNE",
        "TOLVARINFO/YLESANNE?X=1&!VASTAJA_ID=11",
        "TOLVARINFO/INSTRUKTSIOON/ARVE?&!LINK_TIITEL=Juhend&!ON_PRIMAARNE",
    };
    QStringList got;
    // Links from one sender reach the peer one after another, so the order is compared too, unlike
    // where two receivers are pooled.
    for (int i = 0; i < expected.size(); ++i)
        got.append(infoPeer.nextLine());
    QStringList want;
    for (const QString &text : expected)
        want.append(link("TEST_COMMON", "FIRMA", text));
    EXPECT_EQ(got, want);
    EXPECT_EQ(leasingPeer.nextLine(), link("TEST_COMMON", "FIRMA", "TOLVARLIISING/FIRMA/LEPING?LEPING_ID=7"));
}

TEST_F(Links, StartingAProgramThatCannotRunSaysWhyAndReturnsMinusOne)
{
    const QString dir = m_programs.path();
    QFile text(QDir(dir).filePath("tolvarliising"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no program\n");
    text.close();
    // Without the execute permission the start fails with error 13, which on Linux is "permission
    // denied"; that number is in the expected message.
    QFile::setPermissions(text.fileName(), QFile::ReadOwner | QFile::WriteOwner);

    TMessageSenderKelTs messenger;
    ui::ScriptedScope boxes;
    EXPECT_EQ(messenger.SendLink("tolvarinfo", "", "TOLVARINFO/AVA", true, false), -1);
    // The file is looked for in lower case, although the program is given in capitals: the message
    // names tolvarliising.
    EXPECT_EQ(messenger.SendLink("TOLVARLIISING", "FIRMA", "TOLVARLIISING/FIRMA/LEPING", true, false), -1);
    EXPECT_EQ(boxes->texts(),
        (QStringList { "Viga: ei leia programmi '" + dir + "/tolvarinfo' !",
            "Viga programmi '" + dir + "/tolvarliising' käivitamisel (13) !" }));
}

TEST_F(Links, AStartedProgramThatDoesNotAnnounceItselfIsWaitedForABoundedTime)
{
    // Stand-ins that never announce themselves: one runs until the test is
    // done (at most 20 s), one ends at once.
    const QString program = QDir(m_programs.path()).filePath("tolvarinfo");
    // The first script tests for this file under its own path plus ".run", so the two names must
    // agree.
    const QString running = program + ".run";
    struct Case {
        const char *script;
        int startWait;
        QString message;
    };
    // A wait of 400 ms is reported as 1 second, rounded up. The second case allows 60 s but its
    // script ends at once, so the call must notice the end of the process and not sit out the
    // wait.
    const Case cases[] = {
        { "#!/bin/sh\ni=0\nwhile [ -e \"$0.run\" ] && [ $i -lt 200 ]; do sleep 0.1; i=$((i+1)); done\n", 400,
            "Viga: programm '" + program + "' ei käivitunud 1 sekundi jooksul !" },
        { "#!/bin/sh\nexit 0\n", 60000, "Viga: programm '" + program + "' lõpetas töö enne käivitumist !" },
    };
    for (const Case &c : cases) {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(c.script);
        // The text must be out of the buffer and in the file before the messenger starts it.
        script.close();
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Creates the empty marker; the temporary QFile closes it at once.
        QFile(running).open(QIODevice::WriteOnly);

        TMessageSenderKelTs::SetStartWait(c.startWait);
        TMessageSenderKelTs messenger;
        ui::ScriptedScope boxes;
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(messenger.SendInfoLink(5, 0), -1);
        const qint64 waited = timer.elapsed();
        // Taking the marker away lets the running script end at its next check, about 0.1 s later.
        QFile::remove(running);

        // The bound lies below both the 20 s of the first script and the 60 s wait of the second,
        // so waiting for either would fail.
        EXPECT_LT(waited, 15000) << c.script; // neither stand-in ever announces itself
        EXPECT_EQ(boxes->texts(), QStringList { c.message });
    }
}

TEST_F(Links, AnnouncementsLiveInAPrivateFolderUnderProgramAndCompany)
{
    {
        TMessageSenderKelTs messenger;
        ASSERT_TRUE(messenger.IsRegistered());
        EXPECT_EQ(messenger.Program(), "TEST_COMMON");
        EXPECT_EQ(socketsOf("TEST_COMMON-kelbrin-tolvarinfo").size(), 1);
        messenger.SetCompany("Firma");
        EXPECT_EQ(messenger.Company(), "FIRMA");
        // Changing the company replaces the announcement: the old socket must be gone, or links
        // for no company would still find it.
        EXPECT_TRUE(socketsOf("TEST_COMMON-kelbrin-tolvarinfo").isEmpty());
        EXPECT_EQ(socketsOf("TEST_COMMON/FIRMA-kelbrin-tolvarinfo").size(), 1);
        struct stat st {
        };
        ASSERT_EQ(::stat(QFile::encodeName(messenger.ServerName()).constData(), &st), 0);
        // Neither the group nor others may have any permission on the socket.
        EXPECT_EQ(st.st_mode & 077, 0u);
    }
    EXPECT_TRUE(socketsOf("TEST_COMMON/FIRMA-kelbrin-tolvarinfo").isEmpty()); // withdrawn at the end

    // A socket left behind by a program that ended is cleared away, and the
    // program counts as not running.
    const QString stale = QDir(folder()).filePath("AMBLET-kelbrin-tolvarinfo#999999999-1");
    // An ordinary file under the name of an announcement is enough: nobody answers behind it.
    QFile(stale).open(QIODevice::WriteOnly);
    {
        TMessageSenderKelTs messenger;
        EXPECT_EQ(messenger.SendLink("AMBLET", "", "AMBLET", false, false), 0);
        EXPECT_EQ(messenger.DeliveryCount(), 0);
    }
    EXPECT_FALSE(QFile::exists(stale));

    // A folder that others may enter, or a link in its place, is not used.
    QTemporaryDir other;
    const QString open = other.filePath("open");
    QDir().mkdir(open);
    // Set explicitly, since the permissions mkdir gives depend on the umask.
    QFile::setPermissions(
        open, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const QString linked = other.filePath("linked");
    // The link leads to a folder that is itself acceptable, so only its being a link can be the
    // reason for refusal.
    QFile::link(folder(), linked);
    for (const QString &bad : { open, linked }) {
        TMessageSenderKelTs::SetLinkFolder(bad);
        TMessageSenderKelTs messenger;
        EXPECT_FALSE(messenger.IsRegistered()) << qPrintable(bad);
    }
}

TEST_F(Links, AReceiverThatNeverAnswersHoldsTheSenderOnlyBriefly)
{
    // The sender's window waits for every instance in turn: the wait is short.
    ASSERT_LE(TMessageSenderKelTs::kDefaultReplyTimeout, 200);
    // Undoes the 5 s of the fixture, with which two silent receivers would hold the sender for
    // about 10 s.
    TMessageSenderKelTs::SetReplyTimeout(TMessageSenderKelTs::kDefaultReplyTimeout);
    Peer first, second;
    ASSERT_TRUE(first.busy(folder(), selfPath(), "FIRMA"));
    ASSERT_TRUE(second.busy(folder(), selfPath(), "FIRMA"));

    TMessageSenderKelTs messenger;
    QElapsedTimer timer;
    timer.start();
    // Deliver to all, so the first silent instance does not end the attempt. The result is still
    // 0: no answer is not an error.
    EXPECT_EQ(messenger.SendLink("LINKS_PEER", "FIRMA", "LINKS_PEER/FIRMA/KANNE?KANDE_NR=1", false, true), 0);
    const qint64 waited = timer.elapsed();
    EXPECT_EQ(messenger.DeliveryCount(), 0);
    // Two waits, not the seconds each that froze the window.
    EXPECT_GE(waited, TMessageSenderKelTs::kDefaultReplyTimeout);
    // Two waits of at most 200 ms make 400 ms; the rest is room for a slow machine.
    EXPECT_LT(waited, 2000);
}

TEST_F(Links, AReceiverThatDoesNotAnswerInTimeCountsAsAbsent)
{
    // Long enough for the running receiver to answer, yet short for the busy one, which uses the
    // time up in full.
    TMessageSenderKelTs::SetReplyTimeout(500);
    Peer busy, answering;
    ASSERT_TRUE(busy.busy(folder(), selfPath(), "FIRMA"));
    ASSERT_TRUE(answering.receive(folder(), selfPath(), "FIRMA"));

    // Of two instances with the company, the one that does not answer is
    // passed over: the link reaches the other one only.
    TMessageSenderKelTs messenger;
    // With delivery to all, the busy instance is tried whichever of the two comes first.
    EXPECT_EQ(messenger.SendLink("links_peer", "firma", "LINKS_PEER/FIRMA/KANNE?KANDE_NR=2", false, true), 0);
    EXPECT_EQ(messenger.DeliveryCount(), 1);
    EXPECT_EQ(answering.nextLine(), link("TEST_COMMON", "", "LINKS_PEER/FIRMA/KANNE?KANDE_NR=2"));
}

TEST_F(Links, AProgramWhoseFileAnUpdateReplacedStillExchangesLinks)
{
    const QString info = installPeerAs("tolvarinfo");
    const QString leasing = installPeerAs("tolvarliising");
    TMessageSenderKelTs::ResetAllowedPrograms(); // the suite's programs in the program folder
    Peer receiver, sender;
    ASSERT_TRUE(receiver.receive(folder(), selfPath(), QString(), info));
    ASSERT_TRUE(sender.sendOnInput(leasing, folder(), selfPath(), "TEST_COMMON", "TEST_COMMON?LEPING_ID=7"));

    // The update writes each new file beside the running one and renames it
    // over that.
    for (const QString &path : { info, leasing }) {
        // The running process keeps the old file while the rename puts the new one in its place in
        // a single step.
        const QString update = installPeerAs(QFileInfo(path).fileName() + ".new");
        ASSERT_EQ(::rename(QFile::encodeName(update).constData(), QFile::encodeName(path).constData()), 0);
    }
    // Makes sure of the situation under test: Linux now reports the running file as its path plus
    // " (deleted)", and ProcessExecutable has to give the plain path.
    ASSERT_EQ(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(receiver.pid())), info + " (deleted)");
    EXPECT_EQ(TMessageSenderKelTs::ProcessExecutable(receiver.pid()), info);
    EXPECT_EQ(TMessageSenderKelTs::ProcessExecutable(sender.pid()), leasing);

    TMessageSenderKelTs messenger;
    std::vector<Received> received;
    messenger.SetReceiveHandler([&](const QString &p, const QString &c, const QString &t) {
        received.push_back({ p, c, t });
    });
    // To the running old copy ...
    EXPECT_EQ(messenger.SendLink("tolvarinfo", "", "TOLVARINFO/AVA/INFOKILD?INFO_ID=5", false, false), 0);
    EXPECT_EQ(messenger.DeliveryCount(), 1);
    EXPECT_EQ(receiver.nextLine(), link("TEST_COMMON", "", "TOLVARINFO/AVA/INFOKILD?INFO_ID=5"));
    // ... and from one.
    sender.go();
    ASSERT_TRUE(sender.finishWithEvents());
    // The peer read its input only after the rename, so both the announcement's check and the
    // sending happened with the old file gone.
    EXPECT_EQ(sender.nextLine(), "RESULT 0 1");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].program, "TOLVARLIISING");
    EXPECT_EQ(received[0].text, "TEST_COMMON?LEPING_ID=7");
    EXPECT_EQ(messenger.RefusedCount(), 0);

    // A program file removed and not replaced is no program of the suite.
    ASSERT_TRUE(QFile::remove(info));
    // The receiver is still running and announced, but no file stands at its path any more, so it
    // is passed over without an error.
    EXPECT_EQ(messenger.SendLink("tolvarinfo", "", "TOLVARINFO/AVA/INFOKILD?INFO_ID=6", false, false), 0);
    EXPECT_EQ(messenger.DeliveryCount(), 0);
    EXPECT_TRUE(receiver.linesSoFar().isEmpty());
}

TEST_F(Links, AProgramFileNamedLikeAGoneOneKeepsItsName)
{
    const QString odd = installPeerAs("links_peer (deleted)");
    Peer receiver;
    ASSERT_TRUE(receiver.receive(folder(), selfPath(), QString(), odd));
    // The suffix is part of a real file name here. It may be cut only when the file in use is
    // gone, not merely because the path ends that way.
    EXPECT_EQ(TMessageSenderKelTs::ProcessExecutable(receiver.pid()), odd);
    // Larger than any process number Linux gives out, so there is no such process and the answer
    // is an empty path.
    EXPECT_TRUE(TMessageSenderKelTs::ProcessExecutable(999999999).isEmpty());
}

} // namespace
