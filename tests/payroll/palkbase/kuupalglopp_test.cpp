// The date-range frame of the payroll filters: what its ready dates and
// periods write into the two edits, its size after placing, and the person
// filter texts.

#include "common/shell/datekeywords.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/owncontrols.h"
#include "payroll/palkbase/kuupalglopp.h"
#include "platform/rtl/datetime.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>

namespace
{

QString Day(int year, int month, int day)
{
    return DateToText(rtl::toDateTime(QDate(year, month, day)));
}

// The item of the frame's menu by the captions of its path.
QAction *MenuItem(TfrmKuupAlgLopp &frame, const QStringList &path)
{
    QList<QAction *> level = frame.popKuupValik->actions();
    QAction *found = nullptr;
    for (const QString &caption : path) {
        found = nullptr;
        for (QAction *a : level)
            if (a->text() == caption) found = a;
        if (!found) return nullptr;
        if (found->menu()) level = found->menu()->actions();
    }
    return found;
}

struct MenuCase {
    QStringList path;
    bool fromEnd; // the menu opened by the end edit's button
    QString start, end; // what the edits show afterwards
};

TEST(KuupAlgLopp, ReadyDatesAndPeriodsFillTheEditsTheirMenuItemsName)
{
    TodayOverride today(QDate(2024, 3, 15)); // a Friday of a leap year
    const QString untouched = QStringLiteral("x");
    const MenuCase cases[] = {
        { { "Perioodi valik", "Eelmine", "kuu" }, false, Day(2024, 2, 1), Day(2024, 2, 29) },
        { { "Perioodi valik", "Jooksev", "kuupäev (täna)" }, false, Day(2024, 3, 15), Day(2024, 3, 15) },
        { { "Perioodi valik", "Eelmine", "kuupäev (eile)" }, true, Day(2024, 3, 14), Day(2024, 3, 14) },
        // A period fills both edits whichever opened the menu.
        { { "Perioodi valik", "Jooksev", "nädal" }, true, Day(2024, 3, 11), Day(2024, 3, 17) },
        { { "Perioodi valik", "Eelmine", "aasta" }, false, Day(2023, 1, 1), Day(2023, 12, 31) },
        { { "Kuupäeva valik", "Eelmise", "aasta", "lõpp" }, true, untouched, Day(2023, 12, 31) },
        { { "Kuupäeva valik", "Jooksva", "kuu", "lõpp" }, false, Day(2024, 3, 31), untouched },
        { { "Kuupäeva valik", "Eile" }, false, Day(2024, 3, 14), untouched },
    };
    for (const MenuCase &c : cases) {
        SCOPED_TRACE(c.path.join(QLatin1Char('/')).toStdString());
        TfrmKuupAlgLopp frame;
        frame.edKuupA->setText(untouched);
        frame.edKuupL->setText(untouched);
        frame.edKuupABtnClick(c.fromEnd ? frame.edKuupL : frame.edKuupA);
        frame.popKuupValik->hide();
        QAction *item = MenuItem(frame, c.path);
        ASSERT_TRUE(item);
        item->trigger();
        EXPECT_EQ(frame.edKuupA->text(), c.start);
        EXPECT_EQ(frame.edKuupL->text(), c.end);
    }
}

TEST(KuupAlgLopp, TheCalendarItemOpensThePickerForTheEditWhoseButtonWasPressed)
{
    QLineEdit *picked = nullptr;
    const DatePicker previous = SetDatePicker([&](QLineEdit *edit) {
        picked = edit;
        return true;
    });
    TfrmKuupAlgLopp frame;
    frame.edKuupL->ClickButton();
    frame.popKuupValik->hide();
    MenuItem(frame, { QStringLiteral("Kalendrist...") })->trigger();
    SetDatePicker(previous);
    EXPECT_EQ(picked, frame.edKuupL);
}

TEST(KuupAlgLopp, AdjustSizeWidensANarrowFrameAndKeepsOneLargeEnough)
{
    // Placed by its owner, as a filter panel places it.
    QWidget panel;
    panel.resize(600, 100);
    TfrmKuupAlgLopp &frame = *new TfrmKuupAlgLopp(&panel);
    panel.show();
    frame.setGeometry(0, 0, 60, 5);
    frame.AdjustSize();
    QCoreApplication::sendPostedEvents();
    // Both edits whole, the end edit within the frame, and no higher than
    // an edit.
    EXPECT_GE(frame.edKuupA->width(), frame.edKuupA->minimumWidth());
    EXPECT_GE(frame.edKuupL->width(), frame.edKuupL->minimumWidth());
    EXPECT_GE(frame.width(), frame.minimumSizeHint().width());
    EXPECT_EQ(frame.height(), frame.edKuupL->sizeHint().height());

    frame.resize(500, 80);
    frame.AdjustSize();
    EXPECT_EQ(frame.size(), QSize(500, 80));
}

TEST(KuupAlgLopp, PersonFilterValuesInWords)
{
    const std::pair<int, const char *> types[]
        = { { 0, "(kõik)" }, { 1, "Töötajad" }, { 2, "Muud" }, { 7, "" }, { -1, "" } };
    for (const auto &[value, text] : types)
        EXPECT_EQ(PalgaIsikTyypText(value), QString::fromUtf8(text)) << value;
    const std::pair<int, const char *> boards[] = { { 0, "" }, { 1, "Juhatus või nõukogu" }, { 2, "Juhatus" },
        { 3, "Nõukogu" }, { 4, "Ei ole" }, { 5, "" } };
    for (const auto &[value, text] : boards)
        EXPECT_EQ(JuhatusNoukoguText(value), QString::fromUtf8(text)) << value;
}

} // namespace
