#pragma once

// The background of the programs' main windows: the colour and the picture
// that the preferences keep in tolvarini.ini for each program (section
// PREFERENCES, keys BkColor_, BkImageFile_ and BkImagePosition_ followed by
// the program file's name), and the MDI client area that paints them.

#include <QColor>
#include <QMdiArea>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

// The program file's name without folder and extension: the keys' suffix.
QString BackgroundKeySuffix();

// A colour as the settings file stores it: 0x00BBGGRR.
QColor ColourFromStored(int value);
int ColourToStored(const QColor &colour);

// The picture covering the area with its proportions kept, the overflow
// beyond the right or the bottom edge (edges counted inclusively, as the
// client rectangle's are); and the picture centred in the area.
QRect BackgroundStretchRect(const QRect &area, const QSize &picture);
QRect BackgroundCentreRect(const QRect &area, const QSize &picture);

// The client area: without a picture its own brush paints it; with one, the
// picture is centred (position 0), tiled (1) or stretched (2).
class TBackgroundMdiArea : public QMdiArea
{
public:
    explicit TBackgroundMdiArea(QWidget *owner);

    QPixmap Picture;
    int Position = 2;

    // Reads the program's colour and picture. A stored colour of 0 keeps the
    // one in force; the area's own colour, taken the first time, is the
    // default. A picture that cannot be read is reported and none is shown.
    void LoadBackground();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_designColourTaken = false;
    QColor m_designColour;
};
