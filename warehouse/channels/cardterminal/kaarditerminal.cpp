/*
 * Runs card payments, cancellations and ID-card readings against a payment terminal that answers
 * asynchronously. A public call sends a request and then waits in the modal loop of the one
 * progress dialog. Meanwhile the connection delivers answers through HandleResponse to Handle,
 * which records them, prints receipts and sets the dialog's modal result. That result ends the
 * wait and tells the waiting method what to do next. A payment takes two such rounds, reading the
 * card and then charging it, and the second is reached by calling PayDocument again with the
 * document remembered. What was paid is kept as rows of the document's data set, and both the open
 * amount and a later cancellation are worked out from them.
 */
#include "warehouse/channels/cardterminal/kaarditerminal.h"

#include "common/dbcore/eelistused.h"
#include "common/shell/conversions.h"
#include "common/shell/inifiles.h"
#include "common/shell/smalldialogs.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"
#include "platform/ui/windowfit.h"
#include "warehouse/channels/cardterminal/kaardimakse.h"
#include "warehouse/channels/cardterminal/posxml.h"
#include "warehouse/documents/cardterminal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <sys/file.h>

#include <cmath>

namespace cardterminal
{

namespace
{

// Shown in the dialog and also kept as lastErrorLine, so it becomes the payment's message when the
// user then closes the dialog.
const QString ktNoAnswerLine = QStringLiteral("Kaarditerminal ei vasta või on hõivatud");
const QString ktRetryLine = QStringLiteral("Uus proov...");
const QString ktFourDigitsPrompt = QStringLiteral("\r\n\r\nSisestage kaardi neli viimast numbrit:");
// Amounts come from sums of doubles: a cent is a cent a little below 0.01
// too, half a cent is not.
constexpr double ktCent = 0.01 - 1e-9;
// Tolerance for treating the paid sum and the amount due as equal. It is far below a cent, so a
// real difference of one cent still counts as a difference.
constexpr double ktMoneyEps = 1e-6;

// Goes with each payment, reversal and refund request, so that all of them ask for receipts in the
// same way.
int ktGetReturnReceipts()
{
    return 40;
}

// "Amount" and "CardAction" as whole numbers, missing ones as 0; a text
// that is not a number is an error.
qint64 ktNumberOr0(const QString &text)
{
    return text.trimmed().isEmpty() ? 0 : PosXMLNumber(text);
}

// A missing time is no time at all; one that does not read is an error.
QDateTime ktReadTime(const QString &text)
{
    return text.trimmed().isEmpty() ? QDateTime() : ReadPosXMLDateTime(text);
}

// The terminal's own reason wins; the two known codes get a text when it sends none. Code 32776
// without a reason gives "Viga 32776: Timeout", while another code without one ends after the
// colon.
QString ktErrorLine(int code, const QString &reason)
{
    QString why = reason;
    if (why.isEmpty() && code == 32776) why = QStringLiteral("Timeout");
    if (why.isEmpty() && code == 32782) why = QStringLiteral("Katkestatud");
    return QStringLiteral("Viga ") + QString::number(code) + QStringLiteral(": ") + why;
}

// The digits stay text, so leading zeros survive: "0042" passes, "42" and "00421" do not. The
// caller trims first.
bool ktIsFourDigits(const QString &text)
{
    static const QRegularExpression four(QStringLiteral("^[0-9]{4}$"));
    return four.match(text).hasMatch();
}

// Used twice: to route a fresh answer to HandleTransaction, and to check that the XML stored in a
// row describes a payment before it is cancelled.
bool ktIsPaymentAnswer(const QString &name)
{
    return name == QLatin1String("TransactionResponse")
        || name == QLatin1String("TransactionMagStripeResponse");
}

// A reversal and a refund are recorded alike, as an update of the original payment's row.
bool ktIsCancellationAnswer(const QString &name)
{
    return name == QLatin1String("ReverseTransactionResponse")
        || name == QLatin1String("RefundTransactionResponse");
}

} // namespace

// Keeps what must outlast a single call. Answers come in while Pay, CancelPayment or ReadIDCard is
// still on the stack inside the dialog's modal loop, so the handlers leave their outcome in these
// fields and in the dialog, and the waiting method reads it once the loop ends.
struct TKaardiTerminal::TImpl {
    // The timer is its own receiver in the connection, so the lambda cannot be called after the
    // timer is gone.
    explicit TImpl(TKaardiTerminal *owner)
        : q(owner)
    {
        limitTimer.setSingleShot(true);
        QObject::connect(&limitTimer, &QTimer::timeout, &limitTimer, [this] { TimeLimitReached(); });
    }

    // The way back to the public class: incoming answers and trace texts pass through its methods,
    // and Pay starts the next step through its PayDocument.
    TKaardiTerminal *q;
    // Not owned. While it is null the client counts as disabled and prints no receipts.
    IKaardiTerminaliSeaded *settings = nullptr;
    // Not owned, and remembered between calls: the later steps of a payment pass null and mean
    // this one. It must stay alive as long as a step or a late answer may use it.
    warehouse::IKaardiTerminaliKasutaja *document = nullptr;
    // Made by the first EnsureSession that has an address and kept from then on; it is null before
    // that.
    std::unique_ptr<TPosXML> connection;
    TConnectionMaker maker;
    // Tells whether OnTrace is already hooked up, so that repeated sessions do not set it again.
    bool tracing = false;

    int finalMessageMs = 3000;
    // Three minutes. The limit runs once for the payment and once more for the status question, so
    // a silent terminal gives the buttons back after about six minutes.
    int timeLimitMs = 180000;
    QTimer limitTimer;
    // Separates the first expiry of the timer, which asks for the status, from the second, which
    // gives up.
    bool statusAsked = false;
    QString pendingReference; // of the TransactionRequest under way
    QString statusReference; // the one GetLastTransaction was asked for
    // The payment the status answer recorded: the terminal's own answer to
    // it may still come and must not be recorded twice.
    bool statusRecorded = false;
    // Kept as the terminal's raw text, since they are compared with the same fields of a later
    // answer and not calculated with.
    QString statusStan, statusTime;

    // How many PayDocument calls are nested. At zero a new payment begins and the results of the
    // previous one are cleared.
    int payDepth = 0;
    bool lastApproved = false;
    QString lastMessage;
    // The last error put in the dialog. It outlives the dialog, so that Pay and AskCancelPayment
    // can still tell why nothing came of the operation.
    QString lastErrorLine;
    // Set when the till refuses the signature. Pay would otherwise see a plain mrCancel and report
    // an ordinary interruption.
    bool signatureRefused = false;

    bool Enabled() const { return settings && settings->KaardiTerminalOlemas(); }
    // The flag is 2 under the same setting that lets Print send receipts to the document's
    // printer, so the request and our own printing have to change together.
    int PrintReceiptFlag() const { return settings && settings->KviitungTshekiPrinteriga() ? 2 : 1; }

    bool EnsureSession(const QString &address, bool force);
    db::DataSet *Payments();
    void Reopen(db::DataSet *ds, qint64 id);
    double GetOpenAmount(QString &currency);
    double GetPaidSum(bool *hasActive, QString *storedAnswer, int *count);
    QString MakeTransactionID();
    // Performs one step, reading the card or charging it, and goes on to the next through
    // PayDocument until a step ends in approval or is given up. The dialog's state decides which
    // step it is.
    void Pay(const QString &currency, const QString &transactionId, double amount);
    bool CancelPayment(const QString &storedAnswer);
    void ShowFinalMessage(TfdlgKaardiMakse *dialog);

    void Handle(TPosXMLResponse *answer);
    void HandleTransaction(TPosXMLResponse &answer, bool cancellation, bool fromStatus);
    void HandleCardRead(TPosXMLResponse &answer);
    void HandleVoice(TPosXMLResponse &answer);
    void HandleFallback(TPosXMLResponse &answer);
    void NoAnswer();
    void Print(const QString &customer, const QString &merchant, bool isSale);
    void PrintTerminalReceipts(const QString &customer, const QString &merchant, bool isSale);
    void StoreCardTransaction(const QString &currency, const QDateTime &t, int stanRev, const QDateTime &tRev,
        bool cancellation, const QString &answerXml, int stan, double amount);
    bool AskLastFourDigits(const QString &caption, const QString &prompt, QString &digits);

    void StartTimeLimit();
    void TimeLimitReached();
};

// --- the session ------------------------------------------------------------

bool TKaardiTerminal::TImpl::EnsureSession(const QString &address, bool force)
{
    // With force the session is opened even when the terminal is switched off in the settings,
    // which lets an address be tested before it is taken into use.
    if (!Enabled() && !force) return false;
    QString url = address;
    // An address given by the caller goes before the one in the settings. With neither there is no
    // session and the caller has to stop.
    if (url.isEmpty() && settings) url = settings->GetPosXMLURL();
    if (url.isEmpty()) return false;
    if (!connection) {
        connection = maker ? maker(url) : std::make_unique<TPosXMLIdTCP>(url);
        connection->Url = url;
        connection->TraceEnabled = true;
        // The answer's ownership moves on to HandleResponse, so it lives until that call returns.
        connection->OnResponse
            = [this](TPosXML *c, std::unique_ptr<TPosXMLResponse> a) { q->HandleResponse(c, std::move(a)); };
        tracing = false;
    } else if (connection->Url != url) {
        // The old link is closed before the address changes. The object stays, and so do the
        // handlers set on it.
        connection->Disconnect();
        connection->Url = url;
    }
    // Looked at in each session call, so a changed trace setting takes effect with the next
    // operation and needs no restart.
    if (settings && settings->PosXMLTrace()) {
        if (!tracing) {
            connection->OnTrace = [this](TPosXML *c, const QString &text) { q->WriteTrace(c, text); };
            connection->TraceEnabled = true;
            tracing = true;
        }
    } else {
        connection->OnTrace = nullptr;
        connection->TraceEnabled = false;
        tracing = false;
    }
    return true;
}

// --- the card-payment rows --------------------------------------------------

// The document's rows, opened for its number and type when closed.
db::DataSet *TKaardiTerminal::TImpl::Payments()
{
    // A data set that is already open is returned as it stands, with its position untouched.
    // Callers rely on this when they come back to a row chosen earlier.
    if (!document) return nullptr;
    db::DataSet *ds = document->CardPaymentsDataSet();
    if (!ds || ds->Active()) return ds;
    if (auto *query = dynamic_cast<db::Query *>(ds)) {
        int dokNr = 0;
        QString dokTyypKood;
        document->CardDocumentKey(dokNr, dokTyypKood);
        // The key goes only into parameters the query really has, so a document may use a query
        // that needs just one of them, or none.
        if (db::Param *p = query->params().FindParam(QStringLiteral("DOK_NR"))) p->setAsInteger(dokNr);
        if (db::Param *p = query->params().FindParam(QStringLiteral("DOK_TYYP_KOOD")))
            p->setAsString(dokTyypKood);
    }
    ds->Open();
    return ds;
}

// After our own commit the document's rows are read again, standing on the
// row written.
void TKaardiTerminal::TImpl::Reopen(db::DataSet *ds, qint64 id)
{
    // Payments leaves an open data set alone, so without this Close the rows would not be read
    // again.
    ds->Close();
    Payments();
    if (!ds->Locate(QStringLiteral("L_MYYK_KAART_ID"), id)) ds->First();
}

// Adds up what is still paid over the rows, each being its sum less its cancelled part. With rows
// of 20.00 cancelled in full and 15.00 not cancelled it returns 15.00, counts one active row and
// hands out the answer stored in the second.
double TKaardiTerminal::TImpl::GetPaidSum(bool *hasActive, QString *storedAnswer, int *count)
{
    if (hasActive) *hasActive = false;
    if (count) *count = 0;
    db::DataSet *ds = Payments();
    if (!ds) return 0;
    double sum = 0;
    int first = -1;
    int active = 0;
    QString answer;
    ds->First();
    while (!ds->Eof()) {
        // Rounded row by row, so that a remainder from subtracting doubles does not pass for an
        // open payment.
        const double open = RoundTo2Dec(ds->FieldByName(QStringLiteral("SUMMA"))->AsFloat()
            - ds->FieldByName(QStringLiteral("TYHIST_SUMMA"))->AsFloat());
        sum += open;
        if (open >= ktCent) {
            ++active;
            // Only the first open row is remembered: one cancellation undoes one payment, and
            // further ones need further calls.
            if (first < 0) {
                first = ds->RecNo();
                answer = ds->FieldByName(QStringLiteral("TEHINGU_INFO_XML"))->AsString();
            }
        }
        ds->Next();
    }
    sum = RoundTo2Dec(sum);
    const bool has = sum > 0 && first >= 0;
    // The data set is left on the row whose answer is handed out, because StoreCardTransaction
    // tries the current row first when the cancellation comes back. With nothing open,
    // storedAnswer is not touched and the data set stays at its end.
    if (has) {
        ds->setRecNo(first);
        if (storedAnswer) *storedAnswer = answer;
    }
    if (hasActive) *hasActive = has;
    if (count) *count = active;
    return sum;
}

// The amount due less what the cards have already paid. For 50.00 due, 30.00 paid leaves 20.00,
// 50.00 paid leaves 0, and 60.00 paid leaves 0 with a warning. The document must be set before the
// call.
double TKaardiTerminal::TImpl::GetOpenAmount(QString &currency)
{
    double due = document->CardAmountDue(currency);
    if (due >= ktCent) {
        const double paid = GetPaidSum(nullptr, nullptr, nullptr);
        if (paid > 0) {
            // Tested before the comparison below, so a paid sum that differs only by
            // floating-point noise leaves neither a tiny rest to pay nor a false warning.
            if (std::fabs(paid - due) < ktMoneyEps) {
                due = 0;
            } else if (paid < due) {
                due -= paid;
            } else {
                due = 0;
                ui::ShowWarning(QStringLiteral("Kaardiga juba tasutud summa (") + FloatToText(paid)
                    + QStringLiteral(") on arvesummast suurem!"));
            }
        }
    }
    return due;
}

// The document's identifier followed by a running number. Cancelled rows count too, as a
// cancellation leaves SUMMA as it was: after two payments, one of them cancelled, the next number
// is 3 and no earlier one is repeated. A refused payment writes no row, so its retry keeps the
// same number.
QString TKaardiTerminal::TImpl::MakeTransactionID()
{
    int paid = 0;
    if (db::DataSet *ds = Payments()) {
        const int at = ds->RecNo();
        for (ds->First(); !ds->Eof(); ds->Next())
            if (ds->FieldByName(QStringLiteral("SUMMA"))->AsFloat() > 0) ++paid;
        // Counting moves through the rows, so the position is put back, provided there was a valid
        // one.
        if (at >= 0 && at < ds->RecordCount()) ds->setRecNo(at);
    }
    return document->CardTransactionId() + QString::number(paid + 1);
}

// The rows are written and committed in a transaction of the client's own:
// a charged card stays recorded whatever becomes of the document's work,
// and nothing of the document's is committed with it.
void TKaardiTerminal::TImpl::StoreCardTransaction(const QString &currency, const QDateTime &t, int stanRev,
    const QDateTime &tRev, bool cancellation, const QString &answerXml, int stan, double amount)
{
    // The document's query is needed for its database and for finding the row to cancel. Any other
    // kind of data set is refused with an error, not passed over silently.
    db::DataSet *ds = Payments();
    auto *query = dynamic_cast<db::Query *>(ds);
    if (!query || !query->database())
        throw EAppError(QStringLiteral("Kaardimakset ei saanud salvestada: makstavat dokumenti pole."));

    qint64 id = 0;
    if (cancellation) {
        auto stanOf = [&] { return ds->FieldByName(QStringLiteral("TRANSACTION_STAN"))->AsInteger(); };
        // The current row comes first, since GetPaidSum has placed the data set on the payment
        // being cancelled. Then the rows are searched by either number, because the answer may
        // carry the original payment's number in Stan or in StanRev.
        bool found = !ds->IsEmpty() && !ds->Eof() && (stanOf() == stan || stanOf() == stanRev);
        if (!found) found = ds->Locate(QStringLiteral("TRANSACTION_STAN"), stan);
        if (!found) found = ds->Locate(QStringLiteral("TRANSACTION_STAN"), stanRev);
        // There is no row to update, so the user is told and no transaction is started.
        if (!found) {
            ui::ShowWarning(QStringLiteral("Ei leidnud algse kaardimakse infot!"));
            return;
        }
        id = ds->FieldByName(QStringLiteral("L_MYYK_KAART_ID"))->AsLargeInt();
    }

    db::Transaction tr(query->database());
    tr.Params = db::ReadCommittedWait();
    db::TransactionScope scope(tr);
    db::SqlStatement st(&tr);
    if (!cancellation) {
        int dokNr = 0;
        QString dokTyypKood;
        document->CardDocumentKey(dokNr, dokTyypKood);
        // Fetched before the insert, so that the same id can be used afterwards to stand on the
        // new row.
        id = db::GenId(tr, QStringLiteral("GEN_L_MYYK_KAART_ID"));
        st.setSQL(QStringLiteral(
            "INSERT INTO L_MYYK_KAART (L_MYYK_KAART_ID, DOK_NR, DOK_TYYP_KOOD, SUMMA, VAL_KOOD, "
            "TEHINGU_INFO_XML, TEHINGU_AEG, TRANSACTION_STAN) "
            "VALUES (:ID, :DOK_NR, :DOK_TYYP_KOOD, :SUMMA, :VAL_KOOD, :XML, :AEG, :STAN)"));
        st.ParamByName(QStringLiteral("DOK_NR")).setAsInteger(dokNr);
        st.ParamByName(QStringLiteral("DOK_TYYP_KOOD")).setAsString(dokTyypKood);
        st.ParamByName(QStringLiteral("VAL_KOOD")).setAsString(currency);
        st.ParamByName(QStringLiteral("AEG")).setAsDateTime(t);
        // The key by which a later cancellation finds this row again.
        st.ParamByName(QStringLiteral("STAN")).setAsInteger(stan);
    } else {
        st.setSQL(QStringLiteral("UPDATE L_MYYK_KAART SET TYHIST_SUMMA = :SUMMA, TYHIST_INFO_XML = :XML, "
                                 "TYHIST_AEG = :AEG WHERE L_MYYK_KAART_ID = :ID"));
        // The later of the two times is stored, whichever field it came in: 12:00 and 12:05 give
        // 12:05. An invalid reversal time gives way to the other one.
        QDateTime later = tRev;
        if (!later.isValid() || (t.isValid() && t > later)) later = t;
        st.ParamByName(QStringLiteral("AEG")).setAsDateTime(later);
    }
    st.ParamByName(QStringLiteral("ID")).setAsLargeInt(id);
    // Both statements share these parameter names. In the update the amount replaces TYHIST_SUMMA
    // and is not added to it.
    st.ParamByName(QStringLiteral("SUMMA")).setAsCurrency(amount);
    st.ParamByName(QStringLiteral("XML")).setAsString(answerXml);
    st.ExecQuery();
    scope.commit();
    Reopen(ds, id);
}

// --- the payment ------------------------------------------------------------

void TKaardiTerminal::TImpl::Pay(const QString &currency, const QString &transactionId, double amount)
{
    if (!EnsureSession(QString(), false)) return;
    TfdlgKaardiMakse *dialog = TfdlgKaardiMakse::Current();
    // No dialog, or one still waiting for a card, means the card is read first. After a successful
    // reading the flag is false, so the next call charges the card, and so does a retry after a
    // refused charge.
    const bool readStep = !dialog || dialog->WaitingForCard;
    // Rounding is needed here: 19.99 * 100.0 is slightly below 1999 as a double, and plain
    // truncation would charge 1998 cents.
    const qint64 cents = qint64(RoundHalfAway(amount * 100.0));
    try {
        if (readStep) {
            connection->SendReadCardRequest(cents, currency);
        } else {
            // Taken out of the dialog before sending, so the digits go with one request and are
            // not repeated by a later attempt.
            const QString digits = dialog->LastFourDigits;
            dialog->LastFourDigits.clear();
            connection->SendTransactionRequest(
                cents, currency, transactionId, PrintReceiptFlag(), ktGetReturnReceipts(), digits);
        }
    } catch (const std::exception &e) {
        // The step is not shown; a dialog kept hidden for it would make the
        // next payment skip reading the card.
        delete TfdlgKaardiMakse::Current();
        // Kept for LastPaymentMessage, since the exception goes on to the caller and the code
        // below is not reached.
        lastMessage = ui::exceptionText(e).text;
        throw;
    }

    dialog = TfdlgKaardiMakse::Obtain();
    dialog->WaitingForCard = readStep;
    dialog->setWindowTitle(
        readStep ? QStringLiteral("Kaardimakse: ootan kaarti") : QStringLiteral("Kaardimakse"));
    // The user may break off while the card is awaited. Once the charge is sent the button stays
    // disabled until an error or silence enables it again.
    dialog->btCancelClose->setEnabled(readStep);
    signatureRefused = false;
    // Only the charge is timed and can be asked about later; waiting for a card may take as long
    // as the customer needs.
    if (!readStep) {
        pendingReference = transactionId;
        StartTimeLimit();
    }

    // Blocks until an answer or a button sets the result. The timer and the reference belong to
    // this wait and are cleared right after it. Execute may also have freed the dialog and set the
    // pointer to null.
    const int result = TfdlgKaardiMakse::Execute(dialog);
    limitTimer.stop();
    pendingReference.clear();

    if (result == ui::mrOk) {
        lastApproved = true;
        lastMessage.clear();
        if (document) document->CardStateChanged();
        // The dialog survives an OK only when it has a final message, so the null check also
        // covers the ordinary approval.
        if (dialog && !dialog->FinalMessage.isEmpty()) {
            dialog->FinalMessage.clear();
            ShowFinalMessage(dialog);
        }
    } else if (result == ui::mrYes || result == ui::mrRetry) {
        // After Yes or Retry the dialog is merely hidden, so the pointer is valid and the next
        // step goes on in the same window with its earlier lines.
        dialog->EnableButtons(false);
        if (result == ui::mrYes) {
            // This turns the next PayDocument call into the charge; left true, the card would be
            // read again.
            dialog->WaitingForCard = false;
            dialog->AddLine(
                dialog->CardKindText.isEmpty() ? QStringLiteral("Kaart sisestati") : dialog->CardKindText);
            dialog->CardKindText.clear();
        } else {
            dialog->AddLine(ktRetryLine);
        }
        // The next step finds nothing left to pay (an answer came late and
        // was recorded): the hidden dialog has no step to show any more.
        QPointer<TfdlgKaardiMakse> kept(dialog);
        // The nested call runs the whole next step and may free the dialog, hence the QPointer. It
        // is deleted here only if it still exists, is still the current one and is not on the
        // screen.
        if (!q->PayDocument(nullptr) && kept && kept == TfdlgKaardiMakse::Current() && !kept->isVisible())
            delete kept.data();
    } else {
        // The most exact reason wins: a refused signature, then the last error shown, then a
        // general text for a payment the user broke off.
        if (signatureRefused)
            lastMessage = QStringLiteral("Klient ei kinnitanud allkirja, kaardimakse tühistati");
        else
            lastMessage = lastErrorLine.isEmpty() ? QStringLiteral("Kaardimakse katkestati") : lastErrorLine;
        // While a card is awaited the terminal still has an operation open and is told to drop it.
        // In the charging step nothing is sent.
        if (readStep) connection->SendCancelAllOperationsRequest();
        if (document) document->CardPaymentNotDone();
    }
}

// Shows the message without a modal loop and closes it by itself after finalMessageMs. Events keep
// running during the wait, so the dialog may be deleted in the meantime, which the QPointer
// notices.
void TKaardiTerminal::TImpl::ShowFinalMessage(TfdlgKaardiMakse *dialog)
{
    QPointer<TfdlgKaardiMakse> shown(dialog);
    ui::fitWindow(*shown);
    shown->show();
    QCoreApplication::processEvents();
    QEventLoop wait;
    QTimer::singleShot(finalMessageMs, &wait, &QEventLoop::quit);
    wait.exec();
    if (shown) delete shown.data();
}

// Each charge starts with a clean status question, so a reference left from an earlier charge
// cannot match an answer to this one.
void TKaardiTerminal::TImpl::StartTimeLimit()
{
    statusAsked = false;
    statusReference.clear();
    limitTimer.start(timeLimitMs);
}

// The terminal has kept the payment too long: it is asked what became of
// its last transaction; when that goes unanswered too, the user gets the
// buttons back.
void TKaardiTerminal::TImpl::TimeLimitReached()
{
    // The limit concerns only a charge whose dialog is on the screen. In the card-reading step, or
    // after the dialog has closed, a late expiry does nothing.
    TfdlgKaardiMakse *dialog = TfdlgKaardiMakse::Current();
    if (!dialog || dialog->WaitingForCard || !dialog->isVisible() || !connection) return;
    if (!statusAsked) {
        statusAsked = true;
        // Copied because it is the answer's TransactionID that shows whether the terminal's last
        // transaction is this payment or an earlier one.
        statusReference = pendingReference;
        try {
            connection->SendRequest(QLatin1String(GetLastTransactionOperation), {});
        } catch (const std::exception &e) {
            connection->TraceText(QStringLiteral("Viga: ") + ui::exceptionText(e).text);
            // A question that could not be sent will get no answer, so the second waiting period
            // is skipped.
            statusReference.clear();
            NoAnswer();
            return;
        }
        // The same timer runs again, now for the answer to the question; statusAsked makes its
        // next expiry the final one.
        limitTimer.start(timeLimitMs);
        return;
    }
    // With the reference gone, a status answer arriving after this is treated as no answer and
    // records nothing.
    statusReference.clear();
    NoAnswer();
}

// --- the cancellation -------------------------------------------------------

bool TKaardiTerminal::TImpl::CancelPayment(const QString &storedAnswer)
{
    // Builds the cancellation from the XML stored with the payment, so the terminal gets back the
    // values it gave itself. It returns true only when the reversal or the refund ended with OK.
    if (!EnsureSession(QString(), false)) return false;
    std::unique_ptr<TPosXMLResponse> stored = connection->ResponseFromText(storedAnswer);
    if (!stored || !ktIsPaymentAnswer(stored->Name())) return false;
    try {
        // Only an approved payment can be cancelled, and a return code that does not read as a
        // number is taken as not approved.
        if (stored->ReturnCode() != 0) return false;
    } catch (const EConvertError &) {
        return false;
    }
    const QString data = QStringLiteral("TransactionData");
    const QString actionText = stored->GetValue(data, QStringLiteral("CardAction"));
    const qint64 action = ktNumberOr0(actionText);
    QString lastFour;
    // For these card actions the user confirms the last four digits of the stored Pan, and the
    // digits go with the request. For other actions nothing is asked and they are sent empty.
    // Answering no stops before anything has been sent.
    if (action == 1 || action == 3 || action == 5) {
        lastFour = stored->GetValue(QStringLiteral("CardData"), QStringLiteral("Pan")).right(4);
        if (ui::messageBox(ui::mtConfirmation, QStringLiteral("Kaardimakse tühistamine"),
                QStringLiteral("Kas ") + lastFour + QStringLiteral(" on kaardi neli viimast numbrit?"),
                ui::mbYesNo)
            != ui::mrYes)
            return false;
    }
    const qint64 amount = ktNumberOr0(stored->GetValue(data, QStringLiteral("Amount")));
    const QString currency = stored->GetValue(data, QStringLiteral("CurrencyName"));
    const QString stan = stored->GetValue(data, QStringLiteral("Stan"));
    const QString origDate = stored->GetValue(data, QStringLiteral("DateTime"));

    TfdlgKaardiMakse *dialog = nullptr;
    int result = ui::mrCancel;
    // The first attempt is a reversal, the later ones are refunds. When the reversal comes back
    // with code 32781, HandleTransaction sets mrRetry and the loop goes on with a refund without a
    // retry line in the dialog. A Retry after a refund sends the refund again and adds the line.
    for (int attempt = 0;; ++attempt) {
        if (attempt == 0)
            connection->SendReverseTransactionRequest(
                amount, currency, stan, PrintReceiptFlag(), ktGetReturnReceipts(), lastFour, false);
        else
            connection->SendRefundTransactionRequest(amount, currency, stan, amount, actionText, origDate,
                PrintReceiptFlag(), ktGetReturnReceipts(), lastFour);
        dialog = TfdlgKaardiMakse::Obtain();
        dialog->setWindowTitle(QStringLiteral("Kaardimakse tühistamine"));
        result = TfdlgKaardiMakse::Execute(dialog);
        if (result != ui::mrRetry) break;
        if (attempt > 0) {
            dialog->EnableButtons(false);
            dialog->AddLine(ktRetryLine);
        }
    }
    if (result != ui::mrOk) return false;
    if (document) document->CardMessage();
    // After any result but OK the method has already returned; here the dialog is either kept for
    // its message or already null.
    if (dialog && !dialog->FinalMessage.isEmpty()) {
        dialog->FinalMessage.clear();
        ShowFinalMessage(dialog);
    }
    return true;
}

// --- the answers ------------------------------------------------------------

void TKaardiTerminal::TImpl::NoAnswer()
{
    // Ends the waiting without closing the dialog: the user decides whether to retry or give up.
    // The line is remembered only when there was a dialog to show it.
    limitTimer.stop();
    if (TfdlgKaardiMakse *dialog = TfdlgKaardiMakse::Current()) {
        dialog->EnableButtons(true);
        dialog->AddLine(ktNoAnswerLine);
        lastErrorLine = ktNoAnswerLine;
    }
}

// Sends each answer on by its name; a null answer means the terminal did not reply. Names not
// listed here are ignored.
void TKaardiTerminal::TImpl::Handle(TPosXMLResponse *answer)
{
    if (!answer) {
        NoAnswer();
        return;
    }
    const QString name = answer->Name();
    // These two only report on the terminal, so the raw answer is shown. The connection test gets
    // its result this way.
    if (name == QLatin1String("PingResponse") || name == QLatin1String("GetTerminalStatusResponse")) {
        ui::ShowMessage(answer->Xml());
    } else if (ktIsPaymentAnswer(name) || ktIsCancellationAnswer(name)) {
        // Stopped before the handling, which may open message boxes: a limit expiring under one
        // would ask about a payment already answered.
        limitTimer.stop();
        HandleTransaction(*answer, ktIsCancellationAnswer(name), false);
    } else if (name == QLatin1String(GetLastTransactionAnswer)) {
        limitTimer.stop();
        // Taken and cleared first, so one question accepts one answer. If the charge ending in 3
        // was asked for and the terminal reports the one ending in 2, the charge did not become
        // its last transaction and the user gets the buttons back.
        const QString asked = statusReference;
        statusReference.clear();
        if (!asked.isEmpty()
            && answer->GetValue(QStringLiteral("TransactionData"), QStringLiteral("TransactionID")) == asked)
            HandleTransaction(*answer, false, true);
        else
            NoAnswer();
    } else if (name == QLatin1String("ReadCardResponse") || name == QLatin1String("IDCardResponse")) {
        HandleCardRead(*answer);
    } else if (name == QLatin1String("VoiceTransactionRequest")) {
        HandleVoice(*answer);
    } else if (name == QLatin1String("FallbackTransactionRequest")) {
        HandleFallback(*answer);
    }
}

// Finishes a payment, a reversal or a refund in a fixed order: errors, reading the fields, a check
// for repetition, storing, receipts and signature, and last the dialog's result. Fields that do
// not read throw before anything is stored, and HandleResponse reports them.
void TKaardiTerminal::TImpl::HandleTransaction(TPosXMLResponse &answer, bool cancellation, bool fromStatus)
{
    const QString data = QStringLiteral("TransactionData");
    const int code = answer.ReturnCode();
    if (code != 0) {
        TfdlgKaardiMakse *dialog = TfdlgKaardiMakse::Current();
        if (!dialog) return;
        // This code means that the reversal should be replaced by a refund, so the dialog ends
        // with Retry by itself and CancelPayment takes its next attempt.
        if (answer.Name() == QLatin1String("ReverseTransactionResponse") && code == 32781) {
            dialog->SetModalResult(ui::mrRetry);
            return;
        }
        dialog->EnableButtons(true);
        // The dialog stays open with the error and its buttons enabled. The text is also kept for
        // the message given after it closes.
        lastErrorLine = ktErrorLine(code, answer.Reason());
        dialog->AddLine(lastErrorLine);
        Print(answer.GetValue(QStringLiteral("CustReceipt")), QString(), false);
        return;
    }

    const QString timeText = answer.GetValue(data, QStringLiteral("DateTime"));
    const QString stanText = answer.GetValue(data, QStringLiteral("Stan"));
    const QDateTime t = ktReadTime(timeText);
    const int stan = PosXMLInt(stanText, 0);
    // Without separate reversal fields both pairs hold the same values, so the storing code can
    // compare and search by either.
    QDateTime tRev = t;
    int stanRev = stan;
    if (cancellation) {
        const QString revTime = answer.GetValue(data, QStringLiteral("DateTimeRev"));
        if (!revTime.isEmpty()) tRev = ktReadTime(revTime);
        const QString revStan = answer.GetValue(data, QStringLiteral("StanRev"));
        if (!revStan.isEmpty()) stanRev = PosXMLInt(revStan, 0);
    }
    const qint64 cents = ktNumberOr0(answer.GetValue(data, QStringLiteral("Amount")));
    const QString currency = answer.GetValue(data, QStringLiteral("CurrencyName"));

    // The same number and time as in the status answer mean the same payment: a second row would
    // count the money twice. The flag is cleared by the match, so it holds back one answer.
    if (!cancellation && !fromStatus && statusRecorded && stanText == statusStan && timeText == statusTime) {
        // Recorded already from the status answer.
        statusRecorded = false;
        return;
    }
    // Stored before the receipts and the signature question, so a printer error or a refused
    // signature cannot lose a charge already made. A reversal sent below also needs this row to be
    // there to update. Cents become money here, 1999 giving 19.99.
    StoreCardTransaction(currency, t, stanRev, tRev, cancellation, answer.Xml(), stan, double(cents) / 100.0);
    if (fromStatus) {
        statusRecorded = true;
        statusStan = stanText;
        statusTime = timeText;
    }

    const int sig = PosXMLInt(answer.GetValue(data, QStringLiteral("SignatureRequired")), 0);
    const int phys
        = PosXMLInt(answer.GetValue(QStringLiteral("CardData"), QStringLiteral("PhysicalType")), 0);
    const QString customer = answer.GetValue(QStringLiteral("CustReceipt"));
    const QString merchant = answer.GetValue(QStringLiteral("MerchReceipt"));
    const bool payment = !cancellation;
    // Receipts are printed at once unless a payment has both the signature flag and physical type
    // 42; that pair goes to the check at the till below.
    if (!(payment && sig == 1 && phys == 42)) {
        // In this one case of a cancellation the merchant's copy is left out and the customer's
        // alone is printed.
        if (cancellation && phys == 42
            && PosXMLInt(answer.GetValue(data, QStringLiteral("HostAnswer")), 0) == 935)
            Print(customer, QString(), false);
        else
            Print(customer, merchant, payment);
        // No question is asked here, so the reminder is put in the dialog, and Pay shows it for a
        // few seconds after the approval.
        if (payment && sig == 1)
            if (TfdlgKaardiMakse *dialog = TfdlgKaardiMakse::Current())
                dialog->FinalMessage = QStringLiteral("Küsige kliendilt allkirja");
    } else {
        // The signature is checked at the till: the merchant's copy is
        // signed first.
        Print(QString(), merchant, false);
        if (ui::messageBox(ui::mtConfirmation, QStringLiteral("Kaardimakse"),
                QStringLiteral("Küsige kliendilt allkirja.\r\n\r\nKas allkiri on õige?"), ui::mbYesNo)
            == ui::mrYes) {
            // The customer gets a copy only after the signature is accepted; on refusal none is
            // printed here.
            Print(customer, QString(), true);
        } else {
            connection->SendReverseTransactionRequest(
                cents, currency, stanText, PrintReceiptFlag(), ktGetReturnReceipts(), QString(), true);
            signatureRefused = true;
            // The result has to be set while the dialog can still be found. Once it is let go, the
            // mrOk at the end of the method finds no dialog and cannot turn this refusal into an
            // approval.
            if (TfdlgKaardiMakse *dialog = TfdlgKaardiMakse::Current()) dialog->SetModalResult(ui::mrCancel);
            // The reversal's answer is recorded without any dialog.
            TfdlgKaardiMakse::DropCurrent();
        }
    }
    // Ends the modal loop in which Pay or CancelPayment is waiting, so it comes after everything
    // those methods expect to be done.
    if (TfdlgKaardiMakse *dialog = TfdlgKaardiMakse::Current()) dialog->SetModalResult(ui::mrOk);
}

// Ends a card reading in one of three ways: a payment card takes the payment on, an ID card
// completes an ID reading, and anything else leaves the dialog open with a line and its buttons
// enabled.
void TKaardiTerminal::TImpl::HandleCardRead(TPosXMLResponse &answer)
{
    const int code = answer.ReturnCode();
    // For ReadCardResponse code 1 counts as read as well; an ID-card answer needs 0.
    const bool read = code == 0 || (code == 1 && answer.Name() == QLatin1String("ReadCardResponse"));
    const QString idCode = answer.GetValue(QStringLiteral("IDCard"), QStringLiteral("IDCode"));
    const bool idCard = read && !idCode.isEmpty();
    // Asking for the digits below runs its own event loop, during which the dialog may be deleted,
    // so it is checked again afterwards.
    QPointer<TfdlgKaardiMakse> dialog(TfdlgKaardiMakse::Current());
    if (!dialog) return;
    if (read && !idCard) {
        const int serviceCode
            = PosXMLInt(answer.GetValue(QStringLiteral("Card"), QStringLiteral("ServiceCode")), 0);
        // The default is -1 because 0 is a real source here: a missing field must not be named a
        // magnetic stripe card.
        const int source
            = PosXMLInt(answer.GetValue(QStringLiteral("Card"), QStringLiteral("CardSource")), -1);
        QString kind;
        // The digits are kept in the dialog for the charge that follows. If the user cancels the
        // question, the payment goes on without them.
        if (serviceCode == 545) {
            kind = QStringLiteral("Magnetkaart");
            QString digits;
            if (AskLastFourDigits(QStringLiteral("Kaardimakse"), kind + ktFourDigitsPrompt, digits) && dialog)
                dialog->LastFourDigits = digits;
        } else if (source == 0) {
            kind = QStringLiteral("Magnetriba kaart");
        } else if (source == 1) {
            kind = QStringLiteral("Kiipkaart");
        } else if (source == 2) {
            kind = QStringLiteral("Kontaktivaba kaart");
        }
        if (!dialog) return;
        // May be empty for an unknown source; Pay then writes a general line in its place.
        dialog->CardKindText = kind;
        dialog->SetModalResult(ui::mrYes);
    } else if (idCard && dialog->ReadingIDCard) {
        dialog->IDCode = idCode;
        const QString middle = answer.GetValue(QStringLiteral("IDCard"), QStringLiteral("MiddleName"));
        // The middle name brings its own space, so without one there is a single space between the
        // first name and the surname.
        dialog->HolderName = answer.GetValue(QStringLiteral("IDCard"), QStringLiteral("FirstName"))
            + QLatin1Char(' ') + (middle.isEmpty() ? QString() : middle + QLatin1Char(' '))
            + answer.GetValue(QStringLiteral("IDCard"), QStringLiteral("Surname"));
        dialog->SetModalResult(ui::mrYes);
    } else {
        dialog->EnableButtons(true);
        // An ID card put in while a payment card was awaited is not an error: it is named in the
        // dialog and lastErrorLine stays as it was.
        if (idCard) {
            dialog->AddLine(QStringLiteral("ID kaart"));
        } else {
            lastErrorLine = ktErrorLine(code, answer.Reason());
            dialog->AddLine(lastErrorLine);
        }
    }
}

// The terminal wants an authorisation number from the user. The receipts that came with the
// request are printed first, then the number is asked for and sent back.
void TKaardiTerminal::TImpl::HandleVoice(TPosXMLResponse &answer)
{
    Print(answer.GetValue(QStringLiteral("CustReceipt")), answer.GetValue(QStringLiteral("MerchReceipt")),
        false);
    const QString reason = answer.Reason();
    const QString prompt = QString::number(answer.ReturnCode())
        + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason)
        + QStringLiteral("\r\nEnter AuthorizationNo:");
    // The terminal waits for the user here, not the other way round.
    const bool limited = limitTimer.isActive();
    limitTimer.stop();
    QString authorizationNo;
    const bool confirmed = MyInputQuery(answer.Name(), prompt, authorizationNo);
    // Restarted with the full limit, not with what was left, and only if it was running before the
    // question.
    if (limited) limitTimer.start(timeLimitMs);
    // If the user cancels, nothing is sent, and the restarted limit covers the wait that follows.
    if (confirmed) connection->SendVoiceTransactionResponse(0, authorizationNo);
}

// The terminal asks for the card's last digits as a replacement for reading it. Code and reason
// are joined with a colon only when both are there.
void TKaardiTerminal::TImpl::HandleFallback(TPosXMLResponse &answer)
{
    const QString reasonCode = answer.GetValue(QStringLiteral("ReasonCode"));
    const QString reason = answer.Reason();
    const QString prompt = reasonCode
        + (!reasonCode.isEmpty() && !reason.isEmpty() ? QStringLiteral(": ") : QString()) + reason
        + ktFourDigitsPrompt;
    const bool limited = limitTimer.isActive();
    limitTimer.stop();
    QString digits;
    const bool confirmed = AskLastFourDigits(answer.Name(), prompt, digits);
    if (limited) limitTimer.start(timeLimitMs);
    if (!confirmed) return;
    TfdlgKaardiMakse *dialog = TfdlgKaardiMakse::Current();
    // While the card is still being read, the digits are also kept for the charge request that
    // comes later, besides answering the terminal now.
    if (dialog && dialog->WaitingForCard) dialog->LastFourDigits = digits;
    connection->SendFallbackTransactionResponse(0, digits);
}

// Four digits exactly: anything else would go to the terminal as the card's
// digits and be refused there, after the customer has left.
bool TKaardiTerminal::TImpl::AskLastFourDigits(const QString &caption, const QString &prompt, QString &digits)
{
    // Asks until the answer is valid or cancelled. "12345" comes back in the field for correction
    // under an added instruction, and " 1234 " is accepted after trimming. On false, digits may
    // hold a rejected text, so callers use it only on true.
    QString shown = prompt;
    for (;;) {
        QString typed = digits;
        if (!MyInputQuery(caption, shown, typed)) return false;
        typed = typed.trimmed();
        if (ktIsFourDigits(typed)) {
            digits = typed;
            return true;
        }
        digits = typed;
        shown = QStringLiteral("Sisestage täpselt neli numbrit.\r\n\r\n") + prompt;
    }
}

void TKaardiTerminal::TImpl::Print(const QString &customer, const QString &merchant, bool isSale)
{
    // Without this setting the receipts are dropped here, and PrintReceiptFlag has told the
    // terminal 1 instead of 2.
    if (settings && settings->KviitungTshekiPrinteriga()) PrintTerminalReceipts(customer, merchant, isSale);
}

void TKaardiTerminal::TImpl::PrintTerminalReceipts(
    const QString &customer, const QString &merchant, bool isSale)
{
    if (!document) return;
    // Repeats until printing succeeds or the user gives up. Giving up is no error for the caller,
    // since the payment itself is already recorded. An Abort passes through without being offered
    // as a printing failure.
    for (;;) {
        try {
            document->PrintCardReceipt(customer, merchant, isSale);
            return;
        } catch (const db::Abort &) {
            throw;
        } catch (const std::exception &e) {
            const int r = ui::messageBox(ui::mtWarning, QStringLiteral("Trükkimine"),
                QStringLiteral("Kaardimaksekviitungi trükkimisel tekkis viga: \r\n\r\n")
                    + ui::exceptionText(e).text + QStringLiteral("\r\n\r\nProovime uuesti?"),
                ui::mbYesNo);
            if (r != ui::mrYes) return;
        }
    }
}

// --- the client -------------------------------------------------------------

TKaardiTerminal::TKaardiTerminal()
    : d(std::make_unique<TImpl>(this))
{
}

TKaardiTerminal::~TKaardiTerminal()
{
    // The dialog is a program-wide object and not part of the implementation, so it has to be
    // deleted separately. One that was let go is no longer current and is not touched.
    delete TfdlgKaardiMakse::Current();
}

void TKaardiTerminal::SetSettings(IKaardiTerminaliSeaded *settings)
{
    d->settings = settings;
    // The document is forgotten together with the old settings, so the next call has to name one
    // again.
    d->document = nullptr;
}

bool TKaardiTerminal::IsEnabled() const
{
    return d->Enabled();
}

// Returns true when a payment step was run, not when the payment succeeded; LastPaymentApproved
// tells that. A null document means the one given last, which is how Pay continues.
bool TKaardiTerminal::PayDocument(warehouse::IKaardiTerminaliKasutaja *document)
{
    if (!IsEnabled()) return false;
    if (document) d->document = document;
    if (!d->document) return false;
    // The dialog's next steps come back here; what the payment came to is
    // the first step's to forget and the last step's to tell.
    if (d->payDepth == 0) {
        d->lastApproved = false;
        d->lastMessage.clear();
        d->lastErrorLine.clear();
    }
    ++d->payDepth;
    // Counts down on each way out, including the early returns below and exceptions. A count left
    // too high would keep the old results in the next payment.
    struct Depth {
        int &depth;
        ~Depth() { --depth; }
    } depth { d->payDepth };

    QString currency;
    const double amount = d->GetOpenAmount(currency);
    // Nothing is left to pay. In a nested call Pay takes this false as the sign to remove the
    // hidden dialog.
    if (amount < ktCent) return false;
    if (!d->EnsureSession(QString(), false)) return false;
    d->Pay(currency, d->MakeTransactionID(), amount);
    return true;
}

bool TKaardiTerminal::LastPaymentApproved() const
{
    // Meaningful after the outermost PayDocument has returned, and valid until the next one
    // starts.
    return d->lastApproved;
}

QString TKaardiTerminal::LastPaymentMessage() const
{
    return d->lastMessage;
}

// Returns false when there is nothing to cancel. After No it returns true without a Cancel button
// and false with one; Cancel itself throws Abort to stop the caller's work. After Yes it returns
// true even if the cancellation failed, which the user learns from the warning.
bool TKaardiTerminal::AskCancelPayment(warehouse::IKaardiTerminaliKasutaja *document, bool withCancelButton)
{
    if (!IsEnabled()) return false;
    if (document) d->document = document;
    if (!d->document) return false;
    bool hasActive = false;
    QString storedAnswer;
    if (!(d->GetPaidSum(&hasActive, &storedAnswer, nullptr) > 0)) return false;
    // The default button is the one that leaves the payment alone: Cancel where there is one,
    // otherwise No.
    const int answer = ui::messageBox(ui::mtConfirmation, ui::applicationTitle(),
        QStringLiteral("Tehing on juba kaardiga tasutud. Kas soovite tasumise tühistada?"),
        withCancelButton ? ui::mbYesNoCancel : ui::mbYesNo, withCancelButton ? ui::mbCancel : ui::mbNo);
    if (answer == ui::mrCancel) throw db::Abort();
    if (answer != ui::mrYes) return !withCancelButton;
    if (hasActive) {
        // Cleared so that the warning below cannot quote an error from an earlier operation.
        d->lastErrorLine.clear();
        if (!d->CancelPayment(storedAnswer)) {
            QString text = QStringLiteral("Kaardimakset ei õnnestunud tühistada, makse jäi kehtima.");
            if (!d->lastErrorLine.isEmpty()) text += QStringLiteral("\r\n\r\n") + d->lastErrorLine;
            ui::ShowWarning(text);
        }
    }
    return true;
}

// Tells whether the document has any card rows, cancelled ones included. With one fully cancelled
// row it returns true while the sum and the count are both 0. Asking for either of them also moves
// the data set.
bool TKaardiTerminal::HasCardPayments(
    warehouse::IKaardiTerminaliKasutaja *document, double *paidSum, int *count)
{
    if (document) d->document = document;
    if (!d->document) return false;
    db::DataSet *ds = d->Payments();
    if (!ds) return false;
    if (paidSum || count) {
        int n = 0;
        const double sum = d->GetPaidSum(nullptr, nullptr, &n);
        if (paidSum) *paidSum = sum;
        if (count) *count = n;
    }
    return !ds->IsEmpty();
}

// Works without a document. It repeats the request as long as the user chooses Retry, keeping the
// same dialog, and the pointers may be null when a value is not wanted.
bool TKaardiTerminal::ReadIDCard(QString *idCode, QString *name)
{
    if (!d->EnsureSession(QString(), false)) return false;
    TfdlgKaardiMakse *dialog = nullptr;
    int result = ui::mrCancel;
    for (;;) {
        d->connection->SendReadIDCardRequest();
        dialog = TfdlgKaardiMakse::Obtain();
        // Without this flag HandleCardRead would treat the ID card as a wrong card and not fill in
        // the code and the name.
        dialog->ReadingIDCard = true;
        dialog->btCancelClose->setEnabled(true);
        dialog->setWindowTitle(QStringLiteral("ID-kaardi lugemine"));
        result = TfdlgKaardiMakse::Execute(dialog);
        if (result != ui::mrRetry) break;
        dialog->btRetry->setEnabled(false);
        dialog->AddLine(ktRetryLine);
    }
    // After a cancelled reading the dialog has been freed and the pointer is null.
    if (dialog) dialog->ReadingIDCard = false;
    if (result == ui::mrYes) {
        // Yes only hides the dialog, so its fields can still be read here.
        if (idCode) *idCode = dialog->IDCode;
        if (name) *name = dialog->HolderName;
        dialog->SetModalResult(ui::mrCancel);
        return true;
    }
    // The user gave up while the terminal was still waiting, so it is told to stop waiting for the
    // card.
    if (result == ui::mrCancel) d->connection->SendCancelAllOperationsRequest();
    return false;
}

void TKaardiTerminal::TestConnection(const QString &address)
{
    // Forced, so it works with the terminal switched off. The status arrives later as an answer
    // and is shown by Handle.
    if (!d->EnsureSession(address, true)) return;
    ui::WaitCursor wait;
    d->connection->SendGetTerminalStatusRequest();
}

void TKaardiTerminal::SetEcrName(const QString &address)
{
    // Not forced, unlike the connection test: with the terminal switched off nothing is sent.
    if (!d->EnsureSession(address, false)) return;
    ui::WaitCursor wait;
    d->connection->SendRequest(
        QStringLiteral("SetParameters"), { { QStringLiteral("XMLECRName"), QStringLiteral("Tolvar") } });
}

void TKaardiTerminal::HandleResponse(TPosXML *connection, std::unique_ptr<TPosXMLResponse> answer)
{
    // Answers arrive from the event loop: an error cannot go further up than
    // here, so it is traced and shown, and the user gets the buttons back.
    try {
        // An Abort raised below this point is swallowed without a message.
        d->Handle(answer.get());
    } catch (const db::Abort &) {
    } catch (const std::exception &e) {
        if (connection) connection->TraceText(QStringLiteral("Viga: ") + ui::exceptionText(e).text);
        if (TfdlgKaardiMakse *dialog = TfdlgKaardiMakse::Current()) dialog->EnableButtons(true);
        ui::showException(e);
    }
}

void TKaardiTerminal::WriteTrace(TPosXML *connection, const QString &text)
{
    (void)connection;
    QFile file(PosXMLTraceFileName());
    // A log that cannot be opened or locked is skipped silently, so that tracing cannot stop a
    // payment.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    // Others may read the log while it grows, not write between our lines.
    if (::flock(file.handle(), LOCK_EX) != 0) return;
    const rtl::FormatSettings &fs = rtl::formatSettings();
    const QDateTime now = QDateTime::currentDateTime();
    // One line with the date and time, then the text on lines of its own.
    const QString entry = db::formatDateTime(fs.ShortDateFormat, now) + QLatin1Char(' ')
        + db::formatDateTime(fs.LongTimeFormat, now) + QStringLiteral("\r\n") + text + QStringLiteral("\r\n");
    file.write(entry.toUtf8());
    // QFile buffers its writes. Flushing before the lock is released keeps the whole entry within
    // the locked stretch.
    file.flush();
    ::flock(file.handle(), LOCK_UN);
}

TPosXML *TKaardiTerminal::Connection() const
{
    // Null until a session has been opened; the client keeps ownership.
    return d->connection.get();
}

void TKaardiTerminal::SetConnectionMaker(TConnectionMaker maker)
{
    // Asked only when the connection is first made, so it has to be set before the first session.
    d->maker = std::move(maker);
}

void TKaardiTerminal::SetPaymentTimeLimitMs(int ms)
{
    // Takes effect when the timer is next started; a limit already running keeps its old length.
    d->timeLimitMs = ms;
}

void TKaardiTerminal::SetFinalMessageMs(int ms)
{
    d->finalMessageMs = ms;
}

TfdlgKaardiMakse *TKaardiTerminal::Dialog()
{
    return TfdlgKaardiMakse::Current();
}

TKaardiTerminal &TheKaardiTerminal()
{
    static std::unique_ptr<TKaardiTerminal> instance;
    if (!instance) {
        // Made on first use. The post routine runs while the application object is being
        // destroyed, early enough for a widget to be deleted; a plain static would be destroyed
        // after main has returned.
        instance = std::make_unique<TKaardiTerminal>();
        // Its dialog and connection go before the application does.
        if (QCoreApplication::instance()) qAddPostRoutine([] { instance.reset(); });
    }
    return *instance;
}

QString PosXMLTraceFileName()
{
    // The log is named after the program with its last suffix removed: a program file "kassa.bin"
    // gives "kassa_posxml.log". No separator is added, so the directory has to end with one.
    return GetUserConfigDir() + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
        + QStringLiteral("_posxml.log");
}

} // namespace cardterminal
