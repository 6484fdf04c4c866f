/*
 * Drives THSimpleMapi::Send against mailers the tests install through SetMailer, and checks both
 * what is handed over and how outcomes turn into results or EAppError texts. Three tests use a
 * fake that records the message in a Desk and answers what the Desk tells it; the last runs the
 * real TXdgEmailMailer against a small shell script. The installed mailer and the current
 * directory are shared by the whole process, so both are put back before the next test runs.
 */
#include "common/shell/helperfun.h"
#include "common/shell/mailer.h"
#include "common/shell/simplemapi.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace simplemapitest
{

// What the fake mail program was handed, and what it answers.
struct Desk {
    // Accumulates over the sends of one test, and staying at 0 proves that Send gave up before
    // reaching the mailer.
    int calls = 0;
    TMailMessage last;
    TMailOutcome answer = TMailOutcome::Sent;
    QString wanderTo; // a folder it makes current, as some mail programs do
};

// Holds a reference because the mailer itself is given away to SetMailer while the test goes on
// reading the Desk. The Desk must therefore be declared before the MailerScope, so that it is
// destroyed after it.
class FakeMailer : public TMailer
{
public:
    explicit FakeMailer(Desk &desk)
        : m_desk(desk)
    {
    }
    bool Send(const TMailMessage &message) override { return Hand(message) == TMailOutcome::Sent; }
    TMailOutcome Hand(const TMailMessage &message) override
    {
        ++m_desk.calls;
        m_desk.last = message;
        // Moves before answering, so the caller comes back to a changed directory whatever the
        // outcome is.
        if (!m_desk.wanderTo.isEmpty()) QDir::setCurrent(m_desk.wanderTo);
        return m_desk.answer;
    }

private:
    Desk &m_desk;
};

// Installs a mailer for one test and puts the previous one back.
class MailerScope
{
public:
    explicit MailerScope(std::unique_ptr<TMailer> mailer)
        : m_previous(SetMailer(std::move(mailer)))
    {
    }
    // Being a destructor, this also runs when an ASSERT leaves the test early, so a fake never
    // stays installed with a dangling Desk.
    ~MailerScope() { SetMailer(std::move(m_previous)); }

private:
    std::unique_ptr<TMailer> m_previous;
};

// The QFile closes when the function returns, so the bytes are on disk before the caller uses the
// path.
QString writeFile(const testsupport::TempDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Gives the same fixed text for a true and a false result, so it suits only tests that expect an
// error.
QString sendError(THSimpleMapi &mapi)
{
    try {
        mapi.Send();
    } catch (const EAppError &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

// Keeps the list's order, so comparing the result checks the sorting as well as the contents.
QStringList addresses(const QList<TMailRecipient> &list)
{
    QStringList out;
    for (const TMailRecipient &r : list)
        out << r.Name + QLatin1Char('|') + r.Address;
    return out;
}

TEST(SimpleMapi, HandsOverSortedListsWithOneCopyPerAddress)
{
    testsupport::TempDir dir;
    const QString report = writeFile(dir, QStringLiteral("aruanne.pdf"), "%PDF");
    // Differs from the first path only in the case of one letter; comparing paths as addresses are
    // compared would lose this attachment.
    const QString other = writeFile(dir, QStringLiteral("Aruanne.pdf"), "%PDF");
    Desk desk;
    MailerScope scope(std::make_unique<FakeMailer>(desk));

    THSimpleMapi mapi;
    mapi.Subject = QStringLiteral("Arve õige");
    mapi.Body = QStringLiteral("Tere");
    mapi.AddRecipient(QStringLiteral("bert@x.ee"));
    mapi.AddRecipient(QStringLiteral("Anne@x.ee"), QStringLiteral("Anne Õun"));
    mapi.AddRecipient(QStringLiteral("anne@X.EE"), QStringLiteral("Teine nimi"));
    mapi.AddRecipient(QString(), QStringLiteral("aadressita"));
    mapi.AddCC(QStringLiteral("BERT@x.ee")); // already a recipient
    mapi.AddCC(QStringLiteral("cecilia@x.ee"), QStringLiteral("Cecilia"));
    mapi.AddBCC(QStringLiteral("Cecilia@x.ee")); // already a copy
    mapi.AddBCC(QStringLiteral("dan@x.ee"));
    mapi.AddAttachment(report);
    // The path is already listed, so the first entry stays with its empty name and "kordus.pdf" is
    // not used.
    mapi.AddAttachment(report, QStringLiteral("kordus.pdf"));
    mapi.AddAttachment(other, QStringLiteral("teine.pdf"));
    // An empty path is left out instead of being reported as a missing file.
    mapi.AddAttachment(QString(), QStringLiteral("teeta.pdf"));

    ASSERT_TRUE(mapi.Send());
    ASSERT_EQ(desk.calls, 1);
    const TMailMessage &m = desk.last;
    EXPECT_EQ(m.Subject, mapi.Subject);
    EXPECT_EQ(m.Body, mapi.Body);
    // The address stands for a missing name; the address kind never reaches
    // the desktop mail program.
    EXPECT_EQ(addresses(m.To), QStringList({ "Anne Õun|Anne@x.ee", "bert@x.ee|bert@x.ee" }));
    EXPECT_EQ(addresses(m.Cc), QStringList({ "Cecilia|cecilia@x.ee" }));
    EXPECT_EQ(addresses(m.Bcc), QStringList({ "dan@x.ee|dan@x.ee" }));
    EXPECT_TRUE(m.Sender.Address.isEmpty());
    // Paths differing by case are two files; an empty name leaves the file's own.
    ASSERT_EQ(m.Attachments.size(), 2);
    EXPECT_EQ(m.Attachments[0].Path, report);
    EXPECT_TRUE(m.Attachments[0].Name.isEmpty());
    EXPECT_EQ(m.Attachments[1].Path, other);
    EXPECT_EQ(m.Attachments[1].Name, "teine.pdf");

    // The same object is sent again, so anything left over from the first message would show up in
    // the second.
    mapi.Clear();
    mapi.SenderAddress = QStringLiteral("mina@x.ee");
    ASSERT_TRUE(mapi.Send());
    EXPECT_EQ(desk.calls, 2);
    EXPECT_TRUE(desk.last.To.isEmpty()); // the mail program asks for them
    EXPECT_TRUE(desk.last.Attachments.isEmpty());
    EXPECT_TRUE(desk.last.Subject.isEmpty());
    EXPECT_EQ(desk.last.Sender.Address, "mina@x.ee");
    EXPECT_EQ(mapi.AddressType, "SMTP");
}

TEST(SimpleMapi, OutcomesGiveResultOrErrorAndTheDirectoryComesBack)
{
    testsupport::TempDir elsewhere;
    const QString before = QDir::currentPath();
    struct Case {
        TMailOutcome outcome;
        bool sent;
        const char *error; // empty: no error
    };
    const Case cases[] = {
        { TMailOutcome::Sent, true, "" },
        { TMailOutcome::Cancelled, false, "" },
        { TMailOutcome::Failed, false, "MAPI Error: FAILURE" },
        { TMailOutcome::ProgramMissing, false, "MAPI Error: NOT_SUPPORTED" },
        { TMailOutcome::AttachmentMissing, false, "MAPI Error: ATTACHMENT_NOT_FOUND" },
        { TMailOutcome::AttachmentUnreadable, false, "MAPI Error: ATTACHMENT_OPEN_FAILURE" },
    };
    for (const Case &c : cases) {
        // A new Desk for each case, declared before the scope that refers to it.
        Desk desk;
        desk.answer = c.outcome;
        desk.wanderTo = elsewhere.path();
        MailerScope scope(std::make_unique<FakeMailer>(desk));
        THSimpleMapi mapi;
        mapi.AddRecipient(QStringLiteral("a@x.ee"));
        bool sent = false;
        QString error;
        // Caught here and not through sendError, because Cancelled and Sent both end without an
        // error and differ only in the returned bool.
        try {
            sent = mapi.Send();
        } catch (const EAppError &e) {
            error = e.message();
        }
        EXPECT_EQ(sent, c.sent) << c.error;
        EXPECT_EQ(error, QString::fromLatin1(c.error));
        EXPECT_EQ(QDir::currentPath(), before) << c.error;
        // Needed only if the expectation above failed: the next case then still starts from the
        // right directory.
        QDir::setCurrent(before);
    }
    // Code 1 has a name, while 7 and 99 come out as plain numbers.
    EXPECT_EQ(THSimpleMapi::ErrorText(7), "MAPI Error: 7");
    EXPECT_EQ(THSimpleMapi::ErrorText(1), "MAPI Error: USER_ABORT");
    EXPECT_EQ(THSimpleMapi::ErrorText(99), "MAPI Error: 99");
}

// One bad attachment stops the whole message, even though the one before it exists.
TEST(SimpleMapi, MissingAttachmentIsRefusedBeforeTheMailProgram)
{
    testsupport::TempDir dir;
    Desk desk;
    MailerScope scope(std::make_unique<FakeMailer>(desk));
    THSimpleMapi mapi;
    mapi.AddRecipient(QStringLiteral("a@x.ee"));
    mapi.AddAttachment(writeFile(dir, QStringLiteral("olemas.pdf"), "%PDF"));
    const QString missing = dir.filePath(QStringLiteral("puudub.pdf"));
    mapi.AddAttachment(missing);
    EXPECT_EQ(sendError(mapi), QStringLiteral("Manuse faili '%1' ei ole olemas.").arg(missing));
    mapi.ClearAttachments();
    // The path exists, so the error is the "cannot be read" text and not the "does not exist" one.
    mapi.AddAttachment(dir.path()); // a folder is no file to attach
    EXPECT_EQ(sendError(mapi), QStringLiteral("Manuse faili '%1' ei saa lugeda.").arg(dir.path()));
    EXPECT_EQ(desk.calls, 0);
}

// Through the desktop hand-over: a stand-in for xdg-email writes its
// arguments, one a line, and ends with the given code.
QString fakeXdgEmail(const testsupport::TempDir &dir, int exitCode)
{
    const QString script = writeFile(dir, QStringLiteral("xdg-email"),
        QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"%1\"\nexit %2\n")
            .arg(dir.filePath(QStringLiteral("args.txt")))
            .arg(exitCode)
            .toUtf8());
    // A newly written file has no execute permission, and without it the script could not be
    // started.
    QFile(script).setPermissions(QFile(script).permissions() | QFileDevice::ExeOwner);
    return script;
}

TEST(SimpleMapi, DesktopMailProgramGetsBareAddressesAndReportsWhenMissing)
{
    testsupport::TempDir dir;
    auto owned = std::make_unique<TXdgEmailMailer>();
    // Taken before ownership moves to the scope, so that Program can be changed between sends;
    // valid while the scope lives.
    TXdgEmailMailer &xdg = *owned;
    MailerScope scope(std::move(owned));
    THSimpleMapi mapi;
    mapi.AddRecipient(QStringLiteral("a@x.ee"), QStringLiteral("Anne"));
    mapi.AddCC(QStringLiteral("c@x.ee"));
    mapi.AddBCC(QStringLiteral("d@x.ee"));

    xdg.Program = fakeXdgEmail(dir, 0);
    ASSERT_TRUE(mapi.Send());
    QFile args(dir.filePath(QStringLiteral("args.txt")));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // Cc and Bcc addresses follow their options, the To address comes last without one, and the
    // name "Anne" is not passed on. Splitting skips the empty piece after the last newline.
    EXPECT_EQ(QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts),
        QStringList({ "--utf8", "--cc", "c@x.ee", "--bcc", "d@x.ee", "a@x.ee" }));

    // xdg-email finding no mail program to run, and no xdg-email at all.
    xdg.Program = fakeXdgEmail(dir, 3);
    EXPECT_EQ(sendError(mapi), "MAPI Error: NOT_SUPPORTED");
    // No such file exists, so the program cannot start at all; the error is the same as for exit
    // code 3.
    xdg.Program = dir.filePath(QStringLiteral("puudub"));
    EXPECT_EQ(sendError(mapi), "MAPI Error: NOT_SUPPORTED");
    // Exit code 4 shows that a program which ran and failed is told apart from a missing one.
    xdg.Program = fakeXdgEmail(dir, 4);
    EXPECT_EQ(sendError(mapi), "MAPI Error: FAILURE");
}

} // namespace simplemapitest
