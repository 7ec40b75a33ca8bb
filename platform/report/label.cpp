/*
 * Prints the caption as it stands at the call, ignoring the print context.
 */
#include "platform/report/label.h"

namespace report {

Label::Label(QString name, const QRectF& rectMm, QString caption)
    : TextElement(std::move(name), rectMm), caption_(std::move(caption))
{}

QString Label::text(const PrintContext&) const
{
    return caption_;
}

} // namespace report
