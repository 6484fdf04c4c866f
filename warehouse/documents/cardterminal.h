#pragma once

// The card payment terminal as a warehouse document meets it. The terminal
// client talks to the terminal and keeps the document's card payment rows;
// the document is its paying document and answers it through
// IKaardiTerminaliKasutaja. The client installs itself; without one no card
// is ever charged.

#include <QString>

#include <functional>

namespace db
{
class DataSet;
}

namespace warehouse
{

// What the client asks of the document it charges, in this order.
class IKaardiTerminaliKasutaja
{
public:
    virtual ~IKaardiTerminaliKasutaja() = default;
    // The amount to pay; valKood receives the currency when it is 0.01 or
    // more.
    virtual double CardAmountDue(QString &valKood) = 0;
    // A payment completed.
    virtual void CardStateChanged() = 0;
    // A payment dialog ended without a payment.
    virtual void CardPaymentNotDone() = 0;
    // A payment was cancelled.
    virtual void CardMessage() = 0;
    // The base of the transaction reference; the client appends the number.
    virtual QString CardTransactionId() = 0;
    // The document's card payment rows (L_MYYK_KAART), which the client
    // maintains.
    virtual db::DataSet *CardPaymentsDataSet() = 0;
    // The document's number and type code: the card payment rows belong to
    // the document by them, whichever of its versions is open.
    virtual void CardDocumentKey(int &dokNr, QString &dokTyypKood) = 0;
    virtual void PrintCardReceipt(const QString &first, const QString &second, bool flag) = 0;
};

// The client as a document uses it.
class IKaardiTerminal
{
public:
    virtual ~IKaardiTerminal() = default;
    virtual bool Enabled() = 0;
    // Pays the open amount (the amount due less the card payments made)
    // when it is 0.01 or more and the session is ready; true when a payment
    // was attempted, whatever came of it.
    virtual bool PayDocument(IKaardiTerminaliKasutaja &document) = 0;
    // After PayDocument attempted a payment: whether the terminal approved
    // it, and when it did not, the terminal's last message (empty when it
    // gave none, as when the user gave up before it answered).
    virtual bool LastPaymentApproved() { return true; }
    virtual QString LastPaymentMessage() { return QString(); }
    // Offers to cancel the document's card payments: true when the user
    // agreed (they are cancelled); Cancel, when offered, raises the silent
    // abort.
    virtual bool AskCancelPayment(IKaardiTerminaliKasutaja &document, bool offerCancel) = 0;
    // Whether the document has card payment rows: their paid sum and count.
    virtual bool HasCardPayments(IKaardiTerminaliKasutaja &document, double &paid, int &count) = 0;
};

// The one client of the program; null uninstalls it. Not owned.
void InstallKaardiTerminal(IKaardiTerminal *terminal);
IKaardiTerminal *KaardiTerminal();

// The receipt printer that prints the terminal's receipts; made by the
// program on first use.
using TCardReceiptPrinter = std::function<void(const QString &first, const QString &second, bool flag)>;
void InstallCardReceiptPrinter(TCardReceiptPrinter printer);

} // namespace warehouse
