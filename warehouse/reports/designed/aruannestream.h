#pragma once

#include "common/shell/helperfun.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

// A description stream that cannot be read: damaged, cut short, or of a
// newer format. The message is the user's.
class EAruStreamError : public EAppError
{
public:
    using EAppError::EAppError;
};

// A stored description holds at most this many levels; the editors allow
// no more and the run has no use for more.
constexpr qint32 kAruMaxLevels = 10;
// Bounds no description written by the editors comes near; a bigger count
// or length can only come from a damaged stream.
constexpr qint32 kAruMaxSums = 1000;
constexpr qint32 kAruMaxTextBytes = 1024 * 1024;
constexpr int kAruOptionBytes = 40;

// Reads the primitives of a description stream. A count or length that the
// rest of the stream cannot hold is refused before anything is allocated.
class AruStreamReader
{
public:
    explicit AruStreamReader(QIODevice &device)
        : m_device(device)
    {
    }

    qint32 readInt();
    bool readFlag();
    double readDate();
    // UTF-8, or the system code page when the bytes are not UTF-8.
    QString readText();
    QByteArray readBytes(int size);
    // A list count: not negative, at most max, and each element at least
    // minBytes long in what is left of the stream.
    qint32 readCount(qint32 max, qint64 minBytes, const QString &tooMany);

private:
    // What is left of the stream; -1 when the device cannot tell.
    qint64 remaining() const;
    QByteArray readExact(qint64 size);

    QIODevice &m_device;
};

class AruStreamWriter
{
public:
    explicit AruStreamWriter(QIODevice &device)
        : m_device(device)
    {
    }

    void writeInt(qint32 value);
    void writeFlag(bool value);
    void writeDate(double value);
    void writeText(const QString &text);
    void writeBytes(const QByteArray &bytes);

private:
    QIODevice &m_device;
};
