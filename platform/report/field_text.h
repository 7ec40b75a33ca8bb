#pragma once
// The value of a field of the row the band prints, through a display format.
#include "platform/report/formatted_text.h"

namespace report {

class FieldText : public FormattedText {
public:
    FieldText(QString name, const QRectF& rectMm, QString field, QString displayFormat = {});

    const QString& field() const { return field_; }
    void setField(const QString& field) { field_ = field; }

    QString text(const PrintContext& context) const override;

private:
    QString field_;
};

} // namespace report
