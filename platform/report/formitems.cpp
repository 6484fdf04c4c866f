/*
 * Items compute or draw themselves when the report asks: a text evaluates its expression against
 * the running report on each call, while shapes and pictures paint into their own rectangle,
 * offset from the x and y passed in. Both painters save and restore the painter's state, so no
 * pen, brush or clip leaks into the next item.
 */
#include "platform/report/formitems.h"

#include <QPainter>

namespace report
{

ExprText::ExprText(Band *band, const QString &name)
    : TextItem(band, name)
{
}

QString ExprText::Value(Report &report) const
{
    return Expression.Evaluate(&report).display(Mask);
}

Shape::Shape(Band *band, const QString &name)
    : PrintItem(band, name)
{
}

void Shape::Paint(Report &, QPainter &painter, double x, double y)
{
    const QRectF r(x + Left, y + Top, Width, Height);
    painter.save();
    QPen pen(PenColor);
    pen.setWidthF(qMax(0, PenWidth));
    // A QPen of width 0 would still draw a one-pixel line, hence NoPen; line kinds then vanish,
    // while rectangles and ellipses keep their fill.
    painter.setPen(PenWidth > 0 ? pen : QPen(Qt::NoPen));
    painter.setBrush(BrushColor.isValid() ? QBrush(BrushColor) : QBrush(Qt::NoBrush));
    switch (Kind) {
    case ShapeKind::Rectangle:
        painter.drawRect(r);
        break;
    case ShapeKind::Ellipse:
        painter.drawEllipse(r);
        break;
    case ShapeKind::HorizontalLine:
        // Runs through the middle of the height: y 100, Top 10 and Height 14 give 117.
        painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        break;
    case ShapeKind::VerticalLine:
        painter.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        break;
    }
    painter.restore();
}

Picture::Picture(Band *band, const QString &name)
    : PrintItem(band, name)
{
}

void Picture::Paint(Report &, QPainter &painter, double x, double y)
{
    if (Image.isNull()) return;
    const QRectF r(x + Left, y + Top, Width, Height);
    painter.save();
    // Intersecting keeps the caller's clip in force while cutting off an unscaled image larger
    // than the item.
    painter.setClipRect(r, Qt::IntersectClip);
    if (Stretch)
        painter.drawImage(r, Image);
    else
        painter.drawImage(r.topLeft(), Image);
    painter.restore();
}

} // namespace report
