#pragma once

#include <QString>

class QLineEdit;

namespace db
{
class Query;
}

// Puts a condition typed in a report filter into a query parameter. An empty
// text clears the parameter (NULL: no condition); a text that the parameter's
// declared type cannot take is refused before the report runs, with
// "'%s' ei ole sobiv %s" naming the value and the label, so that the filter
// can be shown again. False when refused.
bool SetQueryParam(db::Query &query, const QString &paramName, const QString &value, const QString &label);
bool SetQueryParamFromEdit(
    db::Query &query, const QString &paramName, const QLineEdit *edit, const QString &label);
// Whether the text converts to what the parameter of that type takes.
bool QueryParamAccepts(db::Query &query, const QString &paramName, const QString &value);
