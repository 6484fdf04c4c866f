// The queries of the return's cells, run on the seeded March 2017 journal
// and read back by column name.

#include "common/dbcore/taxregisters.h"
#include "common/declarations/tsdaru.h"
#include "tests/common/declarations/tsdsite.h"

#include <QVariantMap>
#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace tsdcells_test
{

const QDate kStart(2017, 3, 1), kEnd(2017, 3, 31);

class TsdCells : public tsdtest::TsdSite
{
protected:
    void opened() override
    {
        TsdSite::opened();
        aru = std::make_unique<TdmTsdAru>(*dm);
        aru->EsitusValuuta = QStringLiteral("EUR");
        dm->TaxRegisters->quTsdAruTyyp.Open();
        ASSERT_TRUE(dm->TaxRegisters->quTsdAruTyyp.Locate(QStringLiteral("TSD_ARU_TYYP_ID"), 1));
    }
    void closing() override
    {
        aru.reset();
        TsdSite::closing();
    }

    // Every result row as column name -> value.
    QList<QVariantMap> run(const QStringList &queries, const QString &tail = QString())
    {
        QList<QVariantMap> out;
        aru->RunCells(queries, tail, [&out](db::SqlStatement &q) {
            QVariantMap row;
            for (int i = 0; i < q.FieldCount(); ++i)
                row[q.FieldName(i)] = q.Value(i);
            out << row;
        });
        return out;
    }

    // One amount of the filter over March: no extra column but the cell's.
    QString plain(const QString &filter, int amountKind, int subAccountCondition = -1,
        const QString &incomeKind = QString())
    {
        return aru->BuildCellSql(filter, 4000, QString(), false, false, false, -1, amountKind, incomeKind,
            true, subAccountCondition, false, kEnd, kStart);
    }

    std::unique_ptr<TdmTsdAru> aru;
};

TEST_F(TsdCells, NothingToQuery)
{
    EXPECT_TRUE(plain(QStringLiteral("  "), 0).isEmpty());
    const auto cell = [this](int code) {
        return aru->CellSql(code, false, false, false, false, false, 0, QString(), true, -1, kEnd, kStart);
    };
    EXPECT_TRUE(cell(9999).isEmpty()) << "no description row";
    EXPECT_TRUE(cell(4020).isEmpty()) << "empty account filter";
    bool called = false;
    EXPECT_FALSE(aru->RunCells({ QString(), QString() }, QStringLiteral("ORDER BY 1"),
        [&called](db::SqlStatement &) { called = true; }));
    EXPECT_FALSE(called);
}

// Origins 6 and 7, corrected rows and rows outside the month never count; a
// head without an origin does.
TEST_F(TsdCells, AmountKindsOverTheRowsThatCount)
{
    const struct {
        int kind;
        double amount;
    } cases[] = { { 0, 70 }, { 1, 100 }, { 2, 30 }, { 3, -70 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        const QList<QVariantMap> rows = run({ plain(QStringLiteral("5000"), c.kind) });
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].value(QStringLiteral("SUMMA_ID")).toInt(), 4000);
        EXPECT_NEAR(rows[0].value(QStringLiteral("SUMMA")).toDouble(), c.amount, 1e-9);
    }
}

TEST_F(TsdCells, SubAccountCondition)
{
    const struct {
        int condition;
        double amount;
    } cases[] = { { -1, 950 }, { 0, 50 }, { 1, 900 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.condition);
        const QList<QVariantMap> rows = run({ plain(QStringLiteral("2530"), 2, c.condition) });
        ASSERT_EQ(rows.size(), 1);
        EXPECT_NEAR(rows[0].value(QStringLiteral("SUMMA")).toDouble(), c.amount, 1e-9);
    }
}

// Three 1.00 euro rows are 0.333.. dollars each at the month's last rate:
// rounded per group they give 1.00, per row 0.99, at the first day's rate
// 3.75.
TEST_F(TsdCells, PresentationCurrencyAtTheLastDayRoundedPerGroup)
{
    aru->EsitusValuuta = QStringLiteral("USD");
    const QList<QVariantMap> rows = run({ plain(QStringLiteral("5900"), 1) });
    ASSERT_EQ(rows.size(), 1);
    EXPECT_NEAR(rows[0].value(QStringLiteral("SUMMA")).toDouble(), 1.00, 1e-9);
}

// A detail row with a blank filter takes the cell's; one with an income kind
// gives it in LIIK, with its own amount kind and equity filter. Kinds reach
// the statement as values, whatever they hold.
TEST_F(TsdCells, DetailRowsAndIncomeKinds)
{
    const QString sql = aru->CellSql(
        4030, false, false, false, false, false, 0, QStringLiteral("10"), true, -1, kEnd, kStart);
    EXPECT_FALSE(sql.contains(QStringLiteral("O'"))) << sql.toStdString();
    const QString odd = QStringLiteral("x' OR 1=1");
    const QList<QVariantMap> rows
        = run({ sql, plain(QStringLiteral("5100"), 1, -1, odd) }, QStringLiteral("ORDER BY 2"));
    ASSERT_EQ(rows.size(), 3);
    const std::vector<std::pair<QString, double>> expected
        = { { QStringLiteral("10"), 70 }, { QStringLiteral("O'1"), 10 }, { odd, 30 } };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].value(QStringLiteral("LIIK")).toString(), expected[i].first);
        EXPECT_NEAR(rows[i].value(QStringLiteral("SUMMA")).toDouble(), expected[i].second, 1e-9);
        EXPECT_EQ(rows[i].value(QStringLiteral("SUMMA_ID")).toInt(), 4000 + (i < 2 ? 30 : 0));
    }
}

// Card 1's application is valid from 15 March: its 20 March row counts as
// with an application, its 10 March row as without; card 2's application
// has ended; a row without a sub-account has no person.
TEST_F(TsdCells, SplitByApplicationPerSubAccount)
{
    const QString sql
        = aru->CellSql(2530, true, false, false, false, true, 2, QString(), false, -1, kEnd, kStart);
    EXPECT_EQ(sql.count(QStringLiteral(" UNION ALL ")), 1);
    std::vector<std::tuple<int, int, double>> got;
    for (const QVariantMap &row : run({ sql }))
        got.emplace_back(row.value(QStringLiteral("ALLKONTO_NR")).toInt(),
            row.value(QStringLiteral("MV")).toInt(), row.value(QStringLiteral("SUMMA")).toDouble());
    std::sort(got.begin(), got.end());
    const std::vector<std::tuple<int, int, double>> expected
        = { { 0, 0, 50 }, { 21, 0, 200 }, { 21, 1, 300 }, { 22, 0, 400 } };
    EXPECT_EQ(got, expected);

    // Not by sub-account there is no person to split by.
    const QList<QVariantMap> whole = run(
        { aru->CellSql(2530, false, false, false, false, true, 2, QString(), false, -1, kEnd, kStart) });
    ASSERT_EQ(whole.size(), 1);
    EXPECT_FALSE(whole[0].contains(QStringLiteral("MV")));
    EXPECT_NEAR(whole[0].value(QStringLiteral("SUMMA")).toDouble(), 950, 1e-9);
}

// Rows of a sub-account without a partner never count; the holding share
// is the one valid on the entry date.
TEST_F(TsdCells, PartnerEntryDateAndHoldingShare)
{
    const QList<QVariantMap> rows = run({ aru->CellSql(7250, false, true, true, true, false, 2,
                                            QStringLiteral("723"), true, -1, kEnd, kStart) },
        QStringLiteral("ORDER BY 1, 3, 9"));
    ASSERT_EQ(rows.size(), 3);
    const struct {
        int partner;
        QDate date;
        double amount;
        QVariant share;
        const char *name, *regnr, *country, *address;
    } expected[] = {
        { 1, { 2017, 3, 5 }, 600, 25.5, "Alfa OÜ", "10000001", "EE", "Tartu mnt 1" },
        { 1, { 2017, 3, 25 }, 50, 25.5, "Alfa OÜ", "10000001", "EE", "Tartu mnt 1" },
        { 2, { 2017, 3, 10 }, 70, QVariant(), "Beta Oy", "FI123", "FI", "Helsinki 1" },
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QVariantMap &row = rows[i];
        const auto &e = expected[i];
        EXPECT_EQ(row.value(QStringLiteral("PART_ID")).toInt(), e.partner);
        EXPECT_EQ(row.value(QStringLiteral("KANDE_KUUP")).toDate(), e.date);
        EXPECT_NEAR(row.value(QStringLiteral("SUMMA")).toDouble(), e.amount, 1e-9);
        EXPECT_EQ(row.value(QStringLiteral("LIIK")).toString(), QStringLiteral("723"));
        EXPECT_EQ(row.value(QStringLiteral("SUMMA_ID")).toInt(), 7250);
        if (e.share.isValid())
            EXPECT_NEAR(row.value(QStringLiteral("OSALUSE_MAAR")).toDouble(), e.share.toDouble(), 1e-9);
        else
            EXPECT_TRUE(row.value(QStringLiteral("OSALUSE_MAAR")).isNull());
        EXPECT_EQ(row.value(QStringLiteral("NIMI")).toString(), QString::fromUtf8(e.name));
        EXPECT_EQ(row.value(QStringLiteral("REGNR")).toString(), QLatin1String(e.regnr));
        EXPECT_EQ(row.value(QStringLiteral("RIIGI_KOOD")).toString().trimmed(), QLatin1String(e.country));
        EXPECT_EQ(row.value(QStringLiteral("AADRESS")).toString(), QLatin1String(e.address));
    }
}

} // namespace tsdcells_test
