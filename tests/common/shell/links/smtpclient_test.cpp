/*
 * Sends mail through TSmtpClient to a live SMTP server that the fixture starts for each test, then
 * checks what the server received or what the client threw. The fixture hands out clients aimed at
 * that server and a minimal message, and a test changes just the fields it is about. Boxes that
 * would ask the user something are answered from a script, and the answers must be queued before
 * the call that opens the boxes. The remembered login belongs to the process and not to a client,
 * so it is cleared around each test. The settings tests at the end need no server.
 */
#include "common/dbcore/smtplogin.h"
#include "common/shell/smtpclient.h"

#include "platform/ui/scripteduiservice.h"
#include "tests/support/smtpserver.h"

#include <QBuffer>
#include <QFile>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

using testsupport::ReceivedMail;
using testsupport::SmtpServer;

// Draws a one-page A4 document in memory, so the attachment tests carry bytes that a PDF reader
// can open after the trip.
QByteArray makePdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The block destroys the painter first and then the writer, and the document is complete
        // in the buffer only after that. Returning the bytes while either is alive would copy an
        // unfinished PDF.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        painter.drawText(200, 200, QStringLiteral("Arve 1234"));
    }
    return bytes;
}

// Whether pdfinfo opens the file as a PDF.
bool pdfOpens(const QString &path)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), { path });
    // waitForFinished is false after 20 seconds and also when pdfinfo could not be started, so a
    // machine without the tool fails the check. The exit status is tested before the code because
    // the code means nothing after a crash.
    return pdfinfo.waitForFinished(20000) && pdfinfo.exitStatus() == QProcess::NormalExit
        && pdfinfo.exitCode() == 0;
}

// Gives each test its own server and a process without a remembered login. Everything a test reads
// back comes from server->mails().
class SmtpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The skip leaves SetUp at once and the test body does not run, but TearDown still does.
        // The server is null then, so TearDown must not use it.
        if (!SmtpServer::available()) GTEST_SKIP() << "python3-aiosmtpd is not installed";
        server = std::make_unique<SmtpServer>();
        // A fatal failure here also keeps the test body from running, so no test tries to send to
        // port 0.
        ASSERT_GT(server->port(), 0);
        // nullptr clears the memory whatever the state of any client. Given a client that is
        // logged in, the same call keeps the login, as the password test below checks.
        ForgetSmtpLogin(nullptr);
    }
    void TearDown() override { ForgetSmtpLogin(nullptr); }

    // The host is the numeric loopback address on purpose: for plain SMTP the name localhost is
    // refused, as a test below shows. With no arguments the client has no user and password.
    TSmtpClient client(const QString &user = QString(), const QString &password = QString()) const
    {
        TSmtpClient c;
        c.Host = QStringLiteral("127.0.0.1");
        c.Port = server->port();
        c.Username = user;
        c.Password = password;
        c.TimeoutMs = 20000;
        return c;
    }

    // One sender and one recipient, both without a display name, and no priority, receipt, copy or
    // attachment set. Tests of the defaults rely on these staying untouched.
    static TSmtpMessage simpleMessage()
    {
        TSmtpMessage m;
        m.From = { QString(), QStringLiteral("arved@naidis.ee") };
        m.To = { { QString(), QStringLiteral("klient@example.ee") } };
        m.Subject = QStringLiteral("Arve");
        m.Body = QStringLiteral("Tere");
        return m;
    }

    // Null when the test is skipped. The framework builds a new fixture object for each test, so
    // every test counts the received mails from zero.
    std::unique_ptr<SmtpServer> server;
};

// The mail a document goes out with: what every recipient gets, and the
// blind copy that reaches the sender without showing.
TEST_F(SmtpTest, MailCarriesRecipientsBlindCopyUtf8TextPdfAndHeaders)
{
    const QByteArray pdf = makePdf();
    TSmtpMessage m;
    m.From = { QStringLiteral("Näidis OÜ"), QStringLiteral("arved@naidis.ee") };
    // One recipient with a name and one without, to cover both forms in the To header: "name
    // <address>" and the bare address.
    m.To = { { QStringLiteral("Jüri Õunapuu"), QStringLiteral("juri@example.ee") },
        { QString(), QStringLiteral("raamatupidamine@example.ee") } };
    // The blind copy goes to the sender's own address, which also stands in From and in the
    // receipt header. Finding that address in the mail therefore proves nothing, and the checks
    // below look for the Bcc header instead.
    m.Bcc = { { QString(), QStringLiteral("arved@naidis.ee") } };
    // Longer than one encoded word, with a character outside the BMP.
    m.Subject = QStringLiteral("Arve nr 1234 – Näidis OÜ, tähtaeg 15.01.2027: õüäö ŠŽ šž € 😀 lõpp");
    m.Body
        = QStringLiteral("Tere!\n\nSaadame arve nr 1234 (summa 1 234,56 €).\nLugupidamisega,\nÕie Äärmine\n");
    m.Attachments = { { QStringLiteral("Arve-Näidis_OÜ-1234.pdf"), pdf, "application/pdf" } };
    m.ReadReceiptTo = QStringLiteral("arved@naidis.ee");
    m.Priority = TSmtpPriority::Highest;

    TSmtpClient c = client();
    c.Send(m);

    const QList<ReceivedMail> mails = server->mails();
    // Fatal, because the next line takes the first element of the list.
    ASSERT_EQ(mails.size(), 1);
    const ReceivedMail &mail = mails[0];
    EXPECT_EQ(mail.mailFrom, QStringLiteral("arved@naidis.ee"));
    // These are the recipients of the SMTP envelope, not of the headers: the To addresses in their
    // order, then the blind copy.
    EXPECT_EQ(mail.recipients,
        QStringList({ QStringLiteral("juri@example.ee"), QStringLiteral("raamatupidamine@example.ee"),
            QStringLiteral("arved@naidis.ee") }));
    EXPECT_EQ(mail.header(QStringLiteral("To")),
        QStringLiteral("Jüri Õunapuu <juri@example.ee>, raamatupidamine@example.ee"));
    EXPECT_EQ(mail.header(QStringLiteral("From")), QStringLiteral("Näidis OÜ <arved@naidis.ee>"));
    EXPECT_TRUE(mail.header(QStringLiteral("Bcc")).isEmpty());
    EXPECT_FALSE(mail.raw.contains("Bcc"));
    EXPECT_EQ(mail.header(QStringLiteral("Subject")), m.Subject);
    EXPECT_EQ(mail.contentType, QStringLiteral("multipart/mixed"));
    QString body = mail.body;
    // The body is compared with single line feeds as in m.Body, so carriage returns added for the
    // mail format don't count as a difference.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    EXPECT_EQ(body, m.Body);
    EXPECT_EQ(
        mail.header(QStringLiteral("Disposition-Notification-To")), QStringLiteral("<arved@naidis.ee>"));
    // Only the first character is compared, so text after the digit is allowed. Across these tests
    // Highest gives 1, High gives 2 and Normal gives 3.
    EXPECT_TRUE(mail.header(QStringLiteral("X-Priority")).startsWith(QLatin1Char('1')));
    EXPECT_FALSE(mail.header(QStringLiteral("Date")).isEmpty());
    EXPECT_FALSE(mail.header(QStringLiteral("Message-ID")).isEmpty());

    ASSERT_EQ(mail.attachments.size(), 1);
    EXPECT_EQ(mail.attachments[0].fileName, QStringLiteral("Arve-Näidis_OÜ-1234.pdf"));
    EXPECT_EQ(mail.attachments[0].contentType, QStringLiteral("application/pdf"));
    // Compared byte for byte, so a fault in encoding the attachment shows even where a PDF reader
    // would tolerate it.
    EXPECT_EQ(mail.attachments[0].data, pdf);
    EXPECT_TRUE(pdfOpens(mail.attachments[0].path));
}

TEST_F(SmtpTest, NormalPriorityAndNoReceiptUnlessAsked)
{
    TSmtpClient c = client();
    c.Send(simpleMessage());
    const QList<ReceivedMail> mails = server->mails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].header(QStringLiteral("Disposition-Notification-To")).isEmpty());
    // The header is present even when no priority was set, with 3 for normal.
    EXPECT_TRUE(mails[0].header(QStringLiteral("X-Priority")).startsWith(QLatin1Char('3')));
    EXPECT_TRUE(mails[0].attachments.isEmpty());
}

// Plain SMTP shows the password and the mail to everyone on the way: only
// this machine's own address may be reached so, and the refusal comes
// before any connection.
TEST_F(SmtpTest, PlainSmtpOnlyToThisMachinesAddress)
{
    struct Case {
        const char *host;
        TSmtpSecurity security;
    };
    // A public name, a name that usually means this machine, and an address in a private network.
    // The last two show that neither the word localhost nor nearness is enough.
    for (const Case &k : { Case { "smtp.example.ee", TSmtpSecurity::Plain },
             Case { "localhost", TSmtpSecurity::Plain }, Case { "10.0.0.1", TSmtpSecurity::Plain } }) {
        SCOPED_TRACE(k.host);
        TSmtpClient c = client();
        c.Host = QString::fromLatin1(k.host);
        c.Security = k.security;
        try {
            c.Send(simpleMessage());
            // Not fatal and throws nothing by default, so the remaining hosts are still tried.
            ADD_FAILURE() << "sent";
        } catch (const ESmtpError &error) {
            // refused() tells the client's own refusal from an error the server or the network
            // caused; the word looked for in the message is Estonian for "unencrypted".
            EXPECT_TRUE(error.refused());
            EXPECT_TRUE(error.message().contains(QStringLiteral("krüpteerimata")));
        }
    }
    // Asked for STARTTLS, a server that does not offer it gets nothing in
    // the clear.
    TSmtpClient c = client();
    // The host is the loopback address again, so the rule about hosts doesn't apply and the error
    // comes from the demand for STARTTLS.
    c.Security = TSmtpSecurity::StartTls;
    EXPECT_THROW(c.Send(simpleMessage()), ESmtpError);
    // Covers all four attempts in this test, since they share one server.
    EXPECT_TRUE(server->mails().isEmpty());
}

// An address or a subject must never add a header or a recipient of its own.
TEST_F(SmtpTest, AddressesAndSubjectCannotInjectHeadersOrCommands)
{
    // The first text closes the address and adds an SMTP command, the second adds a header line,
    // the third has no @ and the last is empty. Each must be turned down as an address before any
    // mail goes out.
    for (const QString &bad : { QStringLiteral("a@b.ee>\r\nRCPT TO:<x@evil.ee"),
             QStringLiteral("a@b.ee\nBcc: x@evil.ee"), QStringLiteral("kliendiaadress"), QString() }) {
        TSmtpMessage m = simpleMessage();
        m.To = { { QString(), bad } };
        TSmtpClient c = client();
        EXPECT_THROW(c.Send(m), EAppError) << bad.toStdString();
    }
    TSmtpMessage m = simpleMessage();
    // Free text is treated differently from an address: line breaks in a subject or a name don't
    // stop the mail. It must arrive with what follows the break still part of the same header.
    m.Subject = QStringLiteral("Arve\r\nBcc: x@evil.ee");
    m.To[0].Name = QStringLiteral("Klient\r\nCc: y@evil.ee");
    TSmtpClient c = client();
    c.Send(m);
    const QList<ReceivedMail> mails = server->mails();
    ASSERT_EQ(mails.size(), 1);
    // Exactly the one intended recipient. This also shows that none of the four bad addresses
    // above led to a mail, as the list holds a single one.
    EXPECT_EQ(mails[0].recipients, QStringList { QStringLiteral("klient@example.ee") });
    EXPECT_TRUE(mails[0].header(QStringLiteral("Bcc")).isEmpty());
    EXPECT_TRUE(mails[0].header(QStringLiteral("Cc")).isEmpty());
}

TEST_F(SmtpTest, LoginRightAndWrong)
{
    TSmtpClient right = client(SmtpServer::user(), SmtpServer::password());
    // The login can be made ahead of the mail. Send then uses it, which the server confirms by
    // marking the mail as authenticated.
    right.Authenticate();
    EXPECT_TRUE(right.Authenticated());
    right.Send(simpleMessage());
    ASSERT_EQ(server->mails().size(), 1);
    EXPECT_TRUE(server->mails()[0].authenticated);

    TSmtpClient wrong = client(SmtpServer::user(), QStringLiteral("vale"));
    try {
        wrong.Authenticate();
        ADD_FAILURE() << "logged in";
    } catch (const ESmtpError &error) {
        EXPECT_TRUE(error.replyError());
        // 535 with 5.7.8 is the standard SMTP answer to wrong credentials. Both parts are kept
        // apart from the text so that callers can tell this case from others.
        EXPECT_EQ(error.replyCode(), 535);
        EXPECT_EQ(error.enhancedStatus(), QStringLiteral("5.7.8"));
        // The message ends up in a box on the screen, so the password that was tried must not be
        // in it.
        EXPECT_FALSE(error.message().contains(QStringLiteral("vale")));
        EXPECT_TRUE(error.message().startsWith(
            QStringLiteral("SMTP-serverisse 127.0.0.1 sisselogimine ebaõnnestus: ")));
    }
    EXPECT_FALSE(wrong.Authenticated());
}

// Queues an answer for the next modal dialog: it finds the field and the button by object name,
// types and confirms. The password is captured by value because the handler runs later, when the
// dialog opens.
void typePassword(ui::ScriptedUiService &boxes, const QString &password)
{
    boxes.answerModal([password](QDialog &d) {
        d.findChild<QLineEdit *>(QStringLiteral("Edit"))->setText(password);
        d.findChild<QPushButton *>(QStringLiteral("btOk"))->click();
    });
}

// The password is asked once per run for the same user and host; a refused
// login forgets it, asks whether to try again and asks it anew.
TEST_F(SmtpTest, ConnectSmtpAsksThePasswordOnceAndAgainAfterARefusal)
{
    ui::ScriptedScope boxes;
    typePassword(*boxes, SmtpServer::password());
    TSmtpClient first = client();
    // The last argument says whether a login is wanted; with false nothing is asked, as the next
    // test checks.
    ConnectSmtp(first, SmtpServer::user(), true);
    EXPECT_TRUE(first.Authenticated());
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].title, QStringLiteral("127.0.0.1"));
    ForgetSmtpLogin(&first); // logged in: kept
    EXPECT_EQ(RememberedSmtpUser(), SmtpServer::user());

    // A new client object, so the login can come only from the process-wide memory. No answer is
    // queued here, and the count of shown boxes staying at 1 proves that none was needed.
    TSmtpClient second = client();
    ConnectSmtp(second, SmtpServer::user(), true);
    EXPECT_TRUE(second.Authenticated());
    EXPECT_EQ(boxes->shown().size(), 1u);

    // Forgotten, it is asked again; a wrong one is refused, forgotten and
    // asked once more after the user chose to try again.
    ForgetSmtpLogin(nullptr);
    EXPECT_FALSE(SmtpLoginRemembered());

    // Queued in the order the boxes appear: the wrong password, OK to the question whether to try
    // again, then the right password.
    typePassword(*boxes, QStringLiteral("vale"));
    boxes->answer(ui::mrOk);
    typePassword(*boxes, SmtpServer::password());
    TSmtpClient third = client();
    ConnectSmtp(third, SmtpServer::user(), true);
    EXPECT_TRUE(third.Authenticated());
    const auto messages = boxes->messages();
    // messages() holds message boxes and not password dialogs, so of the three boxes shown for
    // this client just the question is counted.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, ui::mtError);
    EXPECT_EQ(messages[0].title, QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("VIGA:\r\n")));
    EXPECT_TRUE(messages[0].text.endsWith(QStringLiteral(" (veakood 535 5.7.8)\r\n\r\nProovime uuesti?")));
    // Nothing left over means that both passwords and the answer to the question were really used.
    EXPECT_EQ(boxes->pendingAnswers(), 0u);
}

TEST_F(SmtpTest, ConnectSmtpEndsSilentlyWhenTheUserDeclines)
{
    ui::ScriptedScope boxes;
    // The first way out: the password dialog itself is cancelled, so no login is attempted and
    // nothing is remembered.
    boxes->answerModal(ui::mrCancel);
    TSmtpClient c = client();
    EXPECT_THROW(ConnectSmtp(c, SmtpServer::user(), true), ESmtpAborted);
    EXPECT_FALSE(SmtpLoginRemembered());

    // The second way out: the server refuses the password and the user declines another try. The
    // refused password must not stay remembered.
    typePassword(*boxes, QStringLiteral("vale"));
    boxes->answer(ui::mrCancel);
    EXPECT_THROW(ConnectSmtp(c, SmtpServer::user(), true), ESmtpAborted);
    EXPECT_FALSE(c.Authenticated());
    EXPECT_FALSE(SmtpLoginRemembered());

    // Three refusals: no login, and the caller hears it from the server.
    for (int i = 0; i < 3; ++i) {
        // Five answers in all: password, OK, password, OK, password. After the third refusal no
        // question follows, so a sixth would stay pending and fail the count below.
        typePassword(*boxes, QStringLiteral("vale"));
        if (i < 2) boxes->answer(ui::mrOk);
    }
    // Giving up after three refusals is not an exception, unlike the user's cancel. A caller has
    // to look at Authenticated().
    EXPECT_NO_THROW(ConnectSmtp(c, SmtpServer::user(), true));
    EXPECT_FALSE(c.Authenticated());
    EXPECT_EQ(boxes->pendingAnswers(), 0u);

    // No login wanted: nothing is asked.
    EXPECT_NO_THROW(ConnectSmtp(c, SmtpServer::user(), false));
}

// A mail built by the caller: the recipients text gives one named recipient
// or a list without names, the sender gets a blind copy when the company
// wants one, the port comes from the user's server text.
TEST_F(SmtpTest, MailWithAttachmentsThroughTheUsersServer)
{
    QTemporaryDir dir;
    const QString letter = dir.filePath(QStringLiteral("tmp1.pdf"));
    const QString invoice = dir.filePath(QStringLiteral("tmp2.pdf"));
    const QByteArray pdf = makePdf();
    for (const QString &path : { letter, invoice }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pdf);
    }
    TMailSettings settings;
    // Host and port travel together in this one text, and the mails reach the test server only if
    // the port is taken out of it.
    settings.SmtpServer = server->host();
    settings.SmtpAuth = true;
    settings.SenderName = QStringLiteral("Näidis OÜ");
    settings.SenderAddress = QStringLiteral("arved@naidis.ee");
    settings.CopyToSender = true;

    ui::ScriptedScope boxes;
    typePassword(*boxes, SmtpServer::password());
    // Answers the question after the refusal. The password queued before it is the right one, so
    // the unknown user name alone causes the refusal.
    boxes->answer(ui::mrCancel);
    // The login is the sender's address, which this server does not know:
    // refused, and the user does not try again.
    settings.SenderAddress = SmtpServer::user() + QStringLiteral("@naidis.ee");
    EXPECT_THROW(
        SendMailWithAttachments(settings, QStringLiteral("klient@example.ee"), QStringLiteral("Klient AS"),
            letter, TMailPriority::High, true, {}, QStringLiteral("Tere"), QStringLiteral("Meeldetuletus"),
            QStringLiteral("Meeldetuletus-7.pdf")),
        ESmtpAborted);
    EXPECT_EQ(boxes->pendingAnswers(), 0u);
    EXPECT_FALSE(SmtpLoginRemembered());
    EXPECT_TRUE(server->mails().isEmpty());

    settings.SmtpAuth = false;
    // An extra attachment is written as path=name: the file tmp2.pdf goes out under the name
    // Arve-1234.pdf. The letter gets its name from the last argument.
    SendMailWithAttachments(settings, QStringLiteral("klient@example.ee"), QStringLiteral("Klient AS"),
        letter, TMailPriority::High, true, { invoice + QStringLiteral("=Arve-1234.pdf") },
        QStringLiteral("Tere"), QStringLiteral("Meeldetuletus"), QStringLiteral("Meeldetuletus-7.pdf"));
    settings.CopyToSender = false;
    // Two addresses in one text. The single name given can't belong to both, so it must not appear
    // in the To header.
    SendMailWithAttachments(settings, QStringLiteral("a@example.ee, b@example.ee"),
        QStringLiteral("Klient AS"), letter, TMailPriority::Normal, false, {}, QStringLiteral("Tere"),
        QStringLiteral("Meeldetuletus"), QStringLiteral("Meeldetuletus-7.pdf"));

    const QList<ReceivedMail> mails = server->mails();
    // Two, not three: the call that ended in the abort has sent nothing.
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(
        mails[0].recipients, QStringList({ QStringLiteral("klient@example.ee"), settings.SenderAddress }));
    EXPECT_EQ(mails[0].header(QStringLiteral("To")), QStringLiteral("Klient AS <klient@example.ee>"));
    EXPECT_EQ(
        mails[0].header(QStringLiteral("Disposition-Notification-To")), u'<' + settings.SenderAddress + u'>');
    EXPECT_TRUE(mails[0].header(QStringLiteral("X-Priority")).startsWith(QLatin1Char('2')));
    // The letter comes first and the extra files follow it.
    ASSERT_EQ(mails[0].attachments.size(), 2);
    EXPECT_EQ(mails[0].attachments[0].fileName, QStringLiteral("Meeldetuletus-7.pdf"));
    EXPECT_EQ(mails[0].attachments[1].fileName, QStringLiteral("Arve-1234.pdf"));
    EXPECT_EQ(mails[0].attachments[1].contentType, QStringLiteral("application/pdf"));
    EXPECT_TRUE(pdfOpens(mails[0].attachments[1].path));

    EXPECT_EQ(
        mails[1].recipients, QStringList({ QStringLiteral("a@example.ee"), QStringLiteral("b@example.ee") }));
    EXPECT_EQ(mails[1].header(QStringLiteral("To")), QStringLiteral("a@example.ee, b@example.ee"));
    EXPECT_TRUE(mails[1].header(QStringLiteral("Disposition-Notification-To")).isEmpty());

    // A missing attachment sends nothing.
    EXPECT_THROW(SendMailWithAttachments(settings, QStringLiteral("a@example.ee"), QString(),
                     dir.filePath(QStringLiteral("puudub.pdf")), TMailPriority::Normal, false, {}, QString(),
                     QString(), QString()),
        EAppError);
    // The file is missing and the call throws; the count shows that no mail went out without its
    // attachment.
    EXPECT_EQ(server->mails().size(), 2);
}

} // namespace

TEST(SmtpSettings, HostPortAndMissingSettings)
{
    struct Case {
        const char *text;
        const char *host;
        int port;
    };
    // No port, or a colon with nothing after it, gives 25. Spaces around the text are dropped, so
    // " smtp.naidis.ee:587 " gives the bare host and 587.
    for (const Case &k : { Case { "smtp.naidis.ee", "smtp.naidis.ee", 25 },
             Case { " smtp.naidis.ee:587 ", "smtp.naidis.ee", 587 },
             Case { "smtp.naidis.ee:", "smtp.naidis.ee", 25 },
             Case { "127.0.0.1:2525", "127.0.0.1", 2525 } }) {
        SCOPED_TRACE(k.text);
        const TSmtpServerAddress a = SplitSmtpServer(QString::fromLatin1(k.text));
        EXPECT_EQ(a.Host, QString::fromLatin1(k.host));
        EXPECT_EQ(a.Port, k.port);
    }
    // Not a number, below the range, above the highest port 65535, and a second colon. A bad port
    // is an error and never falls back to 25.
    for (const char *bad :
        { "smtp.naidis.ee:abc", "smtp.naidis.ee:0", "smtp.naidis.ee:70000", "smtp.naidis.ee:25:26" })
        EXPECT_THROW(SplitSmtpServer(QString::fromLatin1(bad)), EAppError) << bad;

    // Text of spaces alone counts as missing. An empty result, as in the last of these checks,
    // means that the settings are complete.
    EXPECT_EQ(SmtpSettingsProblem(QStringLiteral("  "), QStringLiteral("a@b.ee")),
        QStringLiteral("Kasutaja: SMTP-serveri nimi puudu !"));
    EXPECT_EQ(SmtpSettingsProblem(QStringLiteral("smtp.naidis.ee"), QStringLiteral(" ")),
        QStringLiteral("Kasutaja e-posti aadress puudu !"));
    EXPECT_EQ(SmtpSettingsProblem(QStringLiteral("smtp.naidis.ee"), QStringLiteral("a@b.ee")), QString());
}

TEST(SmtpSettings, HeaderTextStaysOnOneLineAndWithinEncodedWords)
{
    EXPECT_EQ(SmtpHeaderText(QStringLiteral("Arve 12")), QByteArray("Arve 12"));
    // A carriage return with its line feed counts as one break and gives one space, not two.
    EXPECT_EQ(SmtpHeaderText(QStringLiteral("a\r\nb\nc")), QByteArray("a b c"));
    // 40 letters of two bytes make 80 bytes, or 108 characters in base64. One encoded word may
    // have at most 75 characters with its frame, so the text has to be split over several lines.
    const QByteArray encoded = SmtpHeaderText(QString(40, QChar(u'õ')));
    for (const QByteArray &line : encoded.split('\n')) {
        // Trimming takes off the space that starts a continued line and any carriage return at its
        // end; neither belongs to the encoded word.
        EXPECT_LE(line.trimmed().size(), 75);
        EXPECT_TRUE(line.trimmed().startsWith("=?UTF-8?B?"));
    }
}
