#include "platform/report/label.h"

namespace report {

Label::Label(QString name, const QRectF& rectMm, QString caption)
    : TextElement(Kind::Label, std::move(name), rectMm), caption_(std::move(caption))
{}

QString Label::text(const PrintContext&) const
{
    return caption_;
}

} // namespace report
