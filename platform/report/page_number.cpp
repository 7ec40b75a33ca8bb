/*
 * Appends the context's page number to the prefix on each call, so one element serves all pages.
 */
#include "platform/report/page_number.h"

#include "platform/report/print_context.h"

namespace report {

PageNumber::PageNumber(QString name, const QRectF& rectMm, QString prefix)
    : TextElement(std::move(name), rectMm), prefix_(std::move(prefix))
{}

QString PageNumber::text(const PrintContext& context) const
{
    return prefix_ + QString::number(context.pageNumber());
}

} // namespace report
