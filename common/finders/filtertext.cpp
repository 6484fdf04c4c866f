/*
 * Turns the filter text a user types into an SQL condition, into the same condition with bound
 * parameters, or into a matcher that tests values in memory. In all three the text is cut into
 * tokens, each value is checked against its kind, and the tokens are then put together. The
 * parameter form and the matcher first run FilterTextToSQL, so they accept and refuse the same
 * texts, and afterwards read the tokens again for their own output. The remaining functions write
 * dates and numbers for SQL, build conditions for date ranges and periods, and tell what sort of
 * filter a text is.
 */
#include "common/finders/filtertext.h"

#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/listbaas.h"
#include "platform/db/params.h"

#include <QList>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

enum FilterTokenClass { ftcValue, ftcSeparator, ftcOperator };

// Neighbouring characters of one class share a token, so two value tokens never stand side by
// side. FilterTextToSQL and FilterTextToParamSQL replace the text of a value token by its SQL
// before assembly.
struct FilterToken {
    FilterTokenClass cls;
    QString text;
};

// The range mark is of the operator class too, so it merges with an operator beside it: "1..<5"
// yields the token "^<", which filterAssemble refuses. No escape is read, so a text value cannot
// contain these characters.
FilterTokenClass filterTokenClassOf(QChar c)
{
    if (c == QLatin1Char(';')) return ftcSeparator;
    if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=') || c == QLatin1Char('^'))
        return ftcOperator;
    return ftcValue;
}

EAppError filterTextBroken()
{
    return EAppError(_(QStringLiteral("vigane avaldis")));
}

// "'%s' ei ole sobiv %s" filled by position, so a "%s" typed into the value
// is not filled in turn.
QString filterTextBadValueLine(const QString &value, const QString &kindText)
{
    // The split is done on the translated text, whose number of marks may differ. The untranslated
    // one gives three parts and takes both fills; a third mark would be filled with nothing
    // instead of reading past the array.
    const QStringList parts = _(QStringLiteral("'%s' ei ole sobiv %s")).split(QStringLiteral("%s"));
    QString line = parts.value(0);
    const QString fills[] = { value, kindText };
    for (qsizetype i = 1; i < parts.size(); ++i)
        line += (i <= 2 ? fills[i - 1] : QString()) + parts.at(i);
    return _(QStringLiteral("VIGA:")) + QLatin1Char(' ') + line;
}

QString filterKindText(int kind)
{
    switch (kind) {
    case fvkInteger:
        return _(QStringLiteral("täisarvu formaat"));
    case fvkDate:
        return _(QStringLiteral("kuupäeva formaat"));
    case fvkTime:
        return _(QStringLiteral("kellaaja formaat"));
    case fvkDateTime:
        return _(QStringLiteral("kuupäeva/kellaaja formaat"));
    case fvkReal:
        return _(QStringLiteral("reaalarvu formaat"));
    default:
        return QString();
    }
}

// A whole number as typed, its blanks, apostrophes and thousand separators
// dropped: the plain ASCII digits of a value that INTEGER holds. Every
// column a whole-number filter compares is an INTEGER, and a quoted number
// past it fails in the server as an overflow the user cannot place; so a
// longer number is refused here, in the filter's words, before any
// statement runs. A digit of another script is no whole number of a filter
// either, so that the literal and the bound value read the same number or
// none.
bool filterIntegerDigits(const QString &typed, QString &digits)
{
    const QString cleaned = CleanNumberText(typed);
    if (cleaned.isEmpty()) return false;
    for (const QChar c : cleaned)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    // Only digits get this far, so the number is not negative. A text too long for qlonglong
    // clears ok; 2147483647 is the largest number accepted and 2147483648 is refused.
    bool ok = false;
    const qlonglong number = cleaned.toLongLong(&ok);
    if (!ok || number > std::numeric_limits<qint32>::max()) return false;
    // typed and digits may be the same string, as in filterCheckValue, so it is written only after
    // every test has passed and a refused value can still be quoted in the error.
    digits = cleaned;
    return true;
}

// Checks one value against its kind; on success value becomes what the
// condition shows of it.
bool filterCheckValue(QString &value, int kind)
{
    // A refused value stays as typed. A kind without a case here, plain text among them, accepts
    // anything.
    switch (kind) {
    case fvkInteger:
        return filterIntegerDigits(value, value);
    case fvkDate: {
        rtl::TDateTime date = 0;
        if (!ParseDateText(value, 0, &date)) return false;
        const QString written = DateToDMYStr(date);
        // A day that DateToDMYStr writes as empty, such as the zero date, keeps the typed form, so
        // the condition does not lose its value.
        if (!written.isEmpty()) value = written;
        return true;
    }
    case fvkTime: {
        if (!ParseDateText(value, 1)) return false;
        const QString written = NormalizeTimeText(value);
        if (!written.isEmpty()) value = written;
        return true;
    }
    case fvkDateTime:
        return ParseDateText(value, 2);
    case fvkReal: {
        if (!IsFloatText(value)) return false;
        double number = 0;
        try {
            number = StrToFloatChecked(value);
        } catch (const EConvertError &) {
            return false;
        }
        // FloatToSQLStr would write an infinity or NaN as a word, which is no number in SQL.
        if (!std::isfinite(number)) return false;
        const QString written = FloatToSQLStr(number);
        if (!written.isEmpty()) value = written;
        return true;
    }
    default:
        return true;
    }
}

// An optional minus, digits, and at most one point between digits: the only
// unquoted form a value may take.
bool filterIsNumberLiteral(const QString &text)
{
    // "-12.5" passes; ".5", "5.", "1e5", a lone "-" and an empty text do not. A date such as
    // "01.02.2024" fails at its second point.
    qsizetype i = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    bool digitBefore = false, point = false, digitAfterPoint = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            (point ? digitAfterPoint : digitBefore) = true;
        } else if (c == QLatin1Char('.') && digitBefore && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digitBefore && (!point || digitAfterPoint);
}

bool filterIsComparison(const QString &op)
{
    // Operator characters typed together arrive as one token, so "=<", "==" and "><" are looked up
    // whole and refused.
    static const QStringList comparisons = { QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("="),
        QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>") };
    return comparisons.contains(op);
}

bool filterIsWhiteSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\v')
        || c == QLatin1Char('\f') || c == QLatin1Char('\r');
}

bool filterDatePresent(rtl::TDateTime date)
{
    // Only the whole days count: a value with nothing but a time of day, such as 0.5, is taken as
    // no date.
    return std::trunc(date) != 0;
}

// The tokens of a filter text: runs of value, separator and operator
// characters, ".." read as the range mark "^"; the blanks are dropped unless
// kept.
QList<FilterToken> filterTokens(const QString &filterText, bool keepBlanks)
{
    QString text = filterText.trimmed();
    if (!keepBlanks) {
        QString kept;
        kept.reserve(text.size());
        for (const QChar c : text)
            if (!filterIsWhiteSpace(c)) kept += c;
        text = kept;
    }
    // Done after the blanks are dropped, so "1 . . 5" also becomes a range when they are not kept.
    // A text value can therefore never contain "..".
    text.replace(QStringLiteral(".."), QStringLiteral("^"));

    QList<FilterToken> tokens;
    // Separators at the head are skipped, the others stay as tokens: ";;5;;7;" gives "5", ";;",
    // "7", ";". A text of separators alone gives no token and so an empty condition.
    for (const QChar c : text) {
        const FilterTokenClass cls = filterTokenClassOf(c);
        if (!tokens.isEmpty() && tokens.last().cls == cls)
            tokens.last().text += c;
        else if (!(tokens.isEmpty() && cls == ftcSeparator))
            tokens.append({ cls, QString(c) });
    }
    return tokens;
}

// A value as typed, its blanks kept only where the kind allows them.
QString filterTypedValue(const QString &token, int kind, bool keepBlanks)
{
    // Without keepBlanks the tokenizer has already removed the blanks. With it, "1 000" as a
    // number becomes "1000", while " red blue " as text becomes "red blue".
    if (!keepBlanks) return token;
    return kind != fvkText ? QString(token).remove(QLatin1Char(' ')) : token.trimmed();
}

// The condition of tokens whose values are SQL already. Every comparison is
// one of the six, every range and operator has a value where its operand
// belongs: the condition is whole before the database sees it.
QString filterAssemble(
    const QList<FilterToken> &tokens, const QString &fieldExpr, const QString &afterOperator)
{
    // Throws for an operand that is missing or is no value, so "5.." and "<;7" are refused here.
    const auto valueAt = [&tokens](qsizetype i) -> const QString & {
        if (i >= tokens.size() || tokens.at(i).cls != ftcValue) throw filterTextBroken();
        return tokens.at(i).text;
    };
    // Inclusions are joined by OR and exclusions hold on top of them. With unquoted values
    // "5;10..20;<>15" gives "(F = 5 OR F BETWEEN 10 AND 20) AND F <> 15". Since ">=5;<=10" is an
    // OR as well, a range has to be typed as "5..10".
    QStringList positive, excluded;
    for (qsizetype i = 0; i < tokens.size();) {
        const FilterToken &token = tokens.at(i);
        if (token.cls == ftcSeparator) {
            ++i;
        } else if (token.cls == ftcValue) {
            if (i + 1 < tokens.size() && tokens.at(i + 1).text == QLatin1String("^")) {
                positive << fieldExpr + QStringLiteral(" BETWEEN ") + token.text + QStringLiteral(" AND ")
                        + valueAt(i + 2);
                i += 3;
            } else {
                positive << fieldExpr + QStringLiteral(" = ") + token.text;
                ++i;
            }
        } else {
            // A range mark without a value before it, as in "..5", ends up here and is refused.
            if (!filterIsComparison(token.text)) throw filterTextBroken();
            const QString &value = valueAt(i + 1);
            if (token.text == QLatin1String("<>"))
                excluded << value;
            else
                positive << fieldExpr + QLatin1Char(' ') + token.text + afterOperator + value;
            i += 2;
        }
    }

    // Without exclusions the OR comes back with no brackets around it, so a caller who joins it to
    // another condition by AND has to add them. Below they are needed because AND binds tighter
    // than OR.
    const QString included = positive.join(QStringLiteral(" OR "));
    if (excluded.isEmpty()) return included;
    const QString exclusion = excluded.size() == 1
        ? fieldExpr + QStringLiteral(" <> ") + excluded.first()
        : fieldExpr + QStringLiteral(" NOT IN (") + excluded.join(QStringLiteral(", ")) + QLatin1Char(')');
    return included.isEmpty() ? exclusion
                              : QLatin1Char('(') + included + QStringLiteral(") AND ") + exclusion;
}

// The value as its parameter: the SQL that stands for it and what is bound.
// The translator has already accepted every value through the same checks,
// so each reads here as it did there.
QString filterParamFor(const QString &value, int kind, const QString &name, QList<TFilterParam> &params)
{
    // Only the name goes into the SQL; the value travels in params. The casts give the parameter a
    // type of its own, whatever the field expression is.
    const QString param = QLatin1Char(':') + name;
    switch (kind) {
    case fvkInteger: {
        QString digits;
        if (!filterIntegerDigits(value, digits)) throw filterTextBroken();
        params.append({ name, digits.toLongLong() });
        return QStringLiteral("CAST(") + param + QStringLiteral(" AS BIGINT)");
    }
    case fvkReal:
        params.append({ name, StrToFloatChecked(value) });
        return QStringLiteral("CAST(") + param + QStringLiteral(" AS DOUBLE PRECISION)");
    case fvkDate: {
        rtl::TDateTime date = 0;
        if (!ParseDateText(value, 0, &date)) throw filterTextBroken();
        params.append({ name, rtl::toQDate(date) });
        return QStringLiteral("CAST(") + param + QStringLiteral(" AS DATE)");
    }
    default:
        // Times and date-times are bound as their typed text, like plain text.
        params.append({ name, value });
        return SqlTextParam(name, value);
    }
}

} // namespace

// Works in two passes: the first checks and normalises the values, the second makes literals of
// them. A text without tokens returns an empty string, meaning no condition; a text that cannot be
// read throws EAppError.
QString FilterTextToSQL(
    const QString &filterText, const QString &fieldExpr, bool quote, int kind, bool keepBlanks)
{
    QList<FilterToken> tokens = filterTokens(filterText, keepBlanks);
    QStringList errors;
    // Bad values are collected before anything is thrown, so "12;x;y" as whole numbers reports x
    // and y in one message.
    for (FilterToken &token : tokens) {
        if (token.cls != ftcValue) continue;
        token.text = filterTypedValue(token.text, kind, keepBlanks);
        QString value = token.text;
        if (filterCheckValue(value, kind))
            token.text = value;
        else
            errors << filterTextBadValueLine(token.text, filterKindText(kind));
    }
    if (!errors.isEmpty()) throw EAppError(errors.join(QStringLiteral("\r\n")));

    for (FilterToken &token : tokens) {
        if (token.cls != ftcValue) continue;
        // A zero character would end the statement text inside the literal.
        if (token.text.contains(QChar(0))) throw filterTextBroken();
        // An unquoted value goes into the statement bare, so only a plain number may pass. Kinds
        // written otherwise, such as dates, need quote set.
        if (quote)
            token.text = db::QuoteLiteral(keepBlanks ? token.text.trimmed() : token.text);
        else if (!filterIsNumberLiteral(token.text))
            throw filterTextBroken();
    }
    return filterAssemble(tokens, fieldExpr, QString());
}

QString FilterTextToParamSQL(const QString &filterText, const QString &fieldExpr, bool quote, int kind,
    bool keepBlanks, const QString &paramPrefix, QList<TFilterParam> &params)
{
    // The translator's own reading decides what is accepted and how it is
    // refused; only what it accepts is written here again with parameters.
    if (FilterTextToSQL(filterText, fieldExpr, quote, kind, keepBlanks).isEmpty()) return QString();
    QList<FilterToken> tokens = filterTokens(filterText, keepBlanks);
    // Parameters are gathered here and handed over at the end, so params is unchanged if a value
    // throws. Only values are numbered: with prefix P, "5;10..20" uses P_1, P_2 and P_3.
    // Conditions that share a statement need different prefixes, or their names collide.
    QList<TFilterParam> bound;
    int next = 0;
    for (FilterToken &token : tokens) {
        if (token.cls != ftcValue) continue;
        token.text = filterParamFor(filterTypedValue(token.text, kind, keepBlanks), kind,
            paramPrefix + QLatin1Char('_') + QString::number(++next), bound);
    }
    const QString condition = filterAssemble(tokens, fieldExpr, QStringLiteral(" "));
    params.append(bound);
    return condition;
}

// Refuses date and time kinds, because itemMatches compares only texts and doubles. The "X" stands
// in for a field expression; that SQL is used only to learn whether the text holds a condition.
TFilterMatcher::TFilterMatcher(const QString &filterText, bool quote, int kind, bool keepBlanks)
    : m_quote(quote)
{
    if (kind != fvkText && kind != fvkInteger && kind != fvkReal)
        throw EAppError(QStringLiteral("TFilterMatcher: sobimatu väärtuse liik"));
    // The translator decides what is accepted and raises its own errors; what
    // it accepted is read here again, token by token as it assembles them.
    if (FilterTextToSQL(filterText, QStringLiteral("X"), quote, kind, keepBlanks).isEmpty()) return;
    // While m_empty is set, Matches lets every value through, so it is cleared only after the text
    // is known to hold a condition.
    m_empty = false;

    QList<FilterToken> tokens = filterTokens(filterText, keepBlanks);
    for (FilterToken &token : tokens) {
        if (token.cls != ftcValue) continue;
        QString value = filterTypedValue(token.text, kind, keepBlanks);
        // The result can be ignored because FilterTextToSQL has accepted the value; the call is
        // made for the normalised form it leaves in value.
        filterCheckValue(value, kind);
        token.text = quote && keepBlanks ? value.trimmed() : value;
    }
    const auto item = [quote](Op op, const QString &a, const QString &b = QString()) {
        Item it { op, a, b };
        if (!quote) {
            it.number = a.toDouble();
            it.number2 = b.toDouble();
        }
        return it;
    };
    // Follows the same path as filterAssemble but reads i + 1 and i + 2 unchecked, which holds
    // only because FilterTextToSQL has already thrown for a missing operand. A change to the
    // grammar has to be made in both loops.
    for (qsizetype i = 0; i < tokens.size();) {
        const FilterToken &token = tokens.at(i);
        if (token.cls == ftcSeparator) {
            ++i;
        } else if (token.cls == ftcValue) {
            if (i + 1 < tokens.size() && tokens.at(i + 1).text == QLatin1String("^")) {
                m_positive << item(opBetween, token.text, tokens.at(i + 2).text);
                i += 3;
            } else {
                m_positive << item(opEq, token.text);
                ++i;
            }
        } else {
            const QString &value = tokens.at(i + 1).text;
            // Exclusions are stored as equalities; Matches turns a hit on one into a refusal.
            if (token.text == QLatin1String("<>"))
                m_excluded << item(opEq, value);
            else if (token.text == QLatin1String("="))
                m_positive << item(opEq, value);
            else if (token.text == QLatin1String("<"))
                m_positive << item(opLt, value);
            else if (token.text == QLatin1String(">"))
                m_positive << item(opGt, value);
            else if (token.text == QLatin1String("<="))
                m_positive << item(opLe, value);
            else
                m_positive << item(opGe, value);
            i += 2;
        }
    }
}

// Returns -1, 0 or 1. The shorter text counts as filled up with blanks, so "ab" equals "ab  " but
// sorts after "ab" followed by a tab.
int TFilterMatcher::CompareSqlText(const QString &a, const QString &b)
{
    // Below the surrogates UTF-16 units order as code points.
    const qsizetype m = std::max(a.size(), b.size());
    qsizetype i = 0;
    for (; i < m; ++i) {
        const QChar ca = i < a.size() ? a.at(i) : QLatin1Char(' ');
        const QChar cb = i < b.size() ? b.at(i) : QLatin1Char(' ');
        if (ca == cb) continue;
        // Leaving the loop early keeps i below m, so the test after it does not report equality
        // and the texts are compared again by code point.
        if (ca.isSurrogate() || cb.isSurrogate()) break;
        return ca < cb ? -1 : 1;
    }
    if (i == m) return 0;
    // Code points, not UTF-16 units: a character past U+FFFF sorts after
    // U+E000..U+FFFF in the database's binary UTF8 order.
    const QList<uint> x = a.toUcs4(), y = b.toUcs4();
    const qsizetype n = std::max(x.size(), y.size());
    for (qsizetype k = 0; k < n; ++k) {
        const uint cx = k < x.size() ? x.at(k) : uint(' ');
        const uint cy = k < y.size() ? y.at(k) : uint(' ');
        if (cx != cy) return cx < cy ? -1 : 1;
    }
    return 0;
}

// Only one of text and number is used, as m_quote decides. Both ends of a range belong to it, and
// a reversed range such as "20..10" matches nothing.
bool TFilterMatcher::itemMatches(const Item &item, const QString &text, double number) const
{
    const auto cmp = [&](const QString &t, double n) {
        if (m_quote) return CompareSqlText(text, t);
        return number < n ? -1 : (number > n ? 1 : 0);
    };
    switch (item.op) {
    case opEq:
        return cmp(item.text, item.number) == 0;
    case opLt:
        return cmp(item.text, item.number) < 0;
    case opGt:
        return cmp(item.text, item.number) > 0;
    case opLe:
        return cmp(item.text, item.number) <= 0;
    case opGe:
        return cmp(item.text, item.number) >= 0;
    case opBetween:
        return cmp(item.text, item.number) >= 0 && cmp(item.text2, item.number2) <= 0;
    }
    return false;
}

bool TFilterMatcher::Matches(const QVariant &value) const
{
    if (m_empty) return true;
    // A null fails every filter that is not empty, even "<>5", just as a comparison with NULL is
    // not true in SQL.
    if (!value.isValid() || value.isNull()) return false;
    QString text;
    double number = 0;
    if (m_quote) {
        text = value.toString();
    } else {
        bool ok = false;
        number = value.toDouble(&ok);
        if (!ok) return false;
    }
    // With exclusions alone every value starts as matched: for "<>5", 7 passes and 5 is refused by
    // the second loop.
    bool matched = m_positive.isEmpty();
    for (const Item &item : m_positive)
        if (itemMatches(item, text, number)) {
            matched = true;
            break;
        }
    if (!matched) return false;
    for (const Item &item : m_excluded)
        if (itemMatches(item, text, number)) return false;
    return true;
}

// Writes 7 March 2024 as "07.03.2024". The zero date gives an empty string unless zeroAsText is
// set, and an invalid day gives one in either case.
QString DateToDMYStr(rtl::TDateTime date, bool zeroAsText)
{
    if (!filterDatePresent(date) && !zeroAsText) return QString();
    const QDate day = rtl::toQDate(date);
    if (!day.isValid()) return QString();
    return QStringLiteral("%1.%2.%3")
        .arg(day.day(), 2, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.year(), 4, 10, QLatin1Char('0'));
}

QString NormalizeDateText(const QString &text)
{
    if (text.trimmed().isEmpty()) return QString();
    return DateToDMYStr(StrToDate(text));
}

// The text between the apostrophes is only digits and points, so nothing needs escaping. A zero
// date gives an empty string without apostrophes, so callers test for a date first.
QString DateToSQLStr(rtl::TDateTime date)
{
    const QString written = DateToDMYStr(date);
    return written.isEmpty() ? QString() : QLatin1Char('\'') + written + QLatin1Char('\'');
}

// Fixed notation avoids an exponent, which filterIsNumberLiteral would refuse. Rounded to eight
// decimals, 2.5 goes from "2.50000000" to "2.5" and 3 ends as "3".
QString FloatToSQLStr(double value)
{
    QString text = QString::number(value, 'f', 8);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    // A tiny negative number such as -0.000000001 rounds to "-0.00000000" and is cut down to "-0".
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text;
}

// Times of day are ignored, so two moments of the same day give an equality. The ends are not
// swapped when the start is later; such a BETWEEN finds nothing. With neither date the result is
// IS NOT NULL or an empty string, as notNullWhenOpen says.
QString DateRangeToSQL(
    const QString &fieldExpr, bool notNullWhenOpen, rtl::TDateTime startDate, rtl::TDateTime endDate)
{
    const bool hasStart = filterDatePresent(startDate), hasEnd = filterDatePresent(endDate);
    if (hasStart && hasEnd) {
        if (std::trunc(startDate) == std::trunc(endDate))
            return fieldExpr + QLatin1Char('=') + DateToSQLStr(startDate);
        return fieldExpr + QStringLiteral(" BETWEEN ") + DateToSQLStr(startDate) + QStringLiteral(" AND ")
            + DateToSQLStr(endDate);
    }
    if (hasStart) return fieldExpr + QStringLiteral(">=") + DateToSQLStr(startDate);
    if (hasEnd) return fieldExpr + QStringLiteral("<=") + DateToSQLStr(endDate);
    return notNullWhenOpen ? fieldExpr + QStringLiteral(" IS NOT NULL") : QString();
}

// A row overlaps when it ends on or after startDate and begins on or before endDate; a NULL bound
// counts as open. For 01.03 to 31.03, a row from 15.02 with no end is found. The AlwaysSet flags
// leave out the NULL test for their field.
QString PeriodOverlapToSQL(const QString &fromField, const QString &untilField, bool fromAlwaysSet,
    rtl::TDateTime startDate, rtl::TDateTime endDate, bool untilAlwaysSet)
{
    const bool hasStart = filterDatePresent(startDate), hasEnd = filterDatePresent(endDate);
    // These pieces are built even when a date is absent and then end after the operator. The
    // branches below may use untilFrom only with a start and fromUntil only with an end.
    const QString untilFrom = untilField + QStringLiteral(">=") + DateToSQLStr(startDate);
    const QString fromUntil = fromField + QStringLiteral("<=") + DateToSQLStr(endDate);
    const QString untilOpen = untilField + QStringLiteral(" IS NULL");
    const QString fromOpen = fromField + QStringLiteral(" IS NULL");
    if (hasStart && hasEnd) {
        if (fromAlwaysSet && untilAlwaysSet) return untilFrom + QStringLiteral(" AND ") + fromUntil;
        if (fromAlwaysSet)
            return fromUntil + QStringLiteral(" AND (") + untilOpen + QStringLiteral(" OR ") + untilFrom
                + QLatin1Char(')');
        if (untilAlwaysSet)
            return untilFrom + QStringLiteral(" AND (") + fromOpen + QStringLiteral(" OR ") + fromUntil
                + QLatin1Char(')');
        return QStringLiteral("((") + untilOpen + QStringLiteral(" OR ") + untilFrom
            + QStringLiteral(") AND (") + fromOpen + QStringLiteral(" OR ") + fromUntil
            + QStringLiteral("))");
    }
    // With one date only one field matters: a period without an end date asks just whether the row
    // still runs at the start, and the other way round.
    if (hasStart)
        return untilAlwaysSet
            ? untilFrom
            : QLatin1Char('(') + untilFrom + QStringLiteral(" OR ") + untilOpen + QLatin1Char(')');
    if (hasEnd)
        return fromAlwaysSet
            ? fromUntil
            : QLatin1Char('(') + fromUntil + QStringLiteral(" OR ") + fromOpen + QLatin1Char(')');
    return QString();
}

// Checks characters, not their order, so an empty text and "<>" pass as well. A single point or a
// minus is refused: "1..5" passes, "1.5" and "-3" do not.
bool IsNumericFilterText(const QString &text)
{
    QString s = text;
    s.replace(QStringLiteral(".."), QStringLiteral("^"));
    for (QChar c : s) {
        const bool allowed = IsAsciiDigit(c) || c == QLatin1Char(' ') || c == QLatin1Char('>')
            || c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char(';')
            || c == QLatin1Char('^');
        if (!allowed) return false;
    }
    return true;
}

// One operator or separator character anywhere is enough, and so is "..": "a;b" and "1..5" are
// expressions, "1.5" is a plain value.
bool IsFilterExpression(const QString &text)
{
    for (QChar c : text)
        if (QStringLiteral("><=;^").contains(c)) return true;
    return text.contains(QStringLiteral(".."));
}
