#pragma once

#include <QFont>
#include <QString>
#include <concepts>

class QLabel;
namespace db
{
class Query;
}

// Heading lines of reports that show the filter a report was made with:
// "caption: value", "caption: from kuni to" or "caption: kõik".

// caption + ": " + the trimmed from, then " kuni " + the trimmed to when
// there is one. Both empty: "caption: kõik" with showAll, else the empty
// text (the caption is not shown either).
QString FormatLabelRange(
    const QString &caption, const QString &fromText, const QString &toText, bool showAll);
// caption + ": " + the trimmed value; an empty value as above.
QString FormatLabelValue(const QString &caption, const QString &valueText, bool showAll);

inline QString FormatRangeTextOn(const QString &caption, const QString &from, const QString &to)
{
    return FormatLabelRange(caption, from, to, true);
}
inline QString FormatRangeTextAlt(const QString &caption, const QString &from, const QString &to)
{
    return FormatLabelRange(caption, from, to, false);
}
inline QString FormatValueTextOn(const QString &caption, const QString &value)
{
    return FormatLabelValue(caption, value, true);
}
inline QString FormatValueTextOff(const QString &caption, const QString &value)
{
    return FormatLabelValue(caption, value, false);
}

// --- from the parameters of a report's query ------------------------------
//
// The parameters are read by name as text. A missing parameter (or a missing
// query) never raises: the line then reads caption + " VIGA ALGANDMETES".

QString SetValueLabelFromParam(
    db::Query *query, const QString &caption, const QString &paramName, bool showAll);
QString GetTextFromParam(db::Query *query, const QString &caption, const QString &paramName);
// The range line of two parameters, with the same fallback.
QString RangeTextFromParams(
    db::Query *query, const QString &caption, const QString &fromName, const QString &toName, bool showAll);

// --- screen labels ----------------------------------------------------------

void SetRangeLabelFromParams(QLabel *label, db::Query *query, const QString &caption, const QString &fromName,
    const QString &toName, bool showAll);
void SetRangeLabelFromParamsOn(
    QLabel *label, db::Query *query, const QString &caption, const QString &fromName, const QString &toName);
void SetRangeLabelFromParamsOff(
    QLabel *label, db::Query *query, const QString &caption, const QString &fromName, const QString &toName);
void SetLabelFromParamOn(QLabel *label, db::Query *query, const QString &caption, const QString &paramName);
void SetLabelFromParamOff(QLabel *label, db::Query *query, const QString &caption, const QString &paramName);
void SetLabelValue(QLabel *label, const QString &caption, const QString &value);
void SetLabelValueOff(QLabel *label, const QString &caption, const QString &value);
void SetLabelRange(QLabel *label, const QString &caption, const QString &from, const QString &to);
void SetLabelRangeOff(QLabel *label, const QString &caption, const QString &from, const QString &to);

// --- printed-report labels and bands ----------------------------------------
//
// Written against what a label and a band of the report engine offer: a
// label has a caption, a font and a height, a band a height. A null pointer
// is left alone.

template <class L>
concept ReportCaptionLabel = requires(L &label, const QString &text)
{
    label.setCaption(text);
};

template <class L>
concept ReportSizedLabel = requires(L &label, const QFont &font, int height)
{
    {
        label.font()
        } -> std::convertible_to<QFont>;
    label.setFont(font);
    label.setHeight(height);
};

template <class B>
concept ReportBand = requires(B &band, int height)
{
    band.setHeight(height);
};

template <ReportCaptionLabel L>
void SetQRLabelFromParam(L *label, db::Query *query, const QString &caption, const QString &paramName)
{
    if (label) label->setCaption(SetValueLabelFromParam(query, caption, paramName, true));
}
template <ReportCaptionLabel L>
void SetQRLabelFromParamAlt(L *label, db::Query *query, const QString &caption, const QString &paramName)
{
    if (label) label->setCaption(SetValueLabelFromParam(query, caption, paramName, false));
}
template <ReportCaptionLabel L>
void SetQRRangeLabelFromParams(
    L *label, db::Query *query, const QString &caption, const QString &fromName, const QString &toName)
{
    if (label) label->setCaption(RangeTextFromParams(query, caption, fromName, toName, true));
}
template <ReportCaptionLabel L>
void SetQRRangeLabelFromParamsAlt(
    L *label, db::Query *query, const QString &caption, const QString &fromName, const QString &toName)
{
    if (label) label->setCaption(RangeTextFromParams(query, caption, fromName, toName, false));
}
template <ReportCaptionLabel L> void SetQRLabelValue(L *label, const QString &caption, const QString &value)
{
    if (label) label->setCaption(FormatValueTextOn(caption, value));
}
template <ReportCaptionLabel L>
void SetQRLabelValueOff(L *label, const QString &caption, const QString &value)
{
    if (label) label->setCaption(FormatValueTextOff(caption, value));
}
template <ReportCaptionLabel L>
void SetQRLabelRange(L *label, const QString &caption, const QString &from, const QString &to)
{
    if (label) label->setCaption(FormatRangeTextOn(caption, from, to));
}
template <ReportCaptionLabel L>
void SetQRLabelRangeOff(L *label, const QString &caption, const QString &from, const QString &to)
{
    if (label) label->setCaption(FormatRangeTextAlt(caption, from, to));
}

// Font size 5 and height 9: the small print of dense reports.
template <ReportSizedLabel L> void ShrinkReportLabel(L *label)
{
    if (!label) return;
    QFont font = label->font();
    font.setPointSize(5);
    label->setFont(font);
    label->setHeight(9);
}
template <ReportBand B> void SetCompactBandHeight(B *band, bool apply)
{
    if (band && apply) band->setHeight(9);
}
template <ReportBand B> void SetNormalBandHeight(B *band, bool apply)
{
    if (band && apply) band->setHeight(13);
}

// --- ageing columns -----------------------------------------------------------

// "Alla 30 päeva", "31 kuni 60 päeva", "91 ja enam päeva".
QString AgeingIntervalText(int fromDays, int toDays);
