/*
 * Checks a company's books against themselves by working out the same amount along two separate
 * ways and recording both sides as an Identity, in whole cents or as a count of rows. BooksAgree
 * makes a Checker for one call, and run goes through the families that the Parts flags select,
 * appending to one result list in a fixed order. The families read the company database with SQL,
 * and the VAT, payroll and statement checks also take forms, filters or statements from the common
 * one. Statements computed on the way are kept in a map that owns them, because the VAT lines hold
 * pointers to their rows. A difference is not judged here: both sides go into the result, often
 * with a detail naming the entries or documents behind it.
 */
#include "tests/support/books/booksagree.h"

#include "common/declarations/kmdinf.h"
#include "common/finders/filtertext.h"
#include "common/statements/arucache.h"
#include "common/statements/calcaruanne.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/testsupport.h"

#include <QMap>
#include <QSet>

#include <cmath>
#include <memory>

namespace booksagree
{

namespace
{

using Rows = QList<QVariantList>;

// Callers read the columns by position, as r[0] or e[2], so the order of columns in a SELECT may
// not change without the code that reads it.
Rows rows(db::Database &d, const QString &sql)
{
    return testsupport::selectRows(d, sql);
}

// Amounts are compared as integers, so the noise of floating point cannot make two equal sums
// differ. Rounding matters here: 19.99 * 100 is 1998.9999999999998 as a double, which gives 1999
// rounded but 1998 if cut off. A NULL or a missing value converts to 0, which is what the callers
// that write value(0).value(0) rely on.
qint64 cents(const QVariant &v)
{
    return std::llround(v.toDouble() * 100);
}

// The sign is taken off first and written separately, because -5 / 100 is 0 in integers and would
// lose it. So -5 gives "-0,05" and -1205 gives "-12,05", the cents being padded to two digits.
QString money(qint64 c)
{
    const qint64 a = c < 0 ? -c : c;
    return QStringLiteral("%1%2,%3")
        .arg(c < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

// Writes an ISO literal, such as DATE '2024-02-29', so the SQL does not depend on the locale.
QString sqlDate(const QDate &d)
{
    return QStringLiteral("DATE '%1'").arg(d.toString(Qt::ISODate));
}

// Quotes inside a value are doubled, so that the value stays one SQL string. An empty list becomes
// (NULL), which keeps the statement valid and matches no row. The negated form is not true for any
// row either, so NOT IN with an empty list also finds nothing rather than everything.
QString inList(const QStringList &values)
{
    QStringList quoted;
    for (QString v : values)
        quoted << QLatin1Char('\'') + v.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    return QLatin1Char('(') + (quoted.isEmpty() ? QStringLiteral("NULL") : quoted.join(QStringLiteral(", ")))
        + QLatin1Char(')');
}

QString monthName(const QDate &end)
{
    return end.toString(QStringLiteral("MM.yyyy"));
}

// Together with the month end this gives both bounds of a BETWEEN, which includes them, for
// columns that hold plain dates.
QDate monthStart(const QDate &end)
{
    return QDate(end.year(), end.month(), 1);
}

// The valid rows (of valid entries) and their amounts with a missing amount
// as none: the identity of missing amounts reports those apart.
const char kValidRows[] = "FROM KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = R.HEAD_ID WHERE H.STATE = 0 ";
// The inner COALESCE keeps a row whose other side is missing, since NULL in either amount would
// make the difference NULL and SUM would pass over it. The outer one turns the NULL of a sum over
// no rows into 0. A debit balance comes out positive and a credit balance negative, so callers
// that compare a liability turn the sign.
const char kDebitLessCredit[] = "COALESCE(SUM(COALESCE(R.D_SUM, 0) - COALESCE(R.K_SUM, 0)), 0)";

// The first few entries that a condition on R and H finds, for a detail.
QString entriesOf(db::Database &company, const QString &condition, int count = 6)
{
    QStringList found;
    // The condition is put in brackets because callers pass texts with OR in them, which would
    // otherwise escape the test for valid entries. The amount shown is that of the rows the
    // condition finds, not of the whole entry. Entries are listed oldest first, up to count of
    // them.
    for (const QVariantList &r : rows(company,
             QStringLiteral("SELECT FIRST %1 H.KANDE_NR, H.KANDE_KUUP, MIN(H.KANDE_SELGITUS), "
                            "MIN(R.KONTO_NR), %2 %3 AND (%4) GROUP BY H.KANDE_NR, H.KANDE_KUUP "
                            "ORDER BY H.KANDE_KUUP, H.KANDE_NR")
                 .arg(count)
                 .arg(QLatin1String(kDebitLessCredit), QLatin1String(kValidRows), condition)))
        found << QStringLiteral("kanne %1 %2 \"%3\" %4 %5")
                     .arg(r[0].toInt())
                     .arg(r[1].toDate().toString(QStringLiteral("dd.MM.yyyy")), r[2].toString().trimmed(),
                         r[3].toString().trimmed(), money(cents(r[4])));
    return found.join(QStringLiteral("; "));
}

// Keeps references to both databases, so they must outlive it. It is meant for one run: the
// results gather in m_out and are not cleared, so a second run would return the first one's
// identities again.
class Checker
{
public:
    Checker(db::Database &company, db::Database &common, const QList<QDate> &monthEnds, const Chart &chart)
        : m_company(company)
        , m_common(common)
        , m_ends(monthEnds)
        , m_chart(chart)
    {
    }

    // The parts are bit flags and may be combined. The order of the tests sets the order of the
    // identities in the result. No part needs another to have run before it, as the statements two
    // of them share are computed on demand.
    QList<Identity> run(Parts parts)
    {
        if (parts & Entries) entries();
        if (parts & Stock) stock();
        if (parts & Subledger) subledger();
        if (parts & Vat) vat();
        if (parts & Payroll) payroll();
        if (parts & Assets) assets();
        if (parts & Statements) statements();
        return m_out;
    }

private:
    // The left side is mostly what the accounts or a return show, the right side what they are
    // held against. The tolerance is in the same unit as the two sides; most callers leave it at
    // 0.
    void add(const QString &family, const QString &subject, qint64 left, qint64 right,
        const QString &detail = QString(), qint64 tolerance = 0)
    {
        m_out << Identity { family, subject, left, right, detail, tolerance };
    }

    // --- the journal itself

    void entries()
    {
        // Differences are added without their sign, so that an entry 5,00 over in debit and
        // another 5,00 over in credit give 10,00 and not 0.
        qint64 off = 0;
        QStringList unbalanced;
        // The LEFT JOIN keeps entries that have no rows; they come out as 0 against 0 and count as
        // balanced.
        for (const QVariantList &e : rows(m_company,
                 QStringLiteral(
                     "SELECT H.KANDE_NR, COALESCE(SUM(R.D_SUM), 0), COALESCE(SUM(R.K_SUM), 0) FROM "
                     "KANDE_HEAD H LEFT JOIN KANDE_READ R ON R.HEAD_ID = H.HEAD_ID WHERE H.STATE = 0 "
                     "GROUP BY H.KANDE_NR ORDER BY H.KANDE_NR"))) {
            const qint64 d = cents(e[1]) - cents(e[2]);
            if (d == 0) continue;
            off += d < 0 ? -d : d;
            // The detail names the first six, while the sum above goes on over the rest.
            if (unbalanced.size() < 6)
                unbalanced << QStringLiteral("kanne %1 D %2 K %3")
                                  .arg(e[0].toInt())
                                  .arg(money(cents(e[1])), money(cents(e[2])));
        }
        add(QStringLiteral("every valid entry balances"), QString(), off, 0,
            unbalanced.join(QStringLiteral("; ")));

        // The other queries read a missing amount as 0, so a NULL would stay unseen in their sums.
        // This one counts the rows where any of the four amounts is missing.
        const Rows nulls = rows(m_company,
            QStringLiteral(
                "SELECT COUNT(*) %1 AND (R.D_SUM IS NULL OR R.K_SUM IS NULL OR R.D_SUM_VAL IS NULL OR "
                "R.K_SUM_VAL IS NULL)")
                .arg(QLatin1String(kValidRows)));
        const qint64 nullRows = nulls.value(0).value(0).toLongLong();
        // The ending "(rows)" of the family is not just wording: Identity::text looks for it and
        // then prints both sides as counts instead of money. Entries are looked up for the detail
        // when there is something to name.
        add(QStringLiteral("no amount is NULL (rows)"), QString(), nullRows, 0,
            nullRows ? entriesOf(m_company,
                QStringLiteral("R.D_SUM IS NULL OR R.K_SUM IS NULL OR R.D_SUM_VAL IS NULL OR "
                               "R.K_SUM_VAL IS NULL"))
                     : QString());

        // A sub-account number has meaning under its own account, so both numbers must match in
        // ALLKONTOD. Rows that name no sub-account are left out of this test.
        const Rows strays = rows(m_company,
            QStringLiteral("SELECT COUNT(*) %1 AND R.ALLKONTO_NR IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
                           "ALLKONTOD A WHERE A.KONTO_NR = R.KONTO_NR AND A.ALLKONTO_NR = R.ALLKONTO_NR)")
                .arg(QLatin1String(kValidRows)));
        const qint64 strayRows = strays.value(0).value(0).toLongLong();
        add(QStringLiteral("every row's sub-account exists under its account (rows)"), QString(), strayRows,
            0,
            strayRows ? entriesOf(m_company,
                QStringLiteral("R.ALLKONTO_NR IS NOT NULL AND NOT EXISTS (SELECT 1 FROM ALLKONTOD A "
                               "WHERE A.KONTO_NR = R.KONTO_NR AND A.ALLKONTO_NR = R.ALLKONTO_NR)"))
                      : QString());

        // An entry a document posted says what document and what kind of
        // transaction it comes from: the reports and returns select by them.
        const QString unnamed = QStringLiteral("H.HEAD_ID IN (SELECT KANDE_HEAD_ID FROM L_DOK_HEAD WHERE "
                                               "STATE = 0 UNION SELECT KANDE_HEAD_ID FROM "
                                               "PV_AKT_HEAD WHERE DELETED IS NULL UNION SELECT KANDE_HEAD_ID "
                                               "FROM PALGA_AK_HEAD WHERE STATE = 0 UNION "
                                               "SELECT KANDE_HEAD_ID FROM PALGAORDERI_HEAD WHERE STATE = 0) "
                                               "AND (COALESCE(TRIM(H.DOK_TYYP), '') = '' OR "
                                               "COALESCE(TRIM(H.TEH_LIIK), '') = '')");
        // The condition speaks of H alone, so the same text serves here, where no rows are joined,
        // and in entriesOf, where they are. An entry without rows is therefore counted here but
        // cannot be named in the detail.
        const qint64 unnamedEntries = rows(
            m_company, QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD H WHERE H.STATE = 0 AND ") + unnamed)
                                          .value(0)
                                          .value(0)
                                          .toLongLong();
        add(QStringLiteral("every document's entry names its document type and transaction kind (rows)"),
            QString(), unnamedEntries, 0, unnamedEntries ? entriesOf(m_company, unnamed) : QString());

        // A document's totals are what its entry posts, and that is in cents.
        const QString unrounded = QStringLiteral(
            "FROM L_DOK_HEAD D WHERE D.STATE = 0 AND (D.KOIK_KOKKU <> ROUND(D.KOIK_KOKKU, 2) OR "
            "D.KAUBAD_KOKKU <> "
            "ROUND(D.KAUBAD_KOKKU, 2) OR COALESCE(D.KAIBEMAKS, 0) <> ROUND(COALESCE(D.KAIBEMAKS, 0), 2))");
        QStringList documents;
        // Totals are written with four decimals because money would hide the very fraction looked
        // for: 10.005 shows as 10.0050. Six documents are named at most, and the count that
        // follows covers them all.
        for (const QVariantList &d : rows(m_company,
                 QStringLiteral(
                     "SELECT FIRST 6 TRIM(D.TEH_LIIK_KOOD) || ' ' || COALESCE(D.DOK_TEG_NR, D.DOK_NR, "
                     "D.L_DOK_HEAD_ID), D.KOIK_KOKKU ")
                     + unrounded))
            documents
                << QStringLiteral("%1 %2").arg(d[0].toString().trimmed()).arg(d[1].toDouble(), 0, 'f', 4);
        // Both queries end in the same FROM and WHERE text, so the count and the named documents
        // cannot drift apart when the condition is changed.
        const qint64 unroundedCount
            = rows(m_company, QStringLiteral("SELECT COUNT(*) ") + unrounded).value(0).value(0).toLongLong();
        add(QStringLiteral("every warehouse document's totals are whole cents (rows)"), QString(),
            unroundedCount, 0, documents.join(QStringLiteral("; ")));

        for (const QDate &end : m_ends) {
            // Sums from the beginning of the books up to the month end, not the month's turnover,
            // so a difference stays visible in the later months too. An aggregate without GROUP BY
            // returns one row even over no data, which is why t[0] may be read without a test.
            const Rows t = rows(m_company,
                QStringLiteral(
                    "SELECT COALESCE(SUM(R.D_SUM), 0), COALESCE(SUM(R.K_SUM), 0) %1 AND H.KANDE_KUUP <= %2")
                    .arg(QLatin1String(kValidRows), sqlDate(end)));
            add(QStringLiteral("the trial balance balances"), end.toString(Qt::ISODate), cents(t[0][0]),
                cents(t[0][1]));
        }
    }

    // --- the warehouse

    // What the stock-moving rows of valid documents up to the date are
    // worth: receipts at their unit cost, issues at the cost they left at,
    // as the stock-cost procedures and the stock report value them.
    static QString stockValueOf(const QString &rowCondition)
    {
        // A receipt is a quantity times a unit cost, while SOETUS_VALJA is taken as the cost of
        // the whole issue. Receiving 10 at 2.50 adds 25.00, an issue with 7.50 in SOETUS_VALJA
        // takes off 7.50 whatever its quantity, and 17.50 remains. A row with both warehouses set
        // does both. The caller's condition follows an AND and uses the alias R, so a text with OR
        // needs brackets of its own.
        return QStringLiteral("SELECT COALESCE(SUM(IIF(R.SIHT_LADU IS NOT NULL, R.KOGUS * "
                              "COALESCE(R.SOETUS_SISSE, 0), 0) - "
                              "IIF(R.LAHTE_LADU IS NOT NULL, COALESCE(R.SOETUS_VALJA, 0), 0)), 0) FROM "
                              "L_DOK_READ R WHERE "
                              "R.STATE = 0 AND R.MUUDAB_LADU = 1 AND ")
            + rowCondition;
    }

    void stock()
    {
        // Without a stock account in the chart there is nothing to compare, and no identity is
        // recorded.
        if (m_chart.stock.isEmpty()) return;
        const QString accounts = inList(m_chart.stock);
        int lastFailing = -1;
        QDate lastFailingEnd;
        for (const QDate &end : m_ends) {
            // The balance of the stock accounts taken together since the beginning of the books,
            // as the warehouse value it meets is also cumulative.
            const qint64 books = cents(rows(m_company,
                QStringLiteral("SELECT %1 %2 AND R.KONTO_NR IN %3 AND H.KANDE_KUUP <= %4")
                    .arg(QLatin1String(kDebitLessCredit), QLatin1String(kValidRows), accounts, sqlDate(end)))
                                           .value(0)
                                           .value(0));
            const qint64 held
                = cents(rows(m_company, stockValueOf(QStringLiteral("R.DOK_KUUP <= %1").arg(sqlDate(end))))
                            .value(0)
                            .value(0));
            if (books != held) {
                // The size before add is the index that the new identity will get, so this line
                // has to stay ahead of the add below. The index is used after the loop to put the
                // detail on the last month end that differs.
                lastFailing = m_out.size();
                lastFailingEnd = end;
            }
            add(QStringLiteral("stock account = warehouse stock value"),
                QStringLiteral("%1 at %2")
                    .arg(m_chart.stock.join(QLatin1Char('+')), end.toString(Qt::ISODate)),
                books, held);
        }
        // The differences up to the last month end that shows one name
        // every document and entry behind the earlier ones too.
        if (lastFailing >= 0) m_out[lastFailing].detail = stockDifferences(accounts, lastFailingEnd);
    }

    // The documents whose stock value their entry does not carry on the
    // stock account, and the entries on it that no document made.
    QString stockDifferences(const QString &accounts, const QDate &end)
    {
        QStringList found;
        // Compares document by document what its rows moved in stock with what its own entry
        // posted on the stock accounts. A document without a valid entry has 0 as posted and so
        // shows its full value. The limit of 0.005 is half a cent: 12.004 against 12.00 is passed
        // over, 12.01 against 12.00 is listed. The first eight are shown, oldest first.
        for (const QVariantList &r :
            rows(m_company,
                QStringLiteral(
                    "SELECT FIRST 8 * FROM (SELECT D.DOK_KUUP, TRIM(COALESCE(D.TEH_LIIK_KOOD, '')) || ' ' || "
                    "COALESCE(D.DOK_TEG_NR, D.DOK_NR, D.L_DOK_HEAD_ID) AS DOC, (SELECT "
                    "COALESCE(SUM(IIF(R.SIHT_LADU "
                    "IS NOT NULL, R.KOGUS * COALESCE(R.SOETUS_SISSE, 0), 0) - IIF(R.LAHTE_LADU IS NOT NULL, "
                    "COALESCE(R.SOETUS_VALJA, 0), 0)), 0) FROM L_DOK_READ R WHERE R.L_DOK_HEAD_ID = "
                    "D.L_DOK_HEAD_ID AND R.STATE = 0 AND R.MUUDAB_LADU = 1) AS MOVED, (SELECT "
                    "COALESCE(SUM(COALESCE(K.D_SUM, 0) - COALESCE(K.K_SUM, 0)), 0) FROM KANDE_READ K JOIN "
                    "KANDE_HEAD KH ON KH.HEAD_ID = K.HEAD_ID WHERE KH.HEAD_ID = D.KANDE_HEAD_ID AND KH.STATE "
                    "= 0 "
                    "AND K.KONTO_NR IN %1) AS POSTED FROM L_DOK_HEAD D WHERE D.STATE = 0 AND D.DOK_KUUP <= "
                    "%2) "
                    "WHERE ABS(MOVED - POSTED) >= 0.005 ORDER BY DOK_KUUP")
                    .arg(accounts, sqlDate(end))))
            found << QStringLiteral("%1 %2: laos %3, kandes %4")
                         .arg(r[0].toDate().toString(QStringLiteral("dd.MM.yyyy")), r[1].toString().trimmed(),
                             money(cents(r[2])), money(cents(r[3])));
        // The other direction: entries that touch the stock accounts though no valid document
        // points to them. The query above starts from documents and cannot find these.
        const QString outside = entriesOf(m_company,
            QStringLiteral(
                "R.KONTO_NR IN %1 AND H.KANDE_KUUP <= %2 AND NOT EXISTS (SELECT 1 FROM L_DOK_HEAD D "
                "WHERE D.KANDE_HEAD_ID = H.HEAD_ID AND D.STATE = 0)")
                .arg(accounts, sqlDate(end)),
            4);
        if (!outside.isEmpty()) found << QStringLiteral("without a document: ") + outside;
        return found.join(QStringLiteral("; "));
    }

    // --- receivables and payables

    // The accounts whose rows name a reference and a partner's sub-account.
    QStringList subledgerAccounts()
    {
        // Both the open items check and the INF annex take their accounts from here, and both end
        // without a result when the list is empty.
        return testsupport::selectColumn(m_company,
            QStringLiteral("SELECT KONTO_NR FROM KONTOPLAAN WHERE AKG_ID <> 0 AND ARVE_K = 3 AND AK_K = 3 "
                           "ORDER BY KONTO_NR"));
    }

    void subledger()
    {
        const QStringList accounts = subledgerAccounts();
        if (accounts.isEmpty()) return;
        // The key is the account and the sub-account, with -1 for rows that have no sub-account.
        // The code below tells this case by the negative number. Account numbers are trimmed in
        // both maps, as padding from the database would make two keys of one account.
        QMap<QPair<QString, qint64>, qint64> books;
        for (const QVariantList &r : rows(m_company,
                 QStringLiteral(
                     "SELECT R.KONTO_NR, COALESCE(R.ALLKONTO_NR, -1), %1 %2 AND R.KONTO_NR IN %3 GROUP "
                     "BY 1, 2")
                     .arg(QLatin1String(kDebitLessCredit), QLatin1String(kValidRows), inList(accounts))))
            books[{ r[0].toString().trimmed(), r[1].toLongLong() }] = cents(r[2]);
        // The subledger's open items: what is owed to us less what we owe,
        // by reference, per account and sub-account.
        QMap<QPair<QString, qint64>, qint64> open;
        // Claims less debts gives the same sign as debit less credit in the books: 500,00 owed to
        // us and 120,00 owed by us make 380,00. Sub-accounts come from the rows of the journal,
        // and those without one are left out here. A balance booked without a sub-account
        // therefore meets 0 and shows as a difference.
        for (const QVariantList &r : rows(m_company,
                 QStringLiteral(
                     "SELECT A.KONTO_NR, A.ALLKONTO_NR, (SELECT COALESCE(SUM(DOK_VOLG), 0) FROM "
                     "K_VOLG_REF(A.KONTO_NR, A.ALLKONTO_NR, 'EUR', NULL, NULL, 0)) + (SELECT "
                     "COALESCE(SUM(DOK_VOLG), 0) FROM K_VOLG_REF(A.KONTO_NR, A.ALLKONTO_NR, NULL, NULL, "
                     "NULL, 0)) - (SELECT COALESCE(SUM(DOK_VOLG), 0) FROM D_VOLG_REF(A.KONTO_NR, "
                     "A.ALLKONTO_NR, 'EUR', NULL, NULL, 0)) - (SELECT COALESCE(SUM(DOK_VOLG), 0) FROM "
                     "D_VOLG_REF(A.KONTO_NR, A.ALLKONTO_NR, NULL, NULL, NULL, 0)) FROM (SELECT DISTINCT "
                     "R.KONTO_NR, R.ALLKONTO_NR %1 AND R.KONTO_NR IN %2 AND R.ALLKONTO_NR IS NOT NULL) A")
                     .arg(QLatin1String(kValidRows), inList(accounts))))
            open[{ r[0].toString().trimmed(), r[1].toLongLong() }] = cents(r[2]);
        // The keys of both sides are joined, so that a balance known to just one of them is
        // compared too; value gives 0 for the other.
        QSet<QPair<QString, qint64>> keys;
        for (auto it = books.cbegin(); it != books.cend(); ++it)
            keys << it.key();
        for (auto it = open.cbegin(); it != open.cend(); ++it)
            keys << it.key();
        // A QSet has no fixed order, and sorting makes the result read the same from run to run.
        QList<QPair<QString, qint64>> sorted(keys.cbegin(), keys.cend());
        std::sort(sorted.begin(), sorted.end());
        for (const auto &key : sorted) {
            const qint64 left = books.value(key), right = open.value(key);
            // Settled partners would fill the result with lines of 0 against 0.
            if (left == 0 && right == 0) continue;
            const QString sub
                = key.second < 0 ? QStringLiteral("no sub-account") : QString::number(key.second);
            QString detail;
            if (left != right) {
                // Turns the -1 of the key back into the NULL it stands for, as no row holds -1
                // itself.
                const QString subCondition = key.second < 0
                    ? QStringLiteral("R.ALLKONTO_NR IS NULL")
                    : QStringLiteral("R.ALLKONTO_NR = %1").arg(key.second);
                detail = QStringLiteral("rows without a reference: ")
                    + entriesOf(m_company,
                        QStringLiteral("R.KONTO_NR = '%1' AND %2 AND R.ARVE_ID IS NULL")
                            .arg(key.first, subCondition),
                        4);
            }
            add(QStringLiteral("receivable or payable account = open items"),
                QStringLiteral("%1/%2%3").arg(key.first, sub, partnerName(key.first, key.second)), left,
                right, detail);
        }
    }

    // Goes from the account to its group, since partners are tied to a sub-account within a group
    // and not within one account. The name comes with a leading space because it is put straight
    // after the sub-account number. It is empty for rows without a sub-account or when no partner
    // is found, and the first one found is taken if there are several.
    QString partnerName(const QString &account, qint64 sub)
    {
        if (sub < 0) return QString();
        const Rows p = rows(m_company,
            QStringLiteral(
                "SELECT FIRST 1 P.NIMI FROM PART_AK_VAST V JOIN KONTOPLAAN K ON K.AKG_ID = V.AKG_ID JOIN "
                "PARTNER P ON P.PART_ID = V.PART_ID WHERE K.KONTO_NR = '%1' AND V.ALLKONTO_NR = %2")
                .arg(account)
                .arg(sub));
        return p.isEmpty() ? QString() : QStringLiteral(" ") + p[0][0].toString().trimmed();
    }

    // --- the VAT return

    struct KmdLine {
        QString symbol;
        // In euros as the statement holds it, not in cents; the checks multiply it when they
        // compare.
        double value = 0;
        QString accounts; // the statement row's account filter
        QStringList codes;
        // Points into a statement owned by m_statements and stays valid as long as that entry is
        // kept, which is until the Checker ends.
        const TAruMasterRida *row = nullptr; // in the kept statement
    };

    // The main part of the VAT return in force in the month, each line as
    // the statement it links to computes it; empty with a reason when the
    // form or its statement is missing.
    QList<KmdLine> kmdLines(const QDate &end, QString &why)
    {
        const QDate start = monthStart(end);
        // A form counts when its validity overlaps the month, and of those the one that starts
        // last is taken. With one form valid to 15.06 and the next from 16.06, both overlap June
        // and the second is used. An open end date means the form is still in force.
        const Rows form = rows(m_common,
            QStringLiteral(
                "SELECT M.ROW_SYMBOL, M.FORMULA_STRING FROM KMD_ARU_TYYP T JOIN KMD_MAIN M ON "
                "M.KMD_ARU_TYYP_ID = T.KMD_ARU_TYYP_ID WHERE T.KASUTUSEL_ALATES <= %1 AND "
                "(T.KASUTUSEL_KUNI IS NULL OR T.KASUTUSEL_KUNI >= %2) AND T.KASUTUSEL_ALATES = (SELECT "
                "MAX(U.KASUTUSEL_ALATES) FROM KMD_ARU_TYYP U WHERE U.KASUTUSEL_ALATES <= %1 AND "
                "(U.KASUTUSEL_KUNI IS NULL OR U.KASUTUSEL_KUNI >= %2))")
                .arg(sqlDate(end), sqlDate(start)));
        if (form.isEmpty()) {
            why = QStringLiteral("no VAT return form in force");
            return {};
        }
        QList<KmdLine> lines;
        for (const QVariantList &f : form) {
            QString kind, reference;
            qint32 id = 0, flag = -1;
            // Lines whose formula is not a link to a statement have no row to read and are passed
            // over.
            if (!ParseKujuAruLink(f[1].toString(), kind, id, flag, reference)) continue;
            // Lines of one form often link to the same statement, which is computed once and then
            // found in the map. If one statement fails, the whole month gives no lines, and why
            // tells the caller the cause.
            TCalcAruanne *statement = computed(id, start, end, why);
            if (!statement) return {};
            // The reference is one character, a row number, a colon and, later, "Sum" with a
            // column number. In "R12:Sum3" the colon is at 3, so mid(1, 2) gives row 12, and the
            // text after "Sum" gives column 3.
            const int colon = reference.indexOf(QLatin1Char(':'));
            const int nr = reference.mid(1, colon - 1).toInt();
            const int sum = reference.mid(reference.indexOf(QStringLiteral("Sum")) + 3).toInt();
            for (int i = 0; i < statement->RowCount(); ++i) {
                const TCalcAruMasterRida *row = statement->CalcRow(i);
                if (row->ReaNr != nr) continue;
                KmdLine line;
                line.symbol = f[0].toString().trimmed();
                // Column numbers start at 1 and the array at 0, so Sum3 reads Sums[2]. The number
                // is held between 1 and SumCount first: a missing or unreadable one becomes 0 and
                // then reads the first column, and one too large reads the last.
                line.value = row->Container.Sums[qBound(1, sum, int(TAruMasterRida::SumCount)) - 1];
                line.accounts = row->Konto;
                line.row = row;
                for (const QString &c : row->KMKoodFilt.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                    line.codes << c.trimmed();
                lines << line;
            }
        }
        return lines;
    }

    // A statement of the common database computed over the company's books
    // for the period, kept for the period.
    TCalcAruanne *computed(int id, const QDate &start, const QDate &end, QString &why)
    {
        // The period is part of the key, as the same statement is asked for by month in the VAT
        // check and from the start of the year in the statements check.
        const QString key
            = QStringLiteral("%1 %2 %3").arg(id).arg(start.toString(Qt::ISODate), end.toString(Qt::ISODate));
        // The pointer returned is not owned by the caller. A statement that failed is not kept, so
        // asking for it again computes it again.
        if (auto it = m_statements.find(key); it != m_statements.end()) return it->second.get();
        const Rows stored
            = rows(m_common, QStringLiteral("SELECT ARU_BIN FROM ARU_TIITEL WHERE ARU_ID = %1").arg(id));
        if (stored.isEmpty()) {
            why = QStringLiteral("statement %1 is missing").arg(id);
            return nullptr;
        }
        auto statement = std::make_unique<TCalcAruanne>();
        statement->LoadFromBytes(stored[0][0].toByteArray());
        // In place while the statement computes, so that the messages of a failed calculation can
        // be read from it afterwards and become the reason given to the caller.
        ui::ScopedService<ui::ScriptedUiService> boxes;
        // The transaction, its scope and the query live until this method returns, and they are
        // declared in the order they depend on each other, so they are destroyed in reverse. What
        // outlives the call is the computed statement.
        db::Transaction t(&m_company);
        db::TransactionScope scope(t);
        db::SqlStatement query(&t);
        TCalcRunArgs run;
        run.Query = &query;
        run.PerAlgus = rtl::toDateTime(start);
        run.PerLopp = rtl::toDateTime(end);
        run.VPerAlgus = rtl::toDateTime(start);
        run.VPerLopp = rtl::toDateTime(end);
        run.EsitusValuuta = QStringLiteral("EUR");
        const bool ok = statement->Calculate(run);
        // Commits before looking at the result, so that a failed calculation ends its transaction
        // in the same way as a good one.
        scope.commit();
        if (!ok) {
            why = QStringLiteral("statement %1 did not compute: %2")
                      .arg(id)
                      .arg(boxes->texts().join(QLatin1Char('|')));
            return nullptr;
        }
        // The map takes ownership and the raw pointer is handed out. Moving the unique_ptr does
        // not move the statement, so pointers to its rows keep their target.
        return (m_statements[key] = std::move(statement)).get();
    }

    QString accountCondition(const QString &filter, const QString &field)
    {
        // An empty filter has to select no account, not all of them, hence a condition that is
        // false. Negated, as in the turnover condition, it becomes true and excludes nothing. The
        // brackets let callers put AND or NOT before a filter that may contain several
        // alternatives.
        return filter.trimmed().isEmpty()
            ? QStringLiteral("1 = 0")
            : QLatin1Char('(') + FilterTextToSQL(filter, field, true, fvkText) + QLatin1Char(')');
    }

    void vat()
    {
        for (const QDate &end : m_ends) {
            const QString month = monthName(end);
            const QString period = QStringLiteral("H.KANDE_KUUP BETWEEN %1 AND %2")
                                       .arg(sqlDate(monthStart(end)), sqlDate(end));
            QString why;
            const QList<KmdLine> lines = kmdLines(end, why);
            // A month whose return cannot be computed is recorded as 1 against 0, so it shows as a
            // difference instead of silently missing. The other months are still checked.
            if (lines.isEmpty()) {
                add(QStringLiteral("the VAT return computes"), month, 1, 0, why);
                continue;
            }
            QString inputFilter, salesFilter;
            // The VAT charged and what is payable or refundable read the tax,
            // not the turnover.
            const QStringList taxLines = { QStringLiteral("4"), QString::fromUtf8("4¹"), QStringLiteral("12"),
                QStringLiteral("13") };
            // Collects from the form itself which accounts hold input VAT and which hold sales, so
            // the checks follow the form in force in that month. Filters of the sales lines are
            // joined with semicolons, and a text already included is not added again. A line with
            // an empty filter adds nothing, since any string contains the empty one.
            for (const KmdLine &l : lines) {
                if (l.symbol == QLatin1String("inputVatTotal"))
                    inputFilter = l.accounts;
                else if (taxLines.contains(l.symbol))
                    continue;
                else if (!salesFilter.contains(l.accounts))
                    salesFilter += (salesFilter.isEmpty() ? QString() : QStringLiteral(";")) + l.accounts;
            }
            const QString input = accountCondition(inputFilter, QStringLiteral("R.KONTO_NR"));
            const QString output = QStringLiteral("R.KONTO_NR IN ") + inList(m_chart.outputVat);
            const QString sales = accountCondition(salesFilter, QStringLiteral("R.KONTO_NR"));
            // Settling the VAT (input against output, the rest paid from a
            // money account) moves tax between the VAT accounts and is no
            // turnover of the month: the return reads none of it.
            const QString turnover = QStringLiteral(
                "EXISTS (SELECT 1 FROM KANDE_READ S JOIN KONTOPLAAN SK ON SK.KONTO_NR = S.KONTO_NR WHERE "
                "S.HEAD_ID = "
                "H.HEAD_ID AND COALESCE(SK.ON_RAHA_KONTO, 0) = 0 AND NOT %1 AND S.KONTO_NR NOT IN %2)")
                                         .arg(accountCondition(inputFilter, QStringLiteral("S.KONTO_NR")),
                                             inList(m_chart.outputVat));

            // Every row on a VAT account and on a sales account carries the
            // code the return reads it by.
            const struct {
                const char *family;
                QString accounts;
            } coded[] = { { "every VAT-account row has a VAT code",
                              QStringLiteral("(%1 OR %2) AND %3").arg(input, output, turnover) },
                { "every sales row has a VAT code", sales } };
            for (const auto &c : coded) {
                // A code that is NULL, empty or just blanks counts as none.
                const QString uncoded = QStringLiteral("%1 AND %2 AND COALESCE(TRIM(R.KM_KOOD), '') = ''")
                                            .arg(c.accounts, period);
                // Takes the absolute amount of each row, so that an invoice and its credit note,
                // both without a code, do not cancel out to 0.
                const qint64 amount = cents(rows(m_company,
                    QStringLiteral(
                        "SELECT COALESCE(SUM(ABS(COALESCE(R.D_SUM, 0) - COALESCE(R.K_SUM, 0))), 0) %1 AND %2")
                        .arg(QLatin1String(kValidRows), uncoded))
                                                .value(0)
                                                .value(0));
                add(QLatin1String(c.family), month, amount, 0,
                    amount ? entriesOf(m_company, uncoded) : QString());
            }

            // The VAT charged, and what of it is payable or refundable after
            // the input VAT.
            const auto lineCents = [&lines](const char *symbol) {
                // The first line with the symbol decides. A line the form does not have reads as
                // 0, and the qint64 there matches the type of llround, as a lambda with two
                // returns must deduce one type from both.
                for (const KmdLine &l : lines)
                    if (l.symbol == QString::fromUtf8(symbol)) return std::llround(l.value * 100);
                return qint64(0);
            };
            for (const KmdLine &l : lines) {
                const qint64 line = std::llround(l.value * 100);
                if (l.symbol == QLatin1String("4")) {
                    // Credit less debit, because tax charged is a liability; it comes out positive
                    // like the line of the return. Entries that merely settle the VAT are kept out
                    // by the turnover condition.
                    const qint64 charged = cents(rows(m_company,
                        QStringLiteral("SELECT COALESCE(SUM(COALESCE(R.K_SUM, 0) - COALESCE(R.D_SUM, 0)), 0) "
                                       "%1 AND %2 AND %3 AND %4")
                            .arg(QLatin1String(kValidRows), output, period, turnover))
                                                     .value(0)
                                                     .value(0));
                    add(QStringLiteral("VAT return line = VAT accounts"),
                        QStringLiteral("%1 %2").arg(l.symbol, month), line, charged);
                    continue;
                }
                if (l.symbol == QLatin1String("12") || l.symbol == QLatin1String("13")) {
                    const qint64 due = lineCents("4") - lineCents("inputVatTotal");
                    add(QStringLiteral("VAT return line = VAT accounts"),
                        QStringLiteral("%1 %2").arg(l.symbol, month), line,
                        std::max<qint64>(l.symbol == QLatin1String("12") ? due : -due, 0));
                    continue;
                }
                if (l.symbol == QLatin1String("inputVatTotal")) {
                    // Debit less credit this time, as input VAT is a claim and grows on the debit
                    // side.
                    const qint64 booked = cents(rows(m_company,
                        QStringLiteral("SELECT %1 %2 AND %3 AND %4 AND %5")
                            .arg(QLatin1String(kDebitLessCredit), QLatin1String(kValidRows), input, period,
                                turnover))
                                                    .value(0)
                                                    .value(0));
                    add(QStringLiteral("VAT return line = VAT accounts"),
                        QStringLiteral("%1 %2").arg(l.symbol, month), line, booked);
                    continue;
                }
                // A taxable line: its rate times its turnover is the tax
                // booked with its codes on the output VAT accounts.
                double turnover = 0, weighted = 0;
                // One row per VAT code, with its rate and its turnover. MAX is needed because the
                // rate is not in the GROUP BY, and the two sums build an average rate weighted by
                // turnover.
                for (const QVariantList &c : rows(m_company,
                         QStringLiteral(
                             "SELECT MAX(M.MAAR), COALESCE(SUM(COALESCE(R.K_SUM, 0) - COALESCE(R.D_SUM, 0)), "
                             "0) FROM KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = R.HEAD_ID JOIN KM_MAARAD "
                             "M ON TRIM(M.KOOD) = TRIM(R.KM_KOOD) WHERE H.STATE = 0 AND %1 AND %2 AND "
                             "TRIM(R.KM_KOOD) IN %3 GROUP BY TRIM(R.KM_KOOD)")
                             .arg(accountCondition(l.accounts, QStringLiteral("R.KONTO_NR")), period,
                                 inList(l.codes)))) {
                    turnover += c[1].toDouble();
                    weighted += c[1].toDouble() * c[0].toDouble();
                }
                // With 1000.00 at 22 and 500.00 at 20, weighted is 32000 and the rate 21.33. A
                // line with no turnover gets rate 0, which also avoids dividing by zero.
                const double rate = turnover != 0 ? weighted / turnover : 0;
                if (rate == 0 && line == 0) continue;
                const QString vatRows = QStringLiteral("%1 AND %2 AND TRIM(R.KM_KOOD) IN %3")
                                            .arg(output, period, inList(l.codes));
                const Rows booked = rows(m_company,
                    QStringLiteral("SELECT COALESCE(SUM(COALESCE(R.K_SUM, 0) - COALESCE(R.D_SUM, 0)), 0), "
                                   "COUNT(DISTINCT "
                                   "H.HEAD_ID) %1 AND %2")
                        .arg(QLatin1String(kValidRows), vatRows));
                // A line at rate 0 with no tax booked under its codes has nothing to compare. If
                // tax was booked with such a code after all, the line goes on and is set against
                // an expected 0.
                if (rate == 0 && cents(booked[0][0]) == 0) continue;
                // The rate is in percent and the value in euros, so their product is already in
                // cents: 1000.00 * 22 is 22000, or 220,00. The last argument lets the two sides
                // differ by one cent for each entry booked, because tax is rounded entry by entry
                // while this product is rounded once.
                add(QStringLiteral("VAT return line = VAT accounts"),
                    QStringLiteral("%1 %2").arg(l.symbol, month), std::llround(l.value * rate),
                    cents(booked[0][0]),
                    QStringLiteral("line %1 at %2 %").arg(money(line)).arg(rate, 0, 'f', 2),
                    booked[0][1].toLongLong());
            }

            infAnnex(end, lines, sales, input, output);
        }
    }

    // The INF annex lists every partner whose invoices of the month reach
    // the threshold: buyers in part A by the taxable sales of the entries
    // that book output VAT, sellers in part B by the purchases of those that
    // book input VAT.
    void infAnnex(const QDate &end, const QList<KmdLine> &lines, const QString &sales, const QString &input,
        const QString &output)
    {
        // The annex lists the invoices behind the lines the form's main
        // part reads, as the return's window takes them.
        KmdRowList linked[4];
        for (const KmdLine &l : lines)
            if (const int line = KmdAnnexLineOf(l.symbol); line > 0)
                linked[line == 5 ? 3 : line - 1] << l.row;
        const KmdAnnexRules rules = KmdAnnexRulesOf(linked[0], linked[1], linked[2], linked[3]);
        const QStringList accounts = subledgerAccounts();
        if (accounts.isEmpty()) return;
        const Rows thresholdRow = rows(m_common,
            QStringLiteral(
                "SELECT FIRST 1 PARAM_STR_VALUE FROM YLD_PARAMS WHERE PARAM_NAME = 'KMD_INF_PIIRSUMMA'"));
        // Without the parameter in the common database the threshold is 1000.
        const double threshold
            = thresholdRow.isEmpty() ? 1000 : KmdInfPiirSummaOf(thresholdRow[0][0].toString());

        QMap<qint64, QPair<double, double>> listed; // partner: sales, purchases
        {
            db::Transaction t(&m_company);
            db::TransactionScope scope(t);
            db::SqlStatement s(&t);
            // The SQL comes from the same functions the program offers for the annex, while the
            // lists it is compared with further down are built here from the journal. That keeps
            // the two sides independent.
            s.setSQL(KmdPartnerSql(KmdMyygidSql(rules), KmdOstudSql(rules), true));
            s.ParamByName(QStringLiteral("PER_ALGUS")).setAsDate(monthStart(end));
            s.ParamByName(QStringLiteral("PER_LOPP")).setAsDate(end);
            // The rules may hold parameters for lines this text does not use, so each one is set
            // when its name occurs in the SQL. The threshold below is handled the same way.
            for (const TFilterParam &param : rules.params)
                if (s.SQL().contains(QLatin1Char(':') + param.name))
                    s.ParamByName(param.name).setValue(param.value);
            if (s.SQL().contains(QLatin1String(":PIIRSUMMA")))
                s.ParamByName(QStringLiteral("PIIRSUMMA")).setAsFloat(threshold);
            s.ExecQuery();
            for (; !s.Eof(); s.Next()) {
                // A row without a partner cannot be matched with anyone from the journal.
                if (s.IsNull(QStringLiteral("PART_ID"))) continue;
                // A partner may have several rows. The first access creates the pair with both
                // sums at 0, and the amounts add up from there.
                auto &p = listed[s.AsInteger(QStringLiteral("PART_ID"))];
                p.first += s.AsFloat(QStringLiteral("MARVED_SUM"));
                p.second += s.AsFloat(QStringLiteral("OARVED_KOKKU_KMGA"));
            }
            s.Close();
            scope.commit();
        }

        // Part A values an entry by its sales rows, part B by what the partner is credited less
        // the input VAT. A purchase credited with 1220,00 and carrying 220,00 of input VAT counts
        // as 1000,00, so both parts compare turnover without tax. The letter D or K picks the side
        // on which the partner's row stands: a buyer is debited, a seller credited.
        const struct {
            const char *part;
            QString vatRows, amount, partnerSide;
            bool sales;
        } parts[] = {
            { "A", output,
                QStringLiteral(
                    "(SELECT COALESCE(SUM(COALESCE(R.K_SUM, 0) - COALESCE(R.D_SUM, 0)), 0) FROM KANDE_READ R "
                    "WHERE R.HEAD_ID = H.HEAD_ID AND %1)")
                    .arg(sales),
                QStringLiteral("D"), true },
            { "B", input,
                QStringLiteral(
                    "(SELECT COALESCE(SUM(COALESCE(R.K_SUM, 0) - COALESCE(R.D_SUM, 0)), 0) FROM KANDE_READ R "
                    "WHERE R.HEAD_ID = H.HEAD_ID AND R.KONTO_NR IN %1) - (SELECT "
                    "COALESCE(SUM(COALESCE(R.D_SUM, "
                    "0) - COALESCE(R.K_SUM, 0)), 0) FROM KANDE_READ R WHERE R.HEAD_ID = H.HEAD_ID AND %2)")
                    .arg(inList(accounts), input),
                QStringLiteral("K"), false },
        };
        for (const auto &p : parts) {
            // Gives each entry one partner, the lowest sub-account with an amount on the right
            // side, and adds up the month by partner. Invoices of 600,00 and 400,00 reach a
            // threshold of 1000,00 together, as it is tested on the sum and includes the limit
            // itself.
            const Rows over = rows(m_company,
                QStringLiteral(
                    "SELECT V.PART_ID, MIN(P.NIMI), SUM(E.AMOUNT) FROM (SELECT H.HEAD_ID, (SELECT "
                    "MIN(R.ALLKONTO_NR) "
                    "FROM KANDE_READ R WHERE R.HEAD_ID = H.HEAD_ID AND R.KONTO_NR IN %1 AND R.%2_SUM <> 0) "
                    "AS AK, %3 AS "
                    "AMOUNT FROM KANDE_HEAD H WHERE H.STATE = 0 AND H.KANDE_KUUP BETWEEN %4 AND %5 AND "
                    "EXISTS (SELECT "
                    "1 FROM KANDE_READ R WHERE R.HEAD_ID = H.HEAD_ID AND %6)) E JOIN PART_AK_VAST V ON "
                    "V.ALLKONTO_NR = "
                    "E.AK AND V.AKG_ID IN (SELECT K.AKG_ID FROM KONTOPLAAN K WHERE K.KONTO_NR IN %1) JOIN "
                    "PARTNER P ON "
                    "P.PART_ID = V.PART_ID GROUP BY V.PART_ID HAVING SUM(E.AMOUNT) >= %7 ORDER BY 1")
                    .arg(inList(accounts), p.partnerSide, p.amount, sqlDate(monthStart(end)), sqlDate(end),
                        p.vatRows)
                    .arg(threshold, 0, 'f', 2));
            qint64 found = 0;
            QStringList missing;
            for (const QVariantList &o : over) {
                const auto it = listed.constFind(o[0].toLongLong());
                // Being in the annex is not enough; the amount of this part must be other than 0.
                // A partner listed just for purchases does not count as shown in part A.
                const bool shown = it != listed.cend() && (p.sales ? it->first : it->second) != 0;
                found += shown;
                if (!shown)
                    missing << QStringLiteral("%1 %2").arg(o[1].toString().trimmed(), money(cents(o[2])));
            }
            // The check goes one way: it counts the partners found in the journal and how many of
            // them the annex shows. Partners that the annex lists beyond these are not reported.
            add(QStringLiteral("INF part %1 lists every partner over the threshold (rows)")
                    .arg(QLatin1String(p.part)),
                monthName(end), over.size(), found,
                missing.isEmpty() ? QString()
                                  : QStringLiteral("missing: ") + missing.join(QStringLiteral("; ")));
        }
    }

    // --- payroll

    // The accounts whose debits annex 1 of the income and social tax return
    // reports as wages paid: its own filter of the income kind of wages and
    // the pay-owed accounts of the pay kinds of that kind, as the annex
    // merges them.
    QString wagesPaidFilter()
    {
        // Takes the filter from the form with the latest start of validity, not the one in force
        // in the month checked, so one text serves the whole run.
        QStringList filters = testsupport::selectColumn(m_common,
            QStringLiteral("SELECT FIRST 1 L.FORMULA_STRING FROM TSD_ARU_TYYP T JOIN TSD_L1_KOOD L ON "
                           "L.TSD_ARU_TYYP_ID = T.TSD_ARU_TYYP_ID WHERE L.TULULIIK_KOOD = '10' ORDER BY "
                           "T.KASUTUSEL_ALATES DESC"));
        filters << testsupport::selectColumn(m_common,
            QStringLiteral(
                "SELECT DISTINCT S.TTLS_VOLAKONTO FROM TOOTASU_LIIGID_SISE S JOIN TOOTASU_LIIGID_TSD T ON "
                "T.TOOTASU_LIIGID_TSD_KOOD = S.TOOTASU_LIIGID_TSD_KOOD WHERE T.TSD_ARU_VALJAMAKSE_LIIK = "
                "'10' AND S.TTLS_VOLAKONTO IS NOT NULL"));
        // Columns that are NULL or empty arrive as empty strings, and a null QString compares
        // equal to those. Removing them keeps stray semicolons out of the filter, and when nothing
        // is left the result is empty, which payroll takes as a sign to skip the annex.
        filters.removeAll(QString());
        return filters.join(QLatin1Char(';'));
    }

    // The accounts whose debit less credit on a person's sub-account annex 1
    // reports as the tax-free income used in wages, and the TSD kinds of
    // pay whose orders give it.
    QString taxFreeUsedFilter()
    {
        QStringList filters = testsupport::selectColumn(m_common,
            QStringLiteral("SELECT FIRST 1 L.MVT_FORMULA FROM TSD_ARU_TYYP T JOIN TSD_L1_KOOD L ON "
                           "L.TSD_ARU_TYYP_ID = T.TSD_ARU_TYYP_ID WHERE L.TULULIIK_KOOD = '10' ORDER BY "
                           "T.KASUTUSEL_ALATES DESC"));
        filters << testsupport::selectColumn(m_common,
            QStringLiteral("SELECT DISTINCT TMV_MIN_KONTO FROM TOOTASU_LIIGID_TSD WHERE "
                           "TSD_ARU_VALJAMAKSE_LIIK = '10' AND TMV_MIN_KONTO IS NOT NULL"));
        // As with the wages filter, an empty result makes payroll leave out the comparison of
        // tax-free income.
        filters.removeAll(QString());
        return filters.join(QLatin1Char(';'));
    }
    QStringList wageTsdKinds()
    {
        // The same income kind as in the two filters above, so that the orders on one side and the
        // accounts on the other are chosen alike.
        return testsupport::selectColumn(m_common,
            QStringLiteral("SELECT TOOTASU_LIIGID_TSD_KOOD FROM TOOTASU_LIIGID_TSD WHERE "
                           "TSD_ARU_VALJAMAKSE_LIIK = '10'"));
    }

    // The day the company began keeping its pay in the program: the earliest
    // of its employees' pay opening balances, or none when it kept every
    // month's pay here from the start.
    QDate payKeptFrom()
    {
        // MIN over an empty table is NULL, which becomes an invalid date; payroll reads that as
        // every month being kept here.
        return rows(m_company, QStringLiteral("SELECT MIN(ALGSALDO_KUUP) FROM ISIKU_ALGSALDOD"))
            .value(0)
            .value(0)
            .toDate();
    }

    void payroll()
    {
        // Filters, kinds and the first day are the same for all months, so they are read once
        // ahead of the loop.
        const QString wagesPaid = wagesPaidFilter();
        const QString taxFreeUsed = taxFreeUsedFilter();
        const QStringList taxFreeKinds = wageTsdKinds();
        const QDate keptFrom = payKeptFrom();
        for (const QDate &end : m_ends) {
            const QString month = monthName(end);
            // A month before that was brought in as history, booked as a
            // summary with no card or order to compare it with; only what
            // is owed at its end carries on.
            const bool kept = !keptFrom.isValid() || end >= keptFrom;
            const QString period = QStringLiteral("H.KANDE_KUUP BETWEEN %1 AND %2")
                                       .arg(sqlDate(monthStart(end)), sqlDate(end));
            const qint64 expense = cents(rows(m_company,
                QStringLiteral("SELECT %1 %2 AND R.KONTO_NR IN %3 AND %4")
                    .arg(QLatin1String(kDebitLessCredit), QLatin1String(kValidRows),
                        inList(m_chart.wageExpense), period))
                                             .value(0)
                                             .value(0));
            // A card books its gross on the last day of its period.
            const QString confirmedCards = QStringLiteral(
                "SELECT COALESCE(SUM(C.ARVESTATUD_VAL), 0) FROM PALGA_AK_HEAD C JOIN PALGA_PERIOODID P ON "
                "P.P_PER_ID = C.P_PER_ID WHERE C.STATE = 0 AND C.KINNITATUD IS NOT NULL AND "
                "COALESCE(C.P_PER_LOPP_ERI, P.P_PER_LOPP) ");
            // The shared text stops right after the card's date, which is its own end date when it
            // has one and otherwise that of its period. Here BETWEEN completes it for one month;
            // further down the same text is completed with <= for everything up to the month end.
            const qint64 gross = cents(rows(m_company,
                confirmedCards
                    + QStringLiteral("BETWEEN %1 AND %2").arg(sqlDate(monthStart(end)), sqlDate(end)))
                                           .value(0)
                                           .value(0));
            if (kept)
                add(QStringLiteral("wage expense = confirmed pay cards' gross"), month, expense, gross,
                    expense != gross ? entriesOf(m_company,
                        QStringLiteral("R.KONTO_NR IN %1 AND %2").arg(inList(m_chart.wageExpense), period))
                                     : QString());

            // The pay owed to the employees is what their confirmed cards
            // accrued less what the confirmed orders paid out and withheld
            // as the person's taxes; deductions stay until they are paid on.
            const qint64 owed = -cents(rows(m_company,
                QStringLiteral("SELECT %1 %2 AND R.KONTO_NR IN %3 AND H.KANDE_KUUP <= %4")
                    .arg(QLatin1String(kDebitLessCredit), QLatin1String(kValidRows),
                        inList(m_chart.netPayLiability), sqlDate(end)))
                                           .value(0)
                                           .value(0));
            // Accrual and payment are both summed from the beginning, as the liability they
            // explain is a balance. A card of 2000,00 against an order that paid out 1600,00 and
            // withheld 400,00 leaves nothing owed.
            const qint64 accrued
                = cents(rows(m_company, confirmedCards + QStringLiteral("<= %1").arg(sqlDate(end)))
                            .value(0)
                            .value(0));
            // Orders count by the day of payment, so pay for one month that is paid in the next
            // stays owed at the end of the first.
            const qint64 paidOut = cents(rows(m_company,
                QStringLiteral(
                    "SELECT COALESCE(SUM(COALESCE(O.VALJA_MAKSTA, 0) + COALESCE(O.KINNIPEETUD_MAKSUD, 0)), "
                    "0) FROM PALGAORDERI_HEAD O WHERE O.STATE = 0 AND O.KINNITATUD IS NOT NULL AND "
                    "O.MAKSE_KUUP <= %1")
                    .arg(sqlDate(end)))
                                             .value(0)
                                             .value(0));
            add(QStringLiteral("pay owed = confirmed cards less what confirmed pay orders paid"),
                QStringLiteral("%1 at %2")
                    .arg(m_chart.netPayLiability.join(QLatin1Char('+')), end.toString(Qt::ISODate)),
                owed, accrued - paidOut);

            // The comparisons below are left out for months brought in as history, but the pay
            // owed above has been recorded for them already, so this test has to stay after it.
            if (wagesPaid.isEmpty() || !kept) continue;
            // Reads the debits alone, not the balance, since the credits that accrue new pay on
            // the same accounts would cancel what was paid.
            const qint64 annex = cents(rows(m_company,
                QStringLiteral("SELECT COALESCE(SUM(R.D_SUM), 0) %1 AND %2 AND %3")
                    .arg(QLatin1String(kValidRows), period,
                        accountCondition(wagesPaid, QStringLiteral("R.KONTO_NR"))))
                                           .value(0)
                                           .value(0));
            // Chosen by the day of payment, to match the entries' dates on the other side:
            // December pay that is paid in January belongs to January.
            const qint64 orders = cents(rows(m_company,
                QStringLiteral(
                    "SELECT COALESCE(SUM(O.TASUD_KOKKU), 0) FROM PALGAORDERI_HEAD O WHERE O.STATE = 0 AND "
                    "O.KINNITATUD IS NOT NULL AND O.MAKSE_KUUP BETWEEN %1 AND %2")
                    .arg(sqlDate(monthStart(end)), sqlDate(end)))
                                            .value(0)
                                            .value(0));
            add(QStringLiteral("TSD annex 1 wages = pay orders' gross"), month, annex, orders,
                QStringLiteral("annex 1 reads the debits of %1").arg(wagesPaid));

            if (taxFreeUsed.isEmpty() || taxFreeKinds.isEmpty()) continue;
            // The annex is made by person, so rows without a sub-account are left out, and the
            // balance change is debit less credit.
            const qint64 annexTaxFree = cents(rows(m_company,
                QStringLiteral("SELECT %1 %2 AND %3 AND R.ALLKONTO_NR IS NOT NULL AND %4")
                    .arg(QLatin1String(kDebitLessCredit), QLatin1String(kValidRows), period,
                        accountCondition(taxFreeUsed, QStringLiteral("R.KONTO_NR"))))
                                                  .value(0)
                                                  .value(0));
            // Orders may have several tax rows each. The sum is over the tax rows themselves, so
            // joining the order to them does not count any amount twice.
            const qint64 ordersTaxFree = cents(rows(m_company,
                QStringLiteral("SELECT COALESCE(SUM(T.MAKSUVABA_TULU), 0) FROM PALGAORDERI_HEAD O JOIN "
                               "PALGAORDERI_TASUD_TSD T ON T.PALGAORDERI_HEAD_ID = O.PALGAORDERI_HEAD_ID "
                               "WHERE O.STATE = "
                               "0 AND O.KINNITATUD IS NOT NULL AND O.MAKSE_KUUP BETWEEN %1 AND %2 AND "
                               "T.TOOTASU_LIIGID_TSD_KOOD IN %3")
                    .arg(sqlDate(monthStart(end)), sqlDate(end), inList(taxFreeKinds)))
                                                   .value(0)
                                                   .value(0));
            add(QStringLiteral("TSD annex 1 tax-free income = pay orders' tax-free income"), month,
                annexTaxFree, ordersTaxFree,
                QStringLiteral("annex 1 reads the persons' balance change of %1").arg(taxFreeUsed));
        }
    }

    // --- fixed assets

    void assets()
    {
        // Each asset's accounts: its own, else its group's. What it holds
        // on the depreciation account is what was taken over with it and
        // what the program has computed since.
        const Rows held = rows(m_company,
            QStringLiteral(
                "SELECT P.PV_ID, TRIM(COALESCE(P.PV_AKTIVAKONTO, G.PV_AKTIVAKONTO)), "
                "TRIM(COALESCE(P.PV_KONTRAAKTIVAKONTO, G.PV_KONTRAAKTIVAKONTO)), P.PV_NIMI FROM POHIVARA P "
                "JOIN POHIVARA_GRUPP G ON G.PV_GRUPP_KOOD = P.PV_GR_KOOD ORDER BY P.PV_ID"));
        if (held.isEmpty()) return;
        QStringList costAccounts, depreciationAccounts;
        // Gathers each account once, as many assets share one. An asset for which neither it nor
        // its group names an account adds nothing to the list, so that empty key is never
        // compared.
        for (const QVariantList &a : held) {
            if (!a[1].toString().isEmpty() && !costAccounts.contains(a[1].toString()))
                costAccounts << a[1].toString();
            if (!a[2].toString().isEmpty() && !depreciationAccounts.contains(a[2].toString()))
                depreciationAccounts << a[2].toString();
        }
        for (const QDate &end : m_ends) {
            QMap<QString, qint64> cost, depreciation;
            for (const QVariantList &a : held) {
                // PV_SUMMAD gives the asset's state on the month end. The first column read is the
                // cost, the second the depreciation taken over and computed together, and the
                // other two tell whether the asset has left the books by then.
                const Rows s = rows(m_company,
                    QStringLiteral(
                        "SELECT SOETUSMAKSUMUS_K, COALESCE(AMORT_SOETUSEKS_K, 0) + "
                        "COALESCE(ARV_AMORT_RAHA_K, 0), "
                        "ARVEL_KUNI, (SELECT COUNT(*) FROM "
                        "PV_AKT_HEAD A WHERE A.PV_ID = %1 AND A.DELETED IS NULL AND A.PV_AKTI_LIIK = 3 AND "
                        "A.DOK_KUUP <= %2) FROM PV_SUMMAD(%1, %2, NULL, 1, 'EUR')")
                        .arg(a[0].toInt())
                        .arg(sqlDate(end)));
                if (s.isEmpty()) continue;
                // Either sign is enough: an undeleted act of kind 3 dated up to the month end, or
                // a last day in the books that is not later than it.
                const bool writtenOff = s[0][3].toInt() > 0 || (s[0][2].isValid() && s[0][2].toDate() <= end);
                // A written-off asset must not add to the register's sums, as its cost is expected
                // to be gone from the accounts. It gets an identity of its own instead.
                if (writtenOff) {
                    writtenOffAsset(a, end);
                    continue;
                }
                cost[a[1].toString()] += cents(s[0][0]);
                depreciation[a[2].toString()] += cents(s[0][1]);
            }
            // Goes through the accounts found in the register rather than the map, so an account
            // whose assets are all written off is still compared, with 0 from value. Depreciation
            // stands in credit, hence the sign -1: a balance of -300,00 becomes 300,00 and can
            // meet the register's positive figure.
            const auto compare = [&](const QString &family, const QStringList &accounts,
                                     const QMap<QString, qint64> &reg, int sign) {
                for (const QString &account : accounts) {
                    const qint64 books = sign
                        * cents(rows(m_company,
                            QStringLiteral("SELECT %1 %2 AND R.KONTO_NR = '%3' AND H.KANDE_KUUP <= %4")
                                .arg(QLatin1String(kDebitLessCredit), QLatin1String(kValidRows), account,
                                    sqlDate(end)))
                                    .value(0)
                                    .value(0));
                    add(family, QStringLiteral("%1 at %2").arg(account, end.toString(Qt::ISODate)), books,
                        reg.value(account));
                }
            };
            compare(QStringLiteral("asset account = register's cost"), costAccounts, cost, 1);
            compare(QStringLiteral("depreciation account = register's accumulated depreciation"),
                depreciationAccounts, depreciation, -1);
        }
    }

    // What a written-off asset's sub-accounts hold on its accounts.
    void writtenOffAsset(const QVariantList &asset, const QDate &end)
    {
        // Its rows: those on its sub-account (its own or a component's), and
        // those its acts posted, should they name none.
        const QString own = QStringLiteral(
            "(R.ALLKONTO_NR IN (SELECT ALLKONTO_NUMBER FROM POHIVARA WHERE PV_ID = %1 UNION SELECT "
            "ALLKONTO_NUMBER FROM POHIVARA_KOMPONENT WHERE PV_ID = %1) OR R.HEAD_ID IN (SELECT KANDE_HEAD_ID "
            "FROM "
            "PV_AKT_HEAD WHERE PV_ID = %1 AND DELETED IS NULL))")
                                .arg(asset[0].toInt());
        qint64 left = 0;
        QString detail;
        // One row for each of the asset's accounts. The balances are added without their sign,
        // because 100,00 left on the cost account and -100,00 on the depreciation account would
        // otherwise pass as 0; here they make 200,00.
        for (const QVariantList &r : rows(m_company,
                 QStringLiteral("SELECT R.KONTO_NR, %1 %2 AND R.KONTO_NR IN %3 AND %4 AND H.KANDE_KUUP <= %5 "
                                "GROUP BY 1")
                     .arg(QLatin1String(kDebitLessCredit), QLatin1String(kValidRows),
                         inList({ asset[1].toString(), asset[2].toString() }), own, sqlDate(end)))) {
            const qint64 c = cents(r[1]);
            left += c < 0 ? -c : c;
            if (c) detail += QStringLiteral("%1 %2; ").arg(r[0].toString().trimmed(), money(c));
        }
        add(QStringLiteral("a written-off asset leaves nothing on its accounts"),
            QStringLiteral("%1 at %2").arg(asset[3].toString().trimmed(), end.toString(Qt::ISODate)), left, 0,
            detail);
    }

    // --- the statements

    const TCalcAruMasterRida *rowOf(TCalcAruanne &statement, const char *text)
    {
        // The text of the row is the only key, compared without regard to case or outer spaces.
        // The first match wins, and the caller gets nullptr when there is none.
        for (int i = 0; i < statement.RowCount(); ++i)
            if (statement.CalcRow(i)->ReaString.trimmed().compare(
                    QString::fromUtf8(text), Qt::CaseInsensitive)
                == 0)
                return statement.CalcRow(i);
        return nullptr;
    }

    void statements()
    {
        // Finds a statement by its name, the lowest id if several share it. An id of 0 means there
        // is none, and the loop below then does not try to compute it.
        const auto idOf = [&](const char *name) {
            const Rows r = rows(m_common,
                QStringLiteral("SELECT FIRST 1 ARU_ID FROM ARU_TIITEL WHERE ARU_NIMI = '%1' ORDER BY ARU_ID")
                    .arg(QString::fromUtf8(name)));
            return r.isEmpty() ? 0 : r[0][0].toInt();
        };
        const int balanceId = idOf("Bilanss"), incomeId = idOf("Kasumiaruanne");
        for (const QDate &end : m_ends) {
            const QString at = end.toString(Qt::ISODate);
            // Both statements run from the first of January, so the result of the year in the
            // balance sheet and that in the income statement cover the same time.
            const QDate start(end.year(), 1, 1);
            QString why;
            TCalcAruanne *balance = balanceId ? computed(balanceId, start, end, why) : nullptr;
            TCalcAruanne *income = incomeId ? computed(incomeId, start, end, why) : nullptr;
            // When either statement is missing or fails, the month is recorded as 1 against 0 with
            // the reason, and neither comparison below can be made.
            if (!balance || !income) {
                add(QStringLiteral("the balance sheet balances"), at, 1, 0,
                    why.isEmpty() ? QStringLiteral("no \"Bilanss\" or \"Kasumiaruanne\"") : why);
                continue;
            }
            // A row that was not found counts as 0, so the callers add a detail that says which
            // kind of row is missing.
            const auto sum = [](const TCalcAruMasterRida *row) {
                return row ? std::llround(row->Container.Sums[0] * 100) : 0;
            };
            const TCalcAruMasterRida *assets = rowOf(*balance, "VARAD KOKKU");
            const TCalcAruMasterRida *claims = rowOf(*balance, "KOHUSTISED JA OMAKAPITAL KOKKU");
            add(QStringLiteral("the balance sheet balances"), at, sum(assets), sum(claims),
                assets && claims ? QString() : QStringLiteral("the statement has no row of its totals"));
            const TCalcAruMasterRida *profit = rowOf(*balance, "Aruandeaasta kasum (kahjum)");
            const TCalcAruMasterRida *result = rowOf(*income, "Aruandeaasta kasum (kahjum)");
            add(QStringLiteral("the balance sheet's result = the income statement's"), at, sum(profit),
                sum(result),
                profit && result ? QString() : QStringLiteral("a statement has no row of the year's result"));
        }
    }

    // Both databases belong to the caller of BooksAgree.
    db::Database &m_company;
    db::Database &m_common;
    QList<QDate> m_ends;
    Chart m_chart;
    QList<Identity> m_out;
    // Owns the computed statements by statement and period. Nothing is removed while the Checker
    // lives, and the row pointers in KmdLine and in the annex rules' input depend on that.
    std::map<QString, std::unique_ptr<TCalcAruanne>> m_statements;
};

} // namespace

QString Identity::text() const
{
    QString t = family;
    if (!subject.isEmpty()) t += QStringLiteral(" [") + subject + QLatin1Char(']');
    // Counts and amounts are both plain integers, and the ending of the family tells them apart: 3
    // against 0 prints as "3 / 0" for rows and as "0,03 / 0,00" for money.
    const bool count = family.endsWith(QLatin1String("(rows)"));
    t += count ? QStringLiteral(": %1 / %2").arg(left).arg(right)
               : QStringLiteral(": %1 / %2").arg(money(left), money(right));
    if (!detail.isEmpty()) t += QStringLiteral(" -- ") + detail;
    return t;
}

// Works with a new Checker each time, so statements kept from an earlier call are not reused and
// changes made to the books in between are seen.
QList<Identity> BooksAgree(db::Database &company, db::Database &common, const QList<QDate> &monthEnds,
    const Chart &chart, Parts parts)
{
    return Checker(company, common, monthEnds, chart).run(parts);
}

// Takes whole months, whatever the days given: from 15.01.2024 to 10.03.2024 it returns 31.01,
// 29.02 and 31.03, the last of which lies after the end asked for. When the first date is in a
// later month than the last, the list is empty.
QList<QDate> MonthEnds(const QDate &first, const QDate &last)
{
    QList<QDate> ends;
    // Counting from the first of the month keeps addMonths exact, as a day such as the 31st would
    // be cut to fit a shorter month and stay cut.
    for (QDate m(first.year(), first.month(), 1); m <= last; m = m.addMonths(1))
        ends << m.addMonths(1).addDays(-1);
    return ends;
}

} // namespace booksagree
