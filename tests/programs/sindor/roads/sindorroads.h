#pragma once

// What Sindor's roads do alike: read the messages the program showed and
// choose a pay period in a dialog's period list.

#include "common/shell/owncontrols.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

namespace sindorroad
{

// The month the demo left open for the bookkeeper: the one after the
// demo's pay month, which the demo computed, confirmed and paid whole. Its
// working times are in; a road's cards and orders of it are its own, and it
// takes them back, so that the month stays open for the next road.
inline const QString kOpenMonth = QStringLiteral("01.12.2026-31.12.2026");
inline const QString kOpenMonthStart = QStringLiteral("2026-12-01");

// The texts of every message box shown so far, one a line.
inline QString seen(road::Sindor &sindor)
{
    return sindor.boxes().seenTexts().join(QLatin1Char('\n'));
}

// The period chosen in the list that the dialog's "..." beside its period
// opens, as the user picks it.
inline void chooseListedPeriod(road::Sindor &sindor, QWidget &dialog, const QString &period)
{
    auto *edit = dialog.findChild<TEditBtn *>(QStringLiteral("edPalgaPerFilt"));
    ASSERT_TRUE(edit);
    sindor.boxes().handle([period](QWidget &list) {
        QAbstractItemView *grid = road::firstView(list);
        ASSERT_TRUE(grid);
        road::waitFor([&] { return grid->model() && grid->model()->rowCount() > 0; }, 3000);
        EXPECT_TRUE(road::standOnText(*grid, period));
        road::click(list, QStringLiteral("OK"));
    });
    edit->ClickButton();
}

// "Arvutuste parameetrid" with the period chosen from the period list,
// unless it shows the period already.
inline road::Boxes::Fill choosePeriod(road::Sindor &sindor, const QString &period)
{
    return [&sindor, period](QWidget &dialog) {
        auto *edit = dialog.findChild<TEditBtn *>(QStringLiteral("edPalgaPerFilt"));
        ASSERT_TRUE(edit);
        if (edit->text() == period) return;
        chooseListedPeriod(sindor, dialog, period);
    };
}

// The same, the dialog showing the period afterwards.
inline road::Boxes::Fill choosePeriodShown(road::Sindor &sindor, const QString &period)
{
    return [&sindor, period](QWidget &dialog) {
        choosePeriod(sindor, period)(dialog);
        auto *edit = dialog.findChild<TEditBtn *>(QStringLiteral("edPalgaPerFilt"));
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->text(), period);
    };
}

// A dialog of the month's computation filled by fill, then the warning the
// run gives of cards confirmed before it answered: queued from the dialog,
// so that it comes after what fill answers there.
inline road::Boxes::Fill thenConfirmedWarning(road::Sindor &sindor, road::Boxes::Fill fill)
{
    return [&sindor, fill](QWidget &dialog) {
        if (fill) fill(dialog);
        sindor.boxes().answer(QStringLiteral("OK"));
    };
}

} // namespace sindorroad
