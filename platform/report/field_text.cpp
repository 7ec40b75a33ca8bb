/*
 * Asks the print context for the field on each call and picks a route: floats and formatted
 * integers through numberText, everything else through displayText.
 */
#include "platform/report/field_text.h"

#include "platform/report/print_context.h"
#include "platform/report/value_format.h"

namespace report {

FieldText::FieldText(QString name, const QRectF& rectMm, QString field, QString displayFormat)
    : FormattedText(std::move(name), rectMm, std::move(displayFormat)), field_(std::move(field))
{}

QString FieldText::text(const PrintContext& context) const
{
    const db::Value value = context.fieldValue(field_);
    if (value.type() == db::Value::Type::Float
        || (value.type() == db::Value::Type::Integer && !displayFormat().isEmpty()))
        return numberText(value.toDouble(), context);
    // An integer without a display format does not reach numberText, so blankWhenZero has to be
    // applied here.
    if (blankWhenZero() && value.isNumber() && value.toInteger() == 0)
        return {};
    return displayText(value, displayFormat(), context.settings());
}

} // namespace report
