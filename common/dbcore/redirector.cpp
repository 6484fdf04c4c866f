#include "common/dbcore/redirector.h"

#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QtEndian>

namespace
{

// Only the main thread connects to databases, but each thread keeps its own
// number as the redirector expects of a client.
thread_local qint32 t_handshakeNumber = 0;

quint16 low16(qint32 value)
{
    return quint16(quint32(value) & 0xFFFFu);
}

quint8 highByte(quint16 key)
{
    return quint8(key >> 8);
}

quint16 nextKey(quint16 key, ushort outputChar)
{
    return quint16(
        (quint32(key) + (outputChar & 0xFFu)) * redirector::CipherMultiplier + redirector::CipherAddend);
}

} // namespace

// --- the record -------------------------------------------------------------------

QByteArray TSignatureReq2::toBytes() const
{
    QByteArray bytes(Size, '\0');
    qToLittleEndian<qint32>(iSignature, bytes.data());
    qToLittleEndian<qint32>(iRandom, bytes.data() + 4);
    qToLittleEndian<qint32>(iSessionId, bytes.data() + 8);
    return bytes;
}

bool TSignatureReq2::fromBytes(const QByteArray &bytes, TSignatureReq2 &record)
{
    if (bytes.size() < Size) return false;
    record.iSignature = qFromLittleEndian<qint32>(bytes.constData());
    record.iRandom = qFromLittleEndian<qint32>(bytes.constData() + 4);
    record.iSessionId = qFromLittleEndian<qint32>(bytes.constData() + 8);
    return true;
}

// --- the scheme ---------------------------------------------------------------------

qint32 redirector::handshakeNumber()
{
    return t_handshakeNumber;
}

void redirector::setHandshakeNumber(qint32 number)
{
    t_handshakeNumber = number;
}

TSignatureReq2 CreateTolvar2Signature(qint32 handshakeNumber)
{
    TSignatureReq2 request;
    request.iRandom = QRandomGenerator::global()->bounded(redirector::RandomLow, redirector::RandomHigh);
    request.iSignature = qint32(quint32(request.iRandom) - redirector::RequestSignature);
    request.iSessionId = handshakeNumber;
    return request;
}

bool redirector::IsValidRequest(const TSignatureReq2 &request)
{
    return quint32(request.iRandom) - quint32(request.iSignature) == RequestSignature;
}

TSignatureReq2 redirector::MakeReply(
    const TSignatureReq2 &request, quint16 key, qint32 handshakeNumber, qint32 random)
{
    TSignatureReq2 reply;
    reply.iRandom = random;
    reply.iSignature = qint32(quint32(key) - quint32(request.iRandom) + quint32(random));
    reply.iSessionId = qint32(quint32(handshakeNumber) - quint32(request.iRandom));
    return reply;
}

QString Encrypt(const QString &text, quint16 key)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const quint8 combined = quint8(c.unicode() & 0xFFu) ^ highByte(key);
        const QChar written = combined != 0 ? QChar(ushort(combined)) : c;
        out.append(written);
        key = nextKey(key, written.unicode());
    }
    return out;
}

QString redirector::Decrypt(const QString &text, quint16 key)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const quint8 plain = quint8(c.unicode() & 0xFFu) ^ highByte(key);
        // A character equal to the key's high byte went through unchanged.
        out.append(plain != 0 ? QChar(ushort(plain)) : c);
        key = nextKey(key, c.unicode());
    }
    return out;
}

QString DoEncodeTolvar2DbName_Int(const QString &text, quint16 key)
{
    if (key == 0) key = redirector::DefaultKey;
    // One character per UTF-8 byte: the cipher works on bytes, and a path
    // with letters beyond Latin-1 must arrive whole.
    const QString enciphered = Encrypt(QString::fromLatin1(text.toUtf8()), key);
    QString out;
    out.reserve(enciphered.size() * 3);
    for (const QChar c : enciphered)
        out += QLatin1Char('#')
            + QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    return out;
}

bool redirector::DecodeDbName(const QString &encoded, quint16 key, QString &path)
{
    if (key == 0) key = DefaultKey;
    if (!encoded.isEmpty() && !encoded.startsWith(QLatin1Char('#'))) return false;
    QString enciphered;
    const QStringList parts = encoded.split(QLatin1Char('#'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        bool ok = false;
        const uint code = part.toUInt(&ok, 16);
        if (!ok || code > 0xFFFFu) return false;
        enciphered.append(QChar(ushort(code)));
    }
    path = QString::fromUtf8(Decrypt(enciphered, key).toLatin1());
    return true;
}

QString DoEncodeTolvar2DbName(const QString &path, const QString &server)
{
    QString host = server;
    int port = redirector::DefaultPort;
    const int slash = server.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        host = server.left(slash);
        bool ok = false;
        port = server.mid(slash + 1).trimmed().toInt(&ok);
        if (!ok || port <= 0 || port > 65535) return path;
    }

    QTcpSocket socket;
    socket.connectToHost(host, quint16(port));
    if (!socket.waitForConnected(redirector::ConnectTimeoutMs)) return path;

    const TSignatureReq2 request = CreateTolvar2Signature(redirector::handshakeNumber());
    QDeadlineTimer deadline(redirector::ReadTimeoutMs);
    const QByteArray bytes = request.toBytes();
    if (socket.write(bytes) != bytes.size()) return path;
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) return path;

    QByteArray answer;
    while (answer.size() < TSignatureReq2::Size) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(deadline.remainingTime())))
            return path;
        answer += socket.read(TSignatureReq2::Size - answer.size());
    }
    TSignatureReq2 reply;
    TSignatureReq2::fromBytes(answer, reply);

    const quint16 key = quint16(low16(reply.iSignature) - low16(reply.iRandom) + low16(request.iRandom));
    const qint32 number = qint32(quint32(request.iRandom) + quint32(reply.iSessionId));
    redirector::setHandshakeNumber(number);
    socket.disconnectFromHost();
    return DoEncodeTolvar2DbName_Int(path, key) + QLatin1Char(' ') + QString::number(number);
}

QString TdmMainData::GetConnectDbName(const QString &databasePath)
{
    TIniFile ini(GetIniFileName());
    if (ini.ReadInteger(IniSectionMain, IniKeyEncodedDbNames, 1) > 0)
        return DoEncodeTolvar2DbName(databasePath, MainServer);
    return databasePath;
}
