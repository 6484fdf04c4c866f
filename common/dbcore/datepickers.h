#pragma once

#include "common/dbcore/maindata.h"

class TDBEdit;
class QWidget;

// The calendar for date fields and controls.
// The main data module owns it (dmMainData->DatePickers) and keeps it as long
// as it lives.
class TDatePickers
{
    TdmMainData *const dm; // the owner

public:
    explicit TDatePickers(TdmMainData &owner)
        : dm(&owner)
    {
    }

    // Date pickers (datepickers.cpp): the calendar on the date (an
    // rtl::TDateTime; today when 0 or less); true after OK, the variable then
    // holding the chosen day.
    bool ShowCalendar(double &date);
    // The calendar on the date the control's text expands to (today when it
    // is no date); the chosen day written back as text. The data-aware edit
    // puts its dataset into edit state first.
    bool PickDateForDBEdit(TDBEdit *edit);
    bool PickDateForControl(QWidget *control);
    // For a date or date-time field only; the chosen day is stored without a
    // time of day.
    bool PickDateForField(db::Field *field);
};
