/*
 * Gives a date element its text: the context's print time in the element's own format, or the
 * settings' short date format when that is empty.
 */
#include "platform/report/print_date.h"

#include "platform/report/print_context.h"

namespace report {

PrintDate::PrintDate(QString name, const QRectF& rectMm, QString format)
    : TextElement(std::move(name), rectMm), format_(std::move(format))
{}

QString PrintDate::text(const PrintContext& context) const
{
    const platform::FormatSettings& settings = context.settings();
    return settings.formatDateTime(format_.isEmpty() ? settings.shortDateFormat : format_, context.printTime());
}

} // namespace report
