#include "platform/report/calc_field.h"

#include "platform/report/print_context.h"
#include "platform/report/value_format.h"

namespace report {

CalcField::CalcField(QString name, const QRectF& rectMm, QString field, QString displayFormat,
                     const Group* resetGroup, Function function)
    : TextElement(Kind::Calc, std::move(name), rectMm),
      field_(std::move(field)),
      displayFormat_(std::move(displayFormat)),
      resetGroup_(resetGroup),
      function_(function)
{
}

QString CalcField::text(const PrintContext& context) const
{
    const double value = context.calcValue(*this);
    if (blankWhenZero_ && isBlankZero(value))
        return {};
    return numberFormat().format(value, context.settings());
}

const NumberFormat& CalcField::numberFormat() const
{
    if (number_.pattern() != displayFormat_)
        number_ = NumberFormat(displayFormat_);
    return number_;
}

} // namespace report
