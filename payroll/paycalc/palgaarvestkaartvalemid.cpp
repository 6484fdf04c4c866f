/*
 * Reads a period's pay packages, formulas, done work units and working-time totals in one pass and
 * then answers for single persons from memory. Loe fills the four containers and remembers the
 * period and dates it was given; Katab compares a card with those, and the other getters do not
 * repeat that check. Valemid joins a person's packages to the formulas of each, drops what Kehtib
 * refuses and sorts the rest by EnneKui. TooYhikud and TooAegKokku look up what Loe stored, so Loe
 * has to run before them.
 */
#include "payroll/paycalc/palgaarvestkaartvalemid.h"

#include "common/finders/filtertext.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <algorithm>
#include <tuple>

// Named apart: the folder's sources are compiled together.
namespace palgaarvestkaartvalemid
{
namespace
{

QDate dateOrNull(const db::SqlStatement &q, int i)
{
    return q.IsNull(i) ? QDate() : q.AsDate(i);
}

std::optional<int> intOrNone(const db::SqlStatement &q, int i)
{
    return q.IsNull(i) ? std::nullopt : std::optional<int>(q.AsInteger(i));
}

// A missing date sorts first, as the server sorts NULL in an ascending
// order.
auto dateKey(const QDate &d)
{
    // The flag is compared before the day number, and false is less than true, so a missing date
    // comes before even a day with a negative Julian number.
    return std::make_pair(d.isValid(), d.isValid() ? d.toJulianDay() : 0);
}

} // namespace
} // namespace palgaarvestkaartvalemid

using namespace palgaarvestkaartvalemid;

// The order here fixes the index of each value in the rows that TooAegKokku returns:
// TA_KOKKU_TUNDE is at 0, TG_KOKKU_TUNDE at 1.
const char *const TooAegKokkuVeerud
    = "TA_KOKKU_TUNDE, TG_KOKKU_TUNDE, TG_NORM_TUNDE, TA_YLE_TUNDE, TA_PYHAD_TUNDE, TA_PUHKEP_TUNDE,\n"
      "  TA_OO_TUNDE, TA_OHTU_TUNDE, TA_PAEV_TUNDE, TA_YLE_TUNDE_TASUDA, TA_YLE_T_TYHIST, TA_YLE_T_AJA_KOMP";

bool TPerioodiValemid::EnneKui(const TPaketiValem &a, const TPaketiValem &b)
{
    // Tuples compare from the left, and a later key counts only when all before it are equal. Two
    // packages with the same dates are thus parted by paketId before the formulas' own dates are
    // looked at.
    return std::make_tuple(dateKey(a.pakettAlates), dateKey(a.pakettKuni), a.paketId, dateKey(a.alates),
               dateKey(a.kuni), a.valemId)
        < std::make_tuple(dateKey(b.pakettAlates), dateKey(b.pakettKuni), b.paketId, dateKey(b.alates),
            dateKey(b.kuni), b.valemId);
}

bool TPerioodiValemid::Kehtib(const TPaketiValem &v, const QDate &algus, const QDate &lopp)
{
    // A comparison with a missing card date is no day at all, as on the server.
    if (!algus.isValid() || !lopp.isValid()) return false;
    // Both ends count as days inside. For a card of 1 to 31 March a range starting on 31 March
    // passes, and one that ended on 28 February does not. A missing start fails, a missing end is
    // open.
    const auto inDays = [&](const QDate &from, const QDate &to) {
        return from.isValid() && from <= lopp && (!to.isValid() || to >= algus);
    };
    return inDays(v.pakettAlates, v.pakettKuni) && inDays(v.alates, v.kuni);
}

void TPerioodiValemid::Loe(db::Transaction &t, int periodId, const QDate &algus, const QDate &lopp)
{
    m_periodId = periodId;
    m_algus = algus;
    m_lopp = lopp;
    // Everything from an earlier call is dropped first, since the loops below append to the lists
    // and would otherwise mix two periods.
    m_paketid.clear();
    m_valemid.clear();
    m_yhikud.clear();
    m_tooajad.clear();
    t.ensureStarted();
    db::SqlStatement q(&t);
    q.setSQL(QStringLiteral("select I_K_ID, ") + QLatin1String(TooAegKokkuVeerud)
        + QStringLiteral("\nfrom TOOAEG_KOKKU where P_PER_ID = :P_PER_ID"));
    q.ParamByName(QStringLiteral("P_PER_ID")).setAsInteger(periodId);
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        // Column 0 is the person's key and stays out of the row, so column 1 goes to index 0 and
        // the row matches TooAegKokkuVeerud.
        db::Row row(size_t(q.FieldCount() - 1));
        for (int i = 1; i < q.FieldCount(); ++i)
            row[size_t(i - 1)] = q.Value(i);
        m_tooajad.insert(q.AsInteger(0), std::move(row));
    }
    q.Close();

    // The dates are those of the whole run, wider than a card's may be; Valemid narrows the
    // packages to the card later. No order is asked for, because Valemid sorts.
    q.setSQL(
        QStringLiteral("select I_K_ID, PALGA_PAKETID_ID, KEHTIB_ALATES, KEHTIB_KUNI, ISIKU_PALGA_ASTE from "
                       "ISIKU_PALGAPAKETT\n"
                       "where KEHTIB_ALATES <= :LOPP and (KEHTIB_KUNI is null or KEHTIB_KUNI >= :ALGUS)"));
    q.ParamByName(QStringLiteral("ALGUS")).setAsDate(algus);
    q.ParamByName(QStringLiteral("LOPP")).setAsDate(lopp);
    for (q.ExecQuery(); !q.Eof(); q.Next())
        m_paketid[q.AsInteger(0)].push_back({ q.AsInteger(1), dateOrNull(q, 2), dateOrNull(q, 3),
            q.IsNull(4) ? std::nullopt : std::optional<double>(q.AsFloat(4)) });
    q.Close();

    // Formulas are read per package without joining persons, so a package shared by many people is
    // held once. Its person's part stays empty until Valemid fills it in a copy.
    q.setSQL(QStringLiteral("select PALGA_PAKETID_ID, PALGA_VALEMID_ID, PALGA_VALEMID_NIMI, VALEM, "
                            "TOOTASU_LIIGID_KOOD, VAL_KOOD,\n"
                            "  KEHTIV_ALATES, KEHTIV_KUNI, SOBIVAD_TOOYHIKUD, SELGITUS_AK_REAL, "
                            "VALEMI_RAKEND_TING, KOGUSE_VALEM,\n"
                            "  TOOYHIKUD_AK_REALE\n"
                            "from PALGA_VALEMID where KEHTIV_ALATES <= :LOPP and (KEHTIV_KUNI is null or "
                            "KEHTIV_KUNI >= :ALGUS)"));
    q.ParamByName(QStringLiteral("ALGUS")).setAsDate(algus);
    q.ParamByName(QStringLiteral("LOPP")).setAsDate(lopp);
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        TPaketiValem v;
        v.paketId = q.AsInteger(0);
        v.valemId = q.AsInteger(1);
        v.nimi = q.AsString(2).trimmed();
        v.valem = q.AsString(3).trimmed();
        v.tasuliik = q.AsString(4).trimmed();
        v.valKood = q.AsString(5).trimmed();
        v.alates = dateOrNull(q, 6);
        v.kuni = dateOrNull(q, 7);
        v.sobivadTooyhikud = q.AsString(8).trimmed();
        v.selgitus = q.AsString(9).trimmed();
        v.tingimus = q.AsString(10).trimmed();
        v.kogusValem = q.AsString(11).trimmed();
        v.tooyhikudReale = !q.IsNull(12) && q.AsInteger(12) > 0;
        m_valemid[v.paketId].push_back(v);
    }
    q.Close();

    // The units of each filter the formulas name, for the whole staff at once.
    for (auto it = m_valemid.cbegin(); it != m_valemid.cend(); ++it)
        for (const TPaketiValem &v : *it) {
            if (v.sobivadTooyhikud.isEmpty()) continue;
            // A filter is known by its text and its unit flag together: the same text with the
            // other flag is grouped differently and needs a query of its own.
            if (std::any_of(m_yhikud.cbegin(), m_yhikud.cend(), [&](const TYhikuFilter &y) {
                    return y.sobivad == v.sobivadTooyhikud && y.yhikuti == v.tooyhikudReale;
                }))
                continue;
            TYhikuFilter y { v.sobivadTooyhikud, v.tooyhikudReale, {} };
            QString filter;
            try {
                // A throw here leaves the filter out of m_yhikud, so TooYhikud answers nullptr for
                // it and not an empty list.
                filter = FilterTextToSQL(y.sobivad, QStringLiteral("TOO_YHIK_KOOD || ''"), true, fvkText);
            } catch (const std::exception &) {
                // Left to the card, which reports the broken filter as its own error.
                continue;
            }
            const QString keys = QStringLiteral("I_K_ID, ")
                + (y.yhikuti ? QStringLiteral("TOO_YHIK_KOOD, ") : QString())
                + QStringLiteral("PROJEKT_ID, LEPING_ID, OBJKL_KOOD");
            // Without grouping by unit a typed null takes the place of column 1, so the column
            // numbers used below hold for both forms of the query.
            q.setSQL(QStringLiteral("select I_K_ID, ")
                + (y.yhikuti ? QStringLiteral("TOO_YHIK_KOOD") : QStringLiteral("cast(null as varchar(10))"))
                + QStringLiteral(", PROJEKT_ID, LEPING_ID, OBJKL_KOOD, sum(TTY_KOGUS)\n"
                                 "from TEHTUD_TOOYHIKUID where P_PER_ID = :P_PER_ID and (")
                + filter + QStringLiteral(")\ngroup by ") + keys + QStringLiteral("\norder by ") + keys);
            q.ParamByName(QStringLiteral("P_PER_ID")).setAsInteger(periodId);
            for (q.ExecQuery(); !q.Eof(); q.Next())
                y.isikud[q.AsInteger(0)].push_back({ q.IsNull(1) ? QVariant() : q.Value(1),
                    q.AsString(4).trimmed(), intOrNone(q, 2), intOrNone(q, 3), q.AsFloat(5) });
            q.Close();
            // Stored even when no row came back: a filter that was read but matched nothing must
            // differ from one that was not read.
            m_yhikud.push_back(std::move(y));
        }
}

bool TPerioodiValemid::Katab(int periodId, const QDate &algus, const QDate &lopp) const
{
    // For a run of 1 to 31 March, a card of 10 to 20 March is covered and one of 25 March to 5
    // April is not. The test for a positive key keeps an object before Loe, whose period is 0,
    // from matching a card without a period.
    return periodId > 0 && periodId == m_periodId && algus.isValid() && lopp.isValid() && algus >= m_algus
        && lopp <= m_lopp;
}

std::vector<TPaketiValem> TPerioodiValemid::Valemid(int isik, const QDate &algus, const QDate &lopp) const
{
    std::vector<TPaketiValem> out;
    const auto paketid = m_paketid.constFind(isik);
    if (paketid == m_paketid.constEnd()) return out;
    for (const TPakett &p : *paketid) {
        const auto valemid = m_valemid.constFind(p.paketId);
        if (valemid == m_valemid.constEnd()) continue;
        // Taken by value on purpose: the person's dates and grade go into the copy, and the shared
        // formula in m_valemid stays free of them.
        for (TPaketiValem v : *valemid) {
            v.pakettAlates = p.alates;
            v.pakettKuni = p.kuni;
            v.palgaAste = p.palgaAste;
            if (Kehtib(v, algus, lopp)) out.push_back(std::move(v));
        }
    }
    std::stable_sort(out.begin(), out.end(), &TPerioodiValemid::EnneKui);
    return out;
}

const std::vector<TTooYhikuGrupp> *TPerioodiValemid::TooYhikud(
    int isik, const QString &sobivad, bool yhikuti) const
{
    // One lasting empty list lets a person without units get a valid pointer. Other pointers lead
    // into m_yhikud and hold until the next Loe.
    static const std::vector<TTooYhikuGrupp> none;
    for (const TYhikuFilter &y : m_yhikud)
        if (y.sobivad == sobivad && y.yhikuti == yhikuti) {
            const auto it = y.isikud.constFind(isik);
            return it == y.isikud.constEnd() ? &none : &*it;
        }
    return nullptr;
}

std::vector<db::Row> TPerioodiValemid::TooAegKokku(int isik) const
{
    const auto it = m_tooajad.constFind(isik);
    if (it == m_tooajad.constEnd()) return {};
    return { *it };
}
