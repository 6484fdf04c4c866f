/*
 * Runs one SQL statement against a Firebird connection, from named parameters to typed column
 * values. setSql splits the text into markers and parameter names, prepare obtains a statement
 * from the connection's kept ones or from the server, and describe turns its metadata into input
 * slots and output columns. execute prepares when needed, lets bind fill the input message m_in,
 * and then opens a cursor or runs the statement directly, with a returned row going into m_out.
 * The value readers decode m_out by the offsets in m_cols, and blobs are fetched separately
 * through the transaction of the last execute. unprepare ends the cycle and either hands the
 * statement back for reuse or frees it.
 */
#include "platform/db/fbstatement.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"

#include <ibase.h>

#include <cmath>
#include <limits>

namespace db::fb
{

namespace
{

// Powers of ten by exponent; 10^18 is the largest that a qint64 can hold, so the table ends there.
const qint64 kPow10[] = { 1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL, 100000000LL,
    1000000000LL, 10000000000LL, 100000000000LL, 1000000000000LL, 10000000000000LL, 100000000000000LL,
    1000000000000000LL, 10000000000000000LL, 100000000000000000LL, 1000000000000000000LL };

// An exponent outside 0 to 18 yields 1 instead of reading beyond the table.
qint64 pow10(int n)
{
    return n >= 0 && n <= 18 ? kPow10[n] : 1;
}

// The name is used in error messages only. It expects the type code with the nullable bit already
// cleared, as describe stores it.
const char *typeName(unsigned type)
{
    switch (type) {
    case SQL_SHORT:
        return "SMALLINT";
    case SQL_LONG:
        return "INTEGER";
    case SQL_INT64:
        return "BIGINT";
    case SQL_FLOAT:
        return "FLOAT";
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return "DOUBLE PRECISION";
    case SQL_TEXT:
        return "CHAR";
    case SQL_VARYING:
        return "VARCHAR";
    case SQL_TYPE_DATE:
        return "DATE";
    case SQL_TYPE_TIME:
        return "TIME";
    case SQL_TIMESTAMP:
        return "TIMESTAMP";
    case SQL_BOOLEAN:
        return "BOOLEAN";
    case SQL_BLOB:
        return "BLOB";
    case SQL_ARRAY:
        return "ARRAY";
    default:
        return "unknown type";
    }
}

// Copies the bytes out because p points into a raw message buffer; casting the pointer instead
// would break the aliasing rules and assume an alignment. The caller picks T to match the column
// type, as nothing here checks it.
template <typename T> T load(const unsigned char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T> void store(unsigned char *p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

// The integer of a fixed-point column, without its scale.
qint64 rawInteger(const Column &c, const unsigned char *p)
{
    switch (c.type) {
    case SQL_SHORT:
        return load<qint16>(p);
    case SQL_LONG:
        return load<qint32>(p);
    default:
        return load<qint64>(p);
    }
}

bool isText(unsigned type)
{
    return type == SQL_TEXT || type == SQL_VARYING;
}

} // namespace

// Defaulted here, outside the class definition.
Statement::Statement() = default;

Statement::~Statement()
{
    // Without this, unprepare would first ask the engine for the row count of the last run.
    m_rowsAffectedDue = false; // nobody is left to ask
    // An exception leaving a destructor would end the program, so a database error during clean-up
    // is dropped.
    try {
        unprepare();
    } catch (const DbError &) {
    }
}

void Statement::setSql(const QString &sql, bool paramCheck)
{
    // Setting the same text again leaves the prepared statement, its open cursor and the
    // parameters as they are, so a caller may set the text before every run without paying for a
    // new prepare.
    if (sql == m_sql && paramCheck == m_paramCheck && !m_prepared.isEmpty()) return;
    unprepare();
    m_sql = sql;
    m_paramCheck = paramCheck;
    if (paramCheck) {
        ParsedSql p = parseParams(sql);
        m_prepared = p.sql;
        m_positions = p.positions;
        m_params.reset(p.names);
    } else {
        // With parameter checking off, the text goes to the server as written. No marker has a
        // name then, and describe leaves every entry of m_inParam at -1.
        m_prepared = sql;
        m_positions.clear();
        m_params.reset(QStringList());
    }
}

bool Statement::isPreparedFor(const Transaction *t) const
{
    // The connection id is compared, not only the presence of a statement: one prepared on another
    // connection has to be prepared again before it can run in this transaction.
    return m_stmt && t && t->DefaultDatabase() && t->DefaultDatabase()->connectionId() == m_connectionId;
}

// The common exit for engine errors in execute and bind. The error is converted first, then both
// long-lived statuses are cleared so that the next call does not start with the old failure. m_db
// is used only while the connection with the remembered id is alive.
void Statement::fail(const Firebird::FbException &e)
{
    DbError err = toDbError(e.getStatus());
    m_fetchStatus.reset();
    m_callStatus.reset();
    if (isConnectionLost(err.gdsCode()) && connectionAlive(m_connectionId)) m_db->connectionLost();
    throw err;
}

// Ends by throwing in every case, which is why the readers can finish a branch with it and return
// no value afterwards.
void Statement::failConvert(int i, const char *to) const
{
    throw DbError(
        QStringLiteral("Field %1: a value of type %2 cannot be read as %3")
            .arg(m_cols[size_t(i)].name, QLatin1String(typeName(m_cols[size_t(i)].type)), QLatin1String(to)));
}

void Statement::prepare(Transaction *t)
{
    if (!t) throw DbError(QStringLiteral("Statement has no transaction"));
    Database *db = t->DefaultDatabase();
    if (!db) throw DbError(QStringLiteral("Transaction has no database"));
    db->checkConnected();
    if (m_prepared.trimmed().isEmpty()) throw DbError(QStringLiteral("SQL text is empty"));
    // Has to come before the members below are set, since it resets m_db, m_att and the connection
    // id along with the old statement.
    unprepare();
    // t->handle() is passed to the server further down, so the transaction must be running by
    // then.
    t->ensureStarted();
    m_db = db;
    m_connectionId = db->connectionId();
    m_att = db->attachment();
    m_inProcess = db->servedInProcess();
    m_codec = db->codec();
    // The encoded text is both what the server receives and the key under which a kept statement
    // is found, so two texts must agree byte for byte to share one.
    const QByteArray sql = m_codec.encode(m_prepared);
    const bool keep = m_keepAlways || t->KeepsPrepared;
    KeptStatement kept;
    // A hit saves the round trip of preparing. The interfaces in the kept entry now belong to this
    // object, and m_stmt, m_inDescribed and m_outMeta carry them until unprepare.
    if (keep && db->takeKeptStatement(sql, kept)) {
        m_stmt = kept.stmt;
        m_inDescribed = kept.in;
        m_outMeta = kept.out;
        m_type = kept.type;
        m_hasCursor = kept.hasCursor;
        m_sent = sql;
        try {
            // Slots and columns are not part of a kept entry, so they are built again from its
            // metadata.
            describe();
        } catch (...) {
            // m_keep is still false at this point, so a statement that could not be described is
            // freed and not put back among the kept ones.
            unprepare();
            throw;
        }
        m_keep = true;
        return;
    }
    Status st;
    try {
        m_stmt = m_att->prepare(st.wrapper(), t->handle(), unsigned(sql.size()), sql.constData(),
            SQL_DIALECT_V6, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        m_type = m_stmt->getType(st.wrapper());
        m_hasCursor = (m_stmt->getFlags(st.wrapper()) & Firebird::IStatement::FLAG_HAS_CURSOR) != 0;
        m_inDescribed = m_stmt->getInputMetadata(st.wrapper());
        m_outMeta = m_stmt->getOutputMetadata(st.wrapper());
    } catch (const Firebird::FbException &e) {
        // The error is converted before unprepare, and the connection is reported through the
        // local db, because unprepare sets m_db to null.
        DbError err = toDbError(e.getStatus());
        unprepare();
        if (isConnectionLost(err.gdsCode())) db->connectionLost();
        throw err;
    }
    try {
        describe();
    } catch (...) {
        unprepare();
        throw;
    }
    // A definition changes what later statements mean, so it is never kept.
    m_keep = keep && m_type != isc_info_sql_stmt_ddl;
    // The key is remembered only for a statement that will be handed back; unprepare passes it to
    // keepStatement.
    if (m_keep) m_sent = sql;
}

// Translates the engine's metadata into m_inDesc, m_inParam and m_cols, so that later runs and
// reads need no metadata calls per value. Engine errors leave as DbError; the caller then has to
// unprepare, because the members may be half filled.
void Statement::describe()
{
    Status st;
    try {
        Firebird::ThrowStatusWrapper *w = st.wrapper();
        const unsigned inCount = m_inDescribed->getCount(w);
        // The server's marker count must equal the number of names found in the text. Otherwise
        // the index i below would pair values with the wrong markers.
        if (m_paramCheck && int(inCount) != m_positions.size())
            throw DbError(QStringLiteral("The statement has %1 parameter markers but %2 named parameters")
                              .arg(inCount)
                              .arg(m_positions.size()));
        m_inDesc.assign(inCount, InSlot());
        m_inParam.assign(inCount, -1);
        for (unsigned i = 0; i < inCount; ++i) {
            InSlot &s = m_inDesc[i];
            // The lowest bit of a Firebird type code is the nullable flag. It is cleared so that
            // the code matches the SQL_ constants in the switches.
            s.type = m_inDescribed->getType(w, i) & ~1u;
            s.subType = m_inDescribed->getSubType(w, i);
            s.length = m_inDescribed->getLength(w, i);
            s.scale = m_inDescribed->getScale(w, i);
            s.charSet = m_inDescribed->getCharSet(w, i);
            if (m_paramCheck) {
                const QString &name = m_positions[int(i)];
                // Names are matched without regard to case. Two markers with the same name get the
                // same index, so a value set once is sent in both slots.
                for (int k = 0; k < m_params.Count(); ++k)
                    if (m_params[k].Name().compare(name, Qt::CaseInsensitive) == 0) m_inParam[i] = k;
            }
        }
        m_inWire.clear(); // built at the first bind
        // An input layout built for an earlier description does not fit these slots; with m_inMeta
        // null, bind builds a new one.
        fb::release(m_inMeta);
        m_inMetaHeld = false;
        m_outMetaHeld = false;

        const unsigned outCount = m_outMeta->getCount(w);
        m_defs.clear();
        m_cols.assign(outCount, Column());
        const TextCodec &codec = m_codec;
        for (unsigned i = 0; i < outCount; ++i) {
            Column &c = m_cols[i];
            const char *alias = m_outMeta->getAlias(w, i);
            c.name = codec.decode(
                alias, qsizetype(std::strlen(alias)), csNone); // names come in the connection character set
            // A column without an alias takes the name of its underlying field, which may be empty
            // as well for an expression.
            if (c.name.isEmpty()) {
                const char *field = m_outMeta->getField(w, i);
                c.name = QString::fromUtf8(field);
            }
            c.type = m_outMeta->getType(w, i) & ~1u;
            c.subType = m_outMeta->getSubType(w, i);
            c.length = m_outMeta->getLength(w, i);
            c.scale = m_outMeta->getScale(w, i);
            c.charSet = m_outMeta->getCharSet(w, i);
            c.offset = m_outMeta->getOffset(w, i);
            c.nullOffset = m_outMeta->getNullOffset(w, i);
            c.nullable = m_outMeta->isNullable(w, i);
            c.fieldType = fieldTypeOf(c.type, c.subType, c.scale);
            // A scale of -2 gives a divisor of 100, so a stored 1234 reads as 12.34. Other columns
            // divide by 1.
            c.divisor = c.scale < 0 ? double(pow10(-c.scale)) : 1.0;
            // The length is in bytes, the declared size in characters: 40 bytes at 4 bytes per
            // character make 10. text() uses this to trim padding and fieldDefs reports it as the
            // size.
            if (isText(c.type)) c.chars = int(c.length) / codec.bytesPerChar(c.charSet);
        }
        // The buffer has exactly the size the engine expects for one row. All column and null
        // offsets point into it.
        m_out.assign(m_outMeta->getMessageLength(w), 0);
    } catch (const Firebird::FbException &e) {
        throw toDbError(e.getStatus());
    }
}

// Answers from the server's description, so the statement must be prepared; before that the slot
// list is empty and the result is Unknown. If a name occurs at several markers, the first one
// decides.
ParamType Statement::paramType(const QString &name) const
{
    for (size_t i = 0; i < m_inDesc.size() && i < m_inParam.size(); ++i) {
        if (m_inParam[i] < 0 || m_params[m_inParam[i]].Name().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const InSlot &slot = m_inDesc[i];
        switch (slot.type) {
        case SQL_TEXT:
        case SQL_VARYING:
            return ParamType::Text;
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            // A fixed-point marker with decimals, such as NUMERIC(9,2) with scale -2, counts as
            // Number; scale 0 counts as Integer.
            return slot.scale < 0 ? ParamType::Number : ParamType::Integer;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return ParamType::Number;
        case SQL_TYPE_DATE:
            return ParamType::Date;
        case SQL_TYPE_TIME:
            return ParamType::Time;
        case SQL_TIMESTAMP:
            return ParamType::Timestamp;
        case SQL_BOOLEAN:
            return ParamType::Boolean;
        case SQL_BLOB:
            return ParamType::Blob;
        default:
            return ParamType::Unknown;
        }
    }
    return ParamType::Unknown;
}

// Also ends the validity of the current row, even for a statement that had no cursor and returned
// its row directly.
void Statement::closeCursor()
{
    m_hasRow = false;
    if (!m_cursor) return;
    Status &st = m_callStatus;
    try {
        m_cursor->close(st.wrapper());
        m_cursor = nullptr; // released by a successful close
    } catch (const Firebird::FbException &) {
        // The transaction or attachment is gone and took the cursor with it.
        fb::release(m_cursor);
    }
}

// Asked of the engine when wanted: most statements run for a document never
// ask how many rows they touched.
qint64 Statement::rowsAffected() const
{
    if (!m_rowsAffectedDue) return m_rowsAffected;
    // Cleared before the engine is asked, so a failed request is not repeated: later calls return
    // the stored count, which execute had set to 0.
    m_rowsAffectedDue = false;
    // A count can no longer be fetched once the statement or its connection is gone, so the last
    // known value stands.
    if (!m_stmt || !connectionAlive(m_connectionId)) return m_rowsAffected;
    try {
        m_rowsAffected = qint64(m_stmt->getAffectedRecords(m_callStatus.wrapper()));
    } catch (const Firebird::FbException &e) {
        DbError err = toDbError(e.getStatus());
        m_callStatus.reset();
        throw err;
    }
    return m_rowsAffected;
}

void Statement::unprepare()
{
    // The count of the last run stays readable once the statement is gone.
    if (m_rowsAffectedDue) {
        // This must happen while m_stmt still exists. A failure is dropped because the count is
        // only a by-product of releasing the statement.
        try {
            rowsAffected();
        } catch (const DbError &) {
        }
    }
    // Comes before the hand-over below, so that a kept statement goes back without a cursor of
    // this object on it.
    closeCursor();
    if (m_stmt && m_keep && connectionAlive(m_connectionId)) {
        m_db->keepStatement(m_sent, KeptStatement { m_stmt, m_inDescribed, m_outMeta, m_type, m_hasCursor });
        // The kept entry owns the three interfaces from here on. The pointers are cleared so that
        // the releases below do not take them away from it.
        m_stmt = nullptr;
        m_inDescribed = nullptr;
        m_outMeta = nullptr;
    }
    m_keep = false;
    m_sent.clear();
    if (m_stmt) {
        Status st;
        // On a dead connection the server cannot be asked to free anything, and only the local
        // interface is released.
        const bool live = connectionAlive(m_connectionId);
        try {
            if (live) {
                m_stmt->free(st.wrapper());
                // A successful free has released the interface too, so the pointer must not reach
                // the release below.
                m_stmt = nullptr;
            }
        } catch (const Firebird::FbException &) {
        }
        fb::release(m_stmt);
    }
    fb::release(m_inMeta);
    fb::release(m_inDescribed);
    fb::release(m_outMeta);
    m_inMetaHeld = false;
    m_outMetaHeld = false;
    m_inDesc.clear();
    m_inWire.clear();
    m_cols.clear();
    m_defs.clear();
    m_out.clear();
    // After this nothing refers to the old connection: isPreparedFor is false, and readBlob
    // refuses because m_att and m_tra are null. The SQL text and the parameters stay for the next
    // prepare.
    m_db = nullptr;
    m_att = nullptr;
    m_tra = nullptr;
    m_connectionId = 0;
    m_type = 0;
    m_hasCursor = false;
}

void Statement::execute(Transaction *t)
{
    if (!t) throw DbError(QStringLiteral("Statement has no transaction"));
    if (!isPreparedFor(t)) prepare(t);
    // The check comes after prepare because the statement type is known only then. Ending the
    // transaction through SQL would leave the Transaction object with a handle that the server has
    // already finished.
    if (m_type == isc_info_sql_stmt_start_trans || m_type == isc_info_sql_stmt_commit
        || m_type == isc_info_sql_stmt_rollback)
        throw DbError(
            QStringLiteral("Transactions are started and ended by their own objects, not by SQL text"));
    // Needed here as well, since prepare is skipped when the statement is already prepared for
    // this connection.
    t->ensureStarted();
    // The previous run's cursor must be closed before the same statement is opened or executed
    // again.
    closeCursor();
    // A kept statement would hold an object that the definition changes or
    // drops, or run its old version afterwards.
    if (m_type == isc_info_sql_stmt_ddl) m_db->dropKeptStatements();
    // Remembered for readBlob, which has to open blobs in the transaction that delivered the row.
    m_tra = t->handle();
    // Runs before the layout pointers are chosen, because a changed layout resets m_inMetaHeld and
    // must then be sent along.
    bind(t);
    m_rowsAffected = 0;
    m_rowsAffectedDue = false;
    // The engine in this process reads the layout of a message from its
    // description at every call that brings one and keeps it for the calls
    // without: a layout it holds already is not described to it again. A
    // network client sends no message that comes without its description.
    Firebird::IMessageMetadata *inMeta = m_inMetaHeld ? nullptr : m_inMeta;
    Firebird::IMessageMetadata *outMeta = m_outMetaHeld ? nullptr : m_outMeta;
    // Cleared before the call and set again only after success. If the call fails, the next run
    // brings both descriptions again and does not rely on what the engine may have kept.
    m_inMetaHeld = false;
    m_outMetaHeld = false;
    Status &st = m_callStatus;
    try {
        // A statement with a cursor delivers its rows through m_cursor. Without one, a single
        // returned row, as from INSERT with RETURNING, is written straight into m_out and is
        // current at once.
        if (m_hasCursor) {
            m_cursor = m_stmt->openCursor(
                st.wrapper(), m_tra, inMeta, m_in.empty() ? nullptr : m_in.data(), outMeta, 0);
        } else {
            const bool out = !m_cols.empty();
            m_stmt->execute(st.wrapper(), m_tra, inMeta, m_in.empty() ? nullptr : m_in.data(),
                out ? outMeta : nullptr, out ? m_out.data() : nullptr);
            m_hasRow = out;
            // Only marks the count as available; rowsAffected or unprepare fetches it. For a
            // cursor the count stays 0.
            m_rowsAffectedDue = true;
        }
    } catch (const Firebird::FbException &e) {
        fail(e);
    }
    if (!m_inProcess) return;
    m_inMetaHeld = m_inMeta != nullptr;
    // The output layout counts as held only if it was really passed: without a cursor and without
    // columns the call above received null for it.
    m_outMetaHeld = m_outMeta != nullptr && (m_hasCursor || !m_cols.empty());
}

namespace
{

// What a value is sent as where the statement leaves the type open (an
// untyped marker, an array or a quad): the server converts it.
unsigned untypedWireType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return SQL_BOOLEAN;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return SQL_INT64;
    case QMetaType::Double:
    case QMetaType::Float:
        return SQL_DOUBLE;
    case QMetaType::QDate:
        return SQL_TYPE_DATE;
    case QMetaType::QTime:
        return SQL_TYPE_TIME;
    case QMetaType::QDateTime:
        return SQL_TIMESTAMP;
    default:
        // Everything else travels as text, for example a string bound to an untyped marker.
        return SQL_VARYING;
    }
}

// The value as an integer of the column's scale (-2: cents).
qint64 scaledInteger(const Param &p, int scale)
{
    if (scale >= 0) return p.AsLargeInt();
    const int digits = -scale;
    const QVariant &val = p.Value();
    const int id = val.typeId();
    // Integers stay out of floating point, which holds only about 15 to 17 significant digits and
    // would alter large values.
    if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt || id == QMetaType::Bool)
        return p.AsLargeInt() * pow10(digits);
    const double scaled = p.AsFloat() * double(pow10(digits));
    // The limit lies just under the qint64 maximum of about 9.22e18, because llround has no
    // defined result beyond it. NaN and infinity are refused here too.
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9.2e18)
        throw DbError(QStringLiteral("Parameter %1: value %2 is out of range").arg(p.Name(), val.toString()));
    return std::llround(scaled);
}

// Accepts a time, the time part of a timestamp, or ISO text such as "14:30:05.250"; other content
// throws with the parameter's name.
QTime timeOf(const Param &p)
{
    const QVariant &val = p.Value();
    if (val.typeId() == QMetaType::QTime) return val.toTime();
    if (val.typeId() == QMetaType::QDateTime) return val.toDateTime().time();
    const QTime tm = QTime::fromString(val.toString().trimmed(), Qt::ISODateWithMs);
    if (!tm.isValid())
        throw DbError(QStringLiteral("Parameter %1: value \"%2\" cannot be converted to a time")
                          .arg(p.Name(), val.toString()));
    return tm;
}

// Text is limited to true, false, 1 and 0 in any letter case, so a mistyped word raises an error
// and is not taken for true. Other types follow QVariant's own conversion.
bool booleanOf(const Param &p)
{
    const QVariant &val = p.Value();
    if (val.typeId() != QMetaType::QString) return val.toBool();
    const QString s = val.toString().trimmed().toLower();
    if (s == QLatin1String("true") || s == QLatin1String("1")) return true;
    if (s == QLatin1String("false") || s == QLatin1String("0")) return false;
    throw DbError(QStringLiteral("Parameter %1: value \"%2\" cannot be converted to a boolean")
                      .arg(p.Name(), val.toString()));
}

// A blob of the bytes, written in segments on the transaction; its id.
ISC_QUAD putBlob(Firebird::IAttachment *att, Firebird::ThrowStatusWrapper *sw, Firebird::ITransaction *tra,
    const QByteArray &data)
{
    ISC_QUAD id {};
    Firebird::IBlob *blob = att->createBlob(sw, tra, &id, 0, nullptr);
    try {
        const qsizetype chunk = 32000;
        // 70000 bytes go out as segments of 32000, 32000 and 6000. Empty data skips the loop and
        // still gives a valid, empty blob.
        for (qsizetype pos = 0; pos < data.size(); pos += chunk)
            blob->putSegment(sw, unsigned(std::min(chunk, data.size() - pos)), data.constData() + pos);
        blob->close(sw);
    } catch (...) {
        // Reached only if a segment or the close failed; a successful close has already released
        // the blob.
        blob->release();
        throw;
    }
    return id;
}

} // namespace

// The slot a value goes in on the wire, its text's bytes in `bytes`.
Statement::InSlot Statement::wireSlot(
    const InSlot &desc, const InSlot &w, const Param &p, QByteArray &bytes) const
{
    // Where the server gives no usable type, the value's own type decides; otherwise the described
    // type does.
    const unsigned type = desc.type == SQL_NULL || desc.type == SQL_ARRAY || desc.type == SQL_QUAD
        ? untypedWireType(p.Value())
        : desc.type;
    switch (type) {
    case SQL_TEXT:
    case SQL_VARYING: {
        const unsigned cs = desc.type == SQL_NULL ? csNone : desc.charSet;
        // Raw bytes and binary columns bypass the text conversion, which could change them.
        if (p.Value().typeId() == QMetaType::QByteArray || cs == csOctets)
            bytes = p.AsBytes();
        else if (cs == csUtf8 || cs == csUnicodeFss)
            bytes = p.AsString().toUtf8();
        else
            bytes = m_codec.encode(p.AsString());
        // A slot that was once widened keeps its width. With a 10-byte column, a 14-byte value
        // widens the slot to 14, and a following 3-byte value leaves it at 14, so the layout need
        // not be described again.
        unsigned len = w.type == SQL_VARYING ? w.length : desc.length;
        // Longer than the column: sent whole so that the server reports
        // the truncation instead of us cutting the text.
        len = std::max(len, unsigned(bytes.size()));
        // The length is at least 1, so that an empty text does not ask for a slot of width zero.
        return InSlot { SQL_VARYING, std::max(len, 1u), cs, 0, 0 };
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // All integer widths are sent as 64 bits with the column's scale, so a value too large for
        // a SMALLINT reaches the server and is judged there. The scale of an untyped marker is not
        // used.
        return InSlot { SQL_INT64, 8, 0, 0, desc.type == type ? desc.scale : 0 };
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return InSlot { SQL_DOUBLE, 8, 0, 0, 0 };
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
        return InSlot { type, 4, 0, 0, 0 };
    case SQL_TIMESTAMP:
        return InSlot { type, 8, 0, 0, 0 };
    case SQL_BOOLEAN:
        return InSlot { type, 1, 0, 0, 0 };
    case SQL_BLOB:
        return InSlot { SQL_BLOB, 8, 0, desc.subType, 0 };
    default:
        throw DbError(QStringLiteral("Parameter %1: type %2 is not supported")
                          .arg(p.Name(), QLatin1String(typeName(type))));
    }
}

// The input message laid out for the slots, when they differ from the last.
void Statement::describeWire(const std::vector<InSlot> &wire, Firebird::ThrowStatusWrapper *sw)
{
    const size_t n = wire.size();
    Firebird::IMetadataBuilder *b = m_inDescribed->getBuilder(sw);
    // Releases the builder on every way out, including an exception from one of the calls below.
    struct Guard {
        Firebird::IMetadataBuilder *b;
        ~Guard() { b->release(); }
    } guard { b };
    for (size_t i = 0; i < n; ++i) {
        const InSlot &w = wire[i];
        b->setType(sw, unsigned(i), w.type);
        b->setLength(sw, unsigned(i), w.length);
        b->setScale(sw, unsigned(i), w.scale);
        if (w.type == SQL_BLOB) b->setSubType(sw, unsigned(i), w.subType);
        if (isText(w.type)) b->setCharSet(sw, unsigned(i), w.charSet);
    }
    Firebird::IMessageMetadata *meta = b->getMetadata(sw);
    // The old layout is dropped only once the new one exists, so a failure while building leaves
    // m_inMeta untouched.
    fb::release(m_inMeta);
    m_inMeta = meta;
    // The engine may still hold the previous layout, so the next call has to bring this one.
    m_inMetaHeld = false;
    m_inWire = wire;
    m_inOffset.resize(n);
    m_inNullOffset.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // Offsets are read back from the engine because it decides order and alignment within the
        // message. putValue and the null flags in bind depend on them.
        m_inOffset[i] = m_inMeta->getOffset(sw, unsigned(i));
        m_inNullOffset[i] = m_inMeta->getNullOffset(sw, unsigned(i));
    }
    m_in.assign(m_inMeta->getMessageLength(sw), 0);
}

// Writes one non-null value at its offset. The slot in m_inWire, not the column's type, determines
// the format, and `bytes` must be what wireSlot produced for the same value.
void Statement::putValue(
    size_t i, const Param &p, const QByteArray &bytes, Transaction *t, Firebird::ThrowStatusWrapper *sw)
{
    unsigned char *dst = m_in.data() + m_inOffset[i];
    const InSlot &w = m_inWire[i];
    switch (w.type) {
    case SQL_VARYING:
        // A VARYING is a two-byte length followed by the characters. They fit because wireSlot
        // made the slot at least as long as these bytes.
        store<quint16>(dst, quint16(bytes.size()));
        std::memcpy(dst + 2, bytes.constData(), size_t(bytes.size()));
        break;
    case SQL_INT64:
        store<qint64>(dst, scaledInteger(p, w.scale));
        break;
    case SQL_DOUBLE:
        store<double>(dst, p.AsFloat());
        break;
    case SQL_TYPE_DATE:
        store<ISC_DATE>(dst, fromQDate(p.AsDate()));
        break;
    case SQL_TYPE_TIME:
        store<ISC_TIME>(dst, fromQTime(timeOf(p)));
        break;
    case SQL_TIMESTAMP: {
        const QDateTime dt = p.AsDateTime();
        // A timestamp is a 4-byte date followed by a 4-byte time; the readers use the same +4 for
        // the time.
        store<ISC_DATE>(dst, fromQDate(dt.date()));
        store<ISC_TIME>(dst + 4, fromQTime(dt.time()));
        break;
    }
    case SQL_BOOLEAN:
        store<FB_BOOLEAN>(dst, booleanOf(p) ? FB_TRUE : FB_FALSE);
        break;
    case SQL_BLOB: {
        const QVariant &val = p.Value();
        // Bytes are stored unchanged. Text for a blob of subtype 1 is encoded in the connection's
        // character set, for other subtypes as UTF-8, matching how asString reads them back.
        const QByteArray data = val.typeId() == QMetaType::QByteArray ? val.toByteArray()
            : w.subType == 1                                          ? m_codec.encode(p.AsString())
                                                                      : p.AsString().toUtf8();
        // The message carries only the blob's id. The content is written first, in the same
        // transaction that then executes the statement.
        store<ISC_QUAD>(dst, putBlob(m_att, sw, t->handle(), data));
        break;
    }
    default:
        break;
    }
}

void Statement::bind(Transaction *t)
{
    const size_t n = m_inDesc.size();
    if (n == 0) return;
    Status &st = m_callStatus;
    // Kept from run to run: a statement run for every row of a document
    // would otherwise allocate them each time.
    std::vector<QByteArray> &bytes = m_bindBytes;
    std::vector<InSlot> &wire = m_bindWire;
    std::vector<const Param *> &params = m_bindParams;
    bytes.resize(n);
    // Starting from the last layout lets a null keep its previous slot: a parameter that
    // alternates between a value and null does not force a new description each time.
    wire = m_inWire.empty() ? m_inDesc : m_inWire;
    params.assign(n, nullptr);
    static const Param unnamed;

    // What each value is sent as; the server converts to the column's type.
    for (size_t i = 0; i < n; ++i) {
        // A marker without a name, which has index -1, takes the default-built Param.
        const Param *p = m_inParam[i] >= 0 ? &m_params[m_inParam[i]] : &unnamed;
        params[i] = p;
        if (!p->IsNull()) wire[i] = wireSlot(m_inDesc[i], wire[i], *p, bytes[i]);
    }

    try {
        Firebird::ThrowStatusWrapper *sw = st.wrapper();
        // All slots are settled before anything is written, since a new layout replaces m_in and
        // its offsets.
        if (!m_inMeta || wire != m_inWire) describeWire(wire, sw);
        for (size_t i = 0; i < n; ++i) {
            const Param &p = *params[i];
            unsigned char *null = m_in.data() + m_inNullOffset[i];
            if (p.IsNull()) {
                // -1 in the null flag marks the value as null, so the bytes of the slot itself
                // need not be written.
                store<short>(null, -1);
                continue;
            }
            store<short>(null, 0);
            putValue(i, p, bytes[i], t, sw);
        }
    } catch (const Firebird::FbException &e) {
        fail(e);
    }
}

// Ignores case; of several columns with the same name the first is returned, and -1 if there is
// none.
int Statement::columnIndex(const QString &name) const
{
    for (size_t i = 0; i < m_cols.size(); ++i)
        if (m_cols[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

const std::vector<FieldDef> &Statement::fieldDefs() const
{
    // Made once for the columns as described: a dataset opened again and
    // again on the statement asks for them at every opening.
    std::vector<FieldDef> &defs = m_defs;
    // describe empties m_defs whenever the columns change, so equal sizes mean the list is
    // current. With no columns both are empty and the empty list is returned.
    if (defs.size() == m_cols.size()) return defs;
    defs.clear();
    defs.reserve(m_cols.size());
    for (const Column &c : m_cols) {
        FieldDef f;
        f.name = c.name;
        f.type = c.fieldType;
        f.size = c.chars;
        // The engine's scale is negative for decimals: -2 is reported as 2 decimal places.
        f.scale = c.scale < 0 ? -c.scale : 0;
        // NOT NULL is left to the server: triggers and RETURNING fill keys
        // that a client-side check would refuse as missing.
        f.required = false;
        defs.push_back(f);
    }
    return defs;
}

QByteArray Statement::readBlob(const ISC_QUAD &idIn) const
{
    if (!m_att || !m_tra) throw DbError(QStringLiteral("A blob cannot be read without its transaction"));
    QByteArray out;
    Status st;
    // openBlob takes a pointer to a non-const id, hence the copy.
    ISC_QUAD id = idIn;
    Firebird::IBlob *blob = nullptr;
    try {
        blob = m_att->openBlob(st.wrapper(), m_tra, &id, 0, nullptr);
        char buf[32768];
        for (;;) {
            unsigned got = 0;
            const int r = blob->getSegment(st.wrapper(), sizeof buf, buf, &got);
            // Other results, including a segment longer than the buffer, have delivered `got`
            // bytes. Those are appended and the next call continues from there.
            if (r == Firebird::IStatus::RESULT_NO_DATA) break;
            out.append(buf, qsizetype(got));
        }
        blob->close(st.wrapper());
        // A successful close has released the blob, so the pointer is cleared; the handler below
        // releases it only if something failed earlier.
        blob = nullptr;
    } catch (const Firebird::FbException &e) {
        if (blob) blob->release();
        DbError err = toDbError(e.getStatus());
        if (isConnectionLost(err.gdsCode()) && connectionAlive(m_connectionId)) m_db->connectionLost();
        throw err;
    }
    return out;
}

QString Statement::text(int i) const
{
    const Column &c = m_cols[size_t(i)];
    const unsigned char *p = data(i);
    const bool varying = c.type == SQL_VARYING;
    const char *bytes = reinterpret_cast<const char *>(varying ? p + 2 : p);
    const qsizetype length = varying ? qsizetype(load<quint16>(p)) : qsizetype(c.length);
    const QByteArrayView raw(bytes, length);
    // Columns often repeat a value from row to row. If the raw bytes equal those of the last read,
    // the string decoded then is returned; describe replaces the Column objects and so empties
    // this memory.
    if (!c.lastText.isNull() && raw == QByteArrayView(c.lastBytes)) return c.lastText;
    QString s = m_codec.decode(bytes, length, c.charSet);
    // CHAR keeps its padding; a multi-byte character set pads to the byte
    // length, which is cut back to the declared characters.
    if (!varying && c.chars > 0 && s.size() > c.chars) {
        qsizetype end = s.size();
        // At 4 bytes per character a CHAR(3) occupies 12 bytes, so "ab" decodes to 12 characters
        // and is cut to "ab" plus one space. Only spaces are removed, so real content is not lost.
        while (end > c.chars && s[end - 1] == QLatin1Char(' '))
            --end;
        s.truncate(end);
    }
    c.lastBytes.resize(length);
    if (length > 0) std::memcpy(c.lastBytes.data(), bytes, size_t(length));
    c.lastText = s;
    return s;
}

// Null gives an invalid QVariant, which keeps it apart from 0 or an empty text. Fixed-point
// columns with decimals come back as double, the rest in the nearest Qt type.
QVariant Statement::value(int i) const
{
    if (isNull(i)) return QVariant();
    const Column &c = m_cols[size_t(i)];
    const unsigned char *p = data(i);
    switch (c.type) {
    case SQL_SHORT:
        return c.scale < 0 ? QVariant(load<qint16>(p) / c.divisor) : QVariant(int(load<qint16>(p)));
    case SQL_LONG:
        return c.scale < 0 ? QVariant(load<qint32>(p) / c.divisor) : QVariant(int(load<qint32>(p)));
    case SQL_INT64:
        return c.scale < 0 ? QVariant(double(load<qint64>(p)) / c.divisor)
                           : QVariant(qint64(load<qint64>(p)));
    case SQL_FLOAT:
        return double(load<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return load<double>(p);
    case SQL_TEXT:
    case SQL_VARYING:
        // Binary character columns are returned as bytes, because decoding them as text could
        // alter them.
        if (c.charSet == csOctets) return asBytes(i);
        return text(i);
    case SQL_TYPE_DATE:
        return toQDate(load<ISC_DATE>(p));
    case SQL_TYPE_TIME:
        return toQTime(load<ISC_TIME>(p));
    case SQL_TIMESTAMP:
        return QDateTime(toQDate(load<ISC_DATE>(p)), toQTime(load<ISC_TIME>(p + 4)));
    case SQL_BOOLEAN:
        return *p != 0;
    case SQL_BLOB: {
        const QByteArray bytes = readBlob(load<ISC_QUAD>(p));
        // Subtype 1 is text and is decoded; other blobs stay raw bytes.
        if (c.subType == 1) return m_codec.decode(bytes.constData(), bytes.size(), c.charSet);
        return bytes;
    }
    default:
        return QVariant();
    }
}

qint64 Statement::asInt64(int i) const
{
    if (isNull(i)) return 0;
    const Column &c = m_cols[size_t(i)];
    const unsigned char *p = data(i);
    switch (c.type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const qint64 v = rawInteger(c, p);
        // Decimals are rounded, halves away from zero: 1250 at scale -2 is 12.5 and gives 13.
        return c.scale < 0 ? qint64(std::llround(double(v) / c.divisor)) : v;
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return qint64(std::llround(asDouble(i)));
    case SQL_BOOLEAN:
        return *p ? 1 : 0;
    case SQL_TEXT:
    case SQL_VARYING: {
        bool ok = false;
        // Text must be a whole number apart from surrounding spaces; "12.5" throws, unlike in a
        // numeric column.
        const qint64 v = text(i).trimmed().toLongLong(&ok);
        if (!ok) failConvert(i, "an integer");
        return v;
    }
    default:
        failConvert(i, "an integer");
    }
}

double Statement::asDouble(int i) const
{
    if (isNull(i)) return 0;
    const Column &c = m_cols[size_t(i)];
    const unsigned char *p = data(i);
    switch (c.type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return double(rawInteger(c, p)) / c.divisor;
    case SQL_FLOAT:
        return load<float>(p);
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return load<double>(p);
    case SQL_BOOLEAN:
        return *p ? 1 : 0;
    case SQL_TEXT:
    case SQL_VARYING: {
        bool ok = false;
        QString t = text(i).trimmed();
        double v = t.toDouble(&ok);
        // The second attempt accepts a decimal comma: "12,5" fails at first and is then read as
        // 12.5. "1,234.5" turns into "1.234.5" and throws.
        if (!ok) v = t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok) failConvert(i, "a number");
        return v;
    }
    default:
        failConvert(i, "a number");
    }
}

QString Statement::asString(int i) const
{
    if (isNull(i)) return QString();
    const Column &c = m_cols[size_t(i)];
    switch (c.type) {
    case SQL_TEXT:
    case SQL_VARYING:
        return text(i);
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (c.scale >= 0) return QString::number(rawInteger(c, data(i)));
        // 15 significant digits hide the binary remainder of the division, so 1234 at scale -2
        // prints as 12.34. Trailing zeros are not kept: 1250 prints as 12.5.
        return QString::number(asDouble(i), 'g', 17 - 2);
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QString::number(asDouble(i), 'g', 15);
    case SQL_TYPE_DATE:
        return asDate(i).toString(QStringLiteral("dd.MM.yyyy"));
    case SQL_TYPE_TIME:
        return asTime(i).toString(QStringLiteral("HH:mm:ss"));
    case SQL_TIMESTAMP:
        return asDateTime(i).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case SQL_BOOLEAN:
        // booleanOf accepts these words again when they are bound as a parameter.
        return *data(i) ? QStringLiteral("True") : QStringLiteral("False");
    case SQL_BLOB: {
        const QByteArray bytes = readBlob(load<ISC_QUAD>(data(i)));
        if (c.subType == 1) return m_codec.decode(bytes.constData(), bytes.size(), c.charSet);
        return QString::fromUtf8(bytes);
    }
    default:
        failConvert(i, "text");
    }
}

QDate Statement::asDate(int i) const
{
    if (isNull(i)) return QDate();
    const Column &c = m_cols[size_t(i)];
    const unsigned char *p = data(i);
    switch (c.type) {
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP:
        // The date comes first in a timestamp, so the same read serves both types.
        return toQDate(load<ISC_DATE>(p));
    case SQL_TEXT:
    case SQL_VARYING: {
        const QDate d = rtl::dateFromText(text(i));
        if (d.isValid()) return d;
        failConvert(i, "a date");
    }
    default:
        failConvert(i, "a date");
    }
}

QTime Statement::asTime(int i) const
{
    if (isNull(i)) return QTime();
    const Column &c = m_cols[size_t(i)];
    if (c.type == SQL_TYPE_TIME) return toQTime(load<ISC_TIME>(data(i)));
    // Skips the 4-byte date in front of the time.
    if (c.type == SQL_TIMESTAMP) return toQTime(load<ISC_TIME>(data(i) + 4));
    failConvert(i, "a time");
}

QDateTime Statement::asDateTime(int i) const
{
    if (isNull(i)) return QDateTime();
    const Column &c = m_cols[size_t(i)];
    const unsigned char *p = data(i);
    switch (c.type) {
    case SQL_TIMESTAMP:
        return QDateTime(toQDate(load<ISC_DATE>(p)), toQTime(load<ISC_TIME>(p + 4)));
    case SQL_TYPE_DATE:
        // A plain date becomes the first moment of that day.
        return toQDate(load<ISC_DATE>(p)).startOfDay();
    case SQL_TEXT:
    case SQL_VARYING: {
        const QDateTime dt = rtl::dateTimeFromText(text(i));
        if (dt.isValid()) return dt;
        failConvert(i, "a timestamp");
    }
    default:
        failConvert(i, "a timestamp");
    }
}

bool Statement::asBool(int i) const
{
    if (isNull(i)) return false;
    const Column &c = m_cols[size_t(i)];
    if (c.type == SQL_BOOLEAN) return *data(i) != 0;
    // Numbers are true unless they round to 0; text has to be a whole number, otherwise asInt64
    // throws.
    return asInt64(i) != 0;
}

QByteArray Statement::asBytes(int i) const
{
    if (isNull(i)) return QByteArray();
    const Column &c = m_cols[size_t(i)];
    const unsigned char *p = data(i);
    switch (c.type) {
    case SQL_BLOB:
        return readBlob(load<ISC_QUAD>(p));
    case SQL_VARYING:
        // Skips the two-byte length and copies only the bytes in use, not the full declared width.
        return QByteArray(reinterpret_cast<const char *>(p + 2), load<quint16>(p));
    case SQL_TEXT:
        // A CHAR is returned at its full byte length, padding included; text() is the reader that
        // cuts it.
        return QByteArray(reinterpret_cast<const char *>(p), qsizetype(c.length));
    default:
        // Other types are given as their text form in UTF-8, so a date yields the bytes of
        // "dd.MM.yyyy" output.
        return asString(i).toUtf8();
    }
}

} // namespace db::fb
