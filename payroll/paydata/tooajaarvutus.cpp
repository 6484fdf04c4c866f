/*
 * Lays a schedule description out as dated shifts and does the hour, day and money arithmetic
 * around them, keeping no state between calls. LooGraafikKirjeldusest reads the day numbers
 * through TgReaPaevad, sizes the cycle with TgTsykliPikkus and walks it date by date;
 * VahetusteTunnid can then measure the shifts through VahemikeKattuvus. JaotaKuudeKaupa counts
 * days with PaevadeArv and rounds with Sendini.
 */
#include "payroll/paydata/tooajaarvutus.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace
{
struct PaevaKirje {
    int paev = 0;
    bool too = false;
    const TgKirjelduseRida *rida = nullptr;
};

QDateTime Hetk(const QDate &paev, const QTime &aeg)
{
    return QDateTime(paev, aeg, Qt::UTC);
}

double Sendini(double summa)
{
    return std::round(summa * 100.0) / 100.0;
}
} // namespace

QVector<int> TgReaPaevad(const QString &paevad)
{
    static const QRegularExpression eraldaja(QStringLiteral("[;\\s]+"));
    QVector<int> tulem;
    for (const QString &osa : paevad.split(eraldaja, Qt::SkipEmptyParts)) {
        bool ok = false;
        const int paev = osa.toInt(&ok);
        if (ok && paev > 0 && !tulem.contains(paev)) tulem.append(paev);
    }
    return tulem;
}

std::optional<QTime> TgKellaaeg(const QString &text)
{
    static const QRegularExpression eraldaja(QStringLiteral("[.,:\\-]"));
    QString t = text.trimmed();
    QStringList osad = t.split(eraldaja);
    if (osad.size() == 1) {
        // Digits only: hours, or hours and minutes run together.
        if (t.size() <= 2)
            osad = { t, QStringLiteral("0") };
        else if (t.size() <= 4)
            osad = { t.left(t.size() - 2), t.right(2) };
        else
            return std::nullopt;
    }
    if (osad.size() > 3) return std::nullopt;
    int arvud[3] = { 0, 0, 0 };
    for (int i = 0; i < osad.size(); ++i) {
        bool ok = false;
        arvud[i] = osad[i].toInt(&ok);
        // The split keeps empty parts, so "8:" fails here, and so does "-5", which splits into an
        // empty part and 5.
        if (!ok || osad[i].isEmpty() || osad[i].size() > 2 || arvud[i] < 0) return std::nullopt;
    }
    if (arvud[0] == 24 && arvud[1] == 0 && arvud[2] == 0) return QTime(0, 0);
    const QTime aeg(arvud[0], arvud[1], arvud[2]);
    if (!aeg.isValid()) return std::nullopt;
    return aeg;
}

int TgTsykliPikkus(int liik, int suurimPaev)
{
    // Integer division rounds up to full weeks: a largest day of 5 gives 7, and 8 gives 14.
    if (liik == TgNadalapaevad) return (suurimPaev + 6) / 7 * 7;
    return suurimPaev;
}

QVector<GraafikuVahetus> LooGraafikKirjeldusest(const TgKirjeldus &kirjeldus, const QDate &algus,
    const QDate &lopp, const QDate &ankur, bool arvutus, const PyhaOtsija &pyhad)
{
    QVector<GraafikuVahetus> tulem;
    if (!algus.isValid() || !lopp.isValid() || !ankur.isValid()) return tulem;

    QVector<PaevaKirje> kirjed;
    for (const TgKirjelduseRida &rida : kirjeldus.read) {
        // A row lacking either time is a free-day row. It still gets entries, because its day
        // numbers can lengthen the cycle: work on 1;2 and free on 3;4 makes a periodic cycle of 4
        // days.
        const bool too = rida.algus.isValid() && rida.lopp.isValid();
        for (int paev : TgReaPaevad(rida.paevad))
            kirjed.append({ paev, too, &rida });
    }
    if (kirjed.isEmpty()) return tulem;
    // The walk below returns at the first date past lopp, which is right only while the day
    // numbers ascend.
    std::stable_sort(kirjed.begin(), kirjed.end(),
        [](const PaevaKirje &a, const PaevaKirje &b) { return a.paev < b.paev; });

    const int tsykkel = TgTsykliPikkus(kirjeldus.liik, kirjed.last().paev);
    QDate baas;
    if (algus > ankur) {
        baas = ankur;
    } else if (arvutus && ankur > algus) {
        // Counting hours before the anchor needs the cycle that covers them.
        baas = ankur.addDays(-tsykkel);
        // Stepping by whole cycles keeps the phase: with the anchor on the 10th, a cycle of 4 and
        // algus on the 3rd, baas goes to the 6th and then to the 2nd.
        while (baas > algus)
            baas = baas.addDays(-tsykkel);
    } else {
        baas = algus;
    }
    // Day 1 has to be a Monday: a Wednesday moves back 2 days, a Sunday 6. Dates this puts before
    // algus are filtered in the loop.
    if (kirjeldus.liik == TgNadalapaevad) baas = baas.addDays(1 - baas.dayOfWeek());

    auto pyha = [&](const QDate &paev) -> std::optional<double> {
        if (!kirjeldus.riigipyhadVabad || !pyhad) return std::nullopt;
        return pyhad(paev);
    };

    const QDate eelmine = algus.addDays(-1);
    for (qint64 k = 0;; ++k) {
        for (const PaevaKirje &kirje : kirjed) {
            const QDate paev = baas.addDays(kirje.paev - 1 + k * tsykkel);
            if (paev > lopp) return tulem;
            if (!kirje.too) continue;
            const bool votta = paev >= algus || (arvutus && paev == eelmine && paev >= ankur);
            // Tests that a value is present, not its size: a holiday that shortens the day before
            // by 0 hours still drops the shift.
            if (!votta || pyha(paev)) continue;

            const TgKirjelduseRida &rida = *kirje.rida;
            // Equal times count as overnight too, so 08:00 to 08:00 is a 24-hour shift.
            const bool yleOo = rida.lopp <= rida.algus;
            // The hours come off the shift's end: 08:00 to 17:00 before a holiday with 1.5 ends at
            // 15:30.
            const double lyhem = pyha(paev.addDays(1)).value_or(0.0);
            GraafikuVahetus vahetus;
            vahetus.readId = rida.id;
            vahetus.algus = Hetk(paev, rida.algus);
            vahetus.lopp
                = Hetk(paev.addDays(yleOo ? 1 : 0), rida.lopp).addMSecs(-qRound64(lyhem * 3600.0 * 1000.0));
            for (const TgKirjelduseRidaPaus &paus : rida.pausid) {
                // In a shift from 22:00 to 06:00 a pause at 02:00 belongs to the next date, while
                // one from 23:45 to 00:15 starts on the shift's own date and only its end moves
                // on.
                const bool jargmisel = yleOo && paus.algus < rida.algus;
                GraafikuPaus p;
                p.algus = Hetk(paev.addDays(jargmisel ? 1 : 0), paus.algus);
                p.lopp = Hetk(paev.addDays(jargmisel || paus.lopp < paus.algus ? 1 : 0), paus.lopp);
                vahetus.pausid.append(p);
            }
            tulem.append(vahetus);
        }
    }
}

qint64 VahemikeKattuvus(const QDateTime &a1, const QDateTime &l1, const QDateTime &a2, const QDateTime &l2)
{
    const QDateTime a = std::max(a1, a2);
    const QDateTime l = std::min(l1, l2);
    return a < l ? a.msecsTo(l) / 1000 : 0;
}

double VahetusteTunnid(
    const QVector<GraafikuVahetus> &vahetused, const QDateTime &akenAlgus, const QDateTime &akenLopp)
{
    qint64 sekundid = 0;
    for (const GraafikuVahetus &v : vahetused) {
        sekundid += VahemikeKattuvus(v.algus, v.lopp, akenAlgus, akenLopp);
        for (const GraafikuPaus &p : v.pausid)
            sekundid -= VahemikeKattuvus(p.algus, p.lopp, akenAlgus, akenLopp);
    }
    return sekundid / 3600.0;
}

QVector<PaevaTunnid> JaotaOhtuOoPaev(const QDateTime &algus, const QDateTime &lopp, const QTime &paevaAlgus,
    const QTime &ohtuAlgus, const QTime &ooAlgus)
{
    QVector<PaevaTunnid> tulem;
    QDateTime s = algus;
    while (s < lopp) {
        const QDate paev = s.date();
        const QTime t = s.time();
        // The next bound after s on this day, or the midnight that ends it.
        QDateTime piir = Hetk(paev.addDays(1), QTime(0, 0));
        // Only bounds strictly after t qualify, so each step moves s forward, and a piece never
        // crosses a bound. Its start alone therefore decides its kind, given day, evening and
        // night starts in ascending order.
        for (const QTime &b : { paevaAlgus, ohtuAlgus, ooAlgus })
            if (t < b) piir = std::min(piir, Hetk(paev, b));
        const QDateTime e = std::min(piir, lopp);
        const double tunnid = s.msecsTo(e) / 3600000.0;
        if (tulem.isEmpty() || tulem.last().paev != paev) tulem.append(PaevaTunnid { paev });
        PaevaTunnid &p = tulem.last();
        if (t < paevaAlgus || t >= ooAlgus)
            p.oo += tunnid;
        else if (t < ohtuAlgus)
            p.paevane += tunnid;
        else
            p.ohtu += tunnid;
        s = e;
    }
    return tulem;
}

int KuudeVahe(const QDate &a, const QDate &b)
{
    int kuud = 12 * (a.year() - b.year()) + (a.month() - b.month());
    // The 1 counts a's own day. From 5 January to 20 March d is 16, so 2 months become 3; from 20
    // January to 5 March d is -14, and the 2 months stand.
    const int d = a.day() - b.day() + 1;
    if (d < -14)
        --kuud;
    else if (d > 14)
        ++kuud;
    return kuud;
}

int PaevadeArv(const QDate &lopp, const QDate &algus)
{
    if (!lopp.isValid() || !algus.isValid()) return 0;
    const qint64 n = algus.daysTo(lopp);
    return n < 0 ? 0 : int(n + 1);
}

int CountLiigaaastaPaevad(const QDate &algus, const QDate &lopp)
{
    if (!algus.isValid() || !lopp.isValid()) return 0;
    // The range is narrowed to the years whose 29 February can lie inside: 1 March 2020 to 28
    // February 2024 leaves 2021 to 2023 and counts 0, and one day more brings in 2024 and counts
    // 1.
    const int esimene = algus.year() + (algus.month() > 2 ? 1 : 0);
    const int viimane = lopp.year() - (lopp.month() == 1 || (lopp.month() == 2 && lopp.day() < 29) ? 1 : 0);
    int arv = 0;
    for (int aasta = esimene; aasta <= viimane; ++aasta)
        if (QDate::isLeapYear(aasta)) ++arv;
    return arv;
}

void JaotaKuudeKaupa(QVector<PerTasu> &tasud, int isik, const QString &valuuta, const QDate &algus,
    const QDate &lopp, double kokku, double pSumma, double kSumma)
{
    const int paevi = PaevadeArv(lopp, algus);
    if (paevi <= 0) return;

    struct Tykk {
        QDate algus, lopp;
        int paevi;
        double kokku, p, k;
    };
    QVector<Tykk> tykid;
    int suurim = 0;
    for (QDate f = algus;;) {
        const QDate m = f.year() == lopp.year() && f.month() == lopp.month()
            ? lopp
            : QDate(f.year(), f.month(), f.daysInMonth());
        const int n = PaevadeArv(m, f);
        const double osa = double(n) / paevi;
        tykid.append({ f, m, n, Sendini(kokku * osa), Sendini(pSumma * osa), Sendini(kSumma * osa) });
        if (n > tykid[suurim].paevi) suurim = int(tykid.size()) - 1;
        if (m == lopp) break;
        f = m.addDays(1);
    }

    // What rounding left over goes to the first of the longest months. An amount of 0.01 over July
    // and August rounds to 0.01 in both, the rest is -0.01, and July ends at 0.
    double jaakKokku = Sendini(kokku), jaakP = Sendini(pSumma), jaakK = Sendini(kSumma);
    for (const Tykk &t : tykid) {
        jaakKokku -= t.kokku;
        jaakP -= t.p;
        jaakK -= t.k;
    }
    tykid[suurim].kokku = Sendini(tykid[suurim].kokku + jaakKokku);
    tykid[suurim].p = Sendini(tykid[suurim].p + jaakP);
    tykid[suurim].k = Sendini(tykid[suurim].k + jaakK);

    for (const Tykk &t : tykid) {
        auto rida = std::find_if(tasud.begin(), tasud.end(),
            [&](const PerTasu &r) { return r.isik == isik && r.perAlgus == t.algus && r.perLopp == t.lopp; });
        if (rida == tasud.end()) {
            tasud.append(PerTasu { isik, t.algus, t.lopp, valuuta });
            // The append may move the storage, so the iterator is taken anew.
            rida = tasud.end() - 1;
        }
        rida->kokku += t.kokku;
        rida->pSumma += t.p;
        rida->kSumma += t.k;
    }
}
