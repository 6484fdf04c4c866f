/*
 * Tries the ways of picking a date with a calendar that a script answers instead of a user. The
 * starting day comes from a number, a control's text or a dataset field, and the chosen day goes
 * back to the same place only when the calendar is confirmed. Each test calls pick before the
 * picker, since it queues what the next calendar will do; openedOn then tells which day that
 * calendar came up with.
 */
#include "common/dbcore/datepickers.h"
#include "common/dbcore/maindata.h"
#include "common/shell/owncontrols.h"
#include "common/shell/smalldialogs.h"
#include "platform/db/memtable.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace
{

const QDate Chosen(2021, 5, 6);

class DatePickers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These settings are global and decide both how typed dates are read and how the chosen
        // day is written. The guard member is constructed before SetUp runs, so it is in place
        // before they change.
        rtl::formatSettings().DateSeparator = QLatin1Char('.');
        rtl::formatSettings().ShortDateFormat = QStringLiteral("dd.mm.yyyy");
        table.addField(QStringLiteral("DAY"), db::FieldType::DateTime);
        table.addField(QStringLiteral("NUMBER"), db::FieldType::Integer);
        table.CreateDataSet();
        table.Append();
        // The time of day is there to be seen: cancelling must keep 14:30, and picking a day
        // replaces it.
        table.FieldByName(QStringLiteral("DAY"))->setAsDateTime(QDateTime(QDate(2020, 2, 3), QTime(14, 30)));
        // Posting leaves the table browsing, so an Edit state later on can only come from a
        // picker.
        table.Post();
    }

    // The next calendar: remembers the day it opened on, then picks the
    // chosen day and confirms, or cancels.
    void pick(ui::ScriptedScope &boxes, bool confirm = true)
    {
        boxes->answerModal([this, confirm](QDialog &dialog) {
            // The cast is to a reference, so a dialog of another type throws here and is not taken
            // for the calendar.
            auto &calendar = dynamic_cast<TdlgCalendar &>(dialog);
            openedOn = calendar.ShownDate();
            if (!confirm) {
                calendar.reject();
                return;
            }
            calendar.SetShownDate(Chosen);
            calendar.accept();
        });
    }

    rtl::FormatSettingsGuard guard;
    TdmTolvarMainData dm;
    db::MemTable table;
    QDate openedOn;
};

} // namespace

TEST_F(DatePickers, CalendarGivesTheChosenDay)
{
    ui::ScriptedScope boxes;
    // The variable is both input and output: 2 January 2019 opens the calendar, and confirming
    // puts 6 May 2021 in its place.
    double date = rtl::toDateTime(QDate(2019, 1, 2));
    pick(boxes);
    EXPECT_TRUE(dm.DatePickers->ShowCalendar(date));
    EXPECT_EQ(openedOn, QDate(2019, 1, 2));
    EXPECT_EQ(date, rtl::toDateTime(Chosen));

    pick(boxes, false);
    EXPECT_FALSE(dm.DatePickers->ShowCalendar(date));
    EXPECT_EQ(date, rtl::toDateTime(Chosen));

    // Zero stands for no date, so the calendar opens on today.
    date = 0;
    pick(boxes, false);
    dm.DatePickers->ShowCalendar(date);
    EXPECT_EQ(openedOn, QDate::currentDate());
}

TEST_F(DatePickers, ControlTextIsExpandedBeforeTheCalendarOpens)
{
    ui::ScriptedScope boxes;
    QLineEdit edit;
    // The day comes first and the mixed separators become dots: 7/8-2020 is read as 7.8.2020, the
    // 7th of August.
    edit.setText(QStringLiteral(" 7/8-2020 "));
    pick(boxes);
    EXPECT_TRUE(dm.DatePickers->PickDateForControl(&edit));
    EXPECT_EQ(openedOn, QDate(2020, 8, 7));
    EXPECT_EQ(edit.text(), QStringLiteral("06.05.2021"));

    // No date: the calendar opens on today; cancelling changes nothing.
    edit.setText(QStringLiteral("homme?"));
    pick(boxes, false);
    EXPECT_FALSE(dm.DatePickers->PickDateForControl(&edit));
    EXPECT_EQ(openedOn, QDate::currentDate());
    EXPECT_EQ(edit.text(), QStringLiteral("homme?"));
}

TEST_F(DatePickers, DataAwareEditPutsItsDatasetIntoEdit)
{
    ui::ScriptedScope boxes;
    TDBEdit edit;
    edit.setDataSource(&table);
    edit.setDataField(QStringLiteral("DAY"));
    // Cancelling is tried first, while the table still browses. After a confirmed pick it would be
    // in Edit already, and an unwanted edit could not be noticed.
    pick(boxes, false);
    EXPECT_FALSE(dm.DatePickers->PickDateForDBEdit(&edit));
    EXPECT_EQ(table.State(), db::DataSetState::Browse);

    pick(boxes);
    EXPECT_TRUE(dm.DatePickers->PickDateForDBEdit(&edit));
    EXPECT_EQ(table.State(), db::DataSetState::Edit);
    EXPECT_EQ(edit.text(), QStringLiteral("06.05.2021"));
    EXPECT_EQ(table.FieldByName(QStringLiteral("DAY"))->AsDate(), Chosen);
}

TEST_F(DatePickers, FieldOfDateTypeOnly)
{
    ui::ScriptedScope boxes;
    // No calendar at all for a number field or no field (the strict script
    // would fail on one).
    EXPECT_FALSE(dm.DatePickers->PickDateForField(table.FieldByName(QStringLiteral("NUMBER"))));
    EXPECT_FALSE(dm.DatePickers->PickDateForField(nullptr));
    EXPECT_TRUE(boxes->shown().empty());

    db::Field *day = table.FieldByName(QStringLiteral("DAY"));
    pick(boxes, false);
    EXPECT_FALSE(dm.DatePickers->PickDateForField(day));
    EXPECT_EQ(openedOn, QDate(2020, 2, 3));
    EXPECT_EQ(table.State(), db::DataSetState::Browse);
    EXPECT_EQ(day->AsDateTime(), QDateTime(QDate(2020, 2, 3), QTime(14, 30)));

    pick(boxes);
    EXPECT_TRUE(dm.DatePickers->PickDateForField(day));
    EXPECT_EQ(table.State(), db::DataSetState::Edit);
    // The picked day comes with midnight, so the earlier 14:30 is gone.
    EXPECT_EQ(day->AsDateTime(), QDateTime(Chosen, QTime(0, 0)));
}
