/*
 * Describes a rectangle as a placed item of the exact size given.
 */
#include "platform/report/shape.h"

#include "platform/report/page.h"

namespace report {

Shape::Shape(QString name, const QRectF& rectMm, const QColor& fill) : Element(std::move(name), rectMm), fill_(fill)
{}

bool Shape::place(const QRectF& rect, const PrintContext&, PlacedItem& item) const
{
    item.kind = ItemKind::Shape;
    item.rect = rect;
    item.fill = fill();
    item.color = frameColor();
    // Points become the layout's millimetres; a weight of 0 stays 0.
    item.penWidth = frameWeight() * kMmPerPoint;
    return true;
}

} // namespace report
