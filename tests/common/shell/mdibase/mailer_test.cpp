/*
 * Runs the xdg-email mailer with a shell script in place of the mail program and reads back the
 * arguments the script was given. The script's exit code decides whether Send returns true or
 * false, and a missing program makes it throw. Further tests watch the folders named tolvar-mail-*
 * in which Send leaves copies of the attachments: which ones the next mail removes, which stay,
 * and that a failed mail leaves none. For these, TMPDIR points at a folder of the test's own.
 */
#include "common/shell/helperfun.h"
#include "common/shell/mailer.h"
#include "tests/support/testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/time.h>
#include <unistd.h>

namespace
{

// A stand-in for xdg-email that writes its arguments, one a line, and the
// first bytes of every attachment it was given.
QString fakeXdgEmail(const testsupport::TempDir &dir, int exitCode)
{
    const QString script = dir.filePath(QStringLiteral("xdg-email"));
    QFile f(script);
    f.open(QIODevice::WriteOnly);
    // Args.txt is emptied first, so it holds the arguments of the last run only. The script
    // remembers the previous argument to recognise the path after --attach and adds that file's
    // first 4 bytes as a line, so one attachment takes three lines.
    f.write(QStringLiteral(
        "#!/bin/sh\nout=\"%1\"\n: > \"$out\"\nprev=\n"
        "for a in \"$@\"; do echo \"$a\" >> \"$out\"; "
        "if [ \"$prev\" = --attach ]; then head -c 4 \"$a\" >> \"$out\"; echo >> \"$out\"; fi; "
        "prev=\"$a\"; done\nexit %2\n")
                .arg(dir.filePath(QStringLiteral("args.txt")))
                .arg(exitCode)
                .toUtf8());
    // Closing writes the text out before the script is run.
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return script;
}

TEST(XdgEmailMailer, PassesSubjectBodyAttachmentsAndAddresses)
{
    testsupport::TempDir dir;
    const QString pdf = dir.filePath(QStringLiteral("tmp123.tmp"));
    QFile f(pdf);
    f.open(QIODevice::WriteOnly);
    f.write("%PDF-1.4 test");
    f.close();

    TXdgEmailMailer mailer;
    mailer.Program = fakeXdgEmail(dir, 0);
    TMailMessage m;
    // The blanks, the semicolon and the õ must arrive within one argument, as UTF-8.
    m.Subject = QStringLiteral("Arve nr 5; õige");
    m.Body = QStringLiteral("Tere");
    m.To << TMailRecipient { QString(), QStringLiteral("a@x.ee") }
         << TMailRecipient { QString(), QStringLiteral("--bad") };
    m.Attachments << TMailAttachment { pdf, QStringLiteral("arve 5.pdf") };
    ASSERT_TRUE(mailer.Send(m));
    QFile::remove(pdf); // the mail program works on its own copy

    QFile args(dir.filePath(QStringLiteral("args.txt")));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts);
    // One line for --utf8, two for the subject, two for the body, three for the attachment and one
    // for the address make 9; "--bad" would make it 10.
    ASSERT_EQ(lines.size(), 9) << lines.join('|').toStdString();
    EXPECT_EQ(lines.mid(0, 5).join('|').toStdString(), "--utf8|--subject|Arve nr 5; õige|--body|Tere");
    EXPECT_EQ(lines[5], "--attach");
    // The copy bears the name given in the message, not the source's tmp123.tmp.
    EXPECT_EQ(QFileInfo(lines[6]).fileName(), "arve 5.pdf");
    EXPECT_EQ(lines[7], "%PDF");
    EXPECT_EQ(lines[8], "a@x.ee");
    // An address that reads as an option is dropped.
    QDir(QFileInfo(lines[6]).path()).removeRecursively();
}

TEST(XdgEmailMailer, ReportsFailureAndMissingProgram)
{
    testsupport::TempDir dir;
    TXdgEmailMailer mailer;
    // A program that runs and exits with a code other than 0 is reported as false; one that cannot
    // be started is an exception.
    mailer.Program = fakeXdgEmail(dir, 3);
    TMailMessage m;
    m.To << TMailRecipient { QString(), QStringLiteral("a@x.ee") };
    EXPECT_FALSE(mailer.Send(m));
    mailer.Program = dir.filePath(QStringLiteral("puudub"));
    EXPECT_THROW(mailer.Send(m), EAppError);
}

// The temporary folder is another one while the object lives.
class TempFolder
{
public:
    // Whether TMPDIR was set is kept apart from its value, since an unset variable and an empty
    // one both read as an empty byte array.
    explicit TempFolder(const QString &path)
        : m_old(qgetenv("TMPDIR"))
        , m_had(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    ~TempFolder()
    {
        if (m_had)
            qputenv("TMPDIR", m_old);
        else
            qunsetenv("TMPDIR");
    }

private:
    QByteArray m_old;
    bool m_had;
};

// The folder (or link) last changed the hours ago.
void age(const QString &path, int hours)
{
    // Sets both the access and the modification time. The lutimes call changes a link itself,
    // where utimes would change the folder it points at.
    const qint64 when = QDateTime::currentSecsSinceEpoch() - qint64(hours) * 3600;
    const timeval times[2] = { { time_t(when), 0 }, { time_t(when), 0 } };
    ::lutimes(QFile::encodeName(path).constData(), times);
}

// A folder with a file in it, last changed the hours ago.
QString folderOfAge(const QString &path, int hours)
{
    QDir().mkpath(path);
    QFile f(QDir(path).filePath(QStringLiteral("arve.pdf")));
    f.open(QIODevice::WriteOnly);
    f.write("%PDF");
    f.close();
    // Done last, because creating the file renews the folder's modification time.
    age(path, hours);
    return path;
}

QStringList mailFolders(const QString &temp)
{
    // System is added so that a link whose target is missing would be listed as well.
    QStringList names
        = QDir(temp).entryList({ QStringLiteral("tolvar-mail-*") }, QDir::AllEntries | QDir::System);
    names.sort();
    return names;
}

TEST(XdgEmailMailer, OldAttachmentFoldersOfOursGoAtTheNextMail)
{
    // Here dir holds the script and the source file, temp plays the temporary folder, and outside
    // holds what the links point at and must survive.
    testsupport::TempDir dir, temp, outside;
    const QString keep = folderOfAge(outside.filePath(QStringLiteral("keep")), 48);
    const auto in = [&](const char *name) { return temp.filePath(QString::fromLatin1(name)); };
    folderOfAge(in("tolvar-mail-aB3dE9"), 0);
    // A link inside goes as a link; what it points at stays.
    ASSERT_TRUE(QFile::link(keep, in("tolvar-mail-aB3dE9/keep")));
    // Adding the link renewed the folder's time, so it is aged once more.
    age(in("tolvar-mail-aB3dE9"), 48);
    folderOfAge(in("tolvar-mail-Xy12Zq"), 1); // the mail may still be open
    folderOfAge(in("tolvar-mail-arhiiv-1"), 48); // not a name we give
    ASSERT_TRUE(QFile::link(keep, in("tolvar-mail-LnK123"))); // a link in a folder's place
    age(in("tolvar-mail-LnK123"), 48);
    // Giving a folder to another user takes root rights, so this case is added only then.
    if (::geteuid() == 0) {
        // Another user's folder of that name is left alone.
        folderOfAge(in("tolvar-mail-Other1"), 48);
        ASSERT_EQ(::chown(QFile::encodeName(in("tolvar-mail-Other1")).constData(), 65534, 65534), 0);
    }

    // Declared after the three folders, so they are still made in the usual place.
    TempFolder scope(temp.path());
    TXdgEmailMailer mailer;
    mailer.Program = fakeXdgEmail(dir, 0);
    const QString pdf = folderOfAge(dir.filePath(QStringLiteral("src")), 0) + QStringLiteral("/arve.pdf");
    TMailMessage m;
    m.To << TMailRecipient { QString(), QStringLiteral("a@x.ee") };
    m.Attachments << TMailAttachment { pdf, QStringLiteral("arve 5.pdf") };
    ASSERT_TRUE(mailer.Send(m));

    QStringList left = mailFolders(temp.path());
    QStringList expected = { "tolvar-mail-LnK123", "tolvar-mail-Xy12Zq", "tolvar-mail-arhiiv-1" };
    if (::geteuid() == 0) expected << "tolvar-mail-Other1";
    // The new mail's copies stay for the mail program.
    ASSERT_EQ(left.size(), expected.size() + 1) << left.join(' ').toStdString();
    for (const QString &name : expected)
        EXPECT_TRUE(left.removeOne(name)) << name.toStdString();
    // With the expected names taken out, the one left is the folder of the mail just sent.
    const QString newMail = left.value(0);
    EXPECT_TRUE(QFile::exists(temp.filePath(newMail + QStringLiteral("/arve 5.pdf"))));
    EXPECT_TRUE(QFile::exists(keep + QStringLiteral("/arve.pdf")));
    EXPECT_TRUE(QFileInfo(in("tolvar-mail-LnK123")).isSymLink());

    // With a shorter keeping time the hour-old folder goes at the next mail,
    // the one just made stays.
    mailer.AttachmentsKeptSeconds = 1800;
    // Without attachments this mail adds no folder of its own.
    m.Attachments.clear();
    ASSERT_TRUE(mailer.Send(m));
    expected.removeOne("tolvar-mail-Xy12Zq");
    expected << newMail;
    expected.sort();
    EXPECT_EQ(mailFolders(temp.path()), expected);
    EXPECT_TRUE(QFile::exists(keep + QStringLiteral("/arve.pdf")));
}

TEST(XdgEmailMailer, TheCopiesOfAMailThatWasNotHandedOverGoAtOnce)
{
    testsupport::TempDir dir, temp;
    TempFolder scope(temp.path());
    const QString pdf = folderOfAge(dir.filePath(QStringLiteral("src")), 0) + QStringLiteral("/arve.pdf");
    TMailMessage m;
    m.To << TMailRecipient { QString(), QStringLiteral("a@x.ee") };
    m.Attachments << TMailAttachment { pdf, QString() };

    TXdgEmailMailer mailer;
    mailer.Program = fakeXdgEmail(dir, 3);
    EXPECT_FALSE(mailer.Send(m));
    EXPECT_TRUE(mailFolders(temp.path()).isEmpty());
    mailer.Program = dir.filePath(QStringLiteral("puudub"));
    EXPECT_THROW(mailer.Send(m), EAppError);
    EXPECT_TRUE(mailFolders(temp.path()).isEmpty());
    // A third way to fail: the program would work, but the second attachment does not exist.
    // Nothing may be left of the first one either.
    m.Attachments << TMailAttachment { dir.filePath(QStringLiteral("puudub.pdf")), QString() };
    mailer.Program = fakeXdgEmail(dir, 0);
    EXPECT_THROW(mailer.Send(m), EAppError);
    EXPECT_TRUE(mailFolders(temp.path()).isEmpty());
}

} // namespace
