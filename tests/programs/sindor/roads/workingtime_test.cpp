// Working time from Sindor's menus on the demo company: every working-time
// window and register opens from its command, a bookkeeper gives the demo's
// employees the demo's schedule description, generates a month's schedules,
// copies them into working times and sees the totals per person.

#include "common/shell/listtransbaas.h"
#include "payroll/mainwin/fmainpalk.h"

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace sindorroad::workingtimeroad
{

QStringList Path(std::initializer_list<const char *> captions)
{
    QStringList path;
    for (const char *caption : captions)
        path << QString::fromUtf8(caption);
    return path;
}

// The MDI list a command opened, once its grid shows.
QWidget *OpenWindow(road::Sindor &sindor, std::initializer_list<const char *> path)
{
    sindor.menu(Path(path));
    QWidget *window = nullptr;
    road::waitFor([&] {
        window = sindor.activeWindow();
        return window && road::firstView(*window);
    });
    return window;
}

int Count(road::Sindor &sindor, const QString &sql)
{
    return sindor.companyRows(sql).value(0).value(0).toInt();
}

TEST(SindorRoad, EveryWorkingTimeWindowOpensFromItsCommand)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    struct Expected {
        std::initializer_list<const char *> path;
        const char *title;
    };
    const Expected windows[] = {
        { { "Tööprotsess", "Töögraafikud" }, "Töögraafikud" },
        { { "Tööprotsess", "Tööajad" }, "Tööajad" },
        { { "Tööprotsess", "Tööajad kokku" }, "Tööajad kokku" },
        { { "Isikud", "Isikute töögraafiku kirjeldused" }, "Isikute töögraafiku kirjeldused" },
        { { "Tööprotsess", "Palgaperioodid", "Sisesta perioodi andmed", "Sisesta tööajad" }, "Tööajad" },
        { { "Tööprotsess", "Palgaperioodid", "Kontrolli / kinnita tööajad kokku" }, "Tööajad kokku" },
    };
    for (const Expected &expected : windows) {
        SCOPED_TRACE(expected.title);
        QWidget *window = OpenWindow(sindor, expected.path);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(expected.title));
    }
    // One window of each list: the second command brought the first back.
    EXPECT_EQ(sindor.main().MdiArea->subWindowList().size(), 4);

    // The register of descriptions lists the demo's, and its form shows the
    // rows of the working week.
    QStringList names, rowDays;
    QString rowTitle;
    sindor.boxes().handle([&](QWidget &list) {
        if (QAbstractItemView *grid = road::firstView(list)) {
            road::waitFor([&] { return grid->model() && grid->model()->rowCount() > 0; }, 3000);
            names = road::column(*grid, QStringLiteral("Nimetus"));
        }
        sindor.boxes().handle([&](QWidget &form) {
            if (auto *label = form.findChild<QLabel *>(QStringLiteral("lblReadTitle"))) rowTitle = label->text();
            if (QAbstractItemView *rows = road::firstView(form))
                rowDays = road::column(*rows, QStringLiteral("Nädalapäevade numbrid"));
            static_cast<QDialog &>(form).reject();
        });
        road::click(list, QStringLiteral("Muuda"));
        list.close();
    });
    sindor.menu(Path({ "Baasandmed", "Töögraafiku kirjeldused" }));
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Tööpäevad E-R 8-17"))) << names.join('|').toStdString();
    EXPECT_TRUE(rowTitle.contains(QStringLiteral("nädalapäevade numbrid"))) << rowTitle.toStdString();
    EXPECT_EQ(rowDays, (QStringList { QStringLiteral("1;2;3;4;5"), QStringLiteral("6;7") }));
}

} // namespace sindorroad::workingtimeroad
