#include "platform/report/element.h"

namespace report {

Element::Element(Kind kind, QString name, const QRectF& rectMm) : kind_(kind), name_(std::move(name)), rect_(rectMm)
{}

Element::~Element() = default;

} // namespace report
