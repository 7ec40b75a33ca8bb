/*
 * Formats numbers for derived elements, with the zero test made on the raw value before any
 * formatting.
 */
#include "platform/report/formatted_text.h"

#include "platform/report/print_context.h"
#include "platform/report/value_format.h"

namespace report {

FormattedText::FormattedText(QString name, const QRectF& rectMm, QString displayFormat)
    : TextElement(std::move(name), rectMm), displayFormat_(std::move(displayFormat))
{}

QString FormattedText::numberText(double value, const PrintContext& context) const
{
    if (blankWhenZero_ && isBlankZero(value))
        return {};
    // setDisplayFormat stores just the string, so a changed format is parsed here, at the next
    // number.
    if (number_.pattern() != displayFormat_)
        number_ = NumberFormat(displayFormat_);
    return number_.format(value, context.settings());
}

} // namespace report
