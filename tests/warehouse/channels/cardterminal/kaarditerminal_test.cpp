// The card-terminal client against a terminal that answers in-process: what
// a payment, a cancellation and an ID-card reading send, what the dialog
// shows, and the card rows a paying document of the test's own gets in a
// company database, written in the client's own transaction.

#include "platform/db/field.h"
#include "tests/support/installation/companysuite.h"
#include "tests/warehouse/channels/cardterminal/kaarditerminal_support.h"
#include "warehouse/channels/cardterminal/kaarditerminal.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kaarditerminaltest
{
namespace
{

using cardterminal::TfdlgKaardiMakse;
using cardterminal::TKaardiTerminal;
using posxmlstandin::TTransactionAnswer;

// Builds just the children of a ReadCardResponse: the return code, then the card element exactly
// as given. It still has to be wrapped by ktMessage to become an answer. The card text is filled
// in last, so a percent sign inside it is not taken for another place marker.
QString ktCardRead(int returnCode, const QString &card)
{
    return QStringLiteral("<ReturnCode>%1</ReturnCode>%2").arg(returnCode).arg(card);
}

// Each test drives a real TKaardiTerminal from outside: answers are queued on the connection,
// dialog scripts and box answers are queued on boxes, and then one client call such as PayDocument
// runs its modal loops to the end. The checks read what was sent, what was shown and what was
// committed. Answers and scripts must therefore be queued before the call, since the call does not
// return until its dialogs are done.
class KaardiTerminal : public companytest::CompanySuite<KaardiTerminal>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("KAART"),
            .file = QStringLiteral("kaart.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'") });
    }

protected:
    void opened() override
    {
        // Whatever problem the scripted service reports becomes a failure of the running test,
        // with its text, instead of passing unnoticed.
        boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
        auto made = std::make_unique<TKtTerminal>();
        // The raw pointer has to be taken before ownership moves to pending and from there to the
        // client. The tests use it afterwards to queue answers and read the requests.
        fake = made.get();
        pending = std::move(made);
        terminal = std::make_unique<TKaardiTerminal>();
        terminal->SetSettings(&settings);
        // The closing message would otherwise hold up the tests that reach it; 30 ms is enough
        // where nobody looks at it. SignatureOnAnyOtherCardIsAReminder raises the value because it
        // has to see the message.
        terminal->SetFinalMessageMs(30);
        // The maker ignores the address and gives its one connection away: after the first call
        // pending is null, and a second call would hand the client a null connection. Tests that
        // loop over several documents rely on the client keeping the connection it got.
        terminal->SetConnectionMaker(
            [this](const QString &) -> std::unique_ptr<cardterminal::TPosXML> { return std::move(pending); });
    }
    void closing() override
    {
        // The terminal goes before the documents because it remembers the last one it was given;
        // HasCardPayments with a null document uses that. Clearing docs first would leave it with
        // a pointer to a destroyed document. From here on fake is dangling too.
        terminal.reset();
        docs.clear();
    }

    // A document of a number of its own (rows committed by one test stay
    // for the next), due the amount.
    TKtDocument &document(double due)
    {
        // Being static, the counter runs on through all tests of the process: the first document
        // is 5001, the next 5002. Restarting it for each test would let a document find the rows
        // an earlier test committed under the same number.
        static int next = 5000;
        // Each document lives on the heap, so the reference returned here stays valid when a later
        // call makes the vector grow. The documents are kept until closing().
        docs.push_back(std::make_unique<TKtDocument>(dm->dbFirma, ++next));
        docs.back()->due = due;
        return *docs.back();
    }
    // A card row of the document, committed before the client sees it.
    void paidRow(
        const TKtDocument &doc, double summa, double tyhist, int stan = 0, const QByteArray &answer = {})
    {
        // The type is fixed to 'MA' to match what CardDocumentKey and the query of TKtDocument
        // use; under another type the client would not find the row. The answer is the last value
        // filled in, so a percent sign in its XML cannot be mistaken for a marker. An empty answer
        // is stored as NULL, a row without the terminal's XML.
        companySql(QStringLiteral(
            "INSERT INTO L_MYYK_KAART (DOK_NR, DOK_TYYP_KOOD, SUMMA, TYHIST_SUMMA, "
            "TRANSACTION_STAN, TEHINGU_INFO_XML, VAL_KOOD) VALUES (%1, 'MA', %2, %3, %4, %5, 'EUR')")
                       .arg(doc.DokNr)
                       .arg(summa)
                       .arg(tyhist)
                       .arg(stan)
                       .arg(answer.isEmpty() ? QStringLiteral("NULL")
                                             : db::QuoteLiteral(QString::fromUtf8(answer))));
    }
    // The document's committed rows: SUMMA, TYHIST_SUMMA, STAN, times.
    QList<QVariantList> cardRows(const TKtDocument &doc) const
    {
        // Tests address the columns by position: 0 SUMMA, 1 TYHIST_SUMMA, 2 TRANSACTION_STAN, 3
        // TEHINGU_AEG, 4 TYHIST_AEG, 5 VAL_KOOD, 6 TEHINGU_INFO_XML. A new column belongs at the
        // end, or those numbers shift. The query does not go through the document's transaction,
        // so uncommitted work of the document stays out of the result. Ordering by id lets a test
        // take the newest row as the last.
        return rows(
            QStringLiteral("SELECT SUMMA, TYHIST_SUMMA, TRANSACTION_STAN, TEHINGU_AEG, TYHIST_AEG, VAL_KOOD, "
                           "TEHINGU_INFO_XML FROM L_MYYK_KAART WHERE DOK_NR = %1 AND DOK_TYYP_KOOD = 'MA' "
                           "ORDER BY L_MYYK_KAART_ID")
                .arg(doc.DokNr));
    }

    // Members are destroyed in reverse order, so boxes and settings outlive the terminal, which
    // was given a pointer to settings.
    ui::ScriptedScope boxes;
    TKtSettings settings;
    // Not owned: the object belongs to pending until the client asks for a connection, then to the
    // client.
    TKtTerminal *fake = nullptr;
    // Holds the in-process connection until the client's first request for one, and is null
    // afterwards.
    std::unique_ptr<cardterminal::TPosXML> pending;
    std::unique_ptr<TKaardiTerminal> terminal;
    std::vector<std::unique_ptr<TKtDocument>> docs;
    // One entry for each scripted showing of the card dialog that was given this list, in the
    // order the dialogs closed. Tests that loop clear it for each case, so that the indexes start
    // at 0 again.
    QStringList memos;
};

// What is still open to pay decides the amount of the card read, and
// whether a payment starts at all.
TEST_F(KaardiTerminal, OpenAmountDecidesWhatIsAskedOfTheCard)
{
    struct Case {
        double due;
        std::vector<std::pair<double, double>> paid; // SUMMA, TYHIST_SUMMA
        bool starts;
        QString cents;
        QString warning;
    };
    // The open amount is the sum due less what the rows still pay, each row counting SUMMA minus
    // TYHIST_SUMMA. 100 with a row of 40 leaves 60, sent as 6000 cents; a row of 10 with 10
    // reversed leaves the full 100. Rows of 120 against 100 give the warning, while exactly 100
    // ends quietly. 0.005 is below one cent and starts nothing. The last two pin the rounding to
    // whole cents: 10.125 becomes 1013 and 10.124 becomes 1012.
    const Case cases[] = {
        { 0.005, {}, false, {}, {} },
        { 100, { { 40, 0 } }, true, QStringLiteral("6000"), {} },
        { 100, { { 10, 10 } }, true, QStringLiteral("10000"), {} },
        { 100, { { 120, 0 } }, false, {},
            QStringLiteral("Kaardiga juba tasutud summa (120,00) on arvesummast suurem!") },
        { 100, { { 100, 0 } }, false, {}, {} },
        { 10.125, {}, true, QStringLiteral("1013"), {} },
        { 10.124, {}, true, QStringLiteral("1012"), {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.due);
        boxes->clearShown();
        fake->operations.clear();
        fake->bodies.clear();
        TKtDocument &doc = document(c.due);
        for (const auto &[summa, tyhist] : c.paid)
            paidRow(doc, summa, tyhist);
        // A dialog is scripted just for the cases that should open one. No answer is queued for
        // the card read, so the dialog stays open until the script presses Esc.
        if (c.starts) boxes->answerModal(ktDialogRuns(KtUser::EscAtOnce));

        // The result tells whether a payment was started, not whether it went through: here it is
        // true although the user broke off. Approval has to be read from LastPaymentApproved.
        EXPECT_EQ(terminal->PayDocument(&doc), c.starts);
        if (c.starts) {
            // Breaking off during the card read must tell the terminal to stop waiting for a card,
            // and no TransactionRequest may have gone out.
            EXPECT_EQ(fake->operations,
                QStringList(
                    { QStringLiteral("ReadCardRequest"), QStringLiteral("CancelAllOperationsRequest") }));
            EXPECT_EQ(fake->value(0, QStringLiteral("Amount")), c.cents);
            EXPECT_EQ(fake->value(0, QStringLiteral("CurrencyName")), QStringLiteral("EUR"));
            EXPECT_EQ(doc.notDone, 1);
            EXPECT_FALSE(terminal->LastPaymentApproved());
            EXPECT_EQ(terminal->LastPaymentMessage(), QStringLiteral("Kaardimakse katkestati"));
        } else {
            EXPECT_TRUE(fake->operations.isEmpty());
        }
        EXPECT_EQ(boxes->texts(), c.warning.isEmpty() ? QStringList() : QStringList { c.warning });
        if (!c.warning.isEmpty()) {
            EXPECT_EQ(boxes->titles(), QStringList { QStringLiteral("Hoiatus") });
        }
        // Holds for both outcomes: a payment that never started made no dialog, and an abandoned
        // one did not leave its dialog behind.
        EXPECT_EQ(TfdlgKaardiMakse::Current(), nullptr);
    }
}

// The card is read, the payment approved, the receipts printed (after one
// failure) and the row committed by the client alone: the document's own
// uncommitted work stays uncommitted, and its dataset shows the row.
TEST_F(KaardiTerminal, ApprovedPaymentIsRecordedInTheClientsOwnTransaction)
{
    struct Case {
        std::vector<std::pair<double, double>> paid;
        qint64 cents;
        QString suffix;
    };
    // The suffix of the TransactionID is the number of the document's rows plus one, while the
    // amount looks at what those rows still pay. With the reversed row the two part: 100 - (10 -
    // 10) sends 10000 cents, yet the reference ends in 2 because the row exists. Reusing 1 would
    // repeat the reference of an earlier payment.
    const Case cases[] = {
        { {}, 10000, QStringLiteral("1") },
        { { { 40, 0 } }, 6000, QStringLiteral("2") },
        // A reversed payment still numbers the next one.
        { { { 10, 10 } }, 10000, QStringLiteral("2") },
    };
    settings.tillPrinter = true;
    int stan = 700;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cents);
        boxes->clearShown();
        fake->operations.clear();
        fake->bodies.clear();
        memos.clear();
        TKtDocument &doc = document(100);
        // The first PrintCardReceipt throws before it adds anything to receipts, and the second
        // succeeds. That is why one question is expected below and one receipt entry, not two.
        doc.printFailures = 1;
        for (const auto &[summa, tyhist] : c.paid)
            paidRow(doc, summa, tyhist);
        // The document's own work in its transaction, not yet committed.
        {
            // The row gets type 'XX' so that neither the client nor the document's own query
            // counts it as a payment; its sole use is to show later whether the client committed
            // the document's transaction. The inner block ends the statement before the payment
            // begins.
            db::SqlStatement own(&doc.tr);
            doc.tr.ensureStarted();
            own.setSQL(
                QStringLiteral("INSERT INTO L_MYYK_KAART (DOK_NR, DOK_TYYP_KOOD, SUMMA) VALUES (%1, 'XX', 1)")
                    .arg(doc.DokNr));
            own.ExecQuery();
        }
        // A fresh number for each case, so that finding it in the last row proves the row came
        // from this case's answer.
        ++stan;
        // The return code is 1 here, not 0, and the payment is still expected to go on, because
        // the answer carries a card.
        fake->reply(QStringLiteral("ReadCardRequest"),
            ktMessage(QStringLiteral("ReadCardResponse"),
                ktCardRead(1, QStringLiteral("<Card><CardSource>1</CardSource></Card>"))));
        TTransactionAnswer approved;
        approved.amount = c.cents;
        approved.stan = stan;
        fake->reply(QStringLiteral("TransactionRequest"), ktTransaction(approved));
        // A payment shows the dialog twice: once while the card is read and once while the
        // transaction runs. Each showing uses up one script.
        boxes->answerModal(ktDialogRuns(KtUser::Waits, &memos));
        boxes->answerModal(ktDialogRuns(KtUser::Waits, &memos));
        // Yes to the question whether to try printing again, raised by the one print failure set
        // above.
        boxes->answer(ui::mrYes);

        ASSERT_TRUE(terminal->PayDocument(&doc));

        EXPECT_TRUE(terminal->LastPaymentApproved());
        EXPECT_EQ(doc.approved, 1);
        EXPECT_EQ(doc.notDone, 0);
        ASSERT_EQ(fake->operations,
            QStringList({ QStringLiteral("ReadCardRequest"), QStringLiteral("TransactionRequest") }));
        EXPECT_EQ(fake->value(0, QStringLiteral("Amount")), QString::number(c.cents));
        EXPECT_EQ(fake->value(1, QStringLiteral("Amount")), QString::number(c.cents));
        EXPECT_EQ(fake->value(1, QStringLiteral("TransactionID")),
            QStringLiteral("MA%1_%2").arg(doc.DokNr).arg(c.suffix));
        EXPECT_EQ(fake->value(1, QStringLiteral("PrintReceipt")), QStringLiteral("2"));
        EXPECT_EQ(fake->value(1, QStringLiteral("ReturnReceipts")), QStringLiteral("40"));
        // No digits were typed for this card, so the element must be absent altogether, not sent
        // empty.
        EXPECT_FALSE(fake->has(1, QStringLiteral("LastFourDigits")));
        ASSERT_EQ(memos.size(), 2);
        // CardSource decides the line shown for the card: 1 gives "Kiipkaart" here, 0
        // "Magnetkaart" in the magnetic card test and 2 "Kontaktivaba kaart" over TCP. The line is
        // looked for in the second showing, the one for the payment.
        EXPECT_TRUE(memos[1].contains(QStringLiteral("Kiipkaart")));

        EXPECT_EQ(doc.receipts, QStringList { QStringLiteral("KLIENDI TSEKK|KAUPMEHE TSEKK|1") });
        ASSERT_EQ(boxes->messages().size(), 1u);
        EXPECT_EQ(boxes->messages()[0].title, QStringLiteral("Trükkimine"));
        EXPECT_EQ(boxes->messages()[0].text,
            QStringLiteral(
                "Kaardimaksekviitungi trükkimisel tekkis viga: \r\n\r\nPrinter on kinni\r\n\r\nProovime "
                "uuesti?"));

        // The rows are read outside doc.tr while that transaction is still open, so a row found
        // here was really committed by the client.
        const QList<QVariantList> committed = cardRows(doc);
        ASSERT_EQ(committed.size(), int(c.paid.size()) + 1);
        const QVariantList &row = committed.last();
        EXPECT_DOUBLE_EQ(row[0].toDouble(), double(c.cents) / 100);
        EXPECT_EQ(row[2].toInt(), stan);
        // The time comes from the terminal's answer, not from the clock: the approved answer keeps
        // its preset date.
        EXPECT_EQ(row[3].toDateTime(), QDateTime(QDate(2018, 3, 5), QTime(14, 7, 9)));
        EXPECT_EQ(row[5].toString().trimmed(), QStringLiteral("EUR"));
        EXPECT_TRUE(row[6].toString().contains(QStringLiteral("TransactionResponse")));
        // Had the client committed the document's transaction along with its own, the 'XX' row
        // would be visible to this query.
        EXPECT_TRUE(
            rows(QStringLiteral("SELECT 1 FROM L_MYYK_KAART WHERE DOK_TYYP_KOOD = 'XX' AND DOK_NR = %1")
                     .arg(doc.DokNr))
                .isEmpty());
        // The document's dataset must have been read again after the commit to count the new row.
        // It must also stand on that row: the rows made by paidRow before it have 0 in
        // TRANSACTION_STAN, so the next check fails on any of them.
        EXPECT_EQ(doc.rows.RecordCount(), int(c.paid.size()) + 1);
        EXPECT_EQ(doc.rows.FieldByName(QStringLiteral("TRANSACTION_STAN"))->AsInteger(), stan);
        // Drops the 'XX' row, so this case leaves nothing open in the document's transaction.
        doc.tr.Rollback();
    }
}

// A magnetic card: its digits are typed (exactly four), go out with the
// next TransactionRequest only, and a timeout's Retry repeats the same
// reference.
TEST_F(KaardiTerminal, MagneticCardDigitsAndTimeoutRetry)
{
    TKtDocument &doc = document(25);
    fake->reply(QStringLiteral("ReadCardRequest"),
        ktMessage(QStringLiteral("ReadCardResponse"),
            ktCardRead(
                0, QStringLiteral("<Card><ServiceCode>545</ServiceCode><CardSource>0</CardSource></Card>"))));
    // The two TransactionRequest answers are used up in the order they are queued: the first try
    // gets the timeout, the retry the approval.
    TTransactionAnswer timeout;
    timeout.returnCode = 32776;
    fake->reply(QStringLiteral("TransactionRequest"), ktTransaction(timeout));
    TTransactionAnswer approved;
    approved.amount = 2500;
    approved.stan = 31;
    fake->reply(QStringLiteral("TransactionRequest"), ktTransaction(approved));
    QStringList prompts;
    // The scripts follow the order in which the dialogs open: the card read, the digits box
    // refused for "12a", the box again with "1234", the payment that ends in the timeout and is
    // retried with F11, and the retry itself. Moving one of them would hand a script to the wrong
    // kind of dialog, and both kinds of script expect their own.
    boxes->answerModal(ktDialogRuns(KtUser::Waits, &memos));
    boxes->answerModal(ktTypes(QStringLiteral("12a"), &prompts));
    boxes->answerModal(ktTypes(QStringLiteral("1234"), &prompts));
    boxes->answerModal(ktDialogRuns(KtUser::F11OnError, &memos));
    boxes->answerModal(ktDialogRuns(KtUser::Waits, &memos));

    ASSERT_TRUE(terminal->PayDocument(&doc));

    ASSERT_EQ(fake->operations,
        QStringList({ QStringLiteral("ReadCardRequest"), QStringLiteral("TransactionRequest"),
            QStringLiteral("TransactionRequest") }));
    // The first try carries the digits and the retry goes out without them, although nobody was
    // asked in between. The client has to forget them once they are sent, or they could end up
    // with a later card.
    EXPECT_EQ(fake->value(1, QStringLiteral("LastFourDigits")), QStringLiteral("1234"));
    EXPECT_FALSE(fake->has(2, QStringLiteral("LastFourDigits")));
    EXPECT_EQ(
        fake->value(2, QStringLiteral("TransactionID")), fake->value(1, QStringLiteral("TransactionID")));
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_EQ(prompts[0], QStringLiteral("Magnetkaart\r\n\r\nSisestage kaardi neli viimast numbrit:"));
    EXPECT_TRUE(prompts[1].startsWith(QStringLiteral("Sisestage täpselt neli numbrit.")));
    // Three showings of the card dialog; the two input boxes add to prompts, not to memos.
    ASSERT_EQ(memos.size(), 3);
    EXPECT_TRUE(memos[1].contains(QStringLiteral("Magnetkaart")));
    EXPECT_TRUE(memos[1].endsWith(QStringLiteral("Viga 32776: Timeout")));
    EXPECT_TRUE(memos[2].contains(QStringLiteral("Uus proov...")));
    EXPECT_TRUE(terminal->LastPaymentApproved());
    // The timed-out try must leave no row of its own.
    EXPECT_EQ(cardRows(doc).size(), 1);
}

// A signature checked at the till: the merchant's copy first; a refused
// signature reverses the payment, the dialog closes as abandoned and the
// reversal's answer is recorded with no dialog left.
TEST_F(KaardiTerminal, SignatureAtTheTill)
{
    settings.tillPrinter = true;
    struct Case {
        int answer;
        bool approved;
        QStringList receipts;
    };
    // Receipts read as customer, merchant and the sale flag. With Yes the merchant's copy to be
    // signed comes out before the question, then the customer's copy alone. With No the same first
    // copy is followed by both copies of the reversal, flagged 0 as not being a sale.
    const Case cases[] = {
        { ui::mrYes, true, { QStringLiteral("|KAUPMEHE TSEKK|0"), QStringLiteral("KLIENDI TSEKK||1") } },
        { ui::mrNo, false,
            { QStringLiteral("|KAUPMEHE TSEKK|0"), QStringLiteral("KLIENDI TSEKK|KAUPMEHE TSEKK|0") } },
    };
    int stan = 800;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        boxes->clearShown();
        fake->operations.clear();
        fake->bodies.clear();
        // The case answered with Yes leaves its queued reversal answer unused. Without clearing,
        // the case answered with No would get that answer first, with the number 801 instead of
        // its own 802.
        fake->replies.clear();
        TKtDocument &doc = document(25);
        ++stan;
        fake->reply(QStringLiteral("ReadCardRequest"),
            ktMessage(QStringLiteral("ReadCardResponse"), ktCardRead(0, QStringLiteral("<Card/>"))));
        TTransactionAnswer signed_;
        signed_.amount = 2500;
        signed_.stan = stan;
        signed_.signatureRequired = 1;
        // SignatureOnAnyOtherCardIsAReminder leaves this value and tillPrinter at their defaults
        // and gets no question, just the reminder.
        signed_.physicalType = 42;
        fake->reply(QStringLiteral("TransactionRequest"), ktTransaction(signed_));
        TTransactionAnswer reversed;
        reversed.name = QStringLiteral("ReverseTransactionResponse");
        reversed.amount = 2500;
        reversed.stan = stan;
        reversed.dateTimeRev = QStringLiteral("05.03.2018 14:09:00");
        // Queued for both cases but asked for just after a No.
        fake->reply(QStringLiteral("ReverseTransactionRequest"), ktTransaction(reversed));
        boxes->answerModal(ktDialogRuns(KtUser::Waits));
        boxes->answerModal(ktDialogRuns(KtUser::Waits));
        boxes->answer(c.answer);

        ASSERT_TRUE(terminal->PayDocument(&doc));

        ASSERT_EQ(boxes->messages().size(), 1u);
        EXPECT_EQ(boxes->messages()[0].title, QStringLiteral("Kaardimakse"));
        EXPECT_EQ(boxes->messages()[0].text,
            QStringLiteral("Küsige kliendilt allkirja.\r\n\r\nKas allkiri on õige?"));
        EXPECT_EQ(terminal->LastPaymentApproved(), c.approved);
        EXPECT_EQ(doc.approved, c.approved ? 1 : 0);
        EXPECT_EQ(doc.notDone, c.approved ? 0 : 1);
        EXPECT_EQ(TfdlgKaardiMakse::Current(), nullptr);
        // An accepted signature ends here: two requests, no reversal, so the checks below do not
        // apply.
        if (c.approved) {
            EXPECT_EQ(fake->operations.size(), 2);
            EXPECT_EQ(doc.receipts, c.receipts);
            continue;
        }
        ASSERT_EQ(fake->operations.size(), 3);
        EXPECT_EQ(fake->operations[2], QStringLiteral("ReverseTransactionRequest"));
        EXPECT_TRUE(fake->has(2, QStringLiteral("SignatureReversal")));
        EXPECT_EQ(fake->value(2, QStringLiteral("ReverseAmount")), QStringLiteral("2500"));
        EXPECT_EQ(fake->value(2, QStringLiteral("TransactionSTAN")), QString::number(stan));
        EXPECT_EQ(terminal->LastPaymentMessage(),
            QStringLiteral("Klient ei kinnitanud allkirja, kaardimakse tühistati"));
        // PayDocument returns before the reversal is answered, so the event loop has to run on
        // until the amount is written. Taking the values with value() also covers a row that is
        // not there yet: it yields a null value and the wait goes on.
        ASSERT_TRUE(ktWaitFor([&] { return !cardRows(doc).value(0).value(1).isNull(); }));
        // The payment itself was recorded first; the reversal fills in TYHIST_SUMMA and TYHIST_AEG
        // on that same row, with the full 25.00 and the time of the reversal's answer.
        EXPECT_DOUBLE_EQ(cardRows(doc)[0][1].toDouble(), 25.0);
        EXPECT_EQ(cardRows(doc)[0][4].toDateTime(), QDateTime(QDate(2018, 3, 5), QTime(14, 9, 0)));
        EXPECT_EQ(doc.receipts, c.receipts);
        // A reversal for a refused signature is reported as a payment not done, not through
        // CardMessage, which AskCancelPayment uses after a successful cancellation.
        EXPECT_EQ(doc.cancelled, 0);
    }
}

// Any other card that wants a signature: the dialog closes and shows the
// reminder for a moment, then is freed.
TEST_F(KaardiTerminal, SignatureOnAnyOtherCardIsAReminder)
{
    TKtDocument &doc = document(12);
    fake->reply(QStringLiteral("ReadCardRequest"),
        ktMessage(QStringLiteral("ReadCardResponse"), ktCardRead(0, QStringLiteral("<Card/>"))));
    TTransactionAnswer signed_;
    signed_.amount = 1200;
    signed_.stan = 41;
    signed_.signatureRequired = 1;
    fake->reply(QStringLiteral("TransactionRequest"), ktTransaction(signed_));
    boxes->answerModal(ktDialogRuns(KtUser::Waits, &memos));
    boxes->answerModal(ktDialogRuns(KtUser::Waits, &memos));
    // Longer than the fixture's 30 ms so that the timer below, looking every 10 ms, has about
    // twenty chances to catch the message.
    terminal->SetFinalMessageMs(200);
    bool reminded = false;
    QTimer look;
    // The test is blocked inside PayDocument while the reminder is up, so the look has to come
    // from a timer that fires in the client's own event loops. The text is compared as a whole:
    // the reminder must have replaced the earlier lines, not been added to them.
    QObject::connect(&look, &QTimer::timeout, [&] {
        TfdlgKaardiMakse *dialog = TfdlgKaardiMakse::Current();
        if (dialog && dialog->isVisible()
            && dialog->memInfo->toPlainText() == QStringLiteral("Küsige kliendilt allkirja"))
            reminded = true;
    });
    look.start(10);

    ASSERT_TRUE(terminal->PayDocument(&doc));

    EXPECT_TRUE(reminded);
    EXPECT_TRUE(terminal->LastPaymentApproved());
    EXPECT_EQ(TfdlgKaardiMakse::Current(), nullptr);
    // This card gets the passing message alone; no question was put, and none was scripted.
    EXPECT_TRUE(boxes->messages().empty());
    EXPECT_EQ(cardRows(doc).size(), 1);
}

// The first of two active payments is cancelled: its digits confirmed, the
// reversal refused with 32781 turns at once into a refund, which is
// recorded on that payment's row.
TEST_F(KaardiTerminal, CancellationFallsBackToARefundOfTheFirstActivePayment)
{
    TKtDocument &doc = document(60);
    TTransactionAnswer first;
    first.amount = 3000;
    first.stan = 901;
    first.cardAction = 1;
    // The two payments differ in their number alone, so TransactionSTAN 901 in the requests is
    // what shows that the first row was chosen.
    TTransactionAnswer second = first;
    second.stan = 902;
    // The stored answer matters here: the original card action, date and last four digits that the
    // requests carry below were given to the client nowhere but in this XML.
    paidRow(doc, 30, 0, 901, ktTransaction(first));
    paidRow(doc, 30, 0, 902, ktTransaction(second));
    TTransactionAnswer refused;
    refused.name = QStringLiteral("ReverseTransactionResponse");
    refused.returnCode = 32781;
    fake->reply(QStringLiteral("ReverseTransactionRequest"), ktTransaction(refused));
    TTransactionAnswer refunded;
    refunded.name = QStringLiteral("RefundTransactionResponse");
    refunded.amount = 3000;
    refunded.stan = 901;
    refunded.stanRev = 950;
    refunded.dateTimeRev = QStringLiteral("06.03.2018 10:00:00");
    fake->reply(QStringLiteral("RefundTransactionRequest"), ktTransaction(refunded));
    // The first Yes agrees to the cancellation, the second confirms the digits taken from the
    // stored answer.
    boxes->answer(ui::mrYes);
    boxes->answer(ui::mrYes);
    // One showing for the reversal and one for the refund. Neither script presses a key, so the
    // step from one to the other has to happen without the user.
    boxes->answerModal(ktDialogRuns(KtUser::Waits, &memos));
    boxes->answerModal(ktDialogRuns(KtUser::Waits, &memos));

    EXPECT_TRUE(terminal->AskCancelPayment(&doc, false));

    const auto shown = boxes->messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, ui::applicationTitle());
    EXPECT_EQ(
        shown[0].text, QStringLiteral("Tehing on juba kaardiga tasutud. Kas soovite tasumise tühistada?"));
    EXPECT_EQ(shown[0].buttons, ui::mbYesNo);
    EXPECT_EQ(shown[0].defaultButton, ui::mbNo);
    EXPECT_EQ(shown[1].title, QStringLiteral("Kaardimakse tühistamine"));
    EXPECT_EQ(shown[1].text, QStringLiteral("Kas 1234 on kaardi neli viimast numbrit?"));
    ASSERT_EQ(fake->operations,
        QStringList(
            { QStringLiteral("ReverseTransactionRequest"), QStringLiteral("RefundTransactionRequest") }));
    EXPECT_EQ(fake->value(0, QStringLiteral("ReverseAmount")), QStringLiteral("3000"));
    EXPECT_EQ(fake->value(0, QStringLiteral("TransactionSTAN")), QStringLiteral("901"));
    EXPECT_EQ(fake->value(0, QStringLiteral("LastFourDigits")), QStringLiteral("1234"));
    EXPECT_FALSE(fake->has(0, QStringLiteral("SignatureReversal")));
    EXPECT_EQ(fake->value(1, QStringLiteral("RefundAmount")), QStringLiteral("3000"));
    EXPECT_EQ(fake->value(1, QStringLiteral("TransactionSTAN")), QStringLiteral("901"));
    EXPECT_EQ(fake->value(1, QStringLiteral("OrigAmount")), QStringLiteral("3000"));
    EXPECT_EQ(fake->value(1, QStringLiteral("OrigCardAction")), QStringLiteral("1"));
    EXPECT_EQ(fake->value(1, QStringLiteral("OrigDate")), QStringLiteral("05.03.2018 14:07:09"));
    EXPECT_EQ(fake->value(1, QStringLiteral("LastFourDigits")), QStringLiteral("1234"));
    // Going on to the refund is not a retry and must not be announced as one.
    for (const QString &memo : memos)
        EXPECT_FALSE(memo.contains(QStringLiteral("Uus proov...")));
    EXPECT_EQ(doc.cancelled, 1);

    const QList<QVariantList> committed = cardRows(doc);
    ASSERT_EQ(committed.size(), 2);
    // The refund is written to the first row as TYHIST_SUMMA 30 with the refund's own time; the
    // second row still has 0 and stays an active payment.
    EXPECT_DOUBLE_EQ(committed[0][1].toDouble(), 30.0);
    EXPECT_EQ(committed[0][4].toDateTime(), QDateTime(QDate(2018, 3, 6), QTime(10, 0, 0)));
    EXPECT_EQ(committed[1][1].toDouble(), 0.0);
}

// A reversal that the terminal refuses and the user gives up on is told to
// the user: the payment stands.
TEST_F(KaardiTerminal, FailedCancellationIsShown)
{
    TKtDocument &doc = document(20);
    TTransactionAnswer payment;
    payment.amount = 2000;
    payment.stan = 911;
    paidRow(doc, 20, 0, 911, ktTransaction(payment));
    TTransactionAnswer refused;
    refused.name = QStringLiteral("ReverseTransactionResponse");
    refused.returnCode = 5;
    refused.reason = QStringLiteral("Keeldutud");
    fake->reply(QStringLiteral("ReverseTransactionRequest"), ktTransaction(refused));
    // One Yes is enough: no digits are asked about for this payment, unlike for those in the
    // refund test, whose stored answers set cardAction.
    boxes->answer(ui::mrYes);
    boxes->answerModal(ktDialogRuns(KtUser::EscOnError, &memos));

    // True does not mean that the payment was cancelled. It tells the caller to go on, and the
    // failure reaches the user through the warning checked below.
    EXPECT_TRUE(terminal->AskCancelPayment(&doc, false));

    ASSERT_EQ(boxes->messages().size(), 2u);
    EXPECT_EQ(boxes->messages()[1].title, QStringLiteral("Hoiatus"));
    EXPECT_EQ(boxes->messages()[1].text,
        QStringLiteral("Kaardimakset ei õnnestunud tühistada, makse jäi kehtima.\r\n\r\nViga 5: Keeldutud"));
    EXPECT_EQ(doc.cancelled, 0);
    EXPECT_EQ(cardRows(doc)[0][1].toDouble(), 0.0);
    EXPECT_EQ(TfdlgKaardiMakse::Current(), nullptr);
}

// The answers to "already paid by card" without a cancellation: Cancel
// aborts the caller silently, No keeps or goes on as the caller asked.
TEST_F(KaardiTerminal, AskCancelPaymentAnswers)
{
    struct Case {
        bool paid;
        bool withCancel;
        int answer;
        int expected; // 0 false, 1 true, 2 aborted
    };
    // With a Cancel button, No means false: the caller stops and the payment is kept. Without one,
    // No means true: the caller goes on although the payment stands. The last case has no payment,
    // so nothing is asked and its mrYes goes unused.
    const Case cases[] = {
        { true, true, ui::mrCancel, 2 },
        { true, true, ui::mrNo, 0 },
        { true, false, ui::mrNo, 1 },
        { false, true, ui::mrYes, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        boxes->clearShown();
        TKtDocument &doc = document(20);
        if (c.paid) paidRow(doc, 20, 0, 1, ktTransaction({}));
        // Queued just where the question is expected; otherwise the answer would be left over for
        // the next case.
        if (c.paid) boxes->answer(c.answer);
        // Starts at a value that no outcome has, so a result that was not set cannot match an
        // expected one.
        int got = -1;
        try {
            got = terminal->AskCancelPayment(&doc, c.withCancel) ? 1 : 0;
        } catch (const db::Abort &) {
            got = 2;
        }
        EXPECT_EQ(got, c.expected);
        ASSERT_EQ(boxes->messages().size(), c.paid ? 1u : 0u);
        if (c.paid) {
            // The default button is the one that changes nothing: Cancel when it is offered,
            // otherwise No.
            EXPECT_EQ(boxes->messages()[0].buttons, c.withCancel ? ui::mbYesNoCancel : ui::mbYesNo);
            EXPECT_EQ(boxes->messages()[0].defaultButton, c.withCancel ? ui::mbCancel : ui::mbNo);
        }
        EXPECT_TRUE(fake->operations.isEmpty());
    }
}

// What the document window shows of its card payments: whether there are
// rows at all, what is still paid by them and how many are active.
TEST_F(KaardiTerminal, HasCardPaymentsCountsWhatIsStillPaid)
{
    TKtDocument &none = document(10);
    // Both start at -1 to show that the call writes 0 even when the document has no rows, instead
    // of leaving the caller's values alone.
    double paid = -1;
    int count = -1;
    EXPECT_FALSE(terminal->HasCardPayments(&none, &paid, &count));
    EXPECT_EQ(paid, 0.0);
    EXPECT_EQ(count, 0);

    TKtDocument &doc = document(10);
    // 40 + (10 - 10) + 5.5 makes 45.5. The reversed row adds nothing to the sum and is not counted
    // as active, which leaves 2 of the 3 rows.
    paidRow(doc, 40, 0);
    paidRow(doc, 10, 10);
    paidRow(doc, 5.5, 0);
    EXPECT_TRUE(terminal->HasCardPayments(&doc, &paid, &count));
    EXPECT_DOUBLE_EQ(paid, 45.5);
    EXPECT_EQ(count, 2);
    // Without a document given, the last one is asked again.
    EXPECT_TRUE(terminal->HasCardPayments(nullptr, nullptr, nullptr));
}

// After the user gave up, a late approval is still recorded; a late
// failure or card read changes nothing.
TEST_F(KaardiTerminal, LateAnswersAfterTheDialogClosed)
{
    TKtDocument &doc = document(15);
    fake->reply(QStringLiteral("ReadCardRequest"),
        ktMessage(QStringLiteral("ReadCardResponse"), ktCardRead(0, QStringLiteral("<Card/>"))));
    TTransactionAnswer timeout;
    timeout.returnCode = 32776;
    fake->reply(QStringLiteral("TransactionRequest"), ktTransaction(timeout));
    boxes->answerModal(ktDialogRuns(KtUser::Waits));
    boxes->answerModal(ktDialogRuns(KtUser::EscOnError));

    ASSERT_TRUE(terminal->PayDocument(&doc));
    EXPECT_FALSE(terminal->LastPaymentApproved());
    // The message is the error shown before the user gave up. "Kaardimakse katkestati" is what
    // remains when Esc comes before any error, as in the open-amount test.
    EXPECT_EQ(terminal->LastPaymentMessage(), QStringLiteral("Viga 32776: Timeout"));
    EXPECT_EQ(doc.notDone, 1);
    EXPECT_EQ(TfdlgKaardiMakse::Current(), nullptr);

    TTransactionAnswer late;
    late.amount = 1500;
    late.stan = 1001;
    TTransactionAnswer failed;
    failed.returnCode = 5;
    // The failure and the card read are pushed ahead of the approval, so once the approval's row
    // is there they have had their turn too, and the checks below show that they left no message
    // and no dialog.
    fake->push(ktTransaction(failed));
    fake->push(ktMessage(QStringLiteral("ReadCardResponse"), ktCardRead(0, QStringLiteral("<Card/>"))));
    fake->push(ktTransaction(late));
    ASSERT_TRUE(ktWaitFor([&] { return cardRows(doc).size() == 1; }));
    EXPECT_EQ(cardRows(doc)[0][2].toInt(), 1001);
    EXPECT_TRUE(boxes->messages().empty());
    EXPECT_EQ(TfdlgKaardiMakse::Current(), nullptr);
}

// An ID card put in while the payment waits for a card is no payment card.
TEST_F(KaardiTerminal, IdCardWhileWaitingForACard)
{
    TKtDocument &doc = document(15);
    // The return code is 0 and the reading did succeed, but the answer holds an IDCard where a
    // Card is needed. The client shows the line and turns the buttons on instead of sending a
    // TransactionRequest.
    fake->reply(QStringLiteral("ReadCardRequest"),
        ktMessage(QStringLiteral("ReadCardResponse"),
            ktCardRead(0, QStringLiteral("<IDCard><IDCode>38001010000</IDCode></IDCard>"))));
    boxes->answerModal(ktDialogRuns(KtUser::EscOnError, &memos));

    ASSERT_TRUE(terminal->PayDocument(&doc));

    ASSERT_EQ(memos.size(), 1);
    EXPECT_TRUE(memos[0].endsWith(QStringLiteral("ID kaart")));
    // Esc still sends CancelAllOperationsRequest although the card read had been answered.
    EXPECT_EQ(fake->operations,
        QStringList({ QStringLiteral("ReadCardRequest"), QStringLiteral("CancelAllOperationsRequest") }));
    EXPECT_EQ(doc.notDone, 1);
    EXPECT_TRUE(cardRows(doc).isEmpty());
}

// An ID-card reading that fails is retried with F11; the holder's name is
// put together from the parts given, and the dialog stays for the next use.
TEST_F(KaardiTerminal, ReadIdCardRetriesUntilRead)
{
    // Two answers for the same operation, used in turn: the failed reading first, then the good
    // one after F11.
    fake->reply(QStringLiteral("ReadIDCardRequest"),
        ktMessage(QStringLiteral("IDCardResponse"),
            QStringLiteral("<ReturnCode>1</ReturnCode><Reason>Kaart puudub</Reason>")));
    fake->reply(QStringLiteral("ReadIDCardRequest"),
        ktMessage(QStringLiteral("IDCardResponse"),
            QStringLiteral(
                "<ReturnCode>0</ReturnCode><IDCard><IDCode>48001010000</IDCode><FirstName>Mari</FirstName>"
                "<MiddleName>Anna</MiddleName><Surname>Tamm</Surname></IDCard>")));
    boxes->answerModal(ktDialogRuns(KtUser::F11OnError, &memos));
    boxes->answerModal(ktDialogRuns(KtUser::Waits, &memos));

    QString idCode, name;
    ASSERT_TRUE(terminal->ReadIDCard(&idCode, &name));

    EXPECT_EQ(idCode, QStringLiteral("48001010000"));
    // First, middle and last name joined by single spaces.
    EXPECT_EQ(name, QStringLiteral("Mari Anna Tamm"));
    EXPECT_EQ(fake->operations,
        QStringList({ QStringLiteral("ReadIDCardRequest"), QStringLiteral("ReadIDCardRequest") }));
    ASSERT_EQ(memos.size(), 2);
    EXPECT_TRUE(memos[0].endsWith(QStringLiteral("Viga 1: Kaart puudub")));
    // The dialog of the failed try is used again, with a line telling that a new try began.
    EXPECT_TRUE(memos[1].contains(QStringLiteral("Uus proov...")));
    EXPECT_EQ(boxes->shown()[0].title, QStringLiteral("ID-kaardi lugemine"));
    // A payment ends with Current() null, while a reading keeps its dialog hidden. The
    // ReadingIDCard flag must be off again, or the dialog's next use would still count as a
    // reading.
    ASSERT_NE(TfdlgKaardiMakse::Current(), nullptr);
    EXPECT_FALSE(TfdlgKaardiMakse::Current()->isVisible());
    EXPECT_FALSE(TfdlgKaardiMakse::Current()->ReadingIDCard);
}

// A payment the terminal keeps too long asks for its last transaction: the
// answer for our reference is the payment's answer, any other (or none)
// gives the user the buttons back.
TEST_F(KaardiTerminal, TimeLimitAsksForTheLastTransaction)
{
    struct Case {
        const char *what;
        QString answeredId; // "-": no answer to the status request
        bool approved;
    };
    // "ours" stands in for the document's own reference, which is not known until the document is
    // made in the loop. "MA1_9" is a well-formed reference of another document, and "-" queues no
    // answer at all.
    const Case cases[] = {
        { "ours", QStringLiteral("ours"), true },
        { "another", QStringLiteral("MA1_9"), false },
        { "none", QStringLiteral("-"), false },
    };
    // No case queues an answer to TransactionRequest, so this limit is what moves the payment on.
    // 60 ms keeps the three cases short.
    terminal->SetPaymentTimeLimitMs(60);
    int stan = 1200;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fake->operations.clear();
        fake->bodies.clear();
        fake->replies.clear();
        memos.clear();
        TKtDocument &doc = document(15);
        ++stan;
        // A new document has no rows, so its first payment is numbered 1. For document 5001 the
        // reference is MA5001_1.
        const QString reference = QStringLiteral("MA%1_1").arg(doc.DokNr);
        fake->reply(QStringLiteral("ReadCardRequest"),
            ktMessage(QStringLiteral("ReadCardResponse"), ktCardRead(0, QStringLiteral("<Card/>"))));
        if (c.answeredId != QLatin1String("-"))
            fake->reply(QStringLiteral("GetLastTransactionRequest"),
                ktMessage(QStringLiteral("GetLastTransactionResponse"),
                    QStringLiteral(
                        "<ReturnCode>0</ReturnCode><TransactionData><Amount>1500</Amount><CurrencyName>EUR"
                        "</CurrencyName><DateTime>05.03.2018 14:07:09</DateTime><Stan>%1</Stan>"
                        "<TransactionID>%2</TransactionID></TransactionData>")
                        .arg(stan)
                        .arg(c.answeredId == QLatin1String("ours") ? reference : c.answeredId)));
        boxes->answerModal(ktDialogRuns(KtUser::Waits));
        // An answer with our reference closes the dialog by itself. In the other two cases the
        // script waits for the buttons and leaves with Esc.
        boxes->answerModal(ktDialogRuns(c.approved ? KtUser::Waits : KtUser::EscOnError, &memos));

        ASSERT_TRUE(terminal->PayDocument(&doc));

        // At least three, because leaving with Esc may add requests of its own; what matters is
        // that the third one asks for the last transaction.
        ASSERT_GE(fake->operations.size(), 3);
        EXPECT_EQ(fake->operations[2], QStringLiteral("GetLastTransactionRequest"));
        EXPECT_EQ(terminal->LastPaymentApproved(), c.approved);
        if (c.approved) {
            EXPECT_EQ(cardRows(doc).size(), 1);
            // The terminal's own answer coming after all is not recorded twice.
            TTransactionAnswer late;
            // The same number as in the status answer: it is one payment told twice, and a second
            // row would count the 15.00 double.
            late.amount = 1500;
            late.stan = stan;
            fake->push(ktTransaction(late));
            // A row that must not appear cannot be waited for by a condition, so the late answer
            // simply gets 50 ms to arrive.
            QTest::qWait(50);
            EXPECT_EQ(cardRows(doc).size(), 1);
        } else {
            EXPECT_TRUE(cardRows(doc).isEmpty());
            ASSERT_EQ(memos.size(), 1);
            EXPECT_TRUE(memos[0].endsWith(QStringLiteral("Kaarditerminal ei vasta või on hõivatud")));
            EXPECT_EQ(
                terminal->LastPaymentMessage(), QStringLiteral("Kaarditerminal ei vasta või on hõivatud"));
        }
    }
}

// The terminal's own requests in the middle of a payment are answered
// through input boxes; the fallback's digits are checked and also go out
// with the payment.
TEST_F(KaardiTerminal, FallbackAndVoiceRequestsAreAnswered)
{
    TKtDocument &doc = document(15);
    // The card read is answered with a request of the terminal's own. The client's reply to it is
    // sent like any other message, so the next answer in the chain is queued under
    // FallbackTransactionResponse; the voice step below works the same way.
    fake->reply(QStringLiteral("ReadCardRequest"),
        ktMessage(QStringLiteral("FallbackTransactionRequest"),
            QStringLiteral("<ReasonCode>12</ReasonCode><Reason>Kiip ei tööta</Reason>")));
    fake->reply(QStringLiteral("FallbackTransactionResponse"),
        ktMessage(QStringLiteral("ReadCardResponse"), ktCardRead(0, QStringLiteral("<Card/>"))));
    fake->reply(QStringLiteral("TransactionRequest"),
        ktMessage(QStringLiteral("VoiceTransactionRequest"),
            QStringLiteral("<ReturnCode>5</ReturnCode><Reason>Helistage pangale</Reason>")));
    TTransactionAnswer approved;
    approved.amount = 1500;
    approved.stan = 1301;
    fake->reply(QStringLiteral("VoiceTransactionResponse"), ktTransaction(approved));
    QStringList prompts;
    // The input boxes open on top of the card dialog that is waiting, so each dialog's script
    // comes before those of its boxes. "99" is refused for being too short and the box comes back;
    // the authorization number is taken as typed, letters included.
    boxes->answerModal(ktDialogRuns(KtUser::Waits));
    boxes->answerModal(ktTypes(QStringLiteral("99"), &prompts));
    boxes->answerModal(ktTypes(QStringLiteral("4321"), &prompts));
    boxes->answerModal(ktDialogRuns(KtUser::Waits));
    boxes->answerModal(ktTypes(QStringLiteral("AB12"), &prompts));

    ASSERT_TRUE(terminal->PayDocument(&doc));

    ASSERT_EQ(fake->operations,
        QStringList({ QStringLiteral("ReadCardRequest"), QStringLiteral("FallbackTransactionResponse"),
            QStringLiteral("TransactionRequest"), QStringLiteral("VoiceTransactionResponse") }));
    // The digits typed once serve twice: in the reply to the terminal and in the
    // TransactionRequest after it.
    EXPECT_EQ(fake->value(1, QStringLiteral("LastFourDigits")), QStringLiteral("4321"));
    EXPECT_EQ(fake->value(1, QStringLiteral("ReturnCode")), QStringLiteral("0"));
    EXPECT_EQ(fake->value(2, QStringLiteral("LastFourDigits")), QStringLiteral("4321"));
    EXPECT_EQ(fake->value(3, QStringLiteral("AuthorizationNo")), QStringLiteral("AB12"));
    ASSERT_EQ(prompts.size(), 3);
    EXPECT_EQ(prompts[0], QStringLiteral("12: Kiip ei tööta\r\n\r\nSisestage kaardi neli viimast numbrit:"));
    EXPECT_TRUE(prompts[1].startsWith(QStringLiteral("Sisestage täpselt neli numbrit.")));
    EXPECT_EQ(prompts[2], QStringLiteral("5: Helistage pangale\r\nEnter AuthorizationNo:"));
    QStringList captions;
    // The input boxes are plain QDialogs and the card dialog is a class of its own, so the class
    // name picks the boxes out. The fallback caption appears twice because of the refused "99".
    for (const auto &s : boxes->shown())
        if (s.dialogClass == QLatin1String("QDialog")) captions << s.title;
    EXPECT_EQ(captions,
        QStringList({ QStringLiteral("FallbackTransactionRequest"),
            QStringLiteral("FallbackTransactionRequest"), QStringLiteral("VoiceTransactionRequest") }));
    EXPECT_TRUE(terminal->LastPaymentApproved());
}

// An answer that cannot be handled is traced and shown where it arrived,
// and the user gets the buttons back instead of waiting for ever.
TEST_F(KaardiTerminal, AnswerThatCannotBeHandledIsTracedAndShown)
{
    settings.trace = true;
    // Entries are appended to the log, so an old "Viga" entry from an earlier test could satisfy
    // the check below.
    QFile::remove(cardterminal::PosXMLTraceFileName());
    TKtDocument &doc = document(15);
    fake->reply(QStringLiteral("ReadCardRequest"),
        ktMessage(QStringLiteral("ReadCardResponse"), ktCardRead(0, QStringLiteral("<Card/>"))));
    // "x1" is not a number, so the return code cannot be read.
    fake->reply(QStringLiteral("TransactionRequest"),
        ktMessage(QStringLiteral("TransactionResponse"), QStringLiteral("<ReturnCode>x1</ReturnCode>")));
    boxes->answerModal(ktDialogRuns(KtUser::Waits));
    // Leaves once both buttons are on. If the error did not turn them on, the script would sit out
    // its full 5 seconds.
    boxes->answerModal(ktDialogRuns(KtUser::EscOnError));

    ASSERT_TRUE(terminal->PayDocument(&doc));

    EXPECT_FALSE(terminal->LastPaymentApproved());
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->messages()[0].title, QStringLiteral("Viga"));
    QFile trace(cardterminal::PosXMLTraceFileName());
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(trace.readAll()).contains(QStringLiteral("\r\nViga: ")));
    EXPECT_TRUE(cardRows(doc).isEmpty());
}

// The dialog's keys act only through enabled buttons, and its closing rule
// decides what is kept for the next step.
TEST_F(KaardiTerminal, DialogKeysAndClosingRule)
{
    auto *dialog = TfdlgKaardiMakse::Obtain();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Kaardimakse"));
    EXPECT_TRUE(dialog->memInfo->isReadOnly());
    EXPECT_EQ(dialog->btCancelClose->text(), QStringLiteral("Katkesta [Esc]"));
    EXPECT_EQ(dialog->btRetry->text(), QStringLiteral("Proovi uuesti [F11]"));
    int finished = -1;
    QObject::connect(dialog, &QDialog::finished, [&](int r) { finished = r; });
    dialog->show();
    // The buttons start disabled, so neither key may close the dialog: finished has to stay at -1.
    QTest::keyClick(dialog->memInfo, Qt::Key_Escape);
    QTest::keyClick(dialog->memInfo, Qt::Key_F11);
    EXPECT_EQ(finished, -1);
    EXPECT_TRUE(dialog->isVisible());
    dialog->EnableButtons(true);
    // F11 together with Shift does not count as Retry even with the buttons enabled.
    QTest::keyClick(dialog->memInfo, Qt::Key_F11, Qt::ShiftModifier);
    EXPECT_EQ(finished, -1);
    QTest::keyClick(dialog->memInfo, Qt::Key_F11);
    EXPECT_EQ(finished, int(ui::mrRetry));
    // Current() must turn null when the dialog is destroyed, whoever deletes it, or later callers
    // would get a dangling pointer.
    delete dialog;
    EXPECT_EQ(TfdlgKaardiMakse::Current(), nullptr);

    struct Case {
        int result;
        QString finalMessage;
        bool kept;
    };
    // Yes and Retry keep the dialog for the step that follows, and Cancel drops it. Ok drops it as
    // well, unless there is a final message still to be shown.
    const Case cases[] = {
        { ui::mrOk, QStringLiteral("Küsige kliendilt allkirja"), true },
        { ui::mrOk, {}, false },
        { ui::mrYes, {}, true },
        { ui::mrRetry, {}, true },
        { ui::mrCancel, {}, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result);
        TfdlgKaardiMakse *shown = TfdlgKaardiMakse::Obtain();
        shown->AddLine(QStringLiteral("Kaart sisestati"));
        shown->FinalMessage = c.finalMessage;
        const int result = c.result;
        // The script sets the result directly instead of pressing keys, which makes results such
        // as mrYes reachable that no key gives.
        boxes->answerModal(
            [result](QDialog &d) { static_cast<TfdlgKaardiMakse &>(d).SetModalResult(result); });
        // Execute takes the pointer by reference and sets it to null when it drops the dialog, so
        // shown may be used afterwards only after the null check below.
        EXPECT_EQ(TfdlgKaardiMakse::Execute(shown), c.result);
        EXPECT_EQ(shown != nullptr, c.kept);
        EXPECT_EQ(TfdlgKaardiMakse::Current(), shown);
        if (!shown) continue;
        EXPECT_FALSE(shown->isVisible());
        // A final message replaces the lines written before it; without one the memo goes on to
        // the next step unchanged.
        EXPECT_EQ(shown->memInfo->toPlainText(),
            c.finalMessage.isEmpty() ? QStringLiteral("Kaart sisestati") : c.finalMessage);
        // A kept dialog belongs to the test now, and deleting it lets the next case begin with an
        // empty memo.
        delete shown;
    }
}

// --- over TCP, against the terminal stand-in

QString ktTraceText()
{
    // A missing file reads as empty text, so the function can be polled before the first entry
    // exists. The file is opened without text mode, which keeps the CR LF pairs the tests look
    // for.
    QFile file(cardterminal::PosXMLTraceFileName());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The same fixture with the in-process connection left unused: the requests go through a real
// socket to standIn, and answers are queued there. fake must not be used to check these tests,
// since it sees no traffic.
class KaardiTerminalOverTcp : public KaardiTerminal
{
protected:
    void opened() override
    {
        KaardiTerminal::opened();
        // An empty maker takes the place of the one set by the base class, so the client makes its
        // own connection to settings.url. The base has to run first, or it would put its maker
        // back.
        terminal->SetConnectionMaker({});
        settings.url = standIn.address();
        QFile::remove(cardterminal::PosXMLTraceFileName());
    }

    posxmlstandin::TPosXMLStandIn standIn;
};

// A whole payment over the connection, the answer arriving in two writes,
// with the traffic in the trace log.
TEST_F(KaardiTerminalOverTcp, PaymentIsTracedAndRecorded)
{
    settings.trace = true;
    TKtDocument &doc = document(19.9);
    standIn.reply(QStringLiteral("ReadCardRequest"),
        { { posxmlstandin::HttpMessage(ktMessage(QStringLiteral("ReadCardResponse"),
            ktCardRead(0, QStringLiteral("<Card><CardSource>2</CardSource></Card>")))) } });
    TTransactionAnswer approved;
    approved.amount = 1990;
    approved.stan = 2001;
    const QByteArray answer = posxmlstandin::TransactionAnswer(approved);
    // Cut after 30 bytes, far short of a whole answer: the client has to collect the pieces and
    // not handle the first one alone.
    standIn.reply(QStringLiteral("TransactionRequest"), { { answer.left(30), answer.mid(30) } });
    boxes->answerModal(ktDialogRuns(KtUser::Waits, &memos));
    boxes->answerModal(ktDialogRuns(KtUser::Waits, &memos));

    ASSERT_TRUE(terminal->PayDocument(&doc));

    EXPECT_TRUE(terminal->LastPaymentApproved());
    EXPECT_EQ(standIn.operations(),
        QStringList({ QStringLiteral("ReadCardRequest"), QStringLiteral("TransactionRequest") }));
    ASSERT_EQ(memos.size(), 2);
    EXPECT_TRUE(memos[1].contains(QStringLiteral("Kontaktivaba kaart")));
    ASSERT_EQ(cardRows(doc).size(), 1);
    // The 1990 cents of the answer are stored as 19.90 in the document's currency.
    EXPECT_DOUBLE_EQ(cardRows(doc)[0][0].toDouble(), 19.9);
    // The log is polled instead of read once, so the test does not depend on the moment the entry
    // is written.
    ASSERT_TRUE(ktWaitFor([] { return ktTraceText().contains(QStringLiteral("######### RECEIVE")); }));
    const QString trace = ktTraceText();
    EXPECT_TRUE(trace.contains(QStringLiteral("######### SEND\r\n")));
    EXPECT_TRUE(trace.contains(QStringLiteral("<TransactionRequest>")));
}

// The terminal closes the connection without answering the payment: the
// user gets the no-answer line and both buttons. On a connection that had
// answered the card read already the close tells nothing; the time limit
// does.
TEST_F(KaardiTerminalOverTcp, TerminalClosingWithoutAnswer)
{
    settings.trace = true;
    terminal->SetPaymentTimeLimitMs(100);
    // The order matters because operations() keeps the requests of both rounds. The closing round
    // comes first and must show no GetLastTransactionRequest; the second round then adds one. The
    // other way round, the first round's request would fail the second.
    for (const bool readCloses : { true, false }) {
        SCOPED_TRACE(readCloses);
        memos.clear();
        TKtDocument &doc = document(5);
        posxmlstandin::TReply read;
        read.pieces = { posxmlstandin::HttpMessage(
            ktMessage(QStringLiteral("ReadCardResponse"), ktCardRead(0, QStringLiteral("<Card/>")))) };
        // When the terminal closes after the card read, the payment goes out on a new connection,
        // and its end without an answer is noticed at once. When the connection stays open, the
        // payment shares it, and the close is not taken as a missing answer.
        read.closeAfter = readCloses;
        standIn.reply(QStringLiteral("ReadCardRequest"), read);
        posxmlstandin::TReply closes;
        // The request is read and the connection closed without a byte in return.
        closes.silent = true;
        closes.closeAfter = true;
        standIn.reply(QStringLiteral("TransactionRequest"), closes);
        boxes->answerModal(ktDialogRuns(KtUser::Waits));
        boxes->answerModal(ktDialogRuns(KtUser::EscOnError, &memos));

        ASSERT_TRUE(terminal->PayDocument(&doc));

        ASSERT_EQ(memos.size(), 1);
        EXPECT_TRUE(memos[0].endsWith(QStringLiteral("Kaarditerminal ei vasta või on hõivatud")));
        EXPECT_EQ(terminal->LastPaymentMessage(), QStringLiteral("Kaarditerminal ei vasta või on hõivatud"));
        // This tells the two ways apart, as the text shown to the user is the same: after the time
        // limit the client first asks for the last transaction, which gets no answer here either.
        EXPECT_EQ(standIn.operations().contains(QStringLiteral("GetLastTransactionRequest")), !readCloses);
        EXPECT_TRUE(cardRows(doc).isEmpty());
    }
    EXPECT_TRUE(ktWaitFor(
        [] { return ktTraceText().contains(QStringLiteral("LAST SESSION: NO ANSWER FROM SERVER")); }));
}

// The preferences' buttons: the status answer is shown as it came, even
// with no terminal marked present; the till's name goes only to a present
// one.
TEST_F(KaardiTerminalOverTcp, TestConnectionAndEcrName)
{
    // The address is cleared as well, so the test connection can work just from the address passed
    // to it, as when new preferences are not saved yet.
    settings.present = false;
    settings.url.clear();
    standIn.reply(QStringLiteral("GetTerminalStatusRequest"),
        { { posxmlstandin::HttpMessage(ktMessage(
            QStringLiteral("GetTerminalStatusResponse"), QStringLiteral("<ReturnCode>0</ReturnCode>"))) } });
    terminal->TestConnection(standIn.address());
    // TestConnection does not wait for the answer; the box comes up when it arrives, so the event
    // loop has to run.
    ASSERT_TRUE(ktWaitFor([&] { return !boxes->messages().empty(); }));
    EXPECT_TRUE(boxes->messages()[0].text.contains(QStringLiteral("<GetTerminalStatusResponse>")));
    EXPECT_EQ(boxes->messages()[0].title, ui::applicationTitle());

    // The first call must send nothing, as no terminal is present. Both calls are alike apart from
    // that setting, so exactly one SetParametersRequest in the list below proves it.
    terminal->SetEcrName(standIn.address());
    settings.present = true;
    terminal->SetEcrName(standIn.address());
    ASSERT_TRUE(standIn.waitForRequests(2));
    EXPECT_EQ(standIn.operations(),
        QStringList({ QStringLiteral("GetTerminalStatusRequest"), QStringLiteral("SetParametersRequest") }));
    EXPECT_TRUE(standIn.bodies()[1].contains("<XMLECRName>Tolvar</XMLECRName>"));
}

// A terminal that cannot be reached: the error reaches the caller, no
// dialog is shown and nothing is recorded.
TEST_F(KaardiTerminalOverTcp, UnreachableTerminalRaisesToTheCaller)
{
    // Listening on port 0 gets a free port from the system, and closing the server leaves nobody
    // behind it, so the connection is refused. The port has to be read before close(), which
    // resets it to 0.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    settings.url = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    TKtDocument &doc = document(5);

    // No dialog is scripted, because the connection is made before the first one would open.
    EXPECT_THROW(terminal->PayDocument(&doc), EAppError);

    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_EQ(TfdlgKaardiMakse::Current(), nullptr);
    EXPECT_FALSE(terminal->LastPaymentApproved());
    // The message is set although the call left by an exception, so a caller that catches it can
    // still show the reason.
    EXPECT_TRUE(
        terminal->LastPaymentMessage().startsWith(QStringLiteral("Kaarditerminaliga ei saanud ühendust")));
    EXPECT_TRUE(cardRows(doc).isEmpty());
}

// Each trace entry: the date and time, the text, each on its line, in
// UTF-8, appended.
TEST_F(KaardiTerminalOverTcp, TraceEntries)
{
    // settings.trace is off in this test and the entries are still expected: WriteTrace itself
    // does not look at the setting.
    terminal->WriteTrace(nullptr, QStringLiteral("esimene õige"));
    terminal->WriteTrace(nullptr, QStringLiteral("teine"));
    // Anchored at both ends, so the log must hold these two entries and nothing else. This relies
    // on opened() having removed the old file. The letter õ checks the encoding.
    static const QRegularExpression entry(QStringLiteral(
        "^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\r\\nesimene õige\\r\\n\\d\\d\\.\\d\\d\\.\\d{4} "
        "\\d\\d:\\d\\d:\\d\\d\\r\\nteine\\r\\n$"));
    EXPECT_TRUE(entry.match(ktTraceText()).hasMatch()) << ktTraceText().toStdString();
    EXPECT_TRUE(
        cardterminal::PosXMLTraceFileName().endsWith(QStringLiteral("/tolvar/test_warehouse_posxml.log")));
}

// The two answers that send a further request of the client's own, over the
// wire: a signature refused at the till goes back to the terminal as a
// reversal that is recorded with no dialog left, and a reversal the terminal
// cannot make becomes a refund.
TEST_F(KaardiTerminalOverTcp, SignatureRefusedAndRefundGoOverTheWire)
{
    settings.tillPrinter = true;
    TKtDocument &paid = document(25);
    standIn.reply(QStringLiteral("ReadCardRequest"),
        { { posxmlstandin::HttpMessage(
            ktMessage(QStringLiteral("ReadCardResponse"), ktCardRead(0, QStringLiteral("<Card/>")))) } });
    TTransactionAnswer signed_;
    signed_.amount = 2500;
    signed_.stan = 3101;
    signed_.signatureRequired = 1;
    signed_.physicalType = 42;
    standIn.reply(QStringLiteral("TransactionRequest"), { { posxmlstandin::TransactionAnswer(signed_) } });
    TTransactionAnswer reversed;
    reversed.name = QStringLiteral("ReverseTransactionResponse");
    reversed.amount = 2500;
    reversed.stan = 3101;
    standIn.reply(
        QStringLiteral("ReverseTransactionRequest"), { { posxmlstandin::TransactionAnswer(reversed) } });
    boxes->answerModal(ktDialogRuns(KtUser::Waits));
    boxes->answerModal(ktDialogRuns(KtUser::Waits));
    boxes->answer(ui::mrNo);

    ASSERT_TRUE(terminal->PayDocument(&paid));

    EXPECT_FALSE(terminal->LastPaymentApproved());
    // The reversal is answered after PayDocument has returned, so its amount has to be waited for.
    // The loop run here also brings that answer in before the second half begins.
    ASSERT_TRUE(ktWaitFor([&] { return !cardRows(paid).value(0).value(1).isNull(); }));
    EXPECT_EQ(standIn.operations().value(2), QStringLiteral("ReverseTransactionRequest"));
    EXPECT_TRUE(standIn.bodies().value(2).contains("<SignatureReversal"));
    EXPECT_DOUBLE_EQ(cardRows(paid)[0][1].toDouble(), 25.0);

    TKtDocument &refunded = document(30);
    TTransactionAnswer payment;
    payment.amount = 3000;
    payment.stan = 3201;
    // The row holds the original payment's answer, from which the client takes what the refund has
    // to repeat.
    paidRow(refunded, 30, 0, 3201, ktTransaction(payment));
    TTransactionAnswer refused;
    refused.name = QStringLiteral("ReverseTransactionResponse");
    refused.returnCode = 32781;
    standIn.reply(
        QStringLiteral("ReverseTransactionRequest"), { { posxmlstandin::TransactionAnswer(refused) } });
    TTransactionAnswer refund;
    refund.name = QStringLiteral("RefundTransactionResponse");
    refund.amount = 3000;
    refund.stan = 3201;
    refund.stanRev = 3250;
    standIn.reply(
        QStringLiteral("RefundTransactionRequest"), { { posxmlstandin::TransactionAnswer(refund) } });
    // Agrees to the cancellation; no digits are asked about for this payment.
    boxes->answer(ui::mrYes);
    boxes->answerModal(ktDialogRuns(KtUser::Waits));
    boxes->answerModal(ktDialogRuns(KtUser::Waits));

    EXPECT_TRUE(terminal->AskCancelPayment(&refunded, false));

    // The first half made three requests (card read, payment, reversal), so the cancellation's own
    // begin at index 3.
    EXPECT_EQ(standIn.operations().mid(3),
        QStringList(
            { QStringLiteral("ReverseTransactionRequest"), QStringLiteral("RefundTransactionRequest") }));
    // No waiting here: AskCancelPayment keeps its dialog up until the refund is answered, so the
    // row is complete when it returns.
    ASSERT_EQ(cardRows(refunded).size(), 1);
    EXPECT_DOUBLE_EQ(cardRows(refunded)[0][1].toDouble(), 30.0);
    EXPECT_EQ(refunded.cancelled, 1);
}

} // namespace
} // namespace kaarditerminaltest
