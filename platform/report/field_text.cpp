#include "platform/report/field_text.h"

#include "platform/report/print_context.h"
#include "platform/report/value_format.h"

namespace report {

FieldText::FieldText(QString name, const QRectF& rectMm, QString field, QString displayFormat)
    : TextElement(Kind::FieldText, std::move(name), rectMm),
      field_(std::move(field)),
      displayFormat_(std::move(displayFormat))
{
}

QString FieldText::text(const PrintContext& context) const
{
    const db::Value value = context.fieldValue(field_);
    if (value.type() == db::Value::Type::Float || (value.type() == db::Value::Type::Integer && !displayFormat_.isEmpty())) {
        const double v = value.toDouble();
        if (blankWhenZero_ && isBlankZero(v))
            return {};
        return numberFormat().format(v, context.settings());
    }
    if (blankWhenZero_ && value.isNumber() && value.toInteger() == 0)
        return {};
    return displayText(value, displayFormat_, context.settings());
}

const NumberFormat& FieldText::numberFormat() const
{
    if (number_.pattern() != displayFormat_)
        number_ = NumberFormat(displayFormat_);
    return number_;
}

} // namespace report
