#pragma once

#include "common/shell/streamstring.h"
#include "platform/rtl/datetime.h"

#include <QIODevice>
#include <QString>

// The primitives of the stored description streams: int32 little-endian,
// one-byte flags, 8-byte IEEE dates, texts as an int32 byte count and UTF-8
// (8-bit text accepted on reading), lists as an int32 count.
//
// The reader never trusts what it reads: a count or length that is negative
// or larger than what is left of the stream, and a stream that ends early,
// raise EStreamFormatError "Wrong file format" before anything is read past
// the end.
class TDescStreamReader
{
public:
    explicit TDescStreamReader(QIODevice &stream);

    qint32 ReadInt();
    bool ReadFlag();
    double ReadDate();
    QString ReadText();
    // A list's element count; every element takes at least minElementSize
    // bytes, so a count that cannot fit in the rest is refused at once.
    qint32 ReadCount(qint64 minElementSize);

    qint64 Remaining() const;
    qint64 Position() const;
    QIODevice &Stream() { return m_stream; }

    [[noreturn]] void Fail() const;

private:
    void ReadRaw(char *data, qint64 size);
    QIODevice &m_stream;
};

class TDescStreamWriter
{
public:
    explicit TDescStreamWriter(QIODevice &stream);

    void WriteInt(qint32 value);
    void WriteFlag(bool value);
    void WriteDate(double value);
    void WriteText(const QString &text);

    QIODevice &Stream() { return m_stream; }

private:
    void WriteRaw(const char *data, qint64 size);
    QIODevice &m_stream;
};

// The text of the format error, as the readers raise it.
QString WrongFileFormatText();

// Empties a buffer or a file so that a description fills the whole stream;
// other devices must already be empty and at position 0.
void TruncateDescStream(QIODevice &stream);
