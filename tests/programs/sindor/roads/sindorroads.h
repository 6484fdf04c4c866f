#pragma once

// What Sindor's roads do alike: read the messages the program showed and
// choose a pay period in a dialog's period list.

#include "common/shell/owncontrols.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QLineEdit>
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

// A dialog of the month's computation filled by fill, then the boxes the
// run shows: first `before` others with OK (the persons without a package),
// then the one it ends with, which tells the cards computed and the persons
// skipped. Queued from the dialog, so that they come after what fill
// answers there.
inline road::Boxes::Fill thenRunsSummary(road::Sindor &sindor, road::Boxes::Fill fill, int before = 0)
{
    return [&sindor, fill, before](QWidget &dialog) {
        if (fill) fill(dialog);
        for (int i = 0; i <= before; ++i)
            sindor.boxes().answer(QStringLiteral("OK"));
    };
}

// The same where the run's last box warns of cards confirmed before it.
inline road::Boxes::Fill thenConfirmedWarning(road::Sindor &sindor, road::Boxes::Fill fill)
{
    return thenRunsSummary(sindor, fill);
}

// The month's cards computed for the period `choose` picks and confirmed
// from the card list filtered to the period's id, as a payroll accountant
// does it from the menus; each run's closing box answered.
inline void computeAndConfirmCards(road::Sindor &sindor, int periodId, road::Boxes::Fill choose)
{
    sindor.boxes().answer(QStringLiteral("OK"), thenRunsSummary(sindor, choose));
    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Palgaperioodid"),
        QStringLiteral("Arvuta perioodi arvestuskaardid") });
    ASSERT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    sindor.boxes().answer(QStringLiteral("OK")); // the list's hint to filter
    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Palgaperioodid"),
        QStringLiteral("Kinnita palga arvestuskaardid") });
    QWidget *cardList = sindor.activeWindow();
    ASSERT_TRUE(cardList);
    road::clickInto(*cardList, QStringLiteral("Periood"));
    road::type(QString::number(periodId));
    road::click(*cardList, QStringLiteral("Otsi"));
    sindor.boxes().answer(QStringLiteral("OK")); // how many it confirmed
    road::click(*cardList, QStringLiteral("Kinnita kõik"));
    road::closeWindow(*cardList);
}

// "Koosta" in "Palgaorderite koostamine" for what was typed into its
// "Maksame" cells, the orders dated and paid on `day`; its closing box
// answered.
inline void makeTypedOrders(road::Sindor &sindor, QWidget &making, const QString &day)
{
    sindor.boxes().clearSeen();
    sindor.boxes().answer(QStringLiteral("OK"), [day](QWidget &dialog) {
        auto *payDay = dialog.findChild<QLineEdit *>(QStringLiteral("edMAKSE_KUUP"));
        auto *docDay = dialog.findChild<QLineEdit *>(QStringLiteral("edDOK_KUUP"));
        ASSERT_TRUE(payDay && docDay);
        docDay->setText(day);
        payDay->setText(day);
    });
    sindor.boxes().answer(QStringLiteral("OK")); // how many orders it made
    road::click(making, QStringLiteral("Koosta"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
}

// The text of the last box shown (without its title), its line breaks as
// one "\n" each.
inline QString lastSeen(road::Sindor &sindor)
{
    const QList<road::SeenBox> &boxes = sindor.boxes().seen();
    return boxes.isEmpty() ? QString()
                           : QString(boxes.last().text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace sindorroad
