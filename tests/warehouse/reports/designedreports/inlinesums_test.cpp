// The level queries sum the stock movement and the currency conversion in
// the statement itself; the same reports written with the per-row PSQL
// calls must give the same rows and the same sums to the last decimal. Both
// texts run on one company's rows that reach every branch: both directions,
// rows of no store, each part of time, an empty quantity, amounts in
// another currency, older versions, an article of no group, one whose
// group is gone and one that is not stocked.

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "programs/tolvar-admin/demodesignedreports.h"
#include "tests/support/installation/companysuite.h"
#include "warehouse/reports/designed/aruanne.h"
#include "warehouse/reports/designed/larudata.h"

#include <QDate>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace inlinesums
{
namespace
{

// March 2026 is the reported period, and kRows puts dates on and just past its edges: 1 March and
// 31 March fall on its first and last day, 1 April is the day after. Moving either date shifts
// which rows count as before, inside or after the period.
const QDate kStart(2026, 3, 1);
const QDate kEnd(2026, 3, 31);

// Each entry becomes one document head and one line with the same id. The text "NULL" goes into
// the SQL unquoted as a real null, so a row without a source is a receipt, one without a target an
// issue, and one with both a transfer. An empty currency and a partner of 0 also turn into null.
// The kroon amounts are partly even and partly not: at the fixed rate of 15.6466, 1564.66 EEK is
// 100 EUR, while 55.55 EEK has no short euro value, so a difference in rounding can show.
const struct {
    const char *date;
    const char *from; // store or NULL
    const char *to;
    const char *article;
    const char *quantity;
    const char *total;
    const char *cost;
    const char *currency;
    int state;
    int partner;
} kRows[] = {
    { "2026-01-10", "NULL", "1", "PRUSS", "100", "200.1234", "200", "EUR", 0, 201 },
    { "2026-01-11", "NULL", "2", "LAUD", "7.3333", "55.55", "50", "EEK", 0, 201 },
    { "2010-06-01", "NULL", "1", "LAUD", "10", "1564.66", "100", "EEK", 0, 201 },
    { "2010-06-01", "NULL", "2", "TRELL", "3", "90", "80", "EUR", 0, 201 },
    { "2026-03-01", "1", "2", "PRUSS", "30", "60", "60", "EUR", 0, 0 },
    { "2026-03-05", "1", "NULL", "PRUSS", "20.5", "61.5", "41", "EUR", 0, 101 },
    { "2026-03-15", "2", "NULL", "LAUD", "2", "31.3", "16", "EEK", 0, 102 },
    { "2026-03-20", "2", "NULL", "TRELL", "NULL", "10", "NULL", "EUR", 0, 101 },
    { "2026-03-31", "1", "NULL", "LAUD", "1", "12.005", "8", "EUR", 4, 102 },
    { "2026-03-18", "1", "NULL", "LAUD", "3", "45", "24", "EUR", 1, 101 },
    { "2026-04-01", "2", "1", "PRUSS", "5", "10", "10", "EUR", 0, 0 },
    { "2026-04-05", "1", "NULL", "LAUD", "5", "75.3", "40", "", 0, 101 },
    { "2026-02-02", "NULL", "1", "KRUVI", "50", "5", "5", "EUR", 0, 201 },
    { "2026-03-10", "1", "NULL", "KRUVI", "8", "2", "0.8", "EUR", 0, 101 },
    { "2026-03-12", "NULL", "2", "TEENUS", "1", "30", "30", "EUR", 0, 201 },
};

// Every field of every row of every level, each row followed by the rows
// the next level shows under it.
QStringList walk(LaoAruanne &report)
{
    QStringList out;
    // A std::function, because the lambda has to call itself by name for the next level. The text
    // of the row above is carried down as a prefix, so an inner row listed under the wrong parent
    // gives a different line even when its own fields are equal.
    std::function<void(size_t, const QString &)> level = [&](size_t k, const QString &above) {
        db::Query &q = *report.Levels.at(k);
        // The inner query is read from its first row again under each outer row. Nothing is passed
        // to it here, so the walk relies on the report's own link between the levels to narrow it
        // to the current outer row.
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList fields;
            for (int i = 0; i < q.FieldCount(); ++i)
                fields << q.Fields(i)->FieldName() + QLatin1Char('=') + q.Fields(i)->AsString();
            const QString row = above + QLatin1Char('/') + fields.join(QLatin1Char(' '));
            out << row;
            // The next level is read before Next() moves this one on, while the outer query still
            // stands on the row just written. The innermost level has no level below it and ends
            // the recursion.
            if (k + 1 < report.Levels.size()) level(k + 1, row);
        }
    };
    level(0, {});
    return out;
}

} // namespace

// One seeded company serves both tests. makeCompanies turns kRows into SQL, bothWays runs a report
// with and without the per-row calls, and expectSame compares the two lists of rows.
class InlineSums : public companytest::CompanySuite<InlineSums>
{
public:
    static void makeCompanies()
    {
        // Master rows come first and the documents from kRows are appended after them. TRELL
        // leaves out ART_G_ID, so its group is null, and TEENUS is the one article with LADUSTATUD
        // 0.
        QStringList seed {
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Põhiladu')",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (2, 'Tartu ladu')",
            "INSERT INTO ART_GRUPP (ART_G_ID, NIMI) VALUES (1, 'Puit')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ART_G_ID) VALUES ('PRUSS', 'Prussid', "
            "'jm', 1, 1)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ART_G_ID) VALUES ('LAUD', 'Laud', 'jm', "
            "1, "
            "1)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD) VALUES ('TRELL', 'Akutrell', 'tk', 1)",
            // Its group was deleted: the article still names it.
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ART_G_ID) VALUES ('KRUVI', 'Kruvid', "
            "'tk', 1, 9)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ART_G_ID) VALUES ('TEENUS', 'Paigaldus', "
            "'h', 0, 1)",
            "INSERT INTO PARTNER (PART_ID, NIMI, FULL_NAME) VALUES (101, 'Kask', 'Kask OÜ')",
            "INSERT INTO PARTNER (PART_ID, NIMI, FULL_NAME) VALUES (102, 'Tamm', 'Tamm AS')",
            "INSERT INTO PARTNER (PART_ID, NIMI, FULL_NAME) VALUES (201, 'Saeveski', 'Saeveski OÜ')",
        };
        // Counted up before use, so ids start at 1. The same number is the head's key, its DOK_NR
        // and the line's key, which ties line n to head n without a lookup.
        int id = 0;
        for (const auto &r : kRows) {
            ++id;
            // The quotes are added here and not in the statement, because '%1' around a missing
            // currency would store the text NULL instead of a null.
            const QString currency = *r.currency ? QStringLiteral("'%1'").arg(QLatin1String(r.currency))
                                                 : QStringLiteral("NULL");
            const QString partner = r.partner ? QString::number(r.partner) : QStringLiteral("NULL");
            // The first letter is enough to tell a store number from "NULL". From "1" to "NULL"
            // gives MYYK; a receipt from "NULL" to "1" and a transfer from "1" to "2" both give
            // OST.
            const QString kind = QLatin1String(*r.from != 'N' && *r.to == 'N' ? "MYYK" : "OST");
            // The arg() calls fill the lowest numbers left: the id takes both places of %1, then
            // come the kind as %2 and the state as %3, and the last call fills %4 to %8 in one
            // pass. The currency lands in both VAL_KOOD and PVAL_KOOD. Adding a column in the
            // middle means renumbering and reordering the calls together.
            seed << QStringLiteral(
                "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, "
                "TEH_LIIK_KOOD, VERSIOON, STATE, DOK_KUUP, PART_ID, LAHTE_LADU, SIHT_LADU, "
                "VAL_KOOD, PVAL_KOOD, MUUDAB_LADU) VALUES (%1, %1, 'LADU', '%2', 1, %3, "
                "DATE '%4', %5, %6, %7, %8, %8, 1)")
                        .arg(id)
                        .arg(kind)
                        .arg(r.state)
                        .arg(QLatin1String(r.date), partner, QLatin1String(r.from), QLatin1String(r.to),
                            currency);
            // Filled in the same way, with the state as %8 between two groups of texts. Qt reads
            // up to two digits after the percent sign, so %10 to %12 are not taken for %1.
            // Quantities and amounts are pasted as decimal texts, so 7.3333 does not pass through
            // a double on its way into the statement. The cost goes into SOETUS_SISSE and
            // SOETUS_VALJA alike.
            seed << QStringLiteral("INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, "
                                   "DOK_TYYP_KOOD, TEH_LIIK_KOOD, DOK_KUUP, PART_ID, LAHTE_LADU, SIHT_LADU, "
                                   "STATE, MUUDAB_LADU, KOGUS, KOKKU, SOETUS_SISSE, SOETUS_VALJA, PVAL_KOOD) "
                                   "VALUES (%1, %1, 1, '%2', 'LADU', '%3', DATE '%4', %5, %6, %7, %8, 1, %9, "
                                   "%10, %11, %11, %12)")
                        .arg(id)
                        .arg(QLatin1String(r.article), kind, QLatin1String(r.date), partner,
                            QLatin1String(r.from), QLatin1String(r.to))
                        .arg(r.state)
                        .arg(QLatin1String(r.quantity), QLatin1String(r.total), QLatin1String(r.cost),
                            currency);
        }
        addCompany({ .code = QStringLiteral("DRIS"),
            .file = QStringLiteral("inlinesums.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1"),
            .seed = seed });
    }

protected:
    // The report run over the period both ways; what it shows either way.
    std::pair<QStringList, QStringList> bothWays(const std::function<std::unique_ptr<LaoAruanne>()> &make,
        const QString &warehouse, const QString &currency)
    {
        std::pair<QStringList, QStringList> shown;
        for (bool calls : { true, false }) {
            // A fresh report for each pass, so nothing prepared or cached by the run with the
            // calls can reach the run without them. The flag is set before Prepare, and the
            // parameters are built anew because Prepare takes ownership of them.
            auto report = make();
            report->PerRowSumCalls = calls;
            auto params = MakeAruParamList(LaoAruParamDefs());
            // An empty warehouse leaves the LADU parameter as it was made, which is the case of a
            // report not limited to a store.
            if (!warehouse.isEmpty()) params->FindObject(QStringLiteral("LADU"))->SetText(warehouse);
            report->Prepare(std::make_unique<TdmLaruData>(*dm), rtl::toDateTime(kStart),
                rtl::toDateTime(kEnd), std::move(params), currency);
            (calls ? shown.first : shown.second) = walk(*report);
        }
        return shown;
    }

    void expectSame(const std::function<std::unique_ptr<LaoAruanne>()> &make, const QString &warehouse,
        const QString &currency)
    {
        SCOPED_TRACE(("store " + warehouse + ", in " + currency).toStdString());
        const auto [calls, inlined] = bothWays(make, warehouse, currency);
        // Two empty lists would compare equal, so the run with the calls has to show at least one
        // row before the comparison means anything.
        EXPECT_FALSE(calls.isEmpty());
        // The lists are compared in order and as text: a different sort order, field name or last
        // decimal fails as much as a missing row does.
        EXPECT_EQ(inlined, calls) << "with the calls:\n"
                                  << calls.join(QLatin1Char('\n')).toStdString() << "\ninline:\n"
                                  << inlined.join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(InlineSums, EveryDemoReportShowsWhatThePerRowCallsShow)
{
    {
        db::Transaction t(&dm->dbFirma);
        db::TransactionScope scope(t);
        // The demo reports are written and committed in a transaction of their own before L_ARU is
        // read for their descriptions.
        admin::fillDemoDesignedReports(t);
        scope.commit();
    }
    const auto stored = rows(QStringLiteral("SELECT ARU_BIN, ARU_NIMI FROM L_ARU WHERE ARU_TYYP = 2"));
    ASSERT_FALSE(stored.isEmpty());
    for (const QVariantList &row : stored) {
        SCOPED_TRACE(row[1].toString().toStdString());
        const QByteArray bytes = row[0].toByteArray();
        // The description is loaded from the stored bytes on each call, twice per comparison. The
        // three warehouses and two currencies give six comparisons, so twelve runs for one report.
        const auto make = [&] {
            auto report = std::make_unique<LaoAruanne>();
            report->LoadFromBytes(bytes);
            return report;
        };
        for (const char *warehouse : { "", "1", "2" })
            for (const char *currency : { "EUR", "EEK" })
                expectSame(make, QLatin1String(warehouse), QLatin1String(currency));
    }
}

// Levels by basis (2 article, 3 article group, 6 store, 17 batch) with
// formulas that use every part of time both ways, quantities and amounts;
// the levels under an article group also pick their rows by it, which the
// articles of no group or of a group that is gone must not escape.
TEST_F(InlineSums, LevelDefinitionsGiveTheSameRowsAndSums)
{
    // The five parts of time weigh 1, 10, 100, 1000 and 10000, incoming with plus and outgoing
    // with minus, so a quantity put into the wrong part changes the sum. An issue of 5 adds -50
    // where it counts as KOGUS_VALJA_PERIOODIL, but -500 as KOGUS_VALJA_LOPUKS.
    const QString everyQuantity = QStringLiteral(
        "KOGUS_SISSE_ALGUSEKS + KOGUS_SISSE_PERIOODIL * 10 + KOGUS_SISSE_LOPUKS * 100 + KOGUS_SISSE_ALGUSEST "
        "* 1000 + KOGUS_SISSE_LOPUST * 10000 - KOGUS_VALJA_ALGUSEKS - KOGUS_VALJA_PERIOODIL * 10 - "
        "KOGUS_VALJA_LOPUKS * 100 - KOGUS_VALJA_ALGUSEST * 1000 - KOGUS_VALJA_LOPUST * 10000");
    const QString amounts = QStringLiteral("KOKKU_SISSE_LOPUKS - KOKKU_VALJA_PERIOODIL + "
                                           "SOETUS_VALJA_VALJA_ALGUSEKS + SOETUS_SISSE_SISSE_LOPUST");
    const struct {
        const char *name;
        std::vector<int> bases;
        bool singleRows; // on the innermost level
        // The value goes to every level of the case. The last case sets it to 0, the others keep
        // 2.
        int articles = 2; // which articles the levels read
    } cases[] = {
        { "article", { 2 }, false },
        { "store, article", { 6, 2 }, false },
        { "article, store", { 2, 6 }, false },
        { "batch under store", { 6, 17 }, false },
        { "rows of each store", { 6, 2 }, true },
        { "article group, store, article", { 3, 6, 2 }, false },
        { "article group, article", { 3, 2 }, false },
        { "article group, rows", { 3, 2 }, true },
        { "every article by group", { 3, 2 }, false, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto make = [&] {
            // One level per entry in bases, outermost first, with two sums on each: the weighted
            // quantities and the amounts.
            auto report = std::make_unique<LaoAruanne>(int(c.bases.size()), 2);
            for (size_t i = 0; i < c.bases.size(); ++i) {
                auto &group = *report->Groups[i];
                group.Basis = c.bases[i];
                group.Articles = c.articles;
                group.Sums[0]->Formula = everyQuantity;
                group.Sums[1]->Formula = amounts;
            }
            // A level of single rows takes formulas over the row's own fields, without direction
            // or part of time, so both sums of the innermost level are replaced. The outer levels
            // keep the grouped formulas.
            if (c.singleRows) {
                auto &rows = *report->Groups.back();
                rows.SingleRows = true;
                rows.Sums[0]->Formula = QStringLiteral("KOGUS");
                rows.Sums[1]->Formula = QStringLiteral("KOKKU + SOETUS_VALJA");
            }
            return report;
        };
        for (const char *warehouse : { "", "2" })
            for (const char *currency : { "EUR", "EEK" })
                expectSame(make, QLatin1String(warehouse), QLatin1String(currency));
    }
}

} // namespace inlinesums
