/*
 * Turns lists of vacations, suspensions, plans and base vacation lengths into the day counts and
 * average pay figures of a vacation balance. The functions keep no state and take holidays through
 * callbacks, so a result depends on the arguments alone. One suspension list serves several
 * counts, each reading its own flag: kogubPuhkust for days earned, peatabPuhkuse for days taken,
 * and lahebPuhkusearvestusse and lahebKeskmiseArvestusse for the two pay bases.
 * ArvutaValjateenitud builds on ArvutaAluskuud, and both subtract through mitteKogutudPaevad. The
 * opening balance months are converted by AlgsaldoKuuBaasis before LiidaAlgsaldo can add them up.
 */
#include "payroll/paydata/puhkusekeskmarv.h"

#include "common/shell/conversions.h"
#include "payroll/paydata/tooajaarvutus.h"

#include <algorithm>
#include <cmath>

namespace
{

// Both end days belong to the suspension, and one without an end covers every day from its start.
bool covers(const TPuhkPeatumine &p, const QDate &day)
{
    return p.algus <= day && (!p.lopp.isValid() || p.lopp >= day);
}

// Calendar days of the suspensions that earn no vacation inside the
// window; an open one runs to the window's end. Overlapping suspensions
// are not merged: each counts its own days.
int mitteKogutudPaevad(const QVector<TPuhkPeatumine> &peatumised, const QDate &algus, const QDate &lopp)
{
    int paevi = 0;
    for (const TPuhkPeatumine &p : peatumised) {
        if (p.kogubPuhkust) continue;
        const QDate pLopp = p.lopp.isValid() ? p.lopp : lopp;
        // Without this skip a suspension outside the window would be clipped to an end before its
        // start.
        if (p.algus > lopp || pLopp < algus) continue;
        paevi += PaevadeArv(std::min(pLopp, lopp), std::max(p.algus, algus));
    }
    return paevi;
}

} // namespace

// Each vacation is clipped to the counting window, then loses its holidays and the days other
// suspensions interrupt. 14 calendar days with one holiday and a 3-day interruption give 13 - 3 =
// 10, added to ttp and, by the vacation's two flags, to ttkp, kmp and kmkp.
TVoetudPaevad ArvutaVoetudPaevad(const QVector<TTegelikPuhkus> &puhkused,
    const QVector<TPuhkPeatumine> &peatumised, const QDate &loenduseAlgus, const QDate &arvutuseLopp,
    const TPyhadeArv &pyhad)
{
    TVoetudPaevad v;
    for (const TTegelikPuhkus &p : puhkused) {
        if (!p.algus.isValid() || p.algus > arvutuseLopp) continue;
        const QDate from = std::max(p.algus, loenduseAlgus);
        const QDate to = !p.lopp.isValid() || p.lopp > arvutuseLopp ? arvutuseLopp : p.lopp;
        if (to < loenduseAlgus) continue;
        // PaevadeArv takes the end first, while pyhad takes the start first.
        const int paevi = PaevadeArv(to, from) - pyhad(from, to);
        if (paevi <= 0) continue;
        // The vacation's own suspension is the vacation itself; any other
        // interrupting one takes its working days back.
        int peatatud = 0;
        for (const TPuhkPeatumine &s : peatumised) {
            if (!s.peatabPuhkuse || s.tegelikPuhkusId == p.id) continue;
            if (s.algus > to || (s.lopp.isValid() && s.lopp < from)) continue;
            const QDate a = std::max(s.algus, from);
            const QDate l = s.lopp.isValid() ? std::min(s.lopp, to) : to;
            peatatud += PaevadeArv(l, a) - pyhad(a, l);
        }
        const int neto = paevi - peatatud;
        v.ttp += neto;
        if (p.korraline) v.ttkp += neto;
        if (p.tasustatud) v.kmp += neto;
        if (p.korraline && p.tasustatud) v.kmkp += neto;
    }
    return v;
}

// Counts base months by adding up each calendar month's share of earning days, then rounding the
// leftover fraction. 10 January to 20 March of a common year gives 22/31 + 1 + 20/31 = 2.35; the
// leftover 0.35 is under the threshold 15/31 = 0.48, so the result is 2.
int ArvutaAluskuud(const QVector<TPuhkPeatumine> &peatumised, const QDate &algus, const QDate &lopp)
{
    double murd = 0, osaSumma = 0;
    int osaArv = 0;
    for (QDate f = algus; f.isValid() && f <= lopp;) {
        const QDate kuuLopp(f.year(), f.month(), f.daysInMonth());
        const QDate m = std::min(kuuLopp, lopp);
        const int d = PaevadeArv(m, f) - mitteKogutudPaevad(peatumised, f, m);
        // A month suspended throughout adds neither a share nor a threshold.
        if (d > 0) {
            const int dim = f.daysInMonth();
            murd += double(d) / dim;
            // A whole calendar month with suspended days is a part month too, so it also enters
            // the threshold.
            if (d < dim) {
                osaSumma += 15.0 / dim;
                ++osaArv;
            }
        }
        f = m.addDays(1);
    }
    // Part months that add up to whole ones must not lose a month to the
    // last bit of a binary fraction.
    murd = std::round(murd * 1e9) / 1e9;
    int kuud = int(std::floor(murd));
    const double jaak = murd - kuud;
    // The threshold is 15 days as a share of a month, averaged over the part months because their
    // lengths differ. The small tolerance lets exactly 15 days of 31 still count as a month.
    if (jaak > 0 && osaArv > 0 && jaak >= osaSumma / osaArv - 1e-9) ++kuud;
    return kuud;
}

// Earned days are worked out twice, by calendar days into paevadeKaupa and by base months into
// kuudeKaupa. While every row has the same length the window is taken whole; otherwise it is cut
// into sections, pohipuhkus is not set and loigud holds the lengths.
TValjateenitud ArvutaValjateenitud(const QVector<TPohipuhkuseRida> &read,
    const QVector<TPuhkPeatumine> &peatumised, const QDate &loenduseAlgus, const QDate &arvutuseLopp)
{
    TValjateenitud v;
    struct Kehtiv {
        QDate alates, lopp;
        int paevi;
    };
    QVector<Kehtiv> kehtivad;
    for (const TPohipuhkuseRida &r : read) {
        if (!r.alates.isValid() || r.alates > arvutuseLopp) continue;
        QDate jargmine;
        // The search covers all rows, as they may come unsorted; a row ends the day before the
        // next later start.
        for (const TPohipuhkuseRida &o : read)
            if (o.alates > r.alates && (!jargmine.isValid() || o.alates < jargmine)) jargmine = o.alates;
        kehtivad.append({ r.alates, jargmine.isValid() ? jargmine.addDays(-1) : QDate(), r.paevi });
    }
    // The section loop moves algus only forward, so it needs the rows in date order.
    std::sort(kehtivad.begin(), kehtivad.end(),
        [](const Kehtiv &a, const Kehtiv &b) { return a.alates < b.alates; });

    const auto aastaPaevad = [](const QDate &a, const QDate &l) { return 365 + CountLiigaaastaPaevad(a, l); };
    double kaalutud = 0;
    int loetud = 0;
    if (!kehtivad.isEmpty()) {
        v.pohipuhkusOlemas = true;
        v.loikudeKaupa = std::any_of(kehtivad.begin(), kehtivad.end(),
            [&](const Kehtiv &k) { return k.paevi != kehtivad.first().paevi; });
        if (!v.loikudeKaupa) {
            v.pohipuhkus = kehtivad.first().paevi;
            if (v.pohipuhkus > 0) {
                const int paevi = PaevadeArv(arvutuseLopp, loenduseAlgus)
                    - mitteKogutudPaevad(peatumised, loenduseAlgus, arvutuseLopp);
                v.paevadeKaupa = double(paevi) * v.pohipuhkus / aastaPaevad(loenduseAlgus, arvutuseLopp);
            }
        } else {
            // The first section opens at loenduseAlgus even when its row starts later, so the days
            // before that row earn at its rate.
            QDate algus = loenduseAlgus;
            for (int i = 0; i < kehtivad.size(); ++i) {
                const Kehtiv &k = kehtivad[i];
                const QDate lopp = i == kehtivad.size() - 1 || !k.lopp.isValid() || k.lopp > arvutuseLopp
                    ? arvutuseLopp
                    : k.lopp;
                // Skips rows that ended before the window began.
                if (lopp < algus) continue;
                const int paevi = PaevadeArv(lopp, algus) - mitteKogutudPaevad(peatumised, algus, lopp);
                v.paevadeKaupa += double(k.paevi) * paevi / aastaPaevad(algus, lopp);
                loetud += paevi;
                kaalutud += double(k.paevi) * paevi;
                v.loigud.append({ algus, lopp, k.paevi });
                algus = lopp.addDays(1);
            }
        }
    }

    v.aluskuud = ArvutaAluskuud(peatumised, loenduseAlgus, arvutuseLopp);
    // The yearly length is weighted by the earning days of each section: 28 over 100 days and 35
    // over 50 give 4550 / 150 = 30.33, and 5 base months then earn 30.33 * 5 / 12 = 12.64 days.
    if (v.aluskuud > 0) {
        if (!v.loikudeKaupa)
            v.kuudeKaupa = v.aluskuud * double(v.pohipuhkus) / 12;
        else if (loetud >= 1)
            v.kuudeKaupa = v.aluskuud * (kaalutud / loetud) / 12;
    }
    return v;
}

TPlaneeritudPaevad ArvutaPlaneeritud(
    const QVector<TPlaneeritudPuhkus> &plaanid, const QDate &arvutuseLopp, const TPyhadeArv &pyhad)
{
    TPlaneeritudPaevad p;
    for (const TPlaneeritudPuhkus &g : plaanid) {
        if (!g.lopp.isValid() || g.lopp <= arvutuseLopp) continue;
        // A plan already running counts only from the day after arvutuseLopp, so its earlier days
        // stay out of the planned figure.
        const QDate from = g.algus <= arvutuseLopp ? arvutuseLopp.addDays(1) : g.algus;
        const int paevi = PaevadeArv(g.lopp, from) - pyhad(from, g.lopp);
        p.ppp += paevi;
        if (g.korraline) p.ppk += paevi;
    }
    return p;
}

// The base is the six whole calendar months before the month of the reference day: 15 July gives 1
// January to 30 June. With kaasaKuu the reference is a day later, so 31 July gives 1 February to
// 31 July.
TAlusPeriood ArvutaAlusPeriood(const QDate &arvutuseLopp, bool kaasaKuu, const QDate &loenduseAlgus)
{
    TAlusPeriood b;
    const QDate viide = kaasaKuu ? arvutuseLopp.addDays(1) : arvutuseLopp;
    b.lopp = QDate(viide.year(), viide.month(), 1).addDays(-1);
    b.algus = QDate(b.lopp.year(), b.lopp.month(), 1).addMonths(-5);
    // Months before the count began have to come from the opening balance, at most six. The
    // shortened period can end before it starts, and ArvutaAlusPaevad then counts nothing.
    if (loenduseAlgus.isValid() && b.algus < loenduseAlgus) {
        b.algsaldoKuud = std::clamp(KuudeVahe(loenduseAlgus, b.algus), 0, 6);
        b.algus = loenduseAlgus;
    }
    return b;
}

// Classifies each day once for the totals and for the current month row. Holidays stay out of j
// but not out of k: an unsuspended week with one holiday on a weekday gives j = 6, l = 4 and k =
// 7. kuuLopud must be ascending and start inside the period, since a row closes only on the day
// equal to its month end.
TAlusPaevad ArvutaAlusPaevad(const QDate &algus, const QDate &lopp, const QVector<TPuhkPeatumine> &peatumised,
    const TOnPyha &onPyha, const QVector<QDate> &kuuLopud, QVector<TKuuPaevad> *kuud)
{
    TAlusPaevad a;
    if (kuud) kuud->fill(TKuuPaevad(), kuuLopud.size());
    int rida = 0;
    TKuuPaevad kuu;
    for (QDate day = algus; day.isValid() && day <= lopp; day = day.addDays(1)) {
        const bool pyha = onPyha(day);
        const bool nadalavahetus = day.dayOfWeek() >= 6;
        bool valjaPuhk = false, valjaKeskm = false;
        for (const TPuhkPeatumine &p : peatumised) {
            if (!covers(p, day)) continue;
            if (!p.lahebPuhkusearvestusse) valjaPuhk = true;
            if (!p.lahebKeskmiseArvestusse) valjaKeskm = true;
        }
        ++kuu.kalp;
        if (!pyha && !nadalavahetus) ++kuu.kaltp;
        if (!pyha) {
            if (!valjaPuhk) {
                ++a.j;
                ++kuu.j;
                if (!nadalavahetus) {
                    ++a.l;
                    ++kuu.tp;
                }
            } else {
                ++a.tlpPuhkPaevad;
                if (!nadalavahetus) {
                    ++a.tlpTooPaevad;
                    ++kuu.tlptp;
                }
            }
        }
        if (!valjaKeskm) {
            ++a.k;
            ++kuu.k;
        } else {
            ++a.tlpKeskmPaevad;
            ++kuu.tlpkal;
        }
        if (pyha) {
            ++a.pyhad;
            ++kuu.rp;
        }
        if (kuud && rida < kuuLopud.size() && kuuLopud[rida] == day) {
            (*kuud)[rida++] = kuu;
            kuu = TKuuPaevad();
            // A repeated month end is passed over, leaving its row zero; otherwise the later rows
            // would never be reached.
            while (rida < kuuLopud.size() && kuuLopud[rida] <= day)
                ++rida;
        }
    }
    return a;
}

double KeskminePaevatasu(double summa, int paevi)
{
    // No base days means an average of 0 instead of a division by zero.
    return paevi == 0 ? 0 : RoundMoney(summa / paevi);
}

TAlgsaldoKuu AlgsaldoKuuBaasis(double tasu, int paevi, std::optional<double> keskmTasu,
    std::optional<int> keskmPaevi, double kurss, const QString &tasuliik)
{
    TAlgsaldoKuu m;
    m.tasu = tasu * kurss;
    m.paevi = paevi;
    // A missing average falls back to the vacation figure, which is already converted and must not
    // be multiplied by kurss again. A given 0 is a value and is kept.
    m.keskmTasu = keskmTasu ? *keskmTasu * kurss : m.tasu;
    m.keskmPaevi = keskmPaevi ? *keskmPaevi : m.paevi;
    m.tasuliik = tasuliik;
    return m;
}

// Adds the first kuid months on top of the sums passed in; the clamp keeps the index inside the
// six entries.
TAlgsaldoSumma LiidaAlgsaldo(const std::array<TAlgsaldoKuu, 6> &kuud, int kuid, TAlgsaldoSumma s)
{
    for (int i = 0; i < std::clamp(kuid, 0, 6); ++i) {
        s.tasu += kuud[i].tasu;
        s.paevi += kuud[i].paevi;
        s.keskmTasu += kuud[i].keskmTasu;
        s.keskmPaevi += kuud[i].keskmPaevi;
    }
    return s;
}
