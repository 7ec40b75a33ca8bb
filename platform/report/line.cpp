/*
 * Reduces the element's rectangle to one of zero thickness along the chosen edge, with the pen
 * width converted from points to millimetres.
 */
#include "platform/report/line.h"

#include "platform/report/page.h"

namespace report {

Line::Line(QString name, const QRectF& rectMm, Orientation orientation)
    : Element(std::move(name), rectMm), orientation_(orientation),
      position_(orientation == Orientation::Horizontal ? Position::Top : Position::Left)
{}

bool Line::place(const QRectF& rect, const PrintContext&, PlacedItem& item) const
{
    item.kind = ItemKind::Line;
    item.color = color();
    item.penWidth = weight() * kMmPerPoint;
    // Bottom and Right are the positions tested for, so one that does not suit the orientation
    // falls back to the top or left edge.
    if (orientation() == Orientation::Horizontal) {
        const double y = position() == Position::Bottom ? rect.bottom() : rect.top();
        item.rect = QRectF(rect.left(), y, rect.width(), 0);
    } else {
        const double x = position() == Position::Right ? rect.right() : rect.left();
        item.rect = QRectF(x, rect.top(), 0, rect.height());
    }
    return true;
}

} // namespace report
