#include "common/declarations/tsdaru.h"

bool TdmTsdAru::CalcLisa1(const QDate &, const QDate &)
{
    return false;
}
bool TdmTsdAru::FindPerson(int, int, const QDate &, double &, QString &, QString &, QString &, QString &)
{
    return false;
}
bool TdmTsdAru::Lisa1RowHasAmounts()
{
    return false;
}
bool TdmTsdAru::Lisa1HasAmounts()
{
    return false;
}
