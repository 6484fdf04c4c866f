#include "tests/support/lookups/lookupstandin.h"

#include "common/dbcore/inifiles.h"
#include "common/services/lookupservices.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <memory>

namespace lookupstandin
{

Answer Json(const QByteArray &body)
{
    Answer answer;
    answer.body = body;
    return answer;
}

Answer Xml(const QByteArray &body)
{
    Answer answer;
    answer.body = body;
    answer.contentType = "text/xml; charset=utf-8";
    return answer;
}

namespace
{

QList<std::pair<QString, QString>> pairsOf(const QByteArray &rawQuery)
{
    QList<std::pair<QString, QString>> pairs;
    if (rawQuery.isEmpty()) return pairs;
    for (const QByteArray &item : rawQuery.split('&')) {
        const qsizetype equals = item.indexOf('=');
        const QByteArray name = equals < 0 ? item : item.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : item.mid(equals + 1);
        pairs.append({ QUrl::fromPercentEncoding(name), QUrl::fromPercentEncoding(value) });
    }
    return pairs;
}

QByteArray response(const Answer &answer)
{
    return "HTTP/1.1 " + QByteArray::number(answer.status) + (answer.status < 300 ? " OK" : " Error")
        + "\r\nContent-Type: " + answer.contentType + "\r\nContent-Length: "
        + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body;
}

} // namespace

QStringList Request::values(const QString &name) const
{
    QStringList found;
    for (const auto &[key, value] : pairsOf(rawQuery))
        if (key == name) found << value;
    return found;
}

QString Request::value(const QString &name) const
{
    const QStringList found = values(name);
    return found.isEmpty() ? QString() : found.first();
}

QStringList Request::names() const
{
    QStringList names;
    for (const auto &pair : pairsOf(rawQuery))
        names << pair.first;
    return names;
}

LookupStandIn::LookupStandIn()
{
    start();
    m_ready.acquire();
}

LookupStandIn::~LookupStandIn()
{
    m_stop = true;
    wait();
}

QString LookupStandIn::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void LookupStandIn::setAnswer(const QByteArray &path, const Answer &answer)
{
    QMutexLocker lock(&m_mutex);
    m_answers[path] = answer;
}

QList<Request> LookupStandIn::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

QList<Request> LookupStandIn::requests(const QByteArray &path) const
{
    QList<Request> found;
    for (const Request &request : requests())
        if (request.path == path) found << request;
    return found;
}

void LookupStandIn::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
}

void LookupStandIn::run()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    m_port = server.serverPort();
    m_ready.release();
    while (!m_stop) {
        if (!server.waitForNewConnection(50)) continue;
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        serve(*socket);
        if (socket->state() != QAbstractSocket::UnconnectedState) {
            socket->disconnectFromHost();
            if (socket->state() != QAbstractSocket::UnconnectedState) socket->waitForDisconnected(2000);
        }
    }
}

void LookupStandIn::serve(QTcpSocket &socket)
{
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    while (!m_stop && !got.contains("\r\n\r\n") && clock.elapsed() < 30000) {
        if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(50)) got += socket.readAll();
        if (socket.state() == QAbstractSocket::UnconnectedState) return;
    }
    if (!got.contains("\r\n\r\n")) return;
    const QList<QByteArray> first = got.left(got.indexOf("\r\n")).split(' ');
    const QByteArray target = first.value(1);
    Request request;
    const qsizetype question = target.indexOf('?');
    request.path = question < 0 ? target : target.left(question);
    request.rawQuery = question < 0 ? QByteArray() : target.mid(question + 1);

    Answer answer;
    {
        QMutexLocker lock(&m_mutex);
        m_requests.append(request);
        auto recorded = m_answers.constFind(request.path);
        if (recorded != m_answers.constEnd()) {
            answer = *recorded;
        } else {
            answer.status = 404;
            answer.body = "no answer recorded for " + request.path;
        }
    }
    clock.restart();
    while (!m_stop && (answer.stall || clock.elapsed() < answer.delayMs)) {
        socket.waitForReadyRead(20);
        if (socket.state() == QAbstractSocket::UnconnectedState) return;
    }
    if (m_stop) return;
    socket.write(response(answer));
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(5000)) { }
}

void WriteServiceSettings(const QString &folder, const QString &base)
{
    TIniFile ini(folder + QStringLiteral("/") + IniFileName);
    for (const char *key : { services::kGazetteerUrlKey, services::kPostalCodeUrlKey,
             services::kNominatimUrlKey, services::kGoogleGeocodeUrlKey, services::kPensionRegistryUrlKey })
        ini.WriteString(IniSectionMain, QLatin1String(key), base);
}

} // namespace lookupstandin
