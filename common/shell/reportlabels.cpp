/*
 * Builds the one-line heading texts that show which filter a report was run with and puts them on
 * screen labels. Text flows in one direction: a parameter is read as text by name, a formatter
 * trims it and joins it to the caption, and the result goes to the label. The entry points differ
 * in where the value comes from and in whether an empty value gives the "all" wording or an empty
 * text. Errors from reading parameters stop at the two functions that read and format them, so the
 * label setters built on those need no handling of their own.
 */
#include "common/shell/reportlabels.h"

#include "common/shell/language.h"
#include "platform/db/query.h"

#include <QLabel>

namespace
{

QString labelBody(const QString &caption)
{
    return caption + QStringLiteral(": ");
}

QString allText(const QString &caption, bool showAll)
{
    // With showAll false even the caption is dropped, so the label is cleared rather than left
    // with a bare "caption: ".
    return showAll ? labelBody(caption) + _(QStringLiteral("kõik")) : QString();
}

// A heading must not stop a report from being shown: whatever goes wrong
// while reading the parameters ends up as a visible error text instead.
QString badParamsText(const QString &caption)
{
    return caption + QLatin1Char(' ') + _(QStringLiteral("VIGA ALGANDMETES"));
}

QString paramText(db::Query *query, const QString &name)
{
    // The throw puts a null query on the same path as any failed read: the catch (...) of the
    // calling function turns it into the error text.
    if (!query) throw std::invalid_argument("no query");
    return query->ParamByName(name).AsString();
}

void setLabel(QLabel *label, const QString &text)
{
    // The text is an argument, so it is built, and the parameters are read, before a null label is
    // noticed.
    if (label) label->setText(text);
}

// The first "%d" of a translated pattern filled with the number.
QString fillNumber(QString pattern, int value)
{
    const qsizetype at = pattern.indexOf(QStringLiteral("%d"));
    // A pattern without "%d" comes back unchanged, so a translation that leaves the placeholder
    // out loses the number but does not fail.
    if (at >= 0) pattern.replace(at, 2, QString::number(value));
    return pattern;
}

} // namespace

QString FormatLabelRange(const QString &caption, const QString &fromText, const QString &toText, bool showAll)
{
    const QString from = fromText.trimmed();
    const QString to = toText.trimmed();
    // The test runs on the trimmed texts, so a parameter holding only blanks counts as empty.
    if (from.isEmpty() && to.isEmpty()) return allText(caption, showAll);
    QString result = labelBody(caption) + from;
    if (!to.isEmpty()) result += QLatin1Char(' ') + _(QStringLiteral("kuni")) + QLatin1Char(' ') + to;
    return result;
}

QString FormatLabelValue(const QString &caption, const QString &valueText, bool showAll)
{
    const QString value = valueText.trimmed();
    if (value.isEmpty()) return allText(caption, showAll);
    return labelBody(caption) + value;
}

QString SetValueLabelFromParam(
    db::Query *query, const QString &caption, const QString &paramName, bool showAll)
{
    try {
        return FormatLabelValue(caption, paramText(query, paramName), showAll);
    } catch (...) {
        return badParamsText(caption);
    }
}

QString GetTextFromParam(db::Query *query, const QString &caption, const QString &paramName)
{
    return SetValueLabelFromParam(query, caption, paramName, false);
}

QString RangeTextFromParams(
    db::Query *query, const QString &caption, const QString &fromName, const QString &toName, bool showAll)
{
    // Both parameters are read inside the try, so one unreadable bound replaces the whole line; a
    // half-filled range is not shown.
    try {
        return FormatLabelRange(caption, paramText(query, fromName), paramText(query, toName), showAll);
    } catch (...) {
        return badParamsText(caption);
    }
}

void SetRangeLabelFromParams(QLabel *label, db::Query *query, const QString &caption, const QString &fromName,
    const QString &toName, bool showAll)
{
    setLabel(label, RangeTextFromParams(query, caption, fromName, toName, showAll));
}

void SetRangeLabelFromParamsOn(
    QLabel *label, db::Query *query, const QString &caption, const QString &fromName, const QString &toName)
{
    SetRangeLabelFromParams(label, query, caption, fromName, toName, true);
}

void SetRangeLabelFromParamsOff(
    QLabel *label, db::Query *query, const QString &caption, const QString &fromName, const QString &toName)
{
    SetRangeLabelFromParams(label, query, caption, fromName, toName, false);
}

void SetLabelFromParamOn(QLabel *label, db::Query *query, const QString &caption, const QString &paramName)
{
    setLabel(label, SetValueLabelFromParam(query, caption, paramName, true));
}

void SetLabelFromParamOff(QLabel *label, db::Query *query, const QString &caption, const QString &paramName)
{
    setLabel(label, SetValueLabelFromParam(query, caption, paramName, false));
}

void SetLabelValue(QLabel *label, const QString &caption, const QString &value)
{
    setLabel(label, FormatValueTextOn(caption, value));
}

void SetLabelValueOff(QLabel *label, const QString &caption, const QString &value)
{
    setLabel(label, FormatValueTextOff(caption, value));
}

void SetLabelRange(QLabel *label, const QString &caption, const QString &from, const QString &to)
{
    setLabel(label, FormatRangeTextOn(caption, from, to));
}

void SetLabelRangeOff(QLabel *label, const QString &caption, const QString &from, const QString &to)
{
    setLabel(label, FormatRangeTextAlt(caption, from, to));
}

QString AgeingIntervalText(int fromDays, int toDays)
{
    // A bound of zero or less means open on that side, and the lower bound is tested first. (0,
    // 30) gives "Alla 30 päeva" and (91, 0) gives "91 ja enam päeva".
    if (fromDays <= 0) return fillNumber(_(QStringLiteral("Alla %d päeva")), toDays);
    if (toDays <= 0) return fillNumber(_(QStringLiteral("%d ja enam päeva")), fromDays);
    // The inner call uses up the first "%d", so the outer one finds the second: 31 and 60 go
    // through "31 kuni %d päeva" to "31 kuni 60 päeva". A translation must keep from before to.
    return fillNumber(fillNumber(_(QStringLiteral("%d kuni %d päeva")), fromDays), toDays);
}
