#pragma once

// What a print preview draws, held against the PDF of the same report: the
// words of the PDF with their places (pdftotext -bbox), the PDF's pages as
// a viewer draws them (pdftoppm) and the page widget of the preview as the
// user sees it.

#include "platform/report/preview.h"

#include <QImage>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSizeF>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport
{

struct PdfWord {
    QString text;
    QRectF box; // in points from the page's top left corner
};

struct PdfPage {
    QSizeF size; // in points
    QList<PdfWord> words;
};

// The pages of a PDF with their words; empty when pdftotext cannot read it.
inline QList<PdfPage> pdfPages(const QString &path)
{
    QProcess run;
    run.start(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), path, QStringLiteral("-") });
    if (!run.waitForFinished(60000) || run.exitCode() != 0) return {};
    const QString html = QString::fromUtf8(run.readAllStandardOutput());
    static const QRegularExpression page(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|<word xMin=\"([0-9.]+)\" "
                       "yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PdfPage> pages;
    for (const QRegularExpressionMatch &m : page.globalMatch(html)) {
        if (!m.captured(1).isEmpty()) {
            pages.append({ QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {} });
            continue;
        }
        if (pages.isEmpty()) continue;
        const QPointF from(m.captured(3).toDouble(), m.captured(4).toDouble());
        const QPointF to(m.captured(5).toDouble(), m.captured(6).toDouble());
        QString text = m.captured(7);
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        pages.last().words.append({ text, QRectF(from, to) });
    }
    return pages;
}

// The page widget of the preview, drawn as the window draws it.
inline QImage previewPageImage(report::PreviewWindow &preview)
{
    auto *scroll = preview.findChild<QScrollArea *>();
    QWidget *page = scroll ? scroll->widget() : nullptr;
    return page ? page->grab().toImage() : QImage();
}

inline bool darkWithin(const QImage &image, const QRect &box)
{
    const QRect inside = box.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) return true;
    return false;
}

// The PDF page's box of a word on the image of the same page.
inline QRect onImage(const QRectF &box, const QSizeF &paper, const QImage &image)
{
    const double kx = image.width() / paper.width();
    const double ky = image.height() / paper.height();
    return QRectF(box.left() * kx, box.top() * ky, box.width() * kx, box.height() * ky).toAlignedRect();
}

// A page of a PDF drawn at the size of an image of it, as a viewer draws it
// (pdftoppm); null when it cannot be drawn.
inline QImage pdfPageImage(const QString &pdf, int page, const QSize &size)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("page"));
    QProcess run;
    run.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
            QString::number(page + 1), QStringLiteral("-l"), QString::number(page + 1),
            QStringLiteral("-scale-to-x"), QString::number(size.width()), QStringLiteral("-scale-to-y"),
            QString::number(size.height()), pdf, root });
    if (!run.waitForFinished(60000) || run.exitCode() != 0) return QImage();
    return QImage(root + QStringLiteral(".png"));
}

// The words that the PDF's page shows (a word clipped by its column shows
// nothing, though pdftotext still reads it) and the preview's current page
// leaves blank in their place; a note instead when the PDF shows no word.
inline QStringList wordsThePreviewLeavesOut(report::PreviewWindow &preview, const QString &pdf)
{
    const QList<PdfPage> pages = pdfPages(pdf);
    const int index = preview.CurrentPage();
    if (index >= pages.size()) return { QStringLiteral("(no page %1 in %2)").arg(index + 1).arg(pdf) };
    const PdfPage &page = pages.at(index);
    const QImage image = previewPageImage(preview);
    const QImage printed = pdfPageImage(pdf, index, image.size());
    if (printed.isNull()) return { QStringLiteral("(pdftoppm cannot draw %1)").arg(pdf) };
    QStringList missing;
    int shown = 0;
    for (const PdfWord &word : page.words) {
        const QRect box = onImage(word.box, page.size, image);
        if (!darkWithin(printed, box)) continue;
        ++shown;
        if (!darkWithin(image, box)) missing << word.text;
    }
    if (shown == 0) missing << QStringLiteral("(page %1 of %2 shows no word)").arg(index + 1).arg(pdf);
    return missing;
}

// All the words of a PDF's page, in the order pdftotext reads them.
inline QStringList pdfWords(const QString &pdf, int page)
{
    const QList<PdfPage> pages = pdfPages(pdf);
    QStringList out;
    if (page < pages.size())
        for (const PdfWord &word : pages.at(page).words)
            out << word.text;
    return out;
}

} // namespace testsupport
