/*
 * Calculates a pay order from its pay rows: deductions before tax, tax-free income, taxes, net
 * pay, deductions after tax and the sum paid out. ArvutaMaksud guards the run with a savepoint and
 * calls arvuta, which takes the stages in a fixed order and keeps the running figures in m_arv.
 * The amounts come from text formulas run by valem; GetVariable answers their names from m_arv
 * while kaib is set, so a figure must be stored before a formula that reads it runs. The history
 * sums add the person's other orders, converted to this order's currency. Tax-free income follows
 * a yearly or a monthly scheme, chosen by m_mvt.kuuRezhiim.
 */
#include "payroll/payorders/palgaorder.h"

#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/rates.h"
#include "common/dbcore/tradelookups.h"
#include "common/shell/conversions.h"
#include "common/shell/language.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/payorders/palgaorderabi.h"
#include "platform/db/columns.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <algorithm>
#include <cmath>

using palgaorder::add4;
using palgaorder::fillOrderText;
using palgaorder::firstOfMonth;
using palgaorder::lastOfMonth;

namespace
{

// Returns an iterator into the caller's list, so the list must outlive it. The callers dereference
// it unchecked, which holds because the codes they pass were collected from that same list; a code
// from elsewhere would give cend().
template <class Liik> auto liikKoodiga(const QList<Liik> &liigid, const QString &ml)
{
    return std::find_if(liigid.cbegin(), liigid.cend(), [&](const Liik &l) { return l.kood == ml; });
}

} // namespace

// --- formula variables ------------------------------------------------------------------------

double TdmPalgaOrder::valem(const QString &text)
{
    // A blank formula counts as 0 and never reaches the evaluator, so an unset formula in the
    // tables simply yields no amount.
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    // Drops an error left by an earlier formula, so that what is found after EvalValem belongs to
    // this one.
    m_konstViga.reset();
    const double v = EvalValem(t);
    if (m_konstViga) {
        // The error is copied out before the reset, since the member must be empty again when the
        // exception leaves.
        const EPalgaKonstViga e = *m_konstViga;
        m_konstViga.reset();
        throw e;
    }
    return v;
}

// What this order has gathered so far for the current tax, over the TSD codes already worked
// through. A tax with no row yet gives 0. The pointer to member lets one search serve the base,
// the relief and the tax sum.
double TdmPalgaOrder::oma(double TMaksuRida::*value)
{
    for (const TMaksuRida &r : m_maksud)
        if (r.ml == m_arv.ml) return r.*value;
    return 0;
}

double TdmPalgaOrder::GetVariable(const QString &name, bool &found)
{
    // Outside a calculation run the figures in m_arv mean nothing, so names go straight to the
    // base class.
    if (!m_arv.kaib) return TdmPalgaDokBaas::GetVariable(name, found);
    TArvutus &a = m_arv;
    // In these fields -1 means "not calculated yet": the name is then reported as not found
    // instead of passing -1 into the formula as an amount.
    const auto value = [&found](double v) {
        found = v != -1;
        return v;
    };
    const std::pair<const char *, double *> amounts[] = {
        { "BRUTO_SUMMA", &a.bruto },
        { "KINNIP_ENNE_MAKSE", &a.kinnipEnne },
        { "BRUTO_ENNE_MAKSE", &a.brutoEnne },
        { "MAKSUVABA_TULU", &a.mvt },
        { "KINNIPEETUD_MAKSUD", &a.kinnipeetud },
        { "NETO_SUMMA", &a.neto },
        { "KINNIP_PARAST_MAKSE", &a.kinnipParast },
        { "VALJA_MAKSTA", &a.valjaMaksta },
        { "TMV_MIN_ALUS_SUMMA", &a.tmvAlus },
    };
    for (const auto &[n, v] : amounts)
        if (name == QLatin1String(n)) return value(*v);
    // The two bases are reported as found whatever they hold, because with negative pay -1 is a
    // possible amount here and not a marker.
    if (name == QLatin1String("BAAS_SUMMA")) {
        found = true;
        return a.baas;
    }
    if (name == QLatin1String("BAAS_SUMMA_JAAK")) {
        found = true;
        return a.baasJaak;
    }
    if (name == QLatin1String("KINNIP_SAMAS_KUUS") || name == QLatin1String("KINNIP_EELM_SALDO")
        || name == QLatin1String("KINNIP_SALDO")) {
        // These three names exist only while ArvutaKinnipidamised is working on a deduction, which
        // is when kinnip holds its id. The sums are fetched on first use and kept until the next
        // deduction, so formulas that don't name them cost no query.
        found = a.kinnip >= 0;
        if (!found) return 0;
        if (name == QLatin1String("KINNIP_SAMAS_KUUS")) {
            if (!a.kinnipKuus) a.kinnipKuus = SumKinnipidamine(false, false);
            return *a.kinnipKuus;
        }
        if (name == QLatin1String("KINNIP_EELM_SALDO")) {
            if (!a.kinnipEelm) a.kinnipEelm = SumKinnipidamine(true, false);
            return *a.kinnipEelm;
        }
        if (!a.kinnipSaldo) a.kinnipSaldo = SumKinnipidamine(false, true);
        return *a.kinnipSaldo;
    }
    if (name == QLatin1String("VALJA_MAKSTA_SAMAS_KUUS")) {
        // Read once per run: the sum concerns other orders, so it does not change as this one is
        // worked through.
        if (a.valjaMakstaKuus == -1) a.valjaMakstaKuus = SumValjaMakstaSamasKuus();
        found = true;
        return a.valjaMakstaKuus;
    }
    // An empty ml means that no tax is being calculated, and the tax variables below are then not
    // answered from m_arv.
    const bool kind = !a.ml.isEmpty();
    if (name == QLatin1String("ML_BRUTO_SAMAS_KUUS")) {
        found = kind;
        if (!kind) return 0;
        if (a.mlBrutoKuus == -1) {
            const QDate d = headDate("MAKSE_KUUP");
            a.mlBrutoKuus = SumTasudSamasKuus(a.ml, firstOfMonth(d));
        }
        return a.mlBrutoKuus;
    }
    if (name == QLatin1String("ML_MAKSU_MAAR")) {
        // The rate is itself a formula, evaluated on first use and kept in a.maar until maksuSamm
        // meets a different formula text.
        found = kind && !a.maarValem.isEmpty();
        if (!found) return 0;
        if (!a.maar) a.maar = valem(a.maarValem);
        return *a.maar;
    }
    if (name == QLatin1String("MAKSU_ALUS_SUM")) return value(a.alusSum);
    if (name == QLatin1String("MAKSU_SOODUST_SUM")) return value(a.soodustSum);
    if (name == QLatin1String("MAKSUST_SUM")) {
        // Needs both the base and the relief of the current step. With a base of 1000 and a relief
        // of 200 the name gives 800; if either formula is blank its field stays -1 and the name is
        // not found.
        found = a.alusSum != -1 && a.soodustSum != -1;
        return found ? a.alusSum - a.soodustSum : 0;
    }
    const QDate d = headDate("MAKSE_KUUP");
    // Joins the remembered sum of earlier orders with what this order has already gathered for the
    // tax. If earlier orders had a base of 1000 and one TSD code of this order has added 300, the
    // formula for the next code sees 1300. The own part is read afresh each time, so the
    // remembered part can stay cached while this order's rows grow.
    const auto history = [&](double TMaksuRida::*own, double remembered) {
        found = true;
        return add4(remembered, oma(own));
    };
    // One query fills the base, relief and tax sums together, hence a single loaded flag for three
    // names. A name that fits the pattern but is none of the three falls through to the base
    // class, as does any of them when no tax is current.
    if (name.startsWith(QLatin1String("MAKSU_")) && name.endsWith(QLatin1String("_SAMAS_KUUS"))) {
        if (kind && !a.kuuLaetud) {
            SumMaksudEnne(a.ml, firstOfMonth(d), 0, a.kuuAlus, a.kuuSoodustus, a.kuuMaks, d);
            a.kuuLaetud = true;
        }
        if (kind && name == QLatin1String("MAKSU_ALUS_SUM_SAMAS_KUUS"))
            return history(&TMaksuRida::alus, a.kuuAlus);
        if (kind && name == QLatin1String("MAKSU_SOODUST_SUM_SAMAS_KUUS"))
            return history(&TMaksuRida::soodustus, a.kuuSoodustus);
        if (kind && name == QLatin1String("MAKSU_SUM_SAMAS_KUUS"))
            return history(&TMaksuRida::summa, a.kuuMaks);
    }
    if (name.startsWith(QLatin1String("MAKSU_")) && name.endsWith(QLatin1String("_P_PER"))) {
        if (kind && !a.perLaetud) {
            // With a period id above 0 SumMaksudEnne selects by the period and ignores the dates
            // passed to it.
            SumMaksudEnne(a.ml, QDate(), headInt("P_PER_ID"), a.perAlus, a.perSoodustus, a.perMaks, d);
            a.perLaetud = true;
        }
        if (kind && name == QLatin1String("MAKSU_ALUS_SUM_P_PER"))
            return history(&TMaksuRida::alus, a.perAlus);
        if (kind && name == QLatin1String("MAKSU_SOODUST_SUM_P_PER"))
            return history(&TMaksuRida::soodustus, a.perSoodustus);
        if (kind && name == QLatin1String("MAKSU_SUM_P_PER")) return history(&TMaksuRida::summa, a.perMaks);
    }
    if (name.startsWith(QLatin1String("MAKSU_")) && name.endsWith(QLatin1String("_TM_PER"))) {
        // Here tmAlus itself is the loaded marker: setMaksuLiik puts it back to -1 when the tax
        // changes.
        if (kind && a.tmAlus == -1) {
            // Left invalid when RegulationCountryKind is 0, which SumMaksudEnne takes as no lower
            // date limit.
            QDate from;
            if (dm.RegulationCountryKind != 0)
                from = Konstandid().GetTmPiirPerAlgus(GetIsikId(), IsikuKaardiData, d);
            SumMaksudEnne(a.ml, from, 0, a.tmAlus, a.tmSoodustus, a.tmMaks, d);
        }
        if (kind && name == QLatin1String("MAKSU_ALUS_SUM_TM_PER"))
            return history(&TMaksuRida::alus, a.tmAlus);
        if (kind && name == QLatin1String("MAKSU_SOODUST_SUM_TM_PER"))
            return history(&TMaksuRida::soodustus, a.tmSoodustus);
        if (kind && name == QLatin1String("MAKSU_SUM_TM_PER")) return history(&TMaksuRida::summa, a.tmMaks);
    }
    try {
        return TdmPalgaDokBaas::GetVariable(name, found);
    } catch (const EPalgaKonstViga &e) {
        // Kept to be raised once the evaluator returns: inside it the error
        // would become a formula message and the formula a 0.
        m_konstViga = e;
        found = true;
        return 0;
    }
}

// --- history sums -----------------------------------------------------------------------------

double TdmPalgaOrder::suhe(const QString &valuuta, const QDate &kuup)
{
    // The factor that turns an amount in the given currency into the order's own currency at that
    // day's rate. The history sums multiply by it, which is why their queries group by currency
    // and payment date: each group needs its own rate.
    return palk.GetKursiSuhe(valuuta, GetValKood(), false, kuup);
}

namespace
{

// The person's other orders: another number, valid or an old version
// under correction. They are found by the person's index: a day or period
// condition is written "+ 0", and so is the head's side of a join with its
// rows and the sort of a detail by its key, so that the optimiser never
// walks every order (or row) of the month, the period or the company
// instead.
const QString OtherOrders
    = QStringLiteral("H.I_K_ID = :I_K_ID and H.PALGAORDERI_NR <> :NR and H.STATE in (0, 4)");
// Orders that come before this one. Where the query also ends at the payment date, the number
// decides within the day: for order 25 paid on 10 March, order 24 of that day counts, order 26 of
// that day does not, and order 30 of 5 March does.
const QString EarlierOrders = QStringLiteral(" and (H.MAKSE_KUUP < :D or H.PALGAORDERI_NR < :NR)");

} // namespace

// The amount of the current deduction in the person's other orders, over one of three spans. With
// koik there is no date limit; otherwise kuniMakseKuup takes everything up to the payment date,
// and without it the whole calendar month of that date, later days included.
double TdmPalgaOrder::SumKinnipidamine(bool kuniMakseKuup, bool koik)
{
    const QDate d = headDate("MAKSE_KUUP");
    QString sql = QStringLiteral(
                      "select H.VAL_KOOD, H.MAKSE_KUUP, sum(K.SUM_VAL) from PALGAORDERI_KINNIPIDAMISED K "
                      "join PALGAORDERI_HEAD H on H.PALGAORDERI_HEAD_ID + 0 = K.PALGAORDERI_HEAD_ID where ")
        + OtherOrders + QStringLiteral(" and K.KINNIPIDAMISED_ID = :KP");
    if (!koik) {
        if (kuniMakseKuup)
            sql += QStringLiteral(" and H.MAKSE_KUUP + 0 <= :KUNI");
        else
            sql += QStringLiteral(" and H.MAKSE_KUUP + 0 between :ALGUS and :KUNI");
    }
    sql += QStringLiteral(" group by 1, 2");
    db::SqlStatement &s = stmt(sql);
    s.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(GetIsikId());
    s.ParamByName(QStringLiteral("NR")).setAsInteger(headInt("PALGAORDERI_NR"));
    s.ParamByName(QStringLiteral("KP")).setAsInteger(m_arv.kinnip);
    if (!koik) {
        // The parameters set here must match the conditions appended to the text above: KUNI is
        // present unless koik is set, ALGUS only for the month span.
        s.ParamByName(QStringLiteral("KUNI")).setAsDate(kuniMakseKuup ? d : lastOfMonth(d));
        if (!kuniMakseKuup) s.ParamByName(QStringLiteral("ALGUS")).setAsDate(firstOfMonth(d));
    }
    double sum = 0;
    for (s.ExecQuery(); !s.Eof(); s.Next())
        sum += s.AsFloat(2) * suhe(s.AsString(0), s.AsDate(1));
    s.Close();
    return RoundMoney(sum);
}

// What the person's other orders of the same calendar month pay out, including those dated later
// in the month than this one.
double TdmPalgaOrder::SumValjaMakstaSamasKuus()
{
    const QDate d = headDate("MAKSE_KUUP");
    db::SqlStatement &s = stmt(
        QStringLiteral("select H.VAL_KOOD, H.MAKSE_KUUP, sum(H.VALJA_MAKSTA) from PALGAORDERI_HEAD H where ")
        + OtherOrders + QStringLiteral(" and H.MAKSE_KUUP + 0 between :ALGUS and :KUNI group by 1, 2"));
    s.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(GetIsikId());
    s.ParamByName(QStringLiteral("NR")).setAsInteger(headInt("PALGAORDERI_NR"));
    s.ParamByName(QStringLiteral("ALGUS")).setAsDate(firstOfMonth(d));
    s.ParamByName(QStringLiteral("KUNI")).setAsDate(lastOfMonth(d));
    double sum = 0;
    for (s.ExecQuery(); !s.Eof(); s.Next())
        sum += s.AsFloat(2) * suhe(s.AsString(0), s.AsDate(1));
    s.Close();
    return RoundMoney(sum);
}

// Gross pay in other orders of the pay kinds that the tax applies to, from alates on. Despite the
// name the span can exceed a month: the yearly scheme passes the start of the tax-free period. In
// the monthly scheme orders to the end of the month count, otherwise just those before this order.
double TdmPalgaOrder::SumTasudSamasKuus(const QString &ml, const QDate &alates)
{
    loadTasuliigid();
    const QDate d = headDate("MAKSE_KUUP");
    QString sql
        = QStringLiteral("select R.TOOTASU_LIIGID_KOOD, H.VAL_KOOD, H.MAKSE_KUUP, sum(R.SUM_VAL) from "
                         "PALGAORDERI_READ R join PALGAORDERI_HEAD H on H.PALGAORDERI_HEAD_ID + 0 = "
                         "R.PALGAORDERI_HEAD_ID where ")
        + OtherOrders + QStringLiteral(" and H.MAKSE_KUUP + 0 between :ALGUS and :KUNI");
    if (!m_mvt.kuuRezhiim) sql += EarlierOrders;
    sql += QStringLiteral(" group by 1, 2, 3");
    db::SqlStatement &s = stmt(sql);
    s.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(GetIsikId());
    s.ParamByName(QStringLiteral("NR")).setAsInteger(headInt("PALGAORDERI_NR"));
    s.ParamByName(QStringLiteral("ALGUS")).setAsDate(alates);
    // The monthly scheme shares the allowance over the whole month, so orders after this one count
    // too. In the yearly scheme the sum stops at this order, and :D exists in the text only then.
    s.ParamByName(QStringLiteral("KUNI")).setAsDate(m_mvt.kuuRezhiim ? lastOfMonth(d) : d);
    if (!m_mvt.kuuRezhiim) s.ParamByName(QStringLiteral("D")).setAsDate(d);
    double sum = 0;
    for (s.ExecQuery(); !s.Eof(); s.Next()) {
        // Pay kind to TSD code to linked taxes: this filter works on the maps from loadTasuliigid,
        // because those tables are in another database and cannot be joined in the query. An
        // unknown pay kind gives an empty code and normally finds no tax.
        const QString tsd = m_tsdKood.value(s.AsString(0).trimmed());
        if (!m_tsdMl.value(tsd).contains(ml)) continue;
        sum += s.AsFloat(3) * suhe(s.AsString(1), s.AsDate(2));
    }
    s.Close();
    return RoundMoney(sum);
}

// Base, relief and tax of one tax kind in the orders before this one, returned through the three
// references. A pPerId above 0 selects by period and makes alates and kuni irrelevant; otherwise
// the span is alates to kuni, open at the start if alates is invalid.
void TdmPalgaOrder::SumMaksudEnne(const QString &ml, const QDate &alates, int pPerId, double &alus,
    double &soodustus, double &maks, const QDate &kuni)
{
    // Cleared first because the loop adds to them; with no earlier orders the caller gets zeros,
    // not the -1 markers it may have passed in.
    alus = soodustus = maks = 0;
    QString sql
        = QStringLiteral("select H.VAL_KOOD, H.MAKSE_KUUP, sum(M.ALUS_SUM_VAL), sum(M.SOODUST_SUM_VAL), "
                         "sum(M.SUM_VAL) from PALGAORDERI_MAKSUD M join PALGAORDERI_HEAD H on "
                         "H.PALGAORDERI_HEAD_ID + 0 = M.PALGAORDERI_HEAD_ID where ")
        + OtherOrders + QStringLiteral(" and M.ML_KOOD = :ML") + EarlierOrders;
    if (pPerId > 0)
        sql += QStringLiteral(" and H.P_PER_ID + 0 = :P_PER_ID");
    else {
        sql += QStringLiteral(" and H.MAKSE_KUUP + 0 <= :KUNI");
        if (alates.isValid()) sql += QStringLiteral(" and H.MAKSE_KUUP + 0 >= :ALGUS");
    }
    sql += QStringLiteral(" group by 1, 2");
    db::SqlStatement &s = stmt(sql);
    s.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(GetIsikId());
    s.ParamByName(QStringLiteral("NR")).setAsInteger(headInt("PALGAORDERI_NR"));
    s.ParamByName(QStringLiteral("ML")).setAsString(ml);
    s.ParamByName(QStringLiteral("D")).setAsDate(headDate("MAKSE_KUUP"));
    if (pPerId > 0)
        s.ParamByName(QStringLiteral("P_PER_ID")).setAsInteger(pPerId);
    else {
        s.ParamByName(QStringLiteral("KUNI")).setAsDate(kuni);
        if (alates.isValid()) s.ParamByName(QStringLiteral("ALGUS")).setAsDate(alates);
    }
    for (s.ExecQuery(); !s.Eof(); s.Next()) {
        const double r = suhe(s.AsString(0), s.AsDate(1));
        alus += s.AsFloat(2) * r;
        soodustus += s.AsFloat(3) * r;
        maks += s.AsFloat(4) * r;
    }
    s.Close();
}

// --- the common rule set ----------------------------------------------------------------------

void TdmPalgaOrder::loadTasuliigid()
{
    // These maps drive the whole run: pay kind to TSD code, TSD code to its taxes, and TSD code to
    // the formula of its tax-free minimum. The flag is set after the last read, so a failed load
    // is tried again next time.
    if (m_tasuliigidLaetud) return;
    // The pay kinds and their TSD kinds are the installation's, in the
    // common database: read once, joined to the order's rows here.
    db::Transaction &common = dm.TradeLookups->trMaksustamine;
    common.ensureStarted();
    db::SqlStatement s(&common);
    s.setSQL(QStringLiteral(
        "select TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_TSD_KOOD, TOOTASU_LIIGID_NIMI from TOOTASU_LIIGID_SISE"));
    for (s.ExecQuery(); !s.Eof(); s.Next()) {
        const QString kind = s.AsString(0).trimmed();
        m_tasuliigiNimi.insert(kind, s.IsNull(2) ? QString() : s.AsString(2).trimmed());
        m_tsdKood.insert(kind, s.AsString(1).trimmed());
    }
    s.Close();
    s.setSQL(QStringLiteral("select TOOTASU_LIIGID_TSD_KOOD, ML_KOOD from TTL_TSD_ML"));
    for (s.ExecQuery(); !s.Eof(); s.Next())
        m_tsdMl[s.AsString(0).trimmed()] << s.AsString(1).trimmed();
    s.Close();
    s.setSQL(QStringLiteral("select TOOTASU_LIIGID_TSD_KOOD, TMV_MIN_VALEM from TOOTASU_LIIGID_TSD"));
    for (s.ExecQuery(); !s.Eof(); s.Next())
        m_tmvValem.insert(s.AsString(0).trimmed(), s.IsNull(1) ? QString() : s.AsString(1));
    s.Close();
    m_tasuliigidLaetud = true;
}

// The taxes of the order's country, in the order of the query. That order matters, as the tax run
// follows it: a withheld tax lowers the remaining base seen by the taxes after it. The list is
// kept until the country changes, and lopeta relies on m_liigid having been filled here.
QList<TdmPalgaOrder::TMaksuLiik> TdmPalgaOrder::loadMaksuLiigid()
{
    const QString country = GetRiigiKood();
    if (m_liigidLaetud && country == m_riigiKood) return m_liigid;
    db::Query &q = quPalgaMaksuLiigid;
    q.Close();
    q.transaction()->ensureStarted();
    q.ParamByName(QStringLiteral("RIIGI_KOOD")).setAsString(country);
    // Closes the query on an exception as well, so the next call can set its parameter and open it
    // again.
    const auto closer = rtl::onScopeExit([&q] { q.Close(); });
    q.Open();
    m_liigid.clear();
    for (q.First(); !q.Eof(); q.Next()) {
        TMaksuLiik l;
        l.kood = db::col::trimmed(q, "ML_KOOD");
        l.onJrk = !db::col::isNull(q, "ARVUTUSE_JRK");
        // The position in the list, counted from 1, not the value of ARVUTUSE_JRK; onJrk records
        // only whether that column is filled.
        l.jrk = int(m_liigid.size()) + 1;
        l.peetakseKinni = db::col::integer(q, "PEETAKSE_KINNI");
        l.enneMvt = db::col::integer(q, "ENNE_MAKSUVABA_TULU");
        l.ymarda = db::col::integer(q, "YMARDA");
        l.maksuValem = db::col::text(q, "MAKSU_VALEM");
        l.alusValem = db::col::text(q, "MAKSU_ALUS_SUM_VALEM");
        l.soodustValem = db::col::text(q, "MAKSU_SOODUST_SUM_VALEM");
        l.maarValem = db::col::text(q, "ML_MAKSU_MAAR_VALEM");
        m_liigid << l;
    }
    m_riigiKood = country;
    m_liigidLaetud = true;
    return m_liigid;
}

// --- the calculation --------------------------------------------------------------------------

void TdmPalgaOrder::ArvutaMaksud()
{
    const int state = GetState();
    if (state != 5 && state != 3) throw EAppError(_(QStringLiteral("Dokument ei ole muutmise seisus!")));
    kontrolliRidadeMuutmist();
    // Pending edits of the head and the rows are posted before the savepoint, so they are part of
    // what the calculation reads and are not undone if it fails.
    if (quPalgaOrdHead.Editing()) quPalgaOrdHead.Post();
    openDetails();
    quPalgaOrdRead.CheckBrowseMode();
    trTrans.ensureStarted();
    // The run writes to the database on its way. The savepoint lets a failure take back those
    // writes alone and keep the user's earlier uncommitted changes in the same transaction.
    db::Savepoint savepoint(trTrans, QStringLiteral("PALGAORDERI_ARVUTUS"));
    try {
        arvuta();
        savepoint.release();
    } catch (...) {
        // Clears the half-made figures, so that GetVariable stops answering from them. The
        // reopening must follow the rollback, or the order would be read with the rows that are
        // about to be undone. The error is then passed on to the caller.
        m_arv = TArvutus();
        savepoint.rollback();
        Open(false);
        throw;
    }
}

void TdmPalgaOrder::arvuta()
{
    // Everything a previous run gathered is dropped first, since the lists below are only added
    // to. The loaded tables of pay and tax kinds stay.
    loadTasuliigid();
    m_arv = TArvutus();
    m_kinnipidamised.reset();
    m_maksud.clear();
    m_maksudTsd.clear();
    m_tasudTsd.clear();
    m_kinnip.clear();
    m_mvt = TMvt();
    TArvutus &a = m_arv;
    // From here formulas see this run's figures. Should a stage throw, ArvutaMaksud clears the
    // flag by resetting m_arv.
    a.kaib = true;

    double gross = 0;
    db::DataSet &r = quPalgaOrdRead;
    for (r.First(); !r.Eof(); r.Next())
        gross += r.FieldByName(QStringLiteral("SUM_VAL"))->AsFloat();
    // A trace of the stages: gross 1000 less 50 deducted before tax leaves 950; withheld taxes of
    // 200 leave a net of 750; 100 deducted after tax leaves 650 to pay. Before each group of
    // formulas baas and baasJaak are set to the figure it starts from: 1000, 950, then 750.
    a.bruto = RoundMoney(gross);
    a.baas = a.baasJaak = a.bruto;
    a.kinnipEnne = ArvutaKinnipidamised(true);
    a.brutoEnne = a.bruto - a.kinnipEnne;
    a.baas = a.baasJaak = a.brutoEnne;
    // Must precede the tax run: it also sets m_mvt, whose kuuRezhiim decides the branch below and
    // whose start date the branches use.
    a.mvt = ArvutaMaksuvabaTulu(a.teisteMvt);
    double kinnipeetud = 0, mitteKinnipeetud = 0;
    if (m_mvt.kuuRezhiim)
        ArvutaMaksudKuuMvt(kinnipeetud, mitteKinnipeetud);
    else
        ArvutaMaksudAastaMvt(kinnipeetud, mitteKinnipeetud);
    // Taxes that are not withheld are returned separately and do not lower the net pay.
    a.kinnipeetud = kinnipeetud;
    a.neto = a.brutoEnne - a.kinnipeetud;
    a.baas = a.baasJaak = a.neto;
    a.kinnipParast = ArvutaKinnipidamised(false);
    a.valjaMaksta = a.neto - a.kinnipParast;
    a.baas = a.baasJaak = a.valjaMaksta;
    kirjutaTulemused();
    a.kaib = false;
}

double TdmPalgaOrder::ArvutaKinnipidamised(bool enneTulumaksu)
{
    // Read whole before the formulas run: a formula's history query may
    // use the module's transaction meanwhile.
    if (!m_kinnipidamised) {
        db::Query &q = quKinniPidam;
        q.Close();
        trTrans.ensureStarted();
        q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(GetIsikId());
        q.ParamByName(QStringLiteral("ARVUT_KUUP")).setAsDate(headDate("MAKSE_KUUP"));
        QList<TKinnipidamine> list;
        const auto closer = rtl::onScopeExit([&q] { q.Close(); });
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            list << TKinnipidamine { db::col::integer(q, "KINNIPIDAMISED_ID"),
                db::col::isNull(q, "KP_ENNE_TULUMAKSU") ? -1 : db::col::integer(q, "KP_ENNE_TULUMAKSU"),
                db::col::trimmed(q, "KP_KIRJELDUS"), db::col::text(q, "KP_VALEM"),
                db::col::trimmed(q, "VAL_KOOD") };
        m_kinnipidamised = list;
    }
    double sum = 0;
    const QString currency = GetValKood();
    for (const TKinnipidamine &kp : *m_kinnipidamised) {
        if (kp.enneTulumaksu != (enneTulumaksu ? 1 : 0)) continue;
        // Amounts are not converted here: a deduction in another currency stops the calculation,
        // while one with no currency is taken to be in the order's. Deductions of the other pass
        // are skipped before this check.
        if (!kp.valuuta.isEmpty() && kp.valuuta.compare(currency, Qt::CaseInsensitive) != 0)
            throw EAppError(
                _(QStringLiteral("Kinnipidamise valuuta ei saa olla erinev palgaorderi valuutast")));
        // Makes the deduction current for GetVariable, and drops the sums remembered for the one
        // before it, which would otherwise be read as this one's.
        m_arv.kinnip = kp.id;
        m_arv.kinnipKuus.reset();
        m_arv.kinnipEelm.reset();
        m_arv.kinnipSaldo.reset();
        const double v = RoundMoney(valem(kp.valem));
        // A zero result leaves no row. Otherwise baasJaak shrinks while baas stays: from a base of
        // 750, a first deduction of 100 lets the next formula see baasJaak 650 and baas 750.
        if (v != 0) {
            m_kinnip << TKinnipRida { kp.id, kp.selgitus, v };
            m_arv.baasJaak -= v;
            sum += v;
        }
    }
    // No deduction is current any more, so the KINNIP sums by deduction are no longer found by the
    // tax formulas.
    m_arv.kinnip = -1;
    m_arv.kinnipKuus.reset();
    m_arv.kinnipEelm.reset();
    m_arv.kinnipSaldo.reset();
    return sum;
}

// Returns the date from which the person's tax-free income is counted, with the opening sum and
// its currency. If the person has no row the date is invalid and the two references keep what the
// caller put in them.
QDate TdmPalgaOrder::GetIsikuAlgsaldo(int personId, double &summa, QString &valuuta)
{
    db::SqlStatement &s = stmt(
        QStringLiteral("select MVT_VALJAM_ALATES, MVT_ALGSUMMA, VAL_KOOD from ISIKU_ALGSALDOD where I_K_ID = "
                       ":I_K_ID"));
    s.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(personId);
    s.ExecQuery();
    QDate date;
    if (!s.Eof()) {
        date = s.IsNull(0) ? QDate() : s.AsDate(0);
        summa = s.IsNull(1) ? 0 : s.AsFloat(1);
        valuuta = s.AsString(2).trimmed();
    }
    s.Close();
    return date;
}

double TdmPalgaOrder::ArvutaMaksuvabaTulu(double &teisteKasutatud)
{
    const QDate d = headDate("MAKSE_KUUP");
    const int person = GetIsikId();
    TPalgaKonstandid &k = Konstandid();
    // Stays invalid on the early returns below. ArvutaMaksudAastaMvt tests it before asking for
    // earlier pay, and the monthly branch is not affected because a result of 0 keeps jagaKuuMvt
    // from being called.
    m_mvt.algus = QDate();
    m_mvt.kuuRezhiim = dm.RegulationCountryKind == 0 && d.year() >= 2018;
    const bool kuu = m_mvt.kuuRezhiim;
    // A limit of -1 or less is read below as no personal limit.
    double limit = -1;
    if (!k.GetIsikuMaxMvTulu(person, &limit, d)) return 0;
    if (kuu && limit == 0) return 0;
    bool found = true;
    const auto rate = [&](const char *name) {
        found = true;
        return GetMaksuMaar(QStringLiteral("MAKSU_MAAR_") + QLatin1String(name), d, found);
    };
    const double m = KuuOsa(rate("AASTA_TMV_MIN"));
    m_mvt.piirid.Miinimum = m;
    if (kuu) {
        // The personal limit can lower the monthly amount but not raise it. With a monthly amount
        // of 500, a limit of -1 or 700 gives 500 and a limit of 300 stays 300.
        if (limit <= -1 || limit > m) limit = m;
        m_mvt.piirid.Alampiir = KuuOsa(rate("AASTA_TMV_VAH"));
        m_mvt.piirid.Ylempiir = KuuOsa(rate("AASTA_TMV_NULL"));
        m_mvt.piirid.Saadaval = limit;
    }
    double a = 0;
    QString c;
    const QDate b = GetIsikuAlgsaldo(person, a, c);
    const QDate p = kuu ? firstOfMonth(d) : QDate(d.year(), 1, 1);
    // An opening date later than the start of the month or year moves the start of the count to
    // it. The opening sum matters in the yearly scheme alone, converted at the rate of the opening
    // date; with no currency given it is taken in the order's.
    if (b.isValid() && p < b) {
        m_mvt.algus = b;
        a = kuu || a == 0 ? 0 : a * palk.GetKursiSuhe(c.isEmpty() ? GetValKood() : c, GetValKood(), false, b);
    } else {
        m_mvt.algus = p;
        a = 0;
    }
    // In the monthly scheme this is just the ceiling; the amount really given is worked out in
    // jagaKuuMvt once the taxes before it are known.
    if (kuu) {
        teisteKasutatud = 0;
        return limit;
    }
    db::SqlStatement &s
        = stmt(QStringLiteral(
                   "select H.MAKSE_KUUP, H.VAL_KOOD, sum(H.MAKSUVABA_TULU) from PALGAORDERI_HEAD H where ")
            + OtherOrders + QStringLiteral(" and H.MAKSE_KUUP + 0 between :ALGUS and :D") + EarlierOrders
            + QStringLiteral(" group by 1, 2"));
    s.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(person);
    s.ParamByName(QStringLiteral("NR")).setAsInteger(headInt("PALGAORDERI_NR"));
    s.ParamByName(QStringLiteral("ALGUS")).setAsDate(m_mvt.algus);
    s.ParamByName(QStringLiteral("D")).setAsDate(d);
    // Tax-free income already used by the earlier orders since the start date.
    double u = 0;
    for (s.ExecQuery(); !s.Eof(); s.Next())
        u += s.AsFloat(2) * suhe(s.AsString(1), s.AsDate(0));
    s.Close();
    QDate from = m_mvt.algus;
    const QDate first = palk.GetEsimesePerioodiAlgus();
    // Months before the person's first period don't earn an allowance, even if the year or the
    // opening date begins earlier.
    if (first.isValid() && firstOfMonth(first) > from) from = firstOfMonth(first);
    int months = 0;
    // Counts whole months back from the payment month, including both ends, and skips months in
    // which the person has no right to the allowance. Paid in May and counted from 15 March, this
    // visits May, April and March.
    for (QDate month = firstOfMonth(d); month >= firstOfMonth(from); month = month.addMonths(-1)) {
        double ignored = 0;
        if (k.GetIsikuMaxMvTulu(person, &ignored, month)) ++months;
    }
    // The opening sum reduces what counts as used. With 100 used and an opening sum of 300, u
    // becomes -200: teisteKasutatud is held at 0, as nothing can be given back, but
    // AastaMaksuvabaTulu receives the signed -200.
    u -= a;
    teisteKasutatud = u < 0 ? 0 : u;
    return AastaMaksuvabaTulu(months, m, u);
}

// --- the tax run ------------------------------------------------------------------------------

QList<TdmPalgaOrder::TTsdSumma> TdmPalgaOrder::tasudTsdJaMl(const QStringList &mlKoodid)
{
    // The map keeps the codes sorted, so the rows come out grouped by TSD code. The tax loops
    // depend on this, because they start a new code whenever it differs from the previous row's.
    QMap<QString, double> byTsd;
    db::DataSet &r = quPalgaOrdRead;
    for (r.First(); !r.Eof(); r.Next()) {
        const QString tsd
            = m_tsdKood.value(r.FieldByName(QStringLiteral("TOOTASU_LIIGID_KOOD"))->AsString().trimmed());
        // Pay whose kind has no TSD code is left out of the tax run.
        if (tsd.isEmpty()) continue;
        byTsd[tsd] += r.FieldByName(QStringLiteral("SUM_VAL"))->AsFloat();
    }
    QList<TTsdSumma> rows;
    for (auto it = byTsd.cbegin(); it != byTsd.cend(); ++it) {
        const QStringList linked = m_tsdMl.value(it.key());
        // Each linked tax gets a row with the code's full sum: pay of 800 under a code with two
        // taxes gives two rows of 800, so these rows must not be added up. Within a code they
        // follow the order of mlKoodid.
        for (const QString &ml : mlKoodid)
            if (linked.contains(ml)) rows << TTsdSumma { it.key(), ml, add4(0, it.value()) };
    }
    return rows;
}

// Finds or adds the code's result row. The reference points into m_tasudTsd and must not be kept
// across another call, which may append and move the rows.
TdmPalgaOrder::TTasuTsdRida &TdmPalgaOrder::tasuTsdRida(const QString &tsd)
{
    for (TTasuTsdRida &r : m_tasudTsd)
        if (r.tsd == tsd) return r;
    m_tasudTsd << TTasuTsdRida { tsd };
    return m_tasudTsd.last();
}

void TdmPalgaOrder::setMaksuLiik(const QString &ml)
{
    // When the next code has the same tax the remembered history stays valid, since it covers
    // other orders only. A new tax must drop all of it, or its formulas would read the previous
    // tax's sums.
    if (ml == m_arv.ml) return;
    TArvutus &a = m_arv;
    a.ml = ml;
    a.mlBrutoKuus = -1;
    a.kuuLaetud = a.perLaetud = false;
    a.tmAlus = a.tmSoodustus = a.tmMaks = -1;
}

void TdmPalgaOrder::lisaMaks(
    QList<TMaksuRida> &rows, const QString &tsd, const QString &ml, double x, double b, double a)
{
    // Rows are unique by tax and TSD code, and repeated calls add to them. The onAlus and
    // onSoodustus flags tell an amount that was set from one that never came up.
    TMaksuRida *row = nullptr;
    for (TMaksuRida &r : rows)
        if (r.ml == ml && r.tsd == tsd) row = &r;
    if (!row) {
        rows << TMaksuRida { tsd, ml };
        row = &rows.last();
    }
    row->summa = add4(row->summa, x);
    if (b != 0) {
        row->alus = add4(row->alus, b);
        row->onAlus = true;
    }
    if (a != 0) {
        row->soodustus = add4(row->soodustus, a);
        row->onSoodustus = true;
    }
}

// The base the step starts from (m_arv.baas), the base left as withheld
// taxes come off (m_arv.baasJaak, the current base of the TSD code).
void TdmPalgaOrder::maksuSamm(const TMaksuLiik &liik, const QString &tsd)
{
    TArvutus &a = m_arv;
    const QString maar = liik.maarValem.trimmed();
    // Consecutive taxes with the same rate formula share one evaluated rate.
    if (maar != a.maarValem) {
        a.maarValem = maar;
        a.maar.reset();
    }
    // Base, relief and tax are evaluated in this order because each formula may name the ones
    // before it. Clearing both to -1 first keeps the previous tax's amounts from showing, and a
    // blank formula leaves its name not found.
    a.alusSum = a.soodustSum = -1;
    double b = 0, s = 0;
    if (!liik.alusValem.trimmed().isEmpty()) {
        b = valem(liik.alusValem);
        a.alusSum = b;
    }
    if (!liik.soodustValem.trimmed().isEmpty()) {
        s = valem(liik.soodustValem);
        a.soodustSum = s;
    }
    const double x = valem(liik.maksuValem);
    if (x == 0 && b == 0 && s == 0) return;
    // The step is recorded twice: under an empty code for the order's total per tax, which oma
    // reads, and under its own code for the report rows. This comes after the formulas, so a
    // formula does not see its own step in the history.
    lisaMaks(m_maksud, QString(), liik.kood, x, b, s);
    lisaMaks(m_maksudTsd, tsd, liik.kood, x, b, s);
    // A withheld tax comes off what the following taxes of this code have left. One that is not
    // withheld leaves the remaining base alone.
    if (liik.peetakseKinni >= 1) a.baasJaak -= x;
}

double TdmPalgaOrder::ArvutaMaksudAastaMvt(double &kinnipeetud, double &mitteKinnipeetud)
{
    kinnipeetud = mitteKinnipeetud = 0;
    TArvutus &a = m_arv;
    const QList<TMaksuLiik> liigid = loadMaksuLiigid();
    const double bruto = a.bruto, brutoEnne = a.brutoEnne;
    m_jarelMvt = a.mvt;
    m_kasutatudMvt = 0;
    // The deductions before tax are spread over the codes in proportion. With 950 left of 1000 the
    // factor is 0.95, and a code with pay of 400 starts from a base of 380. With no gross the
    // factor is 1, which avoids dividing by zero.
    const double r = bruto != 0 ? brutoEnne / bruto : 1;
    QStringList codes;
    for (const TMaksuLiik &l : liigid)
        codes << l.kood;
    QString prevTsd;
    int prevEnne = -1;
    bool negFirst = true;
    double g = 0;
    for (const TTsdSumma &row : tasudTsdJaMl(codes)) {
        if (row.tsd != prevTsd) {
            prevTsd = row.tsd;
            g = row.summa;
            // While a code is worked on, bruto and brutoEnne hold that code's figures so that its
            // formulas see them; the order's own are put back after the loop.
            a.baasJaak = g * r;
            a.baas = g * r;
            a.bruto = g;
            a.brutoEnne = g * r;
            // Makes the next test fire again, so that each code can take its own part of the
            // allowance.
            prevEnne = -1;
        }
        setMaksuLiik(row.ml);
        TTasuTsdRida &tsdRow = tasuTsdRida(row.tsd);
        if (tsdRow.summa == 0 && !tsdRow.onMvt && !tsdRow.onTmvAlus) tsdRow.summa = add4(0, g * r);
        const auto liik = std::find_if(
            liigid.cbegin(), liigid.cend(), [&](const TMaksuLiik &l) { return l.kood == row.ml; });
        // The allowance is taken when the kinds pass over to enneMvt 0. This relies on a code's
        // kinds with enneMvt 0 standing together in the list; if another kind came between them,
        // the allowance would be taken a second time.
        if (liik->enneMvt != prevEnne) {
            prevEnne = liik->enneMvt;
            if (liik->enneMvt == 0) {
                // By now withheld taxes that come before the tax-free income are off the base.
                const double cur = a.baasJaak;
                a.tmvAlus = cur;
                const double v = valem(m_tmvValem.value(row.tsd));
                if (v != 0) {
                    tsdRow.tmvAlus = add4(tsdRow.tmvAlus, cur);
                    tsdRow.onTmvAlus = true;
                }
                double x = v, mvt = 0;
                if (x >= 0) {
                    // The code gets the smallest of its formula result, its remaining base and
                    // what is left of the allowance. A result of 500 on a base of 300 with 250
                    // left gives 250 and leaves nothing for later codes.
                    x = std::min(x, cur);
                    mvt = std::min(x, m_jarelMvt);
                } else {
                    x = std::max(x, cur);
                    // A negative result returns allowance used before. Say -200 is corrected, the
                    // base is also -200, earlier pay was 1000 and earlier allowance 400: share is
                    // 0.2, y is 80, and mvt becomes -80. The base goes to -120 and the allowance
                    // left grows by 80.
                    double share = 1;
                    if (negFirst && m_mvt.algus.isValid()) {
                        const double G = SumTasudSamasKuus(row.ml, m_mvt.algus);
                        if (G > 0 && G > g) share = std::min(std::fabs(g / G), 1.0);
                    }
                    // Just the first negative code is scaled by its share of earlier pay. Later
                    // ones take the full earlier allowance, lowered by what has already been
                    // returned through m_kasutatudMvt.
                    negFirst = false;
                    const double y = a.teisteMvt * share + m_kasutatudMvt;
                    mvt = y > 0 ? -std::min(-x, y) : 0;
                }
                a.mvt = mvt;
                m_jarelMvt -= mvt;
                m_kasutatudMvt += mvt;
                a.baasJaak -= mvt;
                tsdRow.mvt = add4(tsdRow.mvt, mvt);
                tsdRow.onMvt = true;
                // The taxes after the allowance start from the base that is left once it is taken
                // off.
                a.baas = a.baasJaak;
            }
        }
        maksuSamm(*liik, row.tsd);
    }
    a.bruto = bruto;
    a.brutoEnne = brutoEnne;
    return lopeta(kinnipeetud, mitteKinnipeetud);
}

void TdmPalgaOrder::voteKuu(const QDate &kuu)
{
    // Writing the row claims the person's month until this transaction ends. Sharing the month
    // reads the other orders' rows, and two orders calculated at once would not see each other's
    // and could both give out the same allowance.
    db::SqlStatement &s = stmt(
        QStringLiteral("update or insert into PALGAORDERI_KUU_MVT (I_K_ID, KUU, PALGAORDERI_NR) values "
                       "(:I_K_ID, :KUU, :NR) matching (I_K_ID, KUU)"));
    s.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(GetIsikId());
    s.ParamByName(QStringLiteral("KUU")).setAsDate(kuu);
    s.ParamByName(QStringLiteral("NR")).setAsInteger(headInt("PALGAORDERI_NR"));
    try {
        s.ExecQuery();
        s.Close();
    } catch (const db::DbError &) {
        // The row is held by the transaction of another order of the
        // person and month that is being computed or changed right now.
        throw EAppError(fillOrderText(
            _(QStringLiteral("Isiku %s maksuvaba tulu kuus %s arvestab praegu teine palgaorder: "
                             "salvestage või katkestage see ja arvutage uuesti")),
            { Konstandid().IsikuNimi(GetIsikId()), kuu.toString(QStringLiteral("MM.yyyy")) }));
    }
}

double TdmPalgaOrder::ArvutaMaksudKuuMvt(double &kinnipeetud, double &mitteKinnipeetud)
{
    kinnipeetud = mitteKinnipeetud = 0;
    TArvutus &a = m_arv;
    const QList<TMaksuLiik> liigid = loadMaksuLiigid();
    const double bruto = a.bruto, brutoEnne = a.brutoEnne;
    // Saved before the passes, since kuuMvtParast overwrites a.mvt with each code's share.
    const double available = a.mvt;
    m_kasutatudMvt = 0;
    QStringList after;
    for (const TMaksuLiik &l : liigid)
        if (l.enneMvt < 1) after << l.kood;
    // Three passes, because the month's allowance depends on the bases of all codes: first the
    // taxes before it, then the sharing, then the taxes after it. If there is nothing to share the
    // middle pass is skipped, and with it the claim on the month.
    kuuMvtEnne(liigid, bruto != 0 ? brutoEnne / bruto : 1);
    if (available != 0 && !after.isEmpty()) jagaKuuMvt(available, after);
    kuuMvtParast(liigid, after);
    a.bruto = bruto;
    a.brutoEnne = brutoEnne;
    return lopeta(kinnipeetud, mitteKinnipeetud);
}

// Pass one: the kinds before the tax-free income, and each code's base of
// the tax-free minimum.
void TdmPalgaOrder::kuuMvtEnne(const QList<TMaksuLiik> &liigid, double r)
{
    TArvutus &a = m_arv;
    QStringList codes;
    for (const TMaksuLiik &l : liigid)
        codes << l.kood;
    QString prevTsd;
    int prevEnne = -1;
    double g = 0;
    for (const TTsdSumma &row : tasudTsdJaMl(codes)) {
        if (row.tsd != prevTsd) {
            prevTsd = row.tsd;
            g = row.summa;
            a.baasJaak = a.baas = g * r;
            a.bruto = g;
            a.brutoEnne = g * r;
            prevEnne = -1;
        }
        setMaksuLiik(row.ml);
        TTasuTsdRida &tsdRow = tasuTsdRida(row.tsd);
        if (tsdRow.summa == 0 && !tsdRow.onTmvAlus) tsdRow.summa = add4(0, g * r);
        const auto liik = liikKoodiga(liigid, row.ml);
        if (liik->enneMvt != prevEnne) {
            prevEnne = liik->enneMvt;
            if (liik->enneMvt == 0) {
                // The formula of the minimum can read the remaining base as TMV_MIN_ALUS_SUMMA.
                // Its result, not that base, is stored in the row: jagaKuuMvt sums it for the
                // month, and kuuMvtParast takes it as the code's starting base.
                a.tmvAlus = a.baasJaak;
                const double v = valem(m_tmvValem.value(row.tsd));
                if (v != 0) {
                    tsdRow.tmvAlus = add4(tsdRow.tmvAlus, v);
                    tsdRow.onTmvAlus = true;
                }
            }
        }
        // Taxes after the allowance wait for kuuMvtParast, as the shares are not known yet.
        if (liik->enneMvt >= 1) maksuSamm(*liik, row.tsd);
    }
}

// The month's tax-free income, shared anew over the month's orders.
void TdmPalgaOrder::jagaKuuMvt(double available, const QStringList &after)
{
    const QDate d = headDate("MAKSE_KUUP");
    // Must come before the query below, so that the other orders' rows are read with the month
    // already claimed.
    voteKuu(firstOfMonth(d));
    db::MemTable &month = tamTmTasudTsd;
    // The fields are defined on the first use alone; the table is created anew for each
    // calculation and closed when the method ends.
    if (month.FieldDefs.empty()) {
        month.addField(QStringLiteral("TOOTASU_LIIGID_TSD_KOOD"), db::FieldType::String, 10);
        for (const char *f :
            { "BRUTO_SUMMA", "TMV_MIN_ALUS_SUMMA", "MAKSUVABA_TULU_VANA", "MAKSUVABA_TULU_UUS" })
            month.addField(QLatin1String(f), db::FieldType::Float);
        month.setSortFields(QStringLiteral("TOOTASU_LIIGID_TSD_KOOD"));
    }
    month.CreateDataSet();
    const auto closer = rtl::onScopeExit([&month] { month.Close(); });
    const auto field = [&month](const char *name) { return month.FieldByName(QLatin1String(name)); };
    // The code's row of the month, added as it first comes.
    const auto add = [&](const QString &tsd, double bruto, double tmvAlus, double vana) {
        if (month.Locate(QStringLiteral("TOOTASU_LIIGID_TSD_KOOD"), tsd)) {
            month.Edit();
        } else {
            month.Append();
            field("TOOTASU_LIIGID_TSD_KOOD")->setAsString(tsd);
            for (const char *f : { "BRUTO_SUMMA", "TMV_MIN_ALUS_SUMMA", "MAKSUVABA_TULU_VANA" })
                field(f)->setAsFloat(0);
        }
        field("BRUTO_SUMMA")->setAsFloat(field("BRUTO_SUMMA")->AsFloat() + bruto);
        field("TMV_MIN_ALUS_SUMMA")->setAsFloat(field("TMV_MIN_ALUS_SUMMA")->AsFloat() + tmvAlus);
        field("MAKSUVABA_TULU_VANA")->setAsFloat(field("MAKSUVABA_TULU_VANA")->AsFloat() + vana);
        month.Post();
    };
    // A code with no tax after the tax-free income could make no use of a share, so it stays out
    // of the month's totals.
    const auto hasAfter = [&](const QString &tsd) {
        for (const QString &ml : m_tsdMl.value(tsd))
            if (after.contains(ml)) return true;
        return false;
    };
    db::SqlStatement &s
        = stmt(QStringLiteral("select T.TOOTASU_LIIGID_TSD_KOOD, sum(T.SUM_VAL), sum(T.TMV_MIN_ALUS_SUMMA), "
                              "sum(T.MAKSUVABA_TULU) from PALGAORDERI_HEAD H join PALGAORDERI_TASUD_TSD T on "
                              "T.PALGAORDERI_HEAD_ID = H.PALGAORDERI_HEAD_ID + 0 where ")
            + OtherOrders + QStringLiteral(" and H.MAKSE_KUUP + 0 between :ALGUS and :KUNI group by 1"));
    s.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(GetIsikId());
    s.ParamByName(QStringLiteral("NR")).setAsInteger(headInt("PALGAORDERI_NR"));
    s.ParamByName(QStringLiteral("ALGUS")).setAsDate(m_mvt.algus);
    // Runs to the end of the month and takes later orders as well: the allowance is settled for
    // the month, whichever order is calculated last.
    s.ParamByName(QStringLiteral("KUNI")).setAsDate(lastOfMonth(d));
    for (s.ExecQuery(); !s.Eof(); s.Next()) {
        const QString tsd = s.AsString(0).trimmed();
        if (hasAfter(tsd)) add(tsd, s.AsFloat(1), s.AsFloat(2), s.AsFloat(3));
    }
    s.Close();
    // This order's own rows, which only its transaction holds.
    for (const TTasuTsdRida &own : m_tasudTsd)
        if (hasAfter(own.tsd)) add(own.tsd, own.summa, own.tmvAlus, 0);
    QList<TKuuMvtRida> rows;
    for (month.First(); !month.Eof(); month.Next())
        rows << TKuuMvtRida { field("TOOTASU_LIIGID_TSD_KOOD")->AsString().trimmed(),
            field("BRUTO_SUMMA")->AsFloat(), field("TMV_MIN_ALUS_SUMMA")->AsFloat(),
            field("MAKSUVABA_TULU_VANA")->AsFloat(), 0 };
    // The month's total pay S and total base T decide how much allowance the month carries, E,
    // which is then divided over the codes in the Uus field of the rows.
    double S = 0, T = 0;
    for (const TKuuMvtRida &m : rows) {
        S += m.Bruto;
        T += m.TmvAlus;
    }
    TKuuMvtPiirid piirid = m_mvt.piirid;
    piirid.Saadaval = available;
    const double E = KuuMaksuvabaTulu(piirid, S, T, GetIsikId(), d);
    JaotaKuuMaksuvabaTulu(E, T, rows);
    for (const TKuuMvtRida &m : rows) {
        month.Locate(QStringLiteral("TOOTASU_LIIGID_TSD_KOOD"), m.TsdKood);
        month.Edit();
        field("MAKSUVABA_TULU_UUS")->setAsFloat(m.Uus);
        month.Post();
    }
    for (month.First(); !month.Eof(); month.Next()) {
        const double uus = field("MAKSUVABA_TULU_UUS")->AsFloat();
        const double vana = field("MAKSUVABA_TULU_VANA")->AsFloat();
        // This order takes the difference between the new share and what other orders gave. A new
        // share of 500 against 400 gives it 100; a new share of 300 gives it -100. The tolerance
        // keeps rounding remainders from creating rows.
        if (std::fabs(uus - vana) <= 0.0001) continue;
        // The code may occur only in other orders of the month. A row with no pay is then added
        // here, so that its correction is still carried by this order.
        TTasuTsdRida &own = tasuTsdRida(field("TOOTASU_LIIGID_TSD_KOOD")->AsString().trimmed());
        own.mvt = add4(0, uus - vana);
        own.onMvt = true;
    }
}

// Pass two: the kinds after the tax-free income, on what each code has
// left after its share.
void TdmPalgaOrder::kuuMvtParast(const QList<TMaksuLiik> &liigid, const QStringList &after)
{
    TArvutus &a = m_arv;
    // The sharing may have appended rows for codes out of turn, so they are put back in code order
    // before the taxes are run.
    std::sort(m_tasudTsd.begin(), m_tasudTsd.end(),
        [](const TTasuTsdRida &x, const TTasuTsdRida &y) { return x.tsd < y.tsd; });
    const QList<TTasuTsdRida> own = m_tasudTsd;
    for (const TTasuTsdRida &t : own) {
        const QStringList linked = m_tsdMl.value(t.tsd);
        bool given = false;
        for (const QString &ml : after) {
            if (!linked.contains(ml)) continue;
            if (!given) {
                // Set up once per code, at its first tax after the allowance. A base of 900 with a
                // share of 300 leaves 600 to tax. A code present only in other orders has base 0,
                // and a share of -100 leaves 100, so the returned allowance is taxed here. The
                // code's sum already has its part of the deductions before tax taken off.
                a.bruto = a.brutoEnne = t.summa;
                a.baasJaak = t.tmvAlus;
                const double x = t.mvt;
                a.mvt = x;
                m_kasutatudMvt += x;
                a.baasJaak -= x;
                a.baas = a.baasJaak;
                given = true;
            }
            setMaksuLiik(ml);
            maksuSamm(*liikKoodiga(liigid, ml), t.tsd);
        }
    }
}

double TdmPalgaOrder::lopeta(double &kinnipeetud, double &mitteKinnipeetud)
{
    TArvutus &a = m_arv;
    // Ends the tax stage: with ml empty the tax variables are no longer answered from m_arv when
    // the deductions after tax run their formulas.
    a.ml.clear();
    a.maarValem.clear();
    a.maar.reset();
    a.alusSum = a.soodustSum = a.mlBrutoKuus = -1;
    a.kuuLaetud = a.perLaetud = false;
    a.tmAlus = a.tmSoodustus = a.tmMaks = -1;
    // The rows by TSD code are rounded on their own and the totals per tax further down from their
    // unrounded sums, so the two need not agree to the last digit.
    if (!m_maksudTsd.isEmpty() && TsdMaksudYmardatakse(headDate("MAKSE_KUUP")))
        for (TMaksuRida &r : m_maksudTsd)
            r.summa = RoundMoney(r.summa);
    double total = 0;
    const QDate dokKuup = headDate("DOK_KUUP");
    const QString currency = GetValKood();
    for (TMaksuRida &r : m_maksud) {
        const auto liik = std::find_if(
            m_liigid.cbegin(), m_liigid.cend(), [&](const TMaksuLiik &l) { return l.kood == r.ml; });
        if (liik == m_liigid.cend()) continue;
        const int kind = MaksuYmardamiseLiik(liik->ymarda, dokKuup, currency);
        // The exchange rate is looked up for rounding kind 2 alone. If it cannot be had the
        // calculation goes on with 0 instead of failing, and YmardaMaks receives that 0.
        double f = 0;
        if (kind == 2) {
            try {
                f = dm.Rates->GetCrossRate(
                    dm.CompanyCode.trimmed(), currency, dokKuup, dm.GetBaseCurrency(dokKuup));
            } catch (const std::exception &) {
                f = 0;
            }
        }
        r.summa = YmardaMaks(r.summa, kind, f);
        // The split is made on the rounded sums, so the net pay in arvuta agrees with the tax
        // rows.
        if (liik->peetakseKinni >= 1)
            kinnipeetud += r.summa;
        else
            mitteKinnipeetud += r.summa;
        total += r.summa;
    }
    // Until now a.mvt held the last code's share; from here MAKSUVABA_TULU means what the whole
    // order used.
    a.mvt = m_kasutatudMvt;
    return total;
}
