#pragma once

// A stand-in on 127.0.0.1 of the business register: its SOAP service (a
// POST to kSoapPath) and its name completion (a GET of kCompletionPath), on
// a free port and a thread of its own (the clients block the test's
// thread). Each path answers what the test recorded for it: any body with
// any HTTP status, after a delay or never, or a body larger than any client
// takes; a path with nothing recorded answers 404. Every request is kept
// with its raw query and body, as they went over the link.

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

namespace registerstandin
{

inline constexpr char kSoapPath[] = "/cgi-bin/consumer_proxy";
inline constexpr char kCompletionPath[] = "/autocomplete.py";
inline constexpr char kProducerNamespace[] = "urn:tolvar-test:arireg";

struct Answer {
    QByteArray body;
    int status = 200;
    QByteArray contentType = "text/xml; charset=utf-8";
    int delayMs = 0;
    // Holds the connection and never answers, until the client goes.
    bool stall = false;
    // Sends this many bytes of "x" after the headers, without a length,
    // until the client stops reading.
    qint64 streamBytes = 0;
};

Answer Json(const QByteArray &body);
Answer Soap(const QByteArray &envelope, int status = 200);

struct Request {
    QByteArray method;
    QByteArray path; // without the query
    QByteArray rawQuery; // as sent, still percent-encoded
    QByteArray headers; // the header lines as sent
    QByteArray body;
    // The decoded value of the query's parameter; a null text when it was
    // not sent.
    QString value(const QString &name) const;
    // The parameter names in the order sent.
    QStringList names() const;
};

class RegisterStandIn : public QThread
{
public:
    RegisterStandIn();
    ~RegisterStandIn() override;

    // http://127.0.0.1:port, the base of both settings.
    QString url() const;
    void setAnswer(const QByteArray &path, const Answer &answer);
    QList<Request> requests() const;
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

// One company of a SOAP answer; a null text leaves its element out, and
// withAddress false the whole ettevotja_aadress.
struct Company {
    const char *name = nullptr;
    const char *code = nullptr;
    const char *vat = nullptr;
    const char *status = nullptr;
    const char *statusText = nullptr;
    bool withAddress = true;
    const char *street = nullptr;
    const char *place = nullptr;
    const char *postal = nullptr;
    const char *placeCode = nullptr;
    const char *adsId = nullptr;
    const char *fullAddress = nullptr;
};

// How the answer's envelope is written.
enum class Style {
    // keha with attributes and the register's type attributes, elements
    // unqualified: as the register answers.
    Plain,
    // Every element of the answer under a prefix of the producer's
    // namespace, keha and each item with attributes.
    Prefixed,
    // No attribute on any element, none prefixed.
    Bare,
};

// The envelope of an ettevotja_rekvisiidid answer: the request's echo, the
// companies and the count found (-1: as many as there are companies).
QByteArray SoapAnswer(const QList<Company> &companies, int found = -1, Style style = Style::Plain);
// A SOAP fault with the text.
QByteArray SoapFault(const QByteArray &faultString);

// Writes the three settings of the register into tolvarini.ini of the
// program folder: the SOAP address (base + kSoapPath), the producer
// namespace and the name completion's base. An empty base leaves the two
// addresses unset.
void WriteRegisterSettings(const QString &folder, const QString &base);

} // namespace registerstandin
