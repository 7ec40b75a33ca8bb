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
    if (blankWhenZero_ && value.isNumber() && isBlankZero(value.toDouble()))
        return {};
    return displayText(value, displayFormat_, context.settings());
}

} // namespace report
