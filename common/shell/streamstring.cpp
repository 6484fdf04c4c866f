/*
 * Stores texts in a stream as a four-byte little-endian byte count followed by UTF-8, and reads
 * them back, taking bytes that are not valid UTF-8 as the ANSI code page. String lists travel the
 * same way, joined into one text with CRLF after each line. The rest are text helpers: one-based
 * search, tag expansion built on it, replacing, and path and case functions. A damaged length or a
 * stream that ends early raises EStreamFormatError with the position where the text began.
 */
#include "common/shell/streamstring.h"

#include "platform/rtl/codepage.h"

#include <QStringDecoder>
#include <QtEndian>
#include <limits>

namespace
{

// One read may deliver less than asked for, so it loops until size is reached. Nothing read or an
// error ends it with an exception; start serves only the message and the exception's position.
void readExactly(QIODevice &stream, char *data, qint64 size, qint64 start, const char *what)
{
    qint64 got = 0;
    while (got < size) {
        const qint64 r = stream.read(data + got, size - got);
        if (r <= 0)
            throw EStreamFormatError(QStringLiteral("Stream read error: the stream ends inside the %1 of the "
                                                    "text at position %2 (%3 of %4 bytes)")
                                         .arg(QLatin1String(what))
                                         .arg(start)
                                         .arg(got)
                                         .arg(size),
                start);
        got += r;
    }
}

// Reads and discards instead of seeking, so it also works on sequential devices. 10000 bytes go as
// 4096, 4096 and 1808.
void skipExactly(QIODevice &stream, qint64 size, qint64 start)
{
    char buffer[4096];
    while (size > 0) {
        const qint64 chunk = qMin<qint64>(size, sizeof buffer);
        readExactly(stream, buffer, chunk, start, "text");
        size -= chunk;
    }
}

bool hasHighByte(const QByteArray &bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// A text cut at the caller's maximum may end inside a UTF-8 sequence; that
// broken tail would otherwise make the whole text read as 8-bit.
QByteArray dropCutUtf8Tail(const QByteArray &bytes)
{
    if (rtl::isWellFormedUtf8(bytes)) return bytes;
    // A UTF-8 character has at most four bytes, so a cut one leaves at most three behind.
    for (int cut = 1; cut <= 3 && cut <= bytes.size(); ++cut) {
        // An ASCII byte cannot belong to a broken sequence, so cutting further would lose real
        // text.
        if (static_cast<unsigned char>(bytes.at(bytes.size() - cut)) < 0x80) break;
        QByteArray head = bytes.left(bytes.size() - cut);
        // The shorter text must still hold a high byte, as proof that it is UTF-8. "abc" with a
        // lone C3 after it stays whole and is read as ANSI.
        if (hasHighByte(head) && rtl::isWellFormedUtf8(head)) return head;
    }
    return bytes;
}

// A stored U+FEFF is part of the text the writer was given, not a mark to
// drop (QString::fromUtf8 would drop it at the start).
// Plain ASCII reads alike in UTF-8 and in every ANSI code page; most texts of
// a stored description are, and a description is read again for every entry
// a run posts, where a code-page converter opened for each text cost more
// than the rest of the reading.
QString decodeStored(const QByteArray &bytes)
{
    // Empty, as the converter gives it: empty but not null.
    if (bytes.isEmpty()) return QString(QLatin1String(""));
    if (!hasHighByte(bytes)) return QString::fromLatin1(bytes);
    if (rtl::isWellFormedUtf8(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return utf8.decode(bytes);
    }
    return rtl::ansiDecode(bytes);
}

} // namespace

EStreamFormatError::EStreamFormatError(const QString &message, qint64 position)
    : EAppError(message)
    , m_position(position)
{
}

void WriteStreamString(QIODevice &stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // The limit applies to the encoded bytes, not the characters, and is checked before anything
    // is written. "õ" is stored with length 2.
    if (bytes.size() > std::numeric_limits<qint32>::max())
        throw EAppError(QStringLiteral("Stream write error: text too long"));
    char head[4];
    qToLittleEndian<qint32>(qint32(bytes.size()), head);
    if (stream.write(head, 4) != 4 || stream.write(bytes) != bytes.size())
        throw EAppError(QStringLiteral("Stream write error: %1").arg(stream.errorString()));
}

bool ReadStreamString(QIODevice &stream, QString &text, qint32 maxLength, qint32 expectedLength)
{
    // A sequential device has no position, so its errors report 0.
    const qint64 start = stream.isSequential() ? 0 : stream.pos();
    char head[4];
    readExactly(stream, head, 4, start, "length");
    const qint32 count = qFromLittleEndian<qint32>(head);
    // On a mismatch only the four length bytes have been consumed and text is unchanged; the
    // caller must deal with the stream's position.
    if (expectedLength > 0 && count != expectedLength) return false;
    if (count < 0)
        throw EStreamFormatError(
            QStringLiteral("Stream read error: negative text length %1 at position %2").arg(count).arg(start),
            start);
    // The cap guards the allocation below. With a maxLength it is not needed, since no more than
    // maxLength bytes are allocated.
    if (maxLength <= 0 && count > kStreamStringCap)
        throw EStreamFormatError(
            QStringLiteral("Stream read error: text length %1 at position %2 exceeds %3 bytes")
                .arg(count)
                .arg(start)
                .arg(kStreamStringCap),
            start);
    // A sequential device reports only what has arrived so far, so there a short stream is noticed
    // by readExactly instead.
    if (!stream.isSequential() && count > stream.bytesAvailable())
        throw EStreamFormatError(
            QStringLiteral("Stream read error: text length %1 at position %2 runs past the "
                           "end of the stream (%3 bytes left)")
                .arg(count)
                .arg(start)
                .arg(stream.bytesAvailable()),
            start);

    const qint32 take = (maxLength > 0 && count > maxLength) ? maxLength : count;
    QByteArray bytes(take, Qt::Uninitialized);
    readExactly(stream, bytes.data(), take, start, "text");
    // Leaves the stream at the next entry even when the text was cut: with count 10 and maxLength
    // 4, four bytes are kept and six skipped.
    if (take < count) skipExactly(stream, qint64(count) - take, start);

    // The text ends at its first zero byte, though all its bytes are consumed. The cut tail then
    // lies beyond that end and needs no repair.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    else if (take < count)
        bytes = dropCutUtf8Tail(bytes);
    text = decodeStored(bytes);
    return true;
}

// The last line gets its CRLF too, so a list of one empty line gives "\r\n" and differs from an
// empty list.
QString StringListText(const QStringList &list)
{
    QString text;
    for (const QString &line : list) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

QStringList StringListFromText(const QString &text)
{
    QStringList list;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        qsizetype j = i;
        while (j < n && text.at(j) != QLatin1Char('\r') && text.at(j) != QLatin1Char('\n'))
            ++j;
        list << text.mid(i, j - i);
        // Takes CRLF, a lone CR or a lone LF as one line end. A break at the very end adds no
        // empty line, which makes this the reverse of StringListText for lines without breaks of
        // their own.
        if (j < n && text.at(j) == QLatin1Char('\r')) ++j;
        if (j < n && text.at(j) == QLatin1Char('\n')) ++j;
        i = j;
    }
    return list;
}

void WriteStringListToStream(QIODevice &stream, const QStringList &list)
{
    WriteStreamString(stream, StringListText(list));
}

void ReadStringListFromStream(QIODevice &stream, QStringList &list, qint32 maxLength)
{
    QString text;
    ReadStreamString(stream, text, maxLength, 0);
    list = StringListFromText(text);
}

// Positions count from 1 and 0 means not found: looking for "abc" in "abcabc" from 2 gives 4. A
// start below 1 counts as 1, and an empty pattern is never found.
qsizetype PosFrom(const QString &text, qsizetype start, const QString &pattern)
{
    if (pattern.isEmpty()) return 0;
    const qsizetype at = text.indexOf(pattern, qMax<qsizetype>(start, 1) - 1, Qt::CaseSensitive);
    return at < 0 ? 0 : at + 1;
}

// With delimiters "<#" and "#>", "a<#x#>b" has open 2 and close 5, so the tag is "x" and the
// search goes on at 7. Values are not searched for further tags.
QString ExpandTags(const QString &text, const TagFunction &tagFunction, const QString &openDelimiter,
    const QString &closeDelimiter)
{
    QString result;
    qsizetype literalStart = 1;
    for (;;) {
        const qsizetype open = PosFrom(text, literalStart, openDelimiter);
        if (open == 0) {
            result += text.mid(literalStart - 1);
            return result;
        }
        result += text.mid(literalStart - 1, open - literalStart);
        // Searched from the opening delimiter itself, so in "<#>" one "#"
        // serves both delimiters.
        const qsizetype close = PosFrom(text, open, closeDelimiter);
        if (close == 0) throw EAppError(QStringLiteral("Tag end expected"));
        if (!tagFunction) throw EAppError(QStringLiteral("Tag evaluation function not found"));
        const qsizetype nameStart = open + openDelimiter.size();
        // When the delimiters overlap, close lies before nameStart; the length is then held at 0
        // and the tag is empty.
        const QString tag = text.mid(nameStart - 1, qMax<qsizetype>(0, close - nameStart));
        bool found = false;
        const QString value = tagFunction(tag, found);
        if (!found) throw EAppError(QStringLiteral("Invalid tag: ") + tag);
        result += value;
        literalStart = close + closeDelimiter.size();
    }
}

void ExpandTagsInLines(const QStringList &source, QStringList &dest, const TagFunction &tagFunction,
    const QString &openDelimiter, const QString &closeDelimiter)
{
    // Collected apart from dest, so an exception from a tag leaves dest unchanged and source may
    // be the same list.
    QStringList expanded;
    expanded.reserve(source.size());
    for (const QString &line : source)
        expanded << ExpandTags(line, tagFunction, openDelimiter, closeDelimiter);
    // dest is assigned only when its joined text would change.
    if (StringListText(expanded) != StringListText(dest)) dest = expanded;
}

void ReplaceAllText(QString &text, const QString &oldText, const QString &newText, bool ignoreCase)
{
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // An empty oldText would match at every position and never finish.
    if (oldText.isEmpty() || QString::compare(oldText, newText, cs) == 0) return;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(oldText, from, cs);
        if (at < 0) return;
        text.replace(at, oldText.size(), newText);
        // Continues behind the inserted text, so replacing "a" with "aa" ends.
        from = at + newText.size();
    }
}

// Accepts both separators, whichever comes last: "C:\data/x.txt" gives "C:\data/". Without a
// separator the result is empty.
QString ExtractDirWithDelimiter(const QString &fileName)
{
    const qsizetype at
        = qMax(fileName.lastIndexOf(QLatin1Char('\\')), fileName.lastIndexOf(QLatin1Char('/')));
    return at < 0 ? QString() : fileName.left(at + 1);
}

void UpperCaseInPlace(QString &text)
{
    // The length may change, as "ß" becomes "SS".
    text = text.toUpper();
}
