/*
 * Builds and runs the turnover reports that group journal rows by one dimension, such as VAT code,
 * contract, project or country. A table of report kinds gives the dimension's column and name
 * table; BuildSql turns that and the filter members into up to four queries, chained as master and
 * detail: values, their accounts, their currencies and the entries. The filter members must be set
 * before the first Execute, because the SQL is built once and then kept. Execute opens the head
 * query first, adds up its totals and then opens the details. Conditions and their parameter
 * values are collected side by side in m_values, which is bound to the queries after their SQL is
 * set.
 */
#include "common/ledger/dimreport.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/rates.h"
#include "common/dbcore/referencecaches.h"
#include "common/finders/filtertext.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/reportlabels.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/scopeguard.h"

#include <cmath>

namespace
{

// How a report kind reads its dimension: the column of KANDE_READ and the
// table that names its values. The name table is joined on the grouped
// values, once per value and not per row.
struct TDimKind {
    // Compared exactly, case included, with the report kind the caller passes.
    const char *kind;
    const char *column;
    const char *exportTitle;
    // Holds letters outside ASCII in some rows, so it is read as UTF-8 while the other texts are
    // read as Latin-1.
    const char *caption;
    // The joined table (or a select under its name), its key and name
    // columns; no table: the value names itself.
    const char *nameTable;
    // Written with the table's name in front, since it goes straight into the join condition. A
    // select used as the table must therefore carry the same name as its alias, as KM_MAARAD does.
    const char *nameKey;
    const char *nameColumn;
};

// KM_MAARAD may hold a VAT code on more than one row; joined as it is it
// would count the code's rows that many times.
const TDimKind kDimKinds[] = {
    { "KM_ARUANNE", "KM_KOOD", "KM_koodid", "KM aruanne",
        "(SELECT KOOD, MAX(NIMI) AS NIMI FROM KM_MAARAD GROUP BY KOOD) KM_MAARAD", "KM_MAARAD.KOOD",
        "KM_MAARAD.NIMI" },
    { "LEPINGU_ARUANNE", "LEPING_ID", "Lepingud", "Lepingute aruanne", "LEPING", "LEPING.LEPING_ID",
        "LEPING.NIMI" },
    { "PROJEKTI_ARUANNE", "PROJEKT_ID", "Projektid", "Projektide aruanne", "PROJEKT", "PROJEKT.PROJEKT_ID",
        "PROJEKT.NIMI" },
    { "PV_KLASS_ARUANNE", "PVK_KOOD", "PV.KL", "Põhivara kasutuse aruanne", "PV_KLASS", "PV_KLASS.PVK_KOOD",
        "PV_KLASS.PVK_NIMI" },
    { "RIIKIDE_ARUANNE", "RIIGI_KOOD", "Riigid", "Riikide aruanne", nullptr, nullptr, nullptr },
    { "OMAKAPIT_KL_ARUANNE", "OMAKAPIT_KOOD", "Okkl", "Omakapitali aruanne", "OMAKAPIT_KLASS",
        "OMAKAPIT_KLASS.OMAKAPIT_KOOD", "OMAKAPIT_KLASS.OMAKAPIT_NIMI" },
    { "OBJ_KL_ARUANNE", "OBJKL_KOOD", "Obkl", "Objektide aruanne", "OBJ_KLASS", "OBJ_KLASS.OBJKL_KOOD",
        "OBJ_KLASS.OBJKL_NIMI" },
    { "TEG_ALA_KL_ARUANNE", "TEGEVUSALA_KOOD", "Takl", "Tegevusalade aruanne", "TEGEVUSALAD",
        "TEGEVUSALAD.TEGEVUSALA_KOOD", "TEGEVUSALAD.TEGEVUSALA_NIMI" },
    { "EMTAK_KL_ARUANNE", "EMTAK_KOOD", "EMTAK", "EMTAK aruanne", "EMTAKID", "EMTAKID.EMTAK_KOOD",
        "EMTAKID.EMTAK_NIMI" },
    { "MMKL_ARUANNE", "MM_KOOD", "Mmkl", "Mmkl aruanne", "MYYGIMAKSUD", "MYYGIMAKSUD.MM_KOOD",
        "MYYGIMAKSUD.MM_NIMI" },
    { "RAHAVOOG", "RVK_ID", "Rvkl", "Rahavood", "RV_KLASS", "RV_KLASS.RVK_ID", "RV_KLASS.NIMI" },
};

// The pointer leads into the constant table and stays valid for the whole run. An unknown kind
// gives null, which callers have to check.
const TDimKind *findDimKind(const QString &kind)
{
    for (const TDimKind &k : kDimKinds)
        if (kind == QLatin1String(k.kind)) return &k;
    return nullptr;
}

bool isNullMarker(const QString &value)
{
    return value.trimmed() == kmaru::NullMarker;
}

// An invalid date becomes an empty text, so the range text sees that end as not set.
QString dateText(const QDate &date)
{
    return date.isValid() ? DateToDMYStr(rtl::toDateTime(date)) : QString();
}

// Zero and negative numbers count as not set, the same rule intRange uses for the SQL.
QString intText(int value)
{
    return value > 0 ? QString::number(value) : QString();
}

// The conditions on the entry rows, split as the statements use them: the
// general ones hold for every level; those on the report's own dimension
// choose the head rows only, since a detail is already tied to its head
// value.
class TConditions
{
public:
    // Keeps a reference to the caller's map, so the map must outlive this object; the values bound
    // here are still there after it is gone.
    TConditions(const QString &dimColumn, QMap<QString, QVariant> &values)
        : m_dim(dimColumn)
        , m_values(values)
    {
    }

    QString General;
    QString Own;

    // Routes the condition by its column. In the VAT report a test on KM_KOOD goes to Own and one
    // on KONTO_NR to General. Each piece starts with AND, so the text it ends up in needs a
    // condition in front of it.
    void add(const QString &column, const QString &test)
    {
        const QString text = QStringLiteral(" AND KANDE_READ.") + column + test;
        (column == m_dim ? Own : General) += text;
    }

    // A text longer than the column matches nothing; it is no error.
    QString bind(const QString &name, const QVariant &value)
    {
        // The statement gets only the placeholder; the value waits in the map until bindValues.
        // Two conditions must not share a parameter name, or the second value replaces the first.
        m_values.insert(name, value);
        if (value.typeId() == QMetaType::QString)
            return QStringLiteral("CAST(:%1 AS VARCHAR(250))").arg(name);
        return QLatin1Char(':') + name;
    }

    void value(const QString &column, const QString &param, const QString &value)
    {
        const QString v = value.trimmed();
        if (!v.isEmpty()) add(column, QStringLiteral(" = ") + bind(param, v));
    }

    void nullableValue(const QString &column, const QString &param, const QString &value)
    {
        const QString v = value.trimmed();
        if (v.isEmpty()) return;
        // The null marker becomes a plain null test and binds no parameter.
        add(column,
            v == kmaru::NullMarker ? QStringLiteral(" IS NULL") : QStringLiteral(" = ") + bind(param, v));
    }

    // An open lower end starts at the text '0'; a lower end alone is that
    // one value.
    void textRange(const QString &column, const QString &param, const QString &from, const QString &to,
        bool nullAllowed = true)
    {
        const QString a = from.trimmed();
        const QString b = to.trimmed();
        if (a.isEmpty() && b.isEmpty()) return;
        // The marker is looked for in the lower end only, and the upper end is then ignored.
        // Otherwise 1000 and 1999 give a BETWEEN that includes both ends, 1000 alone gives an
        // equality, and 1999 alone gives BETWEEN '0' AND 1999.
        if (nullAllowed && a == kmaru::NullMarker)
            add(column, QStringLiteral(" IS NULL"));
        else if (!a.isEmpty() && !b.isEmpty())
            add(column,
                QStringLiteral(" BETWEEN ") + bind(param + QStringLiteral("_ALG"), a)
                    + QStringLiteral(" AND ") + bind(param + QStringLiteral("_LOPP"), b));
        else if (!a.isEmpty())
            add(column, QStringLiteral(" = ") + bind(param + QStringLiteral("_ALG"), a));
        else
            add(column, QStringLiteral(" BETWEEN '0' AND ") + bind(param + QStringLiteral("_LOPP"), b));
    }

    void intRange(const QString &column, const QString &param, int from, int to)
    {
        // With from 5 and to 9 both are bound; 5 alone is an equality; 9 alone gives BETWEEN 0 AND
        // 9, where rows with a null in the column fall out. With neither end set no condition is
        // added, and nulls stay in.
        if (from > 0 && to > 0)
            add(column,
                QStringLiteral(" BETWEEN ") + bind(param + QStringLiteral("_ALG"), from)
                    + QStringLiteral(" AND ") + bind(param + QStringLiteral("_LOPP"), to));
        else if (from > 0)
            add(column, QStringLiteral(" = ") + bind(param + QStringLiteral("_ALG"), from));
        else if (to > 0)
            add(column, QStringLiteral(" BETWEEN 0 AND ") + bind(param + QStringLiteral("_LOPP"), to));
    }

private:
    QString m_dim;
    QMap<QString, QVariant> &m_values;
};

// The opening, closing and turnover sums of the grouped rows S in the
// presentation currency, at the rate of the period's end.
QString presentationSums()
{
    // The fragments read columns of a subquery that must be called S and must supply PVAL_KOOD and
    // the four raw sums. The selects using them do not group by PVAL_KOOD, so this is where sums
    // in different base currencies come together in one.
    const QString date = QStringLiteral(":P_KUUP_LOPP");
    const QString currency = QStringLiteral(":P_ESITUS_VAL");
    QStringList sums;
    for (const char *name : { "D_ALG", "K_ALG", "D_LOPP", "K_LOPP" })
        sums << BuildPresentationSumSql(date, QStringLiteral("S.PVAL_KOOD"), currency,
                    QStringLiteral("S.") + QLatin1String(name), false)
                + QStringLiteral(" AS ") + QLatin1String(name);
    return sums.join(QStringLiteral(", "));
}

// The raw sums of the rows in their base currency (and, with the suffix
// _VAL, in their own currency): everything booked before the period and
// everything up to its end. The conditions end every row at the period's
// end, so the closing sums need no test.
QString rawSums(const QString &suffix)
{
    // Turnover is never summed directly; it is the closing sum less the opening one. With 100 in
    // debit before the period and 40 within it, D_ALG is 100 and D_LOPP 140, which leaves 40. The
    // suffix goes on both the source columns and the aliases.
    const QString alg = QStringLiteral(":P_KUUP_ALG");
    return QStringLiteral("SUM(IS_TRANS_BEFORE(KANDE_READ.D_SUM%1, KANDE_READ.KANDE_KUUP, %2)) AS D_ALG%1, "
                          "SUM(IS_TRANS_BEFORE(KANDE_READ.K_SUM%1, KANDE_READ.KANDE_KUUP, %2)) AS K_ALG%1, "
                          "SUM(KANDE_READ.D_SUM%1) AS D_LOPP%1, SUM(KANDE_READ.K_SUM%1) AS K_LOPP%1")
        .arg(suffix, alg);
}

struct TBalance {
    const char *alias;
    const char *expression;
};

// An example: D_ALG 100, K_ALG 30, D_LOPP 140 and K_LOPP 90 give an opening balance of 70,
// turnovers of 40 and 60, a period balance of -20 and a closing balance of 50, which is 70 - 20.
// COALESCE turns a missing sum into 0, so that one null does not make the whole balance null.
const TBalance kBalances[] = {
    { "A_SALDO", "ROUNDCENT(COALESCE(D_ALG, 0) - COALESCE(K_ALG, 0))" },
    { "D_SUM", "ROUNDCENT(COALESCE(D_LOPP, 0) - COALESCE(D_ALG, 0))" },
    { "K_SUM", "ROUNDCENT(COALESCE(K_LOPP, 0) - COALESCE(K_ALG, 0))" },
    { "P_SALDO",
        "ROUNDCENT(COALESCE(D_LOPP, 0) - COALESCE(D_ALG, 0) - (COALESCE(K_LOPP, 0) - COALESCE(K_ALG, 0)))" },
    { "L_SALDO", "ROUNDCENT(COALESCE(D_LOPP, 0) - COALESCE(K_LOPP, 0))" },
};

QString balanceList()
{
    QStringList out;
    for (const TBalance &b : kBalances)
        out << QLatin1String(b.expression) + QStringLiteral(" AS ") + QLatin1String(b.alias);
    return out.join(QStringLiteral(", "));
}

// Keeps a row when at least one of the five amounts is not zero, so a value whose debit and credit
// turnovers cancel out still shows. The expressions are repeated in full because a WHERE cannot
// use the aliases of its own select list.
QString zeroTest()
{
    QStringList out;
    for (const TBalance &b : kBalances)
        out << QLatin1String(b.expression) + QStringLiteral("<>0");
    return QLatin1Char('(') + out.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// One list serves all four queries. setupFields skips the names a query lacks, and for the entries
// it replaces some of these labels afterwards.
const char *const kAmountLabels[][2] = {
    { "A_SALDO", "Algsaldo" },
    { "D_SUM", "D. käibed" },
    { "K_SUM", "K. käibed" },
    { "P_SALDO", "Per. saldo" },
    { "L_SALDO", "Lõppsaldo" },
    { "A_SALDO_VAL", "Algsaldo val" },
    { "D_SUM_VAL", "D. käibed val" },
    { "K_SUM_VAL", "K. käibed val" },
    { "P_SALDO_VAL", "Per. saldo val" },
    { "L_SALDO_VAL", "Lõppsaldo val" },
};

} // namespace

// An unknown kind gives an empty caption and no error; the error comes later, from BuildSql.
QString KMAruanneCaption(const QString &reportKind)
{
    const TDimKind *k = findDimKind(reportKind);
    return k ? QString::fromUtf8(k->caption) : QString();
}

TdmKMAruanne::TdmKMAruanne(QObject *owner, const QString &caption, const QString &reportKind)
    : QObject(owner)
    , ReportKind(reportKind)
    , ReportCaption(caption)
{
    setObjectName(QStringLiteral("dmKMAruanne"));
    db::Database *company = dmMainData ? &dmMainData->dbFirma : nullptr;
    trAruTrans = std::make_unique<db::Transaction>(company);
    // With rec_version a read takes the last committed version of a row and is not held up by
    // another user's uncommitted change.
    trAruTrans->Params = { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("nowait"), QStringLiteral("read") };
    const auto make = [&](const char *name) {
        auto q = std::make_unique<db::Query>(company, trAruTrans.get());
        q->Name = QLatin1String(name);
        q->ReadOnly = true;
        // Runs at every opening, so formats and labels are set again after a refresh too.
        q->AfterOpen = [this](db::DataSet &ds) { setupFields(ds); };
        return q;
    };
    quAruPais = make("quAruPais");
    quKontod = make("quKontod");
    quValuutad = make("quValuutad");
    quKandeRead = make("quKandeRead");
    // An unknown kind leaves DimColumn and ExportTitle empty here.
    if (const TDimKind *k = findDimKind(reportKind)) {
        DimColumn = QLatin1String(k->column);
        ExportTitle = QLatin1String(k->exportTitle);
    }
}

TdmKMAruanne::~TdmKMAruanne()
{
    // The details go first: each listens to its master.
    quKandeRead.reset();
    quValuutad.reset();
    quKontod.reset();
    quAruPais.reset();
}

void TdmKMAruanne::BuildSql()
{
    // While SqlBuilt is true, changes to the filter members do not reach the statements.
    if (SqlBuilt) return;
    const TDimKind *kind = findDimKind(ReportKind);
    // Raised before anything is changed, so SqlBuilt stays false and a further attempt raises the
    // same error.
    if (!kind) throw EAppError(_(QStringLiteral("Tundmatu aruandetüüp %1")).arg(ReportKind));

    // Period: no start is the beginning of time, no end the start's day.
    const QDate start = KuupAlg.isValid() ? KuupAlg : QDate(1700, 1, 1);
    // With a start date alone the report covers that one day; with neither date it runs from year
    // 1700 to year 9999.
    const QDate end = KuupLopp.isValid() ? KuupLopp : (KuupAlg.isValid() ? KuupAlg : QDate(9999, 12, 31));
    m_values.clear();
    m_values.insert(QStringLiteral("P_KUUP_ALG"), start);
    m_values.insert(QStringLiteral("P_KUUP_LOPP"), end);
    m_values.insert(QStringLiteral("P_ESITUS_VAL"), EsitusVal.trimmed());
    const QString dim = DimColumn;
    // Has to come before rowFilter, which reads the members cleared here.
    dropOwnDimensionFilter(dim);
    const RowFilter filter = rowFilter(dim);

    DimColumns cols;
    cols.column = QStringLiteral("KANDE_READ.") + dim;
    // Contract and project numbers are cast to text, so PAIS_KOOD is a text column in every report
    // kind.
    const bool textCode = dim != QLatin1String("LEPING_ID") && dim != QLatin1String("PROJEKT_ID");
    cols.code = textCode ? QStringLiteral("S.DIM") : QStringLiteral("CAST(S.DIM AS CHAR(10))");
    cols.name = kind->nameTable ? QLatin1String(kind->nameColumn) : QStringLiteral("S.DIM");
    // This is an inner join: a group whose value is null or has no row in the name table drops out
    // of the report.
    cols.join = kind->nameTable ? QStringLiteral(" join ") + QLatin1String(kind->nameTable)
            + QStringLiteral(" on ") + QLatin1String(kind->nameKey) + QStringLiteral("=S.DIM")
                                : QString();
    // The name is selected beside the sums, so it must be grouped by as well. Without a name table
    // it is S.DIM itself, which the grouping already has.
    cols.nameGroup = kind->nameTable ? QStringLiteral(", ") + cols.name : QString();
    // Ties a detail query to the current head row. The parameter is not in m_values; it is filled
    // from the master's field of that name.
    cols.ofHead = QStringLiteral(" AND ") + cols.column + QStringLiteral(" = :PAIS_KOOD");

    quAruPais->setSQL(headSql(filter, cols));
    if (KontodEraldi) quKontod->setSQL(accountSql(filter, cols));
    if (ValEraldi) quValuutad->setSQL(currencySql(filter, cols));
    quKandeRead->setSQL(entrySql(filter, cols.ofHead));

    // Comes after all four statements are built, since both rowFilter and entrySql add values to
    // the map. A level that is switched off has no SQL and is passed over.
    for (db::Query *q : { quAruPais.get(), quKontod.get(), quValuutad.get(), quKandeRead.get() })
        bindValues(*q);

    // Every level hangs on the nearest one above it that is switched on. With accounts and
    // currencies the chain is head, account, currency, entries; with neither, the entries follow
    // the head directly. Each possible master therefore has to select the fields its details name
    // as parameters, such as PAIS_KOOD and A_SALDO.
    quKontod->setMaster(KontodEraldi ? quAruPais.get() : nullptr);
    quValuutad->setMaster(ValEraldi ? (KontodEraldi ? quKontod.get() : quAruPais.get()) : nullptr);
    quKandeRead->setMaster(ValEraldi ? quValuutad.get() : (KontodEraldi ? quKontod.get() : quAruPais.get()));

    SqlBuilt = true;
}

// The report lists every value of its own dimension: a filter on it
// would leave one line or none.
void TdmKMAruanne::dropOwnDimensionFilter(const QString &dim)
{
    // Removes only the null marker. A real code or range on the report's own dimension stays and
    // narrows the head rows through Own. The upper end is cleared too, because left alone it would
    // turn into a range starting at '0'.
    const auto dropNull = [](QString &from, QString *to) {
        if (!isNullMarker(from)) return;
        from.clear();
        if (to) to->clear();
    };
    // The members themselves are changed, so FilterTexts called after BuildSql no longer mentions
    // the dropped condition.
    if (dim == QLatin1String("LEPING_ID"))
        LepNull = 0;
    else if (dim == QLatin1String("PROJEKT_ID"))
        ProjNull = 0;
    else if (dim == QLatin1String("KM_KOOD"))
        dropNull(KmKood, nullptr);
    else if (dim == QLatin1String("RIIGI_KOOD"))
        dropNull(RiigiKood, nullptr);
    else if (dim == QLatin1String("PVK_KOOD"))
        dropNull(PvkAlg, &PvkLopp);
    else if (dim == QLatin1String("OMAKAPIT_KOOD"))
        dropNull(OmakapitAlg, &OmakapitLopp);
    else if (dim == QLatin1String("OBJKL_KOOD"))
        dropNull(ObjklAlg, &ObjklLopp);
    else if (dim == QLatin1String("TEGEVUSALA_KOOD"))
        dropNull(TegevusalaAlg, &TegevusalaLopp);
    else if (dim == QLatin1String("EMTAK_KOOD"))
        dropNull(EmtakAlg, &EmtakLopp);
    else if (dim == QLatin1String("MM_KOOD"))
        dropNull(MmAlg, &MmLopp);
    else if (dim == QLatin1String("RVK_ID"))
        dropNull(RvAlg, &RvLopp);
}

// The journal rows' conditions: the one on the report's own dimension stands
// apart, for the head rows only.
TdmKMAruanne::RowFilter TdmKMAruanne::rowFilter(const QString &dim)
{
    TConditions c(dim, m_values);
    // General must be given its first condition here, because each later piece begins with AND.
    // The limit at the period's end is also what lets rawSums take the closing sums without a date
    // test.
    c.General = QStringLiteral("KANDE_READ.STATE = 0 AND KANDE_READ.KANDE_KUUP <= :P_KUUP_LOPP");
    // Accounts have no null choice: a null marker typed here is compared as ordinary text.
    c.textRange(QStringLiteral("KONTO_NR"), QStringLiteral("P_KONTO"), KontoAlg, KontoLopp, false);
    c.value(QStringLiteral("VAL_KOOD"), QStringLiteral("P_VAL_KOOD"), ValKood);
    c.nullableValue(QStringLiteral("KM_KOOD"), QStringLiteral("P_KM_KOOD"), KmKood);
    // Countries have no name table whose join would drop the rows without a value, so the country
    // report excludes them here. In the other reports an empty country filter adds nothing.
    if (RiigiKood.trimmed().isEmpty()) {
        if (dim == QLatin1String("RIIGI_KOOD"))
            c.add(QStringLiteral("RIIGI_KOOD"), QStringLiteral(" IS NOT NULL"));
    } else {
        c.nullableValue(QStringLiteral("RIIGI_KOOD"), QStringLiteral("P_RIIGI_KOOD"), RiigiKood);
    }
    c.textRange(QStringLiteral("PVK_KOOD"), QStringLiteral("P_PVK"), PvkAlg, PvkLopp);
    c.textRange(QStringLiteral("OMAKAPIT_KOOD"), QStringLiteral("P_OMAKAPIT"), OmakapitAlg, OmakapitLopp);
    c.textRange(QStringLiteral("OBJKL_KOOD"), QStringLiteral("P_OBJKL"), ObjklAlg, ObjklLopp);
    c.textRange(
        QStringLiteral("TEGEVUSALA_KOOD"), QStringLiteral("P_TEGEVUSALA"), TegevusalaAlg, TegevusalaLopp);
    c.textRange(QStringLiteral("EMTAK_KOOD"), QStringLiteral("P_EMTAK"), EmtakAlg, EmtakLopp);
    c.textRange(QStringLiteral("MM_KOOD"), QStringLiteral("P_MM"), MmAlg, MmLopp);
    c.intRange(QStringLiteral("ALLKONTO_NR"), QStringLiteral("P_AK"), AkAlg, AkLopp);
    // The null flag wins over a number range, and the range is then ignored. The contract below
    // follows the same rule.
    if (ProjNull)
        c.add(QStringLiteral("PROJEKT_ID"), QStringLiteral(" IS NULL"));
    else
        c.intRange(QStringLiteral("PROJEKT_ID"), QStringLiteral("P_PROJEKT"), ProjAlg, ProjLopp);
    if (LepNull)
        c.add(QStringLiteral("LEPING_ID"), QStringLiteral(" IS NULL"));
    else
        c.intRange(QStringLiteral("LEPING_ID"), QStringLiteral("P_LEP"), LepAlg, LepLopp);
    c.textRange(QStringLiteral("RVK_ID"), QStringLiteral("P_RV"), RvAlg, RvLopp);
    // Without state accounting these four members have no effect, even when they are filled in.
    if (dmMainData && dmMainData->StateAccounting) {
        c.value(QStringLiteral("R_TEH_PART_KOOD"), QStringLiteral("P_R_TEH_PART_KOOD"), RTehPartKood);
        c.value(QStringLiteral("R_TEGEVUSALA_KOOD"), QStringLiteral("P_R_TEGEVUSALA_KOOD"), RTegevusalaKood);
        c.value(QStringLiteral("R_ALLIKAS_KOOD"), QStringLiteral("P_R_ALLIKAS_KOOD"), RAllikasKood);
        c.value(QStringLiteral("R_RAHAVOO_KOOD"), QStringLiteral("P_R_RAHAVOO_KOOD"), RRahavooKood);
    }
    // Aggregate order matters: General first, then Own.
    return { c.General, c.Own };
}

// Head rows: the rows are grouped by value and base currency in one
// pass, then converted and named once per group.
QString TdmKMAruanne::headSql(const RowFilter &filter, const DimColumns &cols) const
{
    const QString &column = cols.column;
    const QString &code = cols.code;
    const QString &name = cols.name;
    const QString &join = cols.join;
    const QString &nameGroup = cols.nameGroup;
    const RowFilter &c = filter;
    // Works in three layers. The innermost sums the journal rows by value and base currency, the
    // middle one converts and names them, the outermost forms the balances. A value booked in two
    // base currencies gives two rows of S and one head row. This is the only statement that uses
    // Own.
    return QStringList {
        QStringLiteral("SELECT PAIS_KOOD, NIMI, ") + balanceList() + QStringLiteral(" FROM (SELECT ") + code
            + QStringLiteral(" AS PAIS_KOOD, ") + name + QStringLiteral(" AS NIMI, ") + presentationSums(),
        QStringLiteral("FROM (SELECT ") + column + QStringLiteral(" AS DIM, KANDE_READ.PVAL_KOOD, ")
            + rawSums({}) + QStringLiteral(" FROM KANDE_READ WHERE ") + c.General + c.Own
            + QStringLiteral(" GROUP BY ") + column + QStringLiteral(", KANDE_READ.PVAL_KOOD) S") + join,
        QStringLiteral("GROUP BY S.DIM") + nameGroup,
        QStringLiteral(")"),
        PeidaNullid ? QStringLiteral("where ") + zeroTest() : QString(),
    }
        .join(QLatin1Char('\n'));
}

// The accounts of a head row.
QString TdmKMAruanne::accountSql(const RowFilter &filter, const DimColumns &cols) const
{
    const QString &column = cols.column;
    const QString &code = cols.code;
    const QString &ofHead = cols.ofHead;
    const RowFilter &c = filter;
    // The same three layers with the account added to both groupings; ofHead takes the place of
    // Own. The chart of accounts is joined from the left, so an account missing there keeps its
    // amounts and shows no name.
    return QStringList {
        QStringLiteral("SELECT PAIS_KOOD, KONTO_NR, KONTO_NIMI, ") + balanceList()
            + QStringLiteral(" FROM (SELECT ") + code
            + QStringLiteral(" AS PAIS_KOOD, S.KONTO_NR, KONTOPLAAN.KONTO_NIMI, ") + presentationSums(),
        QStringLiteral("FROM (SELECT ") + column + QStringLiteral(" AS DIM, KANDE_READ.KONTO_NR, ")
            + QStringLiteral("KANDE_READ.PVAL_KOOD, ") + rawSums({})
            + QStringLiteral(" FROM KANDE_READ WHERE ") + c.General + ofHead + QStringLiteral(" GROUP BY ")
            + column + QStringLiteral(", KANDE_READ.KONTO_NR, KANDE_READ.PVAL_KOOD) S"),
        QStringLiteral("left join KONTOPLAAN on KONTOPLAAN.KONTO_NR=S.KONTO_NR"),
        QStringLiteral("GROUP BY S.DIM, S.KONTO_NR, KONTOPLAAN.KONTO_NIMI"),
        QStringLiteral(")"),
        PeidaNullid ? QStringLiteral("where ") + zeroTest() : QString(),
    }
        .join(QLatin1Char('\n'));
}

// The currencies of a head row, or of its account.
QString TdmKMAruanne::currencySql(const RowFilter &filter, const DimColumns &cols) const
{
    const QString &column = cols.column;
    const QString &code = cols.code;
    const QString &ofHead = cols.ofHead;
    const RowFilter &c = filter;
    // The account is selected only when there is an account level. The entries then have this
    // query as their master and take :KONTO_NR from it.
    const QString account = KontodEraldi ? QStringLiteral("KONTO_NR, ") : QString();
    const QString ofAccount
        = KontodEraldi ? QStringLiteral(" AND KANDE_READ.KONTO_NR = :KONTO_NR") : QString();
    // Amounts in the row's own currency are added without conversion, which works because every
    // group holds a single VAL_KOOD. The base currency is grouped on separately inside, since the
    // converted sums need it. The zero test is not applied here, so a currency with no balance or
    // turnover still shows under its master.
    return QStringList {
        QStringLiteral("SELECT VAL_KOOD, NIMI, ") + balanceList()
            + QStringLiteral(", D_ALG_VAL - K_ALG_VAL AS A_SALDO_VAL, D_LOPP_VAL - D_ALG_VAL AS D_SUM_VAL, "
                             "K_LOPP_VAL - K_ALG_VAL AS K_SUM_VAL, "
                             "D_LOPP_VAL - D_ALG_VAL - (K_LOPP_VAL - K_ALG_VAL) AS P_SALDO_VAL, "
                             "D_LOPP_VAL - K_LOPP_VAL AS L_SALDO_VAL, PAIS_KOOD, ")
            + account + QStringLiteral("D_ALG_VAL, K_ALG_VAL, D_LOPP_VAL, K_LOPP_VAL FROM ("),
        QStringLiteral("SELECT ") + code + QStringLiteral(" AS PAIS_KOOD, ")
            + (KontodEraldi ? QStringLiteral("S.KONTO_NR, ") : QString())
            + QStringLiteral("S.VAL_KOOD, VALUUTAD.NIMI, ") + presentationSums()
            + QStringLiteral(", SUM(S.D_ALG_VAL) AS D_ALG_VAL, SUM(S.K_ALG_VAL) AS K_ALG_VAL, "
                             "SUM(S.D_LOPP_VAL) AS D_LOPP_VAL, SUM(S.K_LOPP_VAL) AS K_LOPP_VAL"),
        QStringLiteral("FROM (SELECT ") + column + QStringLiteral(" AS DIM, ")
            + (KontodEraldi ? QStringLiteral("KANDE_READ.KONTO_NR, ") : QString())
            + QStringLiteral("KANDE_READ.VAL_KOOD, KANDE_READ.PVAL_KOOD, ") + rawSums({})
            + QStringLiteral(", ") + rawSums(QStringLiteral("_VAL"))
            + QStringLiteral(" FROM KANDE_READ WHERE ") + c.General + ofHead + ofAccount
            + QStringLiteral(" GROUP BY ") + column
            + (KontodEraldi ? QStringLiteral(", KANDE_READ.KONTO_NR") : QString())
            + QStringLiteral(", KANDE_READ.VAL_KOOD, KANDE_READ.PVAL_KOOD) S"),
        QStringLiteral("join VALUUTAD on VALUUTAD.VAL_KOOD=S.VAL_KOOD"),
        QStringLiteral("GROUP BY S.DIM, ") + (KontodEraldi ? QStringLiteral("S.KONTO_NR, ") : QString())
            + QStringLiteral("S.VAL_KOOD, VALUUTAD.NIMI"),
        QStringLiteral(")"),
    }
        .join(QLatin1Char('\n'));
}

// Entry rows: an opening row carrying the master row's opening balance,
// then the period's rows in date order with the balance running on.
QString TdmKMAruanne::entrySql(const RowFilter &filter, const QString &ofHead)
{
    const RowFilter &c = filter;
    const QString amount
        = QStringLiteral("ESITUS_SUMD(:P_KUUP_LOPP, KANDE_READ.PVAL_KOOD, :P_ESITUS_VAL, KANDE_READ.D_SUM)");
    const QString credit
        = QStringLiteral("ESITUS_SUMD(:P_KUUP_LOPP, KANDE_READ.PVAL_KOOD, :P_ESITUS_VAL, KANDE_READ.K_SUM)");
    // The same keys as in the final ORDER BY, so the running balance grows in the order the rows
    // are shown. REA_ID comes last to separate the rows of one entry; rows equal in all the keys
    // would share one balance.
    const QString order
        = QStringLiteral("OVER (ORDER BY KANDE_READ.KANDE_KUUP, KANDE_READ.KANDE_NR, KANDE_READ.REA_ID)");
    QString openingCurrency;
    // The opening row belongs to no entry, so its currency comes from elsewhere: from the master
    // row when currencies are listed, otherwise from the currency filter, or from the presentation
    // currency when that is empty. The value is put into m_values here, so this method must run
    // before bindValues.
    if (ValEraldi) {
        openingCurrency = QStringLiteral("CAST(:VAL_KOOD AS CHAR(3))");
    } else {
        m_values.insert(QStringLiteral("P_REA_VAL"),
            ValKood.trimmed().isEmpty() ? EsitusVal.trimmed() : ValKood.trimmed());
        openingCurrency = QStringLiteral("CAST(:P_REA_VAL AS CHAR(3))");
    }
    // RDB$DATABASE has exactly one row, so there is one opening row even when the period has no
    // entries. Its casts give the union's columns their names and types, and REA_TYYP 0 sorts it
    // first. From an opening 70, a debit of 40 and then a credit of 60 show balances of 110 and
    // 50. The balance in the row's own currency runs only when currencies are listed, since
    // otherwise the rows may mix several. REA_ID is in the union just for sorting.
    return QStringList {
        QStringLiteral(
            "SELECT KANDE_KUUP, KANDE_NR, REA_SELGITUS, KONTO_NR, ALLKONTO_NR, D_SUM, K_SUM, SALDO, "
            "D_SUM_VAL, K_SUM_VAL, SALDO_VAL, VAL_KOOD, HEAD_ID, DOK_TYYP, DOK_NR, REA_TYYP FROM ("),
        QStringLiteral(
            "SELECT CAST(NULL AS DATE) AS KANDE_KUUP, CAST(NULL AS INTEGER) AS KANDE_NR, "
            "CAST('Algsaldo' AS VARCHAR(250)) AS REA_SELGITUS, CAST(NULL AS CHAR(10)) AS KONTO_NR, "
            "CAST(NULL AS INTEGER) AS ALLKONTO_NR, CAST(NULL AS DOUBLE PRECISION) AS D_SUM, "
            "CAST(NULL AS DOUBLE PRECISION) AS K_SUM, "
            "COALESCE(CAST(:A_SALDO AS DOUBLE PRECISION), 0) AS SALDO, "
            "CAST(NULL AS NUMERIC(18,4)) AS D_SUM_VAL, CAST(NULL AS NUMERIC(18,4)) AS K_SUM_VAL, ")
            + (ValEraldi ? QStringLiteral("COALESCE(CAST(:A_SALDO_VAL AS DOUBLE PRECISION), 0)")
                         : QStringLiteral("CAST(NULL AS DOUBLE PRECISION)"))
            + QStringLiteral(" AS SALDO_VAL, ") + openingCurrency
            + QStringLiteral(
                " AS VAL_KOOD, CAST(NULL AS INTEGER) AS HEAD_ID, CAST(NULL AS CHAR(10)) AS DOK_TYYP, "
                "CAST(NULL AS INTEGER) AS DOK_NR, 0 AS REA_TYYP, 0 AS REA_ID FROM RDB$DATABASE"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT KANDE_READ.KANDE_KUUP, KANDE_READ.KANDE_NR, "
                       "LINK_STR_250_250(KANDE_HEAD.KANDE_SELGITUS, ' : ', KANDE_READ.REA_SELGITUS, 250), "
                       "KANDE_READ.KONTO_NR, KANDE_READ.ALLKONTO_NR, ROUNDCENT(")
            + amount + QStringLiteral("), ROUNDCENT(") + credit
            + QStringLiteral("), ROUNDCENT(COALESCE(CAST(:A_SALDO AS DOUBLE PRECISION), 0) + SUM(COALESCE(")
            + amount + QStringLiteral(", 0) - COALESCE(") + credit + QStringLiteral(", 0)) ") + order
            + QStringLiteral("), KANDE_READ.D_SUM_VAL, KANDE_READ.K_SUM_VAL, ")
            + (ValEraldi ? QStringLiteral(
                               "COALESCE(CAST(:A_SALDO_VAL AS DOUBLE PRECISION), 0) + "
                               "SUM(COALESCE(KANDE_READ.D_SUM_VAL, 0) - COALESCE(KANDE_READ.K_SUM_VAL, 0)) ")
                        + order
                         : QStringLiteral("CAST(NULL AS DOUBLE PRECISION)"))
            + QStringLiteral(
                ", KANDE_READ.VAL_KOOD, KANDE_READ.HEAD_ID, KANDE_READ.DOK_TYYP, KANDE_READ.DOK_NR, 1, "
                "KANDE_READ.REA_ID"),
        QStringLiteral("FROM KANDE_READ join KANDE_HEAD on KANDE_HEAD.HEAD_ID=KANDE_READ.HEAD_ID"),
        QStringLiteral("WHERE ") + c.General + QStringLiteral(" AND KANDE_READ.KANDE_KUUP >= :P_KUUP_ALG")
            + ofHead + (KontodEraldi ? QStringLiteral(" AND KANDE_READ.KONTO_NR = :KONTO_NR") : QString())
            + (ValEraldi ? QStringLiteral(" AND KANDE_READ.VAL_KOOD = :VAL_KOOD") : QString()),
        QStringLiteral(") ORDER BY REA_TYYP, KANDE_KUUP, KANDE_NR, REA_ID"),
    }
        .join(QLatin1Char('\n'));
}

void TdmKMAruanne::bindValues(db::Query &query) const
{
    if (query.sqlText().trimmed().isEmpty()) return;
    db::Params &params = query.params();
    for (int i = 0; i < params.Count(); ++i) {
        // Parameters not found in the map are left as they are; these are the ones a master row
        // supplies, such as PAIS_KOOD or A_SALDO.
        const auto it = m_values.constFind(params[i].Name());
        if (it != m_values.constEnd()) params[i].setValue(it.value());
    }
}

void TdmKMAruanne::setupFields(db::DataSet &ds) const
{
    for (int i = 0; i < ds.FieldCount(); ++i) {
        db::Field *f = ds.Fields(i);
        if (f->DataType() == db::FieldType::Float) f->DisplayFormat = QStringLiteral("#,##0.00");
    }
    // Goes before the parts for the single queries, so that a more specific label, such as the one
    // for D_SUM in the entries, wins.
    for (const auto &label : kAmountLabels)
        if (db::Field *f = ds.FindField(QLatin1String(label[0])))
            f->DisplayLabel = _(QString::fromUtf8(label[1]));
    if (&ds == quAruPais.get()) {
        db::SetDisplayLabels(
            ds, { { "PAIS_KOOD", _(QStringLiteral("Kood")) }, { "NIMI", _(QStringLiteral("Nimi")) } });
        // In the country report NIMI holds the code itself, and the name is looked up when the
        // field is displayed. Without a code or without the caches the text is empty.
        if (DimColumn == QLatin1String("RIIGI_KOOD"))
            ds.FieldByName(QStringLiteral("NIMI"))->OnGetText = [](const db::Field &f, bool) {
                const QString code = f.AsString().trimmed();
                if (code.isEmpty() || !dmTolvarMainData || !dmTolvarMainData->Caches) return QString();
                return dmTolvarMainData->Caches->GetCountryName(code, 0);
            };
    } else if (&ds == quKontod.get()) {
        db::SetDisplayLabels(ds,
            { { "KONTO_NR", _(QStringLiteral("Nr")) }, { "KONTO_NIMI", _(QStringLiteral("Konto nimi")) } });
        // Hidden but still needed: the details of an account row read their :PAIS_KOOD from it.
        db::HideFields(ds, { "PAIS_KOOD" });
    } else if (&ds == quValuutad.get()) {
        db::SetDisplayLabels(
            ds, { { "VAL_KOOD", _(QStringLiteral("Kood")) }, { "NIMI", _(QStringLiteral("Nimi")) } });
        db::HideFields(ds, { "PAIS_KOOD", "KONTO_NR", "D_ALG_VAL", "K_ALG_VAL", "D_LOPP_VAL", "K_LOPP_VAL" });
    } else if (&ds == quKandeRead.get()) {
        db::SetDisplayLabels(ds,
            { { "KANDE_KUUP", _(QStringLiteral("Kuup")) }, { "KANDE_NR", _(QStringLiteral("Nr")) },
                { "REA_SELGITUS", _(QStringLiteral("Selgitus")) }, { "KONTO_NR", _(QStringLiteral("Konto")) },
                { "ALLKONTO_NR", _(QStringLiteral("Allk.")) }, { "D_SUM", _(QStringLiteral("Deebet")) },
                { "K_SUM", _(QStringLiteral("Kreedit")) }, { "SALDO", _(QStringLiteral("Saldo")) },
                { "D_SUM_VAL", _(QStringLiteral("D. Val")) }, { "K_SUM_VAL", _(QStringLiteral("K. Val.")) },
                { "SALDO_VAL", _(QStringLiteral("Saldo val")) }, { "VAL_KOOD", _(QStringLiteral("Val.")) } });
        ds.FieldByName(QStringLiteral("KANDE_KUUP"))->DisplayFormat = QStringLiteral("DD.MM.YYYY");
        // Without the currency level this column is null in every row.
        ds.FieldByName(QStringLiteral("SALDO_VAL"))->Visible = ValEraldi;
        db::HideFields(ds, { "HEAD_ID", "DOK_TYYP", "DOK_NR", "REA_TYYP" });
    }
}

bool TdmKMAruanne::Execute(bool force)
{
    TMyHourGlass wait;
    BuildSql();
    quAruPais->Open();
    // With no head rows and no force, the head query is closed again, no detail is opened and the
    // totals keep their earlier values. With force all levels open even when empty, and the result
    // is true.
    if (quAruPais->IsEmpty() && !force) {
        quAruPais->Close();
        return false;
    }
    // On the first run the details are still closed here, so stepping through the head rows does
    // not make them follow each row.
    CalcTotals();
    if (KontodEraldi) quKontod->Open();
    if (ValEraldi) quValuutad->Open();
    quKandeRead->Open();
    return true;
}

void TdmKMAruanne::Refresh()
{
    TMyHourGlass wait;
    // Ends the running transaction before the queries are run again. BuildSql returns at once, so
    // the same filter and period apply, and force keeps the report open even if no rows are left.
    if (trAruTrans->Active()) trAruTrans->Commit();
    Execute(true);
}

void TdmKMAruanne::CalcTotals()
{
    // Reset first, so that a second run does not add to the earlier totals.
    ASPluss = ASMiinus = PSPluss = PSMiinus = LSPluss = LSMiinus = DSum = KSum = 0;
    db::Query &q = *quAruPais;
    q.DisableControls();
    // Runs however the loop is left, by an exception too. It goes back to the first row before the
    // controls are enabled, so they do not show the stepping.
    const rtl::ScopeGuard restore([&q] {
        q.First();
        q.EnableControls();
    });
    // Keeps debit and credit balances apart, so they do not cancel out in the total: 70, -20 and 5
    // give plus 75 and minus 20. The minus side is kept as a positive amount.
    const auto split = [](double value, double &plus, double &minus) {
        if (value > 0)
            plus += value;
        else
            minus += std::fabs(value);
    };
    for (q.First(); !q.Eof(); q.Next()) {
        split(q.FieldByName(QStringLiteral("A_SALDO"))->AsFloat(), ASPluss, ASMiinus);
        split(q.FieldByName(QStringLiteral("P_SALDO"))->AsFloat(), PSPluss, PSMiinus);
        split(q.FieldByName(QStringLiteral("L_SALDO"))->AsFloat(), LSPluss, LSMiinus);
        DSum += q.FieldByName(QStringLiteral("D_SUM"))->AsFloat();
        KSum += q.FieldByName(QStringLiteral("K_SUM"))->AsFloat();
    }
}

TKMAruFilterTexts TdmKMAruanne::FilterTexts() const
{
    // The whole phrase is passed to the translation, so the key is, for example, "KM kood
    // määramata" and not its two parts.
    const auto unset = [](const QString &what) { return _(what + QStringLiteral(" määramata")); };
    TKMAruFilterTexts t;
    t.EsitusVal = FormatValueTextOn(_(QStringLiteral("Esitusvaluuta")), EsitusVal);
    // Shows the dates as entered; the substitute bounds BuildSql uses for missing dates do not
    // appear.
    t.Kuupaev = FormatRangeTextOn(_(QStringLiteral("Kuupäev")), dateText(KuupAlg), dateText(KuupLopp));
    t.Kontod = FormatRangeTextOn(_(QStringLiteral("Kontod")), KontoAlg, KontoLopp);
    t.Allkontod = FormatRangeTextOn(_(QStringLiteral("Allkontod")), intText(AkAlg), intText(AkLopp));
    // The null flag goes before the range, as in rowFilter, so the text agrees with the condition
    // used.
    t.Projekt = ProjNull
        ? _(QStringLiteral("Ainult määramata projektiga"))
        : FormatRangeTextOn(_(QStringLiteral("Projekt")), intText(ProjAlg), intText(ProjLopp));
    t.Leping = LepNull ? _(QStringLiteral("Ainult määramata lepinguga"))
                       : FormatRangeTextOn(_(QStringLiteral("Leping")), intText(LepAlg), intText(LepLopp));
    t.Rahavood = FormatRangeTextOn(_(QStringLiteral("Rahavood")), RvAlg, RvLopp);
    t.Valuuta = FormatValueTextOn(_(QStringLiteral("Valuuta")), ValKood);
    t.KMKood = isNullMarker(KmKood) ? unset(QStringLiteral("KM kood"))
                                    : FormatValueTextOff(_(QStringLiteral("KM kood")), KmKood);
    t.Riik = isNullMarker(RiigiKood) ? unset(QStringLiteral("Riik"))
                                     : FormatValueTextOff(_(QStringLiteral("Riik")), RiigiKood);
    t.PVKlass = isNullMarker(PvkAlg) ? unset(QStringLiteral("Põhivara kl"))
                                     : FormatRangeTextAlt(_(QStringLiteral("Põhivara kl")), PvkAlg, PvkLopp);
    // Holds references to the members, not copies; the list lives only within this call.
    const struct {
        const char *name;
        const QString &from;
        const QString &to;
    } classes[] = { { "Okkl", OmakapitAlg, OmakapitLopp }, { "Obkl", ObjklAlg, ObjklLopp },
        { "Takl", TegevusalaAlg, TegevusalaLopp }, { "EMTAK", EmtakAlg, EmtakLopp },
        { "Mmkl", MmAlg, MmLopp } };
    for (const auto &k : classes) {
        const QString name = QLatin1String(k.name);
        const QString part = isNullMarker(k.from) ? unset(name) : FormatRangeTextAlt(_(name), k.from, k.to);
        // Collects the five class filters into one line, parted by two spaces.
        t.OkklObklTaklEMTAK = JoinNonEmpty(t.OkklObklTaklEMTAK, part, QStringLiteral("  "));
    }
    // The same test as in rowFilter, so these codes are mentioned only when they also take part in
    // the conditions.
    if (dmMainData && dmMainData->StateAccounting) {
        const std::pair<const char *, const QString &> codes[] = { { "TP", RTehPartKood },
            { "TT", RTegevusalaKood }, { "A", RAllikasKood }, { "R", RRahavooKood } };
        for (const auto &[name, value] : codes)
            t.RRmtp
                = JoinNonEmpty(t.RRmtp, FormatValueTextOff(QLatin1String(name), value), QStringLiteral("  "));
    }
    return t;
}
