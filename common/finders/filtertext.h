#pragma once

#include "platform/rtl/datetime.h"

#include <QList>
#include <QString>
#include <QVariant>

// What the values of a filter text must be, and so how they are checked and
// written.
enum TFilterValueKind {
    fvkText = 0,
    fvkInteger = 1,
    fvkDate = 2,
    fvkTime = 3,
    fvkDateTime = 4,
    fvkReal = 5,
};

// Turns what a user typed into a filter edit ("1000..1999;3000;<>1500")
// into an SQL condition over fieldExpr, without surrounding parentheses;
// an empty text gives an empty condition. fieldExpr comes from the program.
// A typed value only ever reaches the condition as a quoted string literal
// (quote) or, without quote, as a plain number literal; anything else is
// refused, so the text cannot change the statement around it.
// A whole number is written as its ASCII digits, its blanks, apostrophes and
// thousand separators dropped (1'000 is 1000); digits of other scripts and
// numbers past INTEGER (the type of every column such a filter compares) are
// not whole numbers here.
// Values of the wrong kind raise one EAppError listing them all, a broken
// expression raises EAppError "vigane avaldis".
QString FilterTextToSQL(
    const QString &filterText, const QString &fieldExpr, bool quote, int kind, bool keepBlanks = false);

// One value of a filter text, bound by name when the query opens.
struct TFilterParam {
    QString name;
    QVariant value;
};

// The same condition with every typed value written as a parameter
// :<prefix>_<n> instead of a literal; the values go to params. Text values
// are cast to a text of their own length, numbers to BIGINT or DOUBLE
// PRECISION and dates to DATE, so that the comparison is the one the value's
// kind asks for, not the column's rounding. It accepts and refuses exactly
// what FilterTextToSQL does, with the same errors.
QString FilterTextToParamSQL(const QString &filterText, const QString &fieldExpr, bool quote, int kind,
    bool keepBlanks, const QString &paramPrefix, QList<TFilterParam> &params);

// A filter text read as FilterTextToSQL reads it, answering for one field
// value what the database answers for the condition that FilterTextToSQL
// makes: so rows already read can be filtered without a statement of their
// own. It accepts and refuses exactly what FilterTextToSQL does, with the
// same errors. Quoted texts compare as the database compares VARCHARs (the
// shorter padded with blanks, code-point order); unquoted values compare as
// numbers. Only the text, whole-number and real kinds can be matched.
class TFilterMatcher
{
public:
    // Matches every value.
    TFilterMatcher() = default;
    TFilterMatcher(const QString &filterText, bool quote, int kind, bool keepBlanks = false);

    // No condition: an empty filter text.
    bool IsEmpty() const { return m_empty; }
    // A null value matches only an empty filter. A text value of a number
    // filter that is no number does not match.
    bool Matches(const QVariant &value) const;

    // -1, 0 or 1 as the database orders two VARCHARs of one binary collation.
    static int CompareSqlText(const QString &a, const QString &b);

private:
    enum Op { opEq, opLt, opGt, opLe, opGe, opBetween };
    struct Item {
        Op op;
        QString text, text2;
        double number = 0, number2 = 0;
    };
    bool itemMatches(const Item &item, const QString &text, double number) const;

    bool m_empty = true;
    bool m_quote = true;
    QList<Item> m_positive;
    QList<Item> m_excluded;
};

// Whether a typed search text goes to the translator at all. A list hands
// a text that IsNumericFilterText accepts (only "<", "=", ">", ";", "^" or
// "..", digits and blanks; the empty text too) to the translator as a numeric
// filter on an id, and searches any other text as a name; a text with
// IsFilterExpression (any of those operators) goes to the translator as a
// text filter, any other as a plain search.
bool IsNumericFilterText(const QString &text);
bool IsFilterExpression(const QString &text);

// "dd.mm.yyyy"; the zero date gives an empty text, or 30.12.1899 when
// zeroAsText is set.
QString DateToDMYStr(rtl::TDateTime date, bool zeroAsText = false);
// A typed date in the day.month.year form; a blank text stays empty, a text
// that is no date raises EConvertError.
QString NormalizeDateText(const QString &text);
// '31.12.2024' with the quotes; the zero date gives an empty text.
QString DateToSQLStr(rtl::TDateTime date);
// At most eight decimals, no thousand separator, "." as decimal point.
QString FloatToSQLStr(double value);

// fieldExpr within the whole days from startDate to endDate; a zero date
// leaves that end open. Both open: "IS NOT NULL" when notNullWhenOpen, else
// no condition.
QString DateRangeToSQL(
    const QString &fieldExpr, bool notNullWhenOpen, rtl::TDateTime startDate, rtl::TDateTime endDate);
// A row valid from fromField until untilField overlaps the range; a NULL
// field (unless said to be always set) counts as an open end.
QString PeriodOverlapToSQL(const QString &fromField, const QString &untilField, bool fromAlwaysSet,
    rtl::TDateTime startDate, rtl::TDateTime endDate, bool untilAlwaysSet);
