#include "platform/report/shape.h"

namespace report {

Shape::Shape(QString name, const QRectF& rectMm, const QColor& fill)
    : Element(Kind::Shape, std::move(name), rectMm), fill_(fill)
{
}

} // namespace report
