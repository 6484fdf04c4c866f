#pragma once

// A web server on 127.0.0.1 that stands in for an outside service in the
// tests, on a free port and a thread of its own (the clients block the
// test's thread). Each path answers what the test recorded for it: any body
// with any HTTP status and further header lines, after a delay or never, or
// a body larger than any client takes; a path with nothing recorded answers
// 404. Every request is kept as it went over the link: its raw query, header
// lines and body.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

class QTcpSocket;

namespace webstandin
{

struct Answer {
    QByteArray body;
    int status = 200;
    // Empty: the stand-in's own.
    QByteArray contentType;
    // Further header lines, each ending in "\r\n" (a Location, or a length
    // that the streamed body does not keep to).
    QByteArray headers;
    int delayMs = 0;
    // Holds the connection and never answers, until the client goes.
    bool stall = false;
    // Sends this many bytes of "x" after the headers, without a length of
    // its own, until the client stops reading.
    qint64 streamBytes = 0;
};

Answer Json(const QByteArray &body);
Answer Xml(const QByteArray &body);

struct Request {
    QByteArray method;
    QByteArray path; // without the query
    QByteArray rawQuery; // as sent, still percent-encoded
    QByteArray headers; // the header lines as sent, without the request line
    QByteArray body;
    // The decoded values of the query's parameter, in order; empty when it
    // was not sent.
    QStringList values(const QString &name) const;
    // The first of them, or a null text.
    QString value(const QString &name) const;
    // The parameter names in the order sent.
    QStringList names() const;
};

class HttpStandIn : public QThread
{
public:
    // The content type of every answer that names none.
    explicit HttpStandIn(QByteArray defaultContentType = "text/plain; charset=utf-8");
    ~HttpStandIn() override;

    // http://127.0.0.1:port
    QString url() const;
    void setAnswer(const QByteArray &path, const Answer &answer);
    QList<Request> requests() const;
    // The requests of one path.
    QList<Request> requests(const QByteArray &path) const;
    void clearRequests();

protected:
    void run() override;

private:
    void serve(QTcpSocket &socket);

    const QByteArray m_defaultContentType;
    quint16 m_port = 0;
    QSemaphore m_ready;
    std::atomic<bool> m_stop { false };
    mutable QMutex m_mutex;
    QMap<QByteArray, Answer> m_answers;
    QList<Request> m_requests;
};

} // namespace webstandin
