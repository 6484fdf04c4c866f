// Norvic's "Dokumendid" > "Reskontrad" > "Meenutuskirjad" on the demo
// company: the demo's letter is found in the list and opened, saved as PDF
// and previewed from its window, and e-mailed from the list to its debtor
// through the user's SMTP server; what the debtor received is read back.
// A partner id too long for its column is refused by the list's filter.
// The demo is left as it was: the log rows go and the user's mail settings
// are put back.

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/support/road/road.h"
#include "tests/support/smtpserver.h"
#include "tests/support/testsupport.h"
#include "warehouse/subledger/reminders/lresmklist.h"
#include "warehouse/subledger/reminders/lresmkwin.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

namespace norvicroads::reminderlistroad
{
namespace
{

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// The user's mail settings live in the user's row of the common database,
// which the sign-in reads.
class UserMailSettings
{
public:
    // Reads the old row before overwriting it. The object has to be made before norvic.start, or
    // the program would sign in with the old server and address.
    UserMailSettings(const QString &server, const QString &address)
    {
        const auto old = run(QStringLiteral("SELECT SMTP_SERVER, E_POST, SMTP_AUTH FROM KASUTAJAD "
                                            "WHERE SYSNIMI = 'RAAMATUPIDAJA'"),
            {});
        // Stays empty when the user has no row; the destructor then sees no three values and
        // writes nothing back.
        if (!old.isEmpty()) m_old = old.first();
        run(QStringLiteral("UPDATE KASUTAJAD SET SMTP_SERVER = :S, E_POST = :E, SMTP_AUTH = 0 "
                           "WHERE SYSNIMI = 'RAAMATUPIDAJA'"),
            { server, address });
    }
    ~UserMailSettings()
    {
        if (m_old.size() == 3)
            run(QStringLiteral("UPDATE KASUTAJAD SET SMTP_SERVER = :S, E_POST = :E, SMTP_AUTH = :A "
                               "WHERE SYSNIMI = 'RAAMATUPIDAJA'"),
                m_old);
    }

private:
    // Opens a connection of its own for each call, so it works before the program has started and
    // after it has closed.
    static QList<QVariantList> run(const QString &sql, const QVariantList &values)
    {
        db::Database common;
        admin::setupConnection(common, road::Demo::get().dir() + QStringLiteral("/tolvar.fdb"),
            admin::Login { QStringLiteral("SYSDBA"), QString(), QString() });
        common.Connect();
        if (sql.startsWith(QLatin1String("SELECT"))) return testsupport::selectRows(common, sql);
        // The commit below makes the change visible to the program's own connection; without it
        // the sign-in would still read the old settings.
        db::Transaction t(&common);
        t.StartTransaction();
        db::SqlStatement s(&t);
        s.setSQL(sql);
        // Values are bound by position: the first to S, the second to E, the third to A. The
        // constructor passes two, as its statement has no A; the destructor passes the three
        // columns just as they were selected. More than three would run past this array.
        const char *names[] = { "S", "E", "A" };
        for (int i = 0; i < values.size(); ++i)
            s.ParamByName(QLatin1String(names[i])).setValue(values[i]);
        s.ExecQuery();
        s.Close();
        t.Commit();
        return {};
    }
    // Server, address and authentication flag in the order of the SELECT, which is also the order
    // of the parameters that write them back.
    QVariantList m_old;
};

// A file counts as readable when pdfinfo ends normally with exit code 0 within 20 seconds. If the
// tool cannot be started, the wait fails and the answer is false.
bool pdfOpens(const QString &path)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), { path });
    return pdfinfo.waitForFinished(20000) && pdfinfo.exitStatus() == QProcess::NormalExit
        && pdfinfo.exitCode() == 0;
}

TEST(NorvicRoad, TheDemoLetterIsOpenedSavedAsPdfAndMailedFromTheList)
{
    if (!testsupport::SmtpServer::available()) GTEST_SKIP() << "python3-aiosmtpd is not installed";
    // Up before the settings are written, since they need its host, and declared before norvic, so
    // it is still listening until the program has gone.
    testsupport::SmtpServer server;
    ASSERT_GT(server.port(), 0);
    UserMailSettings settings(server.host(), QStringLiteral("rein@demo.example"));

    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // A function and not a string, so each failure message shows the boxes seen up to that moment.
    const auto seen = [&] { return norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString(); };
    const auto letter = norvic.companyRows(QStringLiteral(
        "SELECT H.RES_MK_HEAD_ID, TRIM(P.FULL_NAME), P.E_POST, H.KUUPAEV_SEISUGA FROM RES_MK_HEAD H "
        "JOIN PARTNER P ON P.PART_ID = H.PART_ID WHERE H.RES_MK_LIIGID_ID = 'MK1' ORDER BY 1"));
    // Everything below takes its expected values from the first row, the letter with the lowest
    // id.
    ASSERT_FALSE(letter.isEmpty()) << "the demo has no reminder letter";
    const int letterId = letter[0][0].toInt();
    const QString partner = letter[0][1].toString();
    const QString address = letter[0][2].toString().trimmed();
    const QString asOf = letter[0][3].toDate().toString(QStringLiteral("dd.MM.yyyy"));

    norvic.menu(
        { QStringLiteral("Dokumendid"), QStringLiteral("Reskontrad"), QStringLiteral("Meenutuskirjad") });
    // The cast gives null when some other window is active, so the check that follows also proves
    // the menu opened the right one.
    auto *list = qobject_cast<TfmLResProblMemod *>(norvic.activeWindow());
    ASSERT_TRUE(list) << seen();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Meenutuskirjad"));
    QAbstractItemView *grid = road::firstView(*list);
    ASSERT_TRUE(grid);
    // The row is found by the partner's name; "Ava" and later "Saada" act on the letter the grid
    // stands on.
    ASSERT_TRUE(road::standOn(*grid, QStringLiteral("PartneriNimi"), partner))
        << road::column(*grid, QStringLiteral("PartneriNimi")).join(QLatin1Char('|')).toStdString();
    road::click(*list, QStringLiteral("Ava"));
    ASSERT_TRUE(road::waitFor([&] { return qobject_cast<TfmLResProblMemo *>(norvic.activeWindow()); }))
        << seen();
    auto *window = qobject_cast<TfmLResProblMemo *>(norvic.activeWindow());
    // Kind, partner and date joined with dashes; the mail sent later must have the same text as
    // its subject.
    EXPECT_EQ(
        window->windowTitle(), utf8("Esimene meeldetuletus - ") + partner + QStringLiteral(" - ") + asOf);
    EXPECT_FALSE(window->btOk->isEnabled());
    // Asked again, the open window comes forward instead of a second one.
    road::click(*list, QStringLiteral("Ava"));
    // The window is looked up by the letter's id and must be the very object opened first.
    EXPECT_EQ(FindLetterWindow(letterId), window);

    testsupport::TempDir folder;
    const QString pdf = folder.filePath(QStringLiteral("kiri.pdf"));
    norvic.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
    road::windowMenu(
        *window, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
    // The file is waited for, since the menu call may return before it is there. Its text must
    // name the partner, so an empty page would not pass.
    ASSERT_TRUE(road::waitFor([&] { return QFile::exists(pdf); })) << seen();
    EXPECT_TRUE(road::pdfText(pdf).contains(partner)) << road::pdfText(pdf).toStdString();

    QString previewClass;
    norvic.boxes().handle([&](QWidget &preview) {
        previewClass = QString::fromLatin1(preview.metaObject()->className());
        road::click(preview, QStringLiteral("Sulge"));
    });
    road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Eelvaade") });
    road::settle(100);
    EXPECT_EQ(previewClass, QStringLiteral("report::PreviewWindow")) << seen();
    window->close();
    road::settle(50);

    // "Saada" > "Saada PDF e-postiga": the question, the related invoices
    // too, no general address, and the closing count.
    auto *send = qobject_cast<QPushButton *>(road::button(*list, QStringLiteral("Saada")));
    // Checked before the menu is walked: a missing button, or one of another class, gives null
    // here.
    ASSERT_TRUE(send && send->isVisible() && send->isEnabled());
    QAction *mail = nullptr;
    for (QAction *action : send->menu()->actions())
        if (action->text() == QStringLiteral("Saada PDF e-postiga")) mail = action;
    ASSERT_TRUE(mail && mail->isEnabled());
    // Taken by the boxes in this order, so a question added, dropped or moved in the program
    // changes which answer it gets. That none is pending afterwards shows that all four were
    // asked.
    for (const char *answer : { "OK", "Jah", "Ei", "OK" })
        norvic.boxes().answer(QLatin1String(answer));
    mail->trigger();
    road::settle(100);
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen();
    EXPECT_TRUE(norvic.boxes()
                    .seenTexts()
                    .join(QLatin1Char('\n'))
                    .contains(QStringLiteral("Saadetud e-postiga 1 dokumenti")))
        << seen();
    // The list must be usable again once sending is over.
    EXPECT_TRUE(grid->isEnabled());

    const auto mails = server.mails();
    // One letter makes one mail: the invoices travel as attachments to it and not as mails of
    // their own.
    ASSERT_EQ(mails.size(), 1) << seen();
    EXPECT_TRUE(mails[0].recipients.contains(address));
    EXPECT_EQ(mails[0].header(QStringLiteral("Subject")),
        utf8("Esimene meeldetuletus - ") + partner + QStringLiteral(" - ") + asOf);
    EXPECT_TRUE(mails[0].body.contains(utf8("Lugupeetud ") + partner)) << mails[0].body.toStdString();
    // The letter first, then the sales invoices it lists, each a PDF.
    const int invoices = norvic
                             .companyRows(QStringLiteral("SELECT DISTINCT ALUSDOK_ID FROM RES_MK_READ WHERE "
                                                         "RES_MK_HEAD_ID = %1 AND ALUSDOK_ID > 0")
                                              .arg(letterId))
                             .size();
    EXPECT_GT(invoices, 0) << "the demo letter lists no sales invoice";
    // The invoices are counted as distinct documents, as several lines of a letter may stem from
    // the same one. A letter listing two invoices must carry three attachments.
    ASSERT_EQ(mails[0].attachments.size(), 1 + invoices);
    EXPECT_EQ(mails[0].attachments[0].fileName, QStringLiteral("Mk1-%1.pdf").arg(letterId));
    for (const auto &attachment : mails[0].attachments)
        EXPECT_TRUE(pdfOpens(attachment.path)) << attachment.fileName.toStdString();

    const auto log = norvic.companyRows(QStringLiteral(
        "SELECT TOIMING, SELGITUS FROM RES_MK_LOG WHERE RES_MK_HEAD_ID = %1 ORDER BY RES_MK_LOG_ID")
                                            .arg(letterId));
    // Three rows exactly, so the letter must have had none when the test began. Clearing them at
    // the end is what lets the test run again.
    ASSERT_EQ(log.size(), 3);
    // Saving the PDF is logged first, as 5 with the file's path, and mailing last, as 1 with the
    // debtor's address. For the row between them only the number is compared.
    EXPECT_EQ(log[0], (QVariantList { 5, pdf }));
    EXPECT_EQ(log[1][0].toInt(), 4);
    EXPECT_EQ(log[2], (QVariantList { 1, address }));
    road::companySql(QStringLiteral("DELETE FROM RES_MK_LOG WHERE RES_MK_HEAD_ID = %1").arg(letterId));
}

// A partner id past what the column holds is refused by the filter in its
// own words, before any statement: the letters shown stay, and the server
// is never asked (its overflow error is no help to the user).
TEST(NorvicRoad, APartnerIdTooLongForTheColumnIsRefusedByTheFilter)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const auto seen = [&] { return norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString(); };
    const auto letter = norvic.companyRows(QStringLiteral(
        "SELECT H.PART_ID, TRIM(P.FULL_NAME) FROM RES_MK_HEAD H JOIN PARTNER P ON P.PART_ID = H.PART_ID "
        "ORDER BY H.RES_MK_HEAD_ID"));
    ASSERT_FALSE(letter.isEmpty()) << "the demo has no reminder letter";
    const QString partner = letter[0][1].toString();

    norvic.menu(
        { QStringLiteral("Dokumendid"), QStringLiteral("Reskontrad"), QStringLiteral("Meenutuskirjad") });
    auto *list = qobject_cast<TfmLResProblMemod *>(norvic.activeWindow());
    ASSERT_TRUE(list) << seen();
    QAbstractItemView *grid = road::firstView(*list);
    ASSERT_TRUE(grid);
    // Replaces the filter's whole text and applies it with Return. The pause lets the list load,
    // or a box be answered, before the caller looks at the result.
    const auto typeFilter = [&](const QString &text) {
        road::clickInto(*list, QStringLiteral("Partner"));
        road::press(Qt::Key_A, Qt::ControlModifier);
        road::press(Qt::Key_Delete);
        road::type(text);
        road::press(Qt::Key_Return);
        road::settle(50);
    };

    // A valid id comes first so that the partner's letter is on screen; the refusals below are
    // then checked against a list that has something to lose.
    typeFilter(letter[0][0].toString());
    EXPECT_TRUE(road::showsText(*grid, partner)) << seen();

    // The third value is typed with spaces but named without them, so they are dropped before the
    // number is judged. It is 2147483648, one more than a signed 32-bit column holds; the other
    // two do not fit by far.
    const struct {
        const char *typed;
        const char *named; // the value the box names
    } refused[] = {
        { "1234567890123456789", "1234567890123456789" }, // 19 digits
        { "12345678901234567890", "12345678901234567890" }, // 20 digits
        { "2 147 483 648", "2147483648" }, // one past the column's largest
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.typed);
        norvic.boxes().answer(QStringLiteral("OK"));
        typeFilter(QString::fromUtf8(c.typed));
        EXPECT_EQ(norvic.boxes().pending(), 0) << seen();
        // With no box seen the index is -1, for which value() gives an empty string, so the check
        // below fails instead of reading outside the list.
        const QString last = norvic.boxes().seenTexts().value(norvic.boxes().seenTexts().size() - 1);
        EXPECT_TRUE(last.endsWith(
            QStringLiteral("VIGA: '%1' ei ole sobiv täisarvu formaat").arg(QString::fromUtf8(c.named))))
            << last.toStdString();
        EXPECT_FALSE(last.contains(QStringLiteral("Arvutusviga"))) << last.toStdString();
        // The refused text must not have emptied or reloaded the grid: the letter from the valid
        // filter is still there.
        EXPECT_TRUE(road::showsText(*grid, partner)) << seen();
    }

    // The column's largest is a number the server compares: no letter, no box.
    const qsizetype boxes = norvic.boxes().seenTexts().size();
    // At the limit itself the filter does run. The count of boxes stays the same and the letter
    // disappears, as no partner has this id; a refusal would have left the letter in place.
    typeFilter(QStringLiteral("2147483647"));
    EXPECT_EQ(norvic.boxes().seenTexts().size(), boxes) << seen();
    EXPECT_FALSE(road::showsText(*grid, partner));
}

} // namespace
} // namespace norvicroads::reminderlistroad
