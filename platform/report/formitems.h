#pragma once

#include "platform/report/expression.h"
#include "platform/report/report.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

// Items of print forms beside the engine's texts: a computed text, shapes
// and fixed pictures.
namespace report
{

// A text computed by an expression; Mask formats a number.
class ExprText : public TextItem
{
    Q_OBJECT
public:
    explicit ExprText(Band *band, const QString &name = QString());
    report::Expression Expression;
    QString Mask;
    QString Value(Report &report) const override;
};

enum class ShapeKind { Rectangle, HorizontalLine, VerticalLine, Ellipse };

class Shape : public PrintItem
{
    Q_OBJECT
public:
    explicit Shape(Band *band, const QString &name = QString());
    ShapeKind Kind = ShapeKind::Rectangle;
    int PenWidth = 1;
    QColor PenColor = Qt::black;
    // Invalid: not filled.
    QColor BrushColor;

    double NeededHeight(Report &) override { return Height; }
    void Paint(Report &report, QPainter &painter, double x, double y) override;
};

class Picture : public PrintItem
{
    Q_OBJECT
public:
    explicit Picture(Band *band, const QString &name = QString());
    QImage Image;
    // Scaled to the item's size; else drawn at its own size, clipped.
    bool Stretch = true;

    double NeededHeight(Report &) override { return Height; }
    void Paint(Report &report, QPainter &painter, double x, double y) override;
};

} // namespace report
