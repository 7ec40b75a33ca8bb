#pragma once
// Fixed text; its caption can be changed by the report's events.
#include "platform/report/text_element.h"

namespace report {

class Label : public TextElement {
public:
    Label(QString name, const QRectF& rectMm, QString caption = {});

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption) { caption_ = caption; }

    QString text(const PrintContext& context) const override;

private:
    QString caption_;
};

} // namespace report
