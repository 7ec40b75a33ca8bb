#include "platform/report/text_element.h"

#include "platform/report/font_measure.h"

namespace report {

TextElement::TextElement(Kind kind, QString name, const QRectF& rectMm)
    : Element(kind, std::move(name), rectMm)
{
}

TextElement::~TextElement() = default;

void TextElement::setFont(const QString& family, double pointSize, bool bold, bool italic)
{
    style_.family = family;
    style_.pointSize = pointSize;
    style_.bold = bold;
    style_.italic = italic;
}

const FontMeasure& TextElement::measure() const
{
    if (!measure_ || !measure_->matches(style_))
        measure_ = std::make_unique<FontMeasure>(style_);
    return *measure_;
}

} // namespace report
