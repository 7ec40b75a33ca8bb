#pragma once
// The date (and time) the report was generated, by default in the short date format.
#include "platform/report/text_element.h"

namespace report {

class PrintDate : public TextElement {
public:
    PrintDate(QString name, const QRectF& rectMm, QString format = {});

    // Date letters of platform::FormatSettings; empty: the short date format.
    const QString& format() const { return format_; }
    void setFormat(const QString& format) { format_ = format; }

    QString text(const PrintContext& context) const override;

private:
    QString format_;
};

} // namespace report
