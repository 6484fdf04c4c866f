/*
 * Runs a small HTTP or HTTPS server on its own thread, and turns XML into short strings that tests
 * can compare. The constructor returns once run() has a port; run() then takes connections in
 * turn, and serve() reads one request, records it and sends the answer that setAnswer() stored
 * under its operation name. The test's thread and the server's thread share the answers and the
 * recorded requests, so both reach them under m_mutex. Shape() and BodyShape() need no server:
 * they parse the XML and hand it to the recursive shapeOf().
 */
#include "tests/support/operator/operatorstandin.h"

#include "common/einvoiceop/erpdataexchange.h"
#include "tests/support/testsupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstring>
#include <memory>

namespace operatorstandin
{

// The content goes in as it is, so its text must already be escaped.
QByteArray Envelope(const QByteArray &bodyContent)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                      "<soap:Envelope xmlns:soap=\"")
        + erp::kSoapNamespace + "\" xmlns:erp=\"" + erp::kOperatorNamespace + "\" xmlns:ei=\""
        + erp::kEInvoiceNamespace + "\" xmlns:xsi=\"" + erp::kXsiNamespace + "\"><soap:Body>" + bodyContent
        + "</soap:Body></soap:Envelope>";
}

Answer Reply(const QByteArray &bodyContent)
{
    Answer answer;
    answer.body = Envelope(bodyContent);
    return answer;
}

Answer Fault(const QString &text)
{
    // The text may hold < or &, which would otherwise break the envelope's XML.
    QString escaped = text.toHtmlEscaped();
    Answer answer;
    answer.status = 500;
    answer.body = Envelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>" + escaped.toUtf8()
        + "</faultstring></soap:Fault>");
    return answer;
}

namespace
{

// "erp" for "erp:Item", empty for "Item".
std::string prefixOf(const char *name)
{
    const char *colon = std::strchr(name, ':');
    return colon ? std::string(name, size_t(colon - name)) : std::string();
}

std::string localOf(const char *name)
{
    const char *colon = std::strchr(name, ':');
    return colon ? std::string(colon + 1) : std::string(name);
}

// Searches from the element outwards, as XML scopes prefixes: the nearest declaration wins. An
// undeclared prefix and an empty declaration (xmlns="") both give an empty string; a namespace
// other than the four known ones appears in full in braces.
QString namespaceShort(pugi::xml_node element, const std::string &prefix)
{
    const std::string declaration = prefix.empty() ? std::string("xmlns") : "xmlns:" + prefix;
    std::string uri;
    for (pugi::xml_node n = element; n && n.type() == pugi::node_element; n = n.parent())
        if (pugi::xml_attribute a = n.attribute(declaration.c_str())) {
            uri = a.value();
            break;
        }
    if (uri.empty()) return QString();
    if (uri == erp::kOperatorNamespace) return QStringLiteral("op");
    if (uri == erp::kEInvoiceNamespace) return QStringLiteral("ei");
    if (uri == erp::kXsiNamespace) return QStringLiteral("xsi");
    if (uri == erp::kSoapNamespace) return QStringLiteral("soap");
    return QStringLiteral("{%1}").arg(QString::fromStdString(uri));
}

// Builds the string depth first. An element erp:A in the operator's namespace with the attributes
// b="2" a="1" and the text x gives op:A[a="1" b="2"]"x", or A[a="1" b="2"]"x" without namespaces.
QString shapeOf(pugi::xml_node element, bool withNamespaces)
{
    auto named = [&](const char *name, bool attribute) {
        const std::string prefix = prefixOf(name);
        // An unprefixed attribute is in no namespace.
        const QString ns = attribute && prefix.empty() ? QString() : namespaceShort(element, prefix);
        const QString local = QString::fromStdString(localOf(name));
        return ns.isEmpty() ? local : ns + QLatin1Char(':') + local;
    };
    QString shape
        = withNamespaces ? named(element.name(), false) : QString::fromStdString(localOf(element.name()));
    QStringList attributes;
    for (pugi::xml_attribute a : element.attributes()) {
        const std::string name = a.name();
        // Declarations are left out, so texts that use different prefixes for the same namespaces
        // get the same shape.
        if (name == "xmlns" || name.rfind("xmlns:", 0) == 0) continue;
        const QString qualified = named(a.name(), true);
        // Tests the resolved name, not the written one, as the sender may bind another prefix to
        // the schema instance namespace.
        if (!withNamespaces && qualified.startsWith(QLatin1String("xsi:"))) continue;
        attributes.append((withNamespaces ? qualified : QString::fromStdString(localOf(a.name()))) + "=\""
            + QString::fromUtf8(a.value()) + '"');
    }
    // Attribute order means nothing in XML, so it must not make two shapes differ.
    attributes.sort();
    if (!attributes.isEmpty()) shape += '[' + attributes.join(' ') + ']';
    QString text;
    QStringList children;
    // Text pieces are joined and the children follow them in document order, so mixed content
    // loses its positions: text a, child b, text c give "ac"{b}.
    for (pugi::xml_node n : element.children()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += QString::fromUtf8(n.value());
        if (n.type() == pugi::node_element) children.append(shapeOf(n, withNamespaces));
    }
    if (!text.isEmpty()) shape += '"' + text + '"';
    if (!children.isEmpty()) shape += '{' + children.join(' ') + '}';
    return shape;
}

pugi::xml_node childOf(pugi::xml_node parent, const char *local)
{
    for (pugi::xml_node n : parent.children())
        if (n.type() == pugi::node_element && localOf(n.name()) == local) return n;
    return pugi::xml_node();
}

} // namespace

QString Shape(const QByteArray &xml, bool withNamespaces)
{
    // The extra flag keeps whitespace that is an element's whole content, so a value of one blank
    // differs from an empty element; indentation between elements is still dropped.
    pugi::xml_document document;
    if (!document.load_buffer(
            xml.constData(), size_t(xml.size()), pugi::parse_default | pugi::parse_ws_pcdata_single))
        return QStringLiteral("(no XML)");
    return shapeOf(document.document_element(), withNamespaces);
}

QString BodyShape(const QByteArray &envelope)
{
    pugi::xml_document document;
    if (!document.load_buffer(envelope.constData(), size_t(envelope.size())))
        return QStringLiteral("(no XML)");
    // Found by its local name, whatever prefix the sender chose for the envelope.
    pugi::xml_node body = childOf(document.document_element(), "Body");
    if (!body) return QStringLiteral("(no body)");
    QStringList elements;
    for (pugi::xml_node n : body.children())
        if (n.type() == pugi::node_element) elements.append(shapeOf(n, true));
    return elements.join(' ');
}

QByteArray Request::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
    return QByteArray();
}

OperatorStandIn::OperatorStandIn(bool tls)
    : m_tls(tls)
{
    // The semaphore holds the constructor until run() has set m_port, so url() has the port from
    // the first call.
    start();
    m_ready.acquire();
}

OperatorStandIn::~OperatorStandIn()
{
    // The loops of run() and serve() test this flag between short waits. The thread must have
    // ended before the members it uses are destroyed.
    m_stop = true;
    wait();
}

QString OperatorStandIn::url(const QString &scheme) const
{
    return QStringLiteral("%1://127.0.0.1:%2/erp/").arg(scheme).arg(m_port);
}

void OperatorStandIn::setAnswer(const QString &operation, const Answer &answer)
{
    // The answer stays in force for later requests of the operation until another replaces it; a
    // request already being answered keeps its copy.
    QMutexLocker lock(&m_mutex);
    m_answers[operation] = answer;
}

QList<Request> OperatorStandIn::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

Request OperatorStandIn::last(const QString &operation) const
{
    QMutexLocker lock(&m_mutex);
    for (auto r = m_requests.crbegin(); r != m_requests.crend(); ++r)
        if (r->operation == operation) return *r;
    // ADD_FAILURE marks the test as failed without leaving it, so the caller goes on with an empty
    // request.
    ADD_FAILURE() << "the stand-in got no request of " << operation.toStdString();
    return Request();
}

namespace
{

// Connections that start with the server's side of a TLS handshake.
class TlsServer : public QTcpServer
{
public:
    TlsServer()
        : m_certificate(
            testsupport::readAll(testsupport::fixturePath(QStringLiteral("operator/standin-cert.pem"))))
        , m_key(testsupport::readAll(testsupport::fixturePath(QStringLiteral("operator/standin-key.pem"))),
              QSsl::Rsa)
    {
    }

protected:
    // Replaces Qt's default, which would queue a plain QTcpSocket. The certificate and key must be
    // set before the handshake starts; run() then waits for its end.
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        addPendingConnection(socket);
        socket->startServerEncryption();
    }

private:
    QSslCertificate m_certificate;
    QSslKey m_key;
};

} // namespace

void OperatorStandIn::run()
{
    // Made here and not in the constructor, so that the server and its sockets belong to this
    // thread.
    std::unique_ptr<QTcpServer> server(m_tls ? new TlsServer : new QTcpServer);
    server->listen(QHostAddress::LocalHost, 0);
    m_port = server->serverPort();
    m_ready.release();
    while (!m_stop) {
        // The short wait lets the loop notice m_stop while no client comes.
        if (!server->waitForNewConnection(50)) continue;
        std::unique_ptr<QTcpSocket> socket(server->nextPendingConnection());
        // A client that refuses the certificate ends here.
        if (m_tls && !static_cast<QSslSocket &>(*socket).waitForEncrypted(5000)) continue;
        serve(*socket);
        if (socket->state() != QAbstractSocket::UnconnectedState) {
            socket->disconnectFromHost();
            // The state is read again because disconnectFromHost() may already have closed the
            // socket, which leaves nothing to wait for.
            if (socket->state() != QAbstractSocket::UnconnectedState) socket->waitForDisconnected(2000);
        }
    }
}

namespace
{

QByteArray response(int status, const QByteArray &body)
{
    return "HTTP/1.1 " + QByteArray::number(status) + (status < 300 ? " OK" : " Error")
        + "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

// Takes the first element after the Body tag without its prefix: erp:BuyInvoiceExportRequest gives
// "BuyInvoiceExport". A closing tag cannot match, as its slash is no letter, so an empty Body
// falls to the default name.
QString operationOf(const QByteArray &body)
{
    static const QRegularExpression first(
        QStringLiteral(R"(Body[^>]*>\s*<([A-Za-z_][\w.-]*:)?([A-Za-z_][\w.-]*))"));
    const QRegularExpressionMatch m = first.match(QString::fromUtf8(body));
    if (!m.hasMatch()) return QStringLiteral("BuyInvoices");
    QString name = m.captured(2);
    if (name.endsWith(QLatin1String("Request"))) name.chop(7);
    return name;
}

} // namespace

void OperatorStandIn::serve(QTcpSocket &socket)
{
    // The head, then as much body as it announces.
    QByteArray got;
    qsizetype headEnd = -1;
    QElapsedTimer clock;
    clock.start();
    // A client that never completes the head is given up after 30 seconds, and the 50 ms waits
    // keep m_stop in view.
    while (!m_stop && headEnd < 0 && clock.elapsed() < 30000) {
        if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(50)) got += socket.readAll();
        // Not HTTP (a TLS greeting, say): refused at once.
        if (!got.isEmpty() && !(got[0] >= 'A' && got[0] <= 'Z')) {
            socket.write(response(400, QByteArray()));
            socket.waitForBytesWritten(2000);
            return;
        }
        if (socket.state() == QAbstractSocket::UnconnectedState) return;
        headEnd = got.indexOf("\r\n\r\n");
    }
    if (headEnd < 0) return;
    Request request;
    const QList<QByteArray> lines = got.left(headEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.append({ lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed() });
    }
    // Such a client may hold its body back until this interim reply comes, while the loop below
    // waits for that body.
    if (request.header("Expect").toLower() == "100-continue") {
        socket.write("HTTP/1.1 100 Continue\r\n\r\n");
        socket.waitForBytesWritten(2000);
    }
    // Without the header this is 0, and the body is what arrived together with the head.
    const qsizetype length = request.header("Content-Length").toLongLong();
    request.body = got.mid(headEnd + 4);
    while (!m_stop && request.body.size() < length && socket.state() != QAbstractSocket::UnconnectedState)
        if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(50)) request.body += socket.readAll();
    request.operation = operationOf(request.body);

    Answer answer;
    {
        // Recorded before the delay or stall, so requests() shows the request while its client
        // still waits. Copying the answer leaves the lock free during that wait.
        QMutexLocker lock(&m_mutex);
        m_requests.append(request);
        auto recorded = m_answers.constFind(request.operation);
        answer = recorded != m_answers.constEnd()
            ? *recorded
            : Fault(QStringLiteral("No answer recorded for %1").arg(request.operation));
    }
    clock.restart();
    while (!m_stop && (answer.stall || clock.elapsed() < answer.delayMs)) {
        socket.waitForReadyRead(20);
        if (socket.state() == QAbstractSocket::UnconnectedState) return;
    }
    if (m_stop) return;
    socket.write(response(answer.status, answer.body));
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(5000)) { }
}

} // namespace operatorstandin
