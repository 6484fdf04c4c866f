/*
 * Translates between keyword texts, their indexes and the calendar days they stand for. A text is
 * looked up in the keyword table, and dayOf turns the resulting index into a day counted from
 * Today(). Today() asks an installed clock, shared by the whole program, or else the computer's.
 * An invalid QDate serves as "no date" inside and becomes 0 or an empty text at the public
 * functions.
 */
#include "common/shell/datekeywords.h"

#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"

namespace
{

// While this function is empty, Today() reads the computer's clock.
std::function<QDate()> &todayFunction()
{
    static std::function<QDate()> today;
    return today;
}

// Indexes of the table, named where the computation needs them.
enum Keyword : int {
    kNone,
    kHomme,
    kTana,
    kEile,
    kEile1,
    kNadalaAlgus,
    kNadalaLopp,
    kEelmNadalaAlgus,
    kEelmNadalaLopp,
    kEelm1NadalaAlgus,
    kEelm1NadalaLopp,
    kKuuAlgus,
    kKuuLopp,
    kEelmKuuAlgus,
    kEelmKuuLopp,
    kEelm1KuuAlgus,
    kEelm1KuuLopp,
    kAastaAlgus,
    kAastaLopp,
    kEelmAastaAlgus,
    kEelmAastaLopp,
    kEelm1AastaAlgus,
    kEelm1AastaLopp,
    kKvartaliAlgus,
    kKvartaliLopp,
    kEelmKvartaliAlgus,
    kEelmKvartaliLopp,
    kEelm1KvartaliAlgus,
    kEelm1KvartaliLopp,
};
// Catches an entry added or removed in the enum alone. Two swapped entries would still compile, so
// the order must be compared with the texts in RelativeDateKeywords by hand.
static_assert(kEelm1KvartaliLopp + 1 == RelativeDateKeywordCount);

QDate monthStart(const QDate &d)
{
    return QDate(d.year(), d.month(), 1);
}

QDate monthEnd(const QDate &d)
{
    return QDate(d.year(), d.month(), d.daysInMonth());
}

QDate quarterStart(const QDate &d)
{
    // Integer division drops the month's place within its quarter: for August (8 - 1) / 3 * 3 + 1
    // = 7, so 1 July.
    return QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1);
}

QDate quarterEnd(const QDate &d)
{
    // Day 1 exists in each month, so this date stays valid before monthEnd moves it to the last
    // day; August leads to September 30.
    const QDate lastMonth(d.year(), (d.month() - 1) / 3 * 3 + 3, 1);
    return monthEnd(lastMonth);
}

// ISO weeks: Monday = 1 ... Sunday = 7.
QDate weekMonday(const QDate &d)
{
    // A Wednesday (3) goes back two days, a Sunday (7) six, so Sunday belongs to the week before
    // the next Monday.
    return d.addDays(1 - d.dayOfWeek());
}

// Takes today as a parameter, so that one computation cannot straddle midnight. If today is
// Wednesday the 15th, monday is the 13th, the previous week runs from the 6th to the 12th, and the
// one before it ends on the 5th.
QDate dayOf(TRelativeDate keyword, const QDate &today)
{
    const QDate monday = weekMonday(today);
    switch (keyword) {
    case kHomme:
        return today.addDays(1);
    case kTana:
        return today;
    case kEile:
        return today.addDays(-1);
    case kEile1:
        return today.addDays(-2);
    case kNadalaAlgus:
        return monday;
    case kNadalaLopp:
        return monday.addDays(6);
    case kEelmNadalaAlgus:
        return monday.addDays(-7);
    case kEelmNadalaLopp:
        return monday.addDays(-1);
    case kEelm1NadalaAlgus:
        return monday.addDays(-14);
    case kEelm1NadalaLopp:
        return monday.addDays(-1 - 7);
    case kKuuAlgus:
        return monthStart(today);
    case kKuuLopp:
        return monthEnd(today);
    // addMonths clamps the day to the length of the target month.
    case kEelmKuuAlgus:
        return monthStart(today.addMonths(-1));
    case kEelmKuuLopp:
        // monthEnd is needed even after stepping back: 30 April leads to 30 March, and only
        // monthEnd makes it the 31st.
        return monthEnd(today.addMonths(-1));
    case kEelm1KuuAlgus:
        return monthStart(today.addMonths(-2));
    case kEelm1KuuLopp:
        return monthEnd(today.addMonths(-2));
    case kAastaAlgus:
        return QDate(today.year(), 1, 1);
    case kAastaLopp:
        return QDate(today.year(), 12, 31);
    case kEelmAastaAlgus:
        return QDate(today.addYears(-1).year(), 1, 1);
    case kEelmAastaLopp:
        return QDate(today.addYears(-1).year(), 12, 31);
    case kEelm1AastaAlgus:
        return QDate(today.addYears(-2).year(), 1, 1);
    case kEelm1AastaLopp:
        return QDate(today.addYears(-2).year(), 12, 31);
    case kKvartaliAlgus:
        return quarterStart(today);
    case kKvartaliLopp:
        return quarterEnd(today);
    case kEelmKvartaliAlgus:
        // The day before a quarter's start lies in the previous quarter, which crosses the year
        // without special handling. From 15 May: 1 April, 31 March, 1 January; one more round
        // gives 31 December and 1 October.
        return quarterStart(quarterStart(today).addDays(-1));
    case kEelmKvartaliLopp:
        return quarterStart(today).addDays(-1);
    case kEelm1KvartaliAlgus:
        return quarterStart(quarterStart(quarterStart(today).addDays(-1)).addDays(-1));
    case kEelm1KvartaliLopp:
        return quarterStart(quarterStart(today).addDays(-1)).addDays(-1);
    default:
        return QDate();
    }
}

} // namespace

const QStringList &RelativeDateKeywords()
{
    // A text's position is its index, so entries must stay in step with the enum.
    static const QStringList keywords = {
        QString(),
        QStringLiteral("HOMME"),
        QStringLiteral("TANA"),
        QStringLiteral("EILE"),
        QStringLiteral("EILE-1"),
        QStringLiteral("NADALA_ALGUS"),
        QStringLiteral("NADALA_LOPP"),
        QStringLiteral("EELM_NADALA_ALGUS"),
        QStringLiteral("EELM_NADALA_LOPP"),
        QStringLiteral("EELM-1_NADALA_ALGUS"),
        QStringLiteral("EELM-1_NADALA_LOPP"),
        QStringLiteral("KUU_ALGUS"),
        QStringLiteral("KUU_LOPP"),
        QStringLiteral("EELM_KUU_ALGUS"),
        QStringLiteral("EELM_KUU_LOPP"),
        QStringLiteral("EELM-1_KUU_ALGUS"),
        QStringLiteral("EELM-1_KUU_LOPP"),
        QStringLiteral("AASTA_ALGUS"),
        QStringLiteral("AASTA_LOPP"),
        QStringLiteral("EELM_AASTA_ALGUS"),
        QStringLiteral("EELM_AASTA_LOPP"),
        QStringLiteral("EELM-1_AASTA_ALGUS"),
        QStringLiteral("EELM-1_AASTA_LOPP"),
        QStringLiteral("KVARTALI_ALGUS"),
        QStringLiteral("KVARTALI_LOPP"),
        QStringLiteral("EELM_KVARTALI_ALGUS"),
        QStringLiteral("EELM_KVARTALI_LOPP"),
        QStringLiteral("EELM-1_KVARTALI_ALGUS"),
        QStringLiteral("EELM-1_KVARTALI_LOPP"),
    };
    return keywords;
}

void FindRelativeDateKeyword(TRelativeDate &relativeDate, const QString &text)
{
    relativeDate = FindRelativeDateKeyword(text);
}

TRelativeDate FindRelativeDateKeyword(const QString &text)
{
    // The empty text already matches at index 0, the same answer as for no match.
    const QStringList &keywords = RelativeDateKeywords();
    for (int i = 0; i < keywords.size(); ++i)
        if (QString::compare(keywords.at(i), text, Qt::CaseInsensitive) == 0) return i;
    return 0;
}

rtl::TDateTime RelativeDateToDate(TRelativeDate relativeDate)
{
    const QDate day = dayOf(relativeDate, Today());
    return day.isValid() ? rtl::toDateTime(day) : 0;
}

QString RelativeDateText(TRelativeDate relativeDate, bool asDate)
{
    // Checked before the table is read, as at() requires an index within the list.
    if (relativeDate <= 0 || relativeDate >= RelativeDateKeywordCount) return QString();
    if (!asDate) return RelativeDateKeywords().at(relativeDate);
    const QDate day = dayOf(relativeDate, Today());
    if (!day.isValid()) return QString();
    return db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(day, QTime(0, 0)));
}

rtl::TDateTime QuarterStart(rtl::TDateTime date)
{
    const QDate d = rtl::toQDate(date);
    return d.isValid() ? rtl::toDateTime(quarterStart(d)) : 0;
}

rtl::TDateTime QuarterEnd(rtl::TDateTime date)
{
    const QDate d = rtl::toQDate(date);
    return d.isValid() ? rtl::toDateTime(quarterEnd(d)) : 0;
}

QDate Today()
{
    const auto &today = todayFunction();
    return today ? today() : QDate::currentDate();
}

std::function<QDate()> SetTodayFunction(std::function<QDate()> today)
{
    std::function<QDate()> previous = std::move(todayFunction());
    todayFunction() = std::move(today);
    return previous;
}

// Installs the fixed clock and keeps the one it replaced in a single step; the lambda holds its
// own copy of the date.
TodayOverride::TodayOverride(const QDate &today)
    : m_previous(SetTodayFunction([today] { return today; }))
{
}

// Nested overrides must end in reverse order, as scopes do, or an inner one would put back a clock
// that is no longer wanted.
TodayOverride::~TodayOverride()
{
    SetTodayFunction(std::move(m_previous));
}
