/*
 * Turns the annex's account rules into the SQL of a sales and a purchase list with one row per
 * invoice, and sums those lists per partner. The rules are conditions as text, taken from
 * statement rows by KmdAnnexRulesOf or from fixed account lists, and KmdMyygidSql and KmdOstudSql
 * splice them into nested groupings. Whoever opens a list must bind :PER_ALGUS, :PER_LOPP and the
 * values in the rules' params. The partner list exists twice, as one statement in KmdPartnerSql
 * and as a sum in memory in KmdFillPartnerList, so a change to the key, threshold, columns or NULL
 * handling of one must be made in the other too.
 */
#include "common/declarations/kmdinf.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/shell/helperfun.h"
#include "common/statements/aruanne.h"
#include "common/statements/arucache.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>

// Account numbers are text: the ranges compare as text and include both
// ends, so that a sub-ledger account like "31105" falls into "310".."3809999".

namespace
{

// As text, "3811" lies past "3809999" and before "382", so the accounts 3811 to 3816 get in by the
// last list alone, and "3817" stays out. The outer parentheses keep the ORs together wherever the
// condition is spliced in.
const char *const kmdSalesRowAccounts
    = "(R.KONTO_NR BETWEEN '310' AND '3809999' OR R.KONTO_NR BETWEEN '382' AND '399999'"
      " OR R.KONTO_NR BETWEEN '4101' AND '419952' OR R.KONTO_NR BETWEEN '231' AND '2399'"
      " OR R.KONTO_NR BETWEEN '437' AND '437399' OR R.KONTO_NR BETWEEN '279' AND '2794'"
      " OR R.KONTO_NR BETWEEN '281' AND '2846' OR R.KONTO_NR BETWEEN '421' AND '42134'"
      " OR R.KONTO_NR IN ('422', '425', '2113', '248', '2784')"
      " OR R.KONTO_NR IN ('3811', '3812', '3813', '3814', '3815', '3816'))";
const char *const kmdSpecialSalesAccounts = "('3811', '3812', '3813', '3814', '3815', '3816')";
// Written on X because it is used inside kmdEntryRows, which puts it after an AND: without the
// outer parentheses the ORs would escape the entry, state and period conditions.
const char *const kmdReceivableAccounts
    = "(X.KONTO_NR IN ('171', '1710', '1711', '2113', '248', '2784') OR X.KONTO_NR BETWEEN '231' AND '2399'"
      " OR X.KONTO_NR BETWEEN '279' AND '2794' OR X.KONTO_NR BETWEEN '281' AND '2846')";
const char *const kmdInputVatAccounts = "('21161', '21162', '211621', '21164', '211641', '21166', '211661', "
                                        "'211623', '2116231', '211624', '2116241')";
// A subset of the input VAT accounts. The purchase list counts these among the rows that have
// already passed the input VAT condition, so an account named here alone would have no effect.
const char *const kmdReverseChargeVatAccounts = "('21166', '211661', '211624', '2116241')";
const char *const kmdPayableAccounts
    = "('221', '2211', '267', '2673', '2742', '27420', '225', '2251', '2256', '226', '2261')";
// The payable accounts plus 133, 1333 and 111. Those three count towards an invoice's total but do
// not help to find the seller's sub-account.
const char *const kmdPurchaseTotalAccounts = "('221', '2211', '133', '1333', '111', '267', '2673', '2742', "
                                             "'27420', '225', '2251', '2256', '226', '2261')";

// The entry's rows of the period that count, by a condition on X and on
// its account XK.
QString kmdEntryRows(const QString &condition)
{
    // The fragment is for a correlated subquery: it expects an outer row named G with HEAD_ID. The
    // condition comes last and without parentheses, so one that contains OR must bring its own.
    // The chart is joined when the text mentions XK, and a row whose account is not in the chart
    // then falls away.
    return QStringLiteral("FROM KANDE_READ X")
        + (condition.contains(QLatin1String("XK."))
                ? QStringLiteral(" JOIN KONTOPLAAN XK ON XK.KONTO_NR = X.KONTO_NR")
                : QString())
        + QStringLiteral(" WHERE X.HEAD_ID = G.HEAD_ID AND X.STATE = 0"
                         " AND X.KANDE_KUUP BETWEEN :PER_ALGUS AND :PER_LOPP AND ")
        + condition;
}

// A rule that takes no row: the form's rules say so of what the form does
// not know. Its subquery would still read every row of each entry.
bool kmdTakesNone(const QString &condition)
{
    // The test compares text, so a rule has to be spelled exactly "1 = 0" to be recognised.
    // Another false condition would give the same rows but cost a subquery for each group.
    return condition.trimmed() == QLatin1String("1 = 0");
}

// The sub-account of the entry's rows on the accounts, when they carry
// exactly one.
QString kmdSingleSubAccount(const QString &accounts)
{
    // COUNT(DISTINCT) passes over NULL: rows with 57, 57 and NULL give 57, while 57 and 58 give
    // NULL. On NULL the invoice's partner is looked for by name instead.
    return QStringLiteral("(SELECT IIF(COUNT(DISTINCT X.ALLKONTO_NR) = 1, MIN(X.ALLKONTO_NR), NULL) ")
        + kmdEntryRows(accounts) + QLatin1Char(')');
}

// The invoice's partner: the partner of its sub-account, else the one of
// the lowest id whose name is the entry's partner name. Only the indexes on
// the sub-account and on the names may answer: walking the partners in id
// order, or reading the index of the partner kind, each invoice read the
// whole register.
QString kmdPartnerOfInvoice()
{
    // The "+ 0" makes an expression of the column, which keeps the optimizer from using an index
    // on it. An invoice whose sub-account has no partner gets NULL without a try by name, and the
    // partner list then shows it under the sub-account. A NULL entry name matches nobody.
    return QStringLiteral("IIF(I.ALLKONTO_NR IS NOT NULL,\n"
                          "  (SELECT MIN(PA.PART_ID + 0) FROM PART_AK_VAST PA WHERE PA.ALLKONTO_NR = "
                          "I.ALLKONTO_NR AND PA.AKG_ID = 1),\n"
                          "  (SELECT MIN(P.PART_ID + 0) FROM PARTNER P WHERE P.TYYP_KOOD + 0 = 1\n"
                          "     AND (UPPER(P.NIMI) = UPPER(I.KANDE_PART_NIMI) OR UPPER(P.FULL_NAME) = "
                          "UPPER(I.KANDE_PART_NIMI))))");
}

// An invoice is an entry: its rows are grouped by the entry and the
// sub-account it names, which is one per entry, and take the entry's
// columns afterwards. Grouped by those long texts instead, each grouping
// sorted kilobytes a row; an entry number is the entry's while it is valid.
const char *const kmdInvoiceKey = "E.HEAD_ID, E.ALLKONTO_NR";

// The invoice's columns from its entry, first in the list, then the
// columns of the invoices V.
QString kmdInvoiceOf(const QString &invoices, const QStringList &columns)
{
    // The columns must be output names of the invoices query, and at least one is needed because
    // the text before the join already ends in "V.". HEAD_ID serves the join and does not appear
    // in the result.
    return QStringLiteral(
               "SELECT H.KANDE_NR, H.DOK_KUUP, H.DOK_TYYP, H.DOK_TEG_NR, H.DOK_TEG_NIMI, V.ALLKONTO_NR,\n"
               "  H.PART_NIMI AS KANDE_PART_NIMI, H.KANDE_SELGITUS, V.")
        + columns.join(QStringLiteral(", V.")) + QStringLiteral("\nFROM (") + invoices
        + QStringLiteral(") V\nJOIN KANDE_HEAD H ON H.HEAD_ID = V.HEAD_ID");
}

// Four decimals is also the unit KmdSum counts in. Another scale here would let the sums of the
// statement and those made in memory drift apart.
QString kmdNumeric(const QString &expression, const char *name)
{
    return QStringLiteral("CAST(") + expression + QStringLiteral(" AS NUMERIC(18,4)) AS ")
        + QLatin1String(name);
}

} // namespace

double KmdInfPiirSummaOf(const QString &text)
{
    QString number = text.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok && std::isfinite(value) ? value : KMDInfPiirSumma;
}

double KmdInfPiirSumma(TdmMainData &dm)
{
    return KmdInfPiirSummaOf(dm.Params->GetYldParam(QStringLiteral("KMD_INF_PIIRSUMMA"), dm.ChartId));
}

namespace
{

// The journal columns that a statement row's filters restrict, as the
// statement engine reads them.
const struct {
    // The pointer to member lets one loop in kmdRowCondition read every filter of a row. Adding a
    // filter takes one line here and no other code.
    QString TAruMasterRida::*filter;
    const char *column;
    // Chooses whether the filter's text is parsed as integers or as text. The column's name does
    // not tell: RVK_ID and the code columns are read as text.
    bool number;
} kmdRowFilters[] = {
    { &TAruMasterRida::Konto, "KONTO_NR", false },
    { &TAruMasterRida::Allkonto, "ALLKONTO_NR", true },
    { &TAruMasterRida::Isik, "ISIK_ID", true },
    { &TAruMasterRida::Leping, "LEPING_ID", true },
    { &TAruMasterRida::Projekt, "PROJEKT_ID", true },
    { &TAruMasterRida::Valuuta, "VAL_KOOD", false },
    { &TAruMasterRida::Rahavoog, "RVK_ID", false },
    { &TAruMasterRida::KMKoodFilt, "KM_KOOD", false },
    { &TAruMasterRida::RiikFilt, "RIIGI_KOOD", false },
    { &TAruMasterRida::PVKlassFilt, "PVK_KOOD", false },
    { &TAruMasterRida::RRmtpTehPartFilt, "R_TEH_PART_KOOD", false },
    { &TAruMasterRida::RRmtpTegAlaFilt, "R_TEGEVUSALA_KOOD", false },
    { &TAruMasterRida::RRmtpAllikasFilt, "R_ALLIKAS_KOOD", false },
    { &TAruMasterRida::RRmtpRvKoodFilt, "R_RAHAVOO_KOOD", false },
    { &TAruMasterRida::OmaKapitaliKlassFilt, "OMAKAPIT_KOOD", false },
    { &TAruMasterRida::ObjKlassFilt, "OBJKL_KOOD", false },
    { &TAruMasterRida::FirTegevusAlaFilt, "TEGEVUSALA_KOOD", false },
    { &TAruMasterRida::FirEMTAKFilt, "EMTAK_KOOD", false },
};

// The journal rows a statement row sums, as a condition on R; empty when
// the row filters none (it is a formula of other rows or of constants).
QString kmdRowCondition(const TAruMasterRida *row, const QString &prefix, QList<TFilterParam> &params)
{
    // Parameter names are the prefix and a running number that advances on filled filters alone:
    // with prefix "KMD1_", a row with an account and a VAT code filter starts from KMD1_1 and
    // KMD1_2. A filter that cannot be parsed throws with params possibly half filled, so the
    // caller passes a list it can throw away.
    if (!row) return QString();
    QStringList parts;
    int n = 0;
    for (const auto &f : kmdRowFilters) {
        const QString text = (row->*f.filter).trimmed();
        if (text.isEmpty()) continue;
        // The parentheses keep whatever the filter's text expands to as one operand of the ANDs
        // that join the parts.
        parts << QLatin1Char('(')
                + FilterTextToParamSQL(text, QStringLiteral("R.") + QLatin1String(f.column), !f.number,
                    f.number ? fvkInteger : fvkText, false, prefix + QString::number(++n), params)
                + QLatin1Char(')');
    }
    // This stands before the text filter on purpose: a row with a text but no column filter still
    // counts as one that reads no journal rows, and its text adds no parameter.
    if (parts.isEmpty()) return QString();
    QString tekst = row->Tekst.trimmed();
    if (!tekst.isEmpty()) {
        // A text in quotes loses them and its doubled quotes become single, so 'l''eau' searches
        // for l'eau. The length check keeps a lone quote, which both starts and ends the text, as
        // it is.
        if (tekst.size() >= 2 && tekst.startsWith(QLatin1Char('\'')) && tekst.endsWith(QLatin1Char('\'')))
            tekst = tekst.mid(1, tekst.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        const QString name = prefix + QStringLiteral("_T");
        // The "_T" ending cannot meet the numbered names of the column filters. The CAST in the
        // condition gives the parameter a type, and CONTAINING ignores case.
        params << TFilterParam { name, tekst };
        parts << QStringLiteral("R.REA_SELGITUS CONTAINING CAST(:%1 AS VARCHAR(250))").arg(name);
    }
    return parts.join(QStringLiteral(" AND "));
}

// The accounts of the partners' sub-account group, on XK, the account of
// the entry's row X: joined once a row, where a subquery for each rule that
// names the chart looked the account up again.
const char *const kmdPartnerAccounts = "XK.AKG_ID = 1";

} // namespace

KmdAnnexRules KmdFixedAnnexRules()
{
    KmdAnnexRules rules;
    // The line follows the rate of the register, whatever the code.
    rules.salesLine = QStringLiteral("IIF(") + QLatin1String(kmdSalesRowAccounts)
        + QStringLiteral(", IIF(KM.MAAR >= %1, 1, IIF(KM.MAAR > 0, 2, 3)), 0)")
              .arg(KmdAmountText(KmdReducedRateBelow));
    rules.specialSales = QStringLiteral("R.KONTO_NR IN ") + QLatin1String(kmdSpecialSalesAccounts);
    // Such rows are grouped with a sum of 0. An invoice that has nothing else ends with both sums
    // at zero and is removed by the sales list's HAVING.
    rules.withoutSum = QStringLiteral("R.KONTO_NR BETWEEN '4101' AND '419952'");
    rules.receivables = QLatin1String(kmdReceivableAccounts);
    rules.payables = QStringLiteral("X.KONTO_NR IN ") + QLatin1String(kmdPayableAccounts);
    rules.inputVat = QStringLiteral("R.KONTO_NR IN ") + QLatin1String(kmdInputVatAccounts);
    rules.reverseCharge = QStringLiteral("R.KONTO_NR IN ") + QLatin1String(kmdReverseChargeVatAccounts);
    rules.purchaseTotal = QStringLiteral("X.KONTO_NR IN ") + QLatin1String(kmdPurchaseTotalAccounts);
    rules.reverseChargeTotal = QStringLiteral("X.KONTO_NR IN ('21163', '211631')");
    // One such row anywhere in the entry is enough: the purchase list counts them and, above zero,
    // adds the reverse-charge VAT to the invoice's total.
    rules.acquisitions = QStringLiteral("X.KONTO_NR BETWEEN '5041' AND '5046' AND X.RIIGI_KOOD = 'EE'");
    return rules;
}

KmdAnnexRules KmdAnnexRulesOf(const TAruMasterRida *standard, const TAruMasterRida *reduced,
    const TAruMasterRida *zero, const TAruMasterRida *inputVat)
{
    // A null row becomes an empty list, so its line counts as one that reads nothing. A row passed
    // this way keeps the plain prefix in its parameter names.
    const auto list = [](const TAruMasterRida *row) { return row ? KmdRowList { row } : KmdRowList {}; };
    return KmdAnnexRulesOf(list(standard), list(reduced), list(zero), list(inputVat));
}

KmdAnnexRules KmdAnnexRulesOf(
    const KmdRowList &standard, const KmdRowList &reduced, const KmdRowList &zero, const KmdRowList &inputVat)
{
    // Starting from the fixed rules means that a side is replaced below only when its lines gave a
    // condition. Sales and purchases are decided apart, so one may follow the form while the other
    // keeps the fixed accounts.
    KmdAnnexRules rules = KmdFixedAnnexRules();
    // A row whose filter the engine refuses gives its line no value, and
    // the annex nothing of it.
    const auto condition = [&rules](const KmdRowList &rows, const QString &prefix) {
        QStringList any;
        int n = 0;
        for (const TAruMasterRida *row : rows) {
            // Values are gathered here first and join rules.params once the whole condition
            // stands. If a later filter of the row throws, the values of its earlier filters are
            // dropped with this list and no parameter is left without a place in the SQL.
            QList<TFilterParam> params;
            // Each row binds its own values.
            const QString rowPrefix = n == 0 ? prefix : prefix + QString::number(n) + QLatin1Char('_');
            ++n;
            try {
                const QString text = kmdRowCondition(row, rowPrefix, params);
                if (text.isEmpty()) continue;
                rules.params << params;
                any << QLatin1Char('(') + text + QLatin1Char(')');
            } catch (const EAppError &) {
            }
        }
        return any.join(QStringLiteral(" OR "));
    };
    // Each call also appends its values to rules.params, so it has to run once per line: a second
    // call would bind the same names again.
    const QString lines[] = { condition(standard, QStringLiteral("KMD1_")),
        condition(reduced, QStringLiteral("KMD2_")), condition(zero, QStringLiteral("KMD3_")) };
    const QString vat = condition(inputVat, QStringLiteral("KMD5_"));
    // Each side keeps the fixed accounts while none of its lines reads the
    // journal.
    if (!lines[0].isEmpty() || !lines[1].isEmpty() || !lines[2].isEmpty()) {
        // A row on two lines stands on the first, as the form reads it.
        QString line = QStringLiteral("CASE");
        // A line without a condition is left out, since an empty WHEN is no SQL, but the others
        // keep their own numbers: a form with the zero rate alone gives "CASE WHEN ... THEN 3 ELSE
        // 0 END".
        for (int i = 0; i < 3; ++i)
            if (!lines[i].isEmpty()) line += QStringLiteral(" WHEN %1 THEN %2").arg(lines[i]).arg(i + 1);
        rules.salesLine = line + QStringLiteral(" ELSE 0 END");
        // The form knows no special arrangements: they are what its lines
        // read.
        rules.specialSales = QStringLiteral("1 = 0");
        rules.withoutSum = QStringLiteral("1 = 0");
        // The condition names XK, which makes kmdEntryRows join the chart of accounts.
        rules.receivables = QLatin1String(kmdPartnerAccounts);
    }
    if (!vat.isEmpty()) {
        rules.inputVat = vat;
        rules.reverseCharge = QStringLiteral("1 = 0");
        rules.payables = QLatin1String(kmdPartnerAccounts);
        // A purchase paid at once has no payable: its total is what left
        // the till or the bank. Only an entry that names its seller is an
        // invoice of someone; the summary of a period's purchases is none.
        rules.purchaseTotal = QStringLiteral("(") + QLatin1String(kmdPartnerAccounts)
            + QStringLiteral(" OR (XK.ON_RAHA_KONTO = 1"
                             " AND EXISTS(SELECT 1 FROM KANDE_HEAD XH WHERE XH.HEAD_ID = X.HEAD_ID"
                             " AND TRIM(COALESCE(XH.PART_NIMI, '')) <> '')))");
        // With this spelling and the next, kmdTakesNone lets the purchase list write a typed NULL
        // and a plain 0 in place of two subqueries.
        rules.reverseChargeTotal = QStringLiteral("1 = 0");
        rules.acquisitions = QStringLiteral("1 = 0");
    }
    return rules;
}

int KmdAnnexLineOf(const QString &symbol)
{
    // The match is exact in letter case once the blanks around the symbol are gone. A plain "1" is
    // not in the table and gives 0.
    static const QHash<QString, int> lines = {
        { QStringLiteral("transactions20"), 1 },
        { QStringLiteral("1¹"), 1 },
        { QStringLiteral("1²"), 1 },
        { QStringLiteral("transactions9"), 2 },
        { QStringLiteral("2¹"), 2 },
        { QStringLiteral("2²"), 2 },
        { QStringLiteral("transactionsZeroVat"), 3 },
        { QStringLiteral("inputVatTotal"), 5 },
    };
    return lines.value(symbol.trimmed(), 0);
}

// "9=100;24=50" gives 24 with 50 and then 9 with 100. Items without "=", with a part that is no
// number or with a zero sum are passed over, so an empty text gives an empty list. Equal rates are
// not merged and keep their order.
QList<KmdRateSum> KmdRateSumsOf(const QString &text)
{
    QList<KmdRateSum> sums;
    for (const QString &item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        bool rateOk = false, sumOk = false;
        const KmdRateSum s { item.left(eq).trimmed().toDouble(&rateOk),
            item.mid(eq + 1).trimmed().toDouble(&sumOk) };
        if (rateOk && sumOk && s.sum != 0) sums << s;
    }
    std::stable_sort(
        sums.begin(), sums.end(), [](const KmdRateSum &a, const KmdRateSum &b) { return a.rate > b.rate; });
    return sums;
}

// The returned row belongs to the description in holder and is valid as long as holder keeps it.
// When the result is null, holder is left as it was.
const TAruMasterRida *KmdLinkedRow(TdmMainData &dm, const QString &link, std::unique_ptr<TAruanne> &holder)
{
    QString kind, reference;
    qint32 aruId = 0, omaYld = 0;
    if (!ParseKujuAruLink(link.trimmed(), kind, aruId, omaYld, reference)) return nullptr;
    if (kind != QLatin1String("KUJUARU") || aruId <= 0) return nullptr;
    // What follows a colon is cut off: "R12:3" becomes "R12" and then row number 12. A reference
    // that does not start with R, or has no whole number after it, names no row.
    const qsizetype colon = reference.indexOf(QLatin1Char(':'));
    const QString rowRef = colon < 0 ? reference : reference.left(colon);
    if (!rowRef.startsWith(QLatin1Char('R'), Qt::CaseInsensitive)) return nullptr;
    bool ok = false;
    const int reaNr = rowRef.mid(1).toInt(&ok);
    if (!ok) return nullptr;
    db::Transaction tr(omaYld == 1 ? &dm.dbFirma : &dm.dbMainData);
    db::TransactionScope scope(tr);
    db::SqlStatement q(&tr);
    q.setSQL(QStringLiteral("SELECT ARU_BIN FROM ARU_TIITEL WHERE ARU_ID = :ID"));
    q.ParamByName(QStringLiteral("ID")).setAsInteger(aruId);
    q.ExecQuery();
    // The bytes are taken out before the query closes and the transaction commits, so the
    // description is parsed with no transaction open.
    const QByteArray bytes = q.Eof() || q.IsNull(0) ? QByteArray() : q.AsBytes(0);
    q.Close();
    scope.commit();
    if (bytes.isEmpty()) return nullptr;
    auto aru = std::make_unique<TAruanne>();
    try {
        aru->LoadFromBytes(bytes);
    } catch (const EAppError &) {
        return nullptr;
    }
    const TAruMasterRida *found = nullptr;
    // The link names a row by its ReaNr, not by its position, so the rows are searched and the
    // first match wins.
    for (int i = 0; i < aru->RowCount() && !found; ++i)
        if (aru->MasterRow(i)->ReaNr == reaNr) found = aru->MasterRow(i);
    // Moving the pointer does not move the description, so found stays valid. Without the move the
    // description, and the row with it, would be gone on return.
    if (found) holder = std::move(aru);
    return found;
}

// The text is built from the inside out: journal rows by entry, VAT code and line; signs split;
// sums per rate; one row per entry; the entry's columns and partner. An entry with 1000 at 24 %
// and 200 at 9 % ends as ARVED_SUM 1200, ARVED_SUM_KM_MAKSUST_20 1000, ARVED_SUM_KM_MAKSUST_9 200
// and the items 24=1000 and 9=200 in ARVED_MAARAD.
QString KmdMyygidSql(const KmdAnnexRules &rules)
{
    // The inner select exists so that the computed line can be filtered and grouped by name.
    // Amounts are credit less debit, so a sale is positive and its reversal negative. Filling the
    // three places in one arg call keeps a percent sign inside a rule from being taken for a
    // place.
    const QString groups = QStringLiteral(
        "SELECT S.HEAD_ID, S.KM_KOOD, S.ERISUS_2, S.KMD_RIDA, SUM(S.SUMMA) AS SUMMA FROM (\n"
        "  SELECT R.HEAD_ID, R.KM_KOOD, IIF(%1, 1, 0) AS ERISUS_2, %2 AS KMD_RIDA,\n"
        "    IIF(%3, 0, COALESCE(R.K_SUM, 0) - COALESCE(R.D_SUM, 0)) AS SUMMA\n"
        "  FROM KANDE_READ R\n"
        "  JOIN KM_MAARAD KM ON KM.KOOD = R.KM_KOOD AND KM.RIIGI_KOOD = 'EE'\n"
        "  WHERE R.STATE = 0 AND R.KANDE_KUUP BETWEEN :PER_ALGUS AND :PER_LOPP AND R.KM_KOOD IS NOT NULL) S\n"
        "WHERE S.KMD_RIDA > 0\n"
        "GROUP BY S.HEAD_ID, S.KM_KOOD, S.ERISUS_2, S.KMD_RIDA")
                               .arg(rules.specialSales, rules.salesLine, rules.withoutSum);
    // The condition is moved from the journal row R to the entry's row X by plain text
    // replacement, so it may contain "R." only as that alias.
    QString special = rules.specialSales;
    special.replace(QStringLiteral("R."), QStringLiteral("X."));
    // The sign is judged per group, not per row: credit 1000 and debit 300 on one VAT code give an
    // ARVED_SUM of 700, while 1000 on one code and -200 on another give 1000 and -200 in the two
    // columns. KANNE_ERISUS_2 marks the whole entry, and the next stage keeps just the special
    // groups of a marked one.
    const QString entryGroups
        = QStringLiteral("SELECT G.HEAD_ID, G.KM_KOOD, G.ERISUS_2, G.KMD_RIDA, KM.MAAR,\n"
                         "  IIF(G.SUMMA >= 0, G.SUMMA, 0) AS ARVED_SUM, IIF(G.SUMMA < 0, G.SUMMA, 0) AS "
                         "KREEDIT_SUM,\n  ")
        + (kmdTakesNone(special)
                ? QStringLiteral("0")
                : QStringLiteral("IIF(EXISTS(SELECT 1 ") + kmdEntryRows(special) + QStringLiteral("), 1, 0)"))
        + QStringLiteral(" AS KANNE_ERISUS_2,\n  ") + kmdSingleSubAccount(rules.receivables)
        + QStringLiteral(" AS ALLKONTO_NR\nFROM (") + groups
        + QStringLiteral(") G\n"
                         "JOIN KM_MAARAD KM ON KM.KOOD = G.KM_KOOD AND KM.RIIGI_KOOD = 'EE'");
    // First per invoice, line and rate, so that the rates of one line stay
    // apart; then per invoice.
    const QString rates = QStringLiteral("SELECT ") + QLatin1String(kmdInvoiceKey)
        + QStringLiteral(", E.KMD_RIDA, E.MAAR,\n"
                         "  SUM(E.ARVED_SUM) AS ARVED_SUM, SUM(E.KREEDIT_SUM) AS KREEDIT_SUM,\n"
                         "  SUM(IIF(E.ERISUS_2 = 0, E.ARVED_SUM, 0)) AS ARVED_MAKSUST,\n"
                         "  SUM(IIF(E.ERISUS_2 = 0, E.KREEDIT_SUM, 0)) AS KREEDIT_MAKSUST,\n"
                         "  SUM(E.ERISUS_2) AS ERISUS_2, COUNT(*) AS GRUPPE\n"
                         "FROM (")
        + entryGroups
        + QStringLiteral(") E\n"
                         "WHERE E.KANNE_ERISUS_2 = 0 OR E.ERISUS_2 > 0\n"
                         "GROUP BY ")
        + QLatin1String(kmdInvoiceKey) + QStringLiteral(", E.KMD_RIDA, E.MAAR");
    // An invoice with nothing on the line gets 0 here, whereas its rate below is NULL. The amounts
    // passed in are the MAKSUST ones, which leave out the special groups.
    const auto lineSum = [](int line, const char *amount, const char *name) {
        return kmdNumeric(
            QStringLiteral("SUM(IIF(E.KMD_RIDA = %1, E.%2, 0))").arg(line).arg(QLatin1String(amount)), name);
    };
    // The rate of the register that the invoice was taxed at on the line.
    const auto lineRate = [](int line, const char *name) {
        // With two rates on one line the higher one is given: 9 and 13 give 13. The item lists
        // below carry each rate with its own sum.
        return kmdNumeric(QStringLiteral("MAX(IIF(E.KMD_RIDA = %1, E.MAAR, NULL))").arg(line), name);
    };
    // Every rate an invoice was taxed at on the line, for the eye: a line
    // may hold two (9 % and 13 % both on line 2).
    const auto lineRates = [](int line, const char *name) {
        return QStringLiteral(
            "CAST(LIST(DISTINCT IIF(E.KMD_RIDA = %1, CAST(E.MAAR AS VARCHAR(20)), NULL), ';') "
            "AS VARCHAR(200)) AS %2")
            .arg(line)
            .arg(QLatin1String(name));
    };
    // LIST passes over NULL, so rates on other lines and zero sums leave no item. The result is
    // the "rate=sum" text that KmdRateSumsOf takes apart, so the separators must stay the same in
    // both.
    const auto rateList = [](const char *amount, const char *name) {
        return QStringLiteral(
            "CAST(LIST(IIF(E.KMD_RIDA IN (1, 2) AND E.%1 <> 0, CAST(E.MAAR AS VARCHAR(20)) || "
            "'=' || CAST(E.%1 AS VARCHAR(30)), NULL), ';') AS VARCHAR(1000)) AS %2")
            .arg(QLatin1String(amount), QLatin1String(name));
    };
    const QString invoices = QStringLiteral("SELECT ") + QLatin1String(kmdInvoiceKey)
        + QStringLiteral(",\n  ") + kmdNumeric(QStringLiteral("SUM(E.ARVED_SUM)"), "ARVED_SUM")
        + QStringLiteral(",\n  ") + kmdNumeric(QStringLiteral("SUM(E.KREEDIT_SUM)"), "KREEDIT_SUM")
        + QStringLiteral(",\n  ") + lineSum(1, "ARVED_MAKSUST", "ARVED_SUM_KM_MAKSUST_20")
        + QStringLiteral(",\n  ") + lineSum(2, "ARVED_MAKSUST", "ARVED_SUM_KM_MAKSUST_9")
        + QStringLiteral(",\n  ") + lineSum(1, "KREEDIT_MAKSUST", "KREEDIT_SUM_MAKSUST_20")
        + QStringLiteral(",\n  ") + lineSum(2, "KREEDIT_MAKSUST", "KREEDIT_SUM_MAKSUST_9")
        + QStringLiteral(",\n  ") + lineRate(1, "KM_MAAR_20") + QStringLiteral(",\n  ")
        + lineRate(2, "KM_MAAR_9") + QStringLiteral(",\n  ") + lineRates(1, "KM_MAARAD_20")
        + QStringLiteral(",\n  ") + lineRates(2, "KM_MAARAD_9") + QStringLiteral(",\n  ")
        + rateList("ARVED_MAKSUST", "ARVED_MAARAD") + QStringLiteral(",\n  ")
        + rateList("KREEDIT_MAKSUST", "KREEDIT_MAARAD")
        + QStringLiteral(",\n"
                         "  CAST(SUM(IIF(E.KMD_RIDA = 1, E.ERISUS_2, 0)) AS BIGINT) AS ERISUS_2_20,\n"
                         "  CAST(SUM(IIF(E.KMD_RIDA = 2, E.ERISUS_2, 0)) AS BIGINT) AS ERISUS_2_9,\n"
                         "  CAST(SUM(IIF(E.KMD_RIDA IN (1, 2), 0, E.ERISUS_2)) AS BIGINT) AS ERISUS_2_MUUD,\n"
                         "  CAST(SUM(IIF(E.MAAR = 0, E.GRUPPE, 0)) AS BIGINT) AS ERISUS_3\n"
                         "FROM (")
        + rates
        + QStringLiteral(") E\n"
                         "GROUP BY ")
        + QLatin1String(kmdInvoiceKey)
        + QStringLiteral("\nHAVING SUM(IIF(E.MAAR <> 0, E.ARVED_SUM, 0)) <> 0 OR SUM(IIF(E.MAAR <> 0, "
                         "E.KREEDIT_SUM, 0)) <> 0");
    // These must be the aliases given in the invoices query above. A column missing here does not
    // reach the list, and KmdPartnerSql and KmdFillPartnerList read the sums by name.
    const QStringList columns = { QStringLiteral("ARVED_SUM"), QStringLiteral("KREEDIT_SUM"),
        QStringLiteral("ARVED_SUM_KM_MAKSUST_20"), QStringLiteral("ARVED_SUM_KM_MAKSUST_9"),
        QStringLiteral("KREEDIT_SUM_MAKSUST_20"), QStringLiteral("KREEDIT_SUM_MAKSUST_9"),
        QStringLiteral("KM_MAAR_20"), QStringLiteral("KM_MAAR_9"), QStringLiteral("KM_MAARAD_20"),
        QStringLiteral("KM_MAARAD_9"), QStringLiteral("ARVED_MAARAD"), QStringLiteral("KREEDIT_MAARAD"),
        QStringLiteral("ERISUS_2_20"), QStringLiteral("ERISUS_2_9"), QStringLiteral("ERISUS_2_MUUD"),
        QStringLiteral("ERISUS_3") };
    return QStringLiteral("SELECT I.*, ") + kmdPartnerOfInvoice() + QStringLiteral(" AS PART_ID FROM (\n")
        + kmdInvoiceOf(invoices, columns) + QStringLiteral("\n) I");
}

// VAT is summed per entry and code, the invoice's total is read from the entry's other rows, and
// both meet in one row per entry.
QString KmdOstudSql(const KmdAnnexRules &rules)
{
    // A debit of 24 gives ARVED_KM_SUM 24. A debit of -24, or a credit of 24 beside a debit of 0,
    // gives KREEDIT_KM_SUM -24, so the credit column is zero or negative.
    const QString groups = QStringLiteral(
        "SELECT R.HEAD_ID, R.KM_KOOD,\n"
        "  SUM(IIF(R.D_SUM > 0, R.D_SUM, 0)) + SUM(IIF(R.K_SUM < 0, R.K_SUM, 0)) AS ARVED_KM_SUM,\n"
        "  SUM(IIF(R.D_SUM < 0, R.D_SUM, 0)) - SUM(IIF(R.K_SUM > 0, R.K_SUM, 0)) AS KREEDIT_KM_SUM,\n"
        "  SUM(IIF(%1, 1, 0)) AS ERISUS_1\n"
        "FROM KANDE_READ R\n"
        "WHERE R.STATE = 0 AND R.KANDE_KUUP BETWEEN :PER_ALGUS AND :PER_LOPP AND R.KM_KOOD IS NOT NULL\n"
        "  AND R.D_SUM IS NOT NULL AND %2\n"
        "GROUP BY R.HEAD_ID, R.KM_KOOD")
                               .arg(rules.reverseCharge, rules.inputVat);
    // The NULL is cast so that the column has a type even when the rule takes no row. A sum over
    // no rows is NULL as well, and an entry whose purchase total is NULL or 0 does not pass the
    // later WHERE.
    const auto creditMinusDebit = [](const QString &accounts) {
        if (kmdTakesNone(accounts)) return QStringLiteral("CAST(NULL AS NUMERIC(18,4))");
        return QStringLiteral("(SELECT SUM(COALESCE(X.K_SUM, 0) - COALESCE(X.D_SUM, 0)) ")
            + kmdEntryRows(accounts) + QLatin1Char(')');
    };
    const QString acquisitions = kmdTakesNone(rules.acquisitions)
        ? QStringLiteral("0")
        : QStringLiteral("(SELECT COUNT(*) ") + kmdEntryRows(rules.acquisitions) + QLatin1Char(')');
    // The totals belong to the whole entry but stand on each of its VAT-code rows. The invoice
    // stage therefore groups by them and does not sum them: an entry of 1240 with two codes would
    // otherwise count as 2480.
    const QString entryGroups
        = QStringLiteral(
              "SELECT G.HEAD_ID, G.KM_KOOD, KM.MAAR, G.ARVED_KM_SUM, G.KREEDIT_KM_SUM, G.ERISUS_1,\n  ")
        + kmdSingleSubAccount(rules.payables) + QStringLiteral(" AS ALLKONTO_NR,\n  ")
        + creditMinusDebit(rules.purchaseTotal) + QStringLiteral(" AS ARVED_KOKKU_KMGA,\n  ")
        + creditMinusDebit(rules.reverseChargeTotal) + QStringLiteral(" AS ARVED_KOKKU_KM_LISA_2,\n  ")
        + acquisitions + QStringLiteral(" AS ERISUS_2\nFROM (") + groups
        + QStringLiteral(") G\n"
                         "JOIN KM_MAARAD KM ON KM.KOOD = G.KM_KOOD AND KM.RIIGI_KOOD = 'EE'");
    // The total goes to the invoice or the credit column by the sign of the
    // payable side alone; the reverse-charge VAT rows only add to it.
    const QString total = QStringLiteral(
        "(E.ARVED_KOKKU_KMGA + IIF(MAX(E.ERISUS_2) > 0, COALESCE(E.ARVED_KOKKU_KM_LISA_2, 0), 0))");
    // The VAT at the standard and at the reduced rates of the register.
    const auto vatSum = [](bool standard, const char *amount, const char *name) {
        // The split follows the register's rate, not a line of the form: 24, 22 and 20 go to the
        // columns ending in 20; 13, 9 and 0 to those ending in 9.
        return kmdNumeric(QStringLiteral("SUM(IIF(E.MAAR %1 %2, E.%3, 0))")
                              .arg(standard ? QStringLiteral(">=") : QStringLiteral("<"),
                                  KmdAmountText(KmdReducedRateBelow), QLatin1String(amount)),
            name);
    };
    // A payable of 1000 with reverse-charge VAT of 240 and an acquisition row gives
    // ARVED_KOKKU_KMGA 1240 and a NULL credit total; -1000 and -240 give a credit total of -1240
    // and a NULL invoice total. The unused column is NULL, not 0, and the partner sums keep that
    // difference.
    const QString invoices = QStringLiteral("SELECT ") + QLatin1String(kmdInvoiceKey)
        + QStringLiteral(",\n  ")
        + kmdNumeric(QStringLiteral("IIF(E.ARVED_KOKKU_KMGA > 0, ") + total + QStringLiteral(", NULL)"),
            "ARVED_KOKKU_KMGA")
        + QStringLiteral(",\n  ")
        + kmdNumeric(QStringLiteral("IIF(E.ARVED_KOKKU_KMGA < 0, ") + total + QStringLiteral(", NULL)"),
            "KREEDIT_KOKKU_KMGA")
        + QStringLiteral(",\n  ") + vatSum(true, "ARVED_KM_SUM", "ARVED_KM_SUM_20") + QStringLiteral(",\n  ")
        + vatSum(false, "ARVED_KM_SUM", "ARVED_KM_SUM_9") + QStringLiteral(",\n  ")
        + vatSum(true, "KREEDIT_KM_SUM", "KREEDIT_KM_SUM_20") + QStringLiteral(",\n  ")
        + vatSum(false, "KREEDIT_KM_SUM", "KREEDIT_KM_SUM_9")
        + QStringLiteral(",\n"
                         "  CAST(MAX(E.ERISUS_1) AS BIGINT) AS ERISUS_1,\n"
                         "  CAST(MAX(E.ERISUS_2) AS INTEGER) AS ERISUS_2\n"
                         "FROM (")
        + entryGroups
        + QStringLiteral(") E\n"
                         "WHERE E.ARVED_KOKKU_KMGA <> 0\n"
                         "GROUP BY ")
        + QLatin1String(kmdInvoiceKey) + QStringLiteral(", E.ARVED_KOKKU_KMGA, E.ARVED_KOKKU_KM_LISA_2");
    const QStringList columns = { QStringLiteral("ARVED_KOKKU_KMGA"), QStringLiteral("KREEDIT_KOKKU_KMGA"),
        QStringLiteral("ARVED_KM_SUM_20"), QStringLiteral("ARVED_KM_SUM_9"),
        QStringLiteral("KREEDIT_KM_SUM_20"), QStringLiteral("KREEDIT_KM_SUM_9"), QStringLiteral("ERISUS_1"),
        QStringLiteral("ERISUS_2") };
    return QStringLiteral("SELECT I.*, ") + kmdPartnerOfInvoice() + QStringLiteral(" AS PART_ID FROM (\n")
        + kmdInvoiceOf(invoices, columns) + QStringLiteral("\n) I");
}

// Each side gives six sums of its own and six zeros, and the outer SUM lays them together per
// partner. The threshold is applied to each side before that: with a limit of 1000, a partner with
// sales of 1500 and purchases of 300 is listed with purchase sums of 0.
QString KmdPartnerSql(const QString &salesSql, const QString &purchasesSql, bool threshold)
{
    const QString zero = QStringLiteral("CAST(0 AS NUMERIC(18,4))");
    // UNION ALL matches columns by position, so the number of zeros must equal the number of sums
    // on the other side.
    const QString zeros6 = QStringList(6, zero).join(QStringLiteral(", "));
    // Rows without a partner stand for their sub-account.
    const QString key
        = QStringLiteral("M.PART_ID, IIF(M.PART_ID IS NULL, M.ALLKONTO_NR, NULL) AS ALLKONTO_NR, M.");
    const QString piir = QStringLiteral("CAST(:PIIRSUMMA AS NUMERIC(18,4))");
    // Credit sums are negative, hence the second test against the negated limit: -1000 reaches a
    // limit of 1000. The sums compared include what was sold at the zero rate.
    const QString sales
        = QStringLiteral("SELECT K.PART_ID, K.ALLKONTO_NR, SUM(K.ARVED_SUM), SUM(K.KREEDIT_SUM), "
                         "SUM(K.ARVED_SUM_KM_MAKSUST_20), SUM(K.ARVED_SUM_KM_MAKSUST_9), "
                         "SUM(K.KREEDIT_SUM_MAKSUST_20), SUM(K.KREEDIT_SUM_MAKSUST_9), ")
        + zeros6 + QStringLiteral("\nFROM (SELECT ") + key
        + QStringLiteral("ARVED_SUM, M.KREEDIT_SUM, M.ARVED_SUM_KM_MAKSUST_20, M.ARVED_SUM_KM_MAKSUST_9, "
                         "M.KREEDIT_SUM_MAKSUST_20, M.KREEDIT_SUM_MAKSUST_9 FROM (\n")
        + salesSql + QStringLiteral("\n) M) K\nGROUP BY K.PART_ID, K.ALLKONTO_NR")
        + (threshold ? QStringLiteral("\nHAVING SUM(K.ARVED_SUM) >= ") + piir
                    + QStringLiteral(" OR SUM(K.KREEDIT_SUM) <= -") + piir
                     : QString());
    // The limit is held against the total less VAT: 1240 with VAT of 240 just reaches 1000.
    // COALESCE covers the VAT but not the total, so a side without a total stays NULL and does not
    // pass.
    const QString purchases = QStringLiteral("SELECT K.PART_ID, K.ALLKONTO_NR, ") + zeros6
        + QStringLiteral(", SUM(K.ARVED_KOKKU_KMGA), SUM(K.KREEDIT_KOKKU_KMGA), SUM(K.ARVED_KM_SUM_20), "
                         "SUM(K.ARVED_KM_SUM_9), SUM(K.KREEDIT_KM_SUM_20), SUM(K.KREEDIT_KM_SUM_9)")
        + QStringLiteral("\nFROM (SELECT ") + key
        + QStringLiteral("ARVED_KOKKU_KMGA, M.KREEDIT_KOKKU_KMGA, M.ARVED_KM_SUM_20, M.ARVED_KM_SUM_9, "
                         "M.KREEDIT_KM_SUM_20, M.KREEDIT_KM_SUM_9 FROM (\n")
        + purchasesSql + QStringLiteral("\n) M) K\nGROUP BY K.PART_ID, K.ALLKONTO_NR")
        + (threshold ? QStringLiteral("\nHAVING SUM(K.ARVED_KOKKU_KMGA) - COALESCE(SUM(K.ARVED_KM_SUM_20), 0)"
                                      " - COALESCE(SUM(K.ARVED_KM_SUM_9), 0) >= ")
                    + piir
                    + QStringLiteral(" OR SUM(K.KREEDIT_KOKKU_KMGA) - COALESCE(SUM(K.KREEDIT_KM_SUM_20), 0)"
                                     " - COALESCE(SUM(K.KREEDIT_KM_SUM_9), 0) <= -")
                    + piir
                     : QString());
    // The first six names fit the sales sums and the last six the purchase sums, in the order the
    // two halves select them. KmdFillPartnerList repeats this order.
    const char *sums[]
        = { "MARVED_SUM", "MKREEDIT_SUM", "MARVED_SUM_KM_MAKSUST_20", "MARVED_SUM_KM_MAKSUST_9",
              "MKREEDIT_SUM_MAKSUST_20", "MKREEDIT_SUM_MAKSUST_9", "OARVED_KOKKU_KMGA", "OKREEDIT_KOKKU_KMGA",
              "OARVED_KM_SUM_20", "OARVED_KM_SUM_9", "OKREEDIT_KM_SUM_20", "OKREEDIT_KM_SUM_9" };
    QStringList columns, totals;
    for (const char *sum : sums) {
        columns << QLatin1String(sum);
        totals << kmdNumeric(QStringLiteral("SUM(U.") + QLatin1String(sum) + QLatin1Char(')'), sum);
    }
    // Rows that stand for a sub-account have no PART_ID, and the LEFT JOIN is what keeps them.
    // Grouping treats NULLs as equal, so invoices with neither a partner nor a sub-account share
    // one row.
    return QStringLiteral("SELECT T.PART_ID, T.ALLKONTO_NR, CAST(P.FULL_NAME AS VARCHAR(163)) AS PART_NIMI,\n"
                          "  CAST(IIF(T.PART_ID IS NULL, (SELECT FIRST 1 A.ALLKONTO_NIMI FROM ALLKONTOD A\n"
                          "    JOIN KONTOPLAAN KP ON KP.KONTO_NR = A.KONTO_NR\n"
                          "    WHERE A.ALLKONTO_NR = T.ALLKONTO_NR AND KP.AKG_ID = 1), NULL) AS VARCHAR(100))"
                          " AS ALLKONTO_NIMI,\n"
                          "  P.REGNR, P.ISIKU_TYYP, T.")
        + columns.join(QStringLiteral(", T.")) + QStringLiteral("\nFROM (SELECT U.PART_ID, U.ALLKONTO_NR, ")
        + totals.join(QStringLiteral(", ")) + QStringLiteral("\nFROM (\n") + sales
        + QStringLiteral("\nUNION ALL\n") + purchases + QStringLiteral("\n) U (PART_ID, ALLKONTO_NR, ")
        + columns.join(QStringLiteral(", "))
        + QStringLiteral(
            ")\nGROUP BY U.PART_ID, U.ALLKONTO_NR) T\nLEFT JOIN PARTNER P ON P.PART_ID = T.PART_ID\n"
            "ORDER BY T.PART_ID, T.ALLKONTO_NR");
}

namespace
{

// A sum of NUMERIC(18,4) values as the server adds them: in ten-thousandths,
// NULL while no value came.
struct KmdSum {
    // Whole units keep sums and threshold comparisons exact: 0.1 and 0.2 are 1000 and 2000 and add
    // up to 3000, where doubles would miss 0.3 slightly.
    qint64 units = 0;
    bool any = false;

    void add(const KmdSum &other)
    {
        if (!other.any) return;
        units += other.units;
        any = true;
    }
    void add(const db::Field &field)
    {
        if (field.IsNull()) return;
        // Rounding is needed because a double may hold 12.3456 as slightly less; cutting it off
        // would lose a ten-thousandth.
        units += std::llround(field.AsFloat() * 10000);
        any = true;
    }
    // Turns a NULL sum into 0 and leaves another as it is, which is the effect of the zeros in the
    // statement's union.
    void addZero() { any = true; }
    qint64 orZero() const { return any ? units : 0; }
};

// The partner list's key: the partner, or the sub-account of rows without
// one; NULL sorts first, as the statement orders them.
using KmdPartnerKey = std::pair<std::optional<int>, std::optional<int>>;
using KmdSideSums = std::array<KmdSum, 6>;

// Within a key, each sum starts as NULL and becomes a number with its first value. A list that is
// not open gives no keys, so that side adds nothing. The walk takes the rows the list shows and
// leaves it standing at its end.
std::map<KmdPartnerKey, KmdSideSums> kmdSideSums(db::DataSet &list, const char *const (&columns)[6])
{
    std::map<KmdPartnerKey, KmdSideSums> sums;
    if (!list.Active()) return sums;
    const db::Field *partner = list.FieldByName(QStringLiteral("PART_ID"));
    const db::Field *subAccount = list.FieldByName(QStringLiteral("ALLKONTO_NR"));
    const db::Field *fields[6];
    for (int i = 0; i < 6; ++i)
        fields[i] = list.FieldByName(QLatin1String(columns[i]));
    for (list.First(); !list.Eof(); list.Next()) {
        KmdPartnerKey key;
        // The sub-account enters the key only without a partner, so partner 7 is one key even when
        // its invoices name sub-accounts 57 and 58.
        if (!partner->IsNull())
            key.first = partner->AsInteger();
        else if (!subAccount->IsNull())
            key.second = subAccount->AsInteger();
        KmdSideSums &side = sums[key];
        for (int i = 0; i < 6; ++i)
            side[i].add(*fields[i]);
    }
    return sums;
}

// "IN (1, 2, 3)" a thousand numbers at most a statement, the server's limit
// being 1500.
template <class Read>
void kmdReadByNumbers(
    db::Transaction &tr, const QString &head, const QString &column, const std::set<int> &numbers, Read read)
{
    // The column condition is added with AND, so head must already have a WHERE. The iterator is
    // shared by both loops: 2500 numbers go out as 1000, 1000 and 500, and an empty set runs no
    // statement.
    auto it = numbers.begin();
    while (it != numbers.end()) {
        QStringList chunk;
        for (; it != numbers.end() && chunk.size() < 1000; ++it)
            chunk << QString::number(*it);
        db::SqlStatement q(&tr);
        q.setSQL(head + QStringLiteral(" AND ") + column + QStringLiteral(" IN (")
            + chunk.join(QStringLiteral(", ")) + QLatin1Char(')'));
        for (q.ExecQuery(); !q.Eof(); q.Next())
            read(q);
        q.Close();
    }
}

} // namespace

// All reading comes before the first change to partners, so an error in a register query leaves
// the old list in place.
void KmdFillPartnerList(db::MemTable &partners, db::DataSet &sales, db::DataSet &purchases, bool threshold,
    double piirsumma, db::Transaction &tr)
{
    static const char *const salesColumns[6] = { "ARVED_SUM", "KREEDIT_SUM", "ARVED_SUM_KM_MAKSUST_20",
        "ARVED_SUM_KM_MAKSUST_9", "KREEDIT_SUM_MAKSUST_20", "KREEDIT_SUM_MAKSUST_9" };
    static const char *const purchaseColumns[6] = { "ARVED_KOKKU_KMGA", "KREEDIT_KOKKU_KMGA",
        "ARVED_KM_SUM_20", "ARVED_KM_SUM_9", "KREEDIT_KM_SUM_20", "KREEDIT_KM_SUM_9" };
    // Positions tie the three arrays together: sales column i goes to sum i and purchase column i
    // to sum 6 + i. A reordering in one needs the same in the other.
    static const char *const sums[12]
        = { "MARVED_SUM", "MKREEDIT_SUM", "MARVED_SUM_KM_MAKSUST_20", "MARVED_SUM_KM_MAKSUST_9",
              "MKREEDIT_SUM_MAKSUST_20", "MKREEDIT_SUM_MAKSUST_9", "OARVED_KOKKU_KMGA", "OKREEDIT_KOKKU_KMGA",
              "OARVED_KM_SUM_20", "OARVED_KM_SUM_9", "OKREEDIT_KM_SUM_20", "OKREEDIT_KM_SUM_9" };
    // The threshold is a NUMERIC(18,4) parameter; a comparison with a NULL
    // sum holds for nobody.
    const qint64 piir = std::llround(piirsumma * 10000);
    const auto atLeast = [](const KmdSum &s, qint64 limit) { return s.any && s.units >= limit; };
    const auto atMost = [](const KmdSum &s, qint64 limit) { return s.any && s.units <= limit; };

    std::map<KmdPartnerKey, std::array<KmdSum, 12>> totals;
    for (const auto &[key, side] : kmdSideSums(sales, salesColumns)) {
        // A side below the limit adds nothing, but the partner may still be listed through its
        // other side. 999.9999 is 9999999 units and misses a limit of 1000, which is 10000000.
        if (threshold && !atLeast(side[0], piir) && !atMost(side[1], -piir)) continue;
        auto &total = totals[key];
        for (int i = 0; i < 6; ++i) {
            total[i].add(side[i]);
            total[6 + i].addZero();
        }
    }
    for (const auto &[key, side] : kmdSideSums(purchases, purchaseColumns)) {
        // What was bought, without its VAT.
        const auto net = [&side](int total, int vat20, int vat9) {
            // The copy keeps the total's NULL state, while missing VAT counts as 0. 1240 with VAT
            // of 240 is 12400000 less 2400000, exactly the 10000000 units of a limit of 1000.
            KmdSum s = side[total];
            s.units -= side[vat20].orZero() + side[vat9].orZero();
            return s;
        };
        // The numbers are positions in purchaseColumns: the invoice total with its two VAT sums,
        // then the credit total with its two.
        if (threshold && !atLeast(net(0, 2, 3), piir) && !atMost(net(1, 4, 5), -piir)) continue;
        auto &total = totals[key];
        for (int i = 0; i < 6; ++i) {
            total[i].addZero();
            total[6 + i].add(side[i]);
        }
    }

    // Taken from the totals, so names are read just for partners and sub-accounts that passed the
    // threshold.
    std::set<int> partnerIds, subAccounts;
    for (const auto &entry : totals) {
        if (entry.first.first) partnerIds.insert(*entry.first.first);
        if (entry.first.second) subAccounts.insert(*entry.first.second);
    }
    struct Register {
        QVariant name, regNr, kind;
    };
    QHash<int, Register> registered;
    kmdReadByNumbers(tr,
        QStringLiteral(
            "SELECT P.PART_ID, CAST(P.FULL_NAME AS VARCHAR(163)), P.REGNR, P.ISIKU_TYYP FROM PARTNER "
            "P WHERE 1 = 1"),
        QStringLiteral("P.PART_ID"), partnerIds, [&registered](db::SqlStatement &q) {
            registered.insert(q.AsInteger(0), { q.Value(1), q.Value(2), q.Value(3) });
        });
    // The first name of the sub-account on an account of the partners'
    // sub-account group.
    QHash<int, QVariant> subAccountNames;
    kmdReadByNumbers(tr,
        QStringLiteral("SELECT A.ALLKONTO_NR, A.ALLKONTO_NIMI FROM ALLKONTOD A JOIN KONTOPLAAN KP ON "
                       "KP.KONTO_NR = A.KONTO_NR WHERE KP.AKG_ID = 1"),
        QStringLiteral("A.ALLKONTO_NR"), subAccounts, [&subAccountNames](db::SqlStatement &q) {
            // The number comes back once for each account of the group that has it, and insert
            // would replace the earlier name.
            if (!subAccountNames.contains(q.AsInteger(0))) subAccountNames.insert(q.AsInteger(0), q.Value(1));
        });

    // A list the user only reads is written here all the same.
    const bool readOnly = partners.ReadOnly;
    partners.ReadOnly = false;
    // The guard puts the flag back on each way out, also when creating or filling the list throws.
    auto keepReadOnly = rtl::onScopeExit([&partners, readOnly] { partners.ReadOnly = readOnly; });
    partners.Close();
    // Without this a second run would add the same eighteen fields to those of the first.
    partners.FieldDefs.clear();
    partners.addField(QStringLiteral("PART_ID"), db::FieldType::Integer);
    partners.addField(QStringLiteral("ALLKONTO_NR"), db::FieldType::Integer);
    partners.addField(QStringLiteral("PART_NIMI"), db::FieldType::String, 163);
    partners.addField(QStringLiteral("ALLKONTO_NIMI"), db::FieldType::String, 100);
    partners.addField(QStringLiteral("REGNR"), db::FieldType::String, 20);
    partners.addField(QStringLiteral("ISIKU_TYYP"), db::FieldType::SmallInt);
    for (const char *sum : sums)
        partners.addField(QLatin1String(sum), db::FieldType::Float, 0, 4);
    partners.CreateDataSet();
    db::Field *fields[18];
    // The positions follow the addField calls above: 0 to 5 are the key and the names, 6 to 17 the
    // sums.
    for (int i = 0; i < 18; ++i)
        fields[i] = partners.Fields(i);
    const auto set = [](db::Field *field, const QVariant &value) {
        if (!value.isNull()) field->setValue(value);
    };
    // The map's order is already the statement's: an empty key part comes before any number, so
    // the sub-account rows stand ahead of the partners and nothing needs sorting.
    for (const auto &[key, total] : totals) {
        partners.Append();
        if (key.first) {
            fields[0]->setAsInteger(*key.first);
            // A partner that the register query did not return gives empty values, and its row
            // stays with blank names, as with the statement's LEFT JOIN.
            const Register r = registered.value(*key.first);
            set(fields[2], r.name);
            set(fields[4], r.regNr);
            set(fields[5], r.kind);
        } else if (key.second) {
            fields[1]->setAsInteger(*key.second);
            set(fields[3], subAccountNames.value(*key.second));
        }
        // A sum that got no value stays NULL: a partner with nothing but credit purchases has no
        // OARVED_KOKKU_KMGA unless its sales side put a 0 there.
        for (int i = 0; i < 12; ++i)
            if (total[i].any) fields[6 + i]->setAsFloat(double(total[i].units) / 10000.0);
        partners.Post();
    }
    partners.First();
}

// The month is padded to two digits, so March is "03". The parts follow in the fixed order D, A,
// B, and with none chosen the name ends right after the month.
QString KmdProposedFileName(
    const QString &companyCode, int year, int month, bool pohiOsa, bool infA, bool infB)
{
    return QStringLiteral("KMD-") + companyCode.trimmed() + QLatin1Char('-') + QString::number(year)
        + QLatin1Char('-') + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'))
        + (pohiOsa ? QStringLiteral("_D") : QString()) + (infA ? QStringLiteral("_A") : QString())
        + (infB ? QStringLiteral("_B") : QString()) + QStringLiteral(".xml");
}
