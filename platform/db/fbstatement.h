#pragma once

// The statement engine that SqlStatement, Query, StoredProc and the script
// runner share: prepare, bind named parameters into the input message, run,
// fetch into the output message and read values straight from it.

#include "platform/db/fbutil.h"
#include "platform/db/params.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstring>
#include <vector>

namespace db
{
class Database;
class Transaction;
}

namespace db::fb
{

struct Column {
    QString name; // alias as the select names it
    unsigned type = 0; // SQL_ type without the null bit
    int subType = 0;
    unsigned length = 0; // bytes
    int scale = 0;
    unsigned charSet = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    double divisor = 1; // 10^-scale of a scaled number
    FieldType fieldType = FieldType::Unknown;
    int chars = 0; // characters of a text column
    bool nullable = true;
    // The last text read from the column and its bytes: a code, a type or a
    // name that repeats from row to row is decoded once and shared by the
    // rows that keep it.
    mutable QByteArray lastBytes;
    mutable QString lastText;
};

class Statement
{
public:
    Statement();
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Sets the text; parameters are parsed unless paramCheck is off. Values
    // of parameters that remain are kept.
    void setSql(const QString &sql, bool paramCheck = true);
    const QString &sql() const { return m_sql; }
    Params &params() { return m_params; }
    const Params &params() const { return m_params; }
    const QStringList &positions() const { return m_positions; }

    // Prepares on the transaction's database, starting the transaction.
    void prepare(Transaction *t);
    bool isPreparedFor(const Transaction *t) const;
    bool isPrepared() const { return m_stmt != nullptr; }
    // Lets the prepared statement go: kept on its attachment for the next
    // statement of the same text when it asked to be (setKeepPrepared, or
    // prepared on a transaction that KeepsPrepared), else freed.
    void unprepare();
    void setKeepPrepared(bool on) { m_keepAlways = on; }
    unsigned statementType() const { return m_type; }
    bool hasCursor() const { return m_hasCursor; }
    // The declared type of the first marker of the named parameter.
    ParamType paramType(const QString &name) const;

    // Binds the parameters and runs. A statement with a cursor opens it;
    // any other leaves its output row (EXECUTE PROCEDURE, RETURNING) readable
    // at once.
    void execute(Transaction *t);
    // Next row of the cursor into the output buffer; false at the end, where
    // the cursor is closed.
    bool fetch()
    {
        int r;
        try {
            r = m_cursor->fetchNext(m_fetchStatus.wrapper(), m_out.data());
        } catch (const Firebird::FbException &e) {
            fail(e);
        }
        if (r == Firebird::IStatus::RESULT_OK) {
            m_hasRow = true;
            return true;
        }
        closeCursor();
        return false;
    }
    void closeCursor();
    bool cursorOpen() const { return m_cursor != nullptr; }
    // The output buffer holds a row (fetched, or the output of an execute).
    bool hasRow() const { return m_hasRow; }
    void setHasRow(bool on) { m_hasRow = on; }
    qint64 rowsAffected() const;

    int columnCount() const { return int(m_cols.size()); }
    const Column &column(int i) const { return m_cols[size_t(i)]; }
    int columnIndex(const QString &name) const;
    // The columns as field definitions.
    const std::vector<FieldDef> &fieldDefs() const;

    bool isNull(int i) const
    {
        const Column &c = m_cols[size_t(i)];
        short n;
        std::memcpy(&n, m_out.data() + c.nullOffset, sizeof n);
        return n != 0;
    }
    const unsigned char *data(int i) const { return m_out.data() + m_cols[size_t(i)].offset; }

    QVariant value(int i) const; // blobs are read from the server
    qint64 asInt64(int i) const;
    double asDouble(int i) const;
    QString asString(int i) const;
    QDate asDate(int i) const;
    QTime asTime(int i) const;
    QDateTime asDateTime(int i) const;
    bool asBool(int i) const;
    QByteArray asBytes(int i) const;

    QByteArray readBlob(const ISC_QUAD &id) const;

private:
    [[noreturn]] void fail(const Firebird::FbException &e);
    [[noreturn]] void failConvert(int i, const char *to) const;
    void describe();
    void bind(Transaction *t);
    QString text(int i) const;

    QString m_sql;
    bool m_paramCheck = true;
    QString m_prepared; // the text sent to the server
    QByteArray m_sent; // the same, encoded, under which a kept statement waits
    bool m_keepAlways = false;
    bool m_keep = false; // of the statement prepared now
    QStringList m_positions; // parameter name of each marker
    Params m_params;

    // The database is only reached while its attachment is alive: the
    // statement may outlive it.
    Database *m_db = nullptr;
    quint64 m_connectionId = 0;
    TextCodec m_codec;
    Firebird::IAttachment *m_att = nullptr;
    Firebird::ITransaction *m_tra = nullptr; // of the last execute; blobs are read on it
    Firebird::IStatement *m_stmt = nullptr;
    Firebird::IResultSet *m_cursor = nullptr;
    unsigned m_type = 0;
    bool m_hasCursor = false;
    bool m_hasRow = false;
    mutable qint64 m_rowsAffected = 0;
    mutable bool m_rowsAffectedDue = false; // the last run's count is still the engine's

    // Input: as described, and as sent (types may differ, the server converts).
    struct InSlot {
        unsigned type = 0, length = 0, charSet = 0;
        int subType = 0, scale = 0;
        bool operator==(const InSlot &o) const
        {
            return type == o.type && length == o.length && charSet == o.charSet && subType == o.subType
                && scale == o.scale;
        }
    };
    Firebird::IMessageMetadata *m_inDescribed = nullptr;
    Firebird::IMessageMetadata *m_inMeta = nullptr;
    std::vector<InSlot> m_inDesc;
    std::vector<InSlot> m_inWire;
    std::vector<unsigned> m_inOffset, m_inNullOffset;
    std::vector<int> m_inParam; // index into m_params of each marker
    std::vector<unsigned char> m_in;
    std::vector<QByteArray> m_bindBytes;
    std::vector<InSlot> m_bindWire;
    std::vector<const Param *> m_bindParams;
    InSlot wireSlot(const InSlot &desc, const InSlot &w, const Param &p, QByteArray &bytes) const;
    void describeWire(const std::vector<InSlot> &wire, Firebird::ThrowStatusWrapper *sw);
    void putValue(
        size_t i, const Param &p, const QByteArray &bytes, Transaction *t, Firebird::ThrowStatusWrapper *sw);

    Firebird::IMessageMetadata *m_outMeta = nullptr;
    std::vector<Column> m_cols;
    mutable std::vector<FieldDef> m_defs; // of m_cols, made when first asked
    std::vector<unsigned char> m_out;
    // The engine holds the layout of the input (output) message as the last
    // call described it: m_inMeta's (m_outMeta's). Only an engine in this
    // process is asked to keep it.
    bool m_inProcess = false;
    bool m_inMetaHeld = false;
    bool m_outMetaHeld = false;

    Status m_fetchStatus;
    mutable Status m_callStatus;
};

} // namespace db::fb
