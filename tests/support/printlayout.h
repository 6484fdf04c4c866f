#pragma once

// Checks of a printed ledger report as the reader sees it: no text cut at
// the edge of its column, none running into its neighbour, and the words of
// the PDF as a text extractor reads them.

#include "platform/report/report.h"

#include <QProcess>
#include <QRectF>
#include <QStandardPaths>
#include <QStringList>
#include <vector>

namespace printlayout
{

// The texts of the prepared pages that do not fit their width or that come
// closer than a few pixels to another text on the same line, described.
inline QStringList faults(const report::Report &r)
{
    QStringList out;
    for (int p = 0; p < r.PageCount(); ++p) {
        const std::vector<report::TextRecord> &texts = r.Page(p).Texts;
        std::vector<QRectF> ink;
        for (const report::TextRecord &t : texts) {
            // The blanks a fixed-width field pads its value with leave no ink.
            const double width = report::TextWidth(t.Font, t.Text.trimmed());
            if (width > t.Rect.width() + 0.5)
                out << QStringLiteral("'%1' needs %2 of %3").arg(t.Text).arg(width).arg(t.Rect.width());
            double left = t.Rect.left();
            if (t.Alignment & Qt::AlignRight)
                left = t.Rect.right() - width;
            else if (t.Alignment & Qt::AlignHCenter)
                left = t.Rect.center().x() - width / 2;
            // Lines of a band may touch; texts of one line keep two pixels apart.
            ink.push_back(QRectF(left, t.Rect.top(), width, t.Rect.height()).adjusted(-1, 1, 1, -1));
        }
        for (size_t i = 0; i < ink.size(); ++i)
            for (size_t j = i + 1; j < ink.size(); ++j)
                if (ink[i].intersects(ink[j]))
                    out << QStringLiteral("'%1' meets '%2'").arg(texts[i].Text, texts[j].Text);
    }
    return out;
}

// The PDF's text laid out as on the page; empty without poppler's tool.
inline QString pdfText(const QString &file)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) return {};
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), file, QStringLiteral("-") });
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace printlayout
