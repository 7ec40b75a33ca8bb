#pragma once
// The value of a field of the row the band prints, through a display format.
#include "platform/report/number_format.h"
#include "platform/report/text_element.h"

namespace report {

class FieldText : public TextElement {
public:
    FieldText(QString name, const QRectF& rectMm, QString field, QString displayFormat = {});

    const QString& field() const { return field_; }
    void setField(const QString& field) { field_ = field; }
    const QString& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format) { displayFormat_ = format; }
    // A number that is zero prints nothing.
    bool blankWhenZero() const { return blankWhenZero_; }
    void setBlankWhenZero(bool on) { blankWhenZero_ = on; }

    QString text(const PrintContext& context) const override;

private:
    const NumberFormat& numberFormat() const; // parsed once per format string

    QString field_;
    QString displayFormat_;
    bool blankWhenZero_ = false;
    mutable NumberFormat number_;
};

} // namespace report
