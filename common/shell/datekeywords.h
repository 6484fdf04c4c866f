#pragma once

#include "platform/rtl/datetime.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

// Keywords that date fields of report filters accept in place of a date
// ("TANA", "EELM_KUU_ALGUS", ...). Saved report parameters keep the keyword's
// index, so the order of the table never changes: index 0 is the empty text
// (no keyword); from index 5 on an odd index is the start of a period
// ("_ALGUS") and the next even index its end ("_LOPP").

// One keyword index, 0 to 28; stored as a plain integer wherever it is kept.
using TRelativeDate = int;

constexpr int RelativeDateKeywordCount = 29;

// The 29 texts, index 0 empty.
const QStringList &RelativeDateKeywords();

// The index of the first keyword equal to the text without regard to letter
// case; the text is not trimmed. 0 when none matches (and for the empty text).
void FindRelativeDateKeyword(TRelativeDate &relativeDate, const QString &text);
TRelativeDate FindRelativeDateKeyword(const QString &text);

// The day the keyword stands for, counted from Today() at the moment of the
// call, without time of day. Index 0 or one outside 0 to 28 gives 0 (no date).
rtl::TDateTime RelativeDateToDate(TRelativeDate relativeDate);

// asDate: the day in the short date format (empty for index 0); otherwise
// the keyword itself.
QString RelativeDateText(TRelativeDate relativeDate, bool asDate);

// The first and the last day of the calendar quarter of the date. A value
// outside the years 1 to 9999 gives 0.
rtl::TDateTime QuarterStart(rtl::TDateTime date);
rtl::TDateTime QuarterEnd(rtl::TDateTime date);

// --- today ----------------------------------------------------------------

// The current date of the computer, unless a clock was installed.
QDate Today();
// Installs the clock that Today() asks (an empty function: the computer's
// clock again) and hands back the previous one.
std::function<QDate()> SetTodayFunction(std::function<QDate()> today);

// Fixes Today() for a scope and puts the previous clock back afterwards.
class TodayOverride
{
public:
    explicit TodayOverride(const QDate &today);
    ~TodayOverride();
    TodayOverride(const TodayOverride &) = delete;
    TodayOverride &operator=(const TodayOverride &) = delete;

private:
    std::function<QDate()> m_previous;
};
