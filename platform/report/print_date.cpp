#include "platform/report/print_date.h"

#include "platform/report/print_context.h"
#include "platform/report/value_format.h"

namespace report {

PrintDate::PrintDate(QString name, const QRectF& rectMm, QString format)
    : TextElement(Kind::PrintDate, std::move(name), rectMm), format_(std::move(format))
{
}

QString PrintDate::text(const PrintContext& context) const
{
    const FormatSettings& settings = context.settings();
    return formatDateTime(format_.isEmpty() ? settings.shortDateFormat : format_, context.printTime(), settings);
}

} // namespace report
