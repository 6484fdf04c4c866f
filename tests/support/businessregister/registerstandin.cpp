#include "tests/support/businessregister/registerstandin.h"

#include "common/businessregister/ariregapi.h"
#include "common/businessregister/ariregcompleter.h"
#include "common/dbcore/inifiles.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <memory>

namespace registerstandin
{

Answer Json(const QByteArray &body)
{
    Answer answer;
    answer.body = body;
    answer.contentType = "application/json; charset=utf-8";
    return answer;
}

Answer Soap(const QByteArray &envelope, int status)
{
    Answer answer;
    answer.body = envelope;
    answer.status = status;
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

QByteArray head(const Answer &answer, bool withLength)
{
    QByteArray text = "HTTP/1.1 " + QByteArray::number(answer.status)
        + (answer.status < 300 ? " OK" : " Error") + "\r\nContent-Type: " + answer.contentType + "\r\n";
    if (withLength) text += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    return text + "Connection: close\r\n\r\n";
}

qsizetype contentLength(const QByteArray &headers)
{
    for (const QByteArray &line : headers.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.toLower().startsWith("content-length:")) return trimmed.mid(15).trimmed().toLongLong();
    }
    return 0;
}

QByteArray element(const QByteArray &prefix, const char *name, const char *value)
{
    if (!value) return QByteArray();
    QByteArray text = QByteArray(value).replace('&', "&amp;").replace('<', "&lt;");
    return "<" + prefix + name + ">" + text + "</" + prefix + name + ">";
}

} // namespace

QString Request::value(const QString &name) const
{
    for (const auto &[key, value] : pairsOf(rawQuery))
        if (key == name) return value;
    return QString();
}

QStringList Request::names() const
{
    QStringList names;
    for (const auto &pair : pairsOf(rawQuery))
        names << pair.first;
    return names;
}

RegisterStandIn::RegisterStandIn()
{
    start();
    m_ready.acquire();
}

RegisterStandIn::~RegisterStandIn()
{
    m_stop = true;
    wait();
}

QString RegisterStandIn::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void RegisterStandIn::setAnswer(const QByteArray &path, const Answer &answer)
{
    QMutexLocker lock(&m_mutex);
    m_answers[path] = answer;
}

QList<Request> RegisterStandIn::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

QList<Request> RegisterStandIn::requests(const QByteArray &path) const
{
    QList<Request> found;
    for (const Request &request : requests())
        if (request.path == path) found << request;
    return found;
}

void RegisterStandIn::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
}

void RegisterStandIn::run()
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

void RegisterStandIn::serve(QTcpSocket &socket)
{
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    const auto readSome = [&] {
        if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(50)) got += socket.readAll();
        return socket.state() != QAbstractSocket::UnconnectedState;
    };
    while (!m_stop && !got.contains("\r\n\r\n") && clock.elapsed() < 30000)
        if (!readSome()) return;
    const qsizetype end = got.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QByteArray headers = got.left(end + 2);
    const qsizetype length = contentLength(headers);
    while (!m_stop && got.size() < end + 4 + length && clock.elapsed() < 30000)
        if (!readSome()) return;

    const QList<QByteArray> first = headers.left(headers.indexOf("\r\n")).split(' ');
    const QByteArray target = first.value(1);
    Request request;
    request.method = first.value(0);
    const qsizetype question = target.indexOf('?');
    request.path = question < 0 ? target : target.left(question);
    request.rawQuery = question < 0 ? QByteArray() : target.mid(question + 1);
    request.headers = headers.mid(headers.indexOf("\r\n") + 2);
    request.body = got.mid(end + 4, length);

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
    if (answer.streamBytes > 0) {
        socket.write(head(answer, false));
        const QByteArray chunk(256 * 1024, 'x');
        for (qint64 sent = 0; sent < answer.streamBytes && !m_stop; sent += chunk.size()) {
            socket.write(chunk);
            while (socket.bytesToWrite() > 0 && socket.state() == QAbstractSocket::ConnectedState)
                socket.waitForBytesWritten(1000);
            if (socket.state() != QAbstractSocket::ConnectedState) return;
        }
        return;
    }
    socket.write(head(answer, true) + answer.body);
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(5000)) { }
}

QByteArray SoapAnswer(const QList<Company> &companies, int found, Style style)
{
    const bool prefixed = style == Style::Prefixed;
    const QByteArray p = prefixed ? "ns:" : "";
    QByteArray items;
    for (const Company &c : companies) {
        QByteArray item = element(p, "nimi", c.name) + element(p, "ariregistri_kood", c.code)
            + element(p, "kmkr_nr", c.vat) + element(p, "ettevotja_staatus", c.status)
            + element(p, "ettevotja_staatus_tekstina", c.statusText);
        if (c.withAddress)
            item += "<" + p + "ettevotja_aadress>" + element(p, "asukoht_ettevotja_aadressis", c.street)
                + element(p, "asukoha_ehak_kood", c.placeCode) + element(p, "asukoha_ehak_tekstina", c.place)
                + element(p, "indeks_ettevotja_aadressis", c.postal) + element(p, "ads_adr_id", c.adsId)
                + element(p, "ads_normaliseeritud_taisaadress", c.fullAddress) + "</" + p
                + "ettevotja_aadress>";
        item += element(p, "info_kohustuse_taitmise_kohta", "true") + element(p, "maksuvola_info", "false");
        items += "<" + p + (prefixed ? "item xsi:type=\"ns:rekvisiidid_ettevote\">" : "item>") + item + "</"
            + p + "item>";
    }
    const QByteArray count = QByteArray::number(found < 0 ? companies.size() : found);
    const QByteArray kehaOpen = style == Style::Bare
        ? QByteArray("<keha>")
        : "<" + p + "keha xsi:type=\"ns:ettevotja_rekvisiidid_vastus\">";
    const QByteArray kehaClose = "</" + p + "keha>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:ns=\""
        + QByteArray(kProducerNamespace)
        + "\">\n <SOAP-ENV:Body>\n  <ns:ettevotja_rekvisiidid_response>\n   <" + p + "paring><" + p
        + "ariregistri_kood>1</" + p + "ariregistri_kood></" + p + "paring>\n   " + kehaOpen + "<" + p
        + "ettevotjad>" + items + "</" + p + "ettevotjad><" + p + "leitud_ettevotjate_arv>" + count + "</" + p
        + "leitud_ettevotjate_arv>" + kehaClose
        + "\n  </ns:ettevotja_rekvisiidid_response>\n </SOAP-ENV:Body>\n</SOAP-ENV:Envelope>\n";
}

QByteArray SoapFault(const QByteArray &faultString)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
           "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>"
        + faultString + "</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

void WriteRegisterSettings(const QString &folder, const QString &base)
{
    TIniFile ini(folder + QStringLiteral("/") + IniFileName);
    ini.WriteString(
        IniSectionMain, IniKeyAriregisterURL, base.isEmpty() ? QString() : base + QLatin1String(kSoapPath));
    ini.WriteString(IniSectionMain, IniKeyAriregisterNimeruum, QLatin1String(kProducerNamespace));
    ini.WriteString(IniSectionMain, IniKeyAriregisterNimeotsinguURL, base);
}

} // namespace registerstandin
