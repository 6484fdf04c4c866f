#pragma once

#include "platform/report/report.h"

#include <QStringList>

namespace testsupport
{

// The texts of a prepared report's page, and of all its pages, in the order
// they were placed.
inline QStringList pageTexts(const report::Report &r, int page)
{
    QStringList out;
    for (const report::TextRecord &t : r.Page(page).Texts)
        out << t.Text;
    return out;
}

inline QStringList allTexts(const report::Report &r)
{
    QStringList out;
    for (int i = 0; i < r.PageCount(); ++i)
        out << pageTexts(r, i);
    return out;
}

} // namespace testsupport
