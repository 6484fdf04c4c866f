#include "common/shell/sqltextparam.h"

#include <algorithm>

QString SqlTextParam(const QString &paramName, const QString &text)
{
    // The longest UTF8 VARCHAR; a longer text is refused as too long.
    const qsizetype length = std::clamp<qsizetype>(text.size(), 1, 8191);
    return QStringLiteral("CAST(:%1 AS VARCHAR(%2) CHARACTER SET UTF8)").arg(paramName).arg(length);
}
