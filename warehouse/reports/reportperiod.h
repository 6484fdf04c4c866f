#pragma once

// The period of a fixed warehouse report as its dialog's two date edits
// give it, and the pieces the article reports' dialogs share: date edits
// with the calendar, code edits with the warehouse finder, the
// presentation currency and the checked conversion of a typed id.

#include "platform/rtl/datetime.h"

#include <QString>

#include <functional>

class QLineEdit;
class QWidget;
class TDBLookupComboBox;
class TEditBtn;

namespace warehouse
{

// A blank edit gives 0 (an open end). A typed date is completed as the
// master data module does and, when writeBack, written back formatted. A
// text that is no date, or an end before the start, is shown to the user
// in Estonian with the edit focused, and false returned.
bool ReadPeriod(QLineEdit *startEdit, QLineEdit *endEdit, rtl::TDateTime &start, rtl::TDateTime &end,
    bool writeBack = true);
// One date edit the same way; 0 for a blank one.
bool ReadReportDate(QLineEdit *edit, rtl::TDateTime &date, bool writeBack = true);

// A date edit whose button opens the calendar on the typed date.
TEditBtn *MakeReportDateEdit(QWidget *parent, const char *name);

// A code edit whose button opens the warehouse finder's choice for the
// lookup kind, from the typed text, in the base-data transaction. The chosen
// key replaces the text and the found name becomes the hint, which typing
// clears. restrictKey gives the finder's integer key (the group of a
// subgroup); intoFilter puts the chosen key into a filter text at the cursor
// instead of replacing it.
TEditBtn *MakeReportFinderEdit(QWidget *parent, const char *name, int kind,
    std::function<int()> restrictKey = {}, bool intoFilter = false);

// The presentation currency over the main data module's list, set to the
// base currency of today, which BaseCurrencyToday gives.
TDBLookupComboBox *MakeReportCurrencyCombo(QWidget *parent);
QString BaseCurrencyToday();

// The typed id as a whole number; otherwise an Estonian EAppError naming the
// dialog's label.
int ReportIdOf(const QString &text, const QString &label);

} // namespace warehouse
