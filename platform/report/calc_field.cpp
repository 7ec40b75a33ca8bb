/*
 * Prints a running sum or count: the field holds only what to calculate and where to restart,
 * while text() fetches the current value from the print context and formats it with numberText().
 */
#include "platform/report/calc_field.h"

#include "platform/report/print_context.h"

namespace report {

CalcField::CalcField(QString name, const QRectF& rectMm, QString field, QString displayFormat, const Group* resetGroup,
                     Function function)
    : FormattedText(std::move(name), rectMm, std::move(displayFormat)), field_(std::move(field)),
      resetGroup_(resetGroup), function_(function)
{}

QString CalcField::text(const PrintContext& context) const
{
    return numberText(context.calcValue(*this), context);
}

} // namespace report
