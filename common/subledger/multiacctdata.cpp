/*
 * Builds a subledger report over entry rows: balances by partner and currency, then contract, then
 * account, with claims matched against payments for the current account. The setters hold filter
 * texts, dates and choices; BuildSubledgerQueries turns them into SQL and calls OpenSubledger,
 * which copies partner rows into mdPais and opens the detail queries beneath it.
 * MatchAccountMovements fills mdReskLiikumised for one account, and RecalcSummary runs it over the
 * partner's accounts to fill mdKoond. Busy, PartnerMoving and SummaryMode decide whether a scroll
 * starts that work. SetBreakPoints must have made the summary rows before a build, or the totals
 * find no row to land in.
 */
#include "common/subledger/multiacctdata.h"

#include "common/dbcore/maindata.h"
#include "common/finders/filtertext.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/reportlabels.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime.h"

#include <QRegularExpression>
#include <algorithm>

namespace
{

const QString kMaAmountFormat = QStringLiteral("### ### ### ### ##0.00");
const QString kMaDateFormat = QStringLiteral("dd.MM.yyyy");

// These names tie the SQL to the memory table: amountColumns gives its columns these aliases, and
// loadPartners copies them by name from quPais to mdPais. A name changed here must change in the
// SQL too.
const char *const kMaAmounts[]
    = { "KYSITUD_ENNE", "MAKSTUD_ENNE", "KYSITUD_LOPUKS", "MAKSTUD_LOPUKS", "SALDO_LOPUKS" };

// Callers use the result without testing it, so the name must be a field of the dataset. Where a
// column may be absent, FindField is used and its result tested instead.
db::Field *maField(const db::DataSet &ds, const char *name)
{
    return ds.FieldByName(QLatin1String(name));
}

// An empty text gives an invalid QDate, which stands for "no date": maDays then answers 0 and no
// overdue days or interest arise.
QDate maDate(const QString &text)
{
    if (text.isEmpty()) return QDate();
    return rtl::toQDate(StrToDateLoose(text));
}

// The whole days from one date to another; none when either is missing.
int maDays(const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid()) return 0;
    return int(from.daysTo(to));
}

// Runs from the AfterOpen handlers, since it walks the fields the dataset has once it is open.
// Float fields alone get the format, so a dataset's integer and date fields keep theirs.
void maAmountFormats(db::DataSet &ds)
{
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (ds.Fields(i)->DataType() == db::FieldType::Float) ds.Fields(i)->DisplayFormat = kMaAmountFormat;
}

// A row sets one flag for as long as it lives, and puts the old value back.
class TMaFlag
{
public:
    // m_old takes the flag's value before the body overwrites it. Nested guards on one flag
    // therefore unwind correctly: an inner one puts back true, and the outer one puts back what
    // stood before both.
    explicit TMaFlag(bool &flag, bool value = true)
        : m_flag(flag)
        , m_old(flag)
    {
        m_flag = value;
    }
    // Restoring in the destructor covers exceptions as well, so a failed query cannot leave Busy
    // or SummaryMode set and the scroll handlers silenced for good.
    ~TMaFlag() { m_flag = m_old; }
    // A copy would hold the same reference and write the old value back a second time, possibly
    // while the first guard is still meant to be in force.
    TMaFlag(const TMaFlag &) = delete;
    TMaFlag &operator=(const TMaFlag &) = delete;

private:
    bool &m_flag;
    bool m_old;
};

} // namespace

// --- age intervals -----------------------------------------------------------------------

VaheVoladMass::VaheVoladMass()
    : TDyn_mas<TVaheVolad>(true)
{
}

// A bound of 0 means "no limit" on that side, so (60, 0) stands for 60 days and more. Both bounds
// are days past the due date.
void VaheVoladMass::AddInterval(int from, int to)
{
    auto *record = new TVaheVolad;
    record->PaeviAlates = from;
    record->PaeviKuni = to;
    Insert(record, -1);
}

// Both bounds are inclusive, so neighbouring intervals share their break point: 30 days fits (0,
// 30) as well as (30, 60), and the first of them in list order wins. Because a lower bound of 0 is
// not tested, claims that are not yet due, with negative days, also fall in the interval that
// starts at 0. Returns null when no interval fits, as with an empty list.
TVaheVolad *VaheVoladMass::FindInterval(int days)
{
    for (TVaheVolad *v = First(); v; v = Next())
        if ((v->PaeviAlates == 0 || days >= v->PaeviAlates) && (v->PaeviKuni == 0 || days <= v->PaeviKuni))
            return v;
    return nullptr;
}

// An amount that fits no interval is left out without notice; this is the normal case when no
// break points were given.
void VaheVoladMass::AddToInterval(int days, double amount)
{
    if (TVaheVolad *v = FindInterval(days)) v->Saldo += amount;
}

void VaheVoladMass::ClearSums()
{
    for (TVaheVolad *v : *this)
        v->Saldo = 0;
}

// --- the module --------------------------------------------------------------------------

TdmOMReskMitukontot::TdmOMReskMitukontot(QObject *owner)
    : QObject(owner)
    , trAruanne(dmMainData ? &dmMainData->dbFirma : nullptr)
    , quPais(trAruanne.DefaultDatabase(), &trAruanne)
    , quLepingud(trAruanne.DefaultDatabase(), &trAruanne)
    , quKontod(trAruanne.DefaultDatabase(), &trAruanne)
    , quKysimised(trAruanne.DefaultDatabase(), &trAruanne)
    , quMaksmised(trAruanne.DefaultDatabase(), &trAruanne)
    , quAllkontoNimi(&trAruanne)
    , quProbleemiKontod(
          dmMainData ? &dmMainData->dbMainData : nullptr, dmMainData ? &dmMainData->trDefault : nullptr)
{
    setObjectName(QStringLiteral("dmOMReskMitukontot"));
    // The queries in the initialiser list take this transaction and its database, so trAruanne has
    // to be declared before them in the class. With read_committed, a statement run later can see
    // rows others have committed meanwhile; with nowait, a lock conflict fails at once instead of
    // waiting.
    trAruanne.Params
        = { QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait") };

    quPais.Name = QStringLiteral("quPais");
    quPais.ReadOnly = true;
    quLepingud.Name = QStringLiteral("quLepingud");
    quLepingud.ReadOnly = true;
    quKontod.Name = QStringLiteral("quKontod");
    quKontod.ReadOnly = true;
    quKysimised.Name = QStringLiteral("quKysimised");
    quKysimised.ReadOnly = true;
    quMaksmised.Name = QStringLiteral("quMaksmised");
    quMaksmised.ReadOnly = true;
    // One handler serves three queries with different columns. The contract name is missing from
    // two of them, hence FindField with a test below. For quKontod this handler is wrapped further
    // down, not replaced.
    for (db::Query *q : { &quPais, &quLepingud, &quKontod })
        q->AfterOpen = [](db::DataSet &ds) {
            maAmountFormats(ds);
            db::SetDisplayLabels(ds,
                { { "KOOD", _("Kood") }, { "VAL_KOOD", _("Val") }, { "LEPING_NIMI", _("Leping") },
                    { "KONTO_NR", _("Konto") }, { "KONTO_NIMI", _("Konto nimi") },
                    { "KYSITUD_ENNE", _("Küsitud enne") }, { "MAKSTUD_ENNE", _("Makstud enne") },
                    { "KYSITUD_LOPUKS", _("Küsitud lõpuks") }, { "MAKSTUD_LOPUKS", _("Makstud lõpuks") },
                    { "SALDO_LOPUKS", _("Saldo lõpuks") } });
            if (db::Field *f = ds.FindField(QStringLiteral("LEPING_NIMI"))) f->DisplayWidth = 60;
        };

    // mdPais is the working copy of quPais: it adds the partner's name and the period figures that
    // loadPartners computes, and it can be sorted by that name. Its dataset is created there,
    // while the movement and summary tables are created here in the constructor.
    mdPais.Name = QStringLiteral("mdPais");
    mdPais.addField(QStringLiteral("VAL_KOOD"), db::FieldType::String, 3);
    for (const char *name : kMaAmounts)
        mdPais.addField(QLatin1String(name), db::FieldType::Float);
    for (const char *name : { "ALGSALDO", "PER_SALDO", "KYSITUD_PERIOODIL", "MAKSTUD_PERIOODIL" })
        mdPais.addField(QLatin1String(name), db::FieldType::Float);
    mdPais.addField(QStringLiteral("KOOD"), db::FieldType::Integer);
    mdPais.addField(QStringLiteral("NIMI"), db::FieldType::String, 100);
    mdPais.AfterOpen = [](db::DataSet &ds) {
        maAmountFormats(ds);
        db::SetDisplayLabels(ds,
            { { "KOOD", _("Kood") }, { "NIMI", _("Nimi") }, { "VAL_KOOD", _("Val") },
                { "ALGSALDO", _("Algsaldo") }, { "KYSITUD_PERIOODIL", _("Küsitud") },
                { "MAKSTUD_PERIOODIL", _("Makstud") }, { "PER_SALDO", _("Perioodi saldo") },
                { "SALDO_LOPUKS", _("Lõppsaldo") } });
    };
    // Moving to another partner makes the detail queries follow, and quKontod scrolls along the
    // way. PartnerMoving keeps those scrolls from matching accounts one by one; once the move is
    // over, a single RecalcSummary does the work.
    mdPais.BeforeScroll = [this](db::DataSet &) { PartnerMoving = true; };
    mdPais.AfterScroll = [this](db::DataSet &) {
        PartnerMoving = false;
        if (!Busy) RecalcSummary();
    };

    // The detail chain is mdPais, quLepingud, quKontod. The masters' columns supply the parameters
    // of the same names, :KOOD and :VAL_KOOD, and for accounts also :LEPING_ID. That is why the
    // contract statement selects KOOD and VAL_KOOD again, although both are fixed by its own
    // master row.
    quLepingud.setMaster(&mdPais);
    quKontod.setMaster(&quLepingud);
    // Matching starts by itself just when the user moves between accounts. During loading, a
    // partner change or a summary run, the same account would otherwise be matched again, and in a
    // summary run its amounts would be counted twice.
    quKontod.AfterScroll = [this](db::DataSet &) {
        if (!PartnerMoving && !Busy && !SummaryMode) MatchAccountMovements();
    };
    // An account list that comes back empty leaves no movements of another
    // account behind.
    quKontod.AfterOpen = [this, afterOpen = quKontod.AfterOpen](db::DataSet &ds) {
        if (afterOpen) afterOpen(ds);
        if (ds.IsEmpty() && mdReskLiikumised.Active() && !SummaryMode) mdReskLiikumised.EmptyTable();
    };
    // The two movement queries have no master. They read the current quKontod row each time they
    // open, so they must be closed and reopened to follow it, as MatchAccountMovements does.
    quKysimised.BeforeOpen = [this](db::DataSet &ds) { movementsBeforeOpen(ds); };
    quMaksmised.BeforeOpen = [this](db::DataSet &ds) { movementsBeforeOpen(ds); };

    mdReskLiikumised.Name = QStringLiteral("mdReskLiikumised");
    mdReskLiikumised.addField(QStringLiteral("HEAD_ID"), db::FieldType::Integer);
    mdReskLiikumised.addField(QStringLiteral("REA_ID"), db::FieldType::Integer);
    mdReskLiikumised.addField(QStringLiteral("RES_KUUP"), db::FieldType::Date);
    mdReskLiikumised.addField(QStringLiteral("DOK_KUUP"), db::FieldType::Date);
    mdReskLiikumised.addField(QStringLiteral("DOK_SUMMA"), db::FieldType::Float);
    mdReskLiikumised.addField(QStringLiteral("KATTEKS"), db::FieldType::Float);
    mdReskLiikumised.addField(QStringLiteral("ARVE_SALDO"), db::FieldType::Float);
    mdReskLiikumised.addField(QStringLiteral("MAKSE_SALDO"), db::FieldType::Float);
    mdReskLiikumised.addField(QStringLiteral("KANDE_NR"), db::FieldType::Integer);
    mdReskLiikumised.addField(QStringLiteral("SELGITUS"), db::FieldType::String, 250);
    mdReskLiikumised.addField(QStringLiteral("DOK_TYYP"), db::FieldType::String, 10);
    mdReskLiikumised.addField(QStringLiteral("DOK_TEG_NR"), db::FieldType::String, 25);
    mdReskLiikumised.addField(QStringLiteral("PAEVI"), db::FieldType::Integer);
    mdReskLiikumised.addField(QStringLiteral("VIIVIS"), db::FieldType::Float);
    // REA_TYYP tells rows apart: 2 is a claim, 3 a payment covering it, 4 a claim left open, 5 a
    // payment left over. The total rows at the end use 4 and 5 again, with 6 for an age interval
    // and 7 for interest, but carry no HEAD_ID or REA_ID.
    mdReskLiikumised.addField(QStringLiteral("REA_TYYP"), db::FieldType::Integer);
    mdReskLiikumised.AfterOpen = [](db::DataSet &ds) {
        maAmountFormats(ds);
        for (const char *name : { "RES_KUUP", "DOK_KUUP" })
            maField(ds, name)->DisplayFormat = kMaDateFormat;
        db::SetDisplayLabels(ds,
            { { "RES_KUUP", _("Res.kuup.") }, { "DOK_KUUP", _("Dok.kuup.") },
                { "DOK_SUMMA", _("Dok.summa.") }, { "KATTEKS", _("Katteks") },
                { "ARVE_SALDO", _("Arve saldo") }, { "MAKSE_SALDO", _("Makse saldo") },
                { "KANDE_NR", _("Kande nr.") }, { "SELGITUS", _("Selgitus") }, { "DOK_TYYP", _("Dok.tüüp") },
                { "DOK_TEG_NR", _("nr.") }, { "PAEVI", _("Päeviüle") }, { "VIIVIS", _("Viivis") } });
        maField(ds, "DOK_TYYP")->DisplayWidth = 6;
        maField(ds, "PAEVI")->DisplayWidth = 6;
        db::HideFields(ds, { "HEAD_ID", "REA_ID", "REA_TYYP" });
    };
    // Created here and from then on just emptied, because MatchAccountMovements and
    // BuildSubledgerQueries call EmptyTable without creating the table first.
    mdReskLiikumised.CreateDataSet();

    mdKoond.Name = QStringLiteral("mdKoond");
    mdKoond.addField(QStringLiteral("REA_LIIK"), db::FieldType::Integer);
    mdKoond.addField(QStringLiteral("PAEVI_ALATES"), db::FieldType::Integer);
    mdKoond.addField(QStringLiteral("PAEVI_KUNI"), db::FieldType::Integer);
    mdKoond.addField(QStringLiteral("SALDO"), db::FieldType::Float);
    mdKoond.addField(QStringLiteral("SELGITUS"), db::FieldType::String, 100);
    mdKoond.AfterOpen = [](db::DataSet &ds) {
        maAmountFormats(ds);
        db::SetDisplayLabels(ds, { { "SELGITUS", _("Selgitus") }, { "SALDO", _("Saldo") } });
        db::HideFields(ds, { "REA_LIIK", "PAEVI_ALATES", "PAEVI_KUNI" });
    };
    mdKoond.CreateDataSet();

    // This query belongs to the main database and its default transaction, so the commits of
    // trAruanne during a build do not affect it.
    quProbleemiKontod.Name = QStringLiteral("quProbleemiKontod");
    quProbleemiKontod.ReadOnly = true;
    quProbleemiKontod.setSQL(QStringLiteral(
        "SELECT ALGNE_KONTO, PROBLEEMI_KONTO, SUUND, LISASTR, NIMI, VIIVISE_TULUKONTO, "
        "VIIVISE_NOUDEKONTO FROM PROBLEEMI_KONTOD WHERE KPLAAN_ID = :KPLAAN_ID AND SUUND = :SUUND"));
    setupProblemData();
}

TdmOMReskMitukontot::~TdmOMReskMitukontot()
{
    // No scroll handler recalculates while the datasets close.
    Busy = true;
    quKontod.AfterScroll = nullptr;
    mdPais.AfterScroll = nullptr;
    // An exception must not leave a destructor, so a failed close or commit is swallowed. Details
    // are closed before their masters, and the transaction is committed after the queries that ran
    // in it.
    try {
        closeProblemData();
        for (db::DataSet *ds : std::initializer_list<db::DataSet *> {
                 &quKysimised, &quMaksmised, &quKontod, &quLepingud, &mdPais, &quPais, &quProbleemiKontod })
            if (ds->Active()) ds->Close();
        if (trAruanne.Active()) trAruanne.Commit();
    } catch (...) {
    }
}

// --- parameters ------------------------------------------------------------------------

void TdmOMReskMitukontot::SetAccountFilter(const QString &value)
{
    // The setters just store the trimmed text. Open queries keep their old conditions until
    // BuildSubledgerQueries runs again.
    if (value.trimmed() != AccountFilter) AccountFilter = value.trimmed();
}

void TdmOMReskMitukontot::SetSubAccountFilter(const QString &value)
{
    if (value.trimmed() != SubAccountFilter) SubAccountFilter = value.trimmed();
}

void TdmOMReskMitukontot::SetCurrencyFilter(const QString &value)
{
    if (value.trimmed() != CurrencyFilter) CurrencyFilter = value.trimmed();
}

void TdmOMReskMitukontot::SetReferenceFilter(const QString &value)
{
    if (value.trimmed() != ReferenceFilter) ReferenceFilter = value.trimmed();
}

void TdmOMReskMitukontot::SetStartDate(const QString &value)
{
    if (value.trimmed() != StartDate) StartDate = value.trimmed();
}

void TdmOMReskMitukontot::SetEndDate(const QString &value)
{
    if (value.trimmed() != EndDate) EndDate = value.trimmed();
}

void TdmOMReskMitukontot::SetDirection(int value)
{
    Direction = value;
}

void TdmOMReskMitukontot::SetSortOrder(int value)
{
    SortOrder = value;
}

void TdmOMReskMitukontot::SetDebtChoice(int value)
{
    DebtChoice = value;
}

void TdmOMReskMitukontot::SetInterestRate(double value)
{
    InterestRate = value;
}

QDate TdmOMReskMitukontot::GetStartDateValue() const
{
    return maDate(StartDate);
}

QDate TdmOMReskMitukontot::GetEndDateValue() const
{
    return maDate(EndDate);
}

// Sets the values and makes the summary rows but opens nothing; BuildSubledgerQueries has to
// follow. The many texts of one type are easily swapped in a call: the end date comes before the
// start date here.
void TdmOMReskMitukontot::SetParams(const QString &accounts, const QString &subAccounts,
    const QString &breakPoints, double interestRate, int debtChoice, int sortOrder, int direction,
    const QString &endDate, const QString &startDate, const QString &references, const QString &currencies)
{
    SetAccountFilter(accounts);
    SetSubAccountFilter(subAccounts);
    SetCurrencyFilter(currencies);
    SetReferenceFilter(references);
    SetStartDate(startDate);
    SetEndDate(endDate);
    SetDirection(direction);
    SetSortOrder(sortOrder);
    SetDebtChoice(debtChoice);
    SetInterestRate(interestRate);
    SetBreakPoints(breakPoints);
}

// Direction 1 takes claims from D_SUM_VAL and payments from K_SUM_VAL, direction 0 the other way
// round. GetMakstudSumma must stay the exact mirror of this, or claims and payments would be read
// from the same column. Another value throws, before a statement is built from it.
QString TdmOMReskMitukontot::GetKysitudSumma() const
{
    if (Direction == 1) return QStringLiteral("D_SUM_VAL");
    if (Direction == 0) return QStringLiteral("K_SUM_VAL");
    throw EAppError(QStringLiteral("Ootamatu suund funktsioonis GetKysitudSumma"));
}

QString TdmOMReskMitukontot::GetMakstudSumma() const
{
    if (Direction == 1) return QStringLiteral("K_SUM_VAL");
    if (Direction == 0) return QStringLiteral("D_SUM_VAL");
    throw EAppError(QStringLiteral("Ootamatu suund funktsioonis GetMakstudSumma"));
}

// --- the summary rows and intervals ----------------------------------------------------------

void TdmOMReskMitukontot::appendKoond(int kind, int from, int to)
{
    mdKoond.Append();
    maField(mdKoond, "REA_LIIK")->setAsInteger(kind);
    maField(mdKoond, "PAEVI_ALATES")->setAsInteger(from);
    maField(mdKoond, "PAEVI_KUNI")->setAsInteger(to);
    QString text;
    switch (kind) {
    case 4:
        text = _("Võlad kokku");
        break;
    case 5:
        text = _("Ettemaksud kokku");
        break;
    case 6:
        text = AgeingIntervalText(from, to);
        break;
    case 7:
        text = _("Viivised kokku");
        break;
    default:
        break;
    }
    maField(mdKoond, "SELGITUS")->setAsString(text);
    mdKoond.Post();
}

// Rebuilds the summary rows and the interval list together, also when the text is unchanged, so
// that the two keep the same bounds. Addition to the summary looks up an interval row by exactly
// those bounds.
void TdmOMReskMitukontot::SetBreakPoints(const QString &value)
{
    if (value != BreakPoints) BreakPoints = value;
    mdKoond.EmptyTable();
    VaheVolad.Clear();
    QStringList pieces;
    for (const QString &piece : BreakPoints.split(QRegularExpression(QStringLiteral("[,;]"))))
        if (!piece.trimmed().isEmpty()) pieces << piece.trimmed();
    appendKoond(5, 0, 0);
    appendKoond(4, 0, 0);
    appendKoond(7, 0, 0);
    if (pieces.isEmpty()) return;
    int lower = 0;
    // The loop runs one step past the last break point to make the open-ended interval. "30;60"
    // gives (0, 30), (30, 60) and (60, 0), the last 0 meaning no upper limit.
    for (qsizetype i = 0; i <= pieces.size(); ++i) {
        const int upper = i < pieces.size() ? StrToIntChecked(pieces.at(i)) : 0;
        appendKoond(6, lower, upper);
        VaheVolad.AddInterval(lower, upper);
        lower = upper;
    }
}

// --- the statements ----------------------------------------------------------------------

TdmOMReskMitukontot::TBoundFilter TdmOMReskMitukontot::boundFilter(
    const QString &text, const QString &field, bool quoted, int kind, const QString &prefix) const
{
    TBoundFilter filter;
    if (text.isEmpty()) return filter;
    QList<TFilterParam> params;
    const QString condition = FilterTextToParamSQL(text, field, quoted, kind, false, prefix, params);
    if (condition.isEmpty()) return filter;
    filter.line = QStringLiteral("AND (") + condition + QLatin1Char(')');
    for (const TFilterParam &p : params)
        filter.values.append({ p.name, p.value });
    return filter;
}

// A parameter is looked up, not assumed, and one the statement does not have is skipped. The same
// holds in bindDates, where :P_ALGUS is missing when there is no start date.
void TdmOMReskMitukontot::bindFilters(db::Query &query, const QList<TBoundFilter> &filters) const
{
    for (const TBoundFilter &f : filters)
        for (const auto &value : f.values)
            if (db::Param *p = query.params().FindParam(value.first)) p->setValue(value.second);
}

void TdmOMReskMitukontot::bindDates(db::Query &query) const
{
    if (db::Param *p = query.params().FindParam(QStringLiteral("P_ALGUS"))) p->setAsDate(GetStartDateValue());
    if (db::Param *p = query.params().FindParam(QStringLiteral("P_LOPP"))) p->setAsDate(GetEndDateValue());
}

// The claimed and paid sums before the start and up to the end, and the
// balance, each a conditional sum over the same rows so that one grouped
// pass gives them all.
QString TdmOMReskMitukontot::amountColumns() const
{
    const QString K = QStringLiteral("KANDE_READ.") + GetKysitudSumma();
    const QString M = QStringLiteral("KANDE_READ.") + GetMakstudSumma();
    // A CASE without ELSE gives null outside the bound, and SUM skips nulls. COALESCE turns the
    // null of a group with no row inside the bound into 0, so the balance does not become null
    // when one side has no rows.
    const auto sumTo = [](const QString &col, const char *bound) {
        return QStringLiteral("COALESCE(SUM(CASE WHEN KANDE_READ.KANDE_KUUP %1 THEN %2 END), 0)")
            .arg(QLatin1String(bound), col);
    };
    QStringList lines;
    // Without a start date nothing lies before the period: constant zeros keep the column count
    // the same, which the ORDER BY 9 of the detail statements relies on, and :P_ALGUS does not
    // appear at all.
    if (StartDate.isEmpty())
        lines << QStringLiteral("CAST(0 AS NUMERIC(18,4)) AS KYSITUD_ENNE,")
              << QStringLiteral("CAST(0 AS NUMERIC(18,4)) AS MAKSTUD_ENNE,");
    else
        lines << sumTo(K, "< :P_ALGUS") + QStringLiteral(" AS KYSITUD_ENNE,")
              << sumTo(M, "< :P_ALGUS") + QStringLiteral(" AS MAKSTUD_ENNE,");
    lines << sumTo(K, "<= :P_LOPP") + QStringLiteral(" AS KYSITUD_LOPUKS,")
          << sumTo(M, "<= :P_LOPP") + QStringLiteral(" AS MAKSTUD_LOPUKS,")
          << sumTo(K, "<= :P_LOPP") + QStringLiteral(" - ") + sumTo(M, "<= :P_LOPP")
            + QStringLiteral(" AS SALDO_LOPUKS");
    return lines.join(QLatin1Char('\n'));
}

// The balance is written out in full because standard SQL does not let HAVING use the alias
// SALDO_LOPUKS. The choice is tested at each level on its own: with choice 1, a partner with
// contracts of 100 and -30 is shown with 70, but the second contract is left out of the list.
// Other choices than 1 to 3 give no HAVING line.
QString TdmOMReskMitukontot::havingLine() const
{
    const QString K = QStringLiteral("KANDE_READ.") + GetKysitudSumma();
    const QString M = QStringLiteral("KANDE_READ.") + GetMakstudSumma();
    const QString balance
        = QStringLiteral("(COALESCE(SUM(CASE WHEN KANDE_READ.KANDE_KUUP <= :P_LOPP THEN %1 END), 0) - "
                         "COALESCE(SUM(CASE WHEN KANDE_READ.KANDE_KUUP <= :P_LOPP THEN %2 END), 0))")
              .arg(K, M);
    switch (DebtChoice) {
    case 1:
        return QStringLiteral("HAVING ") + balance + QStringLiteral(" > 0");
    case 2:
        return QStringLiteral("HAVING ") + balance + QStringLiteral(" < 0");
    case 3:
        return QStringLiteral("HAVING ") + balance + QStringLiteral(" <> 0");
    default:
        return QString();
    }
}

// Builds the claims or the payments, depending on the column passed in. :KONTO_NR, :KOOD,
// :LEPING_ID and :VAL_KOOD are filled by movementsBeforeOpen at each opening, so the text stays
// valid while the user moves between accounts.
void TdmOMReskMitukontot::BuildMovementsSql(QStringList &lines, const QString &column)
{
    lines.clear();
    // A row without a subledger date of its own falls due on its entry date;
    // rows of one date keep the order in which they were booked.
    lines << QStringLiteral("SELECT KANDE_READ.REA_ID,") << QStringLiteral("KANDE_READ.HEAD_ID,")
          << QStringLiteral("KANDE_READ.PROJEKT_ID,") << column + QStringLiteral(" AS SUMMA, ")
          << QStringLiteral("LINK_STR_250(KANDE_READ.REA_SELGITUS, ' : ', KANDE_HEAD.KANDE_SELGITUS, 250) AS "
                            "SELGITUS,")
          << QStringLiteral("KANDE_READ.KANDE_NR,") << QStringLiteral("KANDE_READ.DOK_KUUP,")
          << QStringLiteral("KANDE_READ.MAKSE_KUUP,") << QStringLiteral("KANDE_READ.DOK_TYYP,")
          << QStringLiteral("KANDE_READ.TEH_LIIK,") << QStringLiteral("KANDE_READ.DOK_NR,")
          << QStringLiteral("COALESCE(KANDE_READ.RES_KUUP, KANDE_HEAD.KANDE_KUUP) AS RES_KUUP,")
          // The document number is the head's.
          << QStringLiteral("KANDE_HEAD.DOK_TEG_NR") << QStringLiteral("FROM KANDE_HEAD")
          << QStringLiteral("JOIN KANDE_READ ON KANDE_READ.HEAD_ID = KANDE_HEAD.HEAD_ID")
          << QStringLiteral("WHERE KANDE_HEAD.STATE = 0")
          // The other side of a row is stored as 0: such a row is no claim
          // and no payment.
          << QStringLiteral("AND ") + column + QStringLiteral(" <> 0")
          << QStringLiteral("AND KANDE_READ.KONTO_NR = :KONTO_NR")
          << QStringLiteral("AND KANDE_READ.ALLKONTO_NR = :KOOD")
          << QStringLiteral("AND ( KANDE_READ.LEPING_ID IS NULL  AND  :LEPING_ID = 0  OR "
                            "KANDE_READ.LEPING_ID = :LEPING_ID)")
          << QStringLiteral("AND KANDE_READ.VAL_KOOD = :VAL_KOOD");
    if (!StartDate.isEmpty()) lines << QStringLiteral("AND KANDE_HEAD.KANDE_KUUP >= :P_ALGUS");
    // Column 12 is RES_KUUP after its COALESCE, so a column added to the select before it would
    // shift the sort. Matching covers the oldest due claim first and relies on this order.
    lines << QStringLiteral("AND KANDE_HEAD.KANDE_KUUP <= :P_LOPP")
          << QStringLiteral("ORDER BY 12, KANDE_HEAD.KANDE_KUUP, KANDE_READ.REA_ID");
}

void TdmOMReskMitukontot::BuildSubledgerQueries()
{
    // The balance columns and the movement statements compare with :P_LOPP whether or not a start
    // date is given, so there is no report without an end date.
    if (EndDate.isEmpty()) throw EAppError(_("Lõpukuupäev määramata"));
    // Reading the dates and the filters first: a refused value changes
    // nothing that is open.
    GetStartDateValue();
    GetEndDateValue();
    const TBoundFilter fKonto = boundFilter(
        AccountFilter, QStringLiteral("KANDE_READ.KONTO_NR"), true, fvkText, QStringLiteral("PF_KONTO"));
    const TBoundFilter fAllk = boundFilter(SubAccountFilter, QStringLiteral("KANDE_READ.ALLKONTO_NR"), false,
        fvkInteger, QStringLiteral("PF_ALLK"));
    const TBoundFilter fVal = boundFilter(
        CurrencyFilter, QStringLiteral("KANDE_READ.VAL_KOOD"), true, fvkText, QStringLiteral("PF_VAL"));
    const TBoundFilter fArve = boundFilter(
        ReferenceFilter, QStringLiteral("KANDE_READ.ARVE_ID"), false, fvkInteger, QStringLiteral("PF_ARVE"));
    // The account filter is needed a second time for the name lookup, on another table's column.
    // The prefix PF_KONTO can repeat since the two conditions go into different statements;
    // filters that share a statement have prefixes of their own.
    const TBoundFilter fNimeKonto = boundFilter(
        AccountFilter, QStringLiteral("ALLKONTOD.KONTO_NR"), true, fvkText, QStringLiteral("PF_KONTO"));
    // Built before anything is closed, as both throw on an unexpected Direction and the open
    // report should survive that.
    const QString amounts = amountColumns();
    const QString having = havingLine();

    for (db::DataSet *ds :
        std::initializer_list<db::DataSet *> { &quKysimised, &quMaksmised, &quKontod, &quLepingud })
        if (ds->Active()) ds->Close();

    // 1. a fresh view of the data
    if (trAruanne.Active())
        trAruanne.CommitRetaining();
    else
        trAruanne.StartTransaction();

    // 2. the partner's name
    QString nameSql = QStringLiteral("select allkonto_nimi from allkontod where allkonto_nr = :ALLKONTO_NR");
    if (!fNimeKonto.isEmpty()) nameSql += QLatin1Char('\n') + fNimeKonto.line;
    quAllkontoNimi.Unprepare();
    quAllkontoNimi.setSQL(nameSql);
    for (const auto &value : fNimeKonto.values)
        if (db::Param *p = quAllkontoNimi.params().FindParam(value.first)) p->setValue(value.second);

    // 3. partner and currency rows
    QStringList sql;
    sql << QStringLiteral("SELECT") << QStringLiteral("KANDE_READ.ALLKONTO_NR AS KOOD,")
        << QStringLiteral("KANDE_READ.VAL_KOOD AS VAL_KOOD,") << amounts << QStringLiteral("FROM KANDE_READ")
        << QStringLiteral("WHERE KANDE_READ.STATE = 0");
    for (const TBoundFilter *f : { &fKonto, &fAllk, &fVal, &fArve })
        if (!f->isEmpty()) sql << f->line;
    // Just the upper bounds inside the sums limit the dates, not the WHERE clause. A partner whose
    // rows all lie after the end date therefore still forms a group, with zero sums, unless the
    // HAVING line removes it.
    sql << QStringLiteral("GROUP BY 1, 2");
    if (!having.isEmpty()) sql << having;
    quPais.Close();
    quPais.setSQL(sql.join(QLatin1Char('\n')));
    bindFilters(quPais, { fKonto, fAllk, fVal, fArve });
    bindDates(quPais);

    // 4. contracts of the current partner row; the rows without a contract
    // are one row of their own with contract 0
    const auto contractSelect = [&](bool withContract) {
        QStringList s;
        s << QStringLiteral("SELECT") << QStringLiteral("KANDE_READ.ALLKONTO_NR AS KOOD,")
          << QStringLiteral("KANDE_READ.VAL_KOOD AS VAL_KOOD,");
        if (withContract)
            s << QStringLiteral("LEPING.NIMI AS LEPING_NIMI,")
              << QStringLiteral("LEPING.LEPING_ID AS LEPING_ID,");
        else
            s << QStringLiteral("CAST('MÄÄRAMATA' AS VARCHAR(100)) AS LEPING_NIMI,")
              << QStringLiteral("0 AS LEPING_ID,");
        s << amounts << QStringLiteral("FROM KANDE_READ");
        if (withContract) s << QStringLiteral("JOIN LEPING ON LEPING.LEPING_ID = KANDE_READ.LEPING_ID");
        s << QStringLiteral("WHERE KANDE_READ.STATE = 0")
          << (withContract ? QStringLiteral("AND KANDE_READ.LEPING_ID IS NOT NULL")
                           : QStringLiteral("AND KANDE_READ.LEPING_ID IS NULL"));
        if (!fKonto.isEmpty()) s << fKonto.line;
        s << QStringLiteral("AND KANDE_READ.ALLKONTO_NR = :KOOD")
          << QStringLiteral("AND KANDE_READ.VAL_KOOD = :VAL_KOOD");
        if (!fArve.isEmpty()) s << fArve.line;
        s << QStringLiteral("GROUP BY 1, 2, 3, 4");
        if (!having.isEmpty()) s << having;
        return s;
    };
    sql = contractSelect(true);
    sql << QStringLiteral("UNION") << contractSelect(false);
    // A UNION is sorted by column number: 3 is the contract's name, 4 its id, 9 the closing
    // balance after the four amount columns.
    sql << (SortOrder == 1   ? QStringLiteral("ORDER BY 4")
            : SortOrder == 2 ? QStringLiteral("ORDER BY 9")
                             : QStringLiteral("ORDER BY 3"));
    quLepingud.setSQL(sql.join(QLatin1Char('\n')));
    // The sub-account and currency filters are not repeated here, because the partner row already
    // fixes both values through :KOOD and :VAL_KOOD.
    bindFilters(quLepingud, { fKonto, fArve });
    bindDates(quLepingud);

    // 5. accounts of the current contract row
    sql.clear();
    sql << QStringLiteral("SELECT") << QStringLiteral("KANDE_READ.ALLKONTO_NR AS KOOD,")
        << QStringLiteral("KANDE_READ.LEPING_ID AS LEPING_ID,") << QStringLiteral("KANDE_READ.KONTO_NR,")
        << QStringLiteral("KONTOPLAAN.KONTO_NIMI,") << amounts << QStringLiteral("FROM KANDE_READ")
        << QStringLiteral("JOIN KONTOPLAAN ON KONTOPLAAN.KONTO_NR = KANDE_READ.KONTO_NR")
        << QStringLiteral("WHERE KANDE_READ.STATE = 0")
        << QStringLiteral("AND ( KANDE_READ.LEPING_ID IS NULL  AND  :LEPING_ID = 0  OR KANDE_READ.LEPING_ID "
                          "= :LEPING_ID)");
    if (!fKonto.isEmpty()) sql << fKonto.line;
    sql << QStringLiteral("AND KANDE_READ.ALLKONTO_NR = :KOOD")
        << QStringLiteral("AND KANDE_READ.VAL_KOOD = :VAL_KOOD");
    if (!fArve.isEmpty()) sql << fArve.line;
    sql << QStringLiteral("GROUP BY 1, 2, 3, 4");
    if (!having.isEmpty()) sql << having;
    // The numbers differ from those of the contract statement, since here 3 is the account number
    // and 4 its name. The balance is column 9 in both.
    sql << (SortOrder == 1   ? QStringLiteral("ORDER BY 3")
            : SortOrder == 2 ? QStringLiteral("ORDER BY 9")
                             : QStringLiteral("ORDER BY 4"));
    quKontod.setSQL(sql.join(QLatin1Char('\n')));
    bindFilters(quKontod, { fKonto, fArve });
    bindDates(quKontod);

    // 6. claims and payments of the current account row
    BuildMovementsSql(sql, QStringLiteral("KANDE_READ.") + GetKysitudSumma());
    quKysimised.setSQL(sql.join(QLatin1Char('\n')));
    BuildMovementsSql(sql, QStringLiteral("KANDE_READ.") + GetMakstudSumma());
    quMaksmised.setSQL(sql.join(QLatin1Char('\n')));

    // 7. nothing of an earlier build stays
    mdReskLiikumised.EmptyTable();
    {
        // Closing mdPais can set off its scroll handlers; Busy keeps them from starting a summary
        // over queries whose statements have just been replaced.
        TMaFlag busy(Busy);
        if (mdPais.Active()) mdPais.Close();
    }
    // 8.
    OpenSubledger();
}

void TdmOMReskMitukontot::movementsBeforeOpen(db::DataSet &dataSet)
{
    auto *query = dynamic_cast<db::Query *>(&dataSet);
    if (!query) throw EAppError(QStringLiteral("quKysimisedBeforeOpen sender's typecast  failed"));
    // With no current account the parameters are set to null. In SQL a comparison with null is not
    // true, so both queries open empty instead of keeping the rows of the account before.
    const bool onRow = quKontod.Active() && !quKontod.IsEmpty();
    const auto set = [query](const char *name, const QVariant &value) {
        if (db::Param *p = query->params().FindParam(QLatin1String(name))) p->setValue(value);
    };
    set("KONTO_NR", onRow ? QVariant(maField(quKontod, "KONTO_NR")->AsString().trimmed()) : QVariant());
    set("KOOD", onRow ? maField(quKontod, "KOOD")->Value() : QVariant());
    set("LEPING_ID", onRow ? QVariant(maField(quKontod, "LEPING_ID")->AsInteger()) : QVariant());
    // The account statement does not select the currency, so it is taken from the parameter
    // quKontod was itself opened with.
    const db::Param *currency = quKontod.params().FindParam(QStringLiteral("VAL_KOOD"));
    set("VAL_KOOD",
        currency && !currency->Value().isNull() ? QVariant(currency->Value().toString().trimmed())
                                                : QVariant());
    bindDates(*query);
}

// --- opening -------------------------------------------------------------------------

void TdmOMReskMitukontot::loadPartners()
{
    quAllkontoNimi.Prepare();
    mdPais.CreateDataSet();
    mdPais.DisableControls();
    try {
        for (quPais.First(); !quPais.Eof(); quPais.Next()) {
            const double kEnne = db::col::number(quPais, "KYSITUD_ENNE");
            const double mEnne = db::col::number(quPais, "MAKSTUD_ENNE");
            const double kLopuks = db::col::number(quPais, "KYSITUD_LOPUKS");
            const double mLopuks = db::col::number(quPais, "MAKSTUD_LOPUKS");
            const double saldo = db::col::number(quPais, "SALDO_LOPUKS");
            QString nimi;
            const db::Field *kood = maField(quPais, "KOOD");
            if (!kood->IsNull()) {
                quAllkontoNimi.ParamByName(QStringLiteral("ALLKONTO_NR")).setValue(kood->Value());
                quAllkontoNimi.ExecQuery();
                if (!quAllkontoNimi.Eof()) nimi = quAllkontoNimi.AsString(0);
                quAllkontoNimi.Close();
            }
            mdPais.Append();
            maField(mdPais, "VAL_KOOD")->setValue(maField(quPais, "VAL_KOOD")->Value());
            for (const char *name : kMaAmounts)
                maField(mdPais, name)->setValue(maField(quPais, name)->Value());
            // Example: 100 claimed and 40 paid before the start, 300 and 250 up to the end. The
            // opening balance is 60, the closing one 50, so PER_SALDO is -10; the period's claims
            // are 200 and its payments 210, which give the same -10.
            const double algsaldo = kEnne - mEnne;
            maField(mdPais, "ALGSALDO")->setAsFloat(algsaldo);
            maField(mdPais, "PER_SALDO")->setAsFloat(saldo - algsaldo);
            maField(mdPais, "KYSITUD_PERIOODIL")->setAsFloat(kLopuks - kEnne);
            maField(mdPais, "MAKSTUD_PERIOODIL")->setAsFloat(mLopuks - mEnne);
            maField(mdPais, "KOOD")->setValue(kood->Value());
            maField(mdPais, "NIMI")->setAsString(nimi);
            mdPais.Post();
        }
    } catch (...) {
        mdPais.EnableControls();
        quAllkontoNimi.Unprepare();
        throw;
    }
    mdPais.EnableControls();
    quAllkontoNimi.Unprepare();
}

int TdmOMReskMitukontot::OpenSubledger()
{
    TMyHourGlass wait;
    {
        // The guard ends with this block. Until then the scrolls caused by loading, sorting and
        // opening are ignored, and the single RecalcSummary after it does their work in one pass.
        TMaFlag busy(Busy);
        if (!quPais.Active()) quPais.Open();
        loadPartners();
        mdPais.setSortFields(SortOrder == 1 ? QStringLiteral("KOOD")
                : SortOrder == 2            ? QStringLiteral("SALDO_LOPUKS")
                                            : QStringLiteral("NIMI"));
        // The memory table is put on its first row before the details open, so that contracts and
        // then accounts are read for that partner. quLepingud has to open before quKontod, which
        // takes its parameters from it.
        quPais.First();
        mdPais.First();
        quLepingud.Open();
        quKontod.Open();
    }
    RecalcSummary();
    return 1;
}

// --- the windows ---------------------------------------------------------------------

TMitukontotVorm *TdmOMReskMitukontot::InnerTeeReskontraVorm()
{
    throw EAppError(QStringLiteral("TdmOMReskMitukontot::InnerTeeReskontraVorm"));
}

TMitukontotVorm *TdmOMReskMitukontot::InnerTeeProbleemiVorm()
{
    throw EAppError(QStringLiteral("TdmOMReskMitukontot::InnerTeeProbleemiVorm"));
}

QString TdmOMReskMitukontot::GetPartnerExistsCondition(const QString &prefix)
{
    (void)prefix;
    return QString();
}

QString TdmOMReskMitukontot::GetProblemExtraCondition(const QString &prefix)
{
    (void)prefix;
    return QString();
}

void TdmOMReskMitukontot::ApplyPartnerFilter()
{
}

// The window is made on first use and kept. A new subledger window is bound to this module at
// once, a step GetProbleemiVorm does not take for its window.
TMitukontotVorm *TdmOMReskMitukontot::GetReskontraVorm()
{
    if (!ReskontraVorm) {
        ReskontraVorm = InnerTeeReskontraVorm();
        if (ReskontraVorm) ReskontraVorm->BindMitukontot(this);
    }
    return ReskontraVorm;
}

TMitukontotVorm *TdmOMReskMitukontot::GetProbleemiVorm()
{
    if (!ProbleemiVorm) ProbleemiVorm = InnerTeeProbleemiVorm();
    return ProbleemiVorm;
}

// The field gets its new value before the old window is unbound, so a call that comes back from
// there already finds the change made. Passing null when the other window is gone too ends the
// module's life.
void TdmOMReskMitukontot::SetReskontraVorm(TMitukontotVorm *vorm)
{
    if (vorm != ReskontraVorm) {
        TMitukontotVorm *old = ReskontraVorm;
        ReskontraVorm = vorm;
        if (old) old->BindMitukontot(nullptr);
    }
    ReleaseIfNoWindows();
}

void TdmOMReskMitukontot::SetProbleemiVorm(TMitukontotVorm *vorm)
{
    if (vorm != ProbleemiVorm) ProbleemiVorm = vorm;
    ReleaseIfNoWindows();
}

void TdmOMReskMitukontot::ReleaseIfNoWindows()
{
    // Later, not now: the window that let the module go is still in the
    // middle of closing and may read it.
    if (!ReskontraVorm && !ProbleemiVorm && !Released) {
        // Released stays set, so the deletion is asked for once, and a window stored afterwards
        // does not call it off. deleteLater runs the destructor when control returns to the event
        // loop.
        Released = true;
        deleteLater();
    }
}

bool TdmOMReskMitukontot::ShowReskontraVorm()
{
    return GetReskontraVorm() != nullptr;
}

bool TdmOMReskMitukontot::ShowProbleemiVorm()
{
    if (!GetProbleemiVorm()) return false;
    RefreshProblems(0);
    return true;
}

// --- problem accounts ----------------------------------------------------------------

void TdmOMReskMitukontot::OpenProblemAccounts(bool reopen)
{
    if (reopen && quProbleemiKontod.Active()) quProbleemiKontod.Close();
    if (quProbleemiKontod.Active()) return;
    quProbleemiKontod.ParamByName(QStringLiteral("KPLAAN_ID"))
        .setAsString(dmMainData ? dmMainData->ChartId.trimmed() : QString());
    quProbleemiKontod.ParamByName(QStringLiteral("SUUND")).setAsInteger(Direction);
    quProbleemiKontod.Open();
}

// Decides whether matching computes interest for the account. The first row that names it, as
// original or as problem account, settles the matter: both interest accounts must be filled in. An
// account with no row bears interest, and so do all accounts when the main data has no contracts.
bool TdmOMReskMitukontot::IsInterestAccount(const QString &account)
{
    if (!dmMainData || !dmMainData->HasContracts) return true;
    OpenProblemAccounts(false);
    const QString konto = account.trimmed();
    for (quProbleemiKontod.First(); !quProbleemiKontod.Eof(); quProbleemiKontod.Next()) {
        if (maField(quProbleemiKontod, "ALGNE_KONTO")->AsString().trimmed() != konto
            && maField(quProbleemiKontod, "PROBLEEMI_KONTO")->AsString().trimmed() != konto)
            continue;
        return !maField(quProbleemiKontod, "VIIVISE_TULUKONTO")->AsString().trimmed().isEmpty()
            && !maField(quProbleemiKontod, "VIIVISE_NOUDEKONTO")->AsString().trimmed().isEmpty();
    }
    return true;
}

// --- matching --------------------------------------------------------------------------

void TdmOMReskMitukontot::CopyMovementRow(db::DataSet &source)
{
    for (const char *name :
        { "HEAD_ID", "REA_ID", "SELGITUS", "RES_KUUP", "DOK_KUUP", "DOK_TYYP", "KANDE_NR" })
        maField(mdReskLiikumised, name)
            ->setValue(source.IsEmpty() ? QVariant() : maField(source, name)->Value());
    maField(mdReskLiikumised, "DOK_SUMMA")
        ->setValue(source.IsEmpty() ? QVariant() : maField(source, "SUMMA")->Value());
    const db::Field *nr = source.IsEmpty() ? nullptr : maField(source, "DOK_TEG_NR");
    if (!nr || nr->IsNull())
        maField(mdReskLiikumised, "DOK_TEG_NR")->Clear();
    else
        maField(mdReskLiikumised, "DOK_TEG_NR")->setAsString(nr->AsString());
}

// Moves to the next row just when the amount in hand is used up; a part still open stays and the
// query keeps its place. After the last row the amount is 0 and hasRow false, which is how the
// loops in MatchAccountMovements learn that this side has run out.
void TdmOMReskMitukontot::FetchNextAmount(db::DataSet &query, bool &started, bool &hasRow, double &amount)
{
    if (amount > 0) return;
    if (!started) {
        started = true;
        query.First();
    } else {
        query.Next();
    }
    // Next past the last row and First on an empty query both end it.
    if (query.Eof()) {
        amount = 0;
        hasRow = false;
    } else {
        amount = db::col::number(query, "SUMMA");
        hasRow = true;
    }
}

void TdmOMReskMitukontot::appendTotalRow(const QString &text, double amount, int kind)
{
    mdReskLiikumised.Append();
    maField(mdReskLiikumised, "SELGITUS")->setAsString(text);
    maField(mdReskLiikumised, "DOK_SUMMA")->setAsFloat(amount);
    maField(mdReskLiikumised, "REA_TYYP")->setAsInteger(kind);
    mdReskLiikumised.Post();
}

void TdmOMReskMitukontot::addToKoond(int kind, int from, int to, double amount)
{
    // The interval rows share kind 6, so their bounds are needed to tell them apart; the other
    // kinds have one row each.
    const bool found = kind == 6
        ? mdKoond.Locate(QStringLiteral("PAEVI_ALATES;PAEVI_KUNI;REA_LIIK"), { from, to, kind })
        : mdKoond.Locate(QStringLiteral("REA_LIIK"), kind);
    if (!found) return;
    mdKoond.Edit();
    db::Field *saldo = maField(mdKoond, "SALDO");
    // Adds instead of setting, as one summary collects the amounts of several accounts.
    // RecalcSummary clears the column before it starts.
    saldo->setAsFloat(saldo->AsFloat() + amount);
    mdKoond.Post();
}

// Example: claims of 100 due 1 May and 50 due 10 June, one payment of 120 on 11 May, end date 30
// June, rate 0.1. The payment covers 100 ten days late, interest 1.00, and its other 20 go to the
// second claim before it is due, without interest. The 30 left open are 20 days overdue, interest
// 0.60. The totals are a debt of 30 and interest of 1.60.
void TdmOMReskMitukontot::MatchAccountMovements()
{
    TMyHourGlass wait;
    // Opening runs movementsBeforeOpen, which binds the current account; without closing first,
    // the rows of the previous account would stay.
    quKysimised.Close();
    quMaksmised.Close();
    quKysimised.Open();
    quMaksmised.Open();
    double c = 0, p = 0;
    bool cStarted = false, pStarted = false, cRow = false, pRow = false;
    double D = 0, E = 0, V = 0;
    QDate t;
    VaheVolad.ClearSums();

    // What stood open before the start is covered, or covers, first.
    if (quKontod.Active() && !quKontod.IsEmpty()) {
        // Rounding to cents keeps the tiny remainder of a floating-point subtraction from passing
        // for an opening claim or prepayment.
        const double b = RoundTo2Dec(
            db::col::number(quKontod, "KYSITUD_ENNE") - db::col::number(quKontod, "MAKSTUD_ENNE"));
        if (b > 0) c = b;
        if (b < 0) p = -b;
    }
    mdReskLiikumised.EmptyTable();
    mdReskLiikumised.DisableControls();
    const bool interest = quKontod.Active() && !quKontod.IsEmpty()
        && IsInterestAccount(maField(quKontod, "KONTO_NR")->AsString().trimmed());
    const QDate endDate = GetEndDateValue();
    try {
        for (;;) {
            // Has to be noted before fetching, because afterwards a fresh claim and the rest of an
            // earlier one look alike. It makes a claim appear once, however many payments it takes
            // to cover it.
            const bool newClaim = c <= 0;
            FetchNextAmount(quKysimised, cStarted, cRow, c);
            FetchNextAmount(quMaksmised, pStarted, pRow, p);
            // Matching ends as soon as one side has run out. The two loops below then list what is
            // left on the other side, including a part still in hand.
            if ((c <= 0 && !cRow) || (p <= 0 && !pRow)) break;
            if (newClaim) {
                mdReskLiikumised.Append();
                CopyMovementRow(quKysimised);
                maField(mdReskLiikumised, "REA_TYYP")->setAsInteger(2);
                mdReskLiikumised.Post();
                t = maField(quKysimised, "RES_KUUP")->AsDate();
            }
            // The smaller amount is used up, and as k equals it exactly, the subtraction leaves a
            // true 0 despite floating point. At least one side therefore fetches a new row in the
            // next round, and the loop moves on.
            const double k = std::min(c, p);
            c -= k;
            p -= k;
            mdReskLiikumised.Append();
            CopyMovementRow(quMaksmised);
            maField(mdReskLiikumised, "KATTEKS")->setAsFloat(k);
            maField(mdReskLiikumised, "ARVE_SALDO")->setAsFloat(c);
            maField(mdReskLiikumised, "MAKSE_SALDO")->setAsFloat(p);
            maField(mdReskLiikumised, "REA_TYYP")->setAsInteger(3);
            // While an opening balance is being covered no claim has been read yet, so t is still
            // invalid and the row gets neither days nor interest.
            if (t.isValid()) {
                const QDate paid
                    = quMaksmised.IsEmpty() ? QDate() : maField(quMaksmised, "RES_KUUP")->AsDate();
                const int d = maDays(t, paid);
                if (d > 0) {
                    maField(mdReskLiikumised, "PAEVI")->setAsInteger(d);
                    if (interest) {
                        // The rate is in percent per day: 500 paid 10 days late at 0.1 gives 0.1 *
                        // 5000 * 0.01 = 5.00. Each row is rounded before it is added, so the total
                        // equals the sum of the rows shown.
                        const double viivis = RoundTo2Dec(InterestRate * (d * k) * 0.01);
                        maField(mdReskLiikumised, "VIIVIS")->setAsFloat(viivis);
                        V += viivis;
                    }
                }
            }
            mdReskLiikumised.Post();
        }

        // Payments left over are prepayments.
        while (p > 0 || pRow) {
            mdReskLiikumised.Append();
            CopyMovementRow(quMaksmised);
            maField(mdReskLiikumised, "MAKSE_SALDO")->setAsFloat(p);
            maField(mdReskLiikumised, "REA_TYYP")->setAsInteger(5);
            mdReskLiikumised.Post();
            // D is net of prepayments while E holds them alone. A leftover payment of 30 makes E
            // 30 and D -30, and the debt total row further down is then not written.
            E += p;
            D -= p;
            p = 0;
            FetchNextAmount(quMaksmised, pStarted, pRow, p);
        }

        // Claims left open are overdue by the end date.
        while (c > 0 || cRow) {
            mdReskLiikumised.Append();
            CopyMovementRow(quKysimised);
            maField(mdReskLiikumised, "ARVE_SALDO")->setAsFloat(c);
            maField(mdReskLiikumised, "REA_TYYP")->setAsInteger(4);
            const QDate due = quKysimised.IsEmpty() ? QDate() : maField(quKysimised, "RES_KUUP")->AsDate();
            const int d = maDays(due, endDate);
            if (d > 0) {
                maField(mdReskLiikumised, "PAEVI")->setAsInteger(d);
                if (interest) {
                    // Interest on an open claim runs on the part still unpaid, up to the end date;
                    // the parts paid earlier got theirs in the matching loop.
                    const double viivis = RoundTo2Dec(InterestRate * (d * c) * 0.01);
                    maField(mdReskLiikumised, "VIIVIS")->setAsFloat(viivis);
                    V += viivis;
                }
            }
            mdReskLiikumised.Post();
            // Claims not yet due are added as well, with zero or negative days, so the interval
            // sums cover the whole open amount when break points are set.
            VaheVolad.AddToInterval(d, c);
            D += c;
            c = 0;
            FetchNextAmount(quKysimised, cStarted, cRow, c);
        }

        // Just a summary run adds to mdKoond. When the user moves to an account, the movement list
        // is rebuilt but the partner's totals must stay as they are.
        if (SummaryMode) {
            if (V > 0) addToKoond(7, 0, 0, V);
            if (D != 0) addToKoond(4, 0, 0, D);
            if (E > 0) addToKoond(5, 0, 0, E);
            for (const TVaheVolad *v : VaheVolad)
                if (v->Saldo != 0) addToKoond(6, v->PaeviAlates, v->PaeviKuni, v->Saldo);
        }
        if (D != 0)
            for (const TVaheVolad *v : VaheVolad)
                if (v->Saldo != 0)
                    appendTotalRow(AgeingIntervalText(v->PaeviAlates, v->PaeviKuni), v->Saldo, 6);
        if (D >= 0) appendTotalRow(_("Võlg kokku"), D, 4);
        // The interest total is written even when it is 0, unlike the prepayment and interval
        // rows.
        appendTotalRow(_("Viivis kokku"), V, 7);
        if (E > 0) appendTotalRow(_("Ettemaks kokku"), E, 5);
    } catch (...) {
        mdReskLiikumised.EnableControls();
        throw;
    }
    mdReskLiikumised.EnableControls();
    mdReskLiikumised.First();
}

// Sums the accounts of the current partner into mdKoond. SummaryMode makes MatchAccountMovements
// add its results there and keeps the scrolls of quKontod from matching on their own; the calls in
// the loop do it once per account.
void TdmOMReskMitukontot::RecalcSummary()
{
    TMaFlag summary(SummaryMode);
    quKontod.DisableControls();
    try {
        for (mdKoond.First(); !mdKoond.Eof(); mdKoond.Next()) {
            mdKoond.Edit();
            // Clears the sums but keeps the rows, which SetBreakPoints made. A kind or interval
            // that gets no amount in this run stays null and not 0.
            maField(mdKoond, "SALDO")->Clear();
            mdKoond.Post();
        }
        mdKoond.First();
        if (quLepingud.Active() && quKontod.Active()) {
            // Both loops run backwards on purpose of the end state: the last account matched is
            // the first one of the first contract. The queries end on their first rows and
            // mdReskLiikumised holds the movements of that very account, so nothing has to be
            // matched again for display.
            for (quLepingud.Last(); !quLepingud.Bof(); quLepingud.Prior()) {
                for (quKontod.Last(); !quKontod.Bof(); quKontod.Prior())
                    MatchAccountMovements();
            }
        }
    } catch (...) {
        quKontod.EnableControls();
        throw;
    }
    quKontod.EnableControls();
}
