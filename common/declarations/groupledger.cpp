/*
 * Builds five monthly fact files from the ledger entries in KANDE_READ: account balances, aged
 * receivables, aged payables, personnel costs and provisions. An Export method has its select
 * built as text, runs it through openQuery on the borrowed transaction, turns the rows into
 * strings and hands them to writeFile, which returns the number of data lines. SetMonth and the
 * account filters must be filled in first, because the select builders read them at the moment
 * they are called. Ageing is shared between the database and this code: the select sums amounts by
 * due date without regard to payments, and SplitByAge then sets the payments off.
 */
#include "common/declarations/groupledger.h"

#include "common/dbcore/finance.h"
#include "common/dbcore/rates.h"
#include "common/exchange/textexport.h"
#include "common/finders/filtertext.h"
#include "common/shell/conversions.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <cmath>

namespace
{

// A row without a due date falls due on its own date: left null it would
// never be undue nor in any bucket and would land in the oldest column.
const QString kDue = QStringLiteral("COALESCE(KANDE_READ.RES_KUUP, KANDE_READ.KANDE_KUUP)");

const QChar kSep = QLatin1Char(';');

// Null gives an empty field, which readers of the file can tell from a real zero, "0,00".
// Otherwise two decimals with a comma and no thousands separator: 1234.5 becomes "1234,50". A tiny
// negative such as -0.004 would print as "-0.00", so the sign is taken off.
QString amountText(const db::Field *field)
{
    if (field->IsNull()) return QString();
    QString text = QString::number(RoundTo2Dec(field->AsFloat()), 'f', 2);
    if (text == QLatin1String("-0.00")) text = QStringLiteral("0.00");
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

// The same format for the results of SplitByAge, where an unset value means that nothing was left
// to spread over that column.
QString amountText(std::optional<double> value)
{
    if (!value) return QString();
    QString text = QString::number(RoundTo2Dec(*value), 'f', 2);
    if (text == QLatin1String("-0.00")) text = QStringLiteral("0.00");
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

// addMonths cuts the day to the length of the target month (31 March less one month is 28
// February), which does no harm here because the day is replaced by 1 anyway.
QDate firstOfMonth(const QDate &date, int monthsBack)
{
    const QDate d = date.addMonths(-monthsBack);
    return QDate(d.year(), d.month(), 1);
}

// A bucket as the database function reads it: the amount of a row whose
// due date lies in the range, both ends included.
QString bucketSql(const QString &amount, const TAgeBucket &bucket)
{
    return QStringLiteral("PER_K_SV(1, 0, %1, %2, %3, %4, 1, 2)")
        .arg(amount, kDue, finance::DateToSQLStr(bucket.Start), finance::DateToSQLStr(bucket.End));
}

} // namespace

// Both pointers are borrowed: nothing here closes the database or ends the transaction, so they
// must outlive this object and the caller decides when the transaction finishes.
TGroupLedgerFacts::TGroupLedgerFacts(db::Database *company, db::Transaction *transaction)
    : m_company(company)
    , m_transaction(transaction)
{
}

// Must run before any select is built. The last day is found as the day before the next month's
// first, so leap years need no care: February 2020 gives 01.02.2020 to 29.02.2020.
void TGroupLedgerFacts::SetMonth(int year, int month)
{
    PerAlgus = QDate(year, month, 1);
    PerLopp = PerAlgus.addMonths(1).addDays(-1);
}

// Four adjoining ranges of three calendar months, newest first. For 31.01.2018 they are
// 01.11.2017–31.01.2018, 01.08–31.10.2017, 01.05–31.07.2017 and 01.02–30.04.2017; whatever fell
// due before 01.02.2017 is left for the "older" column. The order matters, since SplitByAge fills
// the buckets in turn.
std::vector<TAgeBucket> TGroupLedgerFacts::ReceivableBuckets(const QDate &perLopp)
{
    std::vector<TAgeBucket> out;
    QDate end = perLopp;
    for (int i = 0; i < 4; ++i) {
        const QDate start = firstOfMonth(end, 2);
        out.push_back({ start, end });
        // Both ends of a range are included, so the next one must end a day earlier or a due date
        // on the border would count twice.
        end = start.addDays(-1);
    }
    return out;
}

// Twelve months, then the 48 months before them. For 31.01.2018 that is 01.02.2017–31.01.2018 and
// 01.02.2013–31.01.2017, so "older" begins five years back.
std::vector<TAgeBucket> TGroupLedgerFacts::PayableBuckets(const QDate &perLopp)
{
    const QDate start1 = firstOfMonth(perLopp, 11);
    const QDate end2 = start1.addDays(-1);
    return { { start1, perLopp }, { firstOfMonth(end2, 47), end2 } };
}

// Spreads the open balance over the ages as if payments had settled the oldest amounts first: the
// balance fills the undue part, then the buckets from the newest on. With debit 1000, credit 400,
// undue 200 and buckets 300, 50, 0, 500 the net is 600, undue takes 200 and 400 remain; the parts
// become 300, 50, 0 and 50, and nothing is older. For payables the caller passes credits as debit
// and debits as credit.
TAgeSplit TGroupLedgerFacts::SplitByAge(
    double debit, double credit, double undue, const std::vector<double> &buckets)
{
    TAgeSplit out;
    out.Net = RoundTo2Dec(debit - credit);
    // Undue is capped at the net balance, as payments may already have covered part of it. A
    // negative net with no undue amount lands here whole: net -100 and undue 0 give undue -100, a
    // rest of 0 and empty buckets.
    out.Undue = undue <= out.Net ? RoundTo2Dec(undue) : out.Net;
    double rest = RoundTo2Dec(out.Net - out.Undue);
    for (double bucket : buckets) {
        // The exact comparison with zero relies on rest being rounded after every subtraction. An
        // empty part is still added, so Parts has one entry per bucket and callers can index it.
        if (rest == 0) {
            out.Parts.emplace_back();
            continue;
        }
        // A bucket gives at most what is left. A negative bucket is taken as it is and raises the
        // rest: with 100 left, a bucket of -50 leaves 150 for the later ones.
        const double part = rest < bucket ? rest : RoundTo2Dec(bucket);
        out.Parts.emplace_back(part);
        rest = RoundTo2Dec(rest - part);
    }
    if (rest != 0) out.Older = rest;
    return out;
}

QString TGroupLedgerFacts::eurSum(const QString &amount) const
{
    // The result is an aggregate expression, usable in a select list or HAVING but not in WHERE.
    // The period end is written into the text as the date for the currency conversion, whatever
    // the date of the entry.
    return BuildPresentationSumSql(finance::DateToSQLStr(PerLopp), QStringLiteral("KANDE_READ.PVAL_KOOD"),
        QStringLiteral("'EUR'"), amount, true);
}

QString TGroupLedgerFacts::accountCondition(const QString &filterText) const
{
    // The parentheses keep any OR in the filter's condition from breaking up the ANDs that callers
    // put around it.
    return QLatin1Char('(')
        + FilterTextToSQL(filterText, QStringLiteral("KANDE_READ.KONTO_NR"), true, fvkText)
        + QLatin1Char(')');
}

QString TGroupLedgerFacts::partnerJoin(bool subLedgerOnly) const
{
    // The AKG_ID test stands in the join and not in WHERE on purpose: entries on other accounts
    // stay in the result, but find no chart row and therefore no partner, and come out with an
    // empty PART_ID. As a WHERE condition it would drop them from the totals.
    return QStringLiteral(
               " FROM KANDE_READ LEFT JOIN KONTOPLAAN ON KONTOPLAAN.KONTO_NR = KANDE_READ.KONTO_NR")
        + (subLedgerOnly ? QStringLiteral(" AND KONTOPLAAN.AKG_ID = 1") : QString())
        + QStringLiteral(" LEFT JOIN PART_AK_VAST ON PART_AK_VAST.AKG_ID = KONTOPLAAN.AKG_ID"
                         " AND PART_AK_VAST.ALLKONTO_NR = KANDE_READ.ALLKONTO_NR");
}

QString TGroupLedgerFacts::AccountingFactsSql() const
{
    const QString saldo
        = QStringLiteral("COALESCE(%1, 0) - COALESCE(%2, 0)")
              .arg(eurSum(QStringLiteral("KANDE_READ.D_SUM")), eurSum(QStringLiteral("KANDE_READ.K_SUM")));
    const QString group = QStringLiteral("KANDE_READ.OBJKL_KOOD, KANDE_READ.KONTO_NR, PART_AK_VAST.PART_ID");
    // The two halves differ only in dates and account kinds. COALESCE matters for NOT IN: an
    // account with a null KT_KOOD would match neither half, whereas now it counts with the
    // turnover accounts. Since an account's kind puts it in one half only, UNION ALL cannot list
    // it in both. Entries whose account is not in the chart are left out.
    const auto select = [&](const QString &dates, const QString &kinds) {
        return QStringLiteral("SELECT ") + group + QStringLiteral(", ") + saldo + QStringLiteral(" AS SALDO")
            + partnerJoin(false) + QStringLiteral(" WHERE KANDE_READ.STATE = 0 AND ") + dates
            + QStringLiteral(" AND KONTOPLAAN.KONTO_NR IS NOT NULL AND COALESCE(KONTOPLAAN.KT_KOOD, '') ")
            + kinds + QStringLiteral(" GROUP BY ") + group + QStringLiteral(" HAVING ") + saldo
            + QStringLiteral(" <> 0");
    };
    // The income statement's accounts give the month's turnover, the balance
    // sheet's their balance at its end.
    return select(QStringLiteral("KANDE_READ.KANDE_KUUP BETWEEN %1 AND %2")
                      .arg(finance::DateToSQLStr(PerAlgus), finance::DateToSQLStr(PerLopp)),
               QStringLiteral("NOT IN ('AKT', 'PAS')"))
        + QStringLiteral(" UNION ALL ")
        + select(QStringLiteral("KANDE_READ.KANDE_KUUP <= %1").arg(finance::DateToSQLStr(PerLopp)),
            QStringLiteral("IN ('AKT', 'PAS')"))
        + QStringLiteral(" ORDER BY 1, 2, 3");
}

QString TGroupLedgerFacts::ageSql(const QString &accounts, bool receivables) const
{
    // A receivable grows by debits, a payable by credits.
    const QString grows
        = receivables ? QStringLiteral("KANDE_READ.D_SUM") : QStringLiteral("KANDE_READ.K_SUM");
    const QString shrinks
        = receivables ? QStringLiteral("KANDE_READ.K_SUM") : QStringLiteral("KANDE_READ.D_SUM");
    const QString perLopp = finance::DateToSQLStr(PerLopp);
    const QString group = receivables ? QStringLiteral("KANDE_READ.OBJKL_KOOD, PART_AK_VAST.PART_ID")
                                      : QStringLiteral("PART_AK_VAST.PART_ID");
    // D_KOKKU and K_KOKKU hold the growing and the shrinking side, not debit and credit: for
    // payables D_KOKKU is the sum of credits. That lets SplitByAge serve both files unchanged.
    QString sql = QStringLiteral("SELECT ") + group + QStringLiteral(", ") + eurSum(grows)
        + QStringLiteral(" AS D_KOKKU, ") + eurSum(shrinks)
        + QStringLiteral(" AS K_KOKKU, ")
        // Not yet due at the period end: the period end lies before the due date.
        + eurSum(QStringLiteral("IS_TRANS_BEFORE(%1, %2, %3)").arg(grows, perLopp, kDue))
        + QStringLiteral(" AS D_TULEVIK");
    // The buckets become columns B1, B2 and so on in the order of the vector, four for receivables
    // and two for payables. The Export methods read them by these names, so a change in the number
    // of buckets must be made there too.
    const std::vector<TAgeBucket> buckets
        = receivables ? ReceivableBuckets(PerLopp) : PayableBuckets(PerLopp);
    for (size_t i = 0; i < buckets.size(); ++i)
        sql += QStringLiteral(", ") + eurSum(bucketSql(grows, buckets[i])) + QStringLiteral(" AS B")
            + QString::number(i + 1);
    const QString balance
        = QStringLiteral("COALESCE(%1, 0) - COALESCE(%2, 0)").arg(eurSum(grows), eurSum(shrinks));
    // Entries up to the period end count from the very beginning of the ledger, as an open balance
    // needs its whole history. Entries without a sub-account are left out.
    sql += partnerJoin(true) + QStringLiteral(" WHERE KANDE_READ.STATE = 0 AND KANDE_READ.KANDE_KUUP <= ")
        + perLopp + QStringLiteral(" AND ") + accountCondition(accounts)
        + QStringLiteral(" AND KANDE_READ.ALLKONTO_NR IS NOT NULL GROUP BY ") + group
        + QStringLiteral(" HAVING ");
    // A customer's credit balance is a prepayment, not a receivable; without
    // a partner there is no one to set it against, so it is shown.
    sql += receivables ? QStringLiteral("%1 > 0 OR (%1 <> 0 AND PART_AK_VAST.PART_ID IS NULL)").arg(balance)
                       : balance + QStringLiteral(" <> 0");
    return sql + QStringLiteral(" ORDER BY ") + group;
}

QString TGroupLedgerFacts::ReceivablesFactsSql() const
{
    return ageSql(ReKontod, true);
}

QString TGroupLedgerFacts::PayablesFactsSql() const
{
    return ageSql(PaKontod, false);
}

QString TGroupLedgerFacts::HRFactsSql() const
{
    // The month's turnover per cost centre. Unlike the accounting and receivables files, entries
    // with a null cost centre are dropped here and not put on the default one. A cost centre
    // without a matching card still gets its line, with an empty I_K_ID.
    const QString summa
        = QStringLiteral("COALESCE(%1, 0) - COALESCE(%2, 0)")
              .arg(eurSum(QStringLiteral("KANDE_READ.D_SUM")), eurSum(QStringLiteral("KANDE_READ.K_SUM")));
    // Several people work in one cost centre: the one whose card was made
    // first stands for it, the same one every month.
    return QStringLiteral("SELECT KANDE_READ.OBJKL_KOOD, (SELECT FIRST 1 IK.I_K_ID FROM ISIKU_KAARDID IK"
                          " WHERE IK.OBJKL_KOOD = KANDE_READ.OBJKL_KOOD AND IK.STATE IN (0, 4)"
                          " ORDER BY IK.I_K_ID) AS I_K_ID, ")
        + summa
        + QStringLiteral(" AS SUMMA FROM KANDE_READ WHERE KANDE_READ.STATE = 0 AND KANDE_READ.KANDE_KUUP ")
        + QStringLiteral("BETWEEN %1 AND %2 AND ")
              .arg(finance::DateToSQLStr(PerAlgus), finance::DateToSQLStr(PerLopp))
        + accountCondition(HrKontod)
        + QStringLiteral(" AND KANDE_READ.OBJKL_KOOD IS NOT NULL GROUP BY KANDE_READ.OBJKL_KOOD HAVING ")
        + summa + QStringLiteral(" <> 0 ORDER BY KANDE_READ.OBJKL_KOOD");
}

QString TGroupLedgerFacts::ProvisionFactsSql() const
{
    // Booked before a day: the row's date lies before it.
    const auto before = [this](const char *side, const QDate &day) {
        // The comparison is strict, which is why the closing balance below asks for the day after
        // PerLopp: for January 2018 the opening takes entries before 01.01.2018 and the closing
        // those before 01.02.2018, so the 31st is included.
        return eurSum(QStringLiteral("IS_TRANS_BEFORE(KANDE_READ.%1, KANDE_READ.KANDE_KUUP, %2)")
                          .arg(QLatin1String(side), finance::DateToSQLStr(day)));
    };
    const TAgeBucket month { PerAlgus, PerLopp };
    // Without grouping and without COALESCE: a month with no rows still
    // gives its one line, with the amounts empty.
    return QStringLiteral("SELECT ") + before("K_SUM", PerAlgus) + QStringLiteral(" - ")
        + before("D_SUM", PerAlgus) + QStringLiteral(" AS ALG_K_D, ")
        + eurSum(bucketSql(QStringLiteral("KANDE_READ.K_SUM"), month)) + QStringLiteral(" AS PER_K, ")
        + eurSum(bucketSql(QStringLiteral("KANDE_READ.D_SUM"), month)) + QStringLiteral(" AS PER_D, ")
        + before("K_SUM", PerLopp.addDays(1)) + QStringLiteral(" - ") + before("D_SUM", PerLopp.addDays(1))
        + QStringLiteral(
            " AS LOPP_K_D FROM KANDE_READ WHERE KANDE_READ.STATE = 0 AND KANDE_READ.KANDE_KUUP <= ")
        + finance::DateToSQLStr(PerLopp)
        + QStringLiteral(" AND KANDE_READ.KONTO_NR IN ('246', '24601', '24602', '24603', '24604', '24605', "
                         "'2463', '2464')");
}

void TGroupLedgerFacts::openQuery(db::Query &query, const QString &sql)
{
    query.setSQL(sql);
    // The transaction is shared by the files and may already be running; it is started only when
    // needed and left open afterwards.
    if (!m_transaction->Active()) m_transaction->StartTransaction();
    query.Open();
}

int TGroupLedgerFacts::writeFile(
    const QString &fileName, const QStringList &titles, const std::vector<QStringList> &rows)
{
    THDataTxtExport writer;
    writer.DestFileName = fileName;
    writer.TxtEncoding = hteeUTF8;
    writer.ExportMethod = hteOverWrite;
    writer.StartSession();
    // A separator follows every value, the last one too, so title and data lines alike end in a
    // semicolon before the line break.
    const auto line = [](const QStringList &values) {
        QString out;
        for (const QString &v : values)
            out += v + kSep;
        return out + QStringLiteral("\r\n");
    };
    try {
        writer.WriteRowBufToDest(line(titles));
        // The row is copied because its values are changed: a semicolon inside a name would shift
        // all later columns, so it becomes a space.
        for (QStringList values : rows) {
            for (QString &v : values)
                v.replace(kSep, QLatin1Char(' '));
            writer.WriteRowBufToDest(line(values));
        }
    } catch (...) {
        // The session is closed as failed before the error goes on to the caller. The successful
        // close stands outside the try block, so an error in it does not close the session a
        // second time.
        writer.EndSession(false);
        throw;
    }
    writer.EndSession(true);
    // The title line is not counted, so a file with titles only gives 0.
    return int(rows.size());
}

int TGroupLedgerFacts::ExportAccountingFacts(const QString &fileName)
{
    db::Query query(m_company, m_transaction);
    openQuery(query, AccountingFactsSql());
    const QString day = PerLopp.toString(QStringLiteral("dd.MM.yyyy"));
    std::vector<QStringList> rows;
    for (; !query.Eof(); query.Next()) {
        // The balance is split into a sign and an amount: -1250.50 is written as "0" and "1250,5",
        // 1250.50 as "1" and "1250,5". Fifteen significant digits hide binary noise in the sum
        // without rounding to cents.
        const double saldo = db::col::number(query, "SALDO");
        QString objKl = db::col::trimmed(query, "OBJKL_KOOD");
        // The default is put in after the database has grouped, so entries without a cost centre
        // keep a line of their own beside those booked on DefaultObjKl itself.
        if (objKl.isEmpty()) objKl = DefaultObjKl;
        // The sign goes into its own column and the amount without
        // trailing zeros.
        rows.push_back({ day, QStringLiteral("EUR"), objKl, db::col::trimmed(query, "PART_ID"),
            db::col::trimmed(query, "KONTO_NR"), saldo >= 0 ? QStringLiteral("1") : QStringLiteral("0"),
            QString::number(std::fabs(saldo), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')) });
    }
    return writeFile(fileName,
        { "TIME_DAY", "CURRENCY", "COSTCENTER", "DEBITOR_CREDITOR", "ACCOUNT", "DEBIT_CREDIT", "Value" },
        rows);
}

int TGroupLedgerFacts::ExportReceivablesFacts(const QString &fileName)
{
    // Without accounts no file is made at all, while a query without rows still writes one with
    // its titles. Both return 0, so only the presence of the file tells them apart.
    if (ReKontod.trimmed().isEmpty()) {
        ui::ShowMessage(QStringLiteral("ReceivablesFacts arvutuskontod määramata"));
        return 0;
    }
    db::Query query(m_company, m_transaction);
    openQuery(query, ReceivablesFactsSql());
    const QString month = PerLopp.toString(QStringLiteral("MM_yyyy"));
    std::vector<QStringList> rows;
    for (; !query.Eof(); query.Next()) {
        const TAgeSplit split = SplitByAge(db::col::number(query, "D_KOKKU"),
            db::col::number(query, "K_KOKKU"), db::col::number(query, "D_TULEVIK"),
            { db::col::number(query, "B1"), db::col::number(query, "B2"), db::col::number(query, "B3"),
                db::col::number(query, "B4") });
        QString objKl = db::col::trimmed(query, "OBJKL_KOOD");
        if (objKl.isEmpty()) objKl = DefaultObjKl;
        // The order of the values must follow the title list below: net, undue, the four buckets
        // from newest to oldest, then older.
        QStringList row { month, QStringLiteral("EUR"), objKl, db::col::trimmed(query, "PART_ID"),
            amountText(split.Net), amountText(split.Undue) };
        for (const auto &part : split.Parts)
            row << amountText(part);
        row << amountText(split.Older);
        rows.push_back(row);
    }
    return writeFile(fileName,
        { "TIME_CUM", "CURRENCY", "COSTCENTER", "CUSTOMER", "REC_Net_Value", "REC_undue",
            "REC_0-3 month overdue", "REC_3-6_month_overdue", "REC_6-9_month_overdue",
            "REC_9-12_month_overdue", "REC_>12_month_overdue" },
        rows);
}

int TGroupLedgerFacts::ExportPayablesFacts(const QString &fileName)
{
    // As with receivables, an unset filter means a message and no file.
    if (PaKontod.trimmed().isEmpty()) {
        ui::ShowMessage(QStringLiteral("PayablesFacts arvutuskontod määramata"));
        return 0;
    }
    db::Query query(m_company, m_transaction);
    openQuery(query, PayablesFactsSql());
    const QString month = PerLopp.toString(QStringLiteral("MM_yyyy"));
    std::vector<QStringList> rows;
    for (; !query.Eof(); query.Next()) {
        const TAgeSplit split = SplitByAge(db::col::number(query, "D_KOKKU"),
            db::col::number(query, "K_KOKKU"), db::col::number(query, "D_TULEVIK"),
            { db::col::number(query, "B1"), db::col::number(query, "B2") });
        // Both bucket parts exist even when nothing is overdue, because SplitByAge adds one per
        // bucket. The net amount fills two columns, and the undue amount has none, so the age
        // columns add up to the net less what is not yet due.
        rows.push_back({ month, QStringLiteral("EUR"), db::col::trimmed(query, "PART_ID"), QString(),
            QString(), amountText(split.Net), amountText(split.Net), amountText(split.Parts[0]),
            amountText(split.Parts[1]), amountText(split.Older), QString(), QString() });
    }
    return writeFile(fileName,
        { "TIME_CUM", "CURRENCY", "CREDITOR", "SEGMENT", "MEASURE_DETAIL", "REC_Net_Value", "PAY_Total",
            "PAY_0-1 years overdue", "PAY_1-5_years_overdue", "PAY_>5_ years_overdue", "PAY_thereof_secured",
            "PAY_kind_of_security" },
        rows);
}

int TGroupLedgerFacts::ExportHumanResourcesFacts(const QString &fileName)
{
    // Checked before the select is built, since accountCondition would otherwise be given an empty
    // filter.
    if (HrKontod.trimmed().isEmpty()) {
        ui::ShowMessage(QStringLiteral("Human_ResoucesFacts arvutuskontod määramata"));
        return 0;
    }
    db::Query query(m_company, m_transaction);
    openQuery(query, HRFactsSql());
    const QString month = PerLopp.toString(QStringLiteral("MM_yyyy"));
    std::vector<QStringList> rows;
    // The amount keeps its sign, debits less credits, so a month in which credits prevail shows a
    // negative figure.
    for (; !query.Eof(); query.Next())
        rows.push_back({ month, QStringLiteral("EUR"), db::col::trimmed(query, "OBJKL_KOOD"),
            db::col::trimmed(query, "I_K_ID"), QString(),
            amountText(query.FieldByName(QStringLiteral("SUMMA"))) });
    return writeFile(
        fileName, { "TIME_CUM", "CURRENCY", "COSTCENTER", "EMPLOYEE", "MEASURE_HR", "Value" }, rows);
}

int TGroupLedgerFacts::ExportProvisionsFacts(const QString &fileName)
{
    db::Query query(m_company, m_transaction);
    openQuery(query, ProvisionFactsSql());
    const QString month = PerLopp.toString(QStringLiteral("MM_yyyy"));
    std::vector<QStringList> rows;
    // The select has no GROUP BY, so this runs once even for an empty ledger. Fields are passed as
    // they are and not read as numbers, so that a null sum stays an empty column and does not turn
    // into "0,00".
    for (; !query.Eof(); query.Next())
        rows.push_back({ month, QStringLiteral("EUR"), QString(), QString(),
            amountText(query.FieldByName(QStringLiteral("ALG_K_D"))),
            amountText(query.FieldByName(QStringLiteral("PER_K"))),
            amountText(query.FieldByName(QStringLiteral("PER_D"))),
            amountText(query.FieldByName(QStringLiteral("LOPP_K_D"))) });
    return writeFile(fileName,
        { "TIME_CUM", "CURRENCY", "SEGMENT", "MEASURE_DETAIL", "PRO_Opening", "PRO_Allocation", "PRO_Demand",
            "PRO_Release" },
        rows);
}
