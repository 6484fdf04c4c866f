#pragma once

#include <QDate>
#include <QString>

// The conditions the working-time lists filter by, as SQL the program makes:
// what a user typed enters only through the filter-text rules (numbers as
// plain numbers) or as a quoted literal.

// The persons of a filter text on table.I_K_ID: ids, ranges and lists of
// ids, or else a part of the name (nameTable.ISIK_KOGUNIMI); in class mode
// the persons of the person classes named the same way. Empty for an empty
// text.
QString IsikFilterSql(const QString &table, const QString &text, bool classMode, const QString &collate,
    const QString &nameTable);

// How a list's row meets the date range of its filter.
enum class TTooAegVahemik {
    None,
    // A row from start to end: its end on or after from, its start on or
    // before to.
    Closed,
    // A validity whose end may be empty: an empty end is open.
    OpenEnd,
};

// The dates of the two columns compared as whole days; a bound not given
// is not tested. Empty when neither bound is given.
QString TooAegVahemikSql(TTooAegVahemik kind, const QString &startColumn, const QString &endColumn,
    const QDate &from, const QDate &to);
