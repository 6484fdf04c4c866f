#include "common/statements/calcaruanne.h"

TRekEx::TRekEx(const QList<TCalcSumRef> &stack, const TCalcSumRef &found)
    : EAppError(QStringLiteral("Rekursioon aruande kirjelduses"))
    , Stack(stack)
    , Found(found)
{
}

double TCalcAruanne::ComputeSum(TCalcAruMasterRida &, int)
{
    return 0;
}

bool TCalcAruanne::IsRowIncluded(int) const
{
    return true;
}

double ExEvalVariable(const QString &, bool &found, void *)
{
    found = false;
    return 0;
}

double ExEvalFunction(const QString &, const double *, int, bool &, void *)
{
    return 0;
}
