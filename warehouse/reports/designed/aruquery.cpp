/*
 * Builds the text of one SELECT statement for one level of a grouped report. RunAruQuery drives
 * the work: it gathers lines in the order select list, sums, FROM, joins, WHERE, GROUP BY and
 * ORDER BY, and hands them over only once the typed column names have passed the check. The join
 * builders share one list of joined aliases, so later steps can tell which tables are there
 * already. Keys of upper levels stay in the text as :PARAMETER0, :PARAMETER1 and so on, numbered
 * by level, and need values before the statement runs. The catalogue of known columns is kept on
 * the report object and reused by later levels.
 */
#include "common/finders/filtertext.h"
#include "common/shell/evaluator.h"
#include "common/shell/helperfun.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "warehouse/reports/designed/aruanne.h"
#include "warehouse/reports/designed/larudata.h"

#include <QDate>
#include <QRegularExpression>

namespace
{

// Stands in for the key and name columns in the GROUP BY of basis 17. The plain columns that this
// basis selects have to be covered by this list, so the two must change together.
const QString drq_kind17Group = QStringLiteral(
    "L_DOK_READ.ART_ID, L_DOK_READ.SN_NUM, L_DOK_READ.PARTII_TOOTM_AEG, L_DOK_READ.KOLBLIK_KUNI");

// Doubles each single quote before wrapping the text, so O'NEIL becomes 'O''NEIL'. An empty text
// gives the empty literal ''.
QString drq_literal(const QString &text)
{
    QString inner = text;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

// The name by which the rest of the query must refer to the row's table. It is empty when the row
// has neither alias nor table, which callers take to mean the row table itself.
QString drq_aliasOf(const AruGruppAlus &row)
{
    return row.Alias.isEmpty() ? row.Table : row.Alias;
}

// The alias part of a join line: nothing when the table goes by its name.
QString drq_aliasPart(const QString &table, const QString &alias)
{
    return alias.isEmpty() || alias == table ? QString() : alias;
}

// Compares names exactly, case included. The list keeps ownership, and since it holds its entries
// by pointer, the result stays valid when more joins are appended.
const JoinedTableID *drq_joined(const JoinedTables &joined, const QString &alias)
{
    for (const auto &table : joined)
        if (table->GetId() == alias) return table.get();
    return nullptr;
}

// StrToIntDef with 0 for a text that is no number: a column position.
bool drq_isPosition(const QString &column)
{
    bool ok = false;
    // "2" is a position, while "2A" fails to convert and "0" converts to zero, so both count as
    // names.
    const int value = column.toInt(&ok);
    return ok && value != 0;
}

// The column of one sort item: the part before its first blank.
QString drq_sortColumn(const QString &item)
{
    // An item without a blank gives -1 here and is returned whole; "KOGUS DESC" gives KOGUS.
    const qsizetype blank = item.indexOf(QLatin1Char(' '));
    return blank >= 1 ? item.left(blank) : item;
}

// Cuts the sort text into items with exactly one blank between words, which drq_sortColumn and
// CheckAruColumns both rely on.
QStringList drq_sortItems(const QString &sortText)
{
    QStringList items;
    SplitToStrings(sortText.trimmed(), items, QStringLiteral(";,"), true, 1);
    // A tab between a column and its direction is a blank like any other.
    for (QString &item : items)
        item = item.simplified();
    // Without this an empty item would reach CheckAruColumns and be refused as an unknown column.
    items.removeAll(QString());
    return items;
}

// Matches a bare name or one with a single qualifier, in capitals only, so callers raise the text
// to upper case first. NIMI and LADU.NIMI match; A.B.C, a quoted name or an expression does not.
const QRegularExpression &drq_identifier()
{
    static const QRegularExpression re(QStringLiteral("^[A-Z][A-Z0-9_$]*(\\.[A-Z][A-Z0-9_$]*)?$"));
    return re;
}

// What our own fixed tables name: trusted, and known even where the
// database's catalogue was not read.
void drq_addFixedColumns(AruColumnCatalog &catalog, std::span<const AruGruppAlus> rows, const QString &main,
    const QStringList &rowFields)
{
    catalog.Add(main, rowFields);
    // Not anchored, so it also finds qualified names inside longer expressions.
    static const QRegularExpression qualified(QStringLiteral("\\b([A-Z][A-Z0-9_]*)\\.([A-Z][A-Z0-9_]*)\\b"));
    // Leads from the name used in the query to the real table, because the catalogue is kept by
    // table and not by alias.
    QHash<QString, QString> tableOf;
    tableOf.insert(main, main);
    for (const AruGruppAlus &row : rows) {
        if (!row.Table.isEmpty()) tableOf.insert(drq_aliasOf(row), row.Table);
        if (!row.ViaTable.isEmpty())
            tableOf.insert(row.ViaAlias.isEmpty() ? row.ViaTable : row.ViaAlias, row.ViaTable);
    }
    // Collects names in two passes: bare items between ", " go to the row's own table, then
    // qualified names anywhere in the text go to the table behind their qualifier. With "KOOD,
    // X.NIMI || ' '" the first pass adds KOOD to the own table and the second adds NIMI to the
    // table known as X.
    const auto addText = [&](const QString &text, const QString &ownTable) {
        const QStringList plain = text.split(QStringLiteral(", "), Qt::SkipEmptyParts);
        for (const QString &item : plain) {
            const QString word = item.trimmed().toUpper();
            // Expressions fail the identifier match and are skipped here; only their qualified
            // parts are picked up below.
            if (!word.contains(QLatin1Char('.')) && drq_identifier().match(word).hasMatch()
                && !ownTable.isEmpty())
                catalog.Add(ownTable, { word });
        }
        for (auto it = qualified.globalMatch(text.toUpper()); it.hasNext();) {
            const auto m = it.next();
            // A qualifier that no row declares is taken to be a table name itself.
            catalog.Add(tableOf.value(m.captured(1), m.captured(1)), { m.captured(2) });
        }
    };
    for (const AruGruppAlus &row : rows) {
        const QString own = row.Table.isEmpty() ? main : row.Table;
        addText(row.KeyColumn, own);
        addText(row.NameColumns, own);
        // Link columns belong to the row table, not to the table being joined.
        for (const QString &link : row.LinkColumns.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            catalog.Add(main, { link });
        if (!row.ViaTable.isEmpty()) {
            addText(row.ViaLinkColumn, row.ViaTable);
            addText(row.ViaKeyExpr, row.ViaTable);
        }
    }
}

// Turns 05.03.2024 into DATE '2024-03-05'. A text that is no valid day in that form goes to the
// server in a CAST, which then has to make sense of it.
QString drq_dateLiteral(const QString &text)
{
    const QDate day = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (!day.isValid()) return QStringLiteral("CAST('") + text + QStringLiteral("' AS DATE)");
    return QStringLiteral("DATE '") + day.toString(Qt::ISODate) + QLatin1Char('\'');
}

// What one row moves into or out of the store in one part of time, written
// out instead of calling PER_P_K_SV: a function call per row and column was
// most of a report's time. The value is taken as the function's parameter
// took it, and a row of another store or without a date moves nothing.
QString drq_movement(const QString &target, const QString &source, const QString &value, const QString &date,
    const QString &startText, const QString &endText, const AruSumSuffix &suffix, const QString &store,
    const QString &missing)
{
    // Direction 1 looks at the store that receives, 2 at the store that gives. Any other value
    // leaves the column empty and ends in the constant zero below.
    const QString column = suffix.Direction == 1 ? target : suffix.Direction == 2 ? source : QString();
    // Both row tables keep their date as a DATE. A bound goes in as a date
    // literal: a CAST of a text is parsed again for every row it meets.
    const QString &day = date;
    const QString start = drq_dateLiteral(startText);
    const QString end = drq_dateLiteral(endText);
    QString when;
    // Kinds 2, 3 and 5 include their bounds, 1 and 4 leave them out. For a period of 01.03 to
    // 31.03, a row of 01.03 counts in kinds 2, 3 and 5, and a row of 01.04 in kinds 4 and 5.
    switch (suffix.PeriodKind) {
    case 1:
        when = day + QStringLiteral(" < ") + start;
        break;
    case 2:
        when = day + QStringLiteral(" >= ") + start + QStringLiteral(" AND ") + day + QStringLiteral(" <= ")
            + end;
        break;
    case 3:
        when = day + QStringLiteral(" <= ") + end;
        break;
    case 4:
        when = day + QStringLiteral(" > ") + end;
        break;
    case 5:
        when = day + QStringLiteral(" >= ") + start;
        break;
    default:
        break;
    }
    // The zero carries the same type as the counted amounts, so a column with no usable direction
    // or period still sums and reads like the others.
    if (column.isEmpty() || when.isEmpty()) return QStringLiteral("CAST(0 AS NUMERIC(18,4))");
    // The store goes in as the function's INTEGER parameter did, so that an
    // upper level's code compares as a number.
    const QString storeValue = store.startsWith(QLatin1Char(':'))
        ? QStringLiteral("CAST(") + store + QStringLiteral(" AS INTEGER)")
        : store;
    // A store of 0 is compared as the missing key, which is also what the store expression gives
    // for a row without a store. A null store or date makes the test unknown, so such a row falls
    // to the ELSE and adds zero instead of turning the sum null.
    return QStringLiteral("CASE WHEN CASE WHEN ") + column + QStringLiteral("=0 THEN ") + missing
        + QStringLiteral(" ELSE ") + column + QStringLiteral(" END = ") + storeValue + QStringLiteral(" AND ")
        + when + QStringLiteral(" THEN COALESCE(CAST(") + value
        + QStringLiteral(" AS NUMERIC(18,4)), 0) ELSE CAST(0 AS NUMERIC(18,4)) END");
}

// An amount in the shown currency, written out instead of calling
// ESITUS_SUM4 for every row: a row already in that currency (nearly all)
// is rounded as the function rounds it, only the others go through it.
QString drq_inCurrency(
    const QString &table, const QString &date, const QString &currency, const QString &amount)
{
    // A null currency and an empty one count as equal on both sides. The amount's text is pasted
    // into both branches, so it must be an expression that may stand twice.
    const QString pval = table + QStringLiteral(".PVAL_KOOD");
    return QStringLiteral("CASE WHEN COALESCE(") + pval + QStringLiteral(", '') = COALESCE(") + currency
        + QStringLiteral(", '') THEN CAST(CAST(") + amount
        + QStringLiteral(" AS DOUBLE PRECISION) AS NUMERIC(18,4)) ELSE ESITUS_SUM4(") + date
        + QStringLiteral(", ") + pval + QStringLiteral(", ") + currency + QStringLiteral(", ") + amount
        + QStringLiteral(") END");
}

// A key with what stands in for it when the row has none, as a level's code
// and its upper levels' parameters compare it.
QString drq_coalesced(const QString &key, int keyType, const QString &missing)
{
    if (keyType == 1) return QStringLiteral("COALESCE(") + key + QStringLiteral(", '") + missing + "')";
    if (keyType == 0) return QStringLiteral("COALESCE(") + key + QStringLiteral(", ") + missing + ")";
    const QString nullDate = QDate(1899, 12, 30).toString(QStringLiteral("dd'.'MM'.'yyyy"));
    return QStringLiteral("COALESCE(") + key + QStringLiteral(", CAST('") + nullDate
        + QStringLiteral("' AS DATE))");
}

// The join of the table turned into an inner join and moved ahead of the
// outer joins, when its condition names nothing but the table and the row
// table: the optimizer may then start from the table and reach the rows
// through their index, where an outer join keeps the rows the outer stream
// and reads them all. Whether it was.
bool drq_joinInner(QStringList &lines, const QString &table, const QString &main)
{
    static const QRegularExpression qualified(QStringLiteral("\\b([A-Z][A-Z0-9_$]*)\\.[A-Z][A-Z0-9_$]*"));
    // The blank at the end keeps a table from matching another whose name merely begins the same
    // way.
    const QString outer = QStringLiteral("LEFT OUTER JOIN ") + table + QLatin1Char(' ');
    // Looks for the whole line, so it finds nothing if anything else stands on the FROM line.
    const qsizetype from = lines.indexOf(QStringLiteral("FROM ") + main);
    if (from < 0) return false;
    for (qsizetype i = from + 1; i < lines.size(); ++i) {
        if (!lines[i].startsWith(outer)) continue;
        const QString rest = lines[i].mid(outer.size()).trimmed();
        // Under another alias it is another use of the table.
        if (!rest.startsWith(QLatin1String("ON "))) continue;
        // A condition that names a third table has to stay behind that table's own join, so the
        // join is left where it is.
        for (auto it = qualified.globalMatch(rest); it.hasNext();) {
            const QString name = it.next().captured(1);
            if (name != table && name != main) return false;
        }
        // A condition continued on the next line belongs to this join.
        if (i + 1 < lines.size() && lines[i + 1].startsWith(QLatin1String("AND "))) return false;
        // The line is taken out behind FROM, so the index of FROM still holds for the insert. FROM
        // M, outer join A, outer join T becomes FROM M, JOIN T, outer join A.
        lines.removeAt(i);
        lines.insert(from + 1, QStringLiteral("JOIN ") + table + QLatin1Char(' ') + rest);
        return true;
    }
    return false;
}

// An upper level's key read from the inner-joined table it is reached
// through, by a lookup of its own: the same value as the key of the outer
// join, null where that finds no row, but a condition on the inner table
// that lets the optimizer pick that table's rows first. Empty when the key
// is not reached that way.
QString drq_keyThrough(const AruGruppAlus &basis, const QString &inner, int level)
{
    // Both key columns must be plain names because they are qualified by hand below. The basis
    // must also hang directly on the inner table under its own name and need no other basis first,
    // since the lookup reads just one table.
    static const QRegularExpression column(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    if (basis.ViaTable != inner || (!basis.ViaAlias.isEmpty() && basis.ViaAlias != inner)
        || basis.Table.isEmpty() || basis.Table == basis.ViaTable || basis.RequiredBasis != 0
        || !column.match(basis.KeyColumn).hasMatch() || !column.match(basis.ViaKeyExpr).hasMatch())
        return {};
    // Numbering the alias by level keeps the lookups of several upper levels apart and distinct
    // from the outer join of the same table. For level 0, table K with key KOOD reached by
    // D.K_KOOD gives (SELECT FIRST 1 VANEM0.KOOD FROM K VANEM0 WHERE VANEM0.KOOD = D.K_KOOD).
    const QString own = QStringLiteral("VANEM") + QString::number(level);
    return QStringLiteral("(SELECT FIRST 1 ") + own + QLatin1Char('.') + basis.KeyColumn
        + QStringLiteral(" FROM ") + basis.Table + QLatin1Char(' ') + own + QStringLiteral(" WHERE ") + own
        + QLatin1Char('.') + basis.KeyColumn + QStringLiteral(" = ") + inner + QLatin1Char('.')
        + basis.ViaKeyExpr + QLatin1Char(')');
}

[[noreturn]] void drq_unknownColumn(const QString &text)
{
    throw EAppError(QStringLiteral("Aruande kirjelduses on tundmatu veerg: %1").arg(text.trimmed()));
}

} // namespace

// --- the column catalogue ----------------------------------------------------

std::shared_ptr<const AruColumnCatalog> AruColumnCatalog::Read(db::Transaction &transaction)
{
    // Reads the columns of all tables and views that are not system ones, so a system table is
    // unknown to the check. The names are trimmed because the catalogue pads them with blanks, and
    // a null system flag counts as 0.
    auto catalog = std::make_shared<AruColumnCatalog>();
    transaction.ensureStarted();
    db::SqlStatement q(&transaction);
    q.setSQL(QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME)\n"
                            "FROM RDB$RELATION_FIELDS RF\n"
                            "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME\n"
                            "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"));
    for (q.ExecQuery(); !q.Eof(); q.Next())
        catalog->m_tables[q.AsString(0).toUpper()].insert(q.AsString(1).toUpper());
    q.Close();
    return catalog;
}

// Adds to what is known of the table, so a repeated call or column does no harm. Columns are
// trimmed here but the table name is not, so it must come without blanks.
void AruColumnCatalog::Add(const QString &table, const QStringList &columns)
{
    QSet<QString> &known = m_tables[table.toUpper()];
    for (const QString &column : columns)
        known.insert(column.trimmed().toUpper());
}

// Ignores case but not blanks. A table that is not in the catalogue answers false, just like a
// missing column.
bool AruColumnCatalog::Has(const QString &table, const QString &column) const
{
    const auto it = m_tables.constFind(table.toUpper());
    return it != m_tables.constEnd() && it->contains(column.toUpper());
}

// --- building a level --------------------------------------------------------

namespace
{

// Whether a formula of the level, or one of a level below that names it,
// uses the variable.
template <class G>
bool drq_used(const std::vector<std::unique_ptr<G>> &groups, int level, const QString &variable)
{
    // The level's own formulas may use the bare name. Any formula from this level down may use it
    // as level name, colon, variable, which is why the loop starts at the level itself. The answer
    // decides both which sums are selected and how far the date condition reaches.
    const G &own = *groups[size_t(level)];
    if (own.Variables.contains(variable, Qt::CaseInsensitive)) return true;
    const QString qualified = own.Name + QLatin1Char(':') + variable;
    for (size_t k = size_t(level); k < groups.size(); ++k)
        if (groups[k]->Variables.contains(qualified, Qt::CaseInsensitive)) return true;
    return false;
}

// The names a level's select gives its columns itself: a sort item naming
// one must not be selected or grouped a second time.
template <class G> bool drq_isOutputName(const G &group, const QString &column)
{
    if (column == QLatin1String("KOOD") || column == QLatin1String("NIMI")) return true;
    QStringList fields;
    group.GetRowFields(fields);
    for (const QString &field : fields) {
        // One field name can be the beginning of another, so a remainder that is no known suffix
        // only moves on to the next field.
        if (!column.startsWith(field)) continue;
        const QString rest = column.mid(field.size());
        for (const AruSumSuffix &s : AruSumSuffixes())
            if (rest == QLatin1String(s.Suffix)) return true;
    }
    return false;
}

// A blank value means the parameter is not set. Joins and filters both ask through this function,
// so a filter is not written for a parameter whose join was skipped as unset.
QString drq_paramValue(const AruParam &p)
{
    return p.AsString().trimmed();
}

// A missing list visits nothing and null entries are passed over. The visitor cannot stop the
// walk, so one that wants only the first hit must keep a flag of its own.
template <class F> void drq_eachParam(const AruParamList *parameters, const F &visit)
{
    if (!parameters) return;
    for (int i = 0; i < parameters->Count(); ++i)
        if (const AruParam *p = (*parameters)[i]) visit(*p);
}

} // namespace

template <class H, class G>
QString Aruanne<H, G>::BuildCodeExpr(const AruGruppAlus &basis, const QString &table, bool coalesce) const
{
    QString keyTable = basis.Alias;
    if (keyTable.isEmpty()) keyTable = basis.Table;
    if (keyTable.isEmpty()) keyTable = table;
    const QString key = keyTable.isEmpty() ? basis.KeyColumn : QualifyColumn(keyTable, basis.KeyColumn);
    return coalesce ? drq_coalesced(key, basis.KeyType, MissingKey) : key;
}

// Returns the index of the first basis row with that name, which doubles as the basis number, or
// -1. Rows without a name are passed over, so an empty alias finds nothing.
template <class H, class G> int Aruanne<H, G>::FindBasisByAlias(const G &group, const QString &alias) const
{
    const auto rows = group.GetBasisTable();
    for (size_t i = 0; i < rows.size(); ++i)
        if (!drq_aliasOf(rows[i]).isEmpty() && drq_aliasOf(rows[i]) == alias) return int(i);
    return -1;
}

// An inner join would lose the rows that have no key, so it is used only where the key is known
// not to be null.
template <class H, class G> QString Aruanne<H, G>::JoinKeyword(const G &group, const QString &alias) const
{
    // A parameter table that matches no basis counts as the level's own.
    const int basis = FindBasisByAlias(group, alias);
    return group.KeyNeverNull(basis) ? QStringLiteral("JOIN ") : QStringLiteral("LEFT OUTER JOIN ");
}

// Appends the joins that make one basis's columns available and records each alias, so a basis
// shared by several levels or parameters is not joined afresh. An index outside the basis table
// adds nothing.
template <class H, class G>
void Aruanne<H, G>::BuildAruJoins(int basis, QStringList &sql, JoinedTables &joined)
{
    // A default-built level is enough to read the basis table, so this works for a basis that no
    // level of the report uses.
    const G probe;
    const auto rows = probe.GetBasisTable();
    const QString main = Groups.empty() ? probe.GetRowTable() : Groups.front()->GetRowTable();
    const auto joinRow = [&](int index) {
        if (index < 0 || size_t(index) >= rows.size()) return;
        const AruGruppAlus &row = rows[size_t(index)];
        const QStringList links = row.LinkColumns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        const QString alias = drq_aliasOf(row);
        // Several link columns are alternatives: links A;B give ON (T.KEY = M.A OR T.KEY = M.B). A
        // row joined this way needs at least one link column, or the brackets would be empty.
        const auto linkCondition = [&](const QString &own, const QString &column) {
            QStringList parts;
            for (const QString &link : links)
                parts << QualifyColumn(own, column) + QStringLiteral(" = ") + QualifyColumn(main, link);
            return QStringLiteral(" ON (") + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        };
        // The table is reached in two steps, from the row table to the via table and from there to
        // the table itself, so the via join has to be written first.
        if (!row.ViaTable.isEmpty()) {
            const QString viaAlias = row.ViaAlias.isEmpty() ? row.ViaTable : row.ViaAlias;
            if (!drq_joined(joined, viaAlias)) {
                sql << QStringLiteral("LEFT OUTER JOIN ") + row.ViaTable + QLatin1Char(' ')
                        + drq_aliasPart(row.ViaTable, row.ViaAlias)
                        + linkCondition(viaAlias, row.ViaLinkColumn);
                joined.push_back(std::make_unique<JoinedTableID>(row.ViaTable, viaAlias));
            }
            // Asked after the via table has been recorded, so a row whose table is also its via
            // table gets one join and not two.
            const bool known = drq_joined(joined, alias) != nullptr;
            if (!known || (alias == viaAlias && row.Table != row.ViaTable)) {
                sql << QStringLiteral("LEFT OUTER JOIN ") + row.Table + QLatin1Char(' ')
                        + drq_aliasPart(row.Table, row.Alias) + QStringLiteral(" ON ")
                        + QualifyColumn(alias, row.KeyColumn) + QStringLiteral(" = ")
                        + QualifyColumn(viaAlias, row.ViaKeyExpr);
                if (!known) joined.push_back(std::make_unique<JoinedTableID>(row.Table, alias));
            }
        } else if (!row.Table.isEmpty() && !drq_joined(joined, alias)) {
            sql << QStringLiteral("LEFT OUTER JOIN ") + row.Table + QLatin1Char(' ')
                    + drq_aliasPart(row.Table, row.Alias) + linkCondition(alias, row.KeyColumn);
            joined.push_back(std::make_unique<JoinedTableID>(row.Table, alias));
        }
    };
    // A join condition may name only tables joined before it, so the basis this one depends on
    // goes first. Only one step is followed: what the required basis itself requires is not looked
    // up.
    if (basis >= 0 && size_t(basis) < rows.size() && rows[size_t(basis)].RequiredBasis != 0)
        joinRow(rows[size_t(basis)].RequiredBasis);
    joinRow(basis);
}

// Basis 0 marks a level that groups by nothing and so needs no join; a level outside the report is
// ignored as well.
template <class H, class G>
void Aruanne<H, G>::AddGroupJoins(int level, QStringList &sql, JoinedTables &joined)
{
    if (level < 0 || size_t(level) >= Groups.size() || Groups[size_t(level)]->Basis == 0) return;
    BuildAruJoins(Groups[size_t(level)]->Basis, sql, joined);
}

// True when the alias can be used afterwards, whether it was there before or has just been joined.
// False means that no basis goes by that name, and then nothing has been added.
template <class H, class G>
bool Aruanne<H, G>::AddJoinByAlias(const QString &alias, QStringList &sql, JoinedTables &joined)
{
    if (drq_joined(joined, alias)) return true;
    const G probe;
    const int basis = FindBasisByAlias(probe, alias);
    if (basis < 0) return false;
    BuildAruJoins(basis, sql, joined);
    return true;
}

// Writes the select columns for one field: a single column under the field's own name for single
// rows, otherwise one sum for each suffix that some formula uses. The names go into QueryColumns
// in the same order as the columns go into the text.
template <class H, class G>
void Aruanne<H, G>::BuildAruSumColumns(QStringList &sql, const QString &table, const QString &name,
    bool singleRows, const QString &targetColumn, const QString &sourceColumn, const QString &startText,
    const QString &endText, const QString &dateColumn, int level, int storeLevel, bool isMoney)
{
    G &group = *Groups[size_t(level)];
    const QString currency = drq_literal(Currency);
    // This one amount is not a stored column but a price looked up for each row and multiplied by
    // its quantity. It names L_DOK_READ and OMA_LADU outright, so both must be in the query under
    // exactly these names.
    const QString value = name == QLatin1String("KOKKU_HK_HINNAS_R")
        ? QStringLiteral("(SELECT HIND FROM ART_MYYGI_HIND(L_DOK_READ.ART_ID, OMA_LADU.REALIS_PART_ID, ")
            + currency + QStringLiteral(", ") + drq_literal(endText)
            + QStringLiteral(", L_DOK_READ.KOGUS, NULL, NULL, NULL, NULL))*L_DOK_READ.KOGUS")
        : table + QLatin1Char('.') + name;
    // A single row shows its amount as it is: no suffixes, no store and no period test. The date
    // condition in WHERE alone keeps it within the period.
    if (singleRows) {
        group.QueryColumns.append(name);
        // PerRowSumCalls chooses between calling the stored functions for each row and writing
        // their work out as CASE expressions. A change to one form needs its match in the other.
        if (isMoney && PerRowSumCalls)
            sql << QStringLiteral(", ESITUS_SUM4(") + table + QStringLiteral(".DOK_KUUP, ") + table
                    + QStringLiteral(".PVAL_KOOD, ") + currency + QStringLiteral(", ") + value
                    + QStringLiteral(") AS ") + name;
        else if (isMoney)
            sql << QStringLiteral(", ")
                    + drq_inCurrency(table, table + QStringLiteral(".DOK_KUUP"), currency, value)
                    + QStringLiteral(" AS ") + name;
        else
            sql << QStringLiteral(", CAST(") + value + QStringLiteral(" AS NUMERIC(18,4)) AS ") + name;
        return;
    }
    // The store whose movement a row counts: the row's own on the level that
    // groups by store and wherever none does, above it the upper level's.
    QString store;
    // With storeLevel -1 the code comes from the store basis, which AddAruJoins joins under the
    // same condition. A store level of 0 seen from level 2 gives :PARAMETER0, so the rows are
    // measured against the store chosen two levels up.
    if (storeLevel == -1)
        store = BuildCodeExpr(group.GetBasis(group.GetStoreBasis()), QString(), true);
    else if (storeLevel == level)
        store = BuildCodeExpr(group.GetBasis(-1), QString(), !group.KeyNeverNull(group.Basis));
    else
        store = QStringLiteral(":PARAMETER") + QString::number(storeLevel);
    const QString target = table + QLatin1Char('.') + targetColumn;
    const QString source = table + QLatin1Char('.') + sourceColumn;
    const QString date = table + QLatin1Char('.') + dateColumn;
    for (const AruSumSuffix &s : AruSumSuffixes()) {
        const QString variable = name + QLatin1String(s.Suffix);
        // Leaving out sums nobody reads saves work in the database. AddAruDateWhere makes the same
        // test, so the rows it lets through cover every column selected here.
        if (!drq_used(Groups, level, variable)) continue;
        // The variable becomes a column alias, so its length is bound by what the database allows.
        // The test comes after the one for use, so a long name that no formula mentions does not
        // stop the report.
        if (variable.size() > kAruMaxColumnName)
            throw EAppError(
                QStringLiteral("Aruande valemis on muutuja %1, mille nime andmebaas ei luba (üle %2 märgi)")
                    .arg(variable)
                    .arg(kAruMaxColumnName));
        group.QueryColumns.append(variable);
        if (!PerRowSumCalls) {
            // The period and store test goes inside, the currency conversion around it and SUM
            // outside, so each row is converted and rounded before it is added.
            const QString moved
                = drq_movement(target, source, value, date, startText, endText, s, store, MissingKey);
            sql << QStringLiteral(",CAST(SUM(")
                    + (isMoney ? drq_inCurrency(table, date, currency, moved) : moved)
                    + QStringLiteral(") AS NUMERIC(18,4))AS ") + variable;
            continue;
        }
        QString line = QStringLiteral(",CAST(SUM(");
        if (isMoney)
            line += QStringLiteral("ESITUS_SUM4(") + date + QStringLiteral(", ") + table
                + QStringLiteral(".PVAL_KOOD, ") + currency + QStringLiteral(", ");
        // The function gets both store columns along with direction and period as numbers, where
        // drq_movement picks the column and date test itself. In both forms a store of 0 is
        // replaced by the missing key first.
        line += QStringLiteral("PER_P_K_SV(CASE WHEN ") + target + QStringLiteral("=0 THEN ") + MissingKey
            + QStringLiteral(" ELSE ") + target + QStringLiteral(" END, CASE WHEN ") + source
            + QStringLiteral("=0 THEN ") + MissingKey + QStringLiteral(" ELSE ") + source
            + QStringLiteral(" END,") + value + QLatin1Char(',') + date + QStringLiteral(", CAST('")
            + startText + QStringLiteral("' AS DATE), CAST('") + endText + QStringLiteral("' AS DATE), ")
            + QString::number(s.Direction) + QStringLiteral(", ") + QString::number(s.PeriodKind)
            + QStringLiteral(", ") + store + QLatin1Char(')');
        if (isMoney) line += QLatin1Char(')');
        line += QStringLiteral(") AS NUMERIC(18,4))AS ") + variable;
        sql << line;
    }
}

// Returns the fixed part of the select list and fills sortColumns with the columns that GROUP BY
// must repeat. Sort items may be column positions, so any change to the order of this list changes
// what they sort by.
template <class H, class G>
QString Aruanne<H, G>::BuildAruSelect(const G &group, const QString &main, const QString &nameAlias,
    const QStringList &sortItems, QStringList &sortColumns) const
{
    const AruGruppAlus &basis = group.GetBasis(-1);
    QString select = QStringLiteral("SELECT ");
    // FIRST cuts the result after sorting, so the sort text decides which rows remain. A count of
    // zero or less means no limit.
    if (group.ShowMode == 2 && group.FirstCount > 0)
        select += QStringLiteral("FIRST ") + QString::number(group.FirstCount) + QLatin1Char(' ');
    select += BuildCodeExpr(basis, main, !group.KeyNeverNull(group.Basis)) + QStringLiteral(" AS KOOD, ");
    QString names
        = basis.NameColumns.isEmpty() ? QStringLiteral("NULL") : QualifyColumn(nameAlias, basis.NameColumns);
    // Each extra column is put in front, so the list reads Extra2, Extra1, name columns, and the
    // alias NIMI falls on the last of them.
    if (!group.Extra1.isEmpty())
        names = QualifyColumn(nameAlias, group.Extra1) + QStringLiteral(", ") + names;
    if (!group.Extra2.isEmpty())
        names = QualifyColumn(nameAlias, group.Extra2) + QStringLiteral(", ") + names;
    select += names + QStringLiteral(" AS NIMI");
    // A sort column is reported in sortColumns even if the text holds it already, because
    // BuildAruGroupBy makes its own test against its own list. Positions and the names of output
    // columns refer to what is selected anyway.
    for (const QString &item : sortItems) {
        const QString column = drq_sortColumn(item);
        if (drq_isPosition(column) || drq_isOutputName(group, column)) continue;
        sortColumns << column;
        if (!select.contains(column)) select += QStringLiteral(" , ") + column;
    }
    return select;
}

template <class H, class G>
void Aruanne<H, G>::AddAruJoins(const G &group, const QString &main, const AruParamList *parameters,
    int level, int storeLevel, QStringList &lines, JoinedTables &joined)
{
    // Only the chosen stores are joined, so a row of another store joins
    // nothing and counts for none.
    if (storeLevel == -1 || storeLevel == level) {
        // This must come first and be followed at once by its AND line: the store condition
        // continues the last join written, so a join put between them would take the condition
        // instead.
        BuildAruJoins(group.GetStoreBasis(), lines, joined);
        const AruGruppAlus &storeRow = group.GetBasis(group.GetStoreBasis());
        bool done = false;
        drq_eachParam(parameters, [&](const AruParam &p) {
            if (done || (p.LookupSource != kLaoLookupKind && p.LookupSource != kKassaLookupKind)) return;
            const QString value = drq_paramValue(p);
            if (value.isEmpty()) return;
            // The first store or cash parameter that has a value decides, even if its text yields
            // no condition; later ones are not looked at here.
            done = true;
            const QString condition = FilterTextToSQL(
                value, QualifyColumn(storeRow.Table, storeRow.KeyColumn), p.Flag != 0, fvkText, p.Flag != 0);
            if (!condition.isEmpty()) lines << QStringLiteral("AND ") + condition;
        });
    }

    AddGroupJoins(level, lines, joined);

    drq_eachParam(parameters, [&](const AruParam &p) {
        if ((p.Table.isEmpty() && p.Alias.isEmpty()) || drq_paramValue(p).isEmpty()) return;
        // A parameter with only an alias refers to a basis of the report, so the join is built
        // from the basis table and not from the parameter.
        if (p.Table.isEmpty()) {
            AddJoinByAlias(p.Alias, lines, joined);
            return;
        }
        // The level's own joins come before this, so a parameter on a table that the level already
        // joined uses that join.
        if (drq_joined(joined, p.Alias)) return;
        QStringList conditions;
        for (const QString &link : p.JoinField.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            conditions << QualifyColumn(p.Alias, p.JoinedField) + QStringLiteral(" = ")
                    + QualifyColumn(main, link);
        lines << JoinKeyword(group, p.Alias) + p.Table + QLatin1Char(' ') + drq_aliasPart(p.Table, p.Alias)
                + QStringLiteral(" ON (") + conditions.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        joined.push_back(std::make_unique<JoinedTableID>(p.Table, p.Alias));
    });

    // The WHERE clause compares the key of each upper level with its parameter, so their tables
    // are needed even though nothing else is selected from them.
    for (int k = level - 1; k >= 0; --k)
        AddGroupJoins(k, lines, joined);
}

// Single rows within the period; sums over only the time windows that some
// used column counts.
template <class H, class G>
void Aruanne<H, G>::AddAruDateWhere(const G &group, const QString &main, const QStringList &fields, int level,
    const QString &startText, const QString &endText, QStringList &lines) const
{
    // The text given here is the caller's start, which may be empty and then sets no lower bound.
    const QString date = main + QLatin1Char('.') + group.GetDateColumn();
    if (group.SingleRows) {
        lines << QStringLiteral("AND ") + date + QStringLiteral(" <= '") + endText + QLatin1Char('\'');
        if (!startText.isEmpty())
            lines << QStringLiteral("AND ") + date + QStringLiteral(" >= '") + startText + QLatin1Char('\'');
    } else {
        // Each flag tells whether some used sum reaches into the time before, within or after the
        // period. Kind 3 sets before and within, kind 5 within and after.
        bool before = false, within = false, after = false;
        for (const QString &field : fields)
            for (const AruSumSuffix &s : AruSumSuffixes()) {
                if (!drq_used(Groups, level, field + QLatin1String(s.Suffix))) continue;
                before = before || s.PeriodKind == 1 || s.PeriodKind == 3;
                within = within || s.PeriodKind == 2 || s.PeriodKind == 3 || s.PeriodKind == 5;
                after = after || s.PeriodKind == 4 || s.PeriodKind == 5;
            }
        // A side stays open when something beyond it is counted. With kinds 1 and 2 in use there
        // is no lower bound and the upper one is the end; with kind 4 alone the lower bound is the
        // end. The bounds are inclusive and only narrow the rows, since each sum still applies its
        // exact test.
        const QString lower = before ? QString() : within ? startText : after ? endText : QString();
        const QString upper = after ? QString() : within ? endText : before ? startText : QString();
        if (!lower.isEmpty()) lines << QStringLiteral("AND ") + date + QStringLiteral(" >= '") + lower + "'";
        if (!upper.isEmpty()) lines << QStringLiteral("AND ") + date + QStringLiteral(" <= '") + upper + "'";
    }
}

template <class H, class G>
void Aruanne<H, G>::AddAruParamFilters(
    const QString &main, const AruParamList *parameters, QStringList &lines) const
{
    drq_eachParam(parameters, [&](const AruParam &p) {
        const QString value = drq_paramValue(p);
        if (value.isEmpty()) return;
        // The prefix must be the name under which AddAruJoins brought the table in; a parameter
        // without alias and table filters the row table.
        const QString prefix = !p.Alias.isEmpty() ? p.Alias : !p.Table.isEmpty() ? p.Table : main;
        const QStringList columns = p.FilterColumns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QStringList parts;
        // The same value is tried on each column and one match is enough: columns A;B become AND
        // ((condition on A) OR (condition on B)).
        for (const QString &column : columns) {
            const QString condition
                = FilterTextToSQL(value, QualifyColumn(prefix, column), p.Flag != 0, fvkText, p.Flag != 0);
            if (!condition.isEmpty()) parts << condition;
        }
        // No condition at all must add no line, as empty brackets would not be valid SQL.
        if (parts.isEmpty()) return;
        if (columns.size() > 1) {
            // A condition may itself hold an OR or AND, so each is bracketed before they are
            // joined.
            for (QString &part : parts)
                part = QLatin1Char('(') + part + QLatin1Char(')');
            lines << QStringLiteral("AND (") + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        } else {
            lines << QStringLiteral("AND (") + parts.front() + QLatin1Char(')');
        }
    });
}

template <class H, class G>
QString Aruanne<H, G>::BuildAruGroupBy(
    const G &group, const QString &main, const QString &nameAlias, const QStringList &sortColumns) const
{
    const AruGruppAlus &basis = group.GetBasis(-1);
    QString list;
    if (group.Basis == 17) {
        list = drq_kind17Group;
    } else {
        list = BuildCodeExpr(basis, main, false);
        // Name columns equal to the key column are already in the list.
        if (!basis.NameColumns.isEmpty() && basis.NameColumns != basis.KeyColumn)
            list += QStringLiteral(", ") + QualifyColumn(nameAlias, basis.NameColumns);
    }
    if (!group.Extra1.isEmpty()) list += QStringLiteral(", ") + QualifyColumn(nameAlias, group.Extra1);
    if (!group.Extra2.isEmpty()) list += QStringLiteral(", ") + QualifyColumn(nameAlias, group.Extra2);
    for (const QString &column : sortColumns)
        if (!list.contains(column)) list += QStringLiteral(", ") + column;
    return QStringLiteral("GROUP BY ") + list;
}

// What the description typed goes into the text as it stands, so it may
// only name columns of the tables this query reads.
template <class H, class G>
void Aruanne<H, G>::CheckAruColumns(const G &group, const QString &main, const QString &nameAlias,
    const QStringList &fields, const QStringList &sortItems, const JoinedTables &joined) const
{
    // Names from the basis table are gathered apart from KnownColumns, so they are accepted even
    // when no catalogue could be read.
    AruColumnCatalog fixed;
    drq_addFixedColumns(fixed, group.GetBasisTable(), main, fields);
    QHash<QString, QString> tableOf;
    tableOf.insert(main, main);
    // Only tables joined in this query count, so a column that exists in the database but in a
    // table not joined here is refused. The check must therefore run after the last join was
    // added.
    for (const auto &table : joined)
        tableOf.insert(table->Alias.toUpper(), table->Table);
    const auto hasColumn = [&](const QString &table, const QString &column) {
        return fixed.Has(table, column) || (KnownColumns && KnownColumns->Has(table, column));
    };
    const auto knownColumn = [&](const QString &text) {
        const QString word = text.trimmed().toUpper();
        if (!drq_identifier().match(word).hasMatch()) return false;
        const qsizetype dot = word.indexOf(QLatin1Char('.'));
        // A qualified name is looked up through its alias alone. A bare name passes if any table
        // of the query has it.
        if (dot >= 0) {
            const auto it = tableOf.constFind(word.left(dot));
            return it != tableOf.constEnd() && hasColumn(*it, word.mid(dot + 1));
        }
        for (auto it = tableOf.constBegin(); it != tableOf.constEnd(); ++it)
            if (hasColumn(*it, word)) return true;
        return false;
    };
    // Qualified in the same way as in the select list, so what is checked is what the database
    // will read.
    for (const QString *extra : { &group.Extra1, &group.Extra2 })
        if (!extra->isEmpty() && !knownColumn(QualifyColumn(nameAlias, extra->trimmed())))
            drq_unknownColumn(*extra);
    static const QStringList directions { QStringLiteral("ASC"), QStringLiteral("DESC"),
        QStringLiteral("ASCENDING"), QStringLiteral("DESCENDING") };
    for (const QString &item : sortItems) {
        const QStringList words = item.simplified().split(QLatin1Char(' '));
        const QString &column = words.front();
        if (!drq_isPosition(column) && !drq_isOutputName(group, column) && !knownColumn(column))
            drq_unknownColumn(item);
        // After the column an item may hold a direction and then NULLS FIRST or NULLS LAST. "NIMI
        // DESC NULLS LAST" moves next from 1 to 2 to 4, the number of words, and passes.
        qsizetype next = 1;
        if (next < words.size() && directions.contains(words[next])) ++next;
        if (next + 1 < words.size() && words[next] == QLatin1String("NULLS")
            && (words[next + 1] == QLatin1String("FIRST") || words[next + 1] == QLatin1String("LAST")))
            next += 2;
        // Words left over mean the item holds more than a sort item may, so all of it is refused:
        // "NIMI DESC X" stops at 2 of 3 words.
        if (next != words.size()) drq_unknownColumn(item);
    }
}

// Builds the statement for one level into sql. An empty list on return means there is nothing to
// run, because the level does not exist or groups by nothing.
template <class H, class G>
void Aruanne<H, G>::RunAruQuery(int level, QStringList &sql, const QString &startText, const QString &endText,
    const AruParamList *parameters, int storeLevel)
{
    // The sums compare with a start date in their text and need a real one, so an empty start
    // becomes 01.01.1700 for them. The date condition below still gets the empty text and leaves
    // that side open.
    const QString dbStart
        = startText.isEmpty() ? DateToDMYStr(rtl::toDateTime(QDate(1700, 1, 1))) : startText;
    sql.clear();
    if (level < 0 || size_t(level) >= Groups.size()) return;
    G &group = *Groups[size_t(level)];
    if (group.Basis == 0) return;
    // Checked before the basis is used as an index into the table.
    if (group.Basis < 0 || size_t(group.Basis) >= group.GetBasisTable().size())
        throw EAppError(
            QStringLiteral("Aruande kirjelduses on tundmatu grupeerimisalus: %1").arg(group.Basis));
    // Read once and then kept, since it covers the whole database. Without a data module it stays
    // empty and only the names from the basis table are known.
    if (!KnownColumns && DataModule) KnownColumns = AruColumnCatalog::Read(DataModule->trAruanne);

    const AruGruppAlus &basis = group.GetBasis(-1);
    const QString main = group.GetRowTable().trimmed();
    QString nameAlias = drq_aliasOf(basis);
    // A basis without a table of its own takes its name columns from the row table.
    if (nameAlias.isEmpty()) nameAlias = main;
    JoinedTables joined;
    QStringList lines;

    const QStringList sortItems = drq_sortItems(group.SortText);
    QStringList sortColumns;
    lines << BuildAruSelect(group, main, nameAlias, sortItems, sortColumns);

    QStringList fields;
    group.GetRowFields(fields);
    for (const QString &field : fields)
        BuildAruSumColumns(lines, main, field, group.SingleRows, group.GetTargetColumn(),
            group.GetSourceColumn(), dbStart, endText, group.GetDateColumn(), level, storeLevel,
            group.IsCurrencyAmount(field));

    // drq_joinInner searches for exactly this line, so nothing may be added to it.
    lines << QStringLiteral("FROM ") + main;

    AddAruJoins(group, main, parameters, level, storeLevel, lines, joined);

    // Levels that take the conditions of the one above share its documents.
    const G *conditions = nullptr;
    // Walks up to the nearest level that has conditions of its own. If levels 2 and 1 take over
    // from above, level 0 decides for all three; if level 0 does so too, the document and
    // transaction kinds come from the header and the rest from the first level.
    for (int k = level; k >= 0 && !conditions; --k)
        if (!Groups[size_t(k)]->AsPrevious) conditions = Groups[size_t(k)].get();
    const QString docTypes = (conditions ? conditions->DocTypes : Header->DocTypes).trimmed();
    const QString transKinds = (conditions ? conditions->TransKinds : Header->TransKinds).trimmed();
    const G &conditionGroup = conditions ? *conditions : *Groups.front();
    conditionGroup.BuildJoins(lines, joined);
    // An inner join drops the rows without a match in that table, so the level must name only a
    // table whose absence its conditions rule out anyway. With PerRowSumCalls the joins stay as
    // they were written.
    const QString inner = PerRowSumCalls ? QString() : conditionGroup.RequiredTable();
    const bool joinedInner = !inner.isEmpty() && drq_joinInner(lines, inner, main);

    // Stands first so that the conditions added after it can all begin with AND.
    lines << QStringLiteral("WHERE ") + main + QStringLiteral(".STATE IN (0, 4)");

    AddAruDateWhere(group, main, fields, level, startText, endText, lines);

    // An empty list of kinds means no restriction, so no line is written.
    if (!docTypes.isEmpty())
        lines << QStringLiteral("AND (")
                + FilterTextToSQL(docTypes, main + QStringLiteral(".DOK_TYYP_KOOD"), true, fvkText)
                + QLatin1Char(')');
    if (!transKinds.isEmpty())
        lines << QStringLiteral("AND (")
                + FilterTextToSQL(transKinds, main + QStringLiteral(".TEH_LIIK_KOOD"), true, fvkText)
                + QLatin1Char(')');

    conditionGroup.BuildWhere(lines);

    AddAruParamFilters(main, parameters, lines);

    for (int k = level - 1; k >= 0; --k) {
        const G &upper = *Groups[size_t(k)];
        const AruGruppAlus &upperBasis = upper.GetBasis(-1);
        const bool coalesce = !upper.KeyNeverNull(upper.Basis);
        const QString param = QStringLiteral(" = :PARAMETER") + QString::number(k) + QLatin1Char(')');
        lines << QStringLiteral("AND ( ") + BuildCodeExpr(upperBasis, upper.GetRowTable(), coalesce) + param;
        const QString through = joinedInner ? drq_keyThrough(upperBasis, inner, k) : QString();
        if (!through.isEmpty())
            lines << QStringLiteral("AND ( ")
                    + (coalesce ? drq_coalesced(through, upperBasis.KeyType, MissingKey) : through) + param;
    }

    // Single rows are not summed, so they must not be grouped either.
    if (!group.SingleRows) lines << BuildAruGroupBy(group, main, nameAlias, sortColumns);

    // The editor lets items be separated by ";" as in every other list of a
    // description, but the database takes only "," in ORDER BY.
    if (!group.SortText.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ")
                + group.SortText.trimmed().replace(QLatin1Char(';'), QLatin1Char(','));

    // Runs last because it needs the full list of joins, and before sql is filled: when a column
    // is refused, the caller is left with the empty list and not with a text that was not
    // accepted.
    CheckAruColumns(group, main, nameAlias, fields, sortItems, joined);

    sql = lines;
}

// The template bodies are in this source file, so other files can link only to the methods
// instantiated here for the two group types. Another group type, or another method called from
// outside, needs its own lines; helpers used only by RunAruQuery come along with it.
template void Aruanne<AruBaas, AruLaoGrupp>::RunAruQuery(
    int, QStringList &, const QString &, const QString &, const AruParamList *, int);
template void Aruanne<AruBaas, AruKassaGrupp>::RunAruQuery(
    int, QStringList &, const QString &, const QString &, const AruParamList *, int);
template void Aruanne<AruBaas, AruLaoGrupp>::BuildAruSumColumns(QStringList &, const QString &,
    const QString &, bool, const QString &, const QString &, const QString &, const QString &,
    const QString &, int, int, bool);
template void Aruanne<AruBaas, AruKassaGrupp>::BuildAruSumColumns(QStringList &, const QString &,
    const QString &, bool, const QString &, const QString &, const QString &, const QString &,
    const QString &, int, int, bool);
template void Aruanne<AruBaas, AruLaoGrupp>::BuildAruJoins(int, QStringList &, JoinedTables &);
template void Aruanne<AruBaas, AruKassaGrupp>::BuildAruJoins(int, QStringList &, JoinedTables &);
template void Aruanne<AruBaas, AruLaoGrupp>::AddGroupJoins(int, QStringList &, JoinedTables &);
template void Aruanne<AruBaas, AruKassaGrupp>::AddGroupJoins(int, QStringList &, JoinedTables &);
template bool Aruanne<AruBaas, AruLaoGrupp>::AddJoinByAlias(const QString &, QStringList &, JoinedTables &);
template bool Aruanne<AruBaas, AruKassaGrupp>::AddJoinByAlias(const QString &, QStringList &, JoinedTables &);
template int Aruanne<AruBaas, AruLaoGrupp>::FindBasisByAlias(const AruLaoGrupp &, const QString &) const;
template int Aruanne<AruBaas, AruKassaGrupp>::FindBasisByAlias(const AruKassaGrupp &, const QString &) const;
template QString Aruanne<AruBaas, AruLaoGrupp>::JoinKeyword(const AruLaoGrupp &, const QString &) const;
template QString Aruanne<AruBaas, AruKassaGrupp>::JoinKeyword(const AruKassaGrupp &, const QString &) const;
template QString Aruanne<AruBaas, AruLaoGrupp>::BuildCodeExpr(
    const AruGruppAlus &, const QString &, bool) const;
template QString Aruanne<AruBaas, AruKassaGrupp>::BuildCodeExpr(
    const AruGruppAlus &, const QString &, bool) const;
