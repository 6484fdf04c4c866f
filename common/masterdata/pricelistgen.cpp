// Calculating a price list from its rules, moving its rules, copying a list
// and handing its partners and contracts to the replacement list.

#include "common/masterdata/pricelists.h"

#include "common/shell/conversions.h"
#include "common/shell/evaluator.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <cmath>
#include <optional>

// What a calculation reads of the list's head, from the database: the
// head is posted before, and the stamp is the database's own.
struct TPriceListHead {
    QString name;
    // The currency the prices are calculated in, and also the one assumed for a base price that
    // has none.
    QString currency;
    bool isDefault = false;
    // Asks for base prices from the default list; generateRows ignores it when this list is itself
    // a default one.
    bool fromDefaultList = false;
    bool rounding = false;
    bool publicOnly = false;
    // Stays an invalid date when the column is null, which defaultListFor reads as no limit on
    // that side.
    QDate usedFrom;
    QDate usedUntil;
};

namespace
{

// Binds by name, so the order of the pairs does not matter. A name that stands in several places
// of a statement is given once, as HK_ID is for the delete in generateRows.
void bindAll(db::SqlStatement &st, std::initializer_list<std::pair<const char *, QVariant>> values)
{
    for (const auto &[name, value] : values)
        st.ParamByName(QLatin1String(name)).setValue(value);
}

void execute(db::Transaction &t, const QString &sql,
    std::initializer_list<std::pair<const char *, QVariant>> values = {})
{
    db::SqlStatement st(&t);
    st.setSQL(sql);
    bindAll(st, values);
    st.ExecQuery();
    st.Close();
}

// The values are read by position, so the select list and the numbers below have to change
// together.
TPriceListHead readHead(db::Transaction &t, int hkId)
{
    db::SqlStatement st(&t);
    st.setSQL(QStringLiteral("select NIMI, VAL_KOOD, KASUTA_VAIKIMISI, BAASHIND_ALLIKAS, YMARDA, "
                             "ART_AVALIK_FILT, HK_KASUTUSEL_ALATES, HK_KASUTUSEL_KUNI\n"
                             "from HK_PAIS where HK_ID = :HK_ID"));
    bindAll(st, { { "HK_ID", hkId } });
    st.ExecQuery();
    // A missing head ends the calculation here; the caller's savepoint takes back what was done
    // before.
    if (st.Eof()) throw EAppError(_(QStringLiteral("Hinnakiri määramata")));
    TPriceListHead head;
    head.name = st.AsString(0);
    head.currency = st.AsString(1).trimmed();
    head.isDefault = st.AsInteger(2) == 1;
    head.fromDefaultList = st.AsInteger(3) == 1;
    head.rounding = st.AsInteger(4) == 1;
    head.publicOnly = st.AsInteger(5) == 1;
    if (!st.IsNull(6)) head.usedFrom = st.AsDate(6);
    if (!st.IsNull(7)) head.usedUntil = st.AsDate(7);
    st.Close();
    return head;
}

QVariant integerOrNull(std::optional<int> value)
{
    // A null id makes the join on HKP0 match nothing, which is how a calculation without a default
    // list is expressed.
    return value ? QVariant(*value) : QVariant();
}

// The formula of a rule asks the master data module for its variables.
double priceVariable(const QString &name, bool &found, void *context)
{
    // The evaluator hands the context back untyped. applyFormulaRule passes dm for all three
    // callbacks, and the cast relies on that.
    return static_cast<TdmLaduMainData *>(context)->GetPriceVariable(name, found);
}

double priceFunction(const QString &name, const double *arguments, int count, bool &found, void *context)
{
    return static_cast<TdmLaduMainData *>(context)->GetPriceFunction(name, arguments, count, found);
}

bool priceCondition(const QString &name, bool &found, void *context)
{
    return static_cast<TdmLaduMainData *>(context)->GetPriceCondition(name, found);
}

// The joins that give an article (A0) its base price: its base article (AB)
// and, when :BAAS_HK_ID names one, the default list's head (HKP0) and its
// row for the article (HKR0). Without a default list the two stay empty.
const char *const BasePriceJoins = "left join ARTIKKEL AB on AB.ART_ID = A0.BAAS_ART_ID\n"
                                   "left join HK_PAIS HKP0 on HKP0.HK_ID = :BAAS_HK_ID\n"
                                   "left join HK_RIDA HKR0 on HKR0.HK_ID = HKP0.HK_ID "
                                   "and HKR0.ART_ID = A0.ART_ID\n";

// The article's own base price when it has one, else its base article's;
// a positive price of the default list before either.
const char *const BasePriceSql = "(case when HKR0.HIND > 0 then HKR0.HIND "
                                 "else coalesce(A0.BAASHIND, AB.BAASHIND) end)";
// Its currency; a price without one is in the list's currency.
const char *const BaseCurrencySql
    = "coalesce(nullif(trim(case when HKR0.HIND > 0 then HKP0.VAL_KOOD "
      "when A0.BAASHIND is not null then A0.VAL_KOOD else AB.VAL_KOOD end), ''), "
      "cast(:VAL_KOOD as varchar(3)))";

} // namespace

// --- rules ------------------------------------------------------------------------------------

void TPriceListsModule::AppendRuleFilters(QStringList &lines, const QString &alias)
{
    // Without an alias the columns carry the table's own name, for a statement that reads ARTIKKEL
    // directly.
    const QString a = alias.trimmed().isEmpty() ? QStringLiteral("ARTIKKEL") : alias.trimmed();
    // The translator is asked for only when a filter is filled in, so a rule without filters works
    // even if none is installed; with a filter, going on would price articles the rule does not
    // mean.
    const auto translate = [this](const QString &filter, const QString &column, bool quote, bool keepBlanks) {
        if (!FilterToSql) throw EAppError(_(QStringLiteral("Hinnakirja reegli filtrit ei saa rakendada")));
        return FilterToSql(filter, column, quote, 0, keepBlanks);
    };
    // Each filter of a rule with the column it restricts. The supplier filter names ART_HANKIJAD,
    // a table the caller has to join itself whenever HANKJA_FILTER is filled; both rule methods do
    // so through bySupplier.
    const struct {
        const char *filter;
        QString column;
        bool quote;
        bool keepBlanks;
        bool upper;
    } filters[] = {
        { "ART_KOOD_FILT", a + QStringLiteral(".ART_ID"), true, true, false },
        { "GRUP_FILT", a + QStringLiteral(".ART_G_ID"), false, false, false },
        { "HANKJA_FILTER", QStringLiteral("ART_HANKIJAD.PART_ID"), false, false, false },
        { "HINNA_FILTER", a + QStringLiteral(".BAASHIND"), false, false, false },
        { "ALAMG_FILT", a + QStringLiteral(".ART_SUB_ID"), false, false, false },
        { "YHIKU_FILTER", QStringLiteral("UPPER(") + a + QStringLiteral(".YHIK)"), true, false, true },
    };
    for (const auto &f : filters) {
        QString filter = db::col::trimmed(quHKKIrRid, f.filter);
        if (filter.isEmpty()) continue;
        // The unit is compared through UPPER, so the filter must be in capitals too: kg becomes
        // KG.
        if (f.upper) filter = filter.toUpper();
        // Each line begins with AND, so the caller must already have written a where clause with a
        // condition in it. The brackets keep an OR inside one filter from reaching into the next.
        lines << QStringLiteral("AND(") + translate(filter, f.column, f.quote, f.keepBlanks)
                + QLatin1Char(')');
    }
    const QString baseArticles = db::col::trimmed(quHKKIrRid, "BAAS_ART_FILT");
    if (!baseArticles.isEmpty()) {
        // A variant goes with its base article, and the article named
        // itself goes too.
        lines << QStringLiteral("AND((")
                + translate(baseArticles, a + QStringLiteral(".BAAS_ART_ID"), true, true) + QLatin1Char(')');
        // Both tests share one outer bracket; without it the OR would let articles past all the
        // earlier filters.
        lines << QStringLiteral(" OR (") + translate(baseArticles, a + QStringLiteral(".ART_ID"), true, true)
                + QStringLiteral("))");
    }
}

QList<double> TPriceListsModule::ruleOrders(int hkId)
{
    // Read from the database on the rule set's transaction and not from the set itself, which may
    // be closed or narrowed by a search.
    db::Transaction &t = *quHKKIrRid.transaction();
    db::SqlStatement st(&t);
    st.setSQL(QStringLiteral("select JARJEKORD from HK_KIR where HK_ID = :HK_ID order by JARJEKORD"));
    bindAll(st, { { "HK_ID", hkId } });
    QList<double> orders;
    for (st.ExecQuery(); !st.Eof(); st.Next())
        orders << st.AsFloat(0);
    st.Close();
    return orders;
}

// Rereads the rules and returns to the given one; if it is no longer there, the first rule becomes
// current.
void TPriceListsModule::reopenRulesOn(const QVariant &ruleId)
{
    db::Query &rules = quHKKIrRid;
    if (!rules.Active()) return;
    // The walk through the rows below would otherwise show in the bound controls. The guard
    // switches them on again also when the open fails.
    rules.DisableControls();
    const auto enable = rtl::onScopeExit([&rules] { rules.EnableControls(); });
    rules.Close();
    rules.Open();
    for (rules.First(); !rules.Eof(); rules.Next())
        if (db::compareValues(rules.FieldByName(QStringLiteral("HK_KIR_ID"))->Value(), ruleId) == 0) return;
    rules.First();
}

// Returns true when the list was numbered anew, which tells MoveHKKirRow that a second attempt is
// worthwhile.
bool TPriceListsModule::RenumberRulesIfCrowded(int hkId)
{
    const QList<double> orders = ruleOrders(hkId);
    bool crowded = false;
    for (qsizetype i = 1; i < orders.size() && !crowded; ++i) {
        const double a = orders.at(i - 1), b = orders.at(i);
        // Tests whether a number fits strictly between two neighbours. Orders 1 and 1.5 leave room
        // at 1.25; 2 and 2 do not, and neither do two doubles so close that their middle rounds to
        // one of them.
        const double middle = (a + b) / 2;
        crowded = !(a < middle && middle < b);
    }
    if (!orders.isEmpty() && orders.first() <= 0) crowded = true; // half of it would not lie before it
    if (!crowded) return false;

    // The rules keep their order; ties keep the order they were made in.
    db::Transaction &t = *quHKKIrRid.transaction();
    db::SqlStatement ids(&t);
    ids.setSQL(
        QStringLiteral("select HK_KIR_ID from HK_KIR where HK_ID = :HK_ID order by JARJEKORD, HK_KIR_ID"));
    bindAll(ids, { { "HK_ID", hkId } });
    // The ids are collected before the first update, so the renumbering does not change the orders
    // while the select still sorts by them.
    QList<int> rules;
    for (ids.ExecQuery(); !ids.Eof(); ids.Next())
        rules << ids.AsInteger(0);
    ids.Close();
    db::SqlStatement renumber(&t);
    renumber.setSQL(QStringLiteral("update HK_KIR set JARJEKORD = :JARJEKORD where HK_KIR_ID = :HK_KIR_ID"));
    for (qsizetype i = 0; i < rules.size(); ++i) {
        // Whole numbers from 1 on: rules 8, 9 and 4 with orders 0.5, 0.5 and 3 get 1, 2 and 3, and
        // each gap has room for many halvings again.
        bindAll(renumber, { { "JARJEKORD", double(i + 1) }, { "HK_KIR_ID", rules.at(i) } });
        renumber.ExecQuery();
    }
    // Remembered before the reopening, so the user stays on the same rule.
    const QVariant current = quHKKIrRid.Active() && !quHKKIrRid.IsEmpty()
        ? quHKKIrRid.FieldByName(QStringLiteral("HK_KIR_ID"))->Value()
        : QVariant();
    // The set still holds the old orders; MoveHKKirRow reads the current one from it on its next
    // attempt.
    reopenRulesOn(current);
    return true;
}

// A negative direction moves the current rule up, a positive one down, past one neighbour. Only
// the moved rule is written unless the list has to be renumbered first.
void TPriceListsModule::MoveHKKirRow(int direction)
{
    db::Query &rules = quHKKIrRid;
    if (!rules.Active() || rules.IsEmpty() || direction == 0) return;
    // A pending edit is settled first, so the order read below is the one in the database.
    rules.CheckBrowseMode();
    const bool up = direction < 0;
    const int hkId = rules.FieldByName(QStringLiteral("HK_ID"))->AsInteger();

    // The new order lies strictly between the neighbour it jumps and the
    // next one; when the orders leave no room there, the list is numbered
    // anew once and the place found again.
    std::optional<double> target;
    for (int attempt = 0; attempt < 2 && !target; ++attempt) {
        // Read again in each attempt, because a renumbering changes it.
        const double current = rules.FieldByName(QStringLiteral("JARJEKORD"))->AsFloat();
        db::SqlStatement neighbours(rules.transaction());
        // Fetches the two nearest orders on the side of the move. With 1, 2 and 3, moving 3 up
        // finds 2 and 1 and gives 1.5; moving 1 down finds 2 and 3 and gives 2.5.
        neighbours.setSQL(up ? QStringLiteral("select first 2 JARJEKORD from HK_KIR\n"
                                              "where HK_ID = :HK_ID and JARJEKORD < :JARJEKORD\n"
                                              "order by JARJEKORD desc")
                             : QStringLiteral("select first 2 JARJEKORD from HK_KIR\n"
                                              "where HK_ID = :HK_ID and JARJEKORD > :JARJEKORD\n"
                                              "order by JARJEKORD asc"));
        bindAll(neighbours, { { "HK_ID", hkId }, { "JARJEKORD", current } });
        neighbours.ExecQuery();
        if (neighbours.Eof()) {
            // Only a twin of the same order could be there: part them.
            if (attempt == 0 && RenumberRulesIfCrowded(hkId)) continue;
            return;
        }
        const double first = neighbours.AsFloat(0);
        neighbours.Next();
        const bool hasSecond = !neighbours.Eof();
        // At the end of the list a second neighbour is made up: going up it is 0, so a first order
        // of 1 gives 0.5; going down it is first + 2, so the rule lands one behind the last.
        const double second = hasSecond ? neighbours.AsFloat(0) : (up ? 0 : first + 2);
        neighbours.Close();
        const double order = (first + second) * 0.5;
        // Strict on both sides, since an equal order would leave the sequence open. Going up past
        // a first order of 0 gives 0, which does not fit and leads to a renumbering.
        const bool fits = up ? (order < first && (!hasSecond || order > second))
                             : (order > first && (!hasSecond || order < second));
        if (fits)
            target = order;
        else if (!RenumberRulesIfCrowded(hkId))
            break;
    }
    // No place was found even after renumbering, and the rule stays where it is.
    if (!target) return;
    // Written through the set, so its own post handling runs and the new order is in the current
    // row.
    rules.Edit();
    rules.FieldByName(QStringLiteral("JARJEKORD"))->setAsFloat(*target);
    rules.Post();
}

// --- calculation ---------------------------------------------------------------------------

int TPriceListsModule::CountManualPrices(int hkId)
{
    db::Transaction &t = *quHKPais.transaction();
    // Joins the set's transaction, so prices typed but not yet committed are counted too.
    db::TransactionScope scope(t, db::TransactionScope::Join);
    db::SqlStatement st(&t);
    st.setSQL(QStringLiteral("SELECT COUNT(*) FROM HK_RIDA WHERE KASITSI_KIRJUTATUD = 1 AND HK_ID = :HK_ID"));
    bindAll(st, { { "HK_ID", hkId } });
    st.ExecQuery();
    const int count = st.Eof() ? 0 : st.AsInteger(0);
    st.Close();
    scope.commit();
    return count;
}

void TPriceListsModule::GeneratePriceList()
{
    if (!quHKPais.Active() || quHKPais.IsEmpty()) return;
    quHKPais.CheckBrowseMode();
    const int hkId = quHKPais.FieldByName(QStringLiteral("HK_ID"))->AsInteger();
    // The question is asked only when hand-written prices exist. With none, overwriting changes
    // nothing and the run starts at once.
    const int manual = CountManualPrices(hkId);
    bool overwrite = true; // nothing to keep
    if (manual > 0) {
        QString count = _(QStringLiteral("Kokku on hinnakirjas %d sellist artiklit."));
        count.replace(QLatin1String("%d"), QString::number(manual));
        const int answer
            = ui::messageBox(ui::mtConfirmation, quHKPais.FieldByName(QStringLiteral("NIMI"))->AsString(),
                _(QStringLiteral("Kas käsitsi määratud hinnad asendame arvutatutega?"))
                    + QStringLiteral("\r\n") + count,
                ui::mbYesNoCancel, ui::mbCancel);
        // Cancel, or closing the question, gives up the calculation; no is a real answer and keeps
        // the hand-written prices.
        if (answer != ui::mrYes && answer != ui::mrNo) return;
        overwrite = answer == ui::mrYes;
    }
    GeneratePriceList(overwrite);
}

void TPriceListsModule::GeneratePriceList(bool overwriteManual)
{
    if (!quHKPais.Active() || quHKPais.IsEmpty()) return;
    // The head is posted before the run because the calculation reads it from the database through
    // readHead.
    quHKPais.CheckBrowseMode();
    const int hkId = quHKPais.FieldByName(QStringLiteral("HK_ID"))->AsInteger();
    db::Transaction &t = *quHKPais.transaction();
    TMyHourGlass wait;

    // Every rule of the list counts, also while the design window shows
    // only those its search found.
    db::Query &rules = quHKKIrRid;
    bool closeRules = false;
    // A search may have left a narrower select in the set. The full one is put back, as
    // generateRows walks this very set and would skip the rules it does not show.
    if (rules.sqlText() != dm->PriceRulesSql) {
        rules.Close();
        rules.setSQL(dm->PriceRulesSql);
    }
    // Remembers that the set was opened here, so that it is closed here as well.
    if (!rules.Active()) {
        rules.Open();
        closeRules = true;
    }
    const auto closeAtEnd = rtl::onScopeExit([&rules, closeRules] {
        if (closeRules && rules.Active()) rules.Close();
    });

    // A run is whole or not at all: a failure takes back the stamp and
    // every row written so far, and what the transaction held before stays.
    t.ensureStarted();
    {
        // A savepoint and not a rollback of the transaction: other work pending on it survives a
        // failed run.
        db::Savepoint run(t, QStringLiteral("HK_ARVUTUS"));
        try {
            generateRows(hkId, overwriteManual);
            run.release();
        } catch (...) {
            run.rollback();
            // The article set may still be open on the failed run's rows.
            quArtiklidHinnakirjale.Close();
            try {
                // generateRows had already read the new stamp into the head; the refresh brings
                // back the old one. A failure here is swallowed so that the original error is the
                // one thrown on.
                quHKPais.Refresh();
            } catch (...) {
            }
            throw;
        }
    }
    // Committed while the transaction stays in use, so the open sets can go on reading.
    t.CommitRetaining();
    // The price rows were written past the set that shows them, so it is reread.
    if (quHKSisu.Active()) dm->ReopenQuery(quHKSisu);
}

namespace
{

// An article the list prices: active, not for purchase only and, when the
// list asks for it, public.
QString articleCondition(bool publicOnly)
{
    // The coalesce makes an article without a usage value count as 0. Without it the comparison
    // with null would not be true and the article would be left out.
    QString c = QStringLiteral("A0.ON_AKTIIVNE = 1 and coalesce(A0.ART_KASUTUS, 0) <> 2");
    if (publicOnly) c += QStringLiteral(" and A0.ART_AVALIK = 1");
    return c;
}

} // namespace

void TPriceListsModule::generateRows(int hkId, bool overwriteManual)
{
    db::Transaction &t = *quHKPais.transaction();
    // The stamp marks this run and has to be written first: the rules copy it into the rows they
    // write, and the delete at the end removes rows whose stamp differs. A row without a stamp
    // counts as different as well.
    execute(t, QStringLiteral("UPDATE HK_PAIS SET ARVUTATUD = CURRENT_TIMESTAMP WHERE HK_ID = :HK_ID"),
        { { "HK_ID", hkId } });
    quHKPais.Refresh();
    const TPriceListHead head = readHead(t, hkId);
    // A default list does not take its base prices from a default list, itself included; no value
    // means the articles' own base prices count.
    const std::optional<int> defaultList = head.fromDefaultList && !head.isDefault
        ? std::optional<int>(defaultListFor(head.usedFrom, head.usedUntil))
        : std::nullopt;

    db::Query &rules = quHKKIrRid;
    // The order of the rules matters. A later coefficient rule prices an article again that an
    // earlier rule has covered, so the last matching one leaves its price, its id and the stamp in
    // the row.
    for (rules.First(); !rules.Eof(); rules.Next()) {
        // A rule with a formula ignores its coefficient; an empty or blank formula makes it a
        // coefficient rule.
        if (rules.FieldByName(QStringLiteral("VALEM"))->AsString().trimmed().isEmpty())
            applyCoefficientRule(hkId, overwriteManual, head, defaultList);
        else
            applyFormulaRule(hkId, overwriteManual, head, defaultList);
    }

    // What no rule wrote in this run goes; a price written by hand stays
    // unless it was to be overwritten.
    execute(t,
        QStringLiteral(
            "DELETE FROM HK_RIDA WHERE HK_ID = :HK_ID\n"
            "AND PAIS_ARVUTATUD IS DISTINCT FROM (SELECT ARVUTATUD FROM HK_PAIS WHERE HK_ID = :HK_ID)")
            + (overwriteManual ? QString() : QStringLiteral("\nAND COALESCE(KASITSI_KIRJUTATUD, 0) = 0")),
        { { "HK_ID", hkId } });
}

int TPriceListsModule::defaultListFor(const QDate &usedFrom, const QDate &usedUntil)
{
    // The list is priced as on a day of its own period of use.
    const QDate today = QDate::currentDate();
    // The day is today moved into the list's period. A list that ended five days ago is priced as
    // on its last day, one that starts next week as on its first, and one in use or without dates
    // as on today.
    QDate day = today;
    if (usedUntil.isValid() && usedUntil < today)
        day = usedUntil;
    else if (usedFrom.isValid() && usedFrom > today)
        day = usedFrom;

    // Of several default lists valid on the day, the one whose use began
    // last wins (one without a start counts as the oldest), then the first
    // made.
    db::SqlStatement st(quHKPais.transaction());
    // A missing start or end counts as no limit. nulls last puts a list without a start behind the
    // dated ones, and HK_ID settles a tie.
    st.setSQL(QStringLiteral(
        "select first 1 HK_ID from HK_PAIS\n"
        "where KASUTA_VAIKIMISI = 1 and (HK_KASUTUSEL_KUNI is null or HK_KASUTUSEL_KUNI >= :DAY)\n"
        "and (HK_KASUTUSEL_ALATES is null or HK_KASUTUSEL_ALATES <= :DAY)\n"
        "order by HK_KASUTUSEL_ALATES desc nulls last, HK_ID"));
    bindAll(st, { { "DAY", day } });
    st.ExecQuery();
    // No default list on that day is an error and not a price of nothing; the exception makes
    // GeneratePriceList take back the whole run.
    if (st.Eof())
        throw EAppError(QStringLiteral("Ei leia vaikimisi hinnakirja '")
            + db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(day, QTime(0, 0)))
            + QLatin1Char('\''));
    const int id = st.AsInteger(0);
    st.Close();
    return id;
}

// Prices the rule's articles one by one, since the formula is evaluated in the program and not in
// the database.
void TPriceListsModule::applyFormulaRule(
    int hkId, bool overwriteManual, const TPriceListHead &head, std::optional<int> defaultList)
{
    db::Query &rules = quHKKIrRid;
    const QString formula = rules.FieldByName(QStringLiteral("VALEM"))->AsString().trimmed();
    const QVariant rule = rules.FieldByName(QStringLiteral("HK_KIR_ID"))->Value();
    // The supplier table is joined only for a supplier filter; other rules do not need it, and
    // AppendRuleFilters refers to it in that case alone.
    const bool bySupplier
        = !rules.FieldByName(QStringLiteral("HANKJA_FILTER"))->AsString().trimmed().isEmpty();

    QStringList sql;
    sql << QStringLiteral("select A0.ART_ID, cast(") + QLatin1String(BasePriceSql)
            + QStringLiteral(" as double precision) as BAASHIND, cast(") + QLatin1String(BaseCurrencySql)
            + QStringLiteral(" as varchar(3)) as VAL_KOOD")
        << QStringLiteral("from ARTIKKEL A0") << QLatin1String(BasePriceJoins);
    // Restricted to the link marked POHIHANKIJA, so further suppliers of an article neither match
    // the filter nor repeat the article.
    if (bySupplier)
        sql << QStringLiteral("left join ART_HANKIJAD on ART_HANKIJAD.ART_ID = A0.ART_ID "
                              "and ART_HANKIJAD.POHIHANKIJA=1");
    // Supplies the where clause and its first condition, which the AND lines of AppendRuleFilters
    // continue.
    sql << QStringLiteral("where ") + articleCondition(head.publicOnly);
    AppendRuleFilters(sql, QStringLiteral("A0"));

    db::Query &articles = quArtiklidHinnakirjale;
    articles.Close();
    articles.setSQL(sql.join(QLatin1Char('\n')));
    // Null when no default list applies; the joins then find nothing and the articles' own base
    // prices are used.
    articles.ParamByName(QStringLiteral("BAAS_HK_ID")).setValue(integerOrNull(defaultList));
    articles.ParamByName(QStringLiteral("VAL_KOOD")).setAsString(head.currency);
    articles.Open();
    const auto close = rtl::onScopeExit([&articles] { articles.Close(); });

    const QChar decimal = rtl::formatSettings().DecimalSeparator;
    // The formula is evaluated once for each article, while that article's row is the current one
    // of quArtiklidHinnakirjale.
    for (articles.First(); !articles.Eof(); articles.Next()) {
        double price = 0;
        try {
            price = EvalFormulaValue(formula, 0, -1, &priceVariable, dm, decimal, &priceFunction, dm,
                QLatin1Char(';'), &priceCondition, dm, QLatin1Char('?'), QLatin1Char(':'), nullptr,
                QLatin1Char('$'));
        } catch (const TEvalExpError &e) {
            // One article whose formula fails ends the whole run; the evaluator's message is
            // passed on in the program's own error type.
            throw EAppError(e.message());
        }
        // Rounded after the whole formula, so its intermediate results keep their precision.
        if (head.rounding) price = RoundMoney(price);
        // The same prepared statement serves each article. It is told whether a hand-written price
        // may be replaced, as that is decided on the row it finds.
        bindAll(spStoreHKRid,
            { { "HK_ID", hkId }, { "HIND", price }, { "HK_KIR_ID", rule },
                { "KASITSI_KIRJUTATUD_YLE", overwriteManual ? 1 : 0 },
                { "ART_ID", articles.FieldByName(QStringLiteral("ART_ID"))->AsString().trimmed() } });
        spStoreHKRid.ExecQuery();
    }
}

// Prices all the rule's articles in the database with two statements: an insert for articles not
// in the list yet and an update for those that are. The price expression and the article condition
// are shared, so both treat an article alike.
void TPriceListsModule::applyCoefficientRule(
    int hkId, bool overwriteManual, const TPriceListHead &head, std::optional<int> defaultList)
{
    db::Query &rules = quHKKIrRid;
    const db::Field *coefficient = rules.FieldByName(QStringLiteral("KOEF"));
    const QVariant rule = rules.FieldByName(QStringLiteral("HK_KIR_ID"))->Value();
    const bool bySupplier
        = !rules.FieldByName(QStringLiteral("HANKJA_FILTER"))->AsString().trimmed().isEmpty();

    // The articles of the rule, apart from the priced ones, so that an
    // article with several suppliers is priced once.
    QStringList chosen;
    chosen << QStringLiteral("A0.ART_ID in (select AF.ART_ID from ARTIKKEL AF");
    // Unlike in the formula rule, every supplier of the article counts here. One with two matching
    // suppliers still gives a single row, because it is found through an in list.
    if (bySupplier) chosen << QStringLiteral("left join ART_HANKIJAD on ART_HANKIJAD.ART_ID = AF.ART_ID");
    // An always true condition, so the AND lines that follow have something to continue even when
    // the rule has one filter or none.
    chosen << QStringLiteral("where 1=1");
    AppendRuleFilters(chosen, QStringLiteral("AF"));
    chosen << QStringLiteral(")");
    // Used by both statements, so it may refer to nothing but the alias A0, which each of them
    // gives to ARTIKKEL.
    const QString matches
        = articleCondition(head.publicOnly) + QStringLiteral("\nand ") + chosen.join(QLatin1Char('\n'));

    // An empty coefficient gives an empty amount, and so an empty price.
    QString price = QStringLiteral("ESITUS_SUMD(CURRENT_DATE, ") + QLatin1String(BaseCurrencySql)
        + QStringLiteral(", cast(:VAL_KOOD as varchar(3)), ") + QLatin1String(BasePriceSql)
        + QStringLiteral(" * cast(:KOEF as double precision))");
    // Rounds the finished amount: a base price of 10 and a coefficient of 1.2 give 12 before
    // ESITUS_SUMD, and its result is what is rounded.
    if (head.rounding) price = QStringLiteral("ROUNDCENT(") + price + QLatin1Char(')');
    // Reads the stamp from the head written at the start of the run, so the rows carry exactly the
    // value the closing delete compares with.
    const QString stamp = QStringLiteral("(select ARVUTATUD from HK_PAIS where HK_ID = :HK_ID)");

    db::Transaction &t = *quHKPais.transaction();
    // One binding for both statements, which use the same parameter names; a name used in only one
    // of them would have to be bound apart.
    const auto values = [&](db::SqlStatement &st) {
        bindAll(st,
            { { "HK_ID", hkId }, { "HK_KIR_ID", rule }, { "BAAS_HK_ID", integerOrNull(defaultList) },
                { "VAL_KOOD", head.currency },
                { "KOEF", coefficient->IsNull() ? QVariant() : QVariant(coefficient->AsFloat()) } });
    };

    db::SqlStatement insert(&t);
    // Takes only articles without a row in this list, so none gets a second one, and a
    // hand-written price already there is not touched.
    insert.setSQL(
        QStringLiteral("insert into HK_RIDA (HKR_ID, HK_ID, ART_ID, HIND, HK_KIR_ID, PAIS_ARVUTATUD, "
                       "KASITSI_KIRJUTATUD)\n"
                       "select gen_id(HKR_ID_GEN, 1), :HK_ID, A0.ART_ID, ")
        + price + QStringLiteral(", :HK_KIR_ID, ") + stamp + QStringLiteral(", 0\nfrom ARTIKKEL A0\n")
        + QLatin1String(BasePriceJoins) + QStringLiteral("where ") + matches
        + QStringLiteral("\nand not exists (select 1 from HK_RIDA HKR1 where HKR1.HK_ID = :HK_ID "
                         "and HKR1.ART_ID = A0.ART_ID)"));
    values(insert);
    insert.ExecQuery();
    insert.Close();

    db::SqlStatement update(&t);
    // When hand-written prices are kept, their rows are passed over, and a row without the flag
    // counts as calculated. When they are overwritten the flag is cleared too, so the next count
    // no longer includes them. The exists at the end keeps rows of articles outside the rule from
    // being changed.
    update.setSQL(QStringLiteral("update HK_RIDA R set\nR.HIND = (select ") + price
        + QStringLiteral(" from ARTIKKEL A0\n") + QLatin1String(BasePriceJoins)
        + QStringLiteral("where A0.ART_ID = R.ART_ID),\nR.PAIS_ARVUTATUD = ") + stamp
        + QStringLiteral(",\nR.HK_KIR_ID = :HK_KIR_ID")
        + (overwriteManual ? QStringLiteral(",\nR.KASITSI_KIRJUTATUD = 0") : QString())
        + QStringLiteral("\nwhere R.HK_ID = :HK_ID")
        + (overwriteManual ? QString() : QStringLiteral(" and coalesce(R.KASITSI_KIRJUTATUD, 0) = 0"))
        + QStringLiteral("\nand exists (select 1 from ARTIKKEL A0 where A0.ART_ID = R.ART_ID and ") + matches
        + QLatin1Char(')'));
    values(update);
    update.ExecQuery();
    update.Close();
}

// --- copy and replacement ----------------------------------------------------------------------

bool TPriceListsModule::CopyPriceList(bool copyManualPrices, double coefficient)
{
    db::Query &heads = quHKPais;
    if (!heads.Active() || heads.IsEmpty()) return false;
    const int source = heads.FieldByName(QStringLiteral("HK_ID"))->AsInteger();
    if (source == 0) return false;
    db::Transaction &t = *heads.transaction();
    heads.CheckBrowseMode();
    // Closes the work done so far, so that the rollback after a failure takes back the copy alone.
    t.CommitRetaining();

    // The values have to be read before Append, after which the fields belong to the new, empty
    // row.
    const auto value
        = [&heads](const char *column) { return heads.FieldByName(QLatin1String(column))->Value(); };
    const QString name = heads.FieldByName(QStringLiteral("NIMI"))->AsString();
    // What the copy takes over from the head. The period of use, the default mark and the
    // replacement list are not among them, so a copy does not compete with its source as default
    // list.
    const char *const kept[]
        = { "VAL_KOOD", "ART_AVALIK_FILT", "VAIKIMISI_SOODUS", "BAASHIND_ALLIKAS", "FIX_HIND", "YMARDA" };
    QList<QVariant> values;
    for (const char *column : kept)
        values << value(column);
    const bool rounding = heads.FieldByName(QStringLiteral("YMARDA"))->AsInteger() == 1;

    try {
        heads.Append();
        heads.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("KOOPIA ") + name);
        // Runs over the same positions as the reading loop, so each value returns to its own
        // column.
        for (qsizetype i = 0; i < values.size(); ++i)
            heads.FieldByName(QLatin1String(kept[i]))->setValue(values.at(i));
        heads.Post();
        // Read after the post, when the new head has its id; the rules and prices below refer to
        // it.
        const int copy = heads.FieldByName(QStringLiteral("HK_ID"))->AsInteger();

        // The rules get new ids but keep their JARJEKORD, so the copy calculates in the same order
        // as the source.
        execute(t,
            QStringLiteral(
                "insert into HK_KIR (HK_KIR_ID, HK_ID, JARJEKORD, ART_KOOD_FILT, GRUP_FILT, ALAMG_FILT, "
                "KOEF, TUNNUS_SONA, HINNA_FILTER, HANKJA_FILTER, VALEM, YHIKU_FILTER, BAAS_ART_FILT)\n"
                "select gen_id(HK_KIR_ID_GEN, 1), :COPY, JARJEKORD, ART_KOOD_FILT, GRUP_FILT, "
                "ALAMG_FILT, KOEF, TUNNUS_SONA, HINNA_FILTER, HANKJA_FILTER, VALEM, YHIKU_FILTER, "
                "BAAS_ART_FILT\n"
                "from HK_KIR where HK_ID = :SOURCE order by JARJEKORD"),
            { { "COPY", copy }, { "SOURCE", source } });

        // Only hand-written prices are taken; the calculated ones come from the copied rules at
        // the next calculation. They stay marked as hand-written and name no rule, so that
        // calculation asks about them.
        if (copyManualPrices) {
            // A coefficient of 1 copies the prices as they are, also in a
            // rounding list.
            QString price = QStringLiteral("HIND");
            if (coefficient != 1) {
                // The price is multiplied in the database: 20 with a coefficient of 1.1 becomes
                // 22.
                price = QStringLiteral("HIND * cast(:KOEF as double precision)");
                if (rounding) price = QStringLiteral("ROUNDCENT(") + price + QLatin1Char(')');
            }
            db::SqlStatement prices(&t);
            prices.setSQL(
                QStringLiteral("insert into HK_RIDA (HKR_ID, HK_ID, HIND, KASITSI_KIRJUTATUD, ART_ID, "
                               "HK_KIR_ID)\n"
                               "select gen_id(HKR_ID_GEN, 1), :COPY, ")
                + price
                + QStringLiteral(
                    ", 1, ART_ID, 0\nfrom HK_RIDA where HK_ID = :SOURCE and KASITSI_KIRJUTATUD = 1"));
            bindAll(prices, { { "COPY", copy }, { "SOURCE", source } });
            // The parameter exists in the text only when the coefficient is not 1, so it is bound
            // under the same condition.
            if (coefficient != 1) prices.ParamByName(QStringLiteral("KOEF")).setAsFloat(coefficient);
            prices.ExecQuery();
            prices.Close();
        }
        t.CommitRetaining();
    } catch (...) {
        try {
            // A new head that was not posted yet is dropped first, before the transaction takes
            // back what was written.
            if (heads.State() == db::DataSetState::Insert) heads.Cancel();
            t.RollbackRetaining();
            // The set may stand on the copy that no longer exists; it is reread and put back on
            // the source list.
            if (heads.IsEmpty() || heads.FieldByName(QStringLiteral("HK_ID"))->AsInteger() != source) {
                dm->ReopenQuery(heads);
                heads.Locate(QStringLiteral("HK_ID"), source);
            }
        } catch (...) {
        }
        // The original error goes on to the caller, even if the tidying above failed as well.
        throw;
    }
    // The copy is now the current list, so an open rule set is reread to show the copied rules.
    if (quHKKIrRid.Active()) dm->ReopenQuery(quHKKIrRid);
    return true;
}

void TPriceListsModule::ApplyReplacementPriceList()
{
    db::Query &heads = quHKPais;
    if (!heads.Active() || heads.IsEmpty()) return;
    const db::Field *replacement = heads.FieldByName(QStringLiteral("ASENDUS_HK_ID"));
    // Without a replacement list, partners and contracts keep the one they have.
    if (replacement->IsNull()) return;
    const int list = heads.FieldByName(QStringLiteral("HK_ID"))->AsInteger();
    const int replacing = replacement->AsInteger();
    db::Transaction &t = *heads.transaction();
    try {
        // Partners are moved first and contracts second, and one commit covers both, so neither
        // group is left on the old list alone.
        execute(t, QStringLiteral("update PARTNER set DEF_HK_ID = :NEW_HK_ID where DEF_HK_ID = :HK_ID"),
            { { "NEW_HK_ID", replacing }, { "HK_ID", list } });
        execute(t, QStringLiteral("update LEPING set HK_ID = :NEW_HK_ID where HK_ID = :HK_ID"),
            { { "NEW_HK_ID", replacing }, { "HK_ID", list } });
        t.CommitRetaining();
    } catch (...) {
        try {
            // A failing rollback is swallowed so that the caller gets the error of the update.
            t.RollbackRetaining();
        } catch (...) {
        }
        throw;
    }
}
