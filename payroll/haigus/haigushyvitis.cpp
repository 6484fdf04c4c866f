/*
 * Splits the days of a certificate over the ranges of a benefit scheme and turns them into
 * amounts. HyvitisePaevad finds the paid days of each range, HyvitiseSumma prices one range, and
 * HyvitiseRead divides a range over the base pay kinds and corrects its rows to HyvitiseSumma's
 * amount. Nothing is kept between calls.
 */
#include "payroll/haigus/haigushyvitis.h"

#include "common/shell/conversions.h"

#include <algorithm>
#include <cmath>

QVector<THyvitisePaevad> HyvitisePaevad(int paevi, int eelnevad, QVector<THyvitiseVahemik> vahemikud)
{
    // The break below relies on ascending starts. The list is a copy, so the caller's order stays.
    std::stable_sort(vahemikud.begin(), vahemikud.end(),
        [](const THyvitiseVahemik &a, const THyvitiseVahemik &b) { return a.alates < b.alates; });
    const int viimanePaev = paevi + eelnevad;
    QVector<THyvitisePaevad> tulem;
    for (const THyvitiseVahemik &v : std::as_const(vahemikud)) {
        if (viimanePaev < v.alates) break;
        THyvitisePaevad p;
        // No day of the preceding certificates is paid twice.
        p.esimene = v.alates > eelnevad ? v.alates : eelnevad + 1;
        p.viimane = v.kuni;
        // With paevi 5, eelnevad 2 and a range 4..8 the last day is 7, so days 4 to 7 give 4. A
        // range 1..2 would start at 3 and give 0, which is skipped.
        p.paevi = (viimanePaev < v.kuni ? viimanePaev : v.kuni) - p.esimene + 1;
        p.koef = v.koef;
        if (p.paevi < 1) continue;
        tulem.push_back(p);
    }
    return tulem;
}

double HyvitiseSumma(const THyvitisePaevad &paevad, double paevatasu)
{
    return RoundMoney(paevad.paevi * paevatasu * paevad.koef);
}

QVector<THyvitiseRida> HyvitiseRead(const QVector<THyvitisePaevad> &paevad,
    const QVector<THyvitiseAlus> &alused, double paevatasu, int keskmPaevi)
{
    QVector<THyvitiseRida> read;
    for (const THyvitisePaevad &p : paevad) {
        const qsizetype algus = read.size();
        double kokku = 0;
        for (const THyvitiseAlus &a : alused) {
            THyvitiseRida r { a.hyvitiseTasuliik, a.tasuliik, p, 0 };
            if (keskmPaevi != 0) r.summa = RoundMoney(a.kSumma * (p.paevi * p.koef) / keskmPaevi);
            kokku += r.summa;
            read.push_back(r);
        }
        if (keskmPaevi == 0 || read.size() == algus) continue;
        const double jaak = RoundMoney(HyvitiseSumma(p, paevatasu) - kokku);
        if (jaak == 0) continue;
        auto suurim = std::max_element(
            read.begin() + algus, read.end(), [](const THyvitiseRida &a, const THyvitiseRida &b) {
                return std::fabs(a.summa) < std::fabs(b.summa);
            });
        // Three rows of 3.33 against 10.00 leave 0.01; the first of equally large rows takes it
        // and becomes 3.34.
        suurim->summa = RoundMoney(suurim->summa + jaak);
    }
    return read;
}
