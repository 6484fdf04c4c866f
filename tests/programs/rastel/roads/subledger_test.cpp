// Roads of a bookkeeper who follows the demo company's receivables and
// payables.

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <gtest/gtest.h>

namespace
{

TEST(RastelRoad, TheSubledgerAndTheDebtReportsOpenWithTheOpenInvoices)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QStringList reports[] = {
        { QStringLiteral("Aruanded"), QStringLiteral("Reskontro") },
        { QStringLiteral("Aruanded"), QStringLiteral("Klientide võlad ja ettemaksud") },
        { QStringLiteral("Aruanded"), QStringLiteral("Hankijatele võlad ja ettemaksud") },
    };
    for (const QStringList &menu : reports) {
        SCOPED_TRACE(menu.last().toStdString());
        // The conditions from the start of the year; the debt reports' own
        // conditions as they come.
        rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &conditions) {
            if (road::field(conditions, QStringLiteral("Kuupäev"))) {
                road::clickInto(conditions, QStringLiteral("Kuupäev"));
                road::type(QStringLiteral("01.01.2026"));
            }
            if (road::field(conditions, QStringLiteral("Konto"))) {
                road::clickInto(conditions, QStringLiteral("Konto"));
                road::type(QStringLiteral("1200"));
            }
        });
        rastel.menu(menu);
        QWidget *window = rastel.activeWindow();
        ASSERT_TRUE(window) << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_LE(window->width(), 1366);
        EXPECT_LE(window->height(), 768);
        int rows = 0;
        for (QAbstractItemView *grid : road::views(*window))
            if (grid->model()) rows += grid->model()->rowCount();
        EXPECT_GT(rows, 0) << "the open invoices of the demo";
        rastel.closeWindow(*window);
    }
}

} // namespace
