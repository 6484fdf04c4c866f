/*
 * Builds and shows a turnover report with opening balance, period movement and closing balance per
 * account and state-code combination. The filter fields become one SQL statement plus a list of
 * named values, so text and values have to come from the same build. BuildSql hands over the
 * statement and keeps the values, SetParams binds them and lists the filter in words, and the
 * handler run after opening sets up the columns. The query returns gross debit and credit sums for
 * the balances; netting them to one side happens only when a cell's text is asked for.
 */
#include "common/ledger/publicturnover.h"

#include "common/dbcore/rates.h"
#include "common/ledger/presentationcurrency.h"
#include "common/shell/conversions.h"
#include "common/shell/language.h"
#include "common/shell/reportlabels.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QListWidget>
#include <cmath>

namespace
{

// Shared by both SELECT lists, GROUP BY and ORDER BY, which have to agree: a column added to only
// some of them breaks the grouping or drops out of the result.
const QString stateCodeColumns
    = QStringLiteral("KONTO_NR, R_TEH_PART_KOOD, R_TEGEVUSALA_KOOD, R_ALLIKAS_KOOD, R_RAHAVOO_KOOD");

// Builds the conditions of the statement, each value bound under a name of
// its own.
class TurnoverConditions
{
public:
    // Each condition starts with " AND ", so this text can only follow a WHERE clause that already
    // has a condition.
    QString text;
    std::vector<std::pair<QString, QVariant>> params;

    void add(const QString &column, const QString &test) { text += QStringLiteral(" AND ") + column + test; }
    // Records the value and returns its placeholder, for example ":P_KONTO_ALG". Values are later
    // set by name, so their order in the list doesn't matter, but a name must not be used for two
    // different values.
    QString bind(const QString &name, const QVariant &value)
    {
        params.emplace_back(name, value);
        return QLatin1Char(':') + name;
    }
    // A lone start is that one value; a lone end runs from '0'.
    void textRange(const QString &column, const QString &name, const QString &from, const QString &to)
    {
        // With both ends empty no condition is added, so rows whose column is NULL stay in; any
        // range leaves them out. The comparison is textual: an end of "3999" alone gives BETWEEN
        // '0' AND '3999'.
        if (from.isEmpty() && to.isEmpty()) return;
        if (!from.isEmpty() && !to.isEmpty())
            add(column,
                QStringLiteral(" BETWEEN ") + bind(name + QStringLiteral("_ALG"), from)
                    + QStringLiteral(" AND ") + bind(name + QStringLiteral("_LOPP"), to));
        else if (!to.isEmpty())
            add(column, QStringLiteral(" BETWEEN '0' AND ") + bind(name + QStringLiteral("_LOPP"), to));
        else
            add(column, QLatin1Char('=') + bind(name + QStringLiteral("_ALG"), from));
    }
    // A lone start is that one value; a lone end runs from 0.
    void wholeRange(const QString &column, const QString &name, int from, int to, bool onlyNull)
    {
        // The request for rows without a value wins over any numbers given with it.
        if (onlyNull) {
            add(column, QStringLiteral(" IS NULL"));
            return;
        }
        // Zero and negative numbers count as not given. So 5 and 0 give "=5", 0 and 9 give BETWEEN
        // 0 AND 9, and 0 and 0 give no condition.
        if (from <= 0 && to <= 0) return;
        if (from >= 1 && to >= 1)
            add(column,
                QStringLiteral(" BETWEEN ") + bind(name + QStringLiteral("_ALG"), from)
                    + QStringLiteral(" AND ") + bind(name + QStringLiteral("_LOPP"), to));
        else if (from < 1)
            add(column, QStringLiteral(" BETWEEN 0 AND ") + bind(name + QStringLiteral("_LOPP"), to));
        else
            add(column, QLatin1Char('=') + bind(name + QStringLiteral("_ALG"), from));
    }
    // "NULL" asks for rows without a value.
    void code(const QString &column, const QString &name, const QString &value)
    {
        if (value.isEmpty()) return;
        if (value == QLatin1String("NULL"))
            add(column, QStringLiteral(" IS NULL"));
        else
            add(column, QLatin1Char('=') + bind(name, value));
    }
};

// The side that doesn't carry the balance gets an empty text, not a zero.
QString netText(double shown, bool show)
{
    return show ? FloatToText(shown) : QString();
}

} // namespace

// Puts the statement together from the inside out: conditions first, then the sums per group, then
// an outer SELECT that derives the movement from those sums. A presentation currency of the wrong
// form raises EAppError, so no partial result is returned.
TRRmtpKaibmikSql BuildRRmtpKaibmikSql(const TRRmtpKaibmikParams &p)
{
    // Missing dates widen the period, except that a start alone means that single day. A lone
    // 05.03.2024 as start covers only that day; as end it covers everything from 1700 up to it.
    const QDate start = p.FAlgKuup.isValid() ? p.FAlgKuup : QDate(1700, 1, 1);
    const QDate end = p.FLoppKuup.isValid() ? p.FLoppKuup
        : p.FAlgKuup.isValid()              ? p.FAlgKuup
                                            : QDate(2099, 12, 31);
    TurnoverConditions c;
    c.params.emplace_back(QStringLiteral("P_ALG"), start);
    c.params.emplace_back(QStringLiteral("P_LOPP"), end);
    // The closing sums use the day after the end as their limit, so that the last day is counted.
    // For January 2024 the opening limit is 1 January and the closing limit is 1 February.
    c.params.emplace_back(QStringLiteral("P_JARGMINE"), end.addDays(1));

    c.textRange(QStringLiteral("KANDE_READ.KONTO_NR"), QStringLiteral("P_KONTO"), p.FKontoAlg.trimmed(),
        p.FKontoLopp.trimmed());
    if (const QString v = p.FValKood.trimmed(); !v.isEmpty())
        c.add(QStringLiteral("KANDE_READ.VAL_KOOD"),
            QLatin1Char('=') + c.bind(QStringLiteral("P_VAL_KOOD"), v));
    c.code(QStringLiteral("KANDE_READ.KM_KOOD"), QStringLiteral("P_KM_KOOD"), p.FKmKood.trimmed());
    c.code(QStringLiteral("KANDE_READ.RIIGI_KOOD"), QStringLiteral("P_RIIGI_KOOD"), p.FRiigiKood.trimmed());
    // Only the start field is checked for "NULL"; when it matches, the end field is ignored.
    if (p.FPvkAlg.trimmed() == QLatin1String("NULL"))
        c.add(QStringLiteral("KANDE_READ.PVK_KOOD"), QStringLiteral(" IS NULL"));
    else
        c.textRange(QStringLiteral("KANDE_READ.PVK_KOOD"), QStringLiteral("P_PVK"), p.FPvkAlg.trimmed(),
            p.FPvkLopp.trimmed());
    c.wholeRange(
        QStringLiteral("KANDE_READ.ALLKONTO_NR"), QStringLiteral("P_AK"), p.FAkAlg, p.FAkLopp, false);
    c.wholeRange(QStringLiteral("KANDE_READ.PROJEKT_ID"), QStringLiteral("P_PROJ"), p.FProjektAlg,
        p.FProjektLopp, p.FProjNull);
    c.wholeRange(
        QStringLiteral("KANDE_READ.LEPING_ID"), QStringLiteral("P_LEP"), p.FLepAlg, p.FLepLopp, p.FLepNull);
    // The column name also serves as the parameter name, as in P_R_TEH_PART_KOOD. Unlike the codes
    // above, these have no special "NULL" value: whatever is entered is compared as text.
    const std::pair<const char *, const QString *> codes[] = {
        { "R_TEH_PART_KOOD", &p.FRTehPartKood },
        { "R_TEGEVUSALA_KOOD", &p.FRTegevusalaKood },
        { "R_ALLIKAS_KOOD", &p.FRAllikasKood },
        { "R_RAHAVOO_KOOD", &p.FRRahavooKood },
    };
    for (const auto &[column, value] : codes)
        if (const QString v = value->trimmed(); !v.isEmpty())
            c.add(QStringLiteral("KANDE_READ.") + QLatin1String(column),
                QLatin1Char('=') + c.bind(QStringLiteral("P_") + QLatin1String(column), v));

    // Every amount converted at the period end, so that opening and closing
    // balances are in the same rates.
    const QString currency = PresentationCurrencyLiteral(p.FEsitusValuuta);
    // Gives the SQL for one amount summed up to one limit. Both limits go through the same
    // conversion, so the difference between closing and opening is pure movement without a rate
    // change in it.
    const auto sum = [&](const char *amount, const char *limit) {
        return BuildPresentationSumSql(QStringLiteral(":P_LOPP"), QStringLiteral("PVAL_KOOD"), currency,
            QStringLiteral("IS_TRANS_BEFORE(") + QLatin1String(amount) + QStringLiteral(", KANDE_KUUP, :")
                + QLatin1String(limit) + QLatin1Char(')'),
            true);
    };
    // Closing net minus opening net, with a missing sum taken as zero. Opening 100 debit and 30
    // credit, closing 150 and 120, gives 30 - 70 = -40.
    const QString movement = QStringLiteral("CAST((COALESCE(D_LOPP, 0) - COALESCE(K_LOPP, 0)) - "
                                            "(COALESCE(D_ALG, 0) - COALESCE(K_ALG, 0)) AS NUMERIC(18,4))");
    TRRmtpKaibmikSql out;
    // The movement needs the aliases of the inner SELECT, hence the nesting. Its sign picks the
    // column: -40 gives K_PER 40 and D_PER NULL, while a movement of zero shows as 0 in D_PER.
    out.lines << QStringLiteral("SELECT ") + stateCodeColumns + QStringLiteral(", D_ALG, K_ALG, IIF(")
            + movement + QStringLiteral(" >= 0, ") + movement + QStringLiteral(", NULL) AS D_PER, IIF(")
            + movement + QStringLiteral(" < 0, -") + movement
            + QStringLiteral(", NULL) AS K_PER, D_LOPP, K_LOPP FROM (");
    // The rows have an upper date limit but no lower one, because the opening sums need everything
    // before the period. A group with postings only before the period therefore still appears,
    // with no movement.
    out.lines << QStringLiteral("SELECT ") + stateCodeColumns + QStringLiteral(",\n  CAST(")
            + sum("D_SUM", "P_ALG") + QStringLiteral(" AS NUMERIC(18,4)) AS D_ALG,\n  CAST(")
            + sum("K_SUM", "P_ALG") + QStringLiteral(" AS NUMERIC(18,4)) AS K_ALG,\n  CAST(")
            + sum("D_SUM", "P_JARGMINE") + QStringLiteral(" AS NUMERIC(18,4)) AS D_LOPP,\n  CAST(")
            + sum("K_SUM", "P_JARGMINE") + QStringLiteral(" AS NUMERIC(18,4)) AS K_LOPP")
            + QStringLiteral("\nFROM KANDE_READ WHERE STATE = 0 AND KANDE_KUUP <= :P_LOPP") + c.text;
    out.lines << QStringLiteral("GROUP BY ") + stateCodeColumns;
    out.lines << QStringLiteral(") ORDER BY ") + stateCodeColumns;
    out.params = std::move(c.params);
    return out;
}

// Restates the filter as entered, not as the query resolved it: a missing date stays missing here
// and isn't shown as 1700 or 2099. The tests for "NULL" and for numbers above zero match those in
// the statement, so keep the two in step.
QStringList RRmtpKaibmikParamLines(const TRRmtpKaibmikParams &p)
{
    const auto date
        = [](const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); };
    const auto whole = [](int n) { return n > 0 ? QString::number(n) : QString(); };
    const auto isNull = [](const QString &v) { return v.trimmed() == QLatin1String("NULL"); };
    QStringList lines;
    lines << FormatLabelRange(_(QStringLiteral("Kuupäev")), date(p.FAlgKuup), date(p.FLoppKuup), true);
    lines << FormatLabelRange(_(QStringLiteral("Kontod")), p.FKontoAlg, p.FKontoLopp, true);
    lines << FormatLabelRange(_(QStringLiteral("Allkontod")), whole(p.FAkAlg), whole(p.FAkLopp), true);
    lines << (p.FProjNull ? _(QStringLiteral("Ainult määramata projektiga"))
                          : FormatLabelRange(_(QStringLiteral("Projekt")), whole(p.FProjektAlg),
                              whole(p.FProjektLopp), true));
    lines << (p.FLepNull
            ? _(QStringLiteral("Ainult määramata lepinguga"))
            : FormatLabelRange(_(QStringLiteral("Leping")), whole(p.FLepAlg), whole(p.FLepLopp), true));
    lines << FormatLabelValue(_(QStringLiteral("Valuuta")), p.FValKood, true);
    lines << (isNull(p.FPvkAlg)
            ? _(QStringLiteral("Põhivara kl määramata"))
            : FormatLabelRange(_(QStringLiteral("Põhivara kl")), p.FPvkAlg, p.FPvkLopp, false));
    lines << (isNull(p.FKmKood) ? _(QStringLiteral("KM kood määramata"))
                                : FormatLabelValue(_(QStringLiteral("KM kood")), p.FKmKood, false));
    lines << (isNull(p.FRiigiKood) ? _(QStringLiteral("Riik määramata"))
                                   : FormatLabelValue(_(QStringLiteral("Riik")), p.FRiigiKood, false));
    lines << FormatLabelValue(QStringLiteral("TP"), p.FRTehPartKood, false);
    lines << FormatLabelValue(QStringLiteral("TT"), p.FRTegevusalaKood, false);
    lines << FormatLabelValue(QStringLiteral("A"), p.FRAllikasKood, false);
    lines << FormatLabelValue(QStringLiteral("R"), p.FRRahavooKood, false);
    lines << _(QStringLiteral("Esitusvaluuta: ")) + p.FEsitusValuuta.trimmed();
    // Filters that weren't set leave empty lines, which are dropped here so that the list shows
    // only what applies.
    lines.removeAll(QString());
    return lines;
}

TfmRRmtpKontoKaibmik::TfmRRmtpKontoKaibmik(QWidget *owner)
    : TfmLihtAruBaas(owner)
{
    setObjectName(QStringLiteral("fmRRmtpKontoKaibmik"));
    setWindowTitle(_(QStringLiteral("Riigi raamatupidamise kontokäibmik")));
    // The fields are set up on opening because the handler looks them up by name in the opened
    // dataset.
    quAruanne->AfterOpen = [this](db::DataSet &ds) { setUpFields(ds); };
}

// The form itself carries the filter fields and is passed as the parameters. The statement is
// built once; later calls leave both the SQL and the stored values untouched.
void TfmRRmtpKontoKaibmik::BuildSql(QStringList &sql)
{
    if (FSqlValmis) return;
    FSqlValmis = true;
    TRRmtpKaibmikSql built = BuildRRmtpKaibmikSql(*this);
    sql = built.lines;
    m_params = std::move(built.params);
}

// Needs BuildSql to have run, as the values and the placeholders they fill come from there.
void TfmRRmtpKontoKaibmik::SetParams()
{
    for (const auto &[name, value] : m_params)
        quAruanne->ParamByName(name).setValue(value);
    // Cleared first, so that running the report again doesn't add the lines twice.
    lbAruParams->clear();
    lbAruParams->addItems(RRmtpKaibmikParamLines(*this));
}

void TfmRRmtpKontoKaibmik::setUpFields(db::DataSet &ds)
{
    db::SetDisplayLabels(ds,
        { { "KONTO_NR", _(QStringLiteral("Konto")) }, { "R_TEH_PART_KOOD", QStringLiteral("TP") },
            { "R_TEGEVUSALA_KOOD", QStringLiteral("TT") }, { "R_ALLIKAS_KOOD", QStringLiteral("A") },
            { "R_RAHAVOO_KOOD", QStringLiteral("R") }, { "D_ALG", _(QStringLiteral("D. alg")) },
            { "K_ALG", _(QStringLiteral("K. alg")) }, { "D_PER", _(QStringLiteral("D. käibed")) },
            { "K_PER", _(QStringLiteral("K. käibed")) }, { "D_LOPP", _(QStringLiteral("D. lõpp")) },
            { "K_LOPP", _(QStringLiteral("K. lõpp")) } });
    for (const char *name : { "D_ALG", "K_ALG", "D_PER", "K_PER", "D_LOPP", "K_LOPP" })
        ds.FieldByName(QLatin1String(name))->DisplayFormat = QStringLiteral("#,##0.00");
    // Only the balance columns get a text handler; D_PER and K_PER already come from the query
    // with one side NULL.
    for (const char *name : { "D_ALG", "K_ALG" })
        ds.FieldByName(QLatin1String(name))->OnGetText
            = [this](const db::Field &f, bool) { return quAruanneD_ALGGetText(f); };
    for (const char *name : { "D_LOPP", "K_LOPP" })
        ds.FieldByName(QLatin1String(name))->OnGetText
            = [this](const db::Field &f, bool) { return quAruanneD_LOPPGetText(f); };
}

namespace
{
// The balance debit minus credit of a pair of sums, shown on its side.
QString oneSidedBalance(const db::Field &field, const char *debit, const char *credit)
{
    // Both sums are read through the field's own dataset, so the text of either column depends on
    // its partner in the same row.
    db::DataSet *ds = field.dataSet();
    // In the amounts' own four decimals: equal sums net to an exact zero.
    const double balance = std::round((ds->FieldByName(QLatin1String(debit))->AsFloat()
                                          - ds->FieldByName(QLatin1String(credit))->AsFloat())
                               * 10000)
        / 10000;
    // Opening sums of 100 debit and 30 credit show 70 under debit and nothing under credit. A zero
    // balance counts as debit, so exactly one column of the pair has a text. The field values
    // themselves remain the gross sums.
    const bool debitSide = field.FieldName() == QLatin1String(debit);
    return debitSide ? netText(balance, balance >= 0) : netText(-balance, balance < 0);
}
} // namespace

QString TfmRRmtpKontoKaibmik::quAruanneD_ALGGetText(const db::Field &field)
{
    return oneSidedBalance(field, "D_ALG", "K_ALG");
}

QString TfmRRmtpKontoKaibmik::quAruanneD_LOPPGetText(const db::Field &field)
{
    return oneSidedBalance(field, "D_LOPP", "K_LOPP");
}
