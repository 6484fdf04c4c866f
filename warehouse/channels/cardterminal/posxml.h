#pragma once

// PosXML 7.2.0, the card terminal's language: one XML message per HTTP/1.0
// POST on a TCP connection to the terminal, answers and the terminal's own
// requests coming back on the same connection. TPosXML builds the messages
// and turns received bytes into answers; TPosXMLIdTCP carries them over TCP
// with a reader thread, and hands everything received to the main thread in
// the order it came.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace pugi
{
class xml_document;
}

namespace cardterminal
{

class TPosXML;

// One parsed answer (or request) of the terminal.
class TPosXMLResponse
{
public:
    explicit TPosXMLResponse(std::shared_ptr<pugi::xml_document> document);
    ~TPosXMLResponse();
    // The name of the message element (the root's first child element);
    // empty when there is none.
    QString Name() const;
    // The text of the message element's child `name`, or of that child's
    // child `subName`; empty when missing.
    QString GetValue(const QString &name, const QString &subName = QString()) const;
    // GetValue("ReturnCode"): -1 when empty; EConvertError when not a number.
    int ReturnCode() const;
    QString Reason() const;
    // The whole document as text, for storing.
    QString Xml() const;

private:
    std::shared_ptr<pugi::xml_document> FDocument;
};

// Terminal address: host or host:port after anything up to the first "://";
// port 4445 without a colon; a port that is not a decimal number raises
// EConvertError (common/shell/conversions.h) before anything is sent.
struct TPosXMLAddress {
    QString host;
    quint16 port = 4445;
};
TPosXMLAddress ParsePosXMLUrl(const QString &url);

// "POST / HTTP/1.0", the content type and length (bytes), a blank line,
// then the body.
QByteArray WrapHttpPost(const QByteArray &body);

// One complete message split off the front of collected bytes.
struct TPosXMLFrame {
    enum Kind {
        Complete, // a header block and its whole body: `body`, `consumed`
        Incomplete, // the header block or the body is not whole yet: keep all
        Unexpected, // more than the cap: drop all, trace as unexpected
    } kind
        = Unexpected;
    QByteArray body;
    int consumed = 0;
};
// The answer framing: header block up to the first "\r\n\r\n" (else
// "\n\n"), "content-length: " found without regard to case, digits after
// it (0 without). Bytes without a header terminator wait for more (a header
// split between two reads is completed, not dropped); a length above the
// cap, or more bytes than the cap without a terminator, count as Unexpected.
TPosXMLFrame SplitPosXMLFrame(const QByteArray &bytes);
// The largest body and receive buffer taken (1 MiB): a terminal that sends
// more is not speaking PosXML.
constexpr int PosXMLMaxMessageBytes = 1 << 20;

// The value forms of the answers. PosXMLNumber: decimal digits with an
// optional sign (blanks around allowed), else EConvertError (ReturnCode,
// Amount, CardAction). PosXMLInt: the same, but `defaultValue` for a
// missing or non-numeric text (Stan, PhysicalType, CardSource ...).
qint64 PosXMLNumber(const QString &text);
int PosXMLInt(const QString &text, int defaultValue);
// DateTime and DateTimeRev, read by position as dd.mm.yyyy hh:mm:ss (the
// separators are not looked at), local time, milliseconds 0; a part that
// is not a number, or a day or time that does not exist, raises
// EConvertError. rtl::toDateTime gives the older programs' value.
QDateTime ReadPosXMLDateTime(const QString &text);

class TPosXML : public QObject
{
    Q_OBJECT
public:
    explicit TPosXML(QObject *parent = nullptr);
    ~TPosXML() override;

    QString Url;
    // (sender, text), or none.
    std::function<void(TPosXML *, const QString &)> OnTrace;
    bool TraceEnabled = true;
    // (sender, answer or none): the handler owns the answer.
    std::function<void(TPosXML *, std::unique_ptr<TPosXMLResponse>)> OnResponse;

    // --- the messages
    void SendTransactionRequest(qint64 amount, const QString &currency, const QString &transactionId,
        int printReceipt, int returnReceipts, const QString &lastFourDigits);
    void SendReadCardRequest(qint64 amount, const QString &currency);
    void SendReverseTransactionRequest(qint64 reverseAmount, const QString &currency, const QString &stan,
        int printReceipt, int returnReceipts, const QString &lastFourDigits, bool signatureReversal);
    void SendRefundTransactionRequest(qint64 refundAmount, const QString &currency, const QString &stan,
        qint64 origAmount, const QString &origCardAction, const QString &origDate, int printReceipt,
        int returnReceipts, const QString &lastFourDigits);
    void SendReadIDCardRequest();
    void SendGetTerminalStatusRequest();
    void SendCancelAllOperationsRequest();
    // operation + "Request", one child per (name, value), in order.
    void SendRequest(const QString &operation, const QList<QPair<QString, QString>> &values);
    void SendVoiceTransactionResponse(int returnCode, const QString &authorizationNo);
    void SendFallbackTransactionResponse(int returnCode, const QString &lastFourDigits);

    // The envelope: declaration, <PosXML version="7.2.0">, the operation
    // element (name + "Request" or "Response"), serialised as UTF-8 by
    // SendDocument.
    static QByteArray BuildMessage(
        const QString &operation, bool isAnswer, const QList<QPair<QString, QString>> &children);

    // Parses the bytes (encoding from the document); none for no bytes or a
    // parse error (traced).
    std::unique_ptr<TPosXMLResponse> ParseResponse(const QByteArray &bytes);
    // A card-payment row's stored answer, read as Unicode whatever its
    // declaration says; none for an empty text.
    std::unique_ptr<TPosXMLResponse> ResponseFromText(const QString &text);
    // Parses and raises OnResponse (with none for no bytes).
    void ProcessResponse(const QByteArray *bytes);

    virtual void Disconnect() { }
    virtual void TraceText(const QString &text);

protected:
    // Writes the bytes of one request.
    virtual void Send(const QByteArray &request) = 0;
    void SendDocument(const QByteArray &document) { Send(document); }
};

// The TCP transport. The connection is opened by the first send (and by the
// first send after the terminal closed it), with Nagle's algorithm off; a
// reader thread collects what arrives; the main thread gets each complete
// message, in order, through queued calls. Destroying it disconnects and
// joins the reader thread first.
class TPosXMLIdTCP : public TPosXML
{
    Q_OBJECT
public:
    explicit TPosXMLIdTCP(const QString &url, QObject *parent = nullptr);
    ~TPosXMLIdTCP() override;

    void Disconnect() override;
    // Queued to the main thread; delivered to OnTrace as it then stands.
    void TraceText(const QString &text) override;
    bool Connected() const;

protected:
    void Send(const QByteArray &request) override;

private:
    struct TImpl;
    std::unique_ptr<TImpl> d;
    // On the main thread: the complete messages collected, in order; the
    // no-answer event of a connection that ended with nothing received; the
    // clean-up after the reader thread of connection `id` saw its end.
    void ProcessReceived();
    void NoAnswer();
    void ReaderEnded(quint64 id);
    void Connect();
    void HandleAnswer(const QByteArray *body);
};

} // namespace cardterminal
