#include "common/declarations/tsdaru.h"

QString TdmTsdAru::BuildCellSql(const QString &, int, const QString &, bool, bool, bool, int, int,
    const QString &, bool, int, bool, const QDate &, const QDate &)
{
    return QString();
}

QString TdmTsdAru::CellSql(
    int, bool, bool, bool, bool, bool, int, const QString &, bool, int, const QDate &, const QDate &)
{
    return QString();
}

bool TdmTsdAru::RunCells(
    const QStringList &, const QString &, const std::function<void(db::SqlStatement &)> &)
{
    return false;
}
