// The demo company's two designed stock reports, stored as the demo stores
// them and read back, run on document rows of our own, level by level,
// against the sums the database gives for the same rows by a plain GROUP BY
// written here; and the stock report printed, one band per level, master to
// detail.

#include "common/shell/pdfexport.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/report/report.h"
#include "programs/tolvar-admin/demodesignedreports.h"
#include "tests/support/installation/companysuite.h"
#include "warehouse/reports/designed/aruanne.h"
#include "warehouse/reports/designed/laduprintbase.h"
#include "warehouse/reports/designed/larudata.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace designedtruth
{
namespace
{

const QDate kStart(2026, 3, 1);
const QDate kEnd(2026, 3, 31);

// One document of one row. Warehouses: 1 Põhiladu, 2 Tartu ladu, 3 Pärnu
// ladu (nothing moves there); 0 none.
const struct {
    const char *kind;
    QDate date;
    int partner; // 0 none
    int from, to;
    int state; // 0 confirmed, 1 an older version
    bool movesStock;
    const char *article;
    double quantity, costIn, costOut, total;
} kMoves[] = {
    // What the warehouses held before the period.
    { "OST", QDate(2026, 1, 10), 201, 0, 1, 0, true, "PRUSS", 100, 2.00, 0, 200 },
    { "OST", QDate(2026, 1, 10), 201, 0, 1, 0, true, "LAUD", 50, 8.00, 0, 400 },
    { "OST", QDate(2026, 1, 12), 201, 0, 1, 0, true, "TRELL", 5, 90.00, 0, 450 },
    { "OST", QDate(2026, 1, 12), 201, 0, 2, 0, true, "PRUSS", 40, 2.10, 0, 84 },
    // An article of no group, all of it sold before the period.
    { "OST", QDate(2026, 1, 15), 201, 0, 1, 0, true, "NAEL", 10, 1.00, 0, 10 },
    { "MYYK", QDate(2026, 2, 3), 102, 1, 0, 0, true, "NAEL", 10, 0, 10.00, 25 },
    // Sold before the period: stock, not sales.
    { "MYYK", QDate(2026, 2, 20), 102, 1, 0, 0, true, "PRUSS", 3, 0, 6.00, 9 },
    // The period: a transfer, sales on the three sales kinds, goods issued
    // for the shop's own use, a merged invoice that moves no stock and an
    // older version of a sale.
    { "LIIK", QDate(2026, 3, 2), 0, 1, 2, 0, true, "PRUSS", 30, 2.00, 60.00, 0 },
    { "MYYK", QDate(2026, 3, 5), 101, 1, 0, 0, true, "PRUSS", 20, 0, 40.00, 60 },
    { "MYYK", QDate(2026, 3, 5), 101, 1, 0, 0, true, "TEENUS", 2, 0, 0, 100 },
    { "SAATL", QDate(2026, 3, 9), 102, 2, 0, 0, true, "PRUSS", 5, 0, 10.50, 17.50 },
    { "MYYKTARNE", QDate(2026, 3, 12), 102, 1, 0, 0, true, "TRELL", 1, 0, 90.00, 150 },
    { "MYYK", QDate(2026, 3, 20), 101, 2, 0, 0, true, "PRUSS", 4, 0, 8.40, 14 },
    { "VALJ", QDate(2026, 3, 15), 0, 1, 0, 0, true, "LAUD", 2, 0, 16.00, 0 },
    { "KOONDARVE", QDate(2026, 3, 25), 102, 2, 0, 0, false, "PRUSS", 5, 0, 0, 17.50 },
    { "MYYK", QDate(2026, 3, 18), 101, 1, 0, 1, true, "LAUD", 3, 0, 24.00, 45 },
    // After the period: neither stock at its end nor its sales.
    { "MYYK", QDate(2026, 4, 5), 101, 1, 0, 0, true, "LAUD", 5, 0, 40.00, 75 },
};

QString sqlDate(const QDate &d)
{
    return QStringLiteral("DATE '%1'").arg(d.toString(Qt::ISODate));
}

QString sqlId(int id)
{
    return id ? QString::number(id) : QStringLiteral("NULL");
}

// A level's rows as paths of codes from the outermost level down, each with
// its two sums.
using Tree = std::map<QStringList, std::pair<double, double>>;

std::string describe(const Tree &tree)
{
    std::string out;
    for (const auto &[path, sums] : tree)
        out += path.join(QLatin1Char('/')).toStdString() + ": " + std::to_string(sums.first) + ", "
            + std::to_string(sums.second) + "\n";
    return out;
}

void expectSameTree(const Tree &shown, const Tree &truth)
{
    bool same = shown.size() == truth.size();
    for (auto s = shown.begin(), t = truth.begin(); same && s != shown.end(); ++s, ++t)
        same = s->first == t->first && std::abs(s->second.first - t->second.first) < 0.00005
            && std::abs(s->second.second - t->second.second) < 0.00005;
    EXPECT_TRUE(same) << "the report shows\n" << describe(shown) << "the rows give\n" << describe(truth);
}

QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool havePoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

} // namespace

class DesignedTruth : public companytest::CompanySuite<DesignedTruth>
{
public:
    static void makeCompanies()
    {
        QStringList seed {
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Põhiladu')",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (2, 'Tartu ladu')",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (3, 'Pärnu ladu')",
            "INSERT INTO ART_GRUPP (ART_G_ID, NIMI) VALUES (1, 'Puit')",
            "INSERT INTO ART_GRUPP (ART_G_ID, NIMI) VALUES (2, 'Tööriistad')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ART_G_ID) VALUES ('PRUSS', 'Prussid', "
            "'jm', 1, 1)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ART_G_ID) VALUES ('LAUD', 'Höövellaud', "
            "'jm', 1, 1)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ART_G_ID) VALUES ('TRELL', 'Akutrell', "
            "'tk', 1, 2)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD) VALUES ('NAEL', 'Naelad', 'kg', 1)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ART_G_ID) VALUES ('TEENUS', "
            "'Paigaldus', 'h', 0, 2)",
            "INSERT INTO PARTNER (PART_ID, NIMI, FULL_NAME) VALUES (101, 'Kask', 'Kask OÜ')",
            "INSERT INTO PARTNER (PART_ID, NIMI, FULL_NAME) VALUES (102, 'Tamm', 'Tamm AS')",
            "INSERT INTO PARTNER (PART_ID, NIMI, FULL_NAME) VALUES (201, 'Saeveski', 'Saeveski OÜ')",
        };
        int head = 0;
        for (const auto &m : kMoves) {
            ++head;
            const QString kind = QString::fromLatin1(m.kind);
            seed << QStringLiteral(
                "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, "
                "STATE, "
                "DOK_KUUP, PART_ID, LAHTE_LADU, SIHT_LADU, DOK_TEG_NIMI, DOK_TEG_NR, VAL_KOOD, PVAL_KOOD, "
                "MUUDAB_LADU) VALUES (%1, %1, 'LADU', '%2', 1, %3, %4, %5, %6, %7, '%2', 'D-%1', 'EUR', "
                "'EUR', "
                "%8)")
                        .arg(head)
                        .arg(kind)
                        .arg(m.state)
                        .arg(sqlDate(m.date), sqlId(m.partner), sqlId(m.from), sqlId(m.to))
                        .arg(m.movesStock ? 1 : 0);
            seed << QStringLiteral(
                "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, DOK_TYYP_KOOD, "
                "TEH_LIIK_KOOD, DOK_KUUP, PART_ID, LAHTE_LADU, SIHT_LADU, STATE, MUUDAB_LADU, KOGUS, "
                "SOETUS_SISSE, SOETUS_VALJA, KOKKU, PVAL_KOOD) VALUES (%1, %1, 1, '%2', 'LADU', '%3', %4, "
                "%5, "
                "%6, %7, %8, %9, %10, %11, %12, %13, 'EUR')")
                        .arg(head)
                        .arg(QLatin1String(m.article), kind, sqlDate(m.date), sqlId(m.partner), sqlId(m.from),
                            sqlId(m.to))
                        .arg(m.state)
                        .arg(m.movesStock ? 1 : 0)
                        .arg(m.quantity)
                        .arg(m.costIn ? QString::number(m.costIn) : QStringLiteral("NULL"))
                        .arg(m.costOut ? QString::number(m.costOut) : QStringLiteral("NULL"))
                        .arg(m.total);
        }
        addCompany({ .code = QStringLiteral("DRDT"),
            .file = QStringLiteral("designedtruth.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1"),
            .seed = seed });
    }

protected:
    // A description as the demo's filler stores it in the company's L_ARU
    // (stored once, the first time one is asked for), read back.
    std::unique_ptr<LaoAruanne> stored(const QString &name)
    {
        if (value(QStringLiteral("SELECT COUNT(*) FROM L_ARU")).toInt() == 0) {
            db::Transaction t(&dm->dbFirma);
            db::TransactionScope scope(t);
            admin::fillDemoDesignedReports(t);
            scope.commit();
        }
        const auto found = rows(
            QStringLiteral("SELECT ARU_BIN, ARU_TIITEL FROM L_ARU WHERE ARU_TYYP = 2 AND ARU_NIMI = '%1'")
                .arg(name));
        if (found.size() != 1) {
            ADD_FAILURE() << found.size() << " stock reports named " << name.toStdString();
            return nullptr;
        }
        auto report = std::make_unique<LaoAruanne>();
        report->LoadFromBytes(found[0][0].toByteArray());
        EXPECT_EQ(report->Header->Title, found[0][1].toString());
        return report;
    }

    // Runs the description for the period, with the warehouse parameter
    // when one is given.
    std::unique_ptr<LaoAruanne> run(std::unique_ptr<LaoAruanne> report, const QString &warehouse = QString())
    {
        auto params = MakeAruParamList(LaoAruParamDefs());
        if (!warehouse.isEmpty()) params->FindObject(QStringLiteral("LADU"))->SetText(warehouse);
        report->Prepare(std::make_unique<TdmLaruData>(*dm), rtl::toDateTime(kStart), rtl::toDateTime(kEnd),
            std::move(params), QStringLiteral("EUR"));
        return report;
    }

    // Every row of every level as the report shows it: each row of a level
    // with the rows the next level shows under it.
    static Tree shown(LaoAruanne &report)
    {
        Tree tree;
        std::function<void(size_t, const QStringList &)> walk = [&](size_t level, const QStringList &above) {
            db::Query &q = *report.Levels.at(level);
            for (q.First(); !q.Eof(); q.Next()) {
                const QStringList path
                    = above + QStringList { q.FieldByName(QStringLiteral("KOOD"))->AsString().trimmed() };
                tree[path] = { q.FieldByName(QStringLiteral("SUM0"))->AsFloat(),
                    q.FieldByName(QStringLiteral("SUM1"))->AsFloat() };
                if (level + 1 < report.Levels.size()) walk(level + 1, path);
            }
        };
        walk(0, {});
        return tree;
    }

    // The rows of a statement whose leading columns are the codes and whose
    // last two are the sums, level by level from one column to depth; a row
    // whose sums are both zero is not shown, nor anything under it.
    Tree truth(const std::function<QString(int depth)> &sql, int depth) const
    {
        Tree tree;
        for (int d = 1; d <= depth; ++d)
            for (const QVariantList &row : rows(sql(d))) {
                QStringList path;
                for (int i = 0; i < d; ++i)
                    path << row.at(i).toString().trimmed();
                const double first = row.at(d).toDouble(), second = row.at(d + 1).toDouble();
                if (std::abs(first) < 0.00005 && std::abs(second) < 0.00005) continue;
                if (d > 1 && !tree.count(path.mid(0, d - 1))) continue;
                tree[path] = { first, second };
            }
        return tree;
    }

    // What is in stock at the end of the period, by group, warehouse and
    // article: every row counted once for the warehouse it enters and once
    // for the one it leaves.
    static QString stockSql(int depth, int warehouse)
    {
        const QStringList keys { QStringLiteral("COALESCE(A.ART_G_ID, -1)"), QStringLiteral("M.LADU"),
            QStringLiteral("R.ART_ID") };
        const QString codes = keys.mid(0, depth).join(QStringLiteral(", "));
        return QStringLiteral("SELECT ") + codes
            + QStringLiteral(
                ", SUM(M.SUUND * R.KOGUS), SUM(IIF(M.SUUND = 1, COALESCE(R.KOKKU, 0), "
                "-COALESCE(R.SOETUS_VALJA, 0))) FROM L_DOK_READ R JOIN ARTIKKEL A ON A.ART_ID = R.ART_ID "
                "JOIN (SELECT L_DOK_READ_ID, SIHT_LADU AS LADU, 1 AS SUUND FROM L_DOK_READ UNION ALL "
                "SELECT L_DOK_READ_ID, LAHTE_LADU, -1 FROM L_DOK_READ) M ON M.L_DOK_READ_ID = "
                "R.L_DOK_READ_ID "
                "AND M.LADU IS NOT NULL WHERE R.STATE IN (0, 4) AND R.MUUDAB_LADU = 1 AND A.LADUSTATUD = 1 "
                "AND R.DOK_KUUP <= ")
            + sqlDate(kEnd) + (warehouse ? QStringLiteral(" AND M.LADU = %1").arg(warehouse) : QString())
            + QStringLiteral(" GROUP BY ") + codes;
    }

    // What went out to customers in the period on the sales kinds of the
    // documents, by customer and document.
    static QString salesSql(int depth, int warehouse)
    {
        const QStringList keys { QStringLiteral("COALESCE(R.PART_ID, -1)"),
            QStringLiteral("R.L_DOK_HEAD_ID") };
        const QString codes = keys.mid(0, depth).join(QStringLiteral(", "));
        return QStringLiteral("SELECT ") + codes
            + QStringLiteral(
                ", SUM(R.KOGUS), SUM(R.KOKKU) FROM L_DOK_READ R JOIN L_DOK_HEAD H ON H.L_DOK_HEAD_ID = "
                "R.L_DOK_HEAD_ID WHERE R.STATE IN (0, 4) AND R.MUUDAB_LADU = 1 AND H.TEH_LIIK_KOOD IN "
                "('MYYK', "
                "'MYYKTARNE', 'SAATL') AND R.LAHTE_LADU IS NOT NULL AND R.DOK_KUUP BETWEEN ")
            + sqlDate(kStart) + QStringLiteral(" AND ") + sqlDate(kEnd)
            + (warehouse ? QStringLiteral(" AND R.LAHTE_LADU = %1").arg(warehouse) : QString())
            + QStringLiteral(" GROUP BY ") + codes;
    }
};

TEST_F(DesignedTruth, EveryLevelSumsWhatAGroupByOfTheSameRowsGives)
{
    const struct {
        const char *name;
        const char *report; // its name in L_ARU
        QString (*sql)(int, int);
        int warehouse; // 0: the parameter left empty
    } cases[] = {
        { "stock", "Laoseis gruppide ja ladude kaupa", stockSql, 0 },
        { "stock in one warehouse", "Laoseis gruppide ja ladude kaupa", stockSql, 1 },
        { "sales", "Müük partnerite ja dokumentide kaupa", salesSql, 0 },
        { "sales from one warehouse", "Müük partnerite ja dokumentide kaupa", salesSql, 2 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto description = stored(QString::fromUtf8(c.report));
        ASSERT_TRUE(description);
        auto report = run(std::move(description), c.warehouse ? QString::number(c.warehouse) : QString());
        const int depth = int(report->Levels.size());
        ASSERT_EQ(depth, int(report->Groups.size()));
        const Tree truth = this->truth([&](int d) { return c.sql(d, c.warehouse); }, depth);
        // The rows must reach the innermost level, else the levels prove little.
        ASSERT_TRUE(std::any_of(truth.begin(), truth.end(), [&](const auto &n) {
            return n.first.size() == depth;
        })) << describe(truth);
        expectSameTree(shown(*report), truth);
    }
}

TEST_F(DesignedTruth, TheStockReportPrintsOneBandPerLevelUnderItsMaster)
{
    if (!havePoppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    auto description = stored(QStringLiteral("Laoseis gruppide ja ladude kaupa"));
    ASSERT_TRUE(description);
    auto report = run(std::move(description));
    TfmLBaasQReport form;
    report->FillAruPrint(form);
    EXPECT_EQ(form.LastLevel(), 2);
    for (int level = 0; level < 3; ++level)
        EXPECT_TRUE(form.GetGroupBand(level)) << level;
    EXPECT_FALSE(form.GetGroupBand(3));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("laoseis.pdf"));
    TMyQrPdfExportFilter filter(pdf);
    ASSERT_TRUE(form.QuickRep1->ExportToFilter(filter));
    QStringList lines;
    for (const QString &line : pdfText(pdf).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty()) lines << line.simplified();
    // A row's code and name, then its quantity and value however many
    // decimals the sums print with.
    const auto row = [](const char *codeAndName, double quantity, double value) {
        const auto number = [](double v) {
            return QRegularExpression::escape(QString::number(v).replace(QLatin1Char('.'), QLatin1Char(',')))
                + QStringLiteral("[0-9,]*");
        };
        return QRegularExpression::escape(QString::fromUtf8(codeAndName)) + QLatin1Char(' ')
            + number(quantity) + QLatin1Char(' ') + number(value);
    };
    // Group, warehouse, article, each under the row above it: the timber's
    // stock in both warehouses, then the tools', then the articles of no
    // group, which have nothing left.
    const QStringList wanted { QStringLiteral("Laoseis gruppide ja ladude kaupa.*"),
        row("1 Puit", 156, 543.1), row("1 Põhiladu", 95, 478), row("LAUD Höövellaud", 48, 384),
        row("PRUSS Prussid", 47, 94), row("2 Tartu ladu", 61, 65.1), row("PRUSS Prussid", 61, 65.1),
        row("2 Tööriistad", 4, 360), row("1 Põhiladu", 4, 360), row("TRELL Akutrell", 4, 360) };
    qsizetype at = 0;
    for (const QString &pattern : wanted) {
        const QRegularExpression re(QStringLiteral("^") + pattern + QStringLiteral("$"));
        while (at < lines.size() && !re.match(lines.at(at)).hasMatch())
            ++at;
        ASSERT_LT(at, lines.size()) << "no line " << pattern.toStdString() << " in order in\n"
                                    << lines.join(QLatin1Char('\n')).toStdString();
        ++at;
    }
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(QLatin1String("Naelad"))) << "a row of nothing in stock printed";
}

} // namespace designedtruth
