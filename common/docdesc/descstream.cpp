/*
 * Reads and writes the primitives of a description stream over a QIODevice that the caller owns
 * and keeps alive. Each typed read collects its bytes through ReadRaw and decodes them as
 * little-endian, while texts go through the shared stream string functions. Writing mirrors this,
 * so values must be read in the order they were written. Format errors leave through Fail, and
 * write errors as EAppError.
 */
#include "common/docdesc/descstream.h"

#include "common/shell/helperfun.h"

#include <QBuffer>
#include <QFileDevice>
#include <QtEndian>
#include <cstring>

QString WrongFileFormatText()
{
    return QStringLiteral("Wrong file format");
}

TDescStreamReader::TDescStreamReader(QIODevice &stream)
    : m_stream(stream)
{
}

qint64 TDescStreamReader::Position() const
{
    return m_stream.isSequential() ? 0 : m_stream.pos();
}

qint64 TDescStreamReader::Remaining() const
{
    return m_stream.bytesAvailable();
}

void TDescStreamReader::Fail() const
{
    throw EStreamFormatError(WrongFileFormatText(), Position());
}

void TDescStreamReader::ReadRaw(char *data, qint64 size)
{
    // Refuses a short stream before consuming a byte. A sequential device may still receive data,
    // so there only the loop below detects the end.
    if (!m_stream.isSequential() && size > Remaining()) Fail();
    qint64 got = 0;
    while (got < size) {
        const qint64 r = m_stream.read(data + got, size - got);
        // Zero counts as failure too, otherwise the loop would never end on an exhausted device.
        if (r <= 0) Fail();
        got += r;
    }
}

qint32 TDescStreamReader::ReadInt()
{
    char b[4];
    ReadRaw(b, 4);
    return qFromLittleEndian<qint32>(b);
}

bool TDescStreamReader::ReadFlag()
{
    char b;
    ReadRaw(&b, 1);
    return b != 0;
}

double TDescStreamReader::ReadDate()
{
    char b[8];
    ReadRaw(b, 8);
    const quint64 bits = qFromLittleEndian<quint64>(b);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QString TDescStreamReader::ReadText()
{
    if (!m_stream.isSequential()) {
        // Look at the count before the shared reader does, so that a damaged
        // one is refused with this format's own message.
        char b[4];
        if (m_stream.peek(b, 4) != 4) Fail();
        const qint32 count = qFromLittleEndian<qint32>(b);
        // The 4 count bytes are only peeked and still included in Remaining(). With 12 bytes left,
        // a count of 8 passes and 9 fails.
        if (count < 0 || count > Remaining() - 4) Fail();
    }
    QString text;
    try {
        ReadStreamString(m_stream, text);
    } catch (const EStreamFormatError &) {
        Fail();
    }
    return text;
}

qint32 TDescStreamReader::ReadCount(qint64 minElementSize)
{
    const qint32 count = ReadInt();
    if (count < 0) Fail();
    // Dividing avoids the overflow a multiplication could cause. With 20 bytes left and elements
    // of at least 8, a count of 2 passes and 3 fails.
    if (!m_stream.isSequential() && minElementSize > 0 && qint64(count) > Remaining() / minElementSize)
        Fail();
    return count;
}

TDescStreamWriter::TDescStreamWriter(QIODevice &stream)
    : m_stream(stream)
{
}

void TDescStreamWriter::WriteRaw(const char *data, qint64 size)
{
    if (m_stream.write(data, size) != size)
        throw EAppError(QStringLiteral("Stream write error: %1").arg(m_stream.errorString()));
}

void TDescStreamWriter::WriteInt(qint32 value)
{
    char b[4];
    qToLittleEndian<qint32>(value, b);
    WriteRaw(b, 4);
}

void TDescStreamWriter::WriteFlag(bool value)
{
    const char b = value ? 1 : 0;
    WriteRaw(&b, 1);
}

void TDescStreamWriter::WriteDate(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    char b[8];
    qToLittleEndian<quint64>(bits, b);
    WriteRaw(b, 8);
}

void TDescStreamWriter::WriteText(const QString &text)
{
    WriteStreamString(m_stream, text);
}

void TruncateDescStream(QIODevice &stream)
{
    if (auto *buffer = qobject_cast<QBuffer *>(&stream)) {
        buffer->seek(0);
        buffer->buffer().clear();
        buffer->seek(0);
        return;
    }
    if (auto *file = qobject_cast<QFileDevice *>(&stream)) {
        if (!file->resize(0))
            throw EAppError(QStringLiteral("Stream write error: %1").arg(file->errorString()));
        file->seek(0);
        return;
    }
    // Only rewinds; existing content stays.
    if (!stream.isSequential()) stream.seek(0);
}
