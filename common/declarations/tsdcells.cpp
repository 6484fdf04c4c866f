/*
 * Turns the account filters stored for a return cell into SQL over the journal rows and runs the
 * result. CellSql finds the cell's description and calls BuildCellSql for each filter, which
 * writes one SELECT and appends its parameter values to CellParams; RunCells joins the texts,
 * binds the values and hands over each row. Markers carry their index in CellParams, so the list
 * must stay untouched between building a text and running it. Texts that are joined need the same
 * column flags, since UNION ALL matches columns by position.
 */
#include "common/declarations/tsdaru.h"

#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/rates.h"
#include "common/dbcore/taxregisters.h"
#include "common/finders/filtertext.h"
#include "common/subledger/taxnoticedata.h"
#include "platform/rtl/datetime.h"

namespace
{

// The parameters of the cell texts are named by their place in CellParams,
// so a statement that joins any of the texts binds each value to its own
// marker whatever else it holds.
const QString kParamPrefix = QStringLiteral("TSD_P");

QString joined(const QStringList &items)
{
    return items.join(QLatin1Char(','));
}

} // namespace

// The column list and the GROUP BY list grow side by side: each journal, person or partner column
// goes into both, while the cell code, income kind and application value are constants of the text
// and stay out of the grouping. The order of the blocks fixes the column order.
QString TdmTsdAru::BuildCellSql(const QString &accountFilter, int cellCode, const QString &equityFilter,
    bool withHoldingShare, bool withEntryDate, bool withPartner, int applicationValue, int amountKind,
    const QString &incomeKind, bool withCellColumn, int subAccountCondition, bool bySubAccount,
    const QDate &periodEnd, const QDate &periodStart)
{
    // Returns before any value is appended, so an empty filter leaves CellParams as it was.
    // RunCells skips the empty text.
    if (accountFilter.trimmed().isEmpty()) return QString();

    // A marker for a value; the cast gives the server the type it cannot
    // guess for a parameter in a select list or a function argument.
    const auto param = [this](const QVariant &value, const char *type) {
        // The name is taken before the append, so number and index agree: with two values already
        // held, the marker is TSD_P2 and its value lands at index 2.
        const QString name = kParamPrefix + QString::number(CellParams.size());
        CellParams << value;
        return QStringLiteral("CAST(:%1 AS %2)").arg(name, QLatin1String(type));
    };

    QStringList select, group;
    // In SQL a null compared by NOT IN gives unknown and the row would drop out; COALESCE turns a
    // missing origin into 0, which passes.
    QString joins = QStringLiteral(" left JOIN KANDE_HEAD KH ON KH.HEAD_ID=KR.HEAD_ID");
    // Entries of origin 6 and 7 never count; one without an origin does.
    QString conditions = QStringLiteral(" AND COALESCE(KH.PARITOLU, 0) NOT IN (6, 7)");

    if (bySubAccount) {
        select << QStringLiteral("KR.ALLKONTO_NR");
        group << QStringLiteral("KR.ALLKONTO_NR");
    }
    // The partner is reached through the row's sub-account. The IS NOT NULL condition drops rows
    // that lead to no partner, although the joins are left joins.
    if (withPartner) {
        select << QStringLiteral("P1.PART_ID");
        group << QStringLiteral("P1.PART_ID");
        joins += QStringLiteral(
            " left join KONTOPLAAN on KONTOPLAAN.KONTO_NR=KR.KONTO_NR AND KONTOPLAAN.AKG_ID=1"
            " left join PART_AK_VAST on PART_AK_VAST.ALLKONTO_NR=KR.ALLKONTO_NR AND "
            "PART_AK_VAST.AKG_ID=1"
            " left join PARTNER P1 on P1.PART_ID = PART_AK_VAST.PART_ID");
        conditions += QStringLiteral(" AND P1.PART_ID IS NOT NULL");
    }
    if (withCellColumn) select << QString::number(cellCode) + QStringLiteral(" AS SUMMA_ID");
    // The column exists only when there is an income kind, so texts joined together must either
    // all have one or all lack one.
    if (!incomeKind.isEmpty()) select << param(incomeKind, "VARCHAR(10)") + QStringLiteral(" AS LIIK");

    // Every amount at the rate of the period's last day, rounded per group.
    const QString currency = param(EsitusValuuta, "VARCHAR(10)");
    select << BuildPresentationSumSql(finance::DateToSQLStr(periodEnd), QStringLiteral("KR.PVAL_KOOD"),
                  currency, taxnotice::SignedAmountSql(amountKind), true)
            + QStringLiteral(" AS SUMMA");

    if (subAccountCondition == 0 || subAccountCondition == 1)
        conditions += QStringLiteral(" AND KR.ALLKONTO_NR IS ")
            + (subAccountCondition == 1 ? QStringLiteral("NOT ") : QString()) + QStringLiteral("NULL");

    // Values 0 and 1 test opposite conditions, so a row falls under exactly one of them. With an
    // application valid from 10 March, an entry of 5 March counts under 0 and one of 12 March
    // under 1. A row without a linked person matches no application and counts under 0. EXISTS
    // keeps overlapping applications from counting a row twice.
    if (bySubAccount && applicationValue >= 0 && applicationValue <= 2) {
        select << QString::number(applicationValue) + QStringLiteral(" AS MV, IAK.I_K_ID");
        group << QStringLiteral("IAK.I_K_ID");
        joins += QStringLiteral(" left outer join ISIKU_AK_SEOS IAK on IAK.ALLKONTO_NR=KR.ALLKONTO_NR");
        // An application counts when it is valid on the entry date.
        if (applicationValue != 2)
            conditions += QStringLiteral(" AND")
                + (applicationValue == 0 ? QStringLiteral(" NOT") : QString())
                + QStringLiteral(" EXISTS (SELECT * FROM ISIKU_MV_TULU IMV WHERE IMV.I_K_ID = IAK.I_K_ID and "
                                 "KR.KANDE_KUUP >= IMV.ALATES_KUUP AND (KR.KANDE_KUUP <= IMV.KUNI_KUUP OR "
                                 "IMV.KUNI_KUUP IS NULL))");
    }
    if (withPartner) {
        select << QStringLiteral("P1.FULL_NAME AS NIMI, P1.REGNR, P1.RIIGI_KOOD, P1.AADR AS AADRESS");
        group << QStringLiteral("P1.FULL_NAME, P1.REGNR, P1.RIIGI_KOOD, P1.AADR");
    }
    if (withEntryDate) {
        select << QStringLiteral("KR.KANDE_KUUP");
        group << QStringLiteral("KR.KANDE_KUUP");
    }
    // Needs withPartner, whose join defines P1. The share is the one valid on the entry date and
    // is grouped by, so a share that changes from 10 to 20 within the month gives two rows for the
    // partner. A partner without a share stays, with a null.
    if (withHoldingShare) {
        select << QStringLiteral("PART_SEOTUS.OSALUSE_MAAR");
        group << QStringLiteral("PART_SEOTUS.OSALUSE_MAAR");
        joins += QStringLiteral(
            " left JOIN PART_SEOTUS on PART_SEOTUS.PART_ID = P1.PART_ID AND "
            "(PART_SEOTUS.SEOTUD_ALATES IS NULL OR PART_SEOTUS.SEOTUD_ALATES<=KR.KANDE_KUUP) "
            "AND (PART_SEOTUS.SEOTUD_KUNI IS NULL OR PART_SEOTUS.SEOTUD_KUNI>=KR.KANDE_KUUP)");
    }

    // The brackets around the account filter matter: a filter that expands to alternatives joined
    // by OR would otherwise escape the state and date conditions, as AND binds tighter.
    QString sql = QStringLiteral("SELECT ") + joined(select) + QStringLiteral(" FROM KANDE_READ KR") + joins
        + QStringLiteral(" WHERE KR.STATE=0 AND (")
        + FilterTextToSQL(accountFilter, QStringLiteral("KR.KONTO_NR"), true, fvkText)
        + QStringLiteral(") AND ")
        + DateRangeToSQL(
            QStringLiteral("KR.KANDE_KUUP"), true, rtl::toDateTime(periodStart), rtl::toDateTime(periodEnd))
        + conditions;
    if (!equityFilter.isEmpty())
        sql += QStringLiteral(" AND (")
            + FilterTextToSQL(equityFilter, QStringLiteral("KR.OMAKAPIT_KOOD"), true, fvkText)
            + QLatin1Char(')');
    if (!group.isEmpty()) sql += QStringLiteral(" GROUP BY ") + joined(group);
    return sql;
}

QString TdmTsdAru::CellSql(int cellCode, bool bySubAccount, bool withHoldingShare, bool withEntryDate,
    bool withPartner, bool splitByApplication, int defaultAmountKind, const QString &defaultIncomeKind,
    bool withCellColumn, int subAccountCondition, const QDate &periodEnd, const QDate &periodStart)
{
    db::Query &cells = dm.TaxRegisters->quTsdMain;
    if (!cells.Active()) cells.Open();
    // A cell the report type does not describe gives an empty text, which RunCells passes over.
    if (!cells.Locate(QStringLiteral("ROW_SYMBOL"), QStringLiteral("R") + QString::number(cellCode)))
        return QString();

    const db::Field *cellKind = cells.FieldByName(QStringLiteral("D_K"));
    // The amount kind falls back from detail to cell to the caller's default. Null is tested
    // rather than zero because 0 is a kind of its own (D-K): a cell with 1 and a detail with null
    // gives 1, a detail with 0 gives 0.
    const int cellAmountKind = cellKind->IsNull() ? defaultAmountKind : cellKind->AsInteger();
    const QString cellFilter = cells.FieldByName(QStringLiteral("FORMULA_STRING"))->AsString().trimmed();

    // The detail rows are read as those of the cell just located, so this has to follow the
    // Locate.
    db::Query &details = dm.TaxRegisters->quTsdMainDet;
    if (!details.Active()) details.Open();
    details.First();

    QStringList pieces;
    // Splitting adds a second text for the rows without an application, with its own markers: if
    // the first took TSD_P0 and TSD_P1, the second takes TSD_P2 and TSD_P3. Without bySubAccount
    // there is one text, and BuildCellSql ignores the application value.
    const auto addPiece
        = [&](const QString &filter, const QString &incomeKind, int amountKind, const QString &equityFilter) {
              const QString piece = BuildCellSql(filter, cellCode, equityFilter, withHoldingShare,
                  withEntryDate, withPartner, splitByApplication ? 1 : -1, amountKind, incomeKind,
                  withCellColumn, subAccountCondition, bySubAccount, periodEnd, periodStart);
              if (piece.isEmpty()) return;
              pieces << piece;
              if (splitByApplication && bySubAccount)
                  pieces << BuildCellSql(filter, cellCode, equityFilter, withHoldingShare, withEntryDate,
                      withPartner, 0, amountKind, incomeKind, withCellColumn, subAccountCondition,
                      bySubAccount, periodEnd, periodStart);
          };

    if (details.Eof()) {
        addPiece(cellFilter, defaultIncomeKind, cellAmountKind, QString());
    } else {
        // Each detail becomes its own text and takes from the cell or the caller whatever it
        // leaves empty, except the equity filter, which has no fallback. Two details split by
        // application give four texts. A journal row matched by two details is summed in both.
        for (; !details.Eof(); details.Next()) {
            const QString filter
                = details.FieldByName(QStringLiteral("FORMULA_STRING"))->AsString().trimmed();
            const QString kind = details.FieldByName(QStringLiteral("TULULIIK_KOOD"))->AsString().trimmed();
            const db::Field *detailKind = details.FieldByName(QStringLiteral("D_K"));
            addPiece(filter.isEmpty() ? cellFilter : filter, kind.isEmpty() ? defaultIncomeKind : kind,
                detailKind->IsNull() ? cellAmountKind : detailKind->AsInteger(),
                details.FieldByName(QStringLiteral("OMAKAPIT_KOOD_FILT"))->AsString().trimmed());
        }
    }
    return pieces.join(QStringLiteral(" UNION ALL "));
}

// The callback receives the running statement itself, so it may read columns but must not advance
// or close it, nor call RunCells, which uses the same IBSQL1. True means the statement ran, even
// if it gave no rows.
bool TdmTsdAru::RunCells(
    const QStringList &queries, const QString &tail, const std::function<void(db::SqlStatement &)> &row)
{
    QStringList parts;
    for (const QString &query : queries)
        if (!query.trimmed().isEmpty()) parts << query;
    if (parts.isEmpty()) return false;

    // Also ends a run that an exception from the callback cut short before its own Close.
    IBSQL1.Close();
    QString sql = parts.join(QStringLiteral("\nUNION ALL\n"));
    if (!tail.trimmed().isEmpty()) sql += QLatin1Char('\n') + tail;
    IBSQL1.setSQL(sql);
    db::Params &params = IBSQL1.params();
    // Goes by the statement's markers, not by CellParams, since only some of the built texts may
    // be in it: a text holding TSD_P2 and TSD_P3 takes the values at 2 and 3, and the others stay
    // unused. A marker with no value in the list raises an error before anything runs.
    for (int i = 0; i < params.Count(); ++i) {
        const QString name = params[i].Name();
        bool ok = false;
        const int index = name.startsWith(kParamPrefix) ? name.mid(kParamPrefix.size()).toInt(&ok) : -1;
        if (!ok || index < 0 || index >= CellParams.size())
            throw db::DbError(QStringLiteral("Tundmatu parameeter %1").arg(name));
        params[i].setValue(CellParams[index]);
    }
    // Started on first need and left open, so later runs read in the same transaction.
    if (!trAru.Active()) trAru.StartTransaction();
    IBSQL1.ExecQuery();
    for (; !IBSQL1.Eof(); IBSQL1.Next())
        row(IBSQL1);
    IBSQL1.Close();
    return true;
}
