// The printed list of the asset reports laid out from what its rows hold:
// the page turns only for columns that a portrait page cannot hold, no
// amount is narrower than its widest text, and the totals stand under their
// columns.

#include "common/shell/simpledynreport.h"
#include "fixedassets/pvaruanded/pvarutrykk.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/report/report.h"

#include <QMap>
#include <gtest/gtest.h>

namespace pvarutrykktest
{
namespace
{

// Rows of a name and amounts, with as many wide text columns beside them
// as asked; the totals of the amounts in a table of their own.
struct Nimekiri {
    db::MemTable rows;
    db::MemTable totals;

    // Only the number of text columns varies between lists; the name and the amounts stay the
    // same, so a different page can come only from those columns.
    explicit Nimekiri(int textColumns)
    {
        rows.addField(QStringLiteral("NIMI"), db::FieldType::String, 50);
        for (int i = 0; i < textColumns; ++i)
            rows.addField(QStringLiteral("TEKST%1").arg(i), db::FieldType::String, 40);
        rows.addField(QStringLiteral("SUMMA"), db::FieldType::Float, 0, 4);
        rows.addField(QStringLiteral("JAAK"), db::FieldType::Float, 0, 4);
        rows.CreateDataSet();
        // The amounts are found by type, as their position shifts with the number of text columns.
        // The format adds grouping and two decimals, and it is this longer text that has to fit
        // its column.
        for (int i = 0; i < rows.FieldCount(); ++i)
            if (rows.Fields(i)->DataType() == db::FieldType::Float)
                rows.Fields(i)->DisplayFormat = QStringLiteral("#,##0.00");
        // The totals below are fixed numbers and must follow these rows: 240,000 + 28,500 =
        // 268,500 and 225,994.52 + 21,129.04 = 247,123.56.
        const struct {
            const char *name;
            double sum, rest;
        } data[] = { { "Laohoone Tartus", 240000, 225994.52 }, { "Sõiduauto", 28500, 21129.04 } };
        for (const auto &d : data) {
            rows.Append();
            rows.FieldByName(QStringLiteral("NIMI"))->setAsString(QString::fromUtf8(d.name));
            for (int i = 0; i < textColumns; ++i)
                rows.FieldByName(QStringLiteral("TEKST%1").arg(i))
                    ->setAsString(QStringLiteral("Arvutid ja arvutisüsteemid %1").arg(i));
            rows.FieldByName(QStringLiteral("SUMMA"))->setAsFloat(d.sum);
            rows.FieldByName(QStringLiteral("JAAK"))->setAsFloat(d.rest);
            rows.Post();
        }
        // Back to the first row, which the test expects to find again as RecNo 0 after the layout.
        rows.First();

        totals.addField(QStringLiteral("GRUPP"), db::FieldType::String, 20);
        totals.addField(QStringLiteral("SUMMA"), db::FieldType::Float);
        totals.addField(QStringLiteral("JAAK"), db::FieldType::Float);
        totals.CreateDataSet();
        totals.Append();
        totals.FieldByName(QStringLiteral("GRUPP"))->setAsString(QString::fromUtf8("Kõik kokku:"));
        totals.FieldByName(QStringLiteral("SUMMA"))->setAsFloat(268500);
        totals.FieldByName(QStringLiteral("JAAK"))->setAsFloat(247123.56);
        totals.Post();
        for (const char *name : { "SUMMA", "JAAK" })
            totals.FieldByName(QLatin1String(name))->DisplayFormat = QStringLiteral("#,##0.00");
    }
};

// Finds the printed columns by field name, passing over items of the band that are no DBText. The
// pointers stay the report's own, so the map is of use only while that report lives.
QMap<QString, report::DBText *> columns(TfmSimpleDynQReport &report)
{
    QMap<QString, report::DBText *> byField;
    for (report::PrintItem *item : report.QRBand2->Items())
        if (auto *text = qobject_cast<report::DBText *>(item)) byField[text->DataField] = text;
    return byField;
}

// Finds the labels of the summary band by their text. No-break spaces, which may part the
// thousands, become plain ones in the key, so 268 500,00 is found whichever is printed; the
// label's own caption is left alone.
QMap<QString, report::Label *> totalsRow(TfmSimpleDynQReport &report)
{
    QMap<QString, report::Label *> byText;
    for (report::PrintItem *item : report.SummaryBand1->Items())
        if (auto *label = qobject_cast<report::Label *>(item)) {
            QString text = label->Caption;
            text.replace(QChar(0x00a0), QLatin1Char(' ')).replace(QChar(0x202f), QLatin1Char(' '));
            byText[text] = label;
        }
    return byText;
}

} // namespace
} // namespace pvarutrykktest

using namespace pvarutrykktest;

TEST(PvAruTrykk, APortraitPageIsKeptForColumnsItHoldsAndTurnedForMoreAmountsNeverClipped)
{
    // The name and two amounts fit a portrait page; eight more columns with texts of 28 characters
    // do not.
    const struct {
        int textColumns;
        QPageLayout::Orientation page;
    } cases[] = { { 0, QPageLayout::Portrait }, { 8, QPageLayout::Landscape } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.textColumns);
        // Declared before the report, which gets pointers into it, so the list is destroyed after
        // the report.
        Nimekiri list(c.textColumns);
        TfmSimpleDynQReport report;
        report.SetData(&list.rows, nullptr, 0);
        PvAruTrykiPaigutus(report, list.rows, &list.totals,
            { QStringLiteral("Seisuga: 31.05.2026"), QStringLiteral("Esitusvaluuta: EUR") });

        EXPECT_EQ(report.QuickRep1->Orientation, c.page);
        EXPECT_EQ(report.qrlAruParams->Caption, QStringLiteral("Seisuga: 31.05.2026\nEsitusvaluuta: EUR"));
        // The list keeps its row.
        EXPECT_EQ(list.rows.RecNo(), 0);

        const auto shown = columns(report);
        const QFont font = report.QRBand2->Font;
        report::DBText *sum = shown.value(QStringLiteral("SUMMA"));
        report::DBText *rest = shown.value(QStringLiteral("JAAK"));
        ASSERT_TRUE(sum && rest);
        // Measured in the band's own font, since a width holds only for the font it prints in.
        // This is the longer of the two SUMMA texts, the other being 28 500,00.
        EXPECT_GE(sum->Width, report::TextWidth(font, QStringLiteral("240 000,00")));
        EXPECT_GE(rest->Width, report::TextWidth(font, QStringLiteral("225 994,52")));
        // Every column within the page, none over the next.
        for (report::DBText *text : shown)
            EXPECT_LE(text->Left + text->Width, report.QuickRep1->BandWidth())
                << text->DataField.toStdString();
        // Strictly less, so the two amounts never touch, while a column may end exactly at the
        // edge of the page.
        EXPECT_LT(sum->Left + sum->Width, rest->Left);

        // The totals under their columns, the caption before the first.
        const auto totals = totalsRow(report);
        report::Label *totalSum = totals.value(QStringLiteral("268 500,00"));
        // A text not found gives a null pointer, so the test stops here and prints the texts that
        // were there.
        ASSERT_TRUE(totalSum) << totals.keys().join('|').toStdString();
        // The left edge and the width both have to match, or the total would not line up with the
        // amounts above it.
        EXPECT_EQ(totalSum->Left, sum->Left);
        EXPECT_EQ(totalSum->Width, sum->Width);
        report::Label *caption = totals.value(QString::fromUtf8("Kõik kokku:"));
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->Left, 1);
    }
}
