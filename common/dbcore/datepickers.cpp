/*
 * Opens the calendar for an edit, a control or a field and writes the chosen day back. Each picker
 * works in the same order: check the target, work out the starting date, call ShowCalendar, and
 * touch the target after OK alone. Cancelling therefore leaves text, field and dataset state as
 * they were.
 */
#include "common/dbcore/maindata.h"

#include "common/dbcore/datepickers.h"
#include "common/shell/calendar.h"
#include "common/shell/conversions.h"
#include "common/shell/owncontrols.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

namespace
{

QString ShortDateText(rtl::TDateTime date)
{
    return db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(rtl::toQDate(date), QTime()));
}

} // namespace

bool TDatePickers::ShowCalendar(double &date)
{
    // The calendar works on a copy, so the caller's date keeps its value on Cancel.
    rtl::TDateTime value = date;
    if (!ExecuteCalendar(QApplication::activeWindow(), value)) return false;
    date = value;
    return true;
}

// The date a typed text stands for after the module's expansion; 0 when it
// is none, so that the calendar opens on today.
static rtl::TDateTime TypedDate(TdmMainData &dm, const QString &text)
{
    try {
        return StrToDate(dm.ExpandDateText(text));
    } catch (const EAppError &) {
        return 0;
    }
}

bool TDatePickers::PickDateForDBEdit(TDBEdit *edit)
{
    if (!edit) return false;
    rtl::TDateTime date = TypedDate(*dm, edit->text());
    if (!ShowCalendar(date)) return false;
    db::DataSet *dataSet = edit->DataSource();
    // A dataset that is already editing or inserting is left in that state; one in browse state
    // has to be opened for editing before its field can take a value.
    if (dataSet && dataSet->State() == db::DataSetState::Browse) dataSet->Edit();
    edit->setText(ShortDateText(date));
    // The field takes the text now, so that a post before the edit loses the
    // focus keeps the chosen day.
    if (edit->Field()) edit->UpdateRecord();
    return true;
}

bool TDatePickers::PickDateForControl(QWidget *control)
{
    if (!control) return false;
    // Any widget with a property named text will do; one without it gives an invalid variant and
    // false.
    const QVariant text = control->property("text");
    if (!text.isValid()) return false;
    rtl::TDateTime date = TypedDate(*dm, text.toString());
    if (!ShowCalendar(date)) return false;
    control->setProperty("text", ShortDateText(date));
    return true;
}

bool TDatePickers::PickDateForField(db::Field *field)
{
    if (!field || (field->DataType() != db::FieldType::Date && field->DataType() != db::FieldType::DateTime))
        return false;
    rtl::TDateTime date = field->IsNull() ? 0 : rtl::toDateTime(field->AsDateTime());
    if (!ShowCalendar(date)) return false;
    db::DataSet *dataSet = field->dataSet();
    if (dataSet && dataSet->State() == db::DataSetState::Browse) dataSet->Edit();
    field->setAsDate(rtl::toQDate(date));
    return true;
}
