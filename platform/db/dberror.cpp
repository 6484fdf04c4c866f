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

QString DbError::raisedText() const
{
    constexpr int userExceptionSqlCode = -836;
    if (m_sqlCode != userExceptionSqlCode) return m_message;
    // "exception N", "-NAME", "-text" (one or more lines), "-At trigger ...".
    const QStringList lines = m_message.split(QLatin1Char('\n'));
    QStringList text;
    for (int i = 2; i < lines.size(); ++i) {
        const QString line = lines.at(i).startsWith(QLatin1Char('-')) ? lines.at(i).mid(1) : lines.at(i);
        if (line.startsWith(QLatin1String("At "))) break;
        text << line;
    }
    return text.isEmpty() ? m_message : text.join(QLatin1Char('\n'));
}

} // namespace db
