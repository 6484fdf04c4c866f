#pragma once

// The pieces the parameter dialogs of the fixed warehouse reports share:
// the period as the two date edits give it, date edits with the calendar,
// code edits with the warehouse finder, the presentation currency, the
// OK/Cancel row, the remembered controls in the report-settings file and
// the checked conversion of a typed id.

#include "platform/rtl/datetime.h"

#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QMdiArea;
class QWidget;
class TfmLihtAruBaas;
class TDBLookupComboBox;
class TEditBtn;
class TSaveCompList;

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

// "&OK" (the default) and "&Loobu" at the right of a row for the bottom of
// the dialog: OK runs onOk with its errors shown, Cancel closes the dialog.
QHBoxLayout *MakeOkCancelRow(
    QDialog &dialog, QPushButton *&ok, QPushButton *&cancel, std::function<void()> onOk);

// The remembered controls of a report dialog, in the report-settings file
// (the company's or the shared one by the preferences).
std::unique_ptr<TSaveCompList> MakeReportSettings(QWidget *dialog);
// Loads the section; a settings file that cannot be read only loses the
// last choices, and says so.
void LoadReportSettings(TSaveCompList &settings, const QString &section);

// The typed id as a whole number; otherwise an Estonian EAppError naming the
// dialog's label.
int ReportIdOf(const QString &text, const QString &label);

// Runs a new report window's statement and shows the window among the main
// window's children; a run that fails frees the window and passes its error
// on, so no empty window is left behind.
void RunAndShowReport(TfmLihtAruBaas *window, QMdiArea *area);
// For a window opened from another report's row: it shows at once, a run
// that fails is told to the user and leaves the window open to run again,
// and it comes to the front.
void ShowAndRunReport(TfmLihtAruBaas *window, QMdiArea *area);

} // namespace warehouse
