#pragma once

// A stand-in of the e-invoice operator's web service on 127.0.0.1, on a
// free port and a thread of its own (the client blocks the test's thread).
// It answers each operation with what the test recorded for it: a SOAP
// reply, a fault, any body with any HTTP status, after a delay or never,
// and keeps every request it got, headers and body. An operation with no
// recorded answer gets a SOAP fault that says so. With TLS it speaks https
// with a certificate of its own for 127.0.0.1 (tests/fixtures/operator),
// which no client trusts.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QSemaphore>
#include <QString>
#include <QThread>

#include <atomic>

class QTcpSocket;

namespace operatorstandin
{

struct Answer {
    QByteArray body;
    int status = 200;
    // Milliseconds before the answer goes out.
    int delayMs = 0;
    // Holds the connection and never answers, until the client goes.
    bool stall = false;
};

// A reply whose body holds the given elements (XML text in which the
// prefixes erp, ei and xsi stand for the operator, e-invoice and schema
// instance namespaces).
Answer Reply(const QByteArray &bodyContent);
// The envelope of such a body, as the reply sends it.
QByteArray Envelope(const QByteArray &bodyContent);
// A SOAP fault with the text, status 500.
Answer Fault(const QString &text);

// The shape of an XML text, for comparing what went over the link: an
// element as the short name of its namespace (op, ei, xsi, soap; nothing
// when it has none), ":" and its local name, then its attributes sorted in
// [], its text in quotes, its child elements in {}. Without namespaces the
// names are local and attributes of the schema instance are left out.
QString Shape(const QByteArray &xml, bool withNamespaces = true);
// The shape of the single element of a SOAP body; empty for an empty body.
QString BodyShape(const QByteArray &envelope);

struct Request {
    QByteArray method;
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // The operation, from the request element's name ("BuyInvoiceExport"
    // from BuyInvoiceExportRequest); "BuyInvoices" for an empty body.
    QString operation;
    // The value of the header (any letter case), or a null array.
    QByteArray header(const QByteArray &name) const;
};

class OperatorStandIn : public QThread
{
public:
    explicit OperatorStandIn(bool tls = false);
    ~OperatorStandIn() override;

    // The service's address at the stand-in, http or https.
    QString url(const QString &scheme = QStringLiteral("http")) const;
    void setAnswer(const QString &operation, const Answer &answer);
    QList<Request> requests() const;
    // The last request of the operation; fails the test when there is none.
    Request last(const QString &operation) const;

protected:
    void run() override;

private:
    void serve(QTcpSocket &socket);

    bool m_tls;
    quint16 m_port = 0;
    QSemaphore m_ready;
    std::atomic<bool> m_stop { false };
    mutable QMutex m_mutex;
    QMap<QString, Answer> m_answers;
    QList<Request> m_requests;
};

} // namespace operatorstandin
