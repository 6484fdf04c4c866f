#pragma once

// The pieces the demo's stored print forms are built of: a band, a field of
// a dataset and a label, in the demo forms' one font.

#include "platform/report/formdef.h"

#include <QString>

#include <vector>

namespace admin
{

inline const char *const kDemoFormFont = "DejaVu Sans";

inline report::FormBand DemoFormBand(
    report::BandType type, const char *name, int height, std::vector<report::FormItem> items)
{
    report::FormBand band;
    band.Type = type;
    band.Name = QLatin1String(name);
    band.Height = height;
    band.Items = std::move(items);
    return band;
}

inline report::FormItem DemoFormField(const char *dataSet, const char *field, int left, int top, int width)
{
    report::FormItem item = report::MakeTextItem(report::FormItemKind::DBText, QString(), left, top, width);
    item.DataSet = QLatin1String(dataSet);
    item.DataField = QLatin1String(field);
    return item;
}

// A bold label takes the point size given; 0 keeps the form's own font.
inline report::FormItem DemoFormLabel(const char *text, int left, int top, int width, int boldPointSize = 0,
    Qt::Alignment alignment = Qt::AlignLeft)
{
    report::FormItem item = report::MakeTextItem(
        report::FormItemKind::Label, QString::fromUtf8(text), left, top, width, alignment);
    if (boldPointSize > 0)
        item.Font = report::FormFont { QLatin1String(kDemoFormFont), double(boldPointSize), true };
    return item;
}

} // namespace admin
