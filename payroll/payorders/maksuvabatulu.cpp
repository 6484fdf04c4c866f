/*
 * Stateless arithmetic for tax-free income and tax rounding, where dates and currency choose the
 * rule and amounts pass through the shared rounding helpers.
 */
#include "payroll/payorders/maksuvabatulu.h"

#include "common/shell/conversions.h"

#include <cmath>

void JaotaKuuMaksuvabaTulu(double e, double t, QList<TKuuMvtRida> &rows)
{
    double given = 0;
    int largest = -1;
    for (int i = 0; i < rows.size(); ++i) {
        TKuuMvtRida &r = rows[i];
        r.Uus = (e == 0 || t == 0) ? 0 : RoundMoney(r.TmvAlus * e / t);
        given += r.Uus;
        // Strict comparison keeps the first of equally large rows; with every share 0 nobody
        // receives the rest.
        if (r.Uus != 0 && (largest < 0 || std::fabs(r.Uus) > std::fabs(rows[largest].Uus))) largest = i;
    }
    const double rest = RoundMoney(e - given);
    // The largest share absorbs the rounding difference, so the rows add up to e.
    if (largest >= 0 && rest != 0) rows[largest].Uus = RoundMoney(rows[largest].Uus + rest);
}

double AastaMaksuvabaTulu(int months, double monthlyMinimum, double usedNet)
{
    const double available = months * monthlyMinimum - usedNet;
    return available < 0 ? 0 : RoundMoney(available);
}

int MaksuYmardamiseLiik(int ymarda, const QDate &documentDate, const QString &currency)
{
    // A null date sorts before 2011, so ymarda then passes through unchanged.
    if (documentDate >= QDate(2011, 1, 1)) {
        if (currency.trimmed().compare(QLatin1String("EEK"), Qt::CaseInsensitive) != 0) return 0;
        if (ymarda == 2) return 0;
    }
    return ymarda;
}

double YmardaMaks(double x, int kind, double f)
{
    switch (kind) {
    case 0:
        return RoundMoney(x);
    case 1:
        return RoundHalfAway(x);
    case 2:
        // Rounds to steps of 1/f: x 10.13 with f 20 gives 203 / 20 = 10.15.
        return f > 0 ? RoundMoney(RoundHalfAway(x * f) / f) : RoundMoney(x);
    default:
        return x;
    }
}

bool TsdMaksudYmardatakse(const QDate &paymentDate)
{
    return paymentDate >= QDate(2015, 1, 1);
}
