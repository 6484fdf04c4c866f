#pragma once

// What the node kinds of the dependency engine share among their files: the
// tags of a formula, a node's value as an SQL parameter, and a field's value
// as a date. Only the engine's own files include it.

#include "common/docdesc/vardata.h"
#include "platform/rtl/datetime.h"

#include <QString>
#include <QVariant>

class DepContainer;
struct TBoundSql;

namespace db
{
class Field;
class Query;
}

namespace docdep_detail
{

inline const QString DepTagOpen = QStringLiteral("<#");
inline const QString DepTagClose = QStringLiteral("#>");
inline const QString DepFloatFormat = QStringLiteral("#,##0.00");

// The document container above a grid's own.
DepContainer *DepRoot(DepContainer *container);

// A tag's value for SQL: a node of the document by name, else the entry
// module's variable as text.
bool DepSqlTagValue(DepContainer *container, const QString &name, VarData &value);

QVariant DepParamValue(const VarData &value);
void DepBindParams(db::Query &query, const TBoundSql &bound);

rtl::TDateTime DepFieldDateTime(const db::Field &field);
bool DepIsFloatField(const db::Field &field);

} // namespace docdep_detail
