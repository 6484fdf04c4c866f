/*
 * Fills the journal amounts of statement rows from as few passes over KANDE_READ as possible, then
 * supplies names for their detail rows. RunJournalPass picks the rows that need a query and makes
 * sure the rates have been compared, because the pass reads that result when it is constructed.
 * The pass turns each row's filters into matchers, reads records aggregated by dimension, currency
 * and date bucket, and matches them in memory. Buckets are summed into phases, phases become
 * numbered values in the containers, and a grouped row adds its kept detail rows into its own
 * totals. LoadGroupNames works later from the group keys stored in those details.
 */
#include "common/statements/calcaruanne.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/referencecaches.h"
#include "common/finders/filtertext.h"
#include "common/shell/listbaas.h"
#include "common/statements/arucache.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>

namespace
{

// The journal fields that rows filter and group by.
enum JField {
    // The order is shared with kFields, which is indexed by these values. jfCount sizes the arrays
    // and also stands for "no field" in groupField.
    jfKonto,
    jfAllkonto,
    jfIsik,
    jfLeping,
    jfProjekt,
    jfValuuta,
    jfRahavoog,
    jfKmKood,
    jfRiik,
    jfPvk,
    jfTehPart,
    jfTegAla,
    jfAllikas,
    jfRvKood,
    jfOmakapit,
    jfObjkl,
    jfTegevusala,
    jfEmtak,
    jfCount
};

// The column name is pasted unquoted into the select list and the GROUP BY, so it must be a plain
// column of KANDE_READ. The number flag makes planOf build an integer matcher instead of a text
// one.
struct JFieldInfo {
    const char *column;
    bool number;
};

// One entry per JField, in the same order; a field added to the enum in another position would
// filter and group by the wrong column.
const JFieldInfo kFields[jfCount] = {
    { "KONTO_NR", false },
    { "ALLKONTO_NR", true },
    { "ISIK_ID", true },
    { "LEPING_ID", true },
    { "PROJEKT_ID", true },
    { "VAL_KOOD", false },
    { "RVK_ID", false },
    { "KM_KOOD", false },
    { "RIIGI_KOOD", false },
    { "PVK_KOOD", false },
    { "R_TEH_PART_KOOD", false },
    { "R_TEGEVUSALA_KOOD", false },
    { "R_ALLIKAS_KOOD", false },
    { "R_RAHAVOO_KOOD", false },
    { "OMAKAPIT_KOOD", false },
    { "OBJKL_KOOD", false },
    { "TEGEVUSALA_KOOD", false },
    { "EMTAK_KOOD", false },
};

// A row's dimension filters and the field each restricts; the text filter
// is apart, as rows already summed cannot be searched for a text.
struct JRowFilter {
    QString TAruMasterRida::*text;
    JField field;
};

// Both NeedsJournalQuery and planOf walk this table, so a filter listed here makes a row need a
// query and is also applied to it.
const JRowFilter kRowFilters[] = {
    { &TAruMasterRida::Konto, jfKonto },
    { &TAruMasterRida::Allkonto, jfAllkonto },
    { &TAruMasterRida::Isik, jfIsik },
    { &TAruMasterRida::Leping, jfLeping },
    { &TAruMasterRida::Projekt, jfProjekt },
    { &TAruMasterRida::Valuuta, jfValuuta },
    { &TAruMasterRida::Rahavoog, jfRahavoog },
    { &TAruMasterRida::KMKoodFilt, jfKmKood },
    { &TAruMasterRida::RiikFilt, jfRiik },
    { &TAruMasterRida::PVKlassFilt, jfPvk },
    { &TAruMasterRida::RRmtpTehPartFilt, jfTehPart },
    { &TAruMasterRida::RRmtpTegAlaFilt, jfTegAla },
    { &TAruMasterRida::RRmtpAllikasFilt, jfAllikas },
    { &TAruMasterRida::RRmtpRvKoodFilt, jfRvKood },
    { &TAruMasterRida::OmaKapitaliKlassFilt, jfOmakapit },
    { &TAruMasterRida::ObjKlassFilt, jfObjkl },
    { &TAruMasterRida::FirTegevusAlaFilt, jfTegevusala },
    { &TAruMasterRida::FirEMTAKFilt, jfEmtak },
};

// The field of a grouping kind 1 ... 19; kind 7 also groups by sub-account.
JField groupField(int kind)
{
    // Indexed directly by kind, with a filler at 0. Kind 7 repeats the account field, which shifts
    // the later ones by one: kind 8 gives jfRahavoog and kind 19 gives jfEmtak.
    static const JField fields[] = { jfCount, jfKonto, jfAllkonto, jfIsik, jfLeping, jfProjekt, jfValuuta,
        jfKonto, jfRahavoog, jfKmKood, jfRiik, jfPvk, jfTehPart, jfTegAla, jfAllikas, jfRvKood, jfOmakapit,
        jfObjkl, jfTegevusala, jfEmtak };
    return kind >= 1 && kind <= 19 ? fields[kind] : jfCount;
}

bool groupsById(int kind)
{
    // These are the kinds whose group field is a number column. Their key is kept in GroupId,
    // while the other kinds keep theirs in GroupCode; fillRow and LoadGroupNames must agree on
    // this.
    return kind >= 2 && kind <= 5;
}

// Amount bases and the phases of a run.
enum { bBPK, bTPK, bVal, bCount };
// Each phase is a running total of all rows before a limit: the start of the period or the day
// after its end, then the same two for the comparison period. Turnovers come from subtracting one
// phase from another.
enum { phPAS, phPLS, phVPAS, phVPLS, phCount };

// k of value -k for each basis: the balance values, then the turnovers.
struct JIndexes {
    // Opening, change and closing, the same three for the comparison period, then debits and
    // credits before and within each period.
    int alg, muut, lopp, vpAlg, vpMuut, vpLopp, dEnne, kEnne, dPer, kPer, dEnneVP, kEnneVP, dVPer, kVPer;
};
// Values 1 to 18 run in triples of opening, change and closing, so every change has k % 3 == 2 (2,
// 5, 8, 11, 14, 17). fillRow relies on that pattern to skip changes; 19 to 42 are debits and
// credits.
const JIndexes kIdx[bCount] = {
    { 1, 2, 3, 7, 8, 9, 19, 20, 21, 22, 31, 32, 33, 34 },
    { 4, 5, 6, 10, 11, 12, 23, 24, 25, 26, 35, 36, 37, 38 },
    { 13, 14, 15, 16, 17, 18, 27, 28, 29, 30, 39, 40, 41, 42 },
};

// The debit and credit sums of a row or group, per basis and phase, BPK
// already in the presentation currency.
struct JSums {
    double d[bCount][phCount] = {};
    double k[bCount][phCount] = {};
};

// What the pass has read for a set of journal rows: per currency of the
// books the raw debits and credits (converted later at the balance days),
// and the TPK and Val sums, each per date bucket.
struct JAcc {
    // BPK amounts stay apart by currency because one record can be converted at two rates, one for
    // each period's balance day.
    std::map<QString, std::vector<double>> raw; // currency → D, K per bucket
    std::vector<double> tpk, val; // D, K per bucket
};

// The journal values of a container from the sums, as the reading rules
// give them; bases switched off stay 0. The changes wait for the sign
// selection.
void readSums(TCalcContainer &c, const JSums &s, const bool on[bCount], bool vordlus, int vpClosePhase)
{
    // For example, debits 100 and credits 40 before the period, and 150 and 70 up to its end, give
    // opening 60, closing 80, debit turnover 50 and credit turnover 30.
    for (int b = 0; b < bCount; ++b) {
        if (!on[b]) continue;
        const JIndexes &x = kIdx[b];
        c.Journal(x.dEnne) = s.d[b][phPAS];
        c.Journal(x.kEnne) = s.k[b][phPAS];
        c.Journal(x.alg) = s.d[b][phPAS] - s.k[b][phPAS];
        c.Journal(x.lopp) = s.d[b][phPLS] - s.k[b][phPLS];
        c.Journal(x.dPer) = s.d[b][phPLS] - s.d[b][phPAS];
        c.Journal(x.kPer) = s.k[b][phPLS] - s.k[b][phPAS];
        if (!vordlus) continue;
        c.Journal(x.dEnneVP) = s.d[b][phVPAS];
        c.Journal(x.kEnneVP) = s.k[b][phVPAS];
        c.Journal(x.vpAlg) = s.d[b][phVPAS] - s.k[b][phVPAS];
        // The closing phase is passed in because it may be phPAS, when the comparison period ends
        // right where the main period begins and the rates agree.
        c.Journal(x.vpLopp) = s.d[b][vpClosePhase] - s.k[b][vpClosePhase];
        c.Journal(x.dVPer) = s.d[b][vpClosePhase] - s.d[b][phVPAS];
        c.Journal(x.kVPer) = s.k[b][vpClosePhase] - s.k[b][phVPAS];
    }
}

void computeChanges(TCalcContainer &c)
{
    // Runs over all bases, and must come after the opening and closing values are final, since it
    // only subtracts what is stored.
    for (const JIndexes &x : kIdx) {
        c.Journal(x.muut) = c.Journal(x.lopp) - c.Journal(x.alg);
        c.Journal(x.vpMuut) = c.Journal(x.vpLopp) - c.Journal(x.vpAlg);
    }
}

// 0 lets everything through, 1 only positive and 2 only negative values; a zero therefore passes
// only under 0.
bool passesSign(double value, int eelmiselt)
{
    return eelmiselt == 0 || (eelmiselt == 1 && value > 0) || (eelmiselt == 2 && value < 0);
}

// A group value in the order the detail rows take: none first, numbers by
// value, texts as the database orders them.
int compareGroupValue(const QVariant &a, const QVariant &b)
{
    // Two missing values compare equal, so records without a value share one group, and that group
    // sorts before the rest.
    const bool an = a.isNull() || !a.isValid(), bn = b.isNull() || !b.isValid();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    // One text operand is enough to compare both as texts; integers are compared as such, so 9
    // comes before 10.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return TFilterMatcher::CompareSqlText(a.toString(), b.toString());
    const qint64 x = a.toLongLong(), y = b.toLongLong();
    return x < y ? -1 : (x > y ? 1 : 0);
}

struct JGroupKey {
    QVariant a, b;
};

// The map ordered by this produces the detail rows, so the comparison decides both which records
// share a detail row and the order of the rows.
struct JGroupLess {
    bool operator()(const JGroupKey &x, const JGroupKey &y) const
    {
        const int c = compareGroupValue(x.a, y.a);
        // The second value matters only for kind 7. Other kinds leave it invalid in every key, so
        // it always compares equal there.
        return c != 0 ? c < 0 : compareGroupValue(x.b, y.b) < 0;
    }
};

// Returns a condition starting with AND, or an empty text when nothing is restricted, and appends
// to bound the parameters the caller must set once the statement has its SQL.
QString rangeCondition(const QString &column, const TCalcRange &r, const QString &param,
    QList<std::pair<QString, QString>> &bound)
{
    // Asking for rows without a value takes precedence over any ends given and binds no parameter.
    if (r.AinultMaaramata) return QStringLiteral("AND ") + column + QStringLiteral(" IS NULL");
    const QString from = param + QStringLiteral("_A"), until = param + QStringLiteral("_K");
    // Compared as the texts typed: a number column converts them as it
    // would a quoted literal.
    if (!r.Alates.isEmpty() && !r.Kuni.isEmpty()) {
        bound << std::pair { from, r.Alates } << std::pair { until, r.Kuni };
        return QStringLiteral("AND (%1 >= %2 AND %1 <= %3)")
            .arg(column, SqlTextParam(from, r.Alates), SqlTextParam(until, r.Kuni));
    }
    // A lower end alone selects exactly that value, whereas an upper end alone, below, selects
    // everything up to it.
    if (!r.Alates.isEmpty()) {
        bound << std::pair { from, r.Alates };
        return QStringLiteral("AND (%1 = %2)").arg(column, SqlTextParam(from, r.Alates));
    }
    if (!r.Kuni.isEmpty()) {
        bound << std::pair { until, r.Kuni };
        return QStringLiteral("AND (%1 <= %2)").arg(column, SqlTextParam(until, r.Kuni));
    }
    return QString();
}

} // namespace

// --- what a row asks of the journal -------------------------------------------

namespace
{

// The text a row's explanations must contain: a stored text enclosed in
// apostrophes is delimited by them, a doubled one inside standing for one.
QString textFilterValue(const QString &stored)
{
    // Trimming serves only to recognise the apostrophes. Stored 'O''Neill' gives O'Neill, blanks
    // inside the apostrophes survive, and a text without them is returned untrimmed. The size
    // check keeps a lone apostrophe from counting as both delimiters.
    const QString t = stored.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')))
        return t.mid(1, t.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return stored;
}

// The amount bases a row reads: what its formulas name, and for a grouped row
// what its detail rows show.
void amountBases(const TCalcAruMasterRida &row, bool valuutaDet, bool &bpk, bool &tpk, bool &val)
{
    // A grouped row reads BPK and TPK even if no formula names them, and Val only when currency
    // detail is asked for.
    const bool grouped = row.GRAlus >= 1 && row.GRAlus <= 19;
    bpk = tpk = grouped;
    val = grouped && valuutaDet;
    const QStringList &names = CalcValueNames();
    for (int i = 1; i <= TAruMasterRida::SumCount && !(bpk && tpk && val); ++i) {
        const QString text = row.Sum(i).trimmed();
        // Cells that are blank or start with an apostrophe are not searched for value names;
        // NeedsJournalQuery skips the same cells.
        if (text.isEmpty() || text.startsWith(QLatin1Char('\''))) continue;
        for (int k = 1; k <= CalcValueCount; ++k) {
            // This is a plain substring search, so a value name contained in a longer one matches
            // as well. The effect is at most an extra basis being read. Names are indexed from 1,
            // like the values.
            if (!text.contains(names[k])) continue;
            bpk = bpk || names[k].contains(QLatin1String("BPK"));
            tpk = tpk || names[k].contains(QLatin1String("TPK"));
            val = val || names[k].contains(QLatin1String("Val"));
        }
    }
}

} // namespace

bool TCalcAruMasterRida::NeedsJournalQuery() const
{
    // A row needs the pass only if some formula names a journal value and it also has a text or
    // dimension filter; grouping alone is not enough.
    if (OnVeerutiitel) return false;
    const QStringList &names = CalcValueNames();
    bool named = false;
    for (int i = 1; i <= SumCount && !named; ++i) {
        const QString text = Sum(i).trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('\''))) continue;
        for (int k = 1; k <= CalcValueCount && !named; ++k)
            named = text.contains(names[k]);
    }
    if (!named) return false;
    // A blank filter restricts nothing: it counts as none.
    if (!Tekst.trimmed().isEmpty()) return true;
    for (const JRowFilter &f : kRowFilters)
        if (!(this->*f.text).trimmed().isEmpty()) return true;
    return false;
}

// --- the pass --------------------------------------------------------------------

namespace
{

// One row of a pass: its matchers and the bases it reads.
struct JRowPlan {
    // Points to the caller's row without owning it. A record belongs to the row only if all
    // matchers accept it.
    TCalcAruMasterRida *row = nullptr;
    std::vector<std::pair<JField, TFilterMatcher>> matchers;
    bool on[bCount] = {};
};

// One record of the aggregate: the dimension values, the currency of the
// books, the date bucket, the day of rows kept in another currency than the
// presentation's (they are converted at their own day's rate), and the sums.
struct JRecord {
    // Indexed by JField, but only the fields selected by the statement are filled; the others stay
    // invalid.
    std::array<QVariant, jfCount> dims;
    QString pval;
    // The index of the first boundary later than the row's day, so bucket 0 holds everything
    // before the earliest boundary.
    int bucket = 0;
    // Left invalid when no day was read or the row is already in the presentation currency; add
    // then uses the factor 1.
    QDate day;
    double s[4] = {}; // D, K, D Val, K Val
    int dimsIndex = 0; // records of equal dimension values share it
};

// Serves one call of RunJournalPass. The boundaries are fixed at construction, and the rates
// looked up are shared by all statements of the pass.
class JournalPass
{
public:
    JournalPass(TCalcAruanne &aru, db::SqlStatement &q)
        : m_q(q)
        , m_run(aru.Run)
    {
        // Limits are exclusive, hence the added day after each period's end: "before m_pl1" still
        // includes the last day.
        m_pa = rtl::toQDate(m_run.PerAlgus);
        m_pl1 = rtl::toQDate(m_run.PerLopp).addDays(1);
        m_va = rtl::toQDate(m_run.VPerAlgus);
        m_vl1 = rtl::toQDate(m_run.VPerLopp).addDays(1);
        m_limit = m_run.Vordlus ? std::max(m_pl1, m_vl1) : m_pl1;
        m_bounds = { m_pa, m_pl1 };
        if (m_run.Vordlus) m_bounds << m_va << m_vl1;
        std::sort(m_bounds.begin(), m_bounds.end());
        // Boundaries common to both periods collapse into one. With the period on days 101 to 130
        // and the comparison on days 71 to 100, the boundaries are 71, 101 and 131.
        m_bounds.erase(std::unique(m_bounds.begin(), m_bounds.end()), m_bounds.end());
        // The index of a limit is also the last bucket lying wholly before it. In the example with
        // boundaries 71, 101 and 131, the phases end at bucket 1 (phPAS), 2 (phPLS), 0 (phVPAS)
        // and 1 (phVPLS).
        const auto lastBucket = [this](const QDate &limit) { return int(m_bounds.indexOf(limit)); };
        m_phaseBucket[phPAS] = lastBucket(m_pa);
        m_phaseBucket[phPLS] = lastBucket(m_pl1);
        m_phaseBucket[phVPAS] = m_run.Vordlus ? lastBucket(m_va) : -1;
        m_phaseBucket[phVPLS] = m_run.Vordlus ? lastBucket(m_vl1) : -1;
        // Opening and closing of a period are converted at the rate of its last day, so a BPK
        // change reflects postings and not a movement of the rate.
        m_balanceDay[phPAS] = m_balanceDay[phPLS] = rtl::toQDate(m_run.PerLopp);
        m_balanceDay[phVPAS] = m_balanceDay[phVPLS] = rtl::toQDate(m_run.VPerLopp);
        // The comparison's closing sums equal the period's opening ones for
        // adjacent periods at rates found equal; they are then taken from
        // there, as a statement computed row by row takes them.
        const TExtKujuAruCache *cache = KujuAruCache();
        // These flags are set by CheckPresentationRates, which has to run before the pass is
        // constructed; with unchecked rates the shortcut is not taken.
        m_vpCloseFromOpening = m_run.Vordlus && m_vl1 == m_pa && cache && cache->KursidKontrollitud
            && !cache->KursidErinevad && m_vl1 <= m_pl1;
    }

    // Reads the rows' journal values: the rows without a text filter in one
    // aggregate statement, each row with one in a statement of its own.
    void Run(const QList<TCalcAruMasterRida *> &rows)
    {
        db::TransactionScope scope(*m_q.transaction(), db::TransactionScope::Join);
        std::vector<JRowPlan> shared;
        for (TCalcAruMasterRida *row : rows) {
            JRowPlan plan = planOf(*row);
            if (row->Tekst.trimmed().isEmpty()) {
                shared.push_back(std::move(plan));
            } else {
                std::vector<JRowPlan> own;
                own.push_back(std::move(plan));
                runAggregate(own, textFilterValue(row->Tekst));
            }
        }
        if (!shared.empty()) runAggregate(shared, std::nullopt);
        // The rate statement runs on the same transaction, so it is released before the scope is
        // committed. The rates already found stay in m_rates.
        m_rateQuery.reset();
        scope.commit();
    }

private:
    JRowPlan planOf(TCalcAruMasterRida &row)
    {
        JRowPlan plan;
        plan.row = &row;
        amountBases(row, m_run.ValuutaDet, plan.on[bBPK], plan.on[bTPK], plan.on[bVal]);
        for (const JRowFilter &f : kRowFilters) {
            const QString &text = row.*f.text;
            if (text.trimmed().isEmpty()) continue;
            // Under this setting rangeCondition has already limited the reading to records without
            // a contract, so the row's own contract filter is left out. The project filter below
            // follows the same rule.
            if (f.field == jfLeping && m_run.Leping.AinultMaaramata) continue;
            if (f.field == jfProjekt && m_run.Projekt.AinultMaaramata) continue;
            const bool number = kFields[f.field].number;
            plan.matchers.emplace_back(f.field, TFilterMatcher(text, !number, number ? fvkInteger : fvkText));
        }
        return plan;
    }

    void runAggregate(std::vector<JRowPlan> &plans, const std::optional<QString> &tekst)
    {
        // The statement selects every field that any of its rows filters or groups by. Fields
        // another row does not use merely split the records more finely, and since sums add up,
        // that row's result is unaffected.
        bool used[jfCount] = {};
        bool tpk = false, val = false;
        for (const JRowPlan &p : plans) {
            for (const auto &m : p.matchers)
                used[m.first] = true;
            const JField g = groupField(p.row->GRAlus);
            if (g != jfCount) used[g] = true;
            // Kind 7 keys its groups by account and sub-account, while groupField names only the
            // account.
            if (p.row->GRAlus == 7) used[jfAllkonto] = true;
            tpk = tpk || p.on[bTPK];
            val = val || p.on[bVal];
        }
        // This list builds the select list and is later used to read the columns back, so both
        // follow the enum order.
        std::vector<JField> dims;
        for (int f = 0; f < jfCount; ++f)
            if (used[f]) dims.push_back(JField(f));

        std::vector<JRecord> records = readRecords(dims, tpk, val, tekst);
        // A row's filters are asked once per set of dimension values, not
        // once per currency, bucket and day as well.
        QHash<QString, int> known;
        for (JRecord &r : records) {
            // Each value ends with a separator, and a missing value is written as a character of
            // its own, so a null and an empty text get different keys.
            QString key;
            for (JField f : dims)
                key += (r.dims[f].isNull() ? QStringLiteral("\x01") : r.dims[f].toString()) + QChar(0x1f);
            const auto it = known.constFind(key);
            // The size before insertion is the next free index, so distinct sets are numbered 0,
            // 1, 2 and so on.
            r.dimsIndex = it != known.cend() ? *it : int(known.size());
            if (it == known.cend()) known.insert(key, r.dimsIndex);
        }
        // fillRow sizes its table of match results by this, so it must be set for the current
        // records before any row is filled.
        m_dimsCount = int(known.size());
        for (JRowPlan &p : plans)
            fillRow(p, records);
    }

    std::vector<JRecord> readRecords(
        const std::vector<JField> &dims, bool tpk, bool val, const std::optional<QString> &tekst)
    {
        QString cols;
        for (JField f : dims)
            cols += QLatin1String(kFields[f].column) + QStringLiteral(", ");
        // The WHEN branches are tested in order and the boundaries ascend, so a row lands in the
        // bucket of the first boundary after its day.
        QString bucket = QStringLiteral("CASE");
        for (int i = 0; i < m_bounds.size(); ++i)
            bucket += QStringLiteral(" WHEN KANDE_KUUP < :B%1 THEN %1").arg(i);
        // LIMIT is itself one of the boundaries and the WHERE keeps only earlier days, so the ELSE
        // bucket receives no rows.
        bucket += QStringLiteral(" ELSE %1 END").arg(m_bounds.size());

        QString inner = QStringLiteral("SELECT ") + cols + QStringLiteral("PVAL_KOOD, ") + bucket
            + QStringLiteral(" AS BUCKET, D_SUM, K_SUM");
        QString outer
            = QStringLiteral("SELECT ") + cols + QStringLiteral("PVAL_KOOD, BUCKET, SUM(D_SUM), SUM(K_SUM)");
        // Converting every row in the statement would run the conversion
        // function a million times; the rows' days are few.
        QString dayGroup;
        if (tpk) {
            // Rows in the presentation currency get a null day and so fold into one record per
            // bucket; the others stay apart by day, as each day has its own rate.
            inner += QStringLiteral(", IIF(PVAL_KOOD = CAST(:CUR AS VARCHAR(10)), NULL, KANDE_KUUP) AS TDAY");
            outer += QStringLiteral(", TDAY");
            dayGroup = QStringLiteral(", TDAY");
        }
        if (val) {
            inner += QStringLiteral(", D_SUM_VAL, K_SUM_VAL");
            outer += QStringLiteral(", SUM(D_SUM_VAL), SUM(K_SUM_VAL)");
        }
        // Names and values are gathered while the SQL is composed and bound further down, after
        // the statement has been set.
        QList<std::pair<QString, QString>> texts;
        inner += QStringLiteral(" FROM KANDE_READ WHERE STATE = 0 AND KANDE_KUUP < :LIMIT");
        for (const QString &c :
            { rangeCondition(QStringLiteral("LEPING_ID"), m_run.Leping, QStringLiteral("LEP"), texts),
                rangeCondition(QStringLiteral("PROJEKT_ID"), m_run.Projekt, QStringLiteral("PROJ"), texts),
                rangeCondition(QStringLiteral("OBJKL_KOOD"), m_run.Objekt, QStringLiteral("OBJ"), texts) })
            if (!c.isEmpty()) inner += QLatin1Char(' ') + c;
        if (tekst) {
            // CONTAINING finds the text anywhere in the explanation, regardless of case.
            inner += QStringLiteral(" AND REA_SELGITUS CONTAINING ")
                + SqlTextParam(QStringLiteral("TEKST"), *tekst);
            texts << std::pair { QStringLiteral("TEKST"), *tekst };
        }
        // The bucket and day are computed in the inner select so that the outer one can group by
        // them by name.
        const QString sql = outer + QStringLiteral(" FROM (") + inner + QStringLiteral(") GROUP BY ") + cols
            + QStringLiteral("PVAL_KOOD, BUCKET") + dayGroup;

        std::vector<JRecord> out;
        try {
            m_q.setSQL(sql);
            for (int i = 0; i < m_bounds.size(); ++i)
                m_q.ParamByName(QStringLiteral("B%1").arg(i)).setAsDate(m_bounds[i]);
            m_q.ParamByName(QStringLiteral("LIMIT")).setAsDate(m_limit);
            if (tpk) m_q.ParamByName(QStringLiteral("CUR")).setAsString(m_run.EsitusValuuta);
            for (const auto &[name, value] : texts)
                m_q.ParamByName(name).setAsString(value);
            m_q.ExecQuery();
            const int n = int(dims.size());
            while (!m_q.Eof()) {
                JRecord r;
                // Columns are read by position, in the order of the outer select. With two
                // dimensions and both options on: 0 and 1 are dimensions, 2 the currency, 3 the
                // bucket, 4 and 5 the sums, 6 the day, 7 and 8 the Val sums. A change to the
                // select list must be matched here.
                for (int i = 0; i < n; ++i)
                    r.dims[dims[size_t(i)]] = m_q.IsNull(i) ? QVariant() : m_q.Value(i);
                r.pval = m_q.IsNull(n) ? QString() : m_q.AsString(n);
                r.bucket = m_q.AsInteger(n + 1);
                int col = n + 2;
                r.s[0] = m_q.AsFloat(col++);
                r.s[1] = m_q.AsFloat(col++);
                if (tpk) {
                    // The column is stepped over even when null, otherwise the Val sums after it
                    // would be read one place off.
                    if (!m_q.IsNull(col)) r.day = m_q.AsDate(col);
                    ++col;
                }
                if (val) {
                    r.s[2] = m_q.AsFloat(col++);
                    r.s[3] = m_q.AsFloat(col++);
                }
                out.push_back(std::move(r));
                m_q.Next();
            }
        } catch (...) {
            // The statement is borrowed and used again for other queries, so it is closed on
            // failure too before the error goes on.
            m_q.Close();
            throw;
        }
        m_q.Close();
        return out;
    }

    void add(JAcc &acc, const JRecord &r, const JRowPlan &p)
    {
        const size_t n = m_bounds.size() + 1;
        const auto put = [&](std::vector<double> &v, double d, double k) {
            // Sized only at the first amount, two slots per bucket with debit at 2b and credit at
            // 2b + 1. An empty vector thus means nothing was read, and sumsOf skips it.
            if (v.empty()) v.assign(2 * n, 0.0);
            v[2 * size_t(r.bucket)] += d;
            v[2 * size_t(r.bucket) + 1] += k;
        };
        if (p.on[bBPK]) put(acc.raw[r.pval], r.s[0], r.s[1]);
        if (p.on[bTPK]) {
            // TPK amounts are converted here, at their own day's rate: 100 at 1.2 is added as 120.
            // BPK amounts are added unconverted and wait for the balance day.
            const double factor = r.day.isValid() ? rate(r.pval, r.day) : 1;
            put(acc.tpk, factor * r.s[0], factor * r.s[1]);
        }
        if (p.on[bVal]) put(acc.val, r.s[2], r.s[3]);
    }

    // The sums of the phases: each phase takes the buckets that lie before
    // its limit.
    JSums sumsOf(const JAcc &acc)
    {
        JSums s;
        // The last argument selects phases: 0 the main period's, 1 the comparison's, -1 all. BPK
        // needs the split because each period has its own factor.
        const auto phases
            = [this](const std::vector<double> &v, double *d, double *k, double factor, int onlyBalanceDay) {
                  if (v.empty()) return;
                  for (int ph = 0; ph < phCount; ++ph) {
                      // Comparison phases have no bucket when no comparison is run, and their sums
                      // stay 0.
                      if (m_phaseBucket[ph] < 0) continue;
                      if (onlyBalanceDay >= 0 && (ph == phPAS || ph == phPLS) != (onlyBalanceDay == 0))
                          continue;
                      // Phases are cumulative. With debits 10, 20 and 30 in buckets 0 to 2 and
                      // phases ending at 0, 1 and 2, the sums are 10, 30 and 60.
                      for (int b = 0; b <= m_phaseBucket[ph]; ++b) {
                          d[ph] += factor * v[2 * size_t(b)];
                          k[ph] += factor * v[2 * size_t(b) + 1];
                      }
                  }
              };
        for (const auto &[pval, v] : acc.raw) {
            phases(v, s.d[bBPK], s.k[bBPK], rate(pval, m_balanceDay[phPAS]), 0);
            if (m_run.Vordlus) phases(v, s.d[bBPK], s.k[bBPK], rate(pval, m_balanceDay[phVPAS]), 1);
        }
        phases(acc.tpk, s.d[bTPK], s.k[bTPK], 1, -1);
        phases(acc.val, s.d[bVal], s.k[bVal], 1, -1);
        return s;
    }

    // The value of one unit of the currency of the books in the
    // presentation currency on the day, as the database converts amounts;
    // each currency and day is asked once.
    double rate(const QString &pval, const QDate &day)
    {
        // The presentation currency needs no lookup, which also covers rows kept in it that reach
        // here through the BPK sums.
        if (pval == m_run.EsitusValuuta) return 1;
        const QPair<QString, qint64> key { pval, day.toJulianDay() };
        if (const auto known = m_rates.constFind(key); known != m_rates.cend()) return *known;
        if (!m_rateQuery) {
            m_rateQuery = std::make_unique<db::SqlStatement>(m_q.transaction());
            m_rateQuery->setSQL(QStringLiteral("SELECT ESITUS_SUMD(:D, CAST(:PVAL AS VARCHAR(10)), "
                                               "CAST(:CUR AS VARCHAR(10)), 1) FROM RDB$DATABASE"));
            m_rateQuery->Prepare();
        }
        db::SqlStatement &q = *m_rateQuery;
        double value = 0;
        try {
            q.ParamByName(QStringLiteral("D")).setAsDate(day);
            q.ParamByName(QStringLiteral("PVAL")).setAsString(pval);
            q.ParamByName(QStringLiteral("CUR")).setAsString(m_run.EsitusValuuta);
            q.ExecQuery();
            // An absent or null answer becomes 0 and is remembered as such, so amounts with that
            // rate add nothing to the sums. If the query throws, nothing is remembered.
            value = q.Eof() || q.IsNull(0) ? 0 : q.AsFloat(0);
        } catch (...) {
            q.Close();
            throw;
        }
        q.Close();
        m_rates.insert(key, value);
        return value;
    }

    void fillRow(JRowPlan &p, const std::vector<JRecord> &records)
    {
        TCalcAruMasterRida &row = *p.row;
        if (m_run.KursiPaev > 0) row.ReaKursiPaev = m_run.KursiPaev;
        // The row starts from zero and without detail rows, because the totals of a grouped row
        // are built up by addition below.
        std::fill(std::begin(row.Container.Values), std::end(row.Container.Values), 0.0);
        row.Clear();
        const int vpClose = m_vpCloseFromOpening ? phPAS : phVPLS;
        // Match results per dimension set: -1 not asked yet, 0 rejected, 1 accepted. Records
        // differing only in currency, bucket or day reuse the answer.
        std::vector<signed char> matched(size_t(m_dimsCount), -1);
        const auto matches = [&p, &matched](const JRecord &r) {
            signed char &known = matched[size_t(r.dimsIndex)];
            if (known < 0) {
                known = 1;
                for (const auto &[field, matcher] : p.matchers)
                    if (!matcher.Matches(r.dims[field])) {
                        known = 0;
                        break;
                    }
            }
            return known == 1;
        };

        const JField g = groupField(row.GRAlus);
        // A row without grouping takes its sums directly; the sign selection applies only to
        // detail rows.
        if (g == jfCount) {
            JAcc acc;
            for (const JRecord &r : records)
                if (matches(r)) add(acc, r, p);
            readSums(row.Container, sumsOf(acc), p.on, m_run.Vordlus, vpClose);
            computeChanges(row.Container);
            return;
        }

        const bool pair = row.GRAlus == 7;
        // The second key part is the sub-account for kind 7 and an invalid value otherwise.
        std::map<JGroupKey, JAcc, JGroupLess> groups;
        for (const JRecord &r : records)
            if (matches(r))
                add(groups[JGroupKey { r.dims[g], pair ? r.dims[jfAllkonto] : QVariant() }], r, p);

        TCalcContainer &master = row.Container;
        for (const auto &[key, acc] : groups) {
            auto *detail = static_cast<TCalcAruRida *>(row.CreateDetailRow());
            row.InsertRow(detail);
            TCalcContainer &c = detail->Container;
            c.SetRoundingMode(master.GetRoundingMode());
            c.FormatIndex = master.FormatIndex;
            readSums(c, sumsOf(acc), p.on, m_run.Vordlus, vpClose);
            if (groupsById(row.GRAlus)) {
                // A missing number becomes 0, which LoadGroupNames later shows as an empty name if
                // the lookup finds nothing.
                c.GroupId = key.a.isNull() ? 0 : key.a.toInt();
            } else {
                c.GroupCode = key.a.isNull() ? QString() : key.a.toString();
                // For kind 7 the account is in GroupCode and the sub-account in GroupId; the name
                // lookup needs both.
                if (pair) c.GroupId = key.b.isNull() ? 0 : key.b.toInt();
            }
        }

        // The index moves on only past a kept row, since removing one brings the next row to the
        // same position.
        for (int i = 0; i < row.RowCount();) {
            TCalcContainer &c = row.DetailRow(i)->Container;
            if (row.Eelmiselt < 0 || row.Eelmiselt > 2)
                throw EAppError(QStringLiteral("Ootamatu iEelmiselt väärtus"));
            // With a sign selection, one balance value of the wanted sign is enough to keep the
            // group. The changes are computed only after this test, so they do not decide it.
            bool keep = row.Eelmiselt == 0;
            for (int k = 1; k <= 18 && !keep; ++k)
                keep = row.Eelmiselt == 1 ? c.Journal(k) > 0 : c.Journal(k) < 0;
            if (!keep) {
                // RemoveRow only detaches the row and returns it, so it has to be deleted here.
                delete row.RemoveRow(row.GetRow(i));
                continue;
            }
            computeChanges(c);
            for (int k = 1; k <= CalcValueCount; ++k) {
                if (k <= 18 && (k % 3) == 2) continue; // the changes
                // The sign is tested again for each value. Under selection 1, a group with opening
                // 50 and closing -20 is kept, but adds only the 50 to the master.
                if (passesSign(c.Journal(k), row.Eelmiselt)) master.Journal(k) += c.Journal(k);
            }
            ++i;
        }
        // The master's changes follow from its own totals and are not the sum of the details'
        // changes. With only a group of opening 50 and closing -20 under selection 1, the detail
        // shows -70 and the master -50.
        computeChanges(master);
    }

    // Both references are borrowed from the statement's run and must outlive the pass.
    db::SqlStatement &m_q;
    const TCalcRunArgs &m_run;
    QDate m_pa, m_pl1, m_va, m_vl1, m_limit;
    QList<QDate> m_bounds;
    int m_phaseBucket[phCount] = {};
    QDate m_balanceDay[phCount];
    bool m_vpCloseFromOpening = false;
    QHash<QPair<QString, qint64>, double> m_rates;
    int m_dimsCount = 0;
    std::unique_ptr<db::SqlStatement> m_rateQuery;
};

} // namespace

void TCalcAruanne::RunJournalPass(const QList<TCalcAruMasterRida *> &rows)
{
    QList<TCalcAruMasterRida *> needing;
    // Rows that need no query are left untouched; only those passed on are cleared and refilled.
    for (TCalcAruMasterRida *row : rows)
        if (row->NeedsJournalQuery()) needing << row;
    // A statement computed without a database (a description being tried
    // out) keeps its journal values at 0.
    if (needing.isEmpty() || !Run.Query) return;
    // Must precede the construction below, where the result decides how the comparison's closing
    // sums are taken.
    if (TExtKujuAruCache *cache = KujuAruCache(); cache && !cache->KursidKontrollitud)
        CheckPresentationRates();
    JournalPass(*this, *Run.Query).Run(needing);
}

void TCalcAruanne::CheckPresentationRates()
{
    TExtKujuAruCache *cache = KujuAruCache();
    if (!cache || !Run.Query) return;
    bool differ = false;
    // Without a comparison period there are no two rates to compare, so the cache is simply marked
    // as checked with no difference.
    if (Run.Vordlus) {
        db::SqlStatement &q = *Run.Query;
        db::TransactionScope scope(*q.transaction(), db::TransactionScope::Join);
        try {
            // Looks at each currency used up to the later of the two period ends, apart from the
            // presentation currency, and compares its rates on the two closing days.
            q.setSQL(QStringLiteral(
                "SELECT PVAL_KOOD, CASE WHEN ESITUS_KURSS(:VPER_LOPP, PVAL_KOOD, CAST(:CUR AS VARCHAR(10)))"
                " - ESITUS_KURSS(:PER_LOPP, PVAL_KOOD, CAST(:CUR AS VARCHAR(10))) <> 0 THEN 1 ELSE 0 END"
                " AS KURSS_ERINEV FROM (SELECT DISTINCT PVAL_KOOD FROM KANDE_READ WHERE STATE = 0"
                " AND KANDE_KUUP <= :LOPP AND PVAL_KOOD <> CAST(:CUR AS VARCHAR(10)))"));
            const QDate perLopp = rtl::toQDate(Run.PerLopp), vperLopp = rtl::toQDate(Run.VPerLopp);
            q.ParamByName(QStringLiteral("VPER_LOPP")).setAsDate(vperLopp);
            q.ParamByName(QStringLiteral("PER_LOPP")).setAsDate(perLopp);
            q.ParamByName(QStringLiteral("LOPP")).setAsDate(std::max(perLopp, vperLopp));
            q.ParamByName(QStringLiteral("CUR")).setAsString(Run.EsitusValuuta);
            q.ExecQuery();
            // A single differing currency settles the answer, so reading stops there.
            for (; !q.Eof() && !differ; q.Next())
                differ = q.AsInteger(1) > 0;
        } catch (...) {
            q.Close();
            throw;
        }
        q.Close();
        scope.commit();
    }
    // Reached only if the query succeeded; after an exception the rates still count as unchecked
    // and the next pass compares them again.
    cache->KursidKontrollitud = true;
    cache->KursidErinevad = differ;
}

// --- names of detail rows ----------------------------------------------------------

namespace
{

// Each statement returns one text column and takes the group's key as GR_PARAM, except kind 7,
// which takes two parameters. An empty text means there is no name to query.
QString groupNameSql(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral(
            "SELECT (KONTO_NR || ' : ' || KONTO_NIMI) AS STRING FROM KONTOPLAAN WHERE KONTO_NR = :GR_PARAM");
    case 2:
        return QStringLiteral("SELECT (ALLKONTO_NR || ' : ' || ALLKONTO_NIMI) AS STRING FROM ALLKONTOD WHERE "
                              "ALLKONTO_NR = :GR_PARAM");
    case 3:
        return QStringLiteral("SELECT NIMI AS STRING FROM ISIK WHERE ISIK_ID = :GR_PARAM");
    case 4:
        return QStringLiteral("SELECT NIMI AS STRING FROM LEPING WHERE LEPING_ID = :GR_PARAM");
    case 5:
        return QStringLiteral("SELECT NIMI AS STRING FROM PROJEKT WHERE PROJEKT_ID = :GR_PARAM");
    case 6:
        return QStringLiteral(
            "SELECT (VAL_KOOD || ' : ' || NIMI) AS STRING FROM VALUUTAD WHERE VAL_KOOD = :GR_PARAM");
    // The sub-account number is looked up together with its account, so both parts of the group's
    // key are bound.
    case 7:
        return QStringLiteral("SELECT (ALLKONTO_NR || ' : ' || ALLKONTO_NIMI) AS STRING FROM ALLKONTOD WHERE "
                              "ALLKONTO_NR = :ALLKONTO_NR AND KONTO_NR = :KONTO_NR");
    case 8:
        return QStringLiteral(
            "SELECT (RVK_ID || ' : ' || NIMI) AS STRING FROM RV_KLASS WHERE RVK_ID = :GR_PARAM");
    case 9:
        return QStringLiteral(
            "SELECT (KOOD || ' : ' || NIMI) AS STRING FROM KM_MAARAD WHERE KOOD = :GR_PARAM");
    case 11:
        return QStringLiteral(
            "SELECT (PVK_KOOD || ' : ' || PVK_NIMI) AS STRING FROM PV_KLASS WHERE PVK_KOOD = :GR_PARAM");
    case 12:
        return QStringLiteral("SELECT (R_TEH_PART_KOOD || ' : ' || R_TEH_PART_NIMI) AS STRING FROM "
                              "R_TEH_PARTNERID WHERE R_TEH_PART_KOOD = :GR_PARAM");
    case 13:
        return QStringLiteral("SELECT (R_TEGEVUSALA_KOOD || ' : ' || R_TEGEVUSALA_NIMI) AS STRING FROM "
                              "R_TEGEVUSALAD WHERE R_TEGEVUSALA_KOOD = :GR_PARAM");
    case 14:
        return QStringLiteral("SELECT (R_ALLIKAS_KOOD || ' : ' || R_ALLIKAS_NIMI) AS STRING FROM R_ALLIKAD "
                              "WHERE R_ALLIKAS_KOOD = :GR_PARAM");
    case 15:
        return QStringLiteral("SELECT (R_RAHAVOO_KOOD || ' : ' || R_RAHAVOO_NIMI) AS STRING FROM "
                              "R_RAHAVOO_KOODID WHERE R_RAHAVOO_KOOD = :GR_PARAM");
    case 16:
        return QStringLiteral(
            "SELECT (OMAKAPIT_KOOD || ' : ' || OMAKAPIT_NIMI) AS STRING FROM OMAKAPIT_KLASS "
            "WHERE OMAKAPIT_KOOD = :GR_PARAM");
    case 17:
        return QStringLiteral("SELECT (OBJKL_KOOD || ' : ' || OBJKL_NIMI) AS STRING FROM OBJ_KLASS WHERE "
                              "OBJKL_KOOD = :GR_PARAM");
    case 18:
        return QStringLiteral("SELECT (TEGEVUSALA_KOOD || ' : ' || TEGEVUSALA_NIMI) AS STRING FROM "
                              "TEGEVUSALAD WHERE TEGEVUSALA_KOOD = :GR_PARAM");
    case 19:
        return QStringLiteral(
            "SELECT (EMTAK_KOOD || ' : ' || EMTAK_NIMI) AS STRING FROM EMTAKID WHERE EMTAK_KOOD = :GR_PARAM");
    // Reached by rows without grouping and by kind 10, whose country names LoadGroupNames takes
    // from a cache before asking for SQL.
    default:
        return QString();
    }
}

} // namespace

void TCalcAruMasterRida::LoadGroupNames(db::SqlStatement &query)
{
    // Names are loaded once; the flag is set on every path that completes, and an exception leaves
    // it unset so that a later call tries again.
    if (GroupNamesLoaded) return;
    const int kind = GRAlus;
    if (kind == 10) {
        for (int i = 0; i < RowCount(); ++i) {
            TCalcContainer &c = DetailRow(i)->Container;
            // Without the cache the name is empty and the detail row shows just its code and the
            // separator.
            const QString name = dmTolvarMainData && dmTolvarMainData->Caches
                ? dmTolvarMainData->Caches->GetCountryName(c.GroupCode, 0)
                : QString();
            c.GroupName = c.GroupCode + QStringLiteral(" : ") + name;
        }
        GroupNamesLoaded = true;
        return;
    }
    const QString sql = groupNameSql(kind);
    if (sql.isEmpty()) {
        GroupNamesLoaded = true;
        return;
    }
    db::TransactionScope scope(*query.transaction(), db::TransactionScope::Join);
    try {
        // A caller passing the same query object for several rows of one kind gets the statement
        // prepared only once.
        if (query.SQL() != sql) {
            query.setSQL(sql);
            query.Prepare();
        }
        for (int i = 0; i < RowCount(); ++i) {
            TCalcContainer &c = DetailRow(i)->Container;
            QString fallback;
            if (kind == 7) {
                query.ParamByName(QStringLiteral("KONTO_NR")).setAsString(c.GroupCode);
                query.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(c.GroupId);
            } else if (groupsById(kind)) {
                query.ParamByName(QStringLiteral("GR_PARAM")).setAsInteger(c.GroupId);
            } else {
                query.ParamByName(QStringLiteral("GR_PARAM")).setAsString(c.GroupCode);
            }
            // The key itself serves as the name when the lookup finds nothing: id 42 gives "42",
            // while id 0, the missing value, gives an empty text.
            if (kind == 7 || groupsById(kind))
                fallback = c.GroupId == 0 ? QString() : QString::number(c.GroupId);
            else
                fallback = c.GroupCode;
            query.ExecQuery();
            QString name = query.Eof() ? fallback : query.AsString(0);
            // Closed after each group, so the next one can bind its parameters and execute the
            // same prepared statement again.
            query.Close();
            // The query yields only the sub-account part, so the account goes in front: account
            // 1010 with sub-account 5 named Kassa becomes "1010 : 5 : Kassa", or "1010 : 5" if the
            // lookup finds nothing.
            if (kind == 7) name = c.GroupCode + QStringLiteral(" : ") + name;
            c.GroupName = name;
        }
    } catch (...) {
        query.Close();
        throw;
    }
    query.Close();
    scope.commit();
    GroupNamesLoaded = true;
}
