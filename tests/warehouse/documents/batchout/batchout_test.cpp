// The batch output of found warehouse documents as Norvic, started as its
// main starts it on the demo company, runs it: PDF files of the valid
// documents only, each logged with its path; mail to the partners who want
// invoices by e-mail, their addresses normalised, with a failing hand-off
// asking whether to go on; print for post in at most five copies; and a
// PDF whose writer fails counted nowhere.

#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/inifiles.h"
#include "common/shell/mailer.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/report/report.h"
#include "programs/norvic/mainwin/fmainladu.h"
#include "tests/support/recordingmailer.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/documents/ldokbatchout.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"
#include "warehouse/mainwin/docrouter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace batchouttest
{
namespace
{

using warehouse::TdmLDokDesktop;

// Puts a sink of its own in place of the report print sink, so that printing ends in a list of
// copy counts instead of at a printer. The lambda holds this object's address, so the catcher must
// stay where it was built and live until printing is over.
struct PrintCatcher {
    std::vector<int> copies;
    report::PrintSink previous;
    PrintCatcher()
    {
        // setPrintSink hands back the sink it replaces; the destructor needs it to restore the
        // earlier state for whatever runs next.
        previous
            = report::setPrintSink([this](report::Report &r) { copies.push_back(r.PrinterSettings.Copies); });
    }
    ~PrintCatcher() { report::setPrintSink(previous); }
};

// The partner's ways of delivery: post, fax, e-mail and the two addresses.
struct Delivery {
    // The tests fill these by position, so the order of the fields matters: { 0, 0, 1, "a",
    // nullptr } means e-mail on, invoice address "a" and no general address.
    int post = 0, fax = 0, mail = 0;
    const char *invoiceMail = nullptr, *generalMail = nullptr;
};

// Common ground of the tests. Documents come from sale or make and partner settings from deliver;
// find then opens the list and binds the menu actions to it. A test queues the answers to the
// coming boxes, triggers an action and compares mails, PDF files, log rows and box texts with what
// it expects.
class BatchOut : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come first: the company query and the main data used below exist once the program
        // is started.
        norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
        for (const auto &r :
            norvic.companyRows(QStringLiteral(
                "SELECT PART_ID, KOOD FROM PARTNER WHERE KLIENT = 1 AND RIIGI_KOOD = 'EE' ORDER BY PART_ID")))
            customers.append({ r[0].toInt(), r[1].toString().trimmed() });
        // The tests index customers from 0 to 3. A fatal failure here also keeps the test body
        // from running.
        ASSERT_GE(customers.size(), 4);
        // This address is expected as the sender of the mails; one test clears it to get the
        // message about a missing address.
        dmTolvarMainData->UserEmail = QStringLiteral("raamatupidaja@demo.ee");
        // From here on mail lands in the mails list. The mailer that was in place comes back from
        // SetMailer and is kept for TearDown.
        previousMailer = SetMailer(std::make_unique<TRecordingPdfMailer>(mails, refused));
        // Accepting the folder dialog as it stands must lead to this test's own directory, where
        // pdfs() looks for the files.
        setInvoiceFolder(folder.path());
        // Tests address boxes by position, from the front, the back or by index, so anything shown
        // during the start must not be among them.
        norvic.boxes().clearSeen();
    }
    void TearDown() override
    {
        // Goes from user to used: the actions were built on the query, and the query on the
        // transaction.
        actions.reset();
        found.reset();
        findTr.reset();
        SetMailer(std::move(previousMailer));
        setInvoiceFolder(QString());
        module.reset();
    }

    void setInvoiceFolder(const QString &path)
    {
        // TearDown comes through here as well, and GoogleTest runs it even after a fatal failure
        // in SetUp.
        if (!dmTolvarMainData) return;
        TUTF8IniFile(dmTolvarMainData->GetCompanyIniFileName())
            .WriteString(IniSectionPreferences, IniKeyArvefailideKataloog, path);
    }
    // Runs one statement in a transaction of its own and commits it, so that transactions started
    // later can read the change.
    void sql(const QString &statement)
    {
        db::Transaction t(&dmTolvarMainData->dbFirma);
        t.StartTransaction();
        db::SqlStatement s(&t);
        s.setSQL(statement);
        s.ExecQuery();
        t.Commit();
    }
    // Overwrites all five delivery fields, so nothing of the partner's demo settings remains. It
    // belongs before find(), whose query reads these same fields into the list.
    void deliver(int partner, const Delivery &d)
    {
        const auto text = [](const char *v) {
            return v ? QStringLiteral("'%1'").arg(QString::fromUtf8(v)) : QStringLiteral("NULL");
        };
        // Each arg call fills the lowest numbers still open, so the calls must follow the order of
        // the columns. With { 0, 0, 1 } the first three become 0, 0 and 1, the two texts take %4
        // and %5 together, and the partner is left for %6.
        sql(QStringLiteral("UPDATE PARTNER SET ARVE_POSTIGA = %1, ARVE_FAKSIGA = %2, ARVE_EPOSTIGA = %3, "
                           "ARVE_EPOST = %4, E_POST = %5 WHERE PART_ID = %6")
                .arg(d.post)
                .arg(d.fax)
                .arg(d.mail)
                .arg(text(d.invoiceMail), text(d.generalMail))
                .arg(partner));
    }

    // A document of the kind for the partner with one row; confirmed unless
    // asked otherwise.
    int make(const char *kind, const QString &partnerCode, const char *article, bool confirm = true)
    {
        // Each call replaces the module of the document before it. The latest one stays alive
        // after the return, until another make, the test itself or TearDown lets it go.
        module = std::make_unique<TdmLDokDesktop>(*dmTolvarMainData, *dmLaduMainData);
        const int id = module->CreateLDok(QLatin1String(kind));
        // No document was created; the caller gets the result back unchanged and nothing is filled
        // in.
        if (id <= 0) return id;
        // Opens the head for editing when it is not yet open, so the first field starts the edit
        // and the following ones join it until Post.
        auto head = [&](const char *name) -> db::Field & {
            if (!module->quLDokHead.Editing()) module->quLDokHead.Edit();
            return *module->quLDokHead.FieldByName(QLatin1String(name));
        };
        head("PART_ID").setText(partnerCode);
        // One warehouse field is filled, depending on the kind of document: SIHT_LADU when
        // TahabTasumist is set, otherwise LAHTE_LADU.
        head(module->TahabTasumist ? "SIHT_LADU" : "LAHTE_LADU").setAsInteger(1);
        module->quLDokHead.Post();
        // A cell typed into the rows' grid edits the row it stands on.
        auto cell = [&](const char *name) -> db::Field & {
            // The state is checked anew for every cell, so a row that an earlier assignment took
            // out of editing is opened again.
            if (!module->quLDokRead.Editing()) module->quLDokRead.Edit();
            return *module->quLDokRead.FieldByName(QLatin1String(name));
        };
        module->quLDokRead.Append();
        cell("ART_ID").setText(QLatin1String(article));
        cell("KOGUS").setAsFloat(2);
        // The price is typed in only for kinds without TahabLaekumist; for the others the test
        // leaves HIND_VAL alone.
        if (!module->TahabLaekumist) cell("HIND_VAL").setAsFloat(4);
        // Stores the row before the early return below, so an unconfirmed document has its row
        // too.
        if (module->quLDokRead.Editing()) module->quLDokRead.Post();
        if (!confirm) return id;
        // Zero means success, and any other result is turned into readable text. EXPECT is used
        // because the ASSERT macros return without a value, which a function returning int does
        // not allow.
        const int posted = module->PostLDok();
        EXPECT_EQ(posted, 0) << module->GetResultText(posted).toStdString();
        return id;
    }
    // The customer is a position in the customers list, not a PART_ID.
    int sale(int customer, bool confirm = true)
    {
        return make("MYYK", customers[customer].second, "PRUSS50", confirm);
    }

    // The found list as the finder's query gives it, for these documents.
    void find(const QList<int> &ids, const QString &partnerName = QStringLiteral("P.FULL_NAME"))
    {
        QStringList list;
        for (int id : ids)
            list << QString::number(id);
        // The old query must be gone before the assignment to findTr destroys the transaction it
        // was built on.
        actions.reset();
        found.reset();
        findTr = std::make_unique<db::Transaction>(&dmTolvarMainData->dbFirma);
        // Started at each call, after the documents and delivery settings were committed, so calls
        // to make and deliver belong before find.
        findTr->StartTransaction();
        found = std::make_unique<db::Query>(&dmTolvarMainData->dbFirma, findTr.get());
        // Ids 11 and 12 give IN (11,12); the list must not be empty, as IN () is not valid SQL.
        // The partner name goes in as an SQL expression, not as a quoted text. Rows come by
        // document id, whatever order the caller listed them in, and the left join keeps a
        // document without a partner.
        found->SQL = { QStringLiteral(
            "SELECT LH1.L_DOK_HEAD_ID, LH1.STATE, %2 AS PART_NIMI, P.ARVE_POSTIGA, P.ARVE_FAKSIGA, "
            "P.ARVE_EPOSTIGA, P.ARVE_EPOST, P.E_POST AS PART_EPOST, LH1.DOK_TYYP_KOOD, LH1.TEH_LIIK_KOOD, "
            "LH1.DOK_NR, LH1.DOK_TEG_NR FROM L_DOK_HEAD LH1 LEFT JOIN PARTNER P ON P.PART_ID = LH1.PART_ID "
            "WHERE LH1.L_DOK_HEAD_ID IN (%1) ORDER BY LH1.L_DOK_HEAD_ID")
                           .arg(list.join(QLatin1Char(',')), partnerName) };
        found->Open();
        // Brings in all rows at once, so that RecordCount gives the full number.
        found->FetchAll();
        // Made last because it takes a reference to the query just opened; actions from an earlier
        // find no longer exist.
        actions = std::make_unique<warehouse::TLDokFinderActions>(&owner, *found, &bar);
    }

    // The rows come oldest first as code and explanation. The tests meet code 1 for mail with the
    // addresses, 3 for print with a null explanation and 5 for a PDF with its path.
    QList<QVariantList> logRows(int headId)
    {
        return norvic.companyRows(QStringLiteral("SELECT TOIMING, SELGITUS FROM L_DOK_LOG WHERE "
                                                 "L_DOK_HEAD_ID = %1 ORDER BY L_DOK_LOG_ID")
                                      .arg(headId));
    }
    // Bare file names directly in the folder, without subfolders, enough for counting what was
    // written.
    QStringList pdfs() const
    {
        return QDir(folder.path()).entryList({ QStringLiteral("*.pdf") }, QDir::Files);
    }
    QString seen() { return norvic.boxes().seenTexts().join(QLatin1Char('\n')); }
    // The folder dialog opens in the invoice-file folder and is taken as it
    // stands.
    void takeFolder() { norvic.boxes().answer(QStringLiteral("Vali")); }

    // Declared first and therefore destroyed last, after the widgets, queries and modules that
    // work on what it started.
    road::Norvic norvic;
    QList<QPair<int, QString>> customers;
    testsupport::TempDir folder;
    std::vector<TMailMessage> mails;
    // The address the recording mailer is to refuse; empty in most tests, where nothing is
    // refused.
    QString refused;
    std::unique_ptr<TMailer> previousMailer;
    std::unique_ptr<TdmLDokDesktop> module;
    // Transaction, query and actions are declared in the order they depend on each other, so plain
    // destruction also takes them apart from the actions down.
    std::unique_ptr<db::Transaction> findTr;
    std::unique_ptr<db::Query> found;
    QWidget owner;
    QProgressBar bar;
    std::unique_ptr<warehouse::TLDokFinderActions> actions;
};

// The menu is flattened into one list with a dash for each separator, so a moved entry or a
// changed group fails as surely as a changed caption.
TEST_F(BatchOut, TheMenuHoldsTheActionsInGroupsWithSendingEInvoicesOffUntilTheCompanyHasTheCentre)
{
    find({ sale(0) });
    QStringList captions;
    for (QAction *a : actions->popPDFActions->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions,
        (QStringList { QStringLiteral("Salvesta PDF-failidena"), QStringLiteral("-"),
            QStringLiteral("Saada PDF e-postiga"), QStringLiteral("Salvesta PDF ja saada e-postiga"),
            QStringLiteral("-"), QStringLiteral("Prindi postitatavad"),
            QStringLiteral("Salvesta PDF ja prindi postitatavad"), QStringLiteral("-"),
            QStringLiteral("Prindi faksitavad"), QStringLiteral("Salvesta PDF ja prindi faksitavad"),
            QStringLiteral("-"), QStringLiteral("E-arved") }));
    // Called directly, without opening the menu on screen; the states checked below are those it
    // leaves behind.
    actions->popPDFActionsPopup();
    // The file is always at hand; sending needs the centre's settings.
    EXPECT_TRUE(actions->mnuEArvedSalvesta->isEnabled());
    EXPECT_TRUE(actions->mnuEArvedSaada->isVisible());
    EXPECT_FALSE(actions->mnuEArvedSaada->isEnabled());
    EXPECT_EQ(actions->mnuEArvedSaada->text(), QStringLiteral("Saada e-Arvekeskus ERP kaudu"));
}

TEST_F(BatchOut, PdfFilesAreSavedForValidDocumentsOnlyEachLoggedWithItsPath)
{
    const int first = sale(0), second = sale(1);
    // Left unconfirmed, so it stands in the found list but must yield neither a file nor a log
    // row.
    const int editing = sale(2, false);
    find({ first, editing, second });
    ASSERT_EQ(found->RecordCount(), 3);
    // The user has the first one open: it is used and stays open, while
    // the windows opened for the batch go with it.
    module.reset();
    ASSERT_TRUE(fmMainLadu->DocRouter().OpenLDok(first));
    // Counts document windows among all widgets of the application, hidden ones included, so a
    // window that was merely hidden would still show up.
    const auto documentWindows = [] {
        int count = 0;
        for (QWidget *w : QApplication::allWidgets())
            count += qobject_cast<TfmLDokMDI *>(w) ? 1 : 0;
        return count;
    };
    // Taken with the user's window already open; the batch must come back to exactly this number.
    const int windowsBefore = documentWindows();

    // Answers are queued in the order the boxes will appear: the folder dialog, then the closing
    // count. That pending() is 0 afterwards shows both were used.
    takeFolder();
    norvic.boxes().answer(QStringLiteral("OK"));
    actions->mnuSalvestaPDF->trigger();
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen().toStdString();
    EXPECT_TRUE(seen().contains(QStringLiteral("Salvestatud PDF-failina 2 dokumenti.")))
        << seen().toStdString();
    EXPECT_FALSE(seen().contains(QStringLiteral("Saadetud"))) << seen().toStdString();
    EXPECT_EQ(pdfs().size(), 2) << pdfs().join(QLatin1Char(' ')).toStdString();
    // One row per document, and the path in it must lead to a file that really begins with the PDF
    // signature, not just to a name.
    for (int id : { first, second }) {
        const auto log = logRows(id);
        ASSERT_EQ(log.size(), 1) << id;
        EXPECT_EQ(log[0][0].toInt(), 5);
        const QString path = log[0][1].toString();
        EXPECT_TRUE(path.startsWith(folder.path() + QLatin1Char('/'))) << path.toStdString();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.read(4) == "%PDF") << path.toStdString();
    }
    EXPECT_TRUE(logRows(editing).isEmpty());
    EXPECT_FALSE(bar.isVisible());
    // Qt carries out deferred deletion of windows from the event loop, so the count is compared
    // after settling.
    road::settle(20);
    EXPECT_EQ(documentWindows(), windowsBefore);
    EXPECT_TRUE(fmMainLadu->DocRouter().FindDocWindow(2, first, false));
    EXPECT_FALSE(fmMainLadu->DocRouter().FindDocWindow(2, second, false));
    EXPECT_TRUE(mails.empty());

    // A cancelled folder choice ends the action before anything is written.
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("Loobu"));
    actions->mnuSalvestaPDF->trigger();
    // Still the one row from the first run, so the cancelled one added nothing.
    EXPECT_EQ(logRows(first).size(), 1);
    EXPECT_FALSE(seen().contains(QStringLiteral("Salvestatud"))) << seen().toStdString();
}

// Four partners cover the cases: two get mail, one has no address and one wants post. Four
// documents must therefore give two mails.
TEST_F(BatchOut, MailGoesOnlyToPartnersWhoWantItWithTheirAddressesNormalised)
{
    deliver(
        customers[0].first, { 0, 0, 1, "Arved@Kuusk.ee; arved@kuusk.ee , raamat@kuusk.ee", "info@kuusk.ee" });
    // No invoice address: the general one stands in.
    deliver(customers[1].first, { 0, 0, 1, nullptr, "info@mand.ee" });
    // Wants mail but gave no address: passed over, not counted.
    deliver(customers[2].first, { 0, 0, 1, nullptr, nullptr });
    // Has an address but wants invoices by post.
    deliver(customers[3].first, { 1, 0, 0, "arved@paju.ee", nullptr });
    const int kuusk = sale(0), mand = sale(1), silent = sale(2), post = sale(3);
    find({ kuusk, mand, silent, post });

    norvic.boxes().answer(QStringLiteral("OK")); // send them all?
    norvic.boxes().answer(QStringLiteral("OK")); // the count
    actions->mnuSaadaEMailPDF->trigger();
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen().toStdString();
    ASSERT_GE(norvic.boxes().seen().size(), 2);
    const road::SeenBox &question = norvic.boxes().seen().front();
    EXPECT_EQ(question.title, QStringLiteral("Kinnita"));
    EXPECT_EQ(question.text,
        QStringLiteral("Saadame kõik nimekirjas nähtavad arved e-postiga klientidele, kellel on märgitud "
                       "\"arve e-postiga\"?"));
    // Nothing saved: only the sent count is named.
    EXPECT_EQ(norvic.boxes().seen().back().text.trimmed(), QStringLiteral("Saadetud e-postiga 2 dokumenti."));

    ASSERT_EQ(mails.size(), 2u);
    QStringList to;
    for (const TMailRecipient &r : mails[0].To)
        to << r.Address;
    EXPECT_EQ(to, (QStringList { QStringLiteral("Arved@Kuusk.ee"), QStringLiteral("raamat@kuusk.ee") }));
    ASSERT_EQ(mails[1].To.size(), 1);
    EXPECT_EQ(mails[1].To[0].Address, QStringLiteral("info@mand.ee"));
    ASSERT_EQ(mails[0].Attachments.size(), 1);
    EXPECT_EQ(mails[0].Sender.Address, QStringLiteral("raamatupidaja@demo.ee"));
    // Named after the document and sent to the partner by its full name.
    const auto facts = norvic.companyRows(
        QStringLiteral("SELECT H.DOK_NR, TRIM(P.FULL_NAME) FROM L_DOK_HEAD H JOIN PARTNER P ON P.PART_ID = "
                       "H.PART_ID WHERE H.L_DOK_HEAD_ID = %1")
            .arg(kuusk));
    ASSERT_EQ(facts.size(), 1);
    const QString number = facts[0][0].toString().trimmed();
    EXPECT_TRUE(mails[0].Attachments[0].Name.endsWith(number + QStringLiteral(".pdf")))
        << mails[0].Attachments[0].Name.toStdString();
    EXPECT_TRUE(mails[0].Subject.contains(number)) << mails[0].Subject.toStdString();
    EXPECT_EQ(mails[0].To[0].Name, facts[0][1].toString());
    // Only mailing: the temporary PDFs are gone afterwards.
    EXPECT_FALSE(QFile::exists(mails[0].Attachments[0].Path));
    EXPECT_TRUE(pdfs().isEmpty());

    EXPECT_EQ(
        logRows(kuusk), (QList<QVariantList> { { 1, QStringLiteral("Arved@Kuusk.ee, raamat@kuusk.ee") } }));
    EXPECT_EQ(logRows(mand), (QList<QVariantList> { { 1, QStringLiteral("info@mand.ee") } }));
    EXPECT_TRUE(logRows(silent).isEmpty());
    EXPECT_TRUE(logRows(post).isEmpty());

    // Saving and mailing saves only what is mailed, and names both counts.
    mails.clear();
    norvic.boxes().clearSeen();
    // The order differs from plain saving: first the question whether to send, then the folder,
    // then the counts.
    norvic.boxes().answer(QStringLiteral("OK"));
    takeFolder();
    norvic.boxes().answer(QStringLiteral("OK"));
    actions->mnuSalvestaPDFSaadaEMail->trigger();
    // The box shows the message's line breaks as plain ones.
    EXPECT_EQ(QString(norvic.boxes().seen().back().text).remove(QLatin1Char('\r')),
        QStringLiteral("Salvestatud PDF-failina 2 dokumenti.\nSaadetud e-postiga 2 dokumenti.\n"));
    EXPECT_EQ(pdfs().size(), 2);
    EXPECT_EQ(mails.size(), 2u);
    // One row from the first run plus two from this one, for the mail and for the PDF.
    EXPECT_EQ(logRows(kuusk).size(), 3);
    EXPECT_TRUE(logRows(post).isEmpty());
}

TEST_F(BatchOut, AFailingHandOffAsksWhetherToSkipAndCancelEndsTheRun)
{
    deliver(customers[0].first, { 0, 0, 1, "katki@kuusk.ee", nullptr });
    deliver(customers[1].first, { 0, 0, 1, "arved@mand.ee", nullptr });
    refused = QStringLiteral("katki@kuusk.ee");
    // The recorder from SetUp was made while refused was still empty, so a new one is made with
    // the address. What SetMailer returns here is that first recorder and may go; previousMailer
    // still holds the mailer to restore.
    SetMailer(std::make_unique<TRecordingPdfMailer>(mails, refused));
    // The refused document must come before the good one in the batch, otherwise cancelling would
    // leave nothing unsent to check.
    const int broken = sale(0), fine = sale(1);
    find({ broken, fine });

    // Skip: the next document still goes.
    norvic.boxes().answer(QStringLiteral("OK"));
    norvic.boxes().answer(QStringLiteral("OK"));
    norvic.boxes().answer(QStringLiteral("OK"));
    actions->mnuSaadaEMailPDF->trigger();
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen().toStdString();
    const QList<road::SeenBox> &boxes = norvic.boxes().seen();
    ASSERT_EQ(boxes.size(), 3) << seen().toStdString();
    EXPECT_EQ(boxes[1].title, QStringLiteral("Kinnita"));
    EXPECT_EQ(QString(boxes[1].text).remove(QLatin1Char('\r')),
        QStringLiteral("VIGA arve saatmisel e-postiga: Server ei vasta\n\nJätame arve vahele ja proovime "
                       "järgmist?"));
    EXPECT_EQ(boxes[2].text.trimmed(), QStringLiteral("Saadetud e-postiga 1 dokumenti."));
    EXPECT_TRUE(logRows(broken).isEmpty());
    EXPECT_EQ(logRows(fine).size(), 1);

    // Cancel: nothing after the failing document is sent, and the count of
    // none is still told.
    mails.clear();
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"));
    norvic.boxes().answer(QStringLiteral("Loobu"));
    norvic.boxes().answer(QStringLiteral("OK"));
    actions->mnuSaadaEMailPDF->trigger();
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen().toStdString();
    EXPECT_TRUE(mails.empty());
    EXPECT_EQ(norvic.boxes().seen().back().text.trimmed(), QStringLiteral("Saadetud e-postiga 0 dokumenti."));
    // The one row is from the run before; a second would mean the batch went on after Cancel.
    EXPECT_EQ(logRows(fine).size(), 1);

    // A mailer that sends from the user's address cannot go without one.
    dmTolvarMainData->UserEmail.clear();
    norvic.boxes().clearSeen();
    // One answer for the question about sending and one for the message that the address is
    // missing.
    norvic.boxes().answer(QStringLiteral("OK"));
    norvic.boxes().answer(QStringLiteral("OK"));
    actions->mnuSaadaEMailPDF->trigger();
    EXPECT_EQ(norvic.boxes().seen().back().text, QStringLiteral("Kasutaja e-posti aadress puudu !"));
    EXPECT_TRUE(mails.empty());
}

// The three documents differ in one respect each: a post partner's valid one, a fax partner's, and
// a post partner's that is not confirmed. Only the first may be printed for post.
TEST_F(BatchOut, PrintForPostPrintsAtMostFiveCopiesOfThePostPartnersValidDocuments)
{
    deliver(customers[0].first, { 1, 0, 0, nullptr, nullptr });
    deliver(customers[1].first, { 0, 1, 0, nullptr, nullptr });
    deliver(customers[2].first, { 1, 0, 0, nullptr, nullptr });
    const int post = sale(0), fax = sale(1), unconfirmed = sale(2, false);
    find({ post, fax, unconfirmed });

    PrintCatcher printer;
    // Called directly to ask for 7 copies, which must come out as 5. The result 1 counts
    // documents, not copies.
    EXPECT_EQ(warehouse::PrintLDokBatch(&owner, *found, 7, &bar, true, false), 1);
    // A single entry of 5 means one print job with five copies, not five jobs.
    EXPECT_EQ(printer.copies, (std::vector<int> { 5 }));
    EXPECT_EQ(logRows(post), (QList<QVariantList> { { 3, QVariant() } }));
    EXPECT_TRUE(logRows(fax).isEmpty());
    EXPECT_TRUE(logRows(unconfirmed).isEmpty());
    EXPECT_FALSE(bar.isVisible());

    // From the menu: the copies asked first, then print and PDF of the fax
    // partner's document into the chosen folder.
    printer.copies.clear();
    // The callback types 2 into the dialog's edit field, so the job recorded below shows that the
    // number came from the dialog.
    norvic.boxes().answer(QStringLiteral("OK"), [](QWidget &dialog) {
        if (auto *edit = dialog.findChild<QLineEdit *>()) edit->setText(QStringLiteral("2"));
    });
    takeFolder();
    actions->SalvestaPDFjaprindifaksitavad1->trigger();
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen().toStdString();
    EXPECT_EQ(printer.copies, (std::vector<int> { 2 }));
    const auto log = logRows(fax);
    // The document had no log rows before, so both are from this action, with printing logged
    // ahead of the PDF.
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0][0].toInt(), 3);
    EXPECT_EQ(log[1][0].toInt(), 5);
    EXPECT_TRUE(QFile::exists(log[1][1].toString()));
    EXPECT_EQ(pdfs().size(), 1);
}

// One document saves and one fails in the same run. The failing one gets a name of 200 letters õ,
// which at two bytes each in UTF-8 makes 400 bytes, over the 255 that common file systems allow
// for a file name.
TEST_F(BatchOut, APdfWhoseWriterFailsIsNeitherCountedNorLogged)
{
    const auto suppliers = norvic.companyRows(QStringLiteral(
        "SELECT FIRST 1 KOOD FROM PARTNER WHERE HANKIJA = 1 AND RIIGI_KOOD = 'EE' ORDER BY PART_ID"));
    ASSERT_EQ(suppliers.size(), 1);
    const int fine = sale(0);
    // The failing document is a purchase from a supplier, so the run mixes two kinds of document.
    const int failing = make("OST", suppliers[0][0].toString().trimmed(), "KRUVI45");
    // A partner name that makes the file name longer than the file system
    // takes: the writer cannot open its file.
    find({ fine, failing },
        QStringLiteral("CASE WHEN LH1.L_DOK_HEAD_ID = %1 THEN '%2' ELSE P.FULL_NAME END")
            .arg(failing)
            .arg(QString(200, QChar(u'õ'))));
    // Three boxes follow: the folder, the writer's error and the count, which still appears after
    // the failure.
    takeFolder();
    norvic.boxes().answer(QStringLiteral("OK")); // the writer's error
    norvic.boxes().answer(QStringLiteral("OK"));
    actions->mnuSalvestaPDF->trigger();
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen().toStdString();
    EXPECT_TRUE(seen().contains(QStringLiteral("ei saa kirjutada"))) << seen().toStdString();
    EXPECT_TRUE(seen().contains(QStringLiteral("Salvestatud PDF-failina 1 dokumenti.")))
        << seen().toStdString();
    // The file, the count and the log must agree: one PDF, one document named in the message, one
    // log row for the good document and none for the other.
    EXPECT_EQ(pdfs().size(), 1);
    EXPECT_EQ(logRows(fine).size(), 1);
    EXPECT_TRUE(logRows(failing).isEmpty());
}

} // namespace
} // namespace batchouttest
