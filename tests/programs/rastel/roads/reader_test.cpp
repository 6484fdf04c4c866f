// The road of a reader: the demo's LUGEJA opens the company, whose database
// then runs under the reader's role, leafs through lists and reports from
// the reader's menu and never meets an error box, as nothing the program
// does on its own while he reads needs a write.

#include "common/dbcore/maindata.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <gtest/gtest.h>

namespace rastelroad::readerroad
{
namespace
{

using road::Rastel;

QString seen(Rastel &rastel)
{
    return rastel.boxes().seenTexts().join(QLatin1Char('\n'));
}

// The message boxes among the windows seen: a reader's road shows none.
QStringList messageBoxes(Rastel &rastel)
{
    QStringList texts;
    for (const road::SeenBox &box : rastel.boxes().seen())
        if (box.windowClass == QLatin1String("QMessageBox"))
            texts << box.title + QStringLiteral(": ") + box.text;
    return texts;
}

} // namespace

TEST(RastelRoad, AReaderOpensTheCompanyItsListsAndAReportWithNoErrorBox)
{
    Rastel rastel;
    rastel.start(QStringLiteral("LUGEJA"), QStringLiteral("DEMO1"));
    ASSERT_EQ(dmTolvarMainData->CompanyCode.trimmed(), QStringLiteral("DEMO1"));
    EXPECT_EQ(dmTolvarMainData->dbFirma.currentRole(), QStringLiteral("READER"));

    for (const QString &list : { QStringLiteral("Kontoplaan"), QString::fromUtf8("Dokumenditüübid") }) {
        SCOPED_TRACE(list.toStdString());
        int rows = 0;
        rastel.boxes().handle([&](QWidget &window) {
            const auto grids = road::views(window);
            if (!grids.isEmpty()) {
                road::waitFor(
                    [&] { return grids.first()->model() && grids.first()->model()->rowCount() > 0; }, 3000);
                rows = grids.first()->model()->rowCount();
            }
            window.close();
        });
        rastel.menu({ QStringLiteral("Baasandmed"), list });
        EXPECT_EQ(rastel.boxes().pending(), 0) << seen(rastel).toStdString();
        EXPECT_GT(rows, 0);
    }

    // The reports with their conditions as they come; the debts report
    // fills its temporary rows under a session number of its own.
    const QStringList reports[] = {
        { QStringLiteral("Aruanded"), QStringLiteral("Muud aruanded"), QString::fromUtf8("Päevaraamat") },
        { QStringLiteral("Aruanded"), QString::fromUtf8("Klientide võlad ja ettemaksud") },
        // Its amounts go through the rate function, which raises its own
        // exception for a missing rate.
        { QStringLiteral("Aruanded"), QString::fromUtf8("Käibeandmik") },
    };
    for (const QStringList &report : reports) {
        SCOPED_TRACE(report.last().toStdString());
        // The turnover sheet asks for the start of its period.
        rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &conditions) {
            if (!conditions.findChild<QWidget *>(QStringLiteral("edP_KUUP_ALG"))) return;
            road::clickInto(conditions, QStringLiteral("Kuupäev"));
            road::type(QStringLiteral("01.01.2025"));
        });
        rastel.menu(report);
        EXPECT_EQ(rastel.boxes().pending(), 0) << seen(rastel).toStdString();
        QWidget *window = rastel.activeWindow();
        ASSERT_TRUE(window);
        const auto grids = road::views(*window);
        ASSERT_FALSE(grids.isEmpty());
        EXPECT_GT(grids.first()->model()->rowCount(), 0);
    }
    EXPECT_EQ(messageBoxes(rastel), QStringList());
    rastel.boxes().answer(QStringLiteral("Jah"));
    EXPECT_TRUE(rastel.close());
    // Only the question whether to end: leaving stores nothing a reader may not.
    EXPECT_EQ(messageBoxes(rastel), QStringList { QString::fromUtf8("Kinnita: Kas soovid töö lõpetada?") });
}

} // namespace rastelroad::readerroad
