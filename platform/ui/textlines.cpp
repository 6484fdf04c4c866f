/*
 * Puts the application font back with full hinting, leaving family and size as they were.
 */
#include "platform/ui/textlines.h"

#include <QApplication>
#include <QFont>

namespace ui
{

void KeepMarksWithinTextLines()
{
    QFont font = QApplication::font();
    font.setHintingPreference(QFont::PreferFullHinting);
    QApplication::setFont(font);
}

} // namespace ui
