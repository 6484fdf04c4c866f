// Reminder letters put out: mailed as PDF to their debtors through a real
// SMTP server with the kind's texts and settings, logged, and a letter whose
// PDF cannot be made named and left unsent; the letter list's conditions.

#include "common/dbcore/smtplogin.h"
#include "common/masterdata/reminders.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "programs/tolvar-admin/demopartnerprices.h"
#include "tests/support/installation/masterdatasuite.h"
#include "tests/support/smtpserver.h"
#include "warehouse/subledger/reminders/lresmklist.h"
#include "warehouse/subledger/reminders/lresmkout.h"
#include "warehouse/subledger/reminders/lresmkwin.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace reminderouttest
{
namespace
{

using testsupport::SmtpServer;

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// Has the external program pdfinfo read the file and takes exit code 0 as proof of a readable PDF.
// If the program is not installed, crashes or runs longer than 20 seconds the answer is false, so
// a test can also fail for want of it.
bool pdfOpens(const QString &path)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), { path });
    return pdfinfo.waitForFinished(20000) && pdfinfo.exitStatus() == QProcess::NormalExit
        && pdfinfo.exitCode() == 0;
}

// Kind K1 has a print form and mail texts in two languages, highest
// priority and a read receipt; K2 has no form. Letters as of 31.3.2026:
// 1 to a debtor with an invoice and a general address, 2 to one writing in
// the second language whose two addresses are the same, 3 to one without
// an address, 4 of kind K2.
class ReminderOut : public companytest::MasterDataSuite<ReminderOut>
{
public:
    // The partners also differ in how they get their invoices: 1 by post, 2 by e-mail, 4 by fax
    // and 3 with nothing set, which the filter test relies on. The debt rows are inserted by a
    // select over RES_MK_HEAD, one for each letter, so that statement has to stay after the four
    // letters. The letters are all as of 31 March but were made on 1 and 2 April.
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("MKOUT"),
            .file = QStringLiteral("mkout.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = {
                "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, ARVE_EPOST, E_POST, ARVE_POSTIGA) VALUES "
                "(1, 'ESI', 'Esimene Klient', 'arved@esimene.example', 'info@esimene.example', 1)",
                "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, ARVE_EPOST, E_POST, KASUTA_TEIST_KEELT, "
                "ARVE_EPOSTIGA) VALUES (2, 'TEI', 'Teine Klient', 'teine@example.ee', 'TEINE@example.ee', 1, "
                "1)",
                "INSERT INTO PARTNER (PART_ID, KOOD, NIMI) VALUES (3, 'KOL', 'O''Brien Kolmas')",
                "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, E_POST, ARVE_FAKSIGA) "
                "VALUES (4, 'NEL', 'Neljas', 'neljas@example.ee', 1)",
                "INSERT INTO RES_MK_LIIGID (RES_MK_LIIGID_ID, RES_MK_LIIGID_NIMI, RES_MK_LIIGID_NIMI_2, "
                "TEKST_KIRJAL, TEKST_KIRJAL_2, E_MAIL_PRIORITY, E_MAIL_READ_RECEIPT) VALUES ('K1', "
                "'Meeldetuletus', 'Reminder', 'Tere <#PART_NIMI#>!', 'Dear <#PART_NIMI#>,', 1, 1)",
                "INSERT INTO RES_MK_LIIGID (RES_MK_LIIGID_ID, RES_MK_LIIGID_NIMI, TEKST_KIRJAL) "
                "VALUES ('K2', 'Teine kiri', 'Tere')",
                "INSERT INTO RES_MK_HEAD (RES_MK_HEAD_ID, RES_MK_LIIGID_ID, KUUPAEV_SEISUGA, PART_ID, "
                "VAL_KOOD, "
                "MADE) VALUES (1, 'K1', '2026-03-31', 1, 'EUR', '2026-04-01 10:00:00')",
                "INSERT INTO RES_MK_HEAD (RES_MK_HEAD_ID, RES_MK_LIIGID_ID, KUUPAEV_SEISUGA, PART_ID, "
                "VAL_KOOD, "
                "MADE) VALUES (2, 'K1', '2026-03-31', 2, 'EUR', '2026-04-01 11:00:00')",
                "INSERT INTO RES_MK_HEAD (RES_MK_HEAD_ID, RES_MK_LIIGID_ID, KUUPAEV_SEISUGA, PART_ID, "
                "VAL_KOOD, "
                "MADE) VALUES (3, 'K1', '2026-03-31', 3, 'EUR', '2026-04-02 10:00:00')",
                "INSERT INTO RES_MK_HEAD (RES_MK_HEAD_ID, RES_MK_LIIGID_ID, KUUPAEV_SEISUGA, PART_ID, "
                "VAL_KOOD, "
                "MADE) VALUES (4, 'K2', '2026-03-31', 4, 'EUR', '2026-04-02 11:00:00')",
                "INSERT INTO RES_MK_READ (RES_MK_READ_ID, RES_MK_HEAD_ID, RES_V_ID, ALUSDOK_LIIK, "
                "ALUSDOK_ID, "
                "DOK_KUUP, RES_KUUP, DOK_TEG_NIMI, DOK_TEG_NR, DOK_SUMMA, KAETUD) "
                "SELECT RES_MK_HEAD_ID, RES_MK_HEAD_ID, 0, 2, 0, '2026-02-01', '2026-02-15', 'Arve', "
                "'A' || RES_MK_HEAD_ID, 100, 0 FROM RES_MK_HEAD",
            } });
        // The print form is built at run time, so it is put in after the seed. It shows the
        // partner's name and a table of the letter's rows with the document number and the sum.
        const QByteArray form = admin::demoTableForm(QStringLiteral("Kiri"), QStringLiteral("Meeldetuletus"),
            QStringLiteral("PARTNER.FULL_NAME"), QStringLiteral("DOKUMENDI_READ"),
            { { "Arve", "DOK_TEG_NR", 90 }, { "Summa", "DOK_SUMMA", 90 } });
        // The form is binary, so it goes into the statement as a hexadecimal literal.
        companySql(QStringLiteral("INSERT INTO TRYKIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) "
                                  "VALUES (500, 14, 'Kiri', x'%1')")
                       .arg(QString::fromLatin1(form.toHex())),
            QStringLiteral("mkout.fdb"));
        // Only K1 is pointed at form 500. K2 stays without one, and the tests need that for a
        // letter whose PDF cannot be made.
        companySql(QStringLiteral("UPDATE RES_MK_LIIGID SET TRYKIVORM_ID = 500, TRYKIVORM_OMA = 2 "
                                  "WHERE RES_MK_LIIGID_ID = 'K1'"),
            QStringLiteral("mkout.fdb"));
    }

protected:
    void SetUp() override
    {
        // These settings are global. The mail subjects and the window title are expected with
        // dates like 31.03.2026, and the filter is typed in the same form.
        rtl::formatSettings().ShortDateFormat = QStringLiteral("dd.mm.yyyy");
        rtl::formatSettings().DateSeparator = QLatin1Char('.');
        MasterDataSuite::SetUp();
        // A login remembered from elsewhere in the same process must not be used here. TearDown
        // forgets it again for whatever runs next.
        ForgetSmtpLogin(nullptr);
    }
    void TearDown() override
    {
        ForgetSmtpLogin(nullptr);
        // One test expects the log to be empty and another counts its rows, so entries may not
        // pass from test to test.
        companySql(QStringLiteral("DELETE FROM RES_MK_LOG"));
        MasterDataSuite::TearDown();
    }

    // Gives the letter list of the data module, opening it on first use and leaving an already
    // open one as it is.
    db::DataSet &letters()
    {
        db::DataSet &list = md->Reminders->quOtsiLResMk;
        if (!list.Active()) list.Open();
        return list;
    }
};

TEST_F(ReminderOut, EachLetterIsMailedAsPdfToItsDebtorWithTheKindsTexts)
{
    // Without the Python package for the server the test is skipped, not failed.
    if (!SmtpServer::available()) GTEST_SKIP() << "python3-aiosmtpd is not installed";
    SmtpServer server;
    ASSERT_GT(server.port(), 0);
    dm->UserSmtpServer = server.host();
    // The test server is used without a login, so no name or password has to be supplied.
    dm->UserSmtpAuth = false;
    dm->UserEmail = QStringLiteral("saatja@firma.example");
    QTemporaryDir folder;
    ui::ScriptedScope boxes;

    // The folder is given with a closing slash. It is a temporary one, which allows the check at
    // the end that no PDF stays in it.
    const warehouse::TLResMkMailRun run
        = warehouse::MailLetters(nullptr, letters(), false, true, folder.path() + QLatin1Char('/'));

    // Of the four letters just 1 and 2 have both an address and a form.
    EXPECT_EQ(run.Sent, 2);
    EXPECT_FALSE(run.Stopped);
    // Letter 3 has no address and is simply passed over; letter 4's kind has
    // no form, so it has no PDF: it is named and not mailed.
    EXPECT_EQ(run.WithoutPdf, QStringList { QStringLiteral("K2-4.pdf (Neljas)") });
    // The summary shown to the user must carry the name of the letter that had no PDF, or it would
    // go unnoticed that it was not sent.
    EXPECT_TRUE(warehouse::MailRunSummary(run).contains(QStringLiteral("K2-4.pdf (Neljas)")));
    EXPECT_TRUE(warehouse::MailRunSummary(run).startsWith(QStringLiteral("Saadetud e-postiga 2 dokumenti")));

    const auto mails = server.mails();
    ASSERT_EQ(mails.size(), 2);
    const auto &first = mails[0];
    EXPECT_TRUE(first.recipients.contains(QStringLiteral("arved@esimene.example")));
    EXPECT_TRUE(first.recipients.contains(QStringLiteral("info@esimene.example")));
    // The subject is put together from the kind's name, the partner's name and the date the letter
    // is as of, not the date it was made.
    EXPECT_EQ(first.header(QStringLiteral("Subject")),
        QStringLiteral("Meeldetuletus - Esimene Klient - 31.03.2026"));
    // The placeholder PART_NIMI in the kind's text is replaced by the debtor's name.
    EXPECT_TRUE(first.body.contains(QStringLiteral("Tere Esimene Klient!"))) << first.body.toStdString();
    // Only the beginning is compared, so wording after the number in the header does not matter.
    EXPECT_TRUE(first.header(QStringLiteral("X-Priority")).startsWith(QLatin1Char('1')));
    EXPECT_FALSE(first.header(QStringLiteral("Disposition-Notification-To")).isEmpty());
    ASSERT_EQ(first.attachments.size(), 1);
    // The file is named after the kind and the letter's id.
    EXPECT_EQ(first.attachments[0].fileName, QStringLiteral("K1-1.pdf"));
    EXPECT_TRUE(pdfOpens(first.attachments[0].path));

    // The second language's texts; the same address twice goes once.
    const auto &second = mails[1];
    EXPECT_EQ(
        second.header(QStringLiteral("Subject")), QStringLiteral("Reminder - Teine Klient - 31.03.2026"));
    EXPECT_TRUE(second.body.contains(QStringLiteral("Dear Teine Klient,")));
    // The partner's two addresses differ only in upper and lower case, so the recipients are
    // searched without regard to case and one must be left.
    EXPECT_EQ(second.recipients.filter(QStringLiteral("teine@example.ee"), Qt::CaseInsensitive).size(), 1);

    // Only letters that were really mailed are logged, so neither 3 nor 4 has a row.
    const auto log = rows(QStringLiteral("SELECT RES_MK_HEAD_ID, TOIMING, SELGITUS FROM RES_MK_LOG "
                                         "ORDER BY RES_MK_HEAD_ID"));
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0][0].toInt(), 1);
    EXPECT_EQ(log[0][1].toInt(), 1);
    // The log entry keeps all addresses the letter went to, the invoice address first.
    EXPECT_EQ(log[0][2].toString(), QStringLiteral("arved@esimene.example, info@esimene.example"));
    EXPECT_EQ(log[1][0].toInt(), 2);
    // No temporary PDF is left behind.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ReminderOut, APdfCountsOnlyWhenWrittenAnew)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kiri.pdf"));
    // A file from an earlier run is put in the way, starting like a PDF, so that merely finding a
    // file at the path would look like success.
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("%PDF-1.4 vana");
    stale.close();

    // One object serves all the calls below, so a refusal must not spoil the output that follows
    // it.
    warehouse::TLResMkOut out(nullptr);
    // Without a form the old file does not pass for the letter's PDF.
    EXPECT_FALSE(out.Output(4, 3, path));
    EXPECT_EQ(out.ErrorText, utf8("Trükivorm määramata"));
    // The old file is removed even though no new one could be made, so a caller cannot mail it as
    // this letter's PDF.
    EXPECT_FALSE(QFile::exists(path));
    // A letter id that does not exist is refused in the same way, by returning false.
    EXPECT_FALSE(out.Output(99, 3, path));

    // Letter 1 has a form, and the same path now gets a PDF that can be opened.
    ASSERT_TRUE(out.Output(1, 3, path));
    EXPECT_TRUE(pdfOpens(path));
    // A PDF is the caller's to log; only prints and previews log themselves.
    EXPECT_TRUE(rows(QStringLiteral("SELECT 1 FROM RES_MK_LOG")).isEmpty());
}

TEST_F(ReminderOut, TheListFindsLettersByDatePartnerKindAndWayOfSending)
{
    ui::ScriptedScope boxes;
    TfmLResProblMemod list(nullptr, QDate());
    // Collects the ids in the order the list shows them, so the comparison below checks the order
    // as well as the choice.
    const auto shown = [&] {
        QList<int> ids;
        db::DataSet &ds = *list.MasterDataSet();
        for (ds.First(); !ds.Eof(); ds.Next())
            ids << ds.FieldByName(QStringLiteral("RES_MK_HEAD_ID"))->AsInteger();
        return ids;
    };
    // The date condition is on when a letter was made: all four are as of 31 March, yet 1 April
    // finds letters 1 and 2, whatever their time of day. O'Brien has an apostrophe in it, so the
    // case also shows that the typed text does not break the query.
    const struct {
        const char *date, *partner, *kind;
        int way;
        QList<int> expected;
    } cases[] = {
        { "", "", "", 0, { 1, 2, 3, 4 } }, { "01.04.2026", "", "", 0, { 1, 2 } },
        { "", "1;4", "", 0, { 1, 4 } }, // numbers are partner ids
        { "", "klient", "", 0, { 1, 2 } }, // a word is part of the name
        { "", "O'Brien", "", 0, { 3 } }, { "", "", "K2", 0, { 4 } }, { "", "", "", 1, { 1 } }, // by post
        { "", "", "", 2, { 4 } }, // by fax
        { "", "", "", 3, { 2 } }, // by e-mail
        { "", "", "", 5, { 3 } }, // none set, NULL counting as none
    };
    for (const auto &c : cases) {
        // Conditions are cleared before each case, since one left over from the case before would
        // narrow the result further.
        list.ClearFilter(false);
        list.edKuupFilt->setText(QLatin1String(c.date));
        list.edPartnFilt->setText(QLatin1String(c.partner));
        list.edLResMkLiikFilt->setText(QLatin1String(c.kind));
        list.cbArveEdastViisFilt->setCurrentIndex(c.way);
        ASSERT_TRUE(list.ApplyFilter()) << c.partner;
        EXPECT_EQ(shown(), c.expected) << c.date << " " << c.partner << " " << c.kind << " " << c.way;
    }

    // A list opened again shows the last conditions.
    list.ClearFilter(false);
    list.edPartnFilt->setText(QStringLiteral("2"));
    ASSERT_TRUE(list.ApplyFilter());
    // The second list is opened while the first still exists, so the conditions are remembered
    // when they are applied and not when the list is closed.
    TfmLResProblMemod again(nullptr, QDate());
    EXPECT_EQ(again.edPartnFilt->text(), QStringLiteral("2"));
    EXPECT_EQ(again.cbArveEdastViisFilt->currentIndex(), 0);
    list.ClearFilter(true);
}

TEST_F(ReminderOut, TheLetterWindowNamesTheKindInTheDebtorsLanguageAndDeletesTheLetterAlone)
{
    // A debtor writing in the third language, for which the kind has no
    // name; the letter's fee invoice was cancelled already (STATE 2).
    companySql(QStringLiteral("INSERT INTO PARTNER (PART_ID, KOOD, NIMI, KASUTA_TEIST_KEELT) "
                              "VALUES (9, 'VIIS', 'Viies', 2)"));
    companySql(QStringLiteral("INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_TYYP_KOOD, DOK_NR, DOK_KUUP, "
                              "VERSIOON, STATE) VALUES (800, 'KULU', 1, '2026-03-31', 1, 2)"));
    companySql(
        QStringLiteral("INSERT INTO RES_MK_HEAD (RES_MK_HEAD_ID, RES_MK_LIIGID_ID, KUUPAEV_SEISUGA, "
                       "PART_ID, VAL_KOOD, L_DOK_HEAD_ID_MK) VALUES (9, 'K1', '2026-03-31', 9, 'EUR', 800)"));
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    // The window destroys itself once its letter is deleted, so it is held by a QPointer, which
    // turns null at that time.
    QPointer<TfmLResProblMemo> window = new TfmLResProblMemo(nullptr, 9);
    // The debtor's language has no name for the kind, and the title takes the second language's
    // Reminder, not the first one's Meeldetuletus.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Reminder - Viies - 31.03.2026"));
    EXPECT_TRUE(window->IsCurrentLetter(9));
    EXPECT_FALSE(window->btOk->isEnabled());
    // The fee invoice can still be opened from the menu although it is cancelled.
    EXPECT_TRUE(window->mnuAvaKuluarve->isEnabled());
    EXPECT_EQ(window->GetDefaultFileName(QStringLiteral(".pdf")), QStringLiteral("K1-9.pdf"));

    // One question only: the cancelled invoice is not asked about.
    boxes->answer(ui::mrYes);
    window->mnuKustutaClick();
    EXPECT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Kustutame dokumendi?"));
    EXPECT_TRUE(rows(QStringLiteral("SELECT 1 FROM RES_MK_HEAD WHERE RES_MK_HEAD_ID = 9")).isEmpty());
    // The invoice row is neither deleted nor changed along with the letter.
    EXPECT_EQ(value(QStringLiteral("SELECT STATE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = 800")).toInt(), 2);
    // The window is deleted later through the event queue, and no event loop runs in the test, so
    // the pending deletions are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    // Does nothing when the window is gone, as deleting null is allowed. It frees the window if
    // the check above has failed.
    delete window.data();
}

} // namespace
} // namespace reminderouttest
