#pragma once

#include "platform/rtl/datetime.h"

#include <QString>
#include <QStringList>
#include <functional>

class QLineEdit;
namespace db
{
class DataSet;
class Field;
}

// Report filters and register searches take typed dates and codes in a small
// filter syntax: values separated by ";", ranges written with ".." or "^",
// comparisons such as ">=" or "<>". The helpers here clean and check typed
// dates, put values chosen in a finder into such an edit and build small SQL
// conditions.

// The filter operators, in this order: ";", "<", ">", "<=", ">=", "<>", "^", "..".
const QStringList &FilterOperators();

// --- typed dates ------------------------------------------------------------

// The text reduced to what a date or a date filter may contain: ".." becomes
// "^", month names become numbers, the date separator and every delimiter are
// written as the date separator, digits and "<", ">", "=", "^" stay (";" too
// unless it is a delimiter), anything else is dropped.
QString FilterDateText(const QString &text, const QString &delimiters);

// The filtered text read with the short date format. A text that is no date
// gets an error box ("... ei ole sobiv kuupäev", with the text as typed) and
// false; date is then left as it was.
bool TextToDate(rtl::TDateTime &date, const QString &text, const QString &delimiters);
// The same for the edit's text; on failure the edit gets the focus.
bool EditToDate(rtl::TDateTime &date, QLineEdit *edit, const QString &delimiters);

// Checks without showing anything: on failure message holds
// "fieldLabel: ... ei ole sobiv kuupäev", or, for a blank required text,
// "fieldLabel väärtustamine on kohustuslik", for the caller to gather.
bool CheckDateText(const QString &text, const QString &fieldLabel, QString &message, bool required);
bool CheckDateTextToList(
    const QString &text, const QString &fieldLabel, QStringList &messages, bool required);
bool CheckDateEditToList(QLineEdit *edit, const QString &fieldLabel, QStringList &messages, bool required);

// The translated name of a date-time kind: 0 "Kuupäev", 1 "Kellaaeg" (time
// of day), 2 "Aeg" (date and time). Another kind is a programming error and
// raises EAppError "Tundmatu TDateTime::Flag väärtus".
QString DateTimeKindName(int kind);
// True when the text is a valid value of the kind (ParseDateText). Otherwise
// an error box "Viga" says "<label>: <text> ei ole sobiv <kind name>" and the
// answer is false, so that the caller stops what it was about to do.
bool CheckDateTimeTextMsg(const QString &text, int kind, const QString &label);
bool CheckDateTextMsg(const QString &text, const QString &label);

// --- widths -----------------------------------------------------------------

// The width at which the edit shows the sample whole, in its own font,
// frame and margins.
int EditWidthFor(const QLineEdit &edit, const QString &sample);
// Keeps the edit at least that wide, whatever width it was given.
void FitEditTo(QLineEdit *edit, const QString &sample);
// The same for a whole date ("28.12.2026"), or a date with its time of day:
// a date shows whole at any font.
int DateEditWidth(const QLineEdit &edit, bool withTime = false);
void FitDateEdit(QLineEdit *edit, bool withTime = false);

// A date field entered, by a click, the keyboard or with its dialog, has its
// text selected, so that a date typed replaces the one it kept (a report's
// last dates) instead of running on from its end; a click into the field
// that has the focus already places the caret.
void SelectTextOnEntry(QLineEdit *edit);

// --- filter edits -----------------------------------------------------------

// Puts a value chosen in a finder into the edit in place of its selection
// (at the caret when nothing is selected); an edit that already holds exactly
// the value keeps it. separate adds ";" towards neighbouring text that does
// not already end in a filter operator (before) or begin with ";", "^" or
// ".." (after). The edit gets the focus with the caret behind the value.
void InsertValueIntoFilterEdit(QLineEdit *edit, const QString &value, bool separate);

// The text a finder should look up for the edit: the selection, or the whole
// text (which is then selected, so that the chosen value replaces it). Empty
// when the text holds a filter operator.
QString GetControlTextUnlessKeyword(QLineEdit *edit);

// A data-aware edit is written through its field, not its text. The unit of
// the data-aware edit control registers here how to find the field bound to
// an edit: the resolver answers it for an edit of exactly its class and
// nullptr for every other control. Hands back the previous resolver.
using BoundFieldResolver = std::function<db::Field *(QLineEdit *)>;
BoundFieldResolver SetBoundFieldResolver(BoundFieldResolver resolver);

// --- SQL condition texts ----------------------------------------------------

// "(field >= from AND field <= to)", "(field = from)" or "(field <= to)"
// preceded by the connector and a blank; empty (connector untouched) when
// both values are blank. After a condition, setAnd makes the connector
// " AND " so that the caller chains the next one. With quote the values are
// string literals; without it they must be numbers ("12", "-3", "1,5") and
// anything else raises EAppError, so that typed text never becomes SQL.
QString MakeRangeCondition(const QString &fieldExpression, const QString &fromValue, const QString &toValue,
    bool quote, QString &connector, bool setAnd);

// " 'text' " for an edit with text (trimmed, quotes doubled), " NULL "
// otherwise.
QString QuotedOrNull(QLineEdit *control);

// --- required fields ----------------------------------------------------------

// Raises EAppError when the dataset has no such field ("Tundmatu väljanimi:
// >NAME<") or when the field holds no value ("Välja >displayName<
// väärtustamine on kohustuslik"; the field name when displayName is empty).
// An empty text counts as no value.
void CheckRequiredFields(
    const QString &fieldName, db::DataSet *dataset, const QString &displayName = QString());
