#include "platform/ui/textlines.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace
{

// Qt cuts selected text to the font's line box: the marks over capitals
// must lie within its ascent, or a selected "OÜ" reads as "OU". The
// glyphs keep their widths, so no window's fit changes.
TEST(TextLines, MarksOverCapitalsStayWithinTheLineAndWidthsStay)
{
    const QFont saved = QApplication::font();
    const QString text = QString::fromUtf8("Puhastus Kiir OÜ");
    const int width = QFontMetrics(saved).horizontalAdvance(text);
    ui::KeepMarksWithinTextLines();
    const QFontMetrics metrics(QApplication::font());
    for (const QChar c : QString::fromUtf8("ÜÕÄÖŠŽ"))
        EXPECT_GE(metrics.tightBoundingRect(QString(c)).top(), -metrics.ascent()) << QString(c).toStdString();
    EXPECT_EQ(metrics.horizontalAdvance(text), width);
    QApplication::setFont(saved);
}

} // namespace
