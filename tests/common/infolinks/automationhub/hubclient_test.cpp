// The finance program's registration with the automation hub, against the
// hub stand-in: what the program tells the hub, how it answers the hub's
// field requests and actions, the close question, and which sockets it
// refuses to talk to.

#include "common/dbcore/maindata.h"
#include "common/services/tolvar2com.h"
#include "common/shell/datekeywords.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/hub/hubstandin.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace hubclienttest
{
namespace
{

using hubstandin::HubStandIn;

// Whole numbers print alike whether they were given as int or double: 45292 and 45292.0 both
// become [45292]. The expected values can thus be written either way, while 45292.25 still
// differs.
std::string json(const QJsonValue &v)
{
    return QJsonDocument(QJsonArray { v }).toJson(QJsonDocument::Compact).toStdString();
}

// The numbers the registration's events are fired by, from 1 for a string read to 5 for starting
// an action. The order of the names is what fixes them.
enum Dispatch { dGetFieldAsString = 1, dGetFieldAsInt, dGetFieldAsDouble, dGetFieldAsDate, dStartAction };

// The hub's folder and the program's connection to it, dropped after each
// test so that no test finds the last one's objects.
class HubClient : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hub::THubConnection::SetCallTimeout(2000);
        hub::THubConnection::SetSocketPath(dir.filePath(QStringLiteral("hub/hub")));
    }
    void TearDown() override
    {
        hub::THubConnection::Instance().Close();
        hub::THubConnection::SetSocketPath(QString());
        hub::THubConnection::SetCallTimeout(0);
    }
    QString hubFolder() const { return dir.filePath(QStringLiteral("hub")); }
    // The program's representative on the hub: the one object of its class.
    int registered(HubStandIn &hub)
    {
        // Gives 0 both when no such object lives and when there are several, so a test that
        // demands a number above 0 also catches a program registered twice.
        const auto objects = hub.live(QLatin1String(hubstandin::RegEsindajaClass));
        return objects.size() == 1 ? objects.front().id : 0;
    }

    testsupport::TempDir dir;
};

TEST_F(HubClient, WithoutAHubNothingIsToldAndClosingNeedsNoQuestion)
{
    ui::ScriptedScope boxes;
    TdmTolvar2Com module;
    module.SetCompanyName(QStringLiteral("F1"));
    module.SetProgramName(QStringLiteral("RASTEL"));
    EXPECT_FALSE(module.Registered());
    // The company is told once more after the failed registration. Neither call may raise, and no
    // box may appear.
    module.SetCompanyName(QStringLiteral("F1"));
    EXPECT_TRUE(module.CanClose(true));
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(HubClient, RegistersUnderTheProgramNameAndTellsTheCompanyOnlyOnceRegistered)
{
    HubStandIn hub(hubFolder());
    TdmTolvar2Com module;
    module.SetCompanyName(QStringLiteral("EARLY"));
    EXPECT_EQ(hub.connectionCount(), 0) << "a company told before registration reaches nobody";

    // The pending text must not win over the real program name: SetProgramName registers as RASTEL
    // and empties the text, so it cannot be announced later.
    module.PendingHubText = QStringLiteral("KUJUARU");
    module.SetProgramName(QStringLiteral("RASTEL"));
    module.SetCompanyName(QStringLiteral("F1"));
    ASSERT_TRUE(module.Registered());
    EXPECT_TRUE(module.PendingHubText.isEmpty());
    const int rep = registered(hub);
    ASSERT_GT(rep, 0);
    // The writes are waited for before they are copied, as the indexes below need both. The order
    // matters too: had EARLY been kept and sent on registering, the second write would not be F1.
    ASSERT_TRUE(hubstandin::waitFor([&] { return hub.writes(rep).size() == 2; }));
    const auto writes = hub.writes(rep);
    EXPECT_EQ(writes[0].name, "ProgramName");
    EXPECT_EQ(writes[0].position, 10);
    EXPECT_EQ(writes[0].value.toString(), "RASTEL");
    EXPECT_EQ(writes[1].name, "CompanyName");
    EXPECT_EQ(writes[1].position, 8);
    EXPECT_EQ(writes[1].value.toString(), "F1");
}

TEST_F(HubClient, ALinkThatCouldNotBeCarriedOutRegistersUnderItsCommand)
{
    HubStandIn hub(hubFolder());
    TdmTolvar2Com module;
    // With no pending text this does nothing. With one, the next call registers under that text as
    // the program name.
    module.AnnounceProgram();
    EXPECT_FALSE(module.Registered()) << "nothing pending, nothing told";
    module.PendingHubText = QStringLiteral("PEARAAMAT");
    module.AnnounceProgram();
    ASSERT_TRUE(module.Registered());
    // The object is looked up anew at each try, so the wait holds even if the name has not yet
    // arrived when Registered() turns true.
    EXPECT_TRUE(hubstandin::waitFor([&] {
        return hub.lastWrite(registered(hub), QStringLiteral("ProgramName")).toString() == "PEARAAMAT";
    }));
}

// The field requests: every answer writes its value and status 0, a key
// that is not the kind's writes status 1 and no value.
TEST_F(HubClient, FieldRequestsAnswerTheCompanyAndTheUser)
{
    HubStandIn hub(hubFolder());
    rtl::FormatSettingsGuard format;
    // Today and Now are set to the same day, so that the day numbers of DATE and NOW agree
    // whatever day the test runs on.
    TodayOverride today(QDate(2024, 1, 1));
    TdmTolvarMainData dm;
    // Code and chart are padded with blanks at the end, and the hub is expected to get them
    // without: "F1   " is answered as "F1".
    dm.CompanyCode = QStringLiteral("F1   ");
    dm.ChartId = QStringLiteral("EE2014    ");
    dm.Company.NIMI = QStringLiteral("Näide");
    dm.Company.TELEFON = QStringLiteral("6 123 456");
    dm.Company.WWW = QStringLiteral("www.naide.ee");
    dm.Company.MAKAEG = 14;
    dm.Company.AKTSIAD_VAARTUS = 2500.5;
    dm.UserFirstName = QStringLiteral("Mari");
    dm.UserPersonCode = QStringLiteral("49001010000");
    TdmTolvar2Com module;
    // Six in the morning is a quarter of a day, which gives TIME as 0.25 and NOW as 45292.25,
    // numbers a double holds exactly.
    module.Now = [] { return QDateTime(QDate(2024, 1, 1), QTime(6, 0)); };
    module.SetProgramName(QStringLiteral("RASTEL"));
    const int rep = registered(hub);
    ASSERT_GT(rep, 0);

    // A case without a value name expects the status to be the one thing written.
    struct Case {
        Dispatch kind;
        const char *key;
        int status;
        const char *valueName;
        QJsonValue value;
    };
    // The same key can be known to one kind and not to another. MAKSEAEG is an integer and no
    // string; NOW has a time of day and is refused as an integer, but answered as a double or a
    // date; AEG exists as text alone. Case counts in the keys, so fir_nimi is unknown. 45292 is
    // the number of days from 30 December 1899 to 1 January 2024.
    const Case cases[] = {
        { dGetFieldAsString, "FIR_NIMI", 0, "StrValue", QStringLiteral("Näide") },
        { dGetFieldAsString, "FIR_KOOD", 0, "StrValue", QStringLiteral("F1") },
        { dGetFieldAsString, "KPLAAN_ID", 0, "StrValue", QStringLiteral("EE2014") },
        { dGetFieldAsString, "TEL", 0, "StrValue", QStringLiteral("6 123 456") },
        { dGetFieldAsString, "WWW_AADR", 0, "StrValue", QStringLiteral("www.naide.ee") },
        { dGetFieldAsString, "KAS_NIMI", 0, "StrValue", QStringLiteral("Mari") },
        { dGetFieldAsString, "KAS_ISIKUKOOD", 0, "StrValue", QStringLiteral("49001010000") },
        { dGetFieldAsString, "AEG", 0, "StrValue", QStringLiteral("01.01.2024 06:00:00") },
        { dGetFieldAsString, "fir_nimi", 1, nullptr, {} },
        { dGetFieldAsString, "MAKSEAEG", 1, nullptr, {} },
        { dGetFieldAsInt, "MAKSEAEG", 0, "IntValue", 14 },
        { dGetFieldAsInt, "DATE", 0, "IntValue", 45292 },
        { dGetFieldAsInt, "NOW", 1, nullptr, {} },
        { dGetFieldAsDouble, "FIR_AKTSIAD_VAARTUS", 0, "DblValue", 2500.5 },
        { dGetFieldAsDouble, "DATE", 0, "DblValue", 45292.0 },
        { dGetFieldAsDouble, "NOW", 0, "DblValue", 45292.25 },
        { dGetFieldAsDouble, "TIME", 0, "DblValue", 0.25 },
        { dGetFieldAsDouble, "AEG", 1, nullptr, {} },
        { dGetFieldAsDate, "NOW", 0, "DateValue", 45292.25 },
        { dGetFieldAsDate, "FIR_AKTSIAD_VAARTUS", 1, nullptr, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " as request " + std::to_string(int(c.kind)));
        const hubstandin::Answer answer = hub.fire(rep, c.kind, { QString::fromLatin1(c.key) });
        ASSERT_TRUE(answer.done);
        EXPECT_EQ(answer.status(), c.status);
        if (c.valueName) {
            EXPECT_EQ(json(answer.value(QLatin1String(c.valueName))), json(c.value));
        } else {
            EXPECT_EQ(answer.writes.size(), 1) << "status alone";
        }
    }

    // The time of day exactly midnight leaves it out of the text.
    module.Now = [] { return QDateTime(QDate(2024, 1, 1), QTime(0, 0)); };
    // Now was replaced after the registration, and the answer follows it, so the time is asked for
    // at each request and not kept from the start.
    EXPECT_EQ(hub.fire(rep, dGetFieldAsString, { QStringLiteral("AEG") }).value(QStringLiteral("StrValue")),
        QStringLiteral("01.01.2024"));
}

TEST_F(HubClient, AnActionIsHandedToTheMainWindowAsALinkWhileTheHubWaits)
{
    HubStandIn hub(hubFolder());
    TdmTolvar2Com module;
    QStringList links;
    module.OnStartAction = [&](const QString &text) {
        links << text;
        // The action runs inside the request: a company it opens tells
        // the hub at once.
        module.SetCompanyName(QStringLiteral("F2"));
    };
    module.SetProgramName(QStringLiteral("RASTEL"));
    const int rep = registered(hub);
    const hubstandin::Answer answer
        = hub.fire(rep, dStartAction, { QStringLiteral("RASTEL/F2/PEARAAMAT?KONTO=1") });
    ASSERT_TRUE(answer.done);
    EXPECT_EQ(links, QStringList { "RASTEL/F2/PEARAAMAT?KONTO=1" });
    // The answer holds the writes made before the request was reported done. Finding the company
    // among them shows that it was sent from inside the action and not put off until after it.
    EXPECT_EQ(answer.value(QStringLiteral("CompanyName")).toString(), "F2");
}

TEST_F(HubClient, ClosingAsksOnlyWhileTheHubHasSessions)
{
    HubStandIn hub(hubFolder());
    ui::ScriptedScope boxes;
    TdmTolvar2Com module;
    // The caption of the main window, fetched through this function, becomes the title of the
    // warning checked below.
    module.MainCaption = [] { return QStringLiteral("Tolvar Finants"); };
    EXPECT_TRUE(module.CanClose(true));
    EXPECT_EQ(hub.readCount(QStringLiteral("AktiivseidSesioone")), 0) << "unregistered: nothing asked";

    module.SetProgramName(QStringLiteral("RASTEL"));
    EXPECT_TRUE(module.CanClose(true));
    EXPECT_TRUE(boxes->shown().empty()) << "no sessions, no question";

    hub.setActiveSessions(2);
    // With sessions open and false passed, the answer is no and nobody is asked. The argument
    // decides whether the user gets the question.
    EXPECT_FALSE(module.CanClose(false));
    EXPECT_TRUE(boxes->shown().empty());
    // The answers are used up in order, one for each box: Yes lets the first call close, No stops
    // the second.
    boxes->answer(ui::mrYes).answer(ui::mrNo);
    EXPECT_TRUE(module.CanClose(true));
    EXPECT_FALSE(module.CanClose(true));
    // Two boxes for two calls: the earlier Yes is not remembered, and the question comes again
    // while sessions remain.
    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_EQ(boxes->last().kind, ui::mtWarning);
    EXPECT_EQ(boxes->last().title, "Tolvar Finants");
    EXPECT_EQ(
        boxes->last().text, "Andmete vahetus teiste programmidega on käimas !\r\nKas ikka soovite väljuda ?");
}

TEST_F(HubClient, AFailedReadOfTheSessionsRaisesAndAHubThatWentAwayLetsTheProgramGo)
{
    HubStandIn hub(hubFolder());
    TdmTolvar2Com module;
    module.SetProgramName(QStringLiteral("RASTEL"));
    // The code is written as an unsigned number above the range of qint32, so the cast is needed;
    // it turns the code negative.
    hub.failRead(QStringLiteral("AktiivseidSesioone"), qint32(0x80004005));
    // A failed read is raised to the caller and not turned into a yes or a no.
    EXPECT_THROW(module.CanClose(true), hub::EOleError);

    // Shortened because the next call has to run into the timeout in full. TearDown puts the
    // setting back.
    hub::THubConnection::SetCallTimeout(200);
    // Takes the failure back, so that what the next call meets is the silence alone.
    hub.failRead(QStringLiteral("AktiivseidSesioone"), 0);
    hub.setSilent(true);
    // Caught by hand instead of with EXPECT_THROW, because the code and the text of the error are
    // checked as well. The text names the property that was being read.
    try {
        module.CanClose(true);
        ADD_FAILURE() << "a silent hub answered";
    } catch (const hub::EOleError &e) {
        EXPECT_EQ(e.Code, hub::hcTimeout);
        EXPECT_EQ(e.message(), "Automaatikakeskus ei vastanud (AktiivseidSesioone)");
    }

    hub.dropConnections();
    // The program learns of the lost connection only after a while. Without the wait CanClose
    // could still take the hub for present and try to read from it.
    EXPECT_TRUE(hubstandin::waitFor([] { return !hub::THubConnection::Instance().Connected(); }));
    EXPECT_TRUE(module.CanClose(true));
}

// Whatever the hub sends that is no frame of the wire ends the connection;
// the program goes on as without a hub.
TEST_F(HubClient, AnswersThatAreNoFramesDropTheHub)
{
    // The first is a proper frame around broken JSON, the second proper JSON that is an array. The
    // third starts with a huge length followed by only 64 bytes, so it has to be refused on the
    // length itself; a program waiting for the rest would stay connected and fail the test.
    const QByteArray answers[] = {
        HubStandIn::frame("{not json"), HubStandIn::frame("[1, 2]"),
        QByteArray("\x7f\xff\xff\xff", 4) + QByteArray(64, 'x'), // longer than any frame may be
    };
    for (const QByteArray &bad : answers) {
        SCOPED_TRACE(bad.left(12).toStdString());
        HubStandIn hub(hubFolder());
        TdmTolvar2Com module;
        module.SetProgramName(QStringLiteral("RASTEL"));
        // Needed before the bad bytes are sent: without a connection to begin with, the wait for
        // its end would succeed at once and prove nothing.
        ASSERT_TRUE(hub::THubConnection::Instance().Connected());
        hub.sendRaw(bad);
        EXPECT_TRUE(hubstandin::waitFor([] { return !hub::THubConnection::Instance().Connected(); }));
        EXPECT_FALSE(module.RegEsindaja1.IsConnected());
        EXPECT_TRUE(module.CanClose(true));
        hub::THubConnection::Instance().Close();
    }
}

// Another user must not be able to stand in for the hub: a socket or folder
// that others may reach, or what is no socket, is never talked to.
TEST_F(HubClient, SocketsThatOthersMayReachAreRefused)
{
    struct Case {
        const char *what;
        uint folderMode;
        uint socketMode;
        bool accepted;
    };
    // The first case is the counterpart that must be accepted. It shows that the others are
    // refused for their modes, as each of them differs from it in one mode only.
    const Case cases[] = {
        { "private folder, socket for the user alone", 0700, 0600, true },
        { "socket open to the group", 0700, 0660, false },
        { "socket open to everybody", 0700, 0666, false },
        { "folder that others may write to", 0777, 0600, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The address of c less the start of the array gives the index, so the folders are case0
        // to case3. This works only while c is a reference into the array and not a copy.
        const QString folder = dir.filePath(QStringLiteral("case%1").arg(&c - cases));
        hub::THubConnection::SetSocketPath(folder + QStringLiteral("/hub"));
        HubStandIn hub(folder, c.socketMode);
        ::chmod(QFile::encodeName(folder).constData(), c.folderMode);
        TdmTolvar2Com module;
        module.SetProgramName(QStringLiteral("RASTEL"));
        EXPECT_EQ(module.Registered(), c.accepted);
        QString checked;
        // SocketRefusal gives the reason for a refusal, and an empty text when the socket is
        // accepted. It has to agree with what registering just did.
        EXPECT_EQ(hub::THubConnection::SocketRefusal(hub.socketPath(), checked).isEmpty(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(hub.connectionCount(), 0);
        }
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        hub::THubConnection::Instance().Close();
    }

    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    // Readable and writable for the owner alone, like the accepted socket above, so the modes
    // cannot be the reason for the refusal.
    plain.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QString checked;
    EXPECT_FALSE(hub::THubConnection::SocketRefusal(plain.fileName(), checked).isEmpty()) << "no socket";
    EXPECT_FALSE(hub::THubConnection::SocketRefusal(QString(), checked).isEmpty()) << "no runtime folder";
}

} // namespace
} // namespace hubclienttest
