/*
 * Computes the vacation pay reserve of each selected person for a payroll period and stores it
 * through the procedure PUHK_TASU_ERALD_INS_UPD. The interactive method first looks for
 * unconfirmed cards and pay orders, then starts the silent run, which takes the people one by one,
 * each within a savepoint. For a person it writes the value of the untaken days by base pay kind,
 * then the sums of confirmed pay orders, then those of confirmed cards. One writer object serves
 * the whole run and carries the current person, period, currency and days, which must be set
 * before it writes.
 */
#include "payroll/paydata/puhktasueraldis.h"

#include "common/shell/conversions.h"
#include "common/shell/language.h"
#include "payroll/paydata/palgaperparams.h"
#include "payroll/paydata/puhkusekeskm.h"
#include "payroll/paydata/tooajaarvutus.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QHash>
#include <algorithm>

namespace
{

// What a pay kind pays when it stands on a pay order or card row derived
// from a base pay kind.
struct TTasuliigiLiigid {
    int puhkusetasuKs = 0; // kinds naming it as their vacation pay
    int kompensatsiooniks = 0; // kinds naming it as their compensation
};

// The pay kinds live in the common database, beside other companies' ones.
QHash<QString, TTasuliigiLiigid> loeTasuliigid(TdmTooPalkFirma &palk)
{
    // Turns the links round: each kind learns how many others name it. If two kinds name P as
    // their vacation pay, P ends with puhkusetasuKs 2.
    QHash<QString, TTasuliigiLiigid> liigid;
    db::Transaction yld(&palk.Main().dbMainData);
    yld.Params = db::ReadCommittedNoWait();
    yld.StartTransaction();
    db::SqlStatement q(&yld);
    q.setSQL(QStringLiteral(
        "select TOOTASU_LIIGID_KOOD, PUHKUSE_TASULIIK, PUHKUSEKOMP_TASULIIK from TOOTASU_LIIGID_SISE"));
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        // The bare lookup creates an entry with zero counts, so that lisaAllikas can tell a kind
        // nobody names from an unknown one.
        liigid[q.AsString(0).trimmed()];
        if (!q.IsNull(1) && !q.AsString(1).trimmed().isEmpty())
            ++liigid[q.AsString(1).trimmed()].puhkusetasuKs;
        if (!q.IsNull(2) && !q.AsString(2).trimmed().isEmpty())
            ++liigid[q.AsString(2).trimmed()].kompensatsiooniks;
    }
    q.Close();
    yld.Commit();
    return liigid;
}

// A failure of one person that the run names and goes past.
struct TIsikuKatkestus {
    QString tekst;
};

QString kuupTekst(const QDate &d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// One source amount of a pay order or card, in the accrual's currency.
class TEraldisKirjutaja
{
public:
    // The statement is prepared once and run again for every row. The map of kinds is held by
    // reference, so it must outlive the writer.
    TEraldisKirjutaja(
        TdmTooPalkFirma &palk, db::Transaction &t, const QHash<QString, TTasuliigiLiigid> &liigid)
        : m_palk(palk)
        , m_liigid(liigid)
        , m_insUpd(&t)
    {
        m_insUpd.setSQL(QStringLiteral(
            "SELECT PUHK_TASU_ERALD_ID FROM PUHK_TASU_ERALD_INS_UPD(:I_K_ID, :P_PER_ID, :VAL_KOOD, "
            ":PUHK_KOMP_PAEVI, :TOOTASU_LIIGID_KOOD, :KUSTUTA_VANAD_READ,:PUHK_KOMP_SUMMA, "
            ":PUHK_TASU_MAKSTUD, "
            ":PUHK_KOMP_MAKSTUD, :PUHK_TASU_ARVEST, :PUHK_KOMP_ARVEST)"));
        m_insUpd.Prepare();
    }

    // The run sets the period and currency once and the person on each turn; arvutaIsik sets the
    // days after the average pay is known.
    int isik = 0;
    int periood = 0;
    QString valuuta;
    int paevi = 0;

    // amounts: komp summa, tasu makstud, komp makstud, tasu arvest, komp arvest
    void kirjuta(const QString &tasuliik, bool kustutaVanad, const double (&summad)[5])
    {
        m_insUpd.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
        m_insUpd.ParamByName(QStringLiteral("P_PER_ID")).setAsInteger(periood);
        m_insUpd.ParamByName(QStringLiteral("VAL_KOOD")).setAsString(valuuta);
        m_insUpd.ParamByName(QStringLiteral("PUHK_KOMP_PAEVI")).setAsFloat(paevi);
        m_insUpd.ParamByName(QStringLiteral("TOOTASU_LIIGID_KOOD")).setAsString(tasuliik);
        m_insUpd.ParamByName(QStringLiteral("KUSTUTA_VANAD_READ")).setAsInteger(kustutaVanad ? 1 : 0);
        // Amount i goes to name i, so this order and the index computed in lisaAllikas have to
        // change together.
        const char *const names[] = { "PUHK_KOMP_SUMMA", "PUHK_TASU_MAKSTUD", "PUHK_KOMP_MAKSTUD",
            "PUHK_TASU_ARVEST", "PUHK_KOMP_ARVEST" };
        for (int i = 0; i < 5; ++i)
            m_insUpd.ParamByName(QLatin1String(names[i])).setAsFloat(summad[i]);
        m_insUpd.ExecQuery();
        m_insUpd.Close();
    }

    // A paid or accounted sum of a row pay kind derived from a base pay
    // kind: vacation pay, compensation, or pay of another kind (left out).
    // An unknown kind or a missing rate stops the person: taken as 0 the
    // reserve would silently be wrong.
    void lisaAllikas(const QString &alus, const QString &tasuliik, const QString &reaValuuta,
        const QDate &kursiPaev, double summa, double osa, bool makstud)
    {
        if (!m_liigid.contains(alus))
            throw TIsikuKatkestus { _(QStringLiteral("Tasuliiki ei leia:")) + QLatin1Char(' ') + alus };
        if (!m_liigid.contains(tasuliik))
            throw TIsikuKatkestus { _(QStringLiteral("Tasuliiki ei leia:")) + QLatin1Char(' ') + tasuliik };
        const TTasuliigiLiigid &l = m_liigid[tasuliik];
        // On a tie vacation pay wins: counts 1 and 1 give vacation pay, 1 and 2 give compensation,
        // 0 and 0 leave the row out.
        const bool puhkusetasu = l.puhkusetasuKs >= 1 && l.puhkusetasuKs >= l.kompensatsiooniks;
        const bool kompensatsioon = !puhkusetasu && l.kompensatsiooniks >= 1;
        if (!puhkusetasu && !kompensatsioon) return;
        // A row without a currency is taken to be in the accrual's own.
        const QString rv = reaValuuta.trimmed().isEmpty() ? valuuta : reaValuuta.trimmed();
        const double suhe = m_palk.GetKursiSuhe(rv, valuuta, false, kursiPaev);
        if (suhe == 0)
            throw TIsikuKatkestus { _(QStringLiteral("Valuutakurss puudub:")) + QLatin1Char(' ') + rv
                + QStringLiteral(" / ") + valuuta + QLatin1Char(' ') + kuupTekst(kursiPaev) };
        double summad[5] = { 0, 0, 0, 0, 0 };
        // Paid sums take places 1 and 2, accounted sums 3 and 4, with compensation second in each
        // pair. Compensation from a card thus lands at 3 + 1 = 4, PUHK_KOMP_ARVEST.
        summad[(makstud ? 1 : 3) + (kompensatsioon ? 1 : 0)] = summa * suhe * osa;
        kirjuta(alus, false, summad);
    }

private:
    TdmTooPalkFirma &m_palk;
    const QHash<QString, TTasuliigiLiigid> &m_liigid;
    db::SqlStatement m_insUpd;
};

// Needs the writer's person, period and currency already set. The order matters: the average pay
// comes first because it gives the days and the base pay kinds, and the first row written is the
// one that asks for the person's old rows to be dropped. A thrown error leaves the rows half
// written, so the caller has to roll back.
void arvutaIsik(
    TdmTooPalkFirma &palk, db::Transaction &t, TEraldisKirjutaja &k, const QDate &s, const QDate &e)
{
    TPuhkuseKeskmiseValik valik;
    valik.laeTasuliigid = true;
    valik.kaasaKuu = true;
    valik.kompPaevad = true;
    const TPuhkuseKeskmine keskmine = palk.ArvutaPuhkuseKeskmine(k.isik, t, e, valik);
    // A failure without a text gets a general one, so the list of errors never shows a person
    // without a reason.
    if (!keskmine.ok) {
        const QString viga = keskmine.vead.trimmed();
        throw TIsikuKatkestus { viga.isEmpty() ? _(QStringLiteral("Keskmist ei saa arvutada")) : viga };
    }
    const int vmk = keskmine.kompPaevi;
    const int alusPaevi = keskmine.puhkAlusPaevi;
    k.paevi = vmk;

    // The untaken days by the base pay kinds, in the base currency of the
    // period's end, which the average pay computation used.
    const PTAlusTasud alus = palk.tamPTAlusTasud;
    if (alus.read.isEmpty()) {
        // Even with no base pay kind one empty row is written, since only a write carries the
        // request to drop the old rows.
        k.kirjuta(QString(), true, { 0, 0, 0, 0, 0 });
    } else {
        bool esimene = true;
        for (const PTAlusTasu &r : alus.read) {
            // The kind's sum is scaled from the base days to the untaken days: 1400 over 28 days
            // with 10 untaken gives 500. Without base days the amount is 0, which also avoids
            // dividing by zero.
            const double summa = alusPaevi == 0 ? 0 : RoundMoney(r.pSumma * vmk / alusPaevi);
            k.kirjuta(r.kood, esimene, { summa, 0, 0, 0, 0 });
            esimene = false;
        }
    }

    db::SqlStatement q(&t);
    // Payments are grouped by currency and payment date as well as by kind, because each is
    // converted at the rate of its own date.
    q.setSQL(QStringLiteral(
        "select R.TOOTASU_LIIK_ALUS, R.TOOTASU_LIIGID_KOOD, H.VAL_KOOD, H.MAKSE_KUUP, sum(R.SUM_VAL)\n"
        "from PALGAORDERI_HEAD H\n"
        "join PALGAORDERI_READ R on R.PALGAORDERI_HEAD_ID = H.PALGAORDERI_HEAD_ID\n"
        "where H.I_K_ID = :I_K_ID and H.STATE = 0 and H.KINNITATUD is not null\n"
        "and H.MAKSE_KUUP between :S and :E and R.TOOTASU_LIIK_ALUS is not null\n"
        "group by 1, 2, 3, 4"));
    q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(k.isik);
    q.ParamByName(QStringLiteral("S")).setAsDate(s);
    q.ParamByName(QStringLiteral("E")).setAsDate(e);
    struct TAllikas {
        QString alus, liik, valuuta;
        QDate a, b;
        double summa;
    };
    // The rows are collected and the query closed before lisaAllikas runs other statements; the
    // same query object then serves the cards.
    QList<TAllikas> makstud;
    for (q.ExecQuery(); !q.Eof(); q.Next())
        makstud.append({ q.AsString(0).trimmed(), q.AsString(1).trimmed(),
            q.IsNull(2) ? QString() : q.AsString(2), q.AsDate(3), QDate(), q.AsFloat(4) });
    q.Close();
    for (const TAllikas &m : makstud)
        k.lisaAllikas(m.alus, m.liik, m.valuuta, m.a, m.summa, 1, true);

    // A card's own start and end dates take the place of the period's when present. A card belongs
    // here if it overlaps the period at all, even by one day.
    q.setSQL(QStringLiteral(
        "select K.TOOTASU_LIIK_ALUS, K.TOOTASU_LIIGID_KOOD, K.VAL_KOOD,\n"
        "coalesce(H.P_PER_ALGUS_ERI, P.P_PER_ALGUS), coalesce(H.P_PER_LOPP_ERI, P.P_PER_LOPP),\n"
        "sum(K.ARVESTATUD_VAL)\n"
        "from PALGA_AK_HEAD H\n"
        "join PALGA_PERIOODID P on P.P_PER_ID = H.P_PER_ID\n"
        "join PALGA_AK_KOOND K on K.PALGA_AK_HEAD_ID = H.PALGA_AK_HEAD_ID\n"
        "where H.I_K_ID = :I_K_ID and H.STATE = 0 and H.KINNITATUD is not null\n"
        "and K.TOOTASU_LIIK_ALUS is not null\n"
        "and coalesce(H.P_PER_ALGUS_ERI, P.P_PER_ALGUS) <= :E and coalesce(H.P_PER_LOPP_ERI, P.P_PER_LOPP) "
        ">= :S\n"
        "group by 1, 2, 3, 4, 5"));
    q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(k.isik);
    q.ParamByName(QStringLiteral("S")).setAsDate(s);
    q.ParamByName(QStringLiteral("E")).setAsDate(e);
    QList<TAllikas> arvestatud;
    for (q.ExecQuery(); !q.Eof(); q.Next())
        arvestatud.append({ q.AsString(0).trimmed(), q.AsString(1).trimmed(),
            q.IsNull(2) ? QString() : q.AsString(2), q.AsDate(3), q.AsDate(4), q.AsFloat(5) });
    q.Close();
    for (const TAllikas &c : arvestatud) {
        // A card reaching past the period counts by its working days inside
        // it, public holidays left out on both sides.
        double osa = 1;
        if (c.a < s || c.b > e) {
            // Holidays outside are counted up to the day before the period and from the day after
            // it, so one on the period's edge is counted only as inside.
            const int valjas = (c.a < s ? palk.CountPuhaPaevad(c.a, s.addDays(-1)) : 0)
                + (c.b > e ? palk.CountPuhaPaevad(e.addDays(1), c.b) : 0);
            const QDate lo = std::max(c.a, s);
            const QDate hi = std::min(c.b, e);
            const int h = palk.CountPuhaPaevad(lo, hi);
            // With 30 days in the card, 15 of them inside, and one holiday on each side, koik is
            // 30 - 1 - 1 = 28 and the share (15 - 1) / 28 = 0.5. A card with nothing but holidays
            // gets 0 instead of a division by zero.
            const int koik = PaevadeArv(c.b, c.a) - valjas - h;
            osa = koik <= 0 ? 0 : double(PaevadeArv(hi, lo) - h) / koik;
        }
        // Cards are converted at the rate of the period's last day, unlike payments.
        k.lisaAllikas(c.alus, c.liik, c.valuuta, e, c.summa, osa, false);
    }
}

} // namespace

// Returns how many people were completed and appends the others to vead with their reason. It
// shows no messages and does not commit, so the caller decides when the results become final.
int ArvutaPuhkusetasuEraldisedVaikselt(
    TdmTooPalkFirma &palk, const TPalgaPerArvutParams &params, db::Transaction &t, QList<TIsikuViga> &vead)
{
    t.ensureStarted();
    const QDate s = params.periodStart;
    const QDate e = params.periodEnd;
    const QHash<QString, TTasuliigiLiigid> liigid = loeTasuliigid(palk);

    struct TIsik {
        int id;
        QString nimi;
    };
    QList<TIsik> isikud;
    {
        db::SqlStatement q(&t);
        // Takes people whose employment overlaps the period, by the card version named in their
        // main row; an employment without an end date counts as still running. The selection is
        // appended with " AND " because a where clause already stands.
        q.setSQL(QStringLiteral(
                     "select ISIKUTE_POHI.I_K_ID, ISIKUTE_POHI.ISIK_KOGUNIMI from ISIKUTE_POHI\n"
                     "join ISIKU_KAARDID on ISIKU_KAARDID.I_K_ID = ISIKUTE_POHI.I_K_ID\n"
                     "and ISIKU_KAARDID.VERSIOON = ISIKUTE_POHI.I_K_VERSIOON\n"
                     "where ISIKU_KAARDID.TOOSUHE_ALATES <= :LOPP\n"
                     "and (ISIKU_KAARDID.TOOSUHTE_LOPP is null or ISIKU_KAARDID.TOOSUHTE_LOPP >= :ALGUS)")
            + BuildIsikParamsWhere(params, QStringLiteral("ISIKUTE_POHI"), QStringLiteral(" AND "))
            + QStringLiteral("\norder by ISIKUTE_POHI.I_K_ID"));
        q.ParamByName(QStringLiteral("ALGUS")).setAsDate(s);
        q.ParamByName(QStringLiteral("LOPP")).setAsDate(e);
        for (q.ExecQuery(); !q.Eof(); q.Next())
            isikud.append({ q.AsInteger(0), q.IsNull(1) ? QString() : q.AsString(1).trimmed() });
        q.Close();
    }

    TEraldisKirjutaja k(palk, t, liigid);
    k.periood = params.periodId;
    // Taken at the period's end, the same day arvutaIsik passes to the average pay, so both work
    // in one currency.
    k.valuuta = palk.GetBaasValuuta(e).trimmed();
    int tehtud = 0;
    for (const TIsik &isik : isikud) {
        k.isik = isik.id;
        // One person's rows stand or fall together, without touching those of the people before.
        db::Savepoint sp(t, QStringLiteral("PUHK_TASU_ERALD_ISIK"));
        QString viga;
        try {
            arvutaIsik(palk, t, k, s, e);
            sp.release();
            ++tehtud;
            continue;
        } catch (const TIsikuKatkestus &katkestus) {
            viga = katkestus.tekst;
        } catch (const std::exception &ex) {
            viga = ui::exceptionText(ex).text;
        }
        // This also brings back the old rows dropped by the first write, so a person who fails
        // keeps the earlier result.
        sp.rollback();
        vead.append({ isik.id, isik.nimi, viga });
    }
    return tehtud;
}

// Returns the reason why the run may not start, or an empty text. Unconfirmed cards that are all
// empty do not block it; they are reported through ainultTuhjad, for the caller to ask about.
QString PuhkusetasuEraldisteTakistus(
    TdmTooPalkFirma &palk, const TPalgaPerArvutParams &params, bool *ainultTuhjad)
{
    if (ainultTuhjad) *ainultTuhjad = false;
    // The counts join the person as IP: the person or class part of the
    // selection is what they can test.
    TPalgaPerArvutParams isikuOsa = params;
    // Set on a copy, so the caller's selection stays as it was for the run itself.
    isikuOsa.fixedSelectionKind = 1;
    const QString tingimus = BuildIsikParamsWhere(isikuOsa, QStringLiteral("IP"), QStringLiteral(" AND "));
    int tuhjad = 0;
    const int kaardid = palk.CountKinnitamataKaardid(params.periodId, &tuhjad, tingimus);
    // With 3 unconfirmed cards of which 2 are empty the run is blocked; with all 3 empty it goes
    // on to the pay orders.
    if (kaardid > 0 && tuhjad < kaardid)
        return _(QStringLiteral("Osad perioodi palga arvestuskaardid on kinnitamata!"));
    if (palk.CountKinnitamataOrderid(tingimus, params.periodStart, params.periodEnd) > 0)
        return _(QStringLiteral("Osad perioodi sisse jääva maksetähtajaga palgaorderid on kinnitamata!"));
    if (kaardid > 0 && ainultTuhjad) *ainultTuhjad = true;
    return QString();
}

bool TdmTooPalkFirma::ArvutaPuhkusetasuEraldised(
    const TPalgaPerArvutParams &params, db::Transaction *transaction, QString *vead)
{
    // Without a transaction from the caller the work goes into the company module's own, and
    // either one is committed below.
    db::Transaction &t = transaction ? *transaction : trTooPalkFirma;
    bool ainultTuhjad = false;
    const QString takistus = PuhkusetasuEraldisteTakistus(*this, params, &ainultTuhjad);
    if (!takistus.isEmpty()) {
        ui::messageBox(ui::mtWarning, ui::titleError(), takistus);
        return false;
    }
    // Cancel is the default button, so going on past empty cards takes a deliberate OK.
    if (ainultTuhjad
        && ui::messageBox(ui::mtWarning, ui::titleWarning(),
               _(QStringLiteral("Osad tühjad perioodi palga arvestuskaardid on kinnitamata!"))
                   + QStringLiteral("\r\n") + _(QStringLiteral("Kas ikka soovite jätkata?")),
               ui::mbOK | ui::mbCancel, ui::mbCancel)
            != ui::mrOk)
        return false;
    QList<TIsikuViga> isikuVead;
    const int tehtud = ArvutaPuhkusetasuEraldisedVaikselt(*this, params, t, isikuVead);
    // Committed even when some people failed: their rows are already rolled back and the others'
    // results are kept.
    t.CommitRetaining();
    if (vead && !isikuVead.isEmpty())
        *vead = _(QStringLiteral("TEKKISID VEAD:")) + QStringLiteral("\r\n") + IsikuteVeadTekst(isikuVead);
    // False also when the selection matched nobody; vead then stays untouched, as it is written
    // only when there are errors.
    return tehtud > 0;
}
