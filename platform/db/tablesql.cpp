#include "platform/db/tablesql.h"

#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace db
{

QStringList ColumnList(const char *commaSeparated)
{
    return QString::fromLatin1(commaSeparated).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

UpdateSql TableUpdateSql(const QString &table, const QStringList &columns, const QStringList &keys)
{
    QStringList sets, values, where;
    for (const QString &c : columns) {
        sets << c + QStringLiteral(" = :") + c;
        values << QLatin1Char(':') + c;
    }
    for (const QString &k : keys)
        where << k + QStringLiteral(" = :OLD_") + k;
    db::UpdateSql u;
    u.InsertSQL = QStringLiteral("insert into %1 (%2)\nvalues (%3)")
                      .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    u.ModifySQL = QStringLiteral("update %1 set\n%2\nwhere %3")
                      .arg(table, sets.join(QStringLiteral(",\n")), where.join(QStringLiteral(" and ")));
    u.DeleteSQL = QStringLiteral("delete from %1\nwhere %2").arg(table, where.join(QStringLiteral(" and ")));
    return u;
}

ChangedColumnsModify ChangedColumnsOf(const QString &table, const QStringList &columns,
    const QStringList &keys, const QString &wholeRow, const QStringList &returning)
{
    QStringList where;
    for (const QString &k : keys)
        where << k + QStringLiteral(" = :OLD_") + k;
    ChangedColumnsModify m;
    m.table = table;
    m.columns = columns;
    m.where = where.join(QStringLiteral(" and "));
    m.returning = returning.join(QStringLiteral(", "));
    m.wholeRow = wholeRow;
    return m;
}

namespace
{

// The columns of the table that have a default or are an identity, once an
// attachment and again after a change of its definitions; nothing for a
// view or a table the database lacks, whose inserts then keep naming every
// column. They are read as last committed, as the engine applies them,
// whatever the query's transaction sees.
std::optional<QStringList> ColumnsWithDefaults(db::Query &query, const QString &table)
{
    db::Database *d = query.database();
    if (!d || !d->Connected()) return std::nullopt;
    thread_local std::map<std::tuple<quint64, quint64, QString>, std::optional<QStringList>> known;
    const auto key = std::make_tuple(d->connectionId(), d->definitionsStamp(), table.toUpper());
    if (const auto it = known.find(key); it != known.end()) return it->second;
    db::Transaction t(d);
    t.Params = db::ReadCommittedReadOnly();
    t.StartTransaction();
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :T "
                            "and RDB$VIEW_BLR is null and RDB$EXTERNAL_FILE is null"));
    s.ParamByName(QStringLiteral("T")).setValue(std::get<2>(key));
    s.ExecQuery();
    const bool isTable = !s.Eof() && s.AsInteger(0) == 1;
    s.Close();
    std::optional<QStringList> columns;
    if (isTable) {
        columns.emplace();
        s.setSQL(QStringLiteral("select trim(RF.RDB$FIELD_NAME) from RDB$RELATION_FIELDS RF "
                                "left join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                "where RF.RDB$RELATION_NAME = :T and (RF.RDB$DEFAULT_SOURCE is not null "
                                "or F.RDB$DEFAULT_SOURCE is not null or RF.RDB$IDENTITY_TYPE is not null)"));
        s.ParamByName(QStringLiteral("T")).setValue(std::get<2>(key));
        for (s.ExecQuery(); !s.Eof(); s.Next())
            *columns << s.AsString(0);
        s.Close();
    }
    t.Commit();
    if (known.size() >= 256) known.clear();
    known.emplace(key, columns);
    return columns;
}

} // namespace

void SetTableUpdateSql(db::Query &query, const QString &table, const QStringList &keyFields,
    const QStringList &notStored, bool takeBackInserted)
{
    SetTableUpdateSql(query, table, keyFields, notStored,
        takeBackInserted ? QStringList { QStringLiteral("*") } : QStringList {});
}

namespace
{

// What SetTableUpdateSql gave a query last, with what it was asked and the
// fields it was made for: the rows of a document are opened again after
// every change of its head with the same fields, and the statements of the
// same fields and the same arguments are the same.
struct LastMade {
    std::weak_ptr<const void> life; // the query's, which a query made later at its place has not
    quint64 generation = 0, connection = 0, definitions = 0;
    int fields = 0;
    QString table;
    QStringList keyFields, notStored, takeBack;
    TableWrites writes = TableWrites::EveryColumn;
    db::UpdateSql update;
};

bool sameOwner(const std::weak_ptr<const void> &a, const std::weak_ptr<const void> &b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

void SetTableUpdateSql(db::Query &query, const QString &table, const QStringList &keyFields,
    const QStringList &notStored, const QStringList &takeBack, TableWrites writes)
{
    const auto apply = [&query](const db::UpdateSql &u) {
        query.Update.InsertSQL = u.InsertSQL;
        query.Update.ModifySQL = u.ModifySQL;
        query.Update.DeleteSQL = u.DeleteSQL;
        query.Update.ChangedOnly = u.ChangedOnly;
        query.Update.GivenOnly = u.GivenOnly;
    };
    db::Database *d = query.database();
    const quint64 connection = d ? d->connectionId() : 0;
    const quint64 definitions = d ? d->definitionsStamp() : 0;
    thread_local std::unordered_map<const db::Query *, LastMade> last;
    const std::weak_ptr<const void> life = query.lifeToken();
    if (const auto it = last.find(&query); it != last.end()) {
        const LastMade &m = it->second;
        if (!m.life.expired() && sameOwner(m.life, life) && query.Active()
            && m.generation == query.fieldsGeneration() && m.fields == query.FieldCount()
            && m.connection == connection && m.definitions == definitions && m.writes == writes
            && m.table == table && m.keyFields == keyFields && m.notStored == notStored
            && m.takeBack == takeBack) {
            apply(m.update);
            return;
        }
    }

    // Lookup and calculated fields are the dataset's own, not the table's.
    QStringList stored;
    for (int i = 0; i < query.FieldCount(); ++i) {
        const db::Field *f = query.Fields(i);
        if (f->IsLookup() || f->IsCalculated()) continue;
        if (!notStored.contains(f->FieldName(), Qt::CaseInsensitive)) stored << f->FieldName();
    }
    // A document's rows are opened again after every change of its head:
    // the statements of the same columns are made once.
    thread_local std::unordered_map<QString, db::UpdateSql> made;
    const QChar unit(0x1f);
    // "*" takes back every column written.
    const bool all = takeBack.size() == 1 && takeBack.front() == QLatin1String("*");
    QStringList returned;
    for (const QString &name : stored)
        if (all || takeBack.contains(name, Qt::CaseInsensitive)) returned << name;
    const bool changedOnly = writes & TableWrites::ChangedColumns;
    const std::optional<QStringList> defaulted
        = writes & TableWrites::GivenColumns ? ColumnsWithDefaults(query, table) : std::nullopt;
    const QString signature = table + unit + keyFields.join(unit) + unit + returned.join(unit) + unit
        + stored.join(unit) + unit + (changedOnly ? QLatin1Char('c') : QLatin1Char('e'))
        + (defaulted ? QLatin1Char('g') + defaulted->join(unit) : QString());
    auto it = made.find(signature);
    if (it == made.end()) {
        if (made.size() >= 64) made.clear();
        db::UpdateSql u = TableUpdateSql(table, stored, keyFields);
        if (!returned.isEmpty())
            u.InsertSQL += QStringLiteral("\nreturning ") + returned.join(QStringLiteral(", "));
        if (changedOnly) u.ChangedOnly = ChangedColumnsOf(table, stored, keyFields, u.ModifySQL);
        if (defaulted) {
            u.GivenOnly.table = table;
            u.GivenOnly.columns = stored;
            u.GivenOnly.defaulted = *defaulted;
            u.GivenOnly.returning = returned.join(QStringLiteral(", "));
            u.GivenOnly.wholeRow = u.InsertSQL;
        }
        it = made.emplace(signature, std::move(u)).first;
    }
    const db::UpdateSql &u = it->second;
    apply(u);
    if (last.size() >= 256) {
        // Queries that are gone leave their entries behind.
        for (auto i = last.begin(); i != last.end();)
            i = i->second.life.expired() ? last.erase(i) : std::next(i);
        if (last.size() >= 256) last.clear();
    }
    if (query.Active())
        last[&query] = LastMade { life, query.fieldsGeneration(), connection, definitions, query.FieldCount(),
            table, keyFields, notStored, takeBack, writes, u };
}

void AssignGeneratedKey(db::DataSet &dataSet, const QString &keyField, const QString &generator)
{
    db::Field *key = dataSet.FieldByName(keyField);
    if (!key->IsNull()) return;
    auto *query = dynamic_cast<db::Query *>(&dataSet);
    if (!query || !query->transaction()) return;
    query->transaction()->ensureStarted();
    key->setAsLargeInt(db::GenId(*query->transaction(), generator));
}

} // namespace db
