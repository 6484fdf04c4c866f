/*
 * Works out a person's pay per day and vacation balance at a date, and builds the report rows and
 * texts from them. ArvutaPuhkuseKeskmine leads: the readers load card, opening balance,
 * suspensions and vacations over the caller's transaction, the results gather in one TPuhkuseSeis,
 * and arvutaKeskmised adds the averages from LoadAlusPerioodiTasud. The registers of kinds are
 * read over the common database's transaction instead. PuhkuseSeis, tamPTAlusTasud, tamPerTasud
 * and tamKeskmTasud on the company module hold the latest computation, so a caller must take them
 * before the next person. A null error text means that errors go into message boxes.
 */
#include "payroll/paydata/puhkusekeskm.h"

#include "common/dbcore/maindata.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "payroll/paydata/palkmaindata.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace
{

const QString CrLf = QStringLiteral("\r\n");

QString keskmKuup(const QDate &date)
{
    // An open end prints as nothing, so callers may join texts without testing the date.
    if (!date.isValid()) return QString();
    return db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(date, QTime(0, 0)));
}

// Puts the value in place of "%s" by plain text replacement, so a percent sign inside the value is
// left as it is.
QString keskmFormat(const QString &format, const QString &value)
{
    QString text = format;
    return text.replace(QLatin1String("%s"), value);
}

QString keskmFormatD(const QString &format, int value)
{
    QString text = format;
    return text.replace(QLatin1String("%d"), QString::number(value));
}

// The holidays of the company's country, read a year at a time: a base
// period asks for every one of its days and a balance for every vacation,
// and one query a year serves them all.
class TPyhadeKalender
{
public:
    // The country mode is taken once here, so one calendar counts by the same rule for the whole
    // of its life.
    explicit TPyhadeKalender(TdmTooPalkFirma &palk)
        : m_palk(palk)
        , m_soome(palk.PalkMain().RegCountryMode() == 1)
    {
    }

    // Tells the listed holidays only; the Sundays that country mode 1 counts too are added by arv,
    // not here.
    bool onPyha(const QDate &day)
    {
        auto it = m_aastad.find(day.year());
        if (it == m_aastad.end()) {
            QList<QDate> dates;
            m_palk.Main().GetHolidays(dates, QDate(day.year(), 1, 1), QDate(day.year(), 12, 31));
            // A year without holidays is kept as an empty set, so it too is not queried again.
            it = m_aastad.insert(day.year(), QSet<QDate>(dates.begin(), dates.end()));
        }
        return it->contains(day);
    }

    // As CountPuhaPaevad counts them.
    int arv(const QDate &algus, const QDate &lopp)
    {
        // Both ends are counted, and a Sunday that is also a holiday adds 1, not 2. An invalid or
        // reversed range never enters the loop and gives 0.
        int n = 0;
        for (QDate day = algus; day.isValid() && day <= lopp; day = day.addDays(1))
            if (onPyha(day) || (m_soome && day.dayOfWeek() == 7)) ++n;
        return n;
    }

private:
    TdmTooPalkFirma &m_palk;
    bool m_soome;
    // Filled by onPyha as years are asked for; the key is the calendar year.
    QHash<int, QSet<QDate>> m_aastad;
};

// The three codes name other pay kinds that LoadAlusTasud gets along with the sums; they are empty
// when the register has none.
struct TTasuliik {
    bool leitud = false;
    QString puhkuseTasuliik;
    QString puhkusekompTasuliik;
    QString haigushyvTasuliik;
    // This flag and the next decide whether the pay enters the vacation base and the average pay
    // base; above 0 means yes.
    int sisaldubPuhkuses = 0;
    int sisaldubKeskmises = 0;
    // Not 0: the pay is added to neither base, whatever the two flags above say.
    int potentsiaalne = 0;
};

// A pay kind as the register of the common database has it; leitud false
// when the register has no such kind.
TTasuliik loeTasuliik(TdmTolvarMainData &main, QHash<QString, TTasuliik> &vahemalu, const QString &kood)
{
    // An unknown kind is cached as well, with leitud false, so a code costs one query per cache
    // however many rows carry it.
    auto it = vahemalu.constFind(kood);
    if (it != vahemalu.constEnd()) return *it;
    db::Transaction &tr = main.trYldParams;
    tr.ensureStarted();
    db::SqlStatement q(&tr);
    // The left join keeps a kind that has no row in TOOTASU_LIIGID_PSEAD: it counts as found, with
    // both base flags 0.
    q.setSQL(QStringLiteral(
        "select S.PUHKUSE_TASULIIK, S.PUHKUSEKOMP_TASULIIK, S.HAIGUSHYV_TASULIIK, P.SISALDUB_PUHKUSES, "
        "P.SISALDUB_KESKMISES, S.POTENTSIAALNE from TOOTASU_LIIGID_SISE S left join TOOTASU_LIIGID_PSEAD P "
        "on P.TOOTASU_LIIGID_PSEAD_KOOD = S.TOOTASU_LIIGID_PSEAD_KOOD where S.TOOTASU_LIIGID_KOOD = :KOOD"));
    q.ParamByName(QStringLiteral("KOOD")).setAsString(kood);
    q.ExecQuery();
    TTasuliik t;
    if (!q.Eof()) {
        const auto text = [&q](int i) { return q.IsNull(i) ? QString() : q.AsString(i).trimmed(); };
        const auto num = [&q](int i) { return q.IsNull(i) ? 0 : q.AsInteger(i); };
        t.leitud = true;
        t.puhkuseTasuliik = text(0);
        t.puhkusekompTasuliik = text(1);
        t.haigushyvTasuliik = text(2);
        t.sisaldubPuhkuses = num(3);
        t.sisaldubKeskmises = num(4);
        t.potentsiaalne = num(5);
    }
    q.Close();
    vahemalu.insert(kood, t);
    return t;
}

// The person's suspensions with the flags of their kinds (common
// database); a suspension of a kind the register does not know has no
// effect, as a kind with every flag at its default.
QVector<TPuhkPeatumine> loePeatumised(TdmTolvarMainData &main, db::Transaction &transaction, int isik)
{
    struct Liik {
        bool peatab, kogub, puhk, keskm;
    };
    // The kinds lie in another database than the suspensions, so the two cannot be joined in one
    // statement; the kinds are loaded first and matched by code below.
    QHash<QString, Liik> liigid;
    {
        db::Transaction &tr = main.trYldParams;
        tr.ensureStarted();
        db::SqlStatement q(&tr);
        q.setSQL(QStringLiteral("select TL_PEAT_LIIK_KOOD, PEATAB_PUHKUSE, KOGUB_PUHKUST, "
                                "LAHEB_PUHKUSEARVESTUSSE, LAHEB_KESKMISE_ARVESTUSSE from TL_PEATUM_LIIGID"));
        // A flag left null takes the default given by the caller. A kind with four nulls reads as
        // { false, true, true, true }: it does not stop the vacation and counts in the other three
        // respects.
        const auto flag = [&q](int i, int byNull) { return (q.IsNull(i) ? byNull : q.AsInteger(i)) > 0; };
        for (q.ExecQuery(); !q.Eof(); q.Next())
            liigid.insert(q.AsString(0).trimmed(), { flag(1, 0), flag(2, 1), flag(3, 1), flag(4, 1) });
        q.Close();
    }
    QVector<TPuhkPeatumine> read;
    transaction.ensureStarted();
    db::SqlStatement q(&transaction);
    q.setSQL(QStringLiteral("select TL_P_ALGUS, TL_P_LOPP, TEGELIK_PUHKUS_ID, TL_PEAT_LIIK_KOOD from "
                            "TL_PEATUMISED where I_K_ID = :I_K_ID order by TL_P_ALGUS"));
    q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        // Trimmed like the keys of the hash; padding on either side would make a known kind look
        // unknown and drop its suspension.
        const auto liik = liigid.constFind(q.AsString(3).trimmed());
        if (liik == liigid.constEnd()) continue;
        TPuhkPeatumine p;
        p.algus = q.AsDate(0);
        // A suspension without an end keeps lopp invalid, which stands for still open.
        if (!q.IsNull(1)) p.lopp = q.AsDate(1);
        // 0 marks a suspension that belongs to no actual vacation.
        p.tegelikPuhkusId = q.IsNull(2) ? 0 : q.AsInteger(2);
        p.peatabPuhkuse = liik->peatab;
        p.kogubPuhkust = liik->kogub;
        p.lahebPuhkusearvestusse = liik->puhk;
        p.lahebKeskmiseArvestusse = liik->keskm;
        read.append(p);
    }
    q.Close();
    return read;
}

// Appends an error of the computation: to the caller's text when there is
// one, else into a box at once.
void keskmViga(QString *vead, const QString &viga)
{
    // The break with one space after it is the separator that IsikuteVeadTekst later turns into ";
    // ", so the two must change together.
    if (vead)
        *vead += QStringLiteral("\r\n ") + viga;
    else
        ui::ShowMessage(QStringLiteral("VIGA:") + QLatin1Char(' ') + viga);
}

} // namespace

// Writes up to 15 significant digits without trailing zeros: 28 gives "28" and 2.5 gives "2,5"
// where the decimal separator is a comma. The number is first made with a point, whatever the
// locale, and the point is then replaced.
QString PuhkArvTekst(double value)
{
    QString text = QString::number(value, 'g', 15);
    return text.replace(QLatin1Char('.'), rtl::formatSettings().DecimalSeparator);
}

// Gives 0 for a missing or reversed range. In country mode 1 the Sundays join the holidays in a
// set, so a holiday on a Sunday counts once: two full weeks with one holiday on a weekday give 2 +
// 1 = 3.
int TdmTooPalkFirma::CountPuhaPaevad(const QDate &algus, const QDate &lopp)
{
    if (!algus.isValid() || !lopp.isValid() || lopp < algus) return 0;
    if (PalkMain().RegCountryMode() != 1) return PalkMain().CountPyhad(algus, lopp);
    QList<QDate> dates;
    Main().GetHolidays(dates, algus, lopp);
    QSet<QDate> paevad(dates.begin(), dates.end());
    for (QDate day = algus; day <= lopp; day = day.addDays(1))
        if (day.dayOfWeek() == 7) paevad.insert(day);
    return int(paevad.size());
}

// Lists the person's corrections within the dates, an invalid date meaning no bound on that side.
// It reads over the module's own transaction, not one given by the caller. The text starts with a
// line break when there is a row and is empty otherwise, so it can be put straight after a
// heading.
QString TdmTooPalkFirma::GetVtpKorrTekst(int isik, const QDate &algus, const QDate &lopp)
{
    QString sql = QStringLiteral("select VTP_KORR_KUUP, VTP_KORR_PAEVI, VTP_KORR_ALUS, VTP_KORR_KOMMENT, "
                                 "PALGA_AK_NR from VTP_KORR where I_K_ID = :I_K_ID and VTP_KORR_PAEVI <> 0");
    // The same tests guard the binding of the parameters below; a bound added to the text must be
    // bound there too, and the other way round.
    if (algus.isValid()) sql += QStringLiteral(" and VTP_KORR_KUUP >= :ALGUS");
    if (lopp.isValid()) sql += QStringLiteral(" and VTP_KORR_KUUP <= :LOPP");
    sql += QStringLiteral(" order by VTP_KORR_KUUP, VTP_KORR_ID");
    trTooPalkFirma.ensureStarted();
    db::SqlStatement q(&trTooPalkFirma);
    q.setSQL(sql);
    q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
    if (algus.isValid()) q.ParamByName(QStringLiteral("ALGUS")).setAsDate(algus);
    if (lopp.isValid()) q.ParamByName(QStringLiteral("LOPP")).setAsDate(lopp);
    QString tekst;
    const auto text = [&q](int i) { return q.IsNull(i) ? QString() : q.AsString(i).trimmed(); };
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        // An empty basis or comment still leaves its comma, so the parts keep their places in the
        // line.
        tekst += QStringLiteral("\r\n* ") + keskmKuup(q.AsDate(0)) + QStringLiteral(", ")
            + keskmFormat(_(QStringLiteral("%s päeva")), PuhkArvTekst(q.AsFloat(1))) + QStringLiteral(", ")
            + text(2) + QStringLiteral(", ") + text(3);
        if (!q.IsNull(4) && q.AsInteger(4) > 0)
            tekst += QStringLiteral(", ")
                + keskmFormatD(_(QStringLiteral("palgaarvestuskaart nr %d")), q.AsInteger(4));
    }
    q.Close();
    return tekst;
}

// Sums the person's card pay for the base period in one currency, once for the vacation base and
// once for the average pay base. Rows are first grouped, then converted, cut to the period by days
// and added up. On request it also fills the pay kinds, the month rows and the detail lines. False
// means that some pay was left out for want of its kind or rate; the sums are still handed back,
// without it.
bool TdmTooPalkFirma::LoadAlusPerioodiTasud(int isik, db::Transaction &transaction, const QDate &algus,
    const QDate &lopp, double *pSumma, double *kSumma, bool laeTasuliigid, QString *detailid,
    const QString &valuuta, bool kuudeKaupa, QString *vead)
{
    // Cleared before the early return below, so a caller never reads sums left from an earlier
    // call.
    if (pSumma) *pSumma = 0;
    if (kSumma) *kSumma = 0;
    // The tables on the module are reset only when this call is to fill them; otherwise they keep
    // what an earlier call left.
    if (laeTasuliigid) tamPTAlusTasud = PTAlusTasud();
    if (kuudeKaupa) tamPerTasud.clear();
    // Pay is counted from the first day of the starting month although the base may start later in
    // it. With algus 15 March, a card for 1 to 31 March comes in with its full sum.
    const QDate kuuAlgus(algus.year(), algus.month(), 1);
    // An empty base is no error: the sums stay 0 and the result is true.
    if (lopp < kuuAlgus) return true;
    const QString val = valuuta.trimmed().isEmpty() ? GetBaasValuuta(lopp) : valuuta.trimmed();

    // The sums come back per card period, currency and pay kind; the
    // kinds' flags are in the common database, so the grouping by them is
    // done here.
    struct Rida {
        QString val, kood;
        QDate perAlgus, perLopp;
        double summa = 0;
    };
    QVector<Rida> read;
    transaction.ensureStarted();
    {
        db::SqlStatement q(&transaction);
        // A card's own period dates come before those of the shared period, in the selection as in
        // the result. Cards count when STATE is 0 and KINNITATUD is filled, and when their period
        // touches the base at either end, so a period can reach outside it and is cut later.
        q.setSQL(QStringLiteral(
            "select K.VAL_KOOD, K.TOOTASU_LIIGID_KOOD, coalesce(H.P_PER_ALGUS_ERI, P.P_PER_ALGUS), "
            "coalesce(H.P_PER_LOPP_ERI, P.P_PER_LOPP), sum(K.ARVESTATUD_VAL) from PALGA_AK_KOOND K "
            "join PALGA_AK_HEAD H on H.PALGA_AK_HEAD_ID = K.PALGA_AK_HEAD_ID "
            "left join PALGA_PERIOODID P on P.P_PER_ID = H.P_PER_ID "
            "where H.I_K_ID = :I_K_ID and H.STATE = 0 and H.KINNITATUD is not null "
            "and coalesce(H.P_PER_ALGUS_ERI, P.P_PER_ALGUS) <= :LOPP "
            "and coalesce(H.P_PER_LOPP_ERI, P.P_PER_LOPP) >= :ALGUS "
            "group by 1, 2, 3, 4 order by 3, 4, 1, 2"));
        q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
        q.ParamByName(QStringLiteral("ALGUS")).setAsDate(algus);
        q.ParamByName(QStringLiteral("LOPP")).setAsDate(lopp);
        for (q.ExecQuery(); !q.Eof(); q.Next())
            read.append({ q.IsNull(0) ? QString() : q.AsString(0).trimmed(),
                q.IsNull(1) ? QString() : q.AsString(1).trimmed(), q.AsDate(2), q.AsDate(3),
                q.IsNull(4) ? 0 : q.AsFloat(4) });
        q.Close();
    }

    bool ok = true;
    QHash<QString, TTasuliik> liigid;
    // Codes already reported: the same unknown kind can come back for many periods but is to be
    // told once.
    QSet<QString> teatatud;
    // One sum to convert and cut. When kinds are merged, kood is that of the first row, while the
    // flags in liik hold for all of them.
    struct Grupp {
        QString val, kood;
        TTasuliik liik;
        QDate perAlgus, perLopp;
        double summa = 0;
    };
    QVector<Grupp> grupid;
    for (const Rida &r : read) {
        const TTasuliik liik = loeTasuliik(Main(), liigid, r.kood);
        if (!liik.leitud) {
            // A pay the register cannot place would silently leave the base
            // short; the person's computation stops being right, so say so.
            if (!teatatud.contains(r.kood)) {
                teatatud.insert(r.kood);
                keskmViga(vead,
                    keskmFormat(
                        _(QStringLiteral("Palgaarvestuskaardi tasuliiki '%s' ei ole tasuliikide registris!")),
                        r.kood));
            }
            // The loop goes on, so one run reports all the unknown kinds and still sums the rest.
            ok = false;
            continue;
        }
        // Dropped before the rates are looked up: pay that enters neither base must not raise an
        // error over a missing rate.
        if (liik.sisaldubPuhkuses <= 0 && liik.sisaldubKeskmises <= 0) continue;
        // With laeTasuliigid the kinds stay apart, as each goes to LoadAlusTasud by its code.
        // Without it, kinds with equal flags merge within a period and currency: 100 and 50 of two
        // such kinds become one group of 150 and one detail line.
        const auto sama = [&](const Grupp &g) {
            return g.val == r.val && g.perAlgus == r.perAlgus && g.perLopp == r.perLopp
                && (laeTasuliigid ? g.kood == r.kood
                                  : g.liik.sisaldubPuhkuses == liik.sisaldubPuhkuses
                            && g.liik.sisaldubKeskmises == liik.sisaldubKeskmises
                            && g.liik.potentsiaalne == liik.potentsiaalne);
        };
        auto g = std::find_if(grupid.begin(), grupid.end(), sama);
        if (g == grupid.end()) {
            grupid.append({ r.val, r.kood, liik, r.perAlgus, r.perLopp, 0 });
            // The append may move the list's storage, so the iterator is taken again before the
            // sum is added through it.
            g = grupid.end() - 1;
        }
        g->summa += r.summa;
    }

    double pKokku = 0, kKokku = 0;
    QVector<PerTasu> kuud;
    // Rates by source currency. A failed one is kept as -1, so its error is told once and later
    // groups in that currency are skipped without a new lookup.
    QHash<QString, double> kursid;
    for (const Grupp &g : grupid) {
        double kurss = 0;
        auto kurssIt = kursid.constFind(g.val);
        if (kurssIt != kursid.constEnd())
            kurss = *kurssIt;
        else {
            try {
                // One rate, that of the base's last day, serves all periods, so the amounts of
                // different months are converted alike.
                kurss = GetKursiSuhe(g.val, val, true, lopp);
            } catch (const EAppError &e) {
                // An amount without its rate is not 0: the base would be
                // short without anyone seeing it.
                keskmViga(vead, e.message());
                kurss = -1;
            }
            kursid.insert(g.val, kurss);
        }
        if (kurss < 0) {
            ok = false;
            continue;
        }
        // The part of the card's period that lies inside the counted months. The sum is shared by
        // calendar days: a period wholly inside gets the share 1, one running past lopp only the
        // days up to it.
        const QDate osaAlgus = std::max(g.perAlgus, kuuAlgus);
        const QDate osaLopp = std::min(g.perLopp, lopp);
        const int perPaevi = PaevadeArv(g.perLopp, g.perAlgus);
        // A period without days gets the share 0, which also keeps the division from running on 0.
        const double osa = perPaevi > 0 ? double(PaevadeArv(osaLopp, osaAlgus)) / perPaevi : 0;
        const double summa = g.summa * kurss * osa;
        // The dates shown start no earlier than the base itself, even where the sum counts from
        // the start of the month. In the March case the line reads from 15 March but carries the
        // full month's sum.
        const QDate naidatudAlgus = std::max(osaAlgus, algus);
        double pOsa = 0, kOsa = 0;
        // Potential pay leaves both shares at 0, yet its kind is still handed to LoadAlusTasud
        // below with zero sums.
        if (g.liik.potentsiaalne == 0) {
            if (g.liik.sisaldubPuhkuses > 0) pOsa = summa;
            if (g.liik.sisaldubKeskmises > 0) kOsa = summa;
        }
        pKokku += pOsa;
        kKokku += kOsa;
        // The details explain the vacation base alone; pay that enters just the average pay base
        // gets no line. The amount is already in the target currency.
        if (g.liik.potentsiaalne == 0 && g.liik.sisaldubPuhkuses > 0 && detailid)
            *detailid += QStringLiteral("\r\n* ") + keskmKuup(naidatudAlgus) + QLatin1Char('-')
                + keskmKuup(osaLopp) + QStringLiteral(": ")
                + db::formatFloat(QStringLiteral("#,##0.00"), summa) + QLatin1Char(' ') + val;
        if (laeTasuliigid)
            LoadAlusTasud(tamPTAlusTasud, nullptr, g.kood, g.liik.puhkuseTasuliik, pOsa, kOsa,
                g.liik.puhkusekompTasuliik, g.liik.haigushyvTasuliik, g.liik.sisaldubPuhkuses,
                g.liik.sisaldubKeskmises, false);
        // Uses the dates shown and not the counted ones, so no month row starts before the base.
        if (kuudeKaupa && g.liik.potentsiaalne == 0)
            JaotaKuudeKaupa(kuud, isik, val, naidatudAlgus, osaLopp, summa, pOsa, kOsa);
    }
    if (kuudeKaupa) {
        // The rows arrive in the order of the groups, and a period may cover several months, so
        // they are put in date order here.
        std::sort(kuud.begin(), kuud.end(), [](const PerTasu &a, const PerTasu &b) {
            return std::tie(a.perAlgus, a.perLopp) < std::tie(b.perAlgus, b.perLopp);
        });
        for (const PerTasu &k : kuud) {
            TPerTasudRida rida;
            // Only the PerTasu part is copied; the day counts are put in later by alusePaevad.
            static_cast<PerTasu &>(rida) = k;
            tamPerTasud.append(rida);
        }
    }
    // Rounded once, on the totals, so that the small differences of the single groups do not pile
    // up.
    if (pSumma) *pSumma = RoundMoney(pKokku);
    if (kSumma) *kSumma = RoundMoney(kKokku);
    return ok;
}

namespace
{

// The card as it is now and its opening balance. The months' rate errors
// are kept, not shown: where they go depends on the checks that follow.
struct TKaardiSeis {
    bool olemas = false;
    QString nimi;
    QDate toosuheAlates;
    QDate toosuhteLopp;
    QDate algsaldoKuup; // invalid without an opening balance
    double saadaPuhkusePaevi = 0;
    // Index 0 is the month just before that of algsaldoKuup and index 5 the sixth one back, as
    // algsaldoKuudRead lays them out.
    std::array<TAlgsaldoKuu, 6> algsaldo;
    // Filled while the months are read; ArvutaPuhkuseKeskmine reports them and makes the result
    // not ok.
    QStringList kursiVead;
};

// Reads the card's highest version, with the opening balance joined so that a person without one
// still gets the card. The transaction must already be started. The date serves just to pick the
// base currency; rows are not filtered by it.
TKaardiSeis loeKaartJaAlgsaldo(
    TdmTooPalkFirma &palk, db::Transaction &transaction, int isik, const QDate &kuupaev)
{
    TKaardiSeis k;
    db::SqlStatement q(&transaction);
    QString sql = QStringLiteral("select first 1 K.TOOSUHE_ALATES, K.TOOSUHTE_LOPP, "
                                 "coalesce(K.ISIK_KOGUNIMI, trim(K.EESNIMI) || ' ' "
                                 "|| trim(K.PERENIMI)), A.ALGSALDO_KUUP, A.SAADA_PUHKUSE_PAEVI");
    // Six columns a month, in the order that the offsets below rely on; a column added here shifts
    // all of them.
    for (int i = 1; i <= 6; ++i)
        sql += QStringLiteral(", A.EELM_PER_TASUD_%1, A.EELM_PER_PAEVAD_%1, A.EELM_PER_TASUD_K_%1, "
                              "A.EELM_PER_PAEVAD_K_%1, A.EELM_PER_TASULIIK_%1, A.EP_TASUD_VAL_KOOD_%1")
                   .arg(i);
    sql += QStringLiteral(" from ISIKU_KAARDID K left join ISIKU_ALGSALDOD A on A.I_K_ID = K.I_K_ID "
                          "where K.I_K_ID = :I_K_ID order by K.VERSIOON desc");
    q.setSQL(sql);
    q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
    q.ExecQuery();
    const auto text = [&q](int i) { return q.IsNull(i) ? QString() : q.AsString(i).trimmed(); };
    if (!q.Eof()) {
        k.olemas = true;
        if (!q.IsNull(0)) k.toosuheAlates = q.AsDate(0);
        if (!q.IsNull(1)) k.toosuhteLopp = q.AsDate(1);
        k.nimi = text(2);
        // The opening balance counts only with its date; without one its days and months are not
        // read, and algsaldoKuup stays invalid for the tests that follow.
        if (!q.IsNull(3)) {
            k.algsaldoKuup = q.AsDate(3);
            k.saadaPuhkusePaevi = q.IsNull(4) ? 0 : q.AsFloat(4);
            const QString baas = palk.GetBaasValuuta(kuupaev);
            for (int i = 0; i < 6; ++i) {
                // Columns 0 to 4 come before the months. The third month (i = 2) therefore starts
                // at column 17 and has its currency in column 22.
                const int c = 5 + i * 6;
                const QString kuuVal = text(c + 5);
                // Stays 0 for a month without a currency and for one whose rate failed; a failure
                // is also recorded in kursiVead.
                double kurss = 0;
                if (!kuuVal.isEmpty()) {
                    try {
                        // The rate is that of the opening balance's date and not of the
                        // computation date, so the balance converts alike at whatever date it is
                        // asked for.
                        kurss = palk.GetKursiSuhe(kuuVal, baas, true, k.algsaldoKuup);
                    } catch (const EAppError &e) {
                        k.kursiVead.append(e.message());
                    }
                }
                // The average pay's sum and days are passed as missing when null, so that a month
                // where they were not filled can be told from one filled with 0.
                k.algsaldo[i] = AlgsaldoKuuBaasis(q.IsNull(c) ? 0 : q.AsFloat(c),
                    q.IsNull(c + 1) ? 0 : q.AsInteger(c + 1),
                    q.IsNull(c + 2) ? std::nullopt : std::optional<double>(q.AsFloat(c + 2)),
                    q.IsNull(c + 3) ? std::nullopt : std::optional<int>(q.AsInteger(c + 3)), kurss,
                    text(c + 4));
            }
        }
    }
    q.Close();
    return k;
}

// Why nothing can be computed at the date, or empty.
QString kuupaevaViga(const TKaardiSeis &k, const QDate &kuupaev)
{
    // Must come first, since the next test compares with this date. The first reason that applies
    // is the one returned; a computation on the very day the employment starts is accepted.
    if (!k.toosuheAlates.isValid())
        return QStringLiteral("VIGA:") + QLatin1Char(' ')
            + _(QStringLiteral("Isiku töösuhte alguskuupäev määramata!"));
    if (kuupaev < k.toosuheAlates)
        return _(QStringLiteral(
            "Arvutuskuupäev on isiku töösuhte alguskuupäevast varasem, ei ole midagi arvutada!"));
    if (k.algsaldoKuup.isValid() && kuupaev < k.algsaldoKuup)
        return _(QStringLiteral("Arvutuskuupäev on isiku algsaldo kuupäevast varasem, ei oska arvutada!"));
    return QString();
}

// Takes the vacations that have begun by lopp, also those that end later or began before the
// counted range; the range itself goes to ArvutaVoetudPaevad. The join leaves out a vacation whose
// kind is not in PUHKUSE_LIIGID.
QVector<TTegelikPuhkus> loeTegelikudPuhkused(db::Transaction &transaction, int isik, const QDate &lopp)
{
    QVector<TTegelikPuhkus> puhkused;
    db::SqlStatement q(&transaction);
    q.setSQL(QStringLiteral(
        "select T.TEGELIK_PUHKUS_ID, T.T_P_ALGUS, T.T_P_LOPP, L.ON_KORRALINE, L.ON_TASUSTATUD from "
        "TEGELIK_PUHKUS T join PUHKUSE_LIIGID L on L.PUHKUSE_LIIK_KOOD = T.PUHKUSE_LIIK_KOOD "
        "where T.I_K_ID = :I_K_ID and T.T_P_ALGUS <= :LOPP"));
    q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
    q.ParamByName(QStringLiteral("LOPP")).setAsDate(lopp);
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        TTegelikPuhkus p;
        p.id = q.AsInteger(0);
        p.algus = q.AsDate(1);
        // A vacation without an end keeps lopp invalid.
        if (!q.IsNull(2)) p.lopp = q.AsDate(2);
        p.korraline = !q.IsNull(3) && q.AsInteger(3) > 0;
        p.tasustatud = !q.IsNull(4) && q.AsInteger(4) > 0;
        puhkused.append(p);
    }
    q.Close();
    return puhkused;
}

// The person's base vacation lengths with the date each holds from, oldest first. A null length
// reads as 0 days, and a person without rows gives an empty list.
QVector<TPohipuhkuseRida> loePohipuhkus(db::Transaction &transaction, int isik)
{
    QVector<TPohipuhkuseRida> read;
    db::SqlStatement q(&transaction);
    q.setSQL(QStringLiteral("select IPP_ALATES_KUUP, POHIPUHKUS_PAEVI from ISIKU_POHIPUHKUS where I_K_ID = "
                            ":I_K_ID order by IPP_ALATES_KUUP"));
    q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
    for (q.ExecQuery(); !q.Eof(); q.Next())
        read.append({ q.AsDate(0), q.IsNull(1) ? 0 : q.AsInteger(1) });
    q.Close();
    return read;
}

// One length for the whole time gives a single "28 päeva" on the heading's line; a length that
// changed gives a line for each section, starting with a break.
QString pohipuhkuseTekst(const TValjateenitud &v)
{
    if (!v.loikudeKaupa) return keskmFormatD(_(QStringLiteral("%d päeva")), v.pohipuhkus);
    QString tekst;
    for (const TPohipuhkuseLoik &l : v.loigud)
        tekst += CrLf
            + keskmFormat(
                _(QStringLiteral("alates %s")), keskmKuup(l.algus) + QLatin1Char('-') + keskmKuup(l.lopp))
            + QLatin1Char(' ') + keskmFormatD(_(QStringLiteral("%d päeva")), l.paevi);
    return tekst;
}

// Adds up the corrections dated up to lopp. There is no lower bound, so one dated before the
// opening balance counts as well.
double loeVtpKorr(db::Transaction &transaction, int isik, const QDate &lopp)
{
    db::SqlStatement q(&transaction);
    q.setSQL(QStringLiteral("select sum(VTP_KORR_PAEVI) from VTP_KORR where I_K_ID = :I_K_ID and "
                            "VTP_KORR_KUUP <= :LOPP"));
    q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
    q.ParamByName(QStringLiteral("LOPP")).setAsDate(lopp);
    q.ExecQuery();
    // A sum over no rows comes back as null, which means no correction here.
    const double korr = q.Eof() || q.IsNull(0) ? 0 : q.AsFloat(0);
    q.Close();
    return korr;
}

// All the person's plans, whatever their dates; the date of the computation is given to
// ArvutaPlaneeritud instead.
QVector<TPlaneeritudPuhkus> loePlaneeritud(db::Transaction &transaction, int isik)
{
    QVector<TPlaneeritudPuhkus> plaanid;
    db::SqlStatement q(&transaction);
    q.setSQL(QStringLiteral(
        "select G.P_G_ALGUS, G.P_G_LOPP, L.ON_KORRALINE from PUHKUSE_GRAAFIK G join PUHKUSE_LIIGID L on "
        "L.PUHKUSE_LIIK_KOOD = G.PUHKUSE_LIIK_KOOD where G.I_K_ID = :I_K_ID"));
    q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
    for (q.ExecQuery(); !q.Eof(); q.Next())
        plaanid.append(
            { q.AsDate(0), q.IsNull(1) ? QDate() : q.AsDate(1), !q.IsNull(2) && q.AsInteger(2) > 0 });
    q.Close();
    return plaanid;
}

bool perAlguseJargi(const TPerTasudRida &a, const TPerTasudRida &b)
{
    return std::tie(a.perAlgus, a.perLopp) < std::tie(b.perAlgus, b.perLopp);
}

// Every month of the base is a row of the report, one without pay too: its
// days are in the divisor, and the list adds up to the averages only when
// they show where they are.
void lisaTasutaKuud(QVector<TPerTasudRida> &kuud, const TAlusPeriood &alus, int isik, const QString &valuuta)
{
    // Walks by the first days of the months and cuts the outer ones to the base. A base from 15
    // March to 31 May gives 15 to 31 March, April and May.
    for (QDate kuu(alus.algus.year(), alus.algus.month(), 1); kuu <= alus.lopp; kuu = kuu.addMonths(1)) {
        const QDate algus = std::max(kuu, alus.algus);
        const QDate lopp = std::min(kuu.addMonths(1).addDays(-1), alus.lopp);
        // A month counts as present when some row ends in it. The start is not compared, so a row
        // covering part of the month is enough.
        const bool olemas = std::any_of(kuud.cbegin(), kuud.cend(),
            [&](const TPerTasudRida &r) { return r.perLopp >= algus && r.perLopp <= lopp; });
        if (olemas) continue;
        TPerTasudRida rida;
        rida.isik = isik;
        rida.perAlgus = algus;
        rida.perLopp = lopp;
        rida.valuuta = valuuta;
        kuud.append(rida);
    }
    // The added months stand at the end of the list until this sort puts them among the paid ones.
    std::sort(kuud.begin(), kuud.end(), perAlguseJargi);
}

// The base's days; with kuudeKaupa each month row gets its own.
TAlusPaevad alusePaevad(QVector<TPerTasudRida> &kuud, const TAlusPeriood &alus,
    const QVector<TPuhkPeatumine> &peatumised, TPyhadeKalender &pyhad, bool kuudeKaupa)
{
    // Kept in the order of kuud: the day counts come back by position and are matched by index
    // below.
    QVector<QDate> kuuLopud;
    for (const TPerTasudRida &r : kuud)
        kuuLopud.append(r.perLopp);
    QVector<TKuuPaevad> kuuPaevad;
    // The calendar's onPyha is given and not its count, so the Sundays of country mode 1 are not
    // added as holidays to the base.
    const TAlusPaevad paevad = ArvutaAlusPaevad(
        alus.algus, alus.lopp, peatumised, [&pyhad](const QDate &day) { return pyhad.onPyha(day); }, kuuLopud,
        kuudeKaupa ? &kuuPaevad : nullptr);
    if (kuudeKaupa)
        for (int i = 0; i < kuud.size(); ++i)
            kuud[i].paevad = kuuPaevad.value(i);
    // The totals are the same with or without the month rows, as those are an extra output of the
    // same call.
    return paevad;
}

// The pay kinds the opening balance's months bring into the base; false
// after a month whose kind is missing or unknown.
bool laeAlgsaldoTasuliigid(
    TdmTooPalkFirma &palk, const std::array<TAlgsaldoKuu, 6> &algsaldo, int kuid, QString *vead)
{
    bool ok = true;
    QHash<QString, TTasuliik> liigid;
    for (int i = 0; i < kuid; ++i) {
        const TAlgsaldoKuu &m = algsaldo[i];
        // A month without pay needs no kind, so an empty one raises no error.
        if (m.tasu == 0 && m.keskmTasu == 0) continue;
        if (m.tasuliik.isEmpty()) {
            ok = false;
            if (vead)
                *vead += QStringLiteral("\r\n ")
                    + keskmFormatD(_(QStringLiteral("Isiku algsaldos %d. kuu tasuliik määramata!")), i + 1);
            continue;
        }
        const TTasuliik liik = loeTasuliik(palk.Main(), liigid, m.tasuliik);
        if (!liik.leitud) {
            ok = false;
            keskmViga(vead,
                keskmFormat(
                    _(QStringLiteral("Algsaldo tasuliiki '%s' ei ole tasuliikide registris!")), m.tasuliik));
            continue;
        }
        // A kind the opening balance brings in first takes its kinds and
        // flags from the register, as a pay card's would.
        LoadAlusTasud(palk.tamPTAlusTasud, &palk.sqlGetTTLSiseProp, m.tasuliik, QString(), m.tasu,
            m.keskmTasu, QString(), QString(), 0, 0, true);
    }
    return ok;
}

// The opening balance's months go into the averages, so the report lists
// them before the months of the cards, month 1 the latest.
QVector<TPerTasudRida> algsaldoKuudRead(const TKaardiSeis &kaart, int kuid, int isik, const QString &valuuta)
{
    // For a balance dated 15 July the count starts from 1 July: with kuid 3 the rows are April,
    // May and June.
    const QDate esimene(kaart.algsaldoKuup.year(), kaart.algsaldoKuup.month(), 1);
    QVector<TPerTasudRida> read;
    // Runs down from the highest number, as that is the oldest month, so the list comes out in
    // date order.
    for (int i = kuid; i >= 1; --i) {
        const TAlgsaldoKuu &m = kaart.algsaldo[i - 1];
        TPerTasudRida rida;
        rida.isik = isik;
        rida.perAlgus = esimene.addMonths(-i);
        rida.perLopp = rida.perAlgus.addMonths(1).addDays(-1);
        rida.valuuta = valuuta;
        rida.pSumma = m.tasu;
        rida.kSumma = m.keskmTasu;
        rida.kokku = m.tasu;
        // Only the two divisors are known for these months; the algsaldo flag makes
        // TaidaPerTasudTabel leave the calendar columns empty instead of showing 0.
        rida.paevad.j = m.paevi;
        rida.paevad.k = m.keskmPaevi;
        rida.algsaldo = true;
        read.append(rida);
    }
    return read;
}

// The pay lines of the cards, then the opening balance's pay and the base
// period's line.
QString aluseDetailid(const TPuhkuseSeis &s, const QString &tasud)
{
    QString detailid = tasud;
    if (s.algsaldoPSumma != 0)
        detailid += QStringLiteral("\r\n* ") + _(QStringLiteral("Algsaldost tasud:")) + QLatin1Char(' ')
            + FloatToText(s.algsaldoPSumma) + QLatin1Char(' ') + s.valuuta;
    // A base period without days of its own gets no line.
    if (s.alus.algus <= s.alus.lopp)
        detailid += CrLf
            + keskmFormat(_(QStringLiteral("Puhkusetasu arvut.alusperiood %s")),
                keskmKuup(s.alus.algus) + QLatin1Char('-') + keskmKuup(s.alus.lopp))
            + QStringLiteral(" (") + _(QStringLiteral("päevi kokku")) + QLatin1Char('=')
            + QString::number(PaevadeArv(s.alus.lopp, s.alus.algus)) + QStringLiteral("): ")
            + _(QStringLiteral("pühad")) + QLatin1Char('=') + QString::number(s.paevad.pyhad)
            + QStringLiteral(", ") + _(QStringLiteral("töölep.peatum")) + QLatin1Char('=')
            + QString::number(s.paevad.tlpPuhkPaevad);
    if (s.algsaldoPaevi != 0)
        detailid += QLatin1Char(' ') + _(QStringLiteral("Algsaldost päevi")) + QLatin1Char('=')
            + QString::number(s.algsaldoPaevi);
    return detailid;
}

// The base period, its pay and days with the opening balance's months, and
// the three averages, into the status; false after an error.
bool arvutaKeskmised(TdmTooPalkFirma &palk, db::Transaction &transaction, int isik, const TKaardiSeis &kaart,
    const QVector<TPuhkPeatumine> &peatumised, TPyhadeKalender &pyhad, const TPuhkuseKeskmiseValik &valik,
    QString *vead, TPuhkuseSeis &s)
{
    // The order matters. LoadAlusPerioodiTasud fills the month rows, lisaTasutaKuud completes them
    // and alusePaevad gives them days; the opening balance's rows join last. Errors do not stop
    // the steps, so the averages are computed from what could be read.
    const bool seisuAruanne = valik.aruanne == TKeskmiseAruanne::Seis;
    const bool keskmAruanne = valik.aruanne == TKeskmiseAruanne::Keskmised;
    bool ok = true;
    // Also tells how many months of the opening balance the base still needs; that count drives
    // the steps below.
    s.alus = ArvutaAlusPeriood(s.arvutuseLopp, valik.kaasaKuu, s.loenduseAlgus);
    QString tasud;
    QString tasudeVead;
    if (!palk.LoadAlusPerioodiTasud(isik, transaction, s.alus.algus, s.alus.lopp, &s.pSumma, &s.kSumma,
            valik.laeTasuliigid, seisuAruanne ? &tasud : nullptr, s.valuuta, keskmAruanne,
            vead ? &tasudeVead : nullptr))
        ok = false;
    if (vead) *vead += tasudeVead;
    if (keskmAruanne) lisaTasutaKuud(palk.tamPerTasud, s.alus, isik, s.valuuta);
    s.paevad = alusePaevad(palk.tamPerTasud, s.alus, peatumised, pyhad, keskmAruanne);

    // Kept before the opening balance is merged into kSumma, because the average per working day
    // rests on the cards alone.
    s.kSummaKaardid = s.kSumma;
    const int kuid = s.alus.algsaldoKuud;
    // The card sums and days go in as the start values, and the merged result then replaces them
    // in the status.
    const TAlgsaldoSumma kokku
        = LiidaAlgsaldo(kaart.algsaldo, kuid, { s.pSumma, s.paevad.j, s.kSumma, s.paevad.k });
    s.pSumma = kokku.tasu;
    s.j = kokku.paevi;
    s.kSumma = kokku.keskmTasu;
    s.k = kokku.keskmPaevi;
    // The same merge without start values gives the opening balance's own part, which the report
    // shows apart.
    const TAlgsaldoSumma algsaldo = LiidaAlgsaldo(kaart.algsaldo, kuid);
    s.algsaldoPSumma = algsaldo.tasu;
    s.algsaldoPaevi = algsaldo.paevi;
    s.algsaldoKeskmPaevi = algsaldo.keskmPaevi;
    if (valik.laeTasuliigid && !laeAlgsaldoTasuliigid(palk, kaart.algsaldo, kuid, vead)) ok = false;
    // Put in front only after alusePaevad has run; had they been in the list before, their day
    // counts from the balance would have been overwritten.
    if (keskmAruanne && kaart.algsaldoKuup.isValid())
        palk.tamPerTasud = algsaldoKuudRead(kaart, kuid, isik, s.valuuta) + palk.tamPerTasud;

    // The divisors differ: tpp takes the cards' pay over the working days of the base, while kpp
    // and pt take sums and days that include the opening balance.
    s.tpp = KeskminePaevatasu(s.kSummaKaardid, s.paevad.l);
    s.kpp = KeskminePaevatasu(s.kSumma, s.k);
    s.pt = KeskminePaevatasu(s.pSumma, s.j);
    if (seisuAruanne) s.detailid = aluseDetailid(s, tasud);
    return ok;
}

// The status report as the box shows it.
QString seisuTekst(const TPuhkuseSeis &s, int isik, const QString &pohipuhkus)
{
    // Only lays out what the status holds, one list entry a line. The detail text and the sections
    // of the base vacation bring their own line breaks, so they follow their headings directly.
    const QString cur = s.valuuta;
    const auto q = [](const QDate &d) { return QStringLiteral(" '") + keskmKuup(d) + QLatin1Char('\''); };
    const auto n = [](int v) { return QString::number(v); };
    const auto m = [](double v) { return PuhkArvTekst(v); };
    // Money as everywhere else in the program: two decimals.
    const auto raha = [](double v) { return FloatToText(v); };
    QStringList l;
    l << _(QStringLiteral("Isik")) + QStringLiteral(" ID=") + n(isik) + QLatin1Char(' ') + s.nimi
            + QStringLiteral(", ") + _(QStringLiteral("kuupäeval")) + q(s.arvutuseLopp) + QLatin1Char(':');
    l << _(QStringLiteral("Töösuhe alates")) + q(s.toosuheAlates)
            + (s.toosuhteLopp.isValid() ? QStringLiteral(", ") + _(QStringLiteral("kuni")) + q(s.toosuhteLopp)
                                        : QString())
            + QStringLiteral(" (") + _(QStringLiteral("töökuude arv")) + QStringLiteral(" = ") + n(s.tookuud)
            + QLatin1Char(')');
    if (s.algsaldoKuup.isValid())
        l << _(QStringLiteral("Algsaldo")) + q(s.algsaldoKuup) + QStringLiteral(": ")
                + _(QStringLiteral("saada puhkust päevi")) + QLatin1Char('=') + m(s.saadaPuhkusePaevi);
    l << _(QStringLiteral("Põhipuhkuse pikkus:")) + QLatin1Char(' ') + pohipuhkus;
    l << QString();
    l << _(QStringLiteral("Tegelikult toimunud puhkused kokku:")) + QStringLiteral(" TTP=") + n(s.voetud.ttp);
    l << _(QStringLiteral("Tegelikult toimunud korralised puhkused:")) + QStringLiteral(" TTKP=")
            + n(s.voetud.ttkp);
    l << _(QStringLiteral("Kinnimakstud puhkused kokku:")) + QStringLiteral(" KMP=") + n(s.voetud.kmp);
    l << _(QStringLiteral("Kinnimakstud korralised puhkused:")) + QStringLiteral(" KMKP=") + n(s.voetud.kmkp);
    if (s.vtpKorr != 0)
        l << _(QStringLiteral("Väljateenitud puhkuse korrektsioonid:")) + QStringLiteral(" VTP_Korr=")
                + m(s.vtpKorr);
    // The two figures are the same entitlement counted by whole months and by days; the balances
    // further down use the first.
    l << _(QStringLiteral("Väljateenitud puhkused:")) + QStringLiteral(" VTP=") + n(s.vtp)
            + QStringLiteral(" (") + _(QStringLiteral("päeva täpsusega arvutatud")) + QStringLiteral(" VTP=")
            + n(s.vtpPaevaTapsusega) + QLatin1Char(')');
    l << _(QStringLiteral("VTP aluskuude arv:")) + QLatin1Char(' ') + n(s.valjateenitud.aluskuud);
    l << _(QStringLiteral("Planeeritud puhkused kokku:")) + QStringLiteral(" PPP=") + n(s.planeeritud.ppp);
    l << _(QStringLiteral("Planeeritud korralised puhkused:")) + QStringLiteral(" PPK=")
            + n(s.planeeritud.ppk);
    l << _(QStringLiteral("Veel vaja planeerida korralised puhkused:")) + QStringLiteral(" VVP=") + n(s.vvp);
    l << _(QStringLiteral("Vaja maksta korralise puhkuse kompensatsiooni päevad:")) + QStringLiteral(" VMK=")
            + n(s.vmk);
    l << QString();
    l << _(QStringLiteral("Keskmine tööpäevatasu:")) + QStringLiteral(" TPP=") + raha(s.tpp)
            + QLatin1Char(' ') + cur + QStringLiteral(" (") + _(QStringLiteral("tasud kokku"))
            + QLatin1Char('=') + raha(s.kSummaKaardid) + QLatin1Char(' ') + cur + QStringLiteral(", ")
            + _(QStringLiteral("päevi")) + QLatin1Char('=') + n(s.paevad.l) + QLatin1Char(')');
    // The total is put together from its parts: 100 counted days and 5 suspended ones show as 105
    // and 5, while the average above divides by 100.
    l << QStringLiteral("(") + _(QStringLiteral("tööpäevi kokku")) + QLatin1Char('=')
            + n(s.paevad.l + s.paevad.tlpTooPaevad) + QStringLiteral(", ")
            + _(QStringLiteral("töölep.peatum")) + QLatin1Char('=') + n(s.paevad.tlpTooPaevad)
            + QLatin1Char(')');
    l << QString();
    l << _(QStringLiteral("Keskmine kalendripäevatasu:")) + QStringLiteral(" KPP=") + raha(s.kpp)
            + QLatin1Char(' ') + cur + QStringLiteral(" (") + _(QStringLiteral("tasud kokku"))
            + QLatin1Char('=') + raha(s.kSumma) + QLatin1Char(' ') + cur + QStringLiteral(", ")
            + _(QStringLiteral("päevi")) + QLatin1Char('=') + n(s.k) + QLatin1Char(')');
    l << QStringLiteral("(") + _(QStringLiteral("päevi kokku")) + QLatin1Char('=')
            + n(s.k + s.paevad.tlpKeskmPaevad) + QStringLiteral(", ") + _(QStringLiteral("töölep.peatum"))
            + QLatin1Char('=') + n(s.paevad.tlpKeskmPaevad) + QLatin1Char(')');
    l << QString();
    l << _(QStringLiteral("Puhkuse keskmine kalendripäevatasu:")) + QStringLiteral(" PT=") + raha(s.pt)
            + QLatin1Char(' ') + cur + QStringLiteral(" (") + _(QStringLiteral("tasud kokku"))
            + QLatin1Char('=') + raha(s.pSumma) + QLatin1Char(' ') + cur + QStringLiteral(", ")
            + _(QStringLiteral("päevi")) + QLatin1Char('=') + n(s.j) + QLatin1Char(')');
    l << QString();
    l << _(QStringLiteral("Puhkusearvutusse tasud detailselt:")) + s.detailid;
    return l.join(CrLf);
}

// The averages the average-pay report lists.
QVector<TKeskmTasu> keskmTasudRead(const TPuhkuseSeis &s, int isik)
{
    // The first three rows carry an amount with its base and days, the last a number of days
    // alone. A missing value stays missing, so that the table shows an empty cell and not 0.
    return { { isik, _(QStringLiteral("Keskmine tööpäevatasu")), s.tpp, s.valuuta, s.kSummaKaardid,
                 s.paevad.l, std::nullopt },
        { isik, _(QStringLiteral("Keskmine kalendripäevatasu")), s.kpp, s.valuuta, s.kSumma, s.k,
            std::nullopt },
        { isik, _(QStringLiteral("Puhkuse keskmine kalendripäevatasu")), s.pt, s.valuuta, s.pSumma, s.j,
            std::nullopt },
        { isik, _(QStringLiteral("Kasutamata puhkusepäevade arv")), std::nullopt, QString(), std::nullopt,
            std::nullopt, s.vmk } };
}

} // namespace

// Goes on after an error: r.ok tells that something was wrong, while the figures are still filled
// from whatever was found. Besides the result it replaces PuhkuseSeis, and with the matching
// options the module's tables as well.
TPuhkuseKeskmine TdmTooPalkFirma::ArvutaPuhkuseKeskmine(
    int isik, db::Transaction &transaction, const QDate &kuupaev, const TPuhkuseKeskmiseValik &valik)
{
    const bool seisuAruanne = valik.aruanne == TKeskmiseAruanne::Seis;
    TPuhkuseKeskmine r;
    // This null or not null choice goes down to the helpers and settles there whether an error is
    // shown at once or collected.
    QString *vead = valik.veadKastis ? nullptr : &r.vead;
    TPuhkuseSeis s;
    bool ok = true;
    transaction.ensureStarted();
    // One calendar for the whole computation, so that balance and base period share the years
    // already read.
    TPyhadeKalender pyhad(*this);
    const TPyhadeArv pyhadeArv = [&pyhad](const QDate &a, const QDate &b) { return pyhad.arv(a, b); };

    const TKaardiSeis kaart = loeKaartJaAlgsaldo(*this, transaction, isik, kuupaev);
    s.kaartOlemas = kaart.olemas;
    s.nimi = kaart.nimi;
    s.toosuheAlates = kaart.toosuheAlates;
    s.toosuhteLopp = kaart.toosuhteLopp;
    s.algsaldoKuup = kaart.algsaldoKuup;
    s.saadaPuhkusePaevi = kaart.saadaPuhkusePaevi;
    if (!kaart.kursiVead.isEmpty()) ok = false;
    if (!vead)
        for (const QString &viga : kaart.kursiVead)
            keskmViga(nullptr, viga);
    // The check comes first and the rate errors follow it; the computation
    // runs on whatever it finds.
    const QString kontroll = kuupaevaViga(kaart, kuupaev);
    if (!kontroll.isEmpty()) {
        ok = false;
        if (vead)
            *vead = kontroll;
        else
            ui::ShowMessage(kontroll);
    }
    // Must follow the check: kontroll is assigned to the text, not appended, and would wipe out
    // anything written before it.
    if (vead)
        for (const QString &viga : kaart.kursiVead)
            keskmViga(vead, viga);

    // The opening balance already holds what was earned and paid before its date, so counting
    // starts there when there is one.
    s.loenduseAlgus = s.algsaldoKuup.isValid() ? s.algsaldoKuup : s.toosuheAlates;
    // Nothing is counted past the end of the employment: one that ended on 30 April, asked for on
    // 31 May, is counted to 30 April.
    s.arvutuseLopp = s.toosuhteLopp.isValid() && s.toosuhteLopp < kuupaev ? s.toosuhteLopp : kuupaev;
    // Without both ends the day counts, the corrections and the averages are skipped and keep
    // their starting values; the report is still made.
    const bool aken = s.loenduseAlgus.isValid() && s.arvutuseLopp.isValid();
    const QVector<TPuhkPeatumine> peatumised = loePeatumised(Main(), transaction, isik);
    if (aken) {
        s.voetud = ArvutaVoetudPaevad(loeTegelikudPuhkused(transaction, isik, s.arvutuseLopp), peatumised,
            s.loenduseAlgus, s.arvutuseLopp, pyhadeArv);
        // The months of employment run from its real start even when an opening balance moves the
        // counting start later.
        const QDate varaseim
            = s.toosuheAlates.isValid() ? std::min(s.toosuheAlates, s.loenduseAlgus) : s.loenduseAlgus;
        s.tookuud = KuudeVahe(s.arvutuseLopp, varaseim);
    }

    const QVector<TPohipuhkuseRida> pohipuhkus = loePohipuhkus(transaction, isik);
    if (aken) s.valjateenitud = ArvutaValjateenitud(pohipuhkus, peatumised, s.loenduseAlgus, s.arvutuseLopp);
    // The length matters for the vacation balance alone, so a caller who wants just the averages
    // is not stopped by a missing one.
    if (!s.valjateenitud.pohipuhkusOlemas && (seisuAruanne || valik.kompPaevad)) {
        ok = false;
        const QString viga = _(QStringLiteral("Isiku põhipuhkuse pikkus määramata!"));
        if (vead)
            *vead = vead->isEmpty() ? viga : *vead + QLatin1Char(' ') + viga;
        else
            ui::ShowMessage(QStringLiteral("VIGA:") + QLatin1Char(' ') + viga);
    }
    if (aken) s.vtpKorr = loeVtpKorr(transaction, isik, s.arvutuseLopp);
    // The three parts are added first and rounded once. With 11.6 + 2.5 + 0.5 = 14.6 the result is
    // 15; rounding each part would give 12 + 3 + 1 = 16.
    s.vtp = int(RoundHalfAway(s.valjateenitud.kuudeKaupa + s.saadaPuhkusePaevi + s.vtpKorr));
    s.vtpPaevaTapsusega = int(RoundHalfAway(s.valjateenitud.paevadeKaupa + s.saadaPuhkusePaevi + s.vtpKorr));
    if (aken) s.planeeritud = ArvutaPlaneeritud(loePlaneeritud(transaction, isik), s.arvutuseLopp, pyhadeArv);
    // Still to plan is what was earned less what was taken and planned; still to compensate is
    // what was earned less what was paid. With 28 earned, 14 taken, 7 planned and 10 paid this
    // gives 7 and 18. Neither is held at 0, so more taken than earned shows as a negative number.
    s.vvp = s.vtp - s.voetud.ttkp - s.planeeritud.ppk;
    s.vmk = s.vtp - s.voetud.kmkp;

    // Set before the averages, since arvutaKeskmised converts the pay into this currency.
    s.valuuta = GetBaasValuuta(s.arvutuseLopp.isValid() ? s.arvutuseLopp : kuupaev);
    if (aken && !arvutaKeskmised(*this, transaction, isik, kaart, peatumised, pyhad, valik, vead, s))
        ok = false;

    r.ok = ok;
    r.puhkusePaevatasu = s.pt;
    r.kalendriPaevatasu = s.kpp;
    r.kompPaevi = s.vmk;
    r.puhkAlusPaevi = s.j;
    r.keskmAlusPaevi = s.k;
    if (seisuAruanne) s.tekst = seisuTekst(s, isik, pohipuhkuseTekst(s.valjateenitud));
    if (valik.aruanne == TKeskmiseAruanne::Keskmised) tamKeskmTasud = keskmTasudRead(s, isik);
    // Stored after the text is built, so that the kept status includes it, and before the box
    // opens.
    PuhkuseSeis = s;
    if (seisuAruanne) ui::ShowMessage(s.tekst);
    return r;
}

// Computes the averages for each request in turn, writing the results back into the request, and
// returns the persons whose computation was not ok. One person's error does not stop the others.
QList<TIsikuViga> ArvutaKeskmisedKoigile(
    TdmTooPalkFirma &palk, db::Transaction &transaction, QList<TKeskmiseSoov> &soovid)
{
    QList<TIsikuViga> vead;
    for (TKeskmiseSoov &soov : soovid) {
        TPuhkuseKeskmiseValik valik;
        valik.laeTasuliigid = soov.laeTasuliigid;
        valik.kaasaKuu = soov.kaasaKuu;
        // Makes a missing base vacation length an error for these persons, as their compensation
        // days depend on it.
        valik.kompPaevad = true;
        soov.tulemus = palk.ArvutaPuhkuseKeskmine(soov.isik, transaction, soov.kuupaev, valik);
        // Copied at once, because the next person who asks for pay kinds resets the module's
        // table.
        if (soov.laeTasuliigid) soov.tasuliigid = palk.tamPTAlusTasud;
        if (soov.tulemus.ok) continue;
        TIsikuViga viga;
        viga.IKId = soov.isik;
        // PuhkuseSeis still holds this person's status here; after the next round it would give
        // another name.
        viga.Nimi = palk.PuhkuseSeis.nimi;
        // Cuts the line break that the first collected error starts with.
        viga.Tekst = soov.tulemus.vead.trimmed();
        vead.append(viga);
    }
    return vead;
}

// Gives one line a person: errors "A" and "B" of person 12 become "* 12 Nimi: A; B". Only a break
// followed by a space is replaced, which is the form keskmViga writes.
QString IsikuteVeadTekst(const QList<TIsikuViga> &vead)
{
    QStringList lines;
    for (const TIsikuViga &v : vead)
        lines << QStringLiteral("* ") + QString::number(v.IKId) + QLatin1Char(' ') + v.Nimi
                + QStringLiteral(": ")
                + QString(v.Tekst).replace(QStringLiteral("\r\n "), QStringLiteral("; "));
    return lines.join(CrLf);
}

// Builds the table's structure anew at each call, so the same table can be filled again for
// another person.
void TaidaPerTasudTabel(const QVector<TPerTasudRida> &read, db::MemTable &tabel)
{
    if (tabel.Active()) tabel.Close();
    tabel.FieldDefs.clear();
    // What the averages are made of comes first: the source, the pay and
    // the two bases each beside its days; the calendar follows.
    tabel.addField(QStringLiteral("I_K_ID"), db::FieldType::Integer);
    tabel.addField(QStringLiteral("PER_ALGUS"), db::FieldType::Date);
    tabel.addField(QStringLiteral("PER_LOPP"), db::FieldType::Date);
    tabel.addField(QStringLiteral("ALLIKAS"), db::FieldType::String, 30);
    tabel.addField(QStringLiteral("KOKKU_PVAL"), db::FieldType::Float);
    tabel.addField(QStringLiteral("VAL_KOOD"), db::FieldType::String, 3);
    tabel.addField(QStringLiteral("P_SUMMA_PVAL"), db::FieldType::Float);
    tabel.addField(QStringLiteral("PT_PAEVI"), db::FieldType::Integer);
    tabel.addField(QStringLiteral("K_SUMMA_PVAL"), db::FieldType::Float);
    tabel.addField(QStringLiteral("KP_PAEVI"), db::FieldType::Integer);
    for (const char *name : { "KALP", "RP", "KALTP", "TP", "TLPTP", "TLPKAL" })
        tabel.addField(QLatin1String(name), db::FieldType::Integer);
    tabel.CreateDataSet();
    // The rows are shown by their start date whatever order they are appended in.
    tabel.setSortFields(QStringLiteral("PER_ALGUS"));
    tabel.FieldByName(QStringLiteral("I_K_ID"))->Visible = false;
    for (const char *money : { "KOKKU_PVAL", "P_SUMMA_PVAL", "K_SUMMA_PVAL" })
        tabel.FieldByName(QLatin1String(money))->DisplayFormat = QStringLiteral("#,##0.00");
    tabel.FieldByName(QStringLiteral("KOKKU_PVAL"))->DisplayLabel = QStringLiteral("TT");
    tabel.FieldByName(QStringLiteral("VAL_KOOD"))->DisplayLabel = QStringLiteral("Val");
    // Each average is its base column's sum over its days column's sum.
    const char *const labels[][2]
        = { { "PER_ALGUS", "Alates" }, { "PER_LOPP", "Kuni" }, { "KALP", "Kalendripäevi" }, { "RP", "Pühi" },
              { "KALTP", "Tööpäevi" }, { "TP", "Arvest. tööpäevi" }, { "TLPTP", "Peatumise tööpäevi" },
              { "TLPKAL", "Peatumise kal.päevi" }, { "P_SUMMA_PVAL", "Puhkusetasu alus" },
              { "PT_PAEVI", "Puhkusetasu päevi" }, { "K_SUMMA_PVAL", "Keskmise tasu alus" },
              { "KP_PAEVI", "Keskmise tasu päevi" }, { "ALLIKAS", "Allikas" } };
    // The labels hold letters outside ASCII, so they are read as UTF-8 before they are translated.
    for (const auto &l : labels)
        tabel.FieldByName(QLatin1String(l[0]))->DisplayLabel = _(QString::fromUtf8(l[1]));
    for (const TPerTasudRida &r : read) {
        tabel.Append();
        tabel.FieldByName(QStringLiteral("I_K_ID"))->setAsInteger(r.isik);
        tabel.FieldByName(QStringLiteral("PER_ALGUS"))->setAsDate(r.perAlgus);
        tabel.FieldByName(QStringLiteral("PER_LOPP"))->setAsDate(r.perLopp);
        tabel.FieldByName(QStringLiteral("P_SUMMA_PVAL"))->setAsFloat(r.pSumma);
        tabel.FieldByName(QStringLiteral("K_SUMMA_PVAL"))->setAsFloat(r.kSumma);
        tabel.FieldByName(QStringLiteral("KOKKU_PVAL"))->setAsFloat(r.kokku);
        tabel.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(r.valuuta);
        // The opening balance knows no calendar of its months.
        if (!r.algsaldo) {
            tabel.FieldByName(QStringLiteral("KALP"))->setAsInteger(r.paevad.kalp);
            tabel.FieldByName(QStringLiteral("RP"))->setAsInteger(r.paevad.rp);
            tabel.FieldByName(QStringLiteral("KALTP"))->setAsInteger(r.paevad.kaltp);
            tabel.FieldByName(QStringLiteral("TP"))->setAsInteger(r.paevad.tp);
            tabel.FieldByName(QStringLiteral("TLPTP"))->setAsInteger(r.paevad.tlptp);
            tabel.FieldByName(QStringLiteral("TLPKAL"))->setAsInteger(r.paevad.tlpkal);
        }
        // Outside the test above on purpose of the averages: the opening balance's months have
        // these two day counts as well, and without them the columns would not add up to the
        // divisors.
        tabel.FieldByName(QStringLiteral("PT_PAEVI"))->setAsInteger(r.paevad.j);
        tabel.FieldByName(QStringLiteral("KP_PAEVI"))->setAsInteger(r.paevad.k);
        tabel.FieldByName(QStringLiteral("ALLIKAS"))
            ->setAsString(r.algsaldo ? _(QStringLiteral("Algsaldo")) : _(QStringLiteral("Palgakaardid")));
        tabel.Post();
    }
    tabel.First();
}

// Fills one row for each average, rebuilding the structure first as TaidaPerTasudTabel does. A
// field is set only when the row has its value, so the row of unused vacation days has empty sums
// and currency.
void TaidaKeskmTasudTabel(const QVector<TKeskmTasu> &read, db::MemTable &tabel)
{
    if (tabel.Active()) tabel.Close();
    tabel.FieldDefs.clear();
    tabel.addField(QStringLiteral("I_K_ID"), db::FieldType::Integer);
    tabel.addField(QStringLiteral("TASUNIMI"), db::FieldType::String, 100);
    tabel.addField(QStringLiteral("TULEM_SUMMA"), db::FieldType::Float);
    tabel.addField(QStringLiteral("VAL_KOOD"), db::FieldType::String, 3);
    tabel.addField(QStringLiteral("ALUS_SUMMA"), db::FieldType::Float);
    tabel.addField(QStringLiteral("ALUS_PAEVI"), db::FieldType::Integer);
    tabel.addField(QStringLiteral("TULEM_PAEVI"), db::FieldType::Integer);
    tabel.CreateDataSet();
    tabel.FieldByName(QStringLiteral("I_K_ID"))->Visible = false;
    tabel.FieldByName(QStringLiteral("TULEM_SUMMA"))->DisplayFormat = QStringLiteral("#,##0.00");
    tabel.FieldByName(QStringLiteral("ALUS_SUMMA"))->DisplayFormat = QStringLiteral("#,##0.00");
    tabel.FieldByName(QStringLiteral("VAL_KOOD"))->DisplayLabel = QStringLiteral("Val");
    const char *const labels[][2] = { { "TASUNIMI", "Tasu" }, { "TULEM_SUMMA", "Tulemus" },
        { "ALUS_SUMMA", "Tasud kokku" }, { "ALUS_PAEVI", "Päevi" }, { "TULEM_PAEVI", "Tulemus päevi" } };
    for (const auto &l : labels)
        tabel.FieldByName(QLatin1String(l[0]))->DisplayLabel = _(QString::fromUtf8(l[1]));
    for (const TKeskmTasu &r : read) {
        tabel.Append();
        tabel.FieldByName(QStringLiteral("I_K_ID"))->setAsInteger(r.isik);
        tabel.FieldByName(QStringLiteral("TASUNIMI"))->setAsString(r.tasuNimi);
        if (r.tulemSumma) tabel.FieldByName(QStringLiteral("TULEM_SUMMA"))->setAsFloat(*r.tulemSumma);
        if (!r.valKood.isEmpty()) tabel.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(r.valKood);
        if (r.alusSumma) tabel.FieldByName(QStringLiteral("ALUS_SUMMA"))->setAsFloat(*r.alusSumma);
        if (r.alusPaevi) tabel.FieldByName(QStringLiteral("ALUS_PAEVI"))->setAsInteger(*r.alusPaevi);
        if (r.tulemPaevi) tabel.FieldByName(QStringLiteral("TULEM_PAEVI"))->setAsInteger(*r.tulemPaevi);
        tabel.Post();
    }
    // Leaves the table on its first row and not on the one appended last.
    tabel.First();
}
