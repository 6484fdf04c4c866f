#pragma once

// The period of a fixed warehouse report as its dialog's two date edits
// give it.

#include "platform/rtl/datetime.h"

class QLineEdit;

namespace warehouse
{

// A blank edit gives 0 (an open end). A typed date is completed as the
// master data module does and, when writeBack, written back formatted. A
// text that is no date, or an end before the start, is shown to the user
// in Estonian with the edit focused, and false returned.
bool ReadPeriod(QLineEdit *startEdit, QLineEdit *endEdit, rtl::TDateTime &start, rtl::TDateTime &end,
    bool writeBack = true);

} // namespace warehouse
