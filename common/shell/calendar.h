#pragma once

#include "platform/rtl/datetime.h"

class QWidget;

// Shows the calendar for the date, modally through the UI service; true
// after OK (the date then holds the chosen day). For data modules, which
// pick dates without knowing the calendar window.
bool ExecuteCalendar(QWidget *owner, rtl::TDateTime &date);
