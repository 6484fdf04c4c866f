// Bands and labels on their own: how a label's value is fitted to its
// width, how the labels of a band make its lines, and how running totals
// follow the makings of their bands.

#include "platform/rtl/formatsettings.h"
#include "tests/warehouse/channels/textreport/txrsupport.h"
#include "warehouse/channels/textreport/txbands.h"
#include "warehouse/channels/textreport/txreport.h"

#include <gtest/gtest.h>
#include <limits>

namespace txbandstest
{
namespace
{

TEST(TxLabelFit, FitsTheValueToItsWidthByAlignment)
{
    struct Case {
        const char *text;
        int width;
        TTXAlignment alignment;
        const char *expected;
    };
    const Case cases[] = {
        { "abcdefgh", 5, taLeftJustify, "abcde" },
        { "abcdefgh", 5, taRightJustify, "defgh" },
        // Start at (8 - 5) div 2 = 1.
        { "abcdefgh", 5, taCenter, "abcde" },
        // (10 - 5) div 2 = 2: the cut starts at the second character.
        { "abcdefghij", 5, taCenter, "bcdef" },
        { "ab", 5, taCenter, "  ab " },
        { "abc", 5, taCenter, " abc " },
        { "ab", 5, taLeftJustify, "ab   " },
        { "ab", 5, taRightJustify, "   ab" },
        { "abcde", 5, taCenter, "abcde" },
        { "", 3, taLeftJustify, "   " },
        { "abc", 0, taCenter, "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(TTXCustomLabel::FitText(QString::fromUtf8(c.text), c.width, c.alignment),
            QString::fromUtf8(c.expected))
            << c.text << " in " << c.width << " aligned " << c.alignment;
}

TEST(TxLabelFit, OnGetTextChangesTheValueBeforeItIsFitted)
{
    TTXRBand band;
    TTXLabel label(&band, QStringLiteral("abc"));
    label.SetColCount(6);
    label.SetAlignment(taRightJustify);
    label.OnGetText = [](QObject *, QString &text) { text = text.toUpper() + QStringLiteral("!"); };
    EXPECT_EQ(label.GetPadedPrintText(), QStringLiteral("  ABC!"));
}

// One band, its labels given as (row, column, width, text, hidden), in the
// order they are laid.
struct Placed {
    int row;
    int col;
    int width;
    const char *text;
    bool hidden = false;
};

QStringList bandLines(int rows, int colsPerPage, std::initializer_list<Placed> labels)
{
    TTXRBand band;
    band.SetRowCount(rows);
    band.SetColsPerPage(colsPerPage);
    for (const Placed &p : labels) {
        auto *label = new TTXLabel(&band, QString::fromUtf8(p.text));
        label->SetRow(p.row);
        label->SetColStart(p.col);
        label->SetColCount(p.width);
        label->SetHidden(p.hidden);
    }
    QStringList lines { QStringLiteral("left over") };
    band.GiveStrings(lines);
    return lines;
}

TEST(TxBandLines, LabelsAreLaidInChildOrder)
{
    // The second label starts inside the first and overwrites its middle.
    EXPECT_EQ(bandLines(1, 80, { { 0, 0, 6, "AAAAAA" }, { 0, 2, 2, "bb" } }), QStringList { "AAbbAA" });
    // Laid the other way round, the wide label covers the narrow one.
    EXPECT_EQ(bandLines(1, 80, { { 0, 2, 2, "bb" }, { 0, 0, 6, "AAAAAA" } }), QStringList { "AAAAAA" });
    // A label beyond the line's end is reached with blanks; nothing pads the
    // right side.
    EXPECT_EQ(bandLines(1, 80, { { 0, 0, 2, "ab" }, { 0, 6, 3, "x" } }), QStringList { "ab    x  " });
    // A hidden label leaves its place empty.
    EXPECT_EQ(bandLines(1, 80, { { 0, 0, 2, "ab" }, { 0, 2, 2, "cd", true }, { 0, 4, 2, "ef" } }),
        QStringList { "ab  ef" });
    // A line longer than ColsPerPage is cut to one character more.
    EXPECT_EQ(
        bandLines(1, 10, { { 0, 0, 8, "12345678" }, { 0, 8, 7, "9abcdef" } }), QStringList { "123456789ab" });
    // Three lines with labels on the middle one only; a label below the
    // band's last line is not laid.
    EXPECT_EQ(
        bandLines(3, 80, { { 1, 1, 3, "mid" }, { 3, 0, 4, "none" } }), (QStringList { "", " mid", "" }));
}

// A band with one calculated label over field V of a table, made once for
// every record.
class TxCalcLabel : public ::testing::Test
{
protected:
    void SetUp() override { rtl::formatSettings() = rtl::FormatSettings(); }
    void TearDown() override { rtl::formatSettings() = saved; }

    TTXCalcLabel *totalOver(db::FieldType type, const std::vector<QVariant> &values, TTXCalcOperation op)
    {
        delete label;
        std::vector<std::vector<QVariant>> rows;
        for (const QVariant &v : values)
            rows.push_back({ v });
        table = txrtest::makeTable({ { QStringLiteral("V"), type } }, rows);
        label = new TTXCalcLabel(&footer, op);
        label->SetDataSource(table.get());
        label->SetFieldName(QStringLiteral("V"));
        label->SetCalcBand(&detail);
        label->SetResetBand(&footer);
        label->SetColCount(12);
        return label;
    }
    void makeDetailForEveryRecord()
    {
        QStringList lines;
        for (table->First(); !table->Eof(); table->Next())
            TTXCustomController::MakeBand(lines, &detail);
    }

    rtl::FormatSettings saved = rtl::formatSettings();
    TTXRBand detail;
    TTXRBand footer;
    std::unique_ptr<db::MemTable> table;
    TTXCalcLabel *label = nullptr;
};

TEST_F(TxCalcLabel, MinimumOverIntegersAndItsReset)
{
    totalOver(db::FieldType::Integer, { 5, 3, 8 }, txMin);
    label->SetColCount(1);
    makeDetailForEveryRecord();
    EXPECT_EQ(label->GetPrintText(), QStringLiteral("3"));
    EXPECT_EQ(label->Count(), 3);
    EXPECT_EQ(label->AsInteger(), 3);
    QStringList lines;
    TTXCustomController::MakeBand(lines, &footer);
    EXPECT_EQ(lines, QStringList { "3" }) << "the footer shows the total, then clears it";
    EXPECT_TRUE(label->IsEmpty());
    EXPECT_EQ(label->GetPrintText(), QString());
}

TEST_F(TxCalcLabel, AverageCountAndMaximum)
{
    totalOver(db::FieldType::Float, {}, txAve);
    EXPECT_EQ(label->GetPrintText(), QString()) << "no values: empty, not 0";

    totalOver(db::FieldType::Float, { 2.0, QVariant(), 5.0 }, txAve);
    label->SetFormatString(QStringLiteral("0.00"));
    makeDetailForEveryRecord();
    EXPECT_EQ(label->GetPrintText(), QStringLiteral("3,50"));
    EXPECT_DOUBLE_EQ(label->AsFloat(), 7.0) << "the running sum, not the average";

    totalOver(db::FieldType::Integer, { 1, QVariant(), 3 }, txCount);
    makeDetailForEveryRecord();
    EXPECT_EQ(label->GetPrintText(), QStringLiteral("2"));
    totalOver(db::FieldType::Integer, { 1, QVariant(), 3 }, txCount);
    label->SetCalcIS_NULL(true);
    makeDetailForEveryRecord();
    EXPECT_EQ(label->GetPrintText(), QStringLiteral("3"));
    EXPECT_EQ(label->AsInteger(), 3);

    totalOver(db::FieldType::Date, { QDate(2026, 3, 1), QDate(2026, 12, 24), QDate(2025, 1, 1) }, txMax);
    makeDetailForEveryRecord();
    EXPECT_EQ(label->GetPrintText(), QStringLiteral("24.12.2026"));
    label->SetFormatString(QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(label->GetPrintText(), QStringLiteral("2026-12-24"));
}

TEST_F(TxCalcLabel, FieldFormatsAndUnsupportedTypes)
{
    totalOver(db::FieldType::Float, { 1234.5, 0.25 }, txSum);
    table->FieldByName(QStringLiteral("V"))->DisplayFormat = QStringLiteral("#,##0.00");
    makeDetailForEveryRecord();
    EXPECT_EQ(label->GetPrintText(), QStringLiteral("1") + QChar(0x00A0) + QStringLiteral("234,75"));

    totalOver(db::FieldType::Integer, { 2, 3 }, txAve);
    makeDetailForEveryRecord();
    EXPECT_EQ(label->GetPrintText(), QStringLiteral("2")) << "2.5 rounds to the even 2";

    totalOver(db::FieldType::String, { QStringLiteral("4"), QStringLiteral("5") }, txSum);
    makeDetailForEveryRecord();
    try {
        label->GetPrintText();
        FAIL() << "a text field has no total";
    } catch (const ETXReportError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unsupported field/data type"));
    }
    label->SetCalcOperation(txCount);
    EXPECT_EQ(label->GetPrintText(), QStringLiteral("2")) << "a count needs no value";
}

// Totals the label's integer cannot hold, from either end, are refused with the
// field named instead of printed as whatever the conversion made of them.
TEST_F(TxCalcLabel, TotalsBeyondTheIntegerAreRefused)
{
    const struct {
        qint64 value;
        bool printed;
        bool asInteger;
    } cases[] = {
        { 9223372036854775800, false, false }, // its double is 2^63
        { std::numeric_limits<qint64>::min(), true, false },
        { 2147483647, true, true },
        { 2147483648, true, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        totalOver(db::FieldType::BigInt, { QVariant(c.value) }, txSum);
        label->SetColCount(30);
        makeDetailForEveryRecord();
        try {
            label->GetPrintText();
            EXPECT_TRUE(c.printed);
        } catch (const ETXReportError &e) {
            EXPECT_FALSE(c.printed);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Välja V kokkuvõte ")))
                << qPrintable(e.message());
        }
        try {
            label->AsInteger();
            EXPECT_TRUE(c.asInteger);
        } catch (const ETXReportError &) {
            EXPECT_FALSE(c.asInteger);
        }
    }
}

TEST_F(TxCalcLabel, RefusedMakingsCountUnlessPrintedOnly)
{
    totalOver(db::FieldType::Integer, { 10, 20, 30 }, txSum);
    int made = 0;
    detail.BeforePrint = [&](QObject *, bool &doPrint) { doPrint = (made++ % 2) == 0; };
    makeDetailForEveryRecord();
    EXPECT_EQ(label->GetPrintText(), QStringLiteral("60"));

    totalOver(db::FieldType::Integer, { 10, 20, 30 }, txSum);
    label->SetCalcPrintedOnly(true);
    made = 0;
    makeDetailForEveryRecord();
    EXPECT_EQ(label->GetPrintText(), QStringLiteral("40"));

    // The event decides in place of the flag.
    totalOver(db::FieldType::Integer, { 10, 20, 30 }, txSum);
    label->SetCalcPrintedOnly(true);
    label->OnCalculate = [](QObject *, bool &accept) { accept = true; };
    made = 0;
    makeDetailForEveryRecord();
    EXPECT_EQ(label->GetPrintText(), QStringLiteral("60"));
}

TEST_F(TxCalcLabel, LeavesTheListsOfBandsThatGo)
{
    totalOver(db::FieldType::Integer, { 1 }, txSum);
    auto *other = new TTXRBand;
    label->SetCalcBand(other);
    EXPECT_TRUE(detail.LabelsToCalculate().isEmpty());
    EXPECT_EQ(other->LabelsToCalculate(), QList<TTXCalcLabel *> { label });
    delete other;
    EXPECT_EQ(label->CalcBand(), nullptr);
    delete label;
    EXPECT_TRUE(footer.LabelsToReset().isEmpty());
}

} // namespace
} // namespace txbandstest
