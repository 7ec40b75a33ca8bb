#pragma once
// The base of the elements that print numbers through a display format (see NumberFormat),
// optionally leaving zero blank.
#include "platform/report/number_format.h"
#include "platform/report/text_element.h"

namespace report {

class FormattedText : public TextElement {
public:
    const QString& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format) { displayFormat_ = format; }
    // A number that is zero prints nothing.
    bool blankWhenZero() const { return blankWhenZero_; }
    void setBlankWhenZero(bool on) { blankWhenZero_ = on; }

protected:
    FormattedText(QString name, const QRectF& rectMm, QString displayFormat);

    // `value` through the display format, or nothing when it is zero and zero is left blank.
    QString numberText(double value, const PrintContext& context) const;

private:
    QString displayFormat_;
    bool blankWhenZero_ = false;
    mutable NumberFormat number_; // parsed once per format string
};

} // namespace report
