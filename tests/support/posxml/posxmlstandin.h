#pragma once

// A card terminal on 127.0.0.1 that speaks PosXML over HTTP/1.0 for the
// tests: a free port, a thread of its own (the client's modal dialog runs
// the test's thread), one connection at a time. The test says how each
// request is answered: with which messages, split into which pieces,
// after which of the terminal's own requests, or not at all, and whether
// the connection then closes. Every request received is kept, raw and as
// its operation name.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>

namespace posxmlstandin
{

// One answer of the terminal to one request.
struct TReply {
    // The whole bytes to send (HTTP header and body), in order; several
    // messages may be concatenated into one piece.
    QList<QByteArray> pieces;
    int pauseMs = 20; // between pieces
    bool closeAfter = false; // the terminal closes the connection then
    bool silent = false; // answers nothing (pieces ignored)
};

// An HTTP/1.0 message as the terminal sends it: header and body.
QByteArray HttpMessage(const QByteArray &xmlBody);
// A PosXML message: <PosXML version="7.2.0"><name>children</name></PosXML>,
// children given as ready XML text.
QByteArray PosXMLMessage(const QString &name, const QString &childrenXml);
// A payment or cancellation answer with the usual elements.
struct TTransactionAnswer {
    QString name = QStringLiteral("TransactionResponse");
    int returnCode = 0;
    QString reason;
    qint64 amount = 0; // cents
    QString currency = QStringLiteral("EUR");
    QString dateTime = QStringLiteral("05.03.2018 14:07:09");
    QString dateTimeRev;
    int stan = 0;
    int stanRev = 0;
    int signatureRequired = 0;
    int physicalType = 0;
    int hostAnswer = 0;
    int cardAction = 0;
    QString pan = QStringLiteral("************1234");
    QString custReceipt = QStringLiteral("KLIENDI TSEKK");
    QString merchReceipt = QStringLiteral("KAUPMEHE TSEKK");
};
QByteArray TransactionAnswer(const TTransactionAnswer &a);

class TPosXMLStandIn
{
public:
    TPosXMLStandIn();
    ~TPosXMLStandIn();
    quint16 port() const;
    QString address() const; // "127.0.0.1:<port>"

    // The reply to the next request whose operation element is `operation`
    // (e.g. "TransactionRequest"); queued per operation, first in first out.
    // A request with no reply queued is answered by `fallback` when set,
    // else not at all.
    void reply(const QString &operation, const TReply &reply);
    std::function<TReply(const QString &operation, const QByteArray &body)> fallback;
    // Sends bytes on the open connection at once (the terminal's own
    // request in the middle of a payment, say); false without one.
    bool push(const QByteArray &bytes);
    void closeConnection();

    // Requests received so far: their operation names, their raw bytes
    // (header and body) and their bodies.
    QStringList operations() const;
    QList<QByteArray> rawRequests() const;
    QList<QByteArray> bodies() const;
    int connections() const;
    // Waits (running the caller's event loop) until `count` requests came.
    bool waitForRequests(int count, int timeoutMs = 5000);

private:
    struct TImpl;
    TImpl *d;
};

} // namespace posxmlstandin
