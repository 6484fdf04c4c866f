/*
 * Adds up and sorts working time in whole seconds. NormKirjeldustest expands the assignments with
 * LooGraafikKirjeldusest and measures them with VahetusteSekundid, while TykeldaPausidega and
 * JaotaTooaeg handle single shifts. JaotaTooaeg adds to the totals it is given, so one
 * TooajaJaotus can gather many shifts.
 */
#include "payroll/paydata/tooajakokku.h"

#include <algorithm>

namespace
{
QDateTime Keskoo(const QDate &paev)
{
    return QDateTime(paev, QTime(0, 0), Qt::UTC);
}
} // namespace

qint64 VahetusteSekundid(
    const QVector<GraafikuVahetus> &vahetused, const QDateTime &algus, const QDateTime &lopp)
{
    qint64 sekundid = 0;
    for (const GraafikuVahetus &v : vahetused) {
        sekundid += VahemikeKattuvus(v.algus, v.lopp, algus, lopp);
        for (const GraafikuPaus &p : v.pausid)
            sekundid -= VahemikeKattuvus(p.algus, p.lopp, algus, lopp);
    }
    return sekundid;
}

qint64 NormKirjeldustest(const QVector<TgMaaramine> &maaramised, const QDate &aknaAlgus,
    const QDate &aknaLopp, const PyhaOtsija &pyhad)
{
    if (maaramised.isEmpty() || !aknaAlgus.isValid() || !aknaLopp.isValid() || aknaLopp < aknaAlgus) return 0;
    // The window ends at the midnight after its last day, so a night shift of that day counts only
    // up to midnight.
    const QDateTime aken1 = Keskoo(aknaAlgus), aken2 = Keskoo(aknaLopp.addDays(1));
    qint64 kokku = 0;
    QDate viimane;
    const TgMaaramine *jatkub = nullptr;
    for (int i = 0; i < maaramised.size(); ++i) {
        const TgMaaramine &m = maaramised[i];
        const QDate algus = i == 0 ? aknaAlgus : std::max(m.alates, aknaAlgus);
        const QDate lopp = !m.kuni.isValid() || m.kuni > aknaLopp ? aknaLopp : m.kuni;
        // An assignment that ended the day before the window still matters: counting mode takes in
        // the evening before algus, so its last night shift adds its morning hours. The clip to
        // the window removes the part before midnight.
        kokku += VahetusteSekundid(
            LooGraafikKirjeldusest(m.kirjeldus, algus, lopp, m.alates, true, pyhad), aken1, aken2);
        // On equal ends the later assignment wins and is the one that runs on.
        if (!viimane.isValid() || lopp >= viimane) {
            viimane = lopp;
            jatkub = &m;
        }
    }
    if (jatkub && viimane < aknaLopp) {
        const QDate algus = viimane.addDays(1);
        QVector<GraafikuVahetus> vahetused
            = LooGraafikKirjeldusest(jatkub->kirjeldus, algus, aknaLopp, jatkub->alates, true, pyhad);
        // The shift of the latest covered day was counted with its own
        // assignment, the part it runs into the next morning included.
        vahetused.erase(std::remove_if(vahetused.begin(), vahetused.end(),
                            [&](const GraafikuVahetus &v) { return v.algus.date() < algus; }),
            vahetused.end());
        kokku += VahetusteSekundid(vahetused, aken1, aken2);
    }
    return kokku;
}

QVector<TooajaTykk> TykeldaPausidega(
    const QDateTime &algus, const QDateTime &lopp, QVector<GraafikuPaus> pausid)
{
    // The list is a copy, so sorting leaves the caller's order alone.
    std::stable_sort(pausid.begin(), pausid.end(),
        [](const GraafikuPaus &a, const GraafikuPaus &b) { return a.algus < b.algus; });
    QVector<TooajaTykk> tykid;
    QDateTime p = algus;
    for (const GraafikuPaus &paus : pausid) {
        if (p < paus.algus) {
            tykid.append({ p, paus.algus });
            p = paus.lopp;
        }
    }
    if (p < lopp) tykid.append({ p, lopp });
    return tykid;
}

void JaotaTooaeg(const QDateTime &algus, const QDateTime &lopp, const PyhaOtsija &pyhad,
    const QSet<QDate> &graafikuPaevad, const QTime &paevaAlgus, const QTime &ohtuAlgus, const QTime &ooAlgus,
    TooajaJaotus &jaotus)
{
    const qint64 paevaA = paevaAlgus.msecsSinceStartOfDay() / 1000;
    const qint64 ohtuA = ohtuAlgus.msecsSinceStartOfDay() / 1000;
    const qint64 ooA = ooAlgus.msecsSinceStartOfDay() / 1000;
    QDateTime c = algus;
    while (c < lopp) {
        const QDate paev = c.date();
        const QDateTime paevaLopp = Keskoo(paev.addDays(1));
        qint64 t0 = c.time().msecsSinceStartOfDay() / 1000;
        // An end exactly at midnight reads as second 0 of the next date, so it must be taken as
        // 86400 here.
        const qint64 t1 = lopp < paevaLopp ? lopp.time().msecsSinceStartOfDay() / 1000 : 86400;
        if (pyhad && pyhad(paev)) {
            jaotus.pyhad += t1 - t0;
        } else if (graafikuPaevad.contains(paev)) {
            // Takes the time from t0 up to the bound and moves t0 on, so the calls must follow the
            // order of the bounds. With starts at 06:00, 18:00 and 22:00, work from 20:00 to
            // midnight gives nothing to the first two calls, 7200 seconds to evening, and the
            // remaining 7200 to night.
            const auto osa = [&](qint64 piir, qint64 &kuhu) {
                if (t0 < t1 && t0 < piir) {
                    const qint64 m = std::min(t1, piir);
                    kuhu += m - t0;
                    t0 = m;
                }
            };
            osa(paevaA, jaotus.oo);
            osa(ohtuA, jaotus.paev);
            osa(ooA, jaotus.ohtu);
            if (t0 < t1) jaotus.oo += t1 - t0;
        } else {
            jaotus.puhkep += t1 - t0;
        }
        c = paevaLopp;
    }
}
