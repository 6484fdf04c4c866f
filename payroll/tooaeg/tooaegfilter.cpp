/*
 * Builds SQL conditions for a list's WHERE clause from what a user typed and from a date range. A
 * person text is first tried as a selection of ids; when the filter rules raise or give nothing,
 * it becomes a quoted part of a name. Both builders return an empty string when there is nothing
 * to filter by, so a caller has to leave the condition out then. Table, column and collation names
 * enter the SQL as they are and must come from the program.
 */
#include "payroll/tooaeg/tooaegfilter.h"

#include "common/finders/filtertext.h"
#include "platform/db/params.h"

#include <QStringList>

namespace
{

// A text the integer filter rules take is a selection of ids; any other is
// a name.
bool tooAegIdFilter(const QString &text, const QString &column, QString &condition)
{
    try {
        condition = FilterTextToSQL(text, column, false, fvkInteger);
        return !condition.isEmpty();
    } catch (...) {
        // Any exception counts as a refusal by the rules, and the text is then searched as a name.
        return false;
    }
}

QString tooAegContaining(const QString &column, const QString &collate, const QString &text)
{
    const QString gap = collate.isEmpty() ? QString() : QStringLiteral(" ") + collate;
    return column + gap + QStringLiteral(" CONTAINING ") + db::QuoteLiteral(text);
}

} // namespace

QString IsikFilterSql(const QString &table, const QString &text, bool classMode, const QString &collate,
    const QString &nameTable)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty()) return QString();
    QString ids;
    if (classMode) {
        const QString head = QStringLiteral("EXISTS (SELECT I_K_KLASS_ID FROM ISIKU_K_KLASS WHERE "
                                            "ISIKU_K_KLASS.I_K_ID = ")
            + table + QStringLiteral(".I_K_ID AND (");
        // EXISTS keeps a person who belongs to several of the chosen classes from matching more
        // than once.
        if (tooAegIdFilter(typed, QStringLiteral("ISIKU_K_KLASS.I_K_KLASS_ID"), ids))
            return head + ids + QStringLiteral("))");
        return QStringLiteral(
                   "EXISTS (SELECT ISIKU_K_KLASS.I_K_KLASS_ID FROM ISIKU_K_KLASS JOIN I_K_KLASSID ON "
                   "I_K_KLASSID.I_K_KLASS_ID = ISIKU_K_KLASS.I_K_KLASS_ID WHERE "
                   "ISIKU_K_KLASS.I_K_ID = ")
            + table + QStringLiteral(".I_K_ID AND ")
            + tooAegContaining(QStringLiteral("I_K_KLASSID.I_K_KLASS_NIMI"), collate, typed)
            + QLatin1Char(')');
    }
    if (tooAegIdFilter(typed, table + QStringLiteral(".I_K_ID"), ids))
        return QLatin1Char('(') + ids + QLatin1Char(')');
    const QString names = nameTable.isEmpty() ? QStringLiteral("ISIKUTE_POHI") : nameTable;
    return tooAegContaining(names + QStringLiteral(".ISIK_KOGUNIMI"), collate, typed);
}

QString TooAegVahemikSql(TTooAegVahemik kind, const QString &startColumn, const QString &endColumn,
    const QDate &from, const QDate &to)
{
    if (kind == TTooAegVahemik::None || (!from.isValid() && !to.isValid())) return QString();
    const auto day = [](const QString &column) {
        return QStringLiteral("CAST(") + column + QStringLiteral(" AS DATE)");
    };
    // Together the two tests mean overlap: for 1 to 31 March a row of 20 February to 5 March
    // passes, ending after the 1st and starting before the 31st.
    QStringList parts;
    if (from.isValid()) {
        const QString endTest = day(endColumn) + QStringLiteral(" >= ") + db::DateLiteral(from);
        parts << (kind == TTooAegVahemik::OpenEnd ? QStringLiteral("(") + endColumn
                    + QStringLiteral(" IS NULL OR ") + endTest + QLatin1Char(')')
                                                  : endTest);
    }
    if (to.isValid()) parts << day(startColumn) + QStringLiteral(" <= ") + db::DateLiteral(to);
    return QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}
