// The asset list and the month's depreciation kept as PDF, as the
// bookkeeper sends them to the auditor: every row with its amounts whole,
// the totals row under the rows, the report's parameters each on a line of
// their own, on a landscape page where that holds all the columns. The
// PDF's text is read against what the window shows.

#include "programs/amblet/mainwin/fmainpv.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

namespace ambletroad
{

namespace listprint
{

// Blanks as one kind, so that the grid's and the PDF's thousands
// separators compare.
QString plain(QString text)
{
    text.replace(QChar(0x00a0), QLatin1Char(' '));
    text.replace(QChar(0x202f), QLatin1Char(' '));
    return text.trimmed();
}

// An amount as the report shows it: "28 500,00".
QString shown(double value)
{
    QString digits = QString::number(std::abs(value), 'f', 2);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    digits[point] = QLatin1Char(',');
    for (qsizetype at = point - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(' '));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

// A line of the text with the texts in this order, blanks between them.
bool hasLine(const QString &text, const QStringList &parts)
{
    QStringList quoted;
    for (const QString &p : parts)
        quoted << QRegularExpression::escape(p);
    const QRegularExpression line(
        QStringLiteral("(^|[ ])") + quoted.join(QStringLiteral("[ ]+")) + QStringLiteral("([ ]|$)"),
        QRegularExpression::MultilineOption);
    return line.match(text).hasMatch();
}

} // namespace listprint

using namespace listprint;

TEST(AmbletRoad, TheAssetListAsPdfHoldsEveryAmountWholeAndTheTotalsOfItsRows)
{
    road::Amblet amblet;
    amblet.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    amblet.boxes().answer(QStringLiteral("Ok"), [](QWidget &dialog) {
        auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("edP_KUUP_LOPP"));
        ASSERT_TRUE(edit);
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        road::type(QStringLiteral("31.05.2026"));
    });
    amblet.menu({ QStringLiteral("Aruanded"), QString::fromUtf8("Põhivarade nimekiri") });
    QWidget *list = amblet.activeWindow();
    ASSERT_TRUE(list);
    auto *grid = list->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"));
    ASSERT_TRUE(grid);

    const QString cost = QStringLiteral("SoetusMaksumus");
    const QString depreciation = QStringLiteral("AmordiSumma");
    const QString residual = QString::fromUtf8("JääkVäärtus");
    const QStringList costs = road::column(*grid, cost);
    const QStringList depreciations = road::column(*grid, depreciation);
    const QStringList residuals = road::column(*grid, residual);
    // Every component of the demo is on the register at the end of May.
    ASSERT_EQ(costs.size(), 13);
    ASSERT_EQ(depreciations.size(), costs.size());
    ASSERT_EQ(residuals.size(), costs.size());
    double costSum = 0, depreciationSum = 0, residualSum = 0;
    for (int i = 0; i < costs.size(); ++i) {
        costSum += road::shownAmount(costs[i]);
        depreciationSum += road::shownAmount(depreciations[i]);
        residualSum += road::shownAmount(residuals[i]);
    }
    // The acquisitions: car 28 500, laptops 2 × 1 450, warehouse 240 000 and
    // its roof 35 000, forklift 32 000, server 6 800 and storage 3 200, the
    // milling machine 48 000 and its panel 6 000, paving 24 000, van 31 200
    // and tills 2 400.
    EXPECT_DOUBLE_EQ(costSum, 460000.0);

    amblet.boxes().whenever(QString::fromUtf8("Väljatrüki seadistused"), QStringLiteral("OK"));
    testsupport::TempDir folder;
    const QString pdf = folder.filePath(QStringLiteral("nimekiri.pdf"));
    const QString text = plain(road::savedPdfText(*list, amblet.boxes(), pdf));
    ASSERT_FALSE(text.isEmpty());

    // The fourteen columns ask for the long side of the page.
    const QSizeF page = road::pdfPageSize(pdf);
    EXPECT_GT(page.width(), page.height()) << page.width() << " x " << page.height();
    for (const QString &caption : road::headers(*grid))
        EXPECT_TRUE(text.contains(caption)) << caption.toStdString();

    // The date and the currency on lines of their own, nothing joining them.
    EXPECT_FALSE(text.contains(QLatin1Char('&'))) << text.left(800).toStdString();
    EXPECT_TRUE(hasLine(text, { QStringLiteral("Seisuga: 31.05.2026") })) << text.left(800).toStdString();
    EXPECT_FALSE(hasLine(text, { QStringLiteral("Seisuga: 31.05.2026"), QStringLiteral("Esitusvaluuta:") }));
    EXPECT_TRUE(hasLine(text, { QStringLiteral("Esitusvaluuta: EUR") }));

    // Each row's three amounts whole on its line, as the window shows them.
    for (int i = 0; i < costs.size(); ++i)
        EXPECT_TRUE(hasLine(text, { plain(costs[i]), plain(depreciations[i]), plain(residuals[i]) }))
            << "row " << i << ": " << plain(costs[i]).toStdString() << " "
            << plain(depreciations[i]).toStdString() << " " << plain(residuals[i]).toStdString() << "\n"
            << text.toStdString();

    // The totals row sums the rows.
    EXPECT_TRUE(hasLine(text,
        { QString::fromUtf8("Kõik kokku:"), QStringLiteral("460 000,00"), shown(depreciationSum),
            shown(residualSum) }))
        << shown(depreciationSum).toStdString() << " " << shown(residualSum).toStdString() << "\n"
        << text.toStdString();

    // May's depreciation prints the same way: its rows and their totals.
    amblet.boxes().answer(QStringLiteral("Ok"), [](QWidget &dialog) {
        for (const auto &[name, day] :
            { std::pair { "edP_KUUP_ALG", "01.05.2026" }, std::pair { "edP_KUUP_LOPP", "31.05.2026" } }) {
            auto *edit = dialog.findChild<QLineEdit *>(QLatin1String(name));
            ASSERT_TRUE(edit) << name;
            edit->setFocus(Qt::MouseFocusReason);
            edit->selectAll();
            road::type(QLatin1String(day));
        }
    });
    amblet.menu({ QStringLiteral("Aruanded"), QString::fromUtf8("Põhivarade amortisatsioon perioodil") });
    QWidget *period = amblet.activeWindow();
    ASSERT_TRUE(period);
    auto *periodGrid = period->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"));
    ASSERT_TRUE(periodGrid);
    const QStringList columns = { QStringLiteral("AmortAlguseks"), QStringLiteral("AmortPerioodil"),
        QString::fromUtf8("AmortLõpuks") };
    QList<QStringList> amounts;
    QStringList totals = { QString::fromUtf8("Kõik kokku:") };
    for (const QString &c : columns) {
        amounts << road::column(*periodGrid, c);
        ASSERT_EQ(amounts.last().size(), 13) << c.toStdString();
        double sum = 0;
        for (const QString &a : amounts.last())
            sum += road::shownAmount(a);
        totals << shown(sum);
    }
    const QString periodText = plain(
        road::savedPdfText(*period, amblet.boxes(), folder.filePath(QStringLiteral("amortisatsioon.pdf"))));
    EXPECT_FALSE(periodText.contains(QLatin1Char('&')));
    EXPECT_TRUE(hasLine(periodText, { QStringLiteral("Alates: 01.05.2026") }))
        << periodText.left(800).toStdString();
    EXPECT_TRUE(hasLine(periodText, { QStringLiteral("Kuni: 31.05.2026") }));
    for (int i = 0; i < 13; ++i)
        EXPECT_TRUE(hasLine(periodText, { plain(amounts[0][i]), plain(amounts[1][i]), plain(amounts[2][i]) }))
            << "row " << i << "\n"
            << periodText.toStdString();
    EXPECT_TRUE(hasLine(periodText, totals)) << totals.join('|').toStdString() << "\n"
                                             << periodText.toStdString();
    EXPECT_EQ(amblet.boxes().pending(), 0) << amblet.boxes().seenTexts().join('\n').toStdString();
}

} // namespace ambletroad
