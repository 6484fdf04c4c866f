// A person's working-time totals of a pay period read from the schedule, the
// working times and the descriptions, and the period run that stores them.

#include "common/shell/language.h"
#include "payroll/paydata/palkmaindata.h"
#include "payroll/paydata/tooajakokku.h"
#include "payroll/paydata/toograafikud.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <cmath>

namespace
{

// Takes the stored date and clock time as they stand and labels them UTC, so that subtracting two
// of them follows the clock face. A shift from 22:00 to 06:00 gives 8 hours even on a night when
// the local clock is moved.
QDateTime KokkuKell(const QDateTime &dbAeg)
{
    return QDateTime(dbAeg.date(), dbAeg.time(), Qt::UTC);
}

// Totals are summed in whole seconds and turned into hours only at the end, so no rounding builds
// up from row to row; 5400 seconds give 1.5.
double Tundideks(qint64 sekundid)
{
    return sekundid / 3600.0;
}

// Used only when a total is stored; a computed TTooaegKokku keeps its full fraction. 7.3333 hours
// are stored as 7.33.
double Sajandikeni(double tunnid)
{
    return std::round(tunnid * 100.0) / 100.0;
}

} // namespace

// The statements of one computation, prepared once and run for each person
// of a period run, and what does not change from person to person.
struct TdmTooGraafikud::TKokkuLugeja {
    // All six statements run in the payroll company transaction, so a computation also sees rows
    // written there and not yet committed.
    explicit TKokkuLugeja(TdmTooGraafikud &graafikud)
        : tg(graafikud)
        , t(graafikud.Palk().trTooPalkFirma)
        , paevad(&t)
        , read(&t)
        , pausid(&t)
        , tooajad(&t)
        , jaak(&t)
        , maaramised(&t)
    {
        // A transaction that is already active is joined, not restarted, so work pending in it is
        // kept.
        if (!t.Active()) t.StartTransaction();
        const int mode = tg.Palk().PalkMain().RegCountryMode();
        paevaAlgus = TPalkMainData::GetPaevaAlgus();
        ohtuAlgus = TPalkMainData::GetOhtuAlgus(mode);
        ooAlgus = TPalkMainData::GetOoAlgus(mode);
        // A day is a schedule day when a shift starts on it, or a shift
        // that is not suspended ends on it. The upper bound on the start
        // only lets the person's index stop early.
        paevad.setSQL(QStringLiteral(
            "SELECT DISTINCT CAST(TG_ALGUS AS DATE) AS TG_KUUP FROM TOOGRAAFIK WHERE I_K_ID = :I_K_ID\n"
            "AND TG_ALGUS < :PARAST AND CAST(TG_ALGUS AS DATE) BETWEEN :PER_ALGUS AND :PER_LOPP\n"
            "UNION SELECT DISTINCT CAST(TG_LOPP AS DATE) AS TG_KUUP FROM TOOGRAAFIK WHERE I_K_ID = :I_K_ID\n"
            "AND TG_ALGUS < :PARAST AND CAST(TG_LOPP AS DATE) BETWEEN :PER_ALGUS AND :PER_LOPP\n"
            "AND TL_PEATUMISE_ID IS NULL"));
        // A shift is read when either of its ends falls on a day of the range, so one that crosses
        // midnight at the edge comes back whole; arvutaKokku then cuts it to the range.
        read.setSQL(QStringLiteral(
            "SELECT TG_ALGUS, TG_LOPP, TL_PEATUMISE_ID FROM TOOGRAAFIK WHERE I_K_ID = :I_K_ID\n"
            "AND TG_ALGUS < :PARAST AND (CAST(TG_ALGUS AS DATE) BETWEEN :PER_ALGUS AND :PER_LOPP\n"
            "OR CAST(TG_LOPP AS DATE) BETWEEN :PER_ALGUS AND :PER_LOPP)"));
        // The join starts from the person's shifts ("+ 0" keeps the
        // optimiser from walking every pause of the company instead).
        pausid.setSQL(QStringLiteral(
            "SELECT TG_P_ALGUS, TG_P_LOPP, TL_PEATUMISE_ID FROM TOOGRAAFIK\n"
            "JOIN TOOGRAAFIKU_PAUSID ON TOOGRAAFIKU_PAUSID.TOOGRAFFIK_ID = TOOGRAAFIK.TOOGRAFFIK_ID + 0\n"
            "WHERE TOOGRAAFIK.I_K_ID = :I_K_ID AND TOOGRAAFIK.TG_ALGUS < :PARAST\n"
            "AND (CAST(TG_P_ALGUS AS DATE) BETWEEN :PER_ALGUS AND :PER_LOPP\n"
            "OR CAST(TG_P_LOPP AS DATE) BETWEEN :PER_ALGUS AND :PER_LOPP)"));
        // A row without an end is found by its start day alone, as the test on the empty TA_LOPP
        // cannot be true. That is how arvutaKokku comes to warn about it.
        tooajad.setSQL(QStringLiteral(
            "SELECT TA_ALGUS, TA_LOPP FROM TOOAEG WHERE I_K_ID = :I_K_ID AND TA_ALGUS < :PARAST\n"
            "AND (CAST(TA_ALGUS AS DATE) BETWEEN :PER_ALGUS AND :PER_LOPP\n"
            "OR CAST(TA_LOPP AS DATE) BETWEEN :PER_ALGUS AND :PER_LOPP)"));
        // Overtime carried in is what earlier periods left after paying,
        // cancelling and giving time off, as the totals list shows it.
        jaak.setSQL(QStringLiteral("SELECT SUM(COALESCE(TA_YLE_TUNDE, 0) - COALESCE(TA_YLE_TUNDE_TASUDA, 0)\n"
                                   "- COALESCE(TA_YLE_T_TYHIST, 0) - COALESCE(TA_YLE_T_AJA_KOMP, 0))\n"
                                   "FROM TOOAEG_KOKKU WHERE I_K_ID = :I_K_ID AND P_PER_LOPP < :ALATES"));
        // Every description assigned to the person on at least one day from ALGUS to LOPP; an
        // empty KEHTIV_KUNI means the assignment is still running.
        maaramised.setSQL(
            QStringLiteral("SELECT TG_KIRJELDUS_ID, KEHTIV_ALATES, KEHTIV_KUNI FROM ISIKU_TOOGRAAFIKUD\n"
                           "WHERE I_K_ID = :I_K_ID AND CAST(KEHTIV_ALATES AS DATE) <= :LOPP\n"
                           "AND (KEHTIV_KUNI IS NULL OR CAST(KEHTIV_KUNI AS DATE) >= :ALGUS)\n"
                           "ORDER BY KEHTIV_ALATES"));
    }

    // The holidays from the day before start (a night shift from it
    // reaches the window) to the day after end (its eve is shortened).
    const PyhaOtsija &Pyhad(const QDate &algus, const QDate &lopp)
    {
        const QDate a = algus.addDays(-1);
        // The kept window serves any request that lies inside it, so persons with the same period
        // share one load. After a load for 1 to 31 March, a request for 10 to 31 March loads
        // nothing; a wider one replaces the window.
        if (!pyhadAlgus.isValid() || a < pyhadAlgus || lopp > pyhadLopp) {
            pyhad = tg.Pyhad(a, lopp);
            pyhadAlgus = a;
            pyhadLopp = lopp;
        }
        // The reference is to the kept member, so a later call that loads another window changes
        // what an earlier caller holds.
        return pyhad;
    }

    // Adds the norm of the days aknaAlgus to aknaLopp to sekundid, while vahemikAlgus and
    // vahemikLopp only decide which assignments are read. Returns false and leaves sekundid alone
    // when the person has no assignment in that range.
    bool Norm(int isik, qint64 &sekundid, const QDate &vahemikAlgus, const QDate &vahemikLopp,
        const QDate &aknaAlgus, const QDate &aknaLopp)
    {
        QVector<TgMaaramine> leitud;
        maaramised.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
        maaramised.ParamByName(QStringLiteral("ALGUS")).setAsDate(vahemikAlgus);
        maaramised.ParamByName(QStringLiteral("LOPP")).setAsDate(vahemikLopp);
        struct Rida {
            int kirjeldus;
            QDate alates, kuni;
        };
        // This list hides the member statement of the same name within the method. The rows are
        // gathered and the statement is closed before any description is loaded.
        QVector<Rida> read;
        for (maaramised.ExecQuery(); !maaramised.Eof(); maaramised.Next())
            read.append({ maaramised.AsInteger(0), maaramised.AsDateTime(1).date(),
                maaramised.IsNull(2) ? QDate() : maaramised.AsDateTime(2).date() });
        maaramised.Close();
        if (read.isEmpty()) return false;
        for (const Rida &r : read) {
            auto k = kirjeldused.constFind(r.kirjeldus);
            // A description is loaded once for the life of this object, so persons on the same one
            // share it during a period run.
            if (k == kirjeldused.constEnd())
                k = kirjeldused.insert(r.kirjeldus, tg.LoeKirjeldus(r.kirjeldus));
            leitud.append({ *k, r.alates, r.kuni });
        }
        sekundid += NormKirjeldustest(leitud, aknaAlgus, aknaLopp, Pyhad(aknaAlgus, aknaLopp));
        return true;
    }

    // Binds the four parameters that paevad, read, pausid and tooajad have in common; jaak and
    // maaramised use other names and are bound where they run. PARAST is the day after the last
    // one, so a shift starting at 23:00 on the last day still passes the "less than" test.
    void Seo(db::SqlStatement &sql, int isik, const QDate &from, const QDate &to)
    {
        sql.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
        sql.ParamByName(QStringLiteral("PER_ALGUS")).setAsDate(from);
        sql.ParamByName(QStringLiteral("PER_LOPP")).setAsDate(to);
        sql.ParamByName(QStringLiteral("PARAST")).setAsDate(to.addDays(1));
    }

    TdmTooGraafikud &tg;
    db::Transaction &t;
    db::SqlStatement paevad, read, pausid, tooajad, jaak, maaramised;
    PyhaOtsija pyhad;
    // The first and last day pyhad was loaded for; invalid until the first load, which is what
    // forces it.
    QDate pyhadAlgus, pyhadLopp;
    QTime paevaAlgus, ohtuAlgus, ooAlgus;
    QHash<int, TgKirjeldus> kirjeldused;
};

// Norm from the descriptions alone, without looking at the schedule. On false norm keeps the
// caller's value, so the result must be tested before norm is used.
bool TdmTooGraafikud::ArvutaNormKirjeldustest(int isik, double &norm, const QDate &vahemikAlgus,
    const QDate &vahemikLopp, const QDate &aknaAlgus, const QDate &aknaLopp)
{
    TKokkuLugeja lugeja(*this);
    qint64 sekundid = 0;
    if (!lugeja.Norm(isik, sekundid, vahemikAlgus, vahemikLopp, aknaAlgus, aknaLopp)) return false;
    norm = Tundideks(sekundid);
    return true;
}

// For a single person: the statements are set up for this one call. KontrolliTooajad calls
// arvutaKokku directly to share them among all its persons.
TTooaegKokku TdmTooGraafikud::ArvutaTooaegKokku(int isik, const QDate &perAlgus, const QDate &perLopp,
    const QDate &tooAlgus, const QDate &tooLopp, QStringList *hoiatused)
{
    TKokkuLugeja lugeja(*this);
    return arvutaKokku(lugeja, isik, perAlgus, perLopp, tooAlgus, tooLopp, hoiatused);
}

// Cuts the period to the employment, then gathers the norm, the schedule, the worked time and the
// overtime carried in, one statement after another. It writes nothing; a missing or reversed
// period gives a default result.
TTooaegKokku TdmTooGraafikud::arvutaKokku(TKokkuLugeja &l, int isik, const QDate &perAlgus,
    const QDate &perLopp, const QDate &tooAlgus, const QDate &tooLopp, QStringList *hoiatused)
{
    TTooaegKokku kokku;
    if (!perAlgus.isValid() || !perLopp.isValid() || perLopp < perAlgus) return kokku;
    // An invalid employment date sets no limit on its side. For March and an employment from 10
    // March without an end, from is 10 March and to is 31 March.
    const QDate from = tooAlgus.isValid() && tooAlgus > perAlgus ? tooAlgus : perAlgus;
    const QDate to = tooLopp.isValid() && tooLopp < perLopp ? tooLopp : perLopp;
    const QDateTime fromHetk(from, QTime(0, 0), Qt::UTC), toParast(to.addDays(1), QTime(0, 0), Qt::UTC);
    // Cuts an interval to the time from midnight of the first day to midnight after the last, and
    // returns false when nothing is left. A shift from 22:00 on 31 March to 06:00 on 1 April gives
    // March 2 hours and April the other 6.
    const auto kaari = [&](QDateTime &s, QDateTime &e) {
        if (s < fromHetk) s = fromHetk;
        if (e.date() > to) e = toParast;
        return e > s;
    };

    // The days outside the employment take their norm from the
    // descriptions, as the schedule was made only for the employment.
    qint64 norm = 0, graafik = 0, tegelik = 0;
    // The std::min here and the std::max below keep the window within the period when the
    // employment lies wholly outside it. With a start on 5 April, the window for March is 1 to 31
    // March, not up to 4 April.
    if (perAlgus < from) l.Norm(isik, norm, perAlgus, perLopp, perAlgus, std::min(from.addDays(-1), perLopp));
    if (to < perLopp) l.Norm(isik, norm, perAlgus, perLopp, std::max(to.addDays(1), perAlgus), perLopp);

    // The schedule days of the range, which JaotaTooaeg needs for every working time, so they are
    // collected before the working times are read.
    QSet<QDate> paevad;
    l.Seo(l.paevad, isik, from, to);
    for (l.paevad.ExecQuery(); !l.paevad.Eof(); l.paevad.Next())
        paevad.insert(l.paevad.AsDate(0));
    l.paevad.Close();

    l.Seo(l.read, isik, from, to);
    for (l.read.ExecQuery(); !l.read.Eof(); l.read.Next()) {
        QDateTime s = KokkuKell(l.read.AsDateTime(0)), e = KokkuKell(l.read.AsDateTime(1));
        if (!kaari(s, e)) continue;
        const qint64 n = s.secsTo(e);
        // The norm counts every shift, the schedule total only those that are not suspended. One
        // worked shift and one suspended shift of 8 hours give a norm of 16 and a schedule of 8.
        norm += n;
        if (l.read.IsNull(2)) graafik += n;
    }
    l.read.Close();

    l.Seo(l.pausid, isik, from, to);
    for (l.pausid.ExecQuery(); !l.pausid.Eof(); l.pausid.Next()) {
        QDateTime s = KokkuKell(l.pausid.AsDateTime(0)), e = KokkuKell(l.pausid.AsDateTime(1));
        if (!kaari(s, e)) continue;
        const qint64 n = s.secsTo(e);
        // Pauses come off the same totals their shift was added to, and are cut to the range on
        // their own. A shift from 08:00 to 17:00 with a pause of one hour leaves 8 hours in both.
        norm -= n;
        if (l.pausid.IsNull(2)) graafik -= n;
    }
    l.pausid.Close();

    // Taken after the Norm calls above, as each of them may load another window into the same
    // member.
    const PyhaOtsija &pyhad = l.Pyhad(from, to);
    TooajaJaotus jaotus;
    l.Seo(l.tooajad, isik, from, to);
    for (l.tooajad.ExecQuery(); !l.tooajad.Eof(); l.tooajad.Next()) {
        QDateTime s = KokkuKell(l.tooajad.AsDateTime(0));
        if (l.tooajad.IsNull(1)) {
            // Time without an end has no share of any total; the run says
            // which row it passed over, so that the row can be finished.
            if (hoiatused)
                hoiatused->append(QString(_(QStringLiteral("Isik %1: tööaeg %2 on lõputa, jäi arvestamata")))
                                      .arg(isik)
                                      .arg(s.toString(QStringLiteral("dd.MM.yyyy hh:mm"))));
            continue;
        }
        QDateTime e = KokkuKell(l.tooajad.AsDateTime(1));
        if (!kaari(s, e)) continue;
        // A working time counts from start to end with no pause taken off. The same jaotus goes
        // through all rows and is read after the loop.
        tegelik += s.secsTo(e);
        JaotaTooaeg(s, e, pyhad, paevad, l.paevaAlgus, l.ohtuAlgus, l.ooAlgus, jaotus);
    }
    l.tooajad.Close();

    l.jaak.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
    l.jaak.ParamByName(QStringLiteral("ALATES")).setAsDate(from);
    l.jaak.ExecQuery();
    // A SUM over no rows still returns one row, holding null, so the null test is what leaves the
    // default for a person without earlier totals.
    if (!l.jaak.Eof() && !l.jaak.IsNull(0)) kokku.jaak = l.jaak.AsFloat(0);
    l.jaak.Close();

    kokku.norm = Tundideks(norm);
    kokku.graafik = Tundideks(graafik);
    kokku.tegelik = Tundideks(tegelik);
    // Negative when less was worked than scheduled: 150 hours against 160 give -10. Suspended
    // shifts are not in graafik, so they do not lower the result.
    kokku.yle = Tundideks(tegelik - graafik);
    kokku.pyhad = Tundideks(jaotus.pyhad);
    kokku.puhkep = Tundideks(jaotus.puhkep);
    kokku.oo = Tundideks(jaotus.oo);
    kokku.ohtu = Tundideks(jaotus.ohtu);
    kokku.paev = Tundideks(jaotus.paev);
    return kokku;
}

// Stores one person's totals through the procedure TOOAEG_KOKKU_INS_UPD and returns the row's id,
// or 0 when the procedure returns no row. It does not commit; that is left to the caller.
int TdmTooGraafikud::SaveTooaegKokku(int isik, int perId, const TTooaegKokku &kokku)
{
    db::Transaction &t = m_palk->trTooPalkFirma;
    if (!t.Active()) t.StartTransaction();
    db::SqlStatement sql(&t);
    sql.setSQL(QStringLiteral(
        "SELECT TOOAEG_KOKKU_ID FROM TOOAEG_KOKKU_INS_UPD(:I_K_ID, :P_PER_ID, :TG_NORM_TUNDE, "
        ":TG_KOKKU_TUNDE,\n"
        ":TA_KOKKU_TUNDE, :TA_YLE_TUNDE, :TA_PYHAD_TUNDE, :TA_PUHKEP_TUNDE, :TA_OO_TUNDE, :TA_OHTU_TUNDE,\n"
        ":TA_PAEV_TUNDE, :TA_YLE_TUNDE_TASUDA)"));
    sql.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
    sql.ParamByName(QStringLiteral("P_PER_ID")).setAsInteger(perId);
    const std::pair<const char *, double> tunnid[] = { { "TG_NORM_TUNDE", kokku.norm },
        { "TG_KOKKU_TUNDE", kokku.graafik }, { "TA_KOKKU_TUNDE", kokku.tegelik },
        { "TA_YLE_TUNDE", kokku.yle }, { "TA_PYHAD_TUNDE", kokku.pyhad }, { "TA_PUHKEP_TUNDE", kokku.puhkep },
        { "TA_OO_TUNDE", kokku.oo }, { "TA_OHTU_TUNDE", kokku.ohtu }, { "TA_PAEV_TUNDE", kokku.paev },
        { "TA_YLE_TUNDE_TASUDA", kokku.TasudaYle() } };
    // Each value is rounded by itself, so stored parts need not add up to the stored total: an
    // hour split into three parts of 20 minutes is stored as 1.00 and three times 0.33.
    for (const auto &[nimi, vaartus] : tunnid)
        sql.ParamByName(QString::fromLatin1(nimi)).setAsFloat(Sajandikeni(vaartus));
    sql.ExecQuery();
    const int id = sql.Eof() ? 0 : sql.AsInteger(0);
    sql.Close();
    return id;
}

// Computes and stores the totals of all selected persons, then lists those without totals or with
// unconfirmed manual times. With ainultLoetle the computing is skipped and the list shows the rows
// as they are stored. Without a valid period it returns before touching the database, with tehtud
// not set.
TTooaegTulemus TdmTooGraafikud::KontrolliTooajad(
    const TPalgaPerArvutParams &params, bool loetleTotalsita, bool loetleKinnitamata, bool ainultLoetle)
{
    TTooaegTulemus tulemus;
    const QDate perAlgus = params.periodStart, perLopp = params.periodEnd;
    if (params.periodId <= 0 || !perAlgus.isValid() || !perLopp.isValid() || perLopp < perAlgus)
        return tulemus;
    TKokkuLugeja lugeja(*this);
    db::Transaction &t = lugeja.t;

    struct Isik {
        int id;
        QString nimi;
        QDate alates, lopp;
        bool kasitsi;
    };
    QVector<Isik> isikud;
    {
        db::SqlStatement sql(&t);
        // The query joins ISIKU_KAARDID under its own name, which the card conditions of
        // BuildIsikParamsWhere refer to. Its selection has to follow a WHERE, hence the " AND "
        // given as the first prefix.
        sql.setSQL(
            QStringLiteral(
                "SELECT ISIKUTE_POHI.I_K_ID, ISIKUTE_POHI.ISIK_KOGUNIMI, ISIKU_KAARDID.TOOSUHE_ALATES,\n"
                "ISIKU_KAARDID.TOOSUHTE_LOPP, ISIKU_KAARDID.TOOAEG_KASITSI\n"
                "FROM ISIKUTE_POHI\n"
                "JOIN ISIKU_KAARDID ON ISIKU_KAARDID.I_K_ID = ISIKUTE_POHI.I_K_ID\n"
                "AND ISIKU_KAARDID.VERSIOON = ISIKUTE_POHI.I_K_VERSIOON\n"
                "WHERE ISIKU_KAARDID.STATE IN (0, 4) AND ISIKU_KAARDID.TOOSUHE_ALATES <= :LOPP\n"
                "AND (ISIKU_KAARDID.TOOSUHTE_LOPP IS NULL OR ISIKU_KAARDID.TOOSUHTE_LOPP >= :ALGUS)")
            + BuildIsikParamsWhere(params, QStringLiteral("ISIKUTE_POHI"), QStringLiteral(" AND "))
            + QStringLiteral("\nORDER BY ISIKUTE_POHI.I_K_ID"));
        // The two bounds cross over: the employment must start by the period's last day and end no
        // earlier than its first, so a person employed for one day of the period is included.
        sql.ParamByName(QStringLiteral("ALGUS")).setAsDate(perAlgus);
        sql.ParamByName(QStringLiteral("LOPP")).setAsDate(perLopp);
        for (sql.ExecQuery(); !sql.Eof(); sql.Next())
            isikud.append(
                { sql.AsInteger(0), sql.AsString(1).trimmed(), sql.IsNull(2) ? QDate() : sql.AsDate(2),
                    sql.IsNull(3) ? QDate() : sql.AsDate(3), !sql.IsNull(4) && sql.AsInteger(4) == 1 });
        sql.Close();
    }

    db::Savepoint savepoint(t, QStringLiteral("TOOAJAD_KOKKU"));
    if (!ainultLoetle) {
        for (const Isik &i : isikud) {
            // A fresh list for each person, so that the warnings can be given that person's name
            // below.
            QStringList hoiatused;
            const TTooaegKokku kokku
                = arvutaKokku(lugeja, i.id, perAlgus, perLopp, i.alates, i.lopp, &hoiatused);
            SaveTooaegKokku(i.id, params.periodId, kokku);
            for (const QString &h : hoiatused)
                tulemus.hoiatused.append(i.nimi + QStringLiteral(" (") + h + QLatin1Char(')'));
            ++tulemus.isikuid;
            ++tulemus.ridu;
        }
    }

    if (loetleTotalsita || loetleKinnitamata) {
        // The period's totals read at once: a statement for each person cost
        // the period computation as much as any of its card's reads.
        QHash<int, bool> kinnitatudKokku; // person: the manual times confirmed
        // Runs after the saving and in the same transaction, so it sees the totals just stored.
        db::SqlStatement sql(&t);
        sql.setSQL(
            QStringLiteral("SELECT I_K_ID, TA_KASITSI_OK FROM TOOAEG_KOKKU WHERE P_PER_ID = :P_PER_ID"));
        sql.ParamByName(QStringLiteral("P_PER_ID")).setAsInteger(params.periodId);
        for (sql.ExecQuery(); !sql.Eof(); sql.Next())
            kinnitatudKokku.insert(sql.AsInteger(0), !sql.IsNull(1) && sql.AsInteger(1) == 1);
        sql.Close();
        int n = 0;
        for (const Isik &i : isikud) {
            const auto kokku = kinnitatudKokku.constFind(i.id);
            const bool on = kokku != kinnitatudKokku.constEnd();
            const bool kinnitatud = on && *kokku;
            // A person with manual times and no totals row counts as unconfirmed too. One test
            // covers both lists, so nobody is listed twice when both are asked for.
            if ((loetleTotalsita && !on) || (loetleKinnitamata && i.kasitsi && !kinnitatud)) {
                // Four persons to a line: the fifth, reached with n at 4, is preceded by a line
                // break and the others by a blank.
                if (n > 0) tulemus.nimekiri += n % 4 == 0 ? QStringLiteral("\r\n") : QStringLiteral(" ");
                tulemus.nimekiri += QString::number(i.id) + QStringLiteral(": ") + i.nimi;
                ++n;
            }
        }
    }
    savepoint.release();
    // Commits but keeps the transaction open for the module's other queries. It also runs when the
    // call only lists.
    t.CommitRetaining();
    // An open totals list is read again to show the new rows; a closed one stays closed.
    if (quTooAegKokku.Active()) {
        quTooAegKokku.Close();
        quTooAegKokku.Open();
    }
    tulemus.tehtud = true;
    return tulemus;
}
