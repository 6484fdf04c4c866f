/*
 * Reads and writes the primitives of a description stream over a caller's QIODevice, with numbers
 * in little-endian order. On the reading side each primitive ends up in readExact, which hands
 * back the full byte count or throws EAruStreamError, so a caller never gets a partial value.
 * Neither class keeps any state but the device reference. The order of the calls is therefore the
 * format: a reader has to ask for the same primitives in the order they were written.
 */
#include "warehouse/reports/designed/aruannestream.h"

#include "common/shell/streamstring.h"
#include "platform/rtl/codepage.h"

#include <QStringDecoder>
#include <QtEndian>
#include <cstring>

namespace
{

QString brokenMessage()
{
    return QStringLiteral("Aruandekirjeldus on vigane või katkenud");
}

// A stored U+FEFF belongs to the text, not a mark to drop.
QString decodeText(const QByteArray &bytes)
{
    // Plain ASCII passes this test too, so the code page decides only for text whose bytes are not
    // valid UTF-8.
    if (rtl::isWellFormedUtf8(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return utf8.decode(bytes);
    }
    return rtl::ansiDecode(bytes);
}

} // namespace

qint64 AruStreamReader::remaining() const
{
    if (m_device.isSequential()) return -1;
    return m_device.size() - m_device.pos();
}

QByteArray AruStreamReader::readExact(qint64 size)
{
    const qint64 left = remaining();
    if (left >= 0 && size > left) throw EAruStreamError(brokenMessage());
    QByteArray bytes = m_device.read(size);
    // Needed besides the check above: a sequential device skips that one, and QIODevice::read may
    // return fewer bytes than asked, or none on an error.
    if (bytes.size() != size) throw EAruStreamError(brokenMessage());
    return bytes;
}

qint32 AruStreamReader::readInt()
{
    return qFromLittleEndian<qint32>(readExact(4).constData());
}

bool AruStreamReader::readFlag()
{
    return readExact(1).at(0) != 0;
}

double AruStreamReader::readDate()
{
    const quint64 bits = qFromLittleEndian<quint64>(readExact(8).constData());
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QString AruStreamReader::readText()
{
    const qint32 length = readInt();
    // Zero is a valid length and gives an empty text.
    if (length < 0 || length > kAruMaxTextBytes)
        throw EAruStreamError(
            QStringLiteral("Aruandekirjelduses on vigase pikkusega tekst (%1 baiti)").arg(length));
    return decodeText(readExact(length));
}

QByteArray AruStreamReader::readBytes(int size)
{
    return readExact(size);
}

qint32 AruStreamReader::readCount(qint32 max, qint64 minBytes, const QString &tooMany)
{
    const qint32 count = readInt();
    if (count < 0) throw EAruStreamError(brokenMessage());
    if (count > max) throw EAruStreamError(tooMany);
    const qint64 left = remaining();
    // Widened before multiplying so the product cannot overflow 32 bits. This is only a lower
    // bound: 10 elements of at least 8 bytes need 80 bytes left, and longer ones can still run out
    // later in readExact.
    if (left >= 0 && qint64(count) * minBytes > left) throw EAruStreamError(brokenMessage());
    return count;
}

void AruStreamWriter::writeInt(qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    m_device.write(bytes, 4);
}

void AruStreamWriter::writeFlag(bool value)
{
    const char byte = value ? 1 : 0;
    m_device.write(&byte, 1);
}

void AruStreamWriter::writeDate(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    qToLittleEndian(bits, bytes);
    m_device.write(bytes, 8);
}

void AruStreamWriter::writeText(const QString &text)
{
    WriteStreamString(m_device, text);
}

void AruStreamWriter::writeBytes(const QByteArray &bytes)
{
    m_device.write(bytes);
}
