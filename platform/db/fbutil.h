#pragma once

// Private helpers of the database layer around the Firebird OO API. Not for
// use outside platform/db.

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"

#include <firebird/Interface.h>

#include <QByteArray>
#include <QString>
#include <utility>

namespace db::fb
{

Firebird::IProvider *provider();
Firebird::IUtil *util();

// A status object of the client library, disposed with the scope. Calls made
// through wrapper() throw Firebird::FbException on failure.
class Status
{
public:
    Status()
        : m_status(master()->getStatus())
        , m_wrapper(m_status)
    {
    }
    ~Status() { m_status->dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;

    Firebird::ThrowStatusWrapper *wrapper() { return &m_wrapper; }
    // Clears a failure before the status is used again.
    void reset() { m_wrapper.init(); }

private:
    Firebird::IStatus *m_status;
    Firebird::ThrowStatusWrapper m_wrapper;
};

// The error of a failed call as DbError: the server's formatted text, its SQL
// code and the first gds code of the status vector.
DbError toDbError(const Firebird::IStatus *status, const QString &context = QString());
long firstGdsCode(const intptr_t *vector);
bool isConnectionLost(long gdsCode);
// True while the attachment of that connectionId() is open.
bool connectionAlive(quint64 connectionId);

// Runs f(ThrowStatusWrapper*) and turns a client failure into DbError.
template <typename F> auto call(F &&f) -> decltype(f(static_cast<Firebird::ThrowStatusWrapper *>(nullptr)))
{
    Status st;
    try {
        return f(st.wrapper());
    } catch (const Firebird::FbException &e) {
        throw toDbError(e.getStatus());
    }
}

// Releases a reference-counted handle and nulls the pointer.
template <typename T> void release(T *&p)
{
    if (p) {
        p->release();
        p = nullptr;
    }
}

// Character-set ids of the server.
constexpr unsigned csNone = 0;
constexpr unsigned csOctets = 1;
constexpr unsigned csUnicodeFss = 3;
constexpr unsigned csUtf8 = 4;

// Text conversion between QString and the bytes of one attachment.
class TextCodec
{
public:
    void setCharSet(const QString &name);
    const QString &charSet() const { return m_name; }
    bool isUtf8() const { return m_utf8; }

    QString decode(const char *data, qsizetype len, unsigned columnCharSet) const
    {
        if (m_utf8 || columnCharSet == csUtf8 || columnCharSet == csUnicodeFss)
            return QString::fromUtf8(data, len);
        return decodeSlow(QByteArray::fromRawData(data, len), columnCharSet);
    }
    QByteArray encode(const QString &text) const;
    // Longest character of the connection character set in bytes.
    int bytesPerChar(unsigned columnCharSet) const;

private:
    QString decodeSlow(const QByteArray &bytes, unsigned columnCharSet) const;

    QString m_name = QStringLiteral("NONE");
    bool m_utf8 = false;
    bool m_none = true;
};

// Days between the server's date origin (17 Nov 1858) and the Julian day 0.
constexpr qint64 julianOffset = 2400001;

inline QDate toQDate(ISC_DATE d)
{
    return QDate::fromJulianDay(qint64(d) + julianOffset);
}
inline ISC_DATE fromQDate(const QDate &d)
{
    return ISC_DATE(d.toJulianDay() - julianOffset);
}
inline QTime toQTime(ISC_TIME t)
{
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}
inline ISC_TIME fromQTime(const QTime &t)
{
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10;
}

FieldType fieldTypeOf(unsigned sqlType, int subType, int scale);

// Length of the string literal, quoted name or comment that starts at i of
// s, 0 when none starts there.
int skipQuoted(const QString &s, int i);

// Quotes an identifier for SQL text unless it is a plain name.
QString quoteIdentifier(const QString &name);

} // namespace db::fb
