/*
 * Loads one program's background settings and paints them into the viewport of its MDI area.
 * LoadBackground reads colour, picture file and position from the ini file under keys that end in
 * the program file's name, stores picture and position in public members and asks for a repaint.
 * paintEvent then works from those members alone, and the two rectangle helpers give it the target
 * of a stretched or centred picture.
 */
#include "common/shell/mdibackground.h"

#include "common/shell/inifiles.h"
#include "common/shell/language.h"
#include "platform/ui/uiservice.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QRegion>

QString BackgroundKeySuffix()
{
    // Just the last extension is cut off: "prog.v2.exe" gives "prog.v2".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QColor ColourFromStored(int value)
{
    // The low byte is red, so 0xFF0000 becomes pure blue. Bits above the lowest 24 are ignored.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int ColourToStored(const QColor &colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

QRect BackgroundStretchRect(const QRect &area, const QSize &picture)
{
    QRect r = area;
    const int width = r.right() - r.left() + 1;
    const int height = r.bottom() - r.top() + 1;
    // An empty area or picture would mean a division by zero below.
    if (width <= 0 || height <= 0 || picture.width() <= 0 || picture.height() <= 0) return r;
    const double pictureRatio = double(picture.width()) / picture.height();
    const double areaRatio = double(width) / height;
    // The side that would fall short is lengthened and the other keeps the area's size. A 100x100
    // picture in a 200x100 area has ratio 1 against 2, so the bottom edge goes to top + int(100 *
    // 2 / 1) = top + 200.
    if (pictureRatio > areaRatio)
        r.setRight(r.left() + int(width * pictureRatio / areaRatio));
    else if (pictureRatio < areaRatio)
        r.setBottom(r.top() + int(height * areaRatio / pictureRatio));
    return r;
}

QRect BackgroundCentreRect(const QRect &area, const QSize &picture)
{
    const int width = area.right() - area.left() + 1;
    const int height = area.bottom() - area.top() + 1;
    // A picture larger than the area gets a negative offset and is cropped on both sides: 300 wide
    // in 100 gives left - 100.
    return QRect(
        QPoint(area.left() + (width - picture.width()) / 2, area.top() + (height - picture.height()) / 2),
        picture);
}

TBackgroundMdiArea::TBackgroundMdiArea(QWidget *owner)
    : QMdiArea(owner)
{
}

void TBackgroundMdiArea::LoadBackground()
{
    const QString suffix = BackgroundKeySuffix();
    TIniFile ini(GetIniFileName());
    // Taken before setBackground replaces it; otherwise a second load would use the stored colour
    // as the default.
    if (!m_designColourTaken) {
        m_designColour = background().color();
        m_designColourTaken = true;
    }
    const int colour = ini.ReadInteger(
        QStringLiteral("PREFERENCES"), QStringLiteral("BkColor_") + suffix, ColourToStored(m_designColour));
    if (colour != 0) setBackground(ColourFromStored(colour));

    const QString file
        = ini.ReadString(QStringLiteral("PREFERENCES"), QStringLiteral("BkImageFile_") + suffix, QString());
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        QPixmap picture;
        if (picture.load(file))
            Picture = picture;
        else
            ui::ShowError(_("Taustapilti '%1' ei õnnestunud laadida").arg(file));
        Position = ini.ReadInteger(
            QStringLiteral("PREFERENCES"), QStringLiteral("BkImagePosition_") + suffix, Position);
    } else {
        Picture = QPixmap();
    }
    // Assigning Picture or Position triggers no repaint by itself.
    viewport()->update();
}

void TBackgroundMdiArea::paintEvent(QPaintEvent *event)
{
    if (Picture.isNull()) {
        QMdiArea::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    switch (Position) {
    case 2:
        painter.drawPixmap(BackgroundStretchRect(area, Picture.size()), Picture);
        break;
    case 1:
        // Picture is not null here, so both steps are at least 1 and the loops end.
        for (int top = area.top(); top <= area.bottom(); top += Picture.height())
            for (int left = area.left(); left <= area.right(); left += Picture.width())
                painter.drawPixmap(left, top, Picture);
        break;
    default: {
        const QRect pictureRect = BackgroundCentreRect(area, Picture.size());
        // Fills just the frame around the picture; one that covers the whole area leaves nothing
        // to fill.
        for (const QRect &r : QRegion(area).subtracted(QRegion(pictureRect)))
            painter.fillRect(r, background());
        painter.drawPixmap(pictureRect.topLeft(), Picture);
        break;
    }
    }
}
