#include "common/declarations/tsdaru.h"

double TdmTsdAru::GetCell(int) const
{
    return 0;
}
void TdmTsdAru::SetCell(int, double)
{
}
void TdmTsdAru::AddLine(const QString &, QStringList *)
{
}
void TdmTsdAru::AddCodeLine(int, const QString &, QStringList *)
{
}
void TdmTsdAru::AddAmountLine(int, bool, QStringList *, double)
{
}
void TdmTsdAru::AddAmount(QStringList *, double)
{
}
double TdmTsdAru::GetTaxRateOfYear(const QString &, int, bool &found)
{
    return found = false, 0;
}
double TdmTsdAru::GetIncomeTaxGrossUp(int, bool &found)
{
    return found = false, 0;
}
double TdmTsdAru::GetSocialTaxRate(int, bool &found)
{
    return found = false, 0;
}
bool TdmTsdAru::CalcTextForm()
{
    return false;
}
bool TdmTsdAru::CalcLisa1Text(const QDate &, const QDate &)
{
    return false;
}
bool TdmTsdAru::CalcLisa2Cells(const QDate &, const QDate &)
{
    return false;
}
bool TdmTsdAru::CalcLisa3Cells(const QDate &, const QDate &)
{
    return false;
}
bool TdmTsdAru::CalcLisa4Cells(const QDate &, const QDate &)
{
    return false;
}
bool TdmTsdAru::CalcLisa5Cells(const QDate &, const QDate &)
{
    return false;
}
bool TdmTsdAru::CalcLisa6Text(const QDate &, const QDate &)
{
    return false;
}
bool TdmTsdAru::CalcBalanceCells(const QDate &, const QDate &)
{
    return false;
}
bool TdmTsdAru::CalcLisa7Text(const QDate &, const QDate &)
{
    return false;
}
bool TdmTsdAru::CalcVormCells(const QDate &, const QDate &)
{
    return false;
}
void TdmTsdAru::WriteTextLines()
{
}
bool TdmTsdAru::SaveTextFile(const QString &)
{
    return false;
}
