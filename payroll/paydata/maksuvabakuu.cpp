/*
 * Computes on the gross without its sign and puts the sign back before the single rounding, so a
 * reversed pay order mirrors the original one.
 */
#include "payroll/paydata/maksuvabakuu.h"

#include "common/shell/conversions.h"
#include "common/shell/language.h"
#include "payroll/paydata/palkkonstandid.h"

double KuuOsa(double yearly)
{
    return double(static_cast<long double>(yearly) * (1.0L / 12.0L));
}

double KuuMaksuvabaTulu(const TKuuMvtPiirid &piirid, double s, double t, int personId, const QDate &date)
{
    const double m = piirid.Miinimum, l = piirid.Alampiir, u = piirid.Ylempiir;
    if (u == l) {
        QString text = _(QStringLiteral("Maksuvaba tulu kahanemise ülempiir '%s' võrdub alampiiriga "
                                        "'%s' kuupäeval %s"));
        for (const QString &value : { QStringLiteral("AASTA_TMV_NULL"), QStringLiteral("AASTA_TMV_VAH"),
                 date.toString(QStringLiteral("dd.MM.yyyy")) }) {
            const qsizetype at = text.indexOf(QLatin1String("%s"));
            if (at >= 0) text.replace(at, 2, value);
        }
        throw EPalgaKonstViga(text, personId, QStringLiteral("AASTA_TMV_NULL"), date);
    }
    double sign = 1;
    if (s < 0) {
        s = -s;
        sign = -1;
    }
    // With a minimum of 600 and bounds of 1200 and 2400, a gross of 1800 gives 600 - 600 * 0.5 =
    // 300.
    double e = m - (s - l) * (m / (u - l));
    // Below the lower bound the line rises above the minimum, so the minimum applies, or the gross
    // itself when smaller.
    if (e > m)
        e = s < m ? s : m;
    else if (e < 0)
        e = 0;
    if (e > piirid.Saadaval) e = piirid.Saadaval;
    if (t * sign < e) e = t * sign;
    return RoundMoney(sign * e);
}
