/*
 * Runs TXdgEmailMailer against a shell script written into a temporary directory, so no real mail
 * program is started. The script records its arguments in args.txt, which the first test reads
 * back line by line. The second test uses the script's exit code, and then a path where nothing
 * exists, to reach the two ways a send can fail.
 */
#include "common/shell/helperfun.h"
#include "common/shell/mailer.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace
{

// A stand-in for xdg-email that writes its arguments, one a line, and the
// first bytes of every attachment it was given.
QString fakeXdgEmail(const testsupport::TempDir &dir, int exitCode)
{
    const QString script = dir.filePath(QStringLiteral("xdg-email"));
    QFile f(script);
    f.open(QIODevice::WriteOnly);
    // The file is emptied at the start of a run, so args.txt holds the last call alone. The script
    // keeps the previous argument in prev, which is how it knows that the argument after --attach
    // is a path whose first four bytes it should copy.
    f.write(QStringLiteral("#!/bin/sh\nout=\"%1\"\n: > \"$out\"\nprev=\n"
                           "for a in \"$@\"; do echo \"$a\" >> \"$out\"; "
                           "if [ \"$prev\" = --attach ]; then head -c 4 \"$a\" >> \"$out\"; echo >> \"$out\"; fi; "
                           "prev=\"$a\"; done\nexit %2\n")
                .arg(dir.filePath(QStringLiteral("args.txt")))
                .arg(exitCode)
                .toUtf8());
    f.close();
    // A newly created file has no execute bit, and without it the script could not be started as a
    // program.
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
    m.Subject = QStringLiteral("Arve nr 5; õige");
    m.Body = QStringLiteral("Tere");
    m.To << TMailRecipient{QString(), QStringLiteral("a@x.ee")} << TMailRecipient{QString(), QStringLiteral("--bad")};
    m.Attachments << TMailAttachment{pdf, QStringLiteral("arve 5.pdf")};
    ASSERT_TRUE(mailer.Send(m));
    QFile::remove(pdf); // the mail program works on its own copy

    QFile args(dir.filePath(QStringLiteral("args.txt")));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts);
    // Five lines for the options with their values, three for the attachment (option, path, first
    // bytes) and one address make nine; a "--bad" passed on would be the tenth.
    ASSERT_EQ(lines.size(), 9) << lines.join('|').toStdString();
    EXPECT_EQ(lines.mid(0, 5).join('|').toStdString(), "--utf8|--subject|Arve nr 5; õige|--body|Tere");
    EXPECT_EQ(lines[5], "--attach");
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
    // A program that runs and ends with a code other than 0 gives false, while one that cannot be
    // started throws.
    mailer.Program = fakeXdgEmail(dir, 3);
    TMailMessage m;
    m.To << TMailRecipient{QString(), QStringLiteral("a@x.ee")};
    EXPECT_FALSE(mailer.Send(m));
    mailer.Program = dir.filePath(QStringLiteral("puudub"));
    EXPECT_THROW(mailer.Send(m), EAppError);
}

} // namespace
