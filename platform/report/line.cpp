#include "platform/report/line.h"

namespace report {

Line::Line(QString name, const QRectF& rectMm, Orientation orientation)
    : Element(Kind::Line, std::move(name), rectMm),
      orientation_(orientation),
      position_(orientation == Orientation::Horizontal ? Position::Top : Position::Left)
{
}

} // namespace report
