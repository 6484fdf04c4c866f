#include "platform/db/dberror.h"

namespace db
{

DbError::DbError(const QString &message, int sqlCode, long gdsCode)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_sqlCode(sqlCode)
    , m_gdsCode(gdsCode)
{
}

DbError DbError::withContext(const QString &context) const
{
    return DbError(context + QStringLiteral(": ") + m_message, m_sqlCode, m_gdsCode);
}

} // namespace db
