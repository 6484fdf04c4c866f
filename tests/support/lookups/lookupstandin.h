#pragma once

// A stand-in on 127.0.0.1 of the outside services that fill addresses and
// pension data (the land board's gazetteer and postal-code service, the two
// geocoders, the pension registry), on a free port and a thread of its own
// (the clients block the test's thread). Each path answers with what the
// test recorded for it: any body with any HTTP status, after a delay or
// never; a path with nothing recorded answers 404. Every request is kept
// with its raw query, so a test sees exactly what went over the link.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <QThread>

#include <atomic>

class QTcpSocket;

namespace lookupstandin
{

struct Answer {
    QByteArray body;
    int status = 200;
    QByteArray contentType = "application/json; charset=utf-8";
    int delayMs = 0;
    // Holds the connection and never answers, until the client goes.
    bool stall = false;
};

Answer Json(const QByteArray &body);
Answer Xml(const QByteArray &body);

struct Request {
    QByteArray path; // without the query
    QByteArray rawQuery; // as sent, still percent-encoded
    // The decoded values of the query's parameter, in order; empty when
    // it was not sent.
    QStringList values(const QString &name) const;
    // The first of them, or a null text.
    QString value(const QString &name) const;
    // The parameter names in the order sent.
    QStringList names() const;
};

class LookupStandIn : public QThread
{
public:
    LookupStandIn();
    ~LookupStandIn() override;

    // http://127.0.0.1:port, the base every service's setting holds.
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

    quint16 m_port = 0;
    QSemaphore m_ready;
    std::atomic<bool> m_stop { false };
    mutable QMutex m_mutex;
    QMap<QByteArray, Answer> m_answers;
    QList<Request> m_requests;
};

// The stand-in's paths of the services.
inline constexpr char kGazetteerPath[] = "/inaadress/gazetteer";
inline constexpr char kPostalCodePath[] = "/url/pi.php";
inline constexpr char kNominatimPath[] = "/search";
inline constexpr char kGooglePath[] = "/maps/api/geocode/xml";
inline constexpr char kPensionPath[] = "/ws/liitumiskontroll";

// Points every service of tolvarini.ini in the given program folder at the
// stand-in (an empty base leaves them unset).
void WriteServiceSettings(const QString &folder, const QString &base);

} // namespace lookupstandin
