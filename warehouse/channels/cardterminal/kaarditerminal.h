#pragma once

// The program's one card-terminal client: pays a sales document by card,
// reverses or refunds a recorded card payment, reads an ID card, tests the
// connection and tells the terminal the till's name. It drives the PosXML
// connection, shows the modal card-payment dialog, handles whatever the
// terminal sends, keeps the document's card-payment rows (L_MYYK_KAART)
// and has the terminal's receipts printed. Main thread only.

#include <QString>

#include <functional>
#include <memory>

class IKaardiTerminaliSeaded;

namespace warehouse
{
class IKaardiTerminaliKasutaja;
}

namespace cardterminal
{

class TPosXML;
class TPosXMLResponse;
class TfdlgKaardiMakse;

class TKaardiTerminal
{
public:
    TKaardiTerminal();
    ~TKaardiTerminal();

    // The settings (the preferences window, for the whole run); clears the
    // paying document. Null while there is no window.
    void SetSettings(IKaardiTerminaliSeaded *settings);

    bool IsEnabled() const;
    // True when a payment was started (whatever came of it).
    bool PayDocument(warehouse::IKaardiTerminaliKasutaja *document);
    // What came of the payment the last PayDocument started: approved, or
    // the line that tells the user why not (the terminal's error, no
    // answer, the user's cancel). Posting stops on a payment not approved.
    bool LastPaymentApproved() const;
    QString LastPaymentMessage() const;
    // Offers to cancel the document's first active payment; the caller's
    // operation is aborted silently on Cancel (db::Abort).
    bool AskCancelPayment(warehouse::IKaardiTerminaliKasutaja *document, bool withCancelButton);
    bool HasCardPayments(warehouse::IKaardiTerminaliKasutaja *document, double *paidSum, int *count);
    bool ReadIDCard(QString *idCode, QString *name);
    void TestConnection(const QString &address);
    void SetEcrName(const QString &address);

    // The answer event of the connection, and its trace event.
    void HandleResponse(TPosXML *connection, std::unique_ptr<TPosXMLResponse> answer);
    void WriteTrace(TPosXML *connection, const QString &text);

    // The connection, once a send made it (tests look at its state).
    TPosXML *Connection() const;
    // Makes the connection for an address; by default a TPosXMLIdTCP. Tests
    // give a connection of their own that records what is sent.
    using TConnectionMaker = std::function<std::unique_ptr<TPosXML>(const QString &url)>;
    void SetConnectionMaker(TConnectionMaker maker);

    // A payment that waits this long for the terminal's answer asks for
    // the terminal's last transaction (default 180 s); the user cannot
    // leave the dialog while it waits, so it must not wait for ever.
    void SetPaymentTimeLimitMs(int ms);
    // How long a message after an approval stays on screen (default 3 s).
    void SetFinalMessageMs(int ms);
    // The card-payment dialog while one exists.
    static TfdlgKaardiMakse *Dialog();

private:
    struct TImpl;
    std::unique_ptr<TImpl> d;
};

// The request that asks the terminal for its last transaction, and its
// answer's name.
inline constexpr const char *GetLastTransactionOperation = "GetLastTransaction";
inline constexpr const char *GetLastTransactionAnswer = "GetLastTransactionResponse";

// The one instance of the program; made on first use, destroyed at the end.
TKaardiTerminal &TheKaardiTerminal();

// The trace log: "<program name>_posxml.log" in the user's configuration
// folder.
QString PosXMLTraceFileName();

} // namespace cardterminal
