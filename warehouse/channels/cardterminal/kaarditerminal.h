#pragma once

// The program's one card-terminal client: pays a sales document by card,
// reverses or refunds a recorded card payment, reads an ID card, tests the
// connection and tells the terminal the till's name. It drives the PosXML
// connection, shows the modal card-payment dialog, handles whatever the
// terminal sends, keeps the document's card-payment rows (L_MYYK_KAART)
// and has the terminal's receipts printed. Main thread only.

#include <QString>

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
    // The card-payment dialog while one exists.
    static TfdlgKaardiMakse *Dialog();

private:
    struct TImpl;
    std::unique_ptr<TImpl> d;
};

// The one instance of the program; made on first use, destroyed at the end.
TKaardiTerminal &TheKaardiTerminal();

// The trace log: "<program name>_posxml.log" in the user's configuration
// folder.
QString PosXMLTraceFileName();

} // namespace cardterminal
