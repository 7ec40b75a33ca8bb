#include "platform/report/element.h"

namespace report {

Element::Element(QString name, const QRectF& rectMm) : name_(std::move(name)), rect_(rectMm)
{}

Element::~Element() = default;

} // namespace report
