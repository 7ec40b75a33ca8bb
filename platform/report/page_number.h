#pragma once
// The number of the page, after an optional prefix such as "Pag.: ".
#include "platform/report/text_element.h"

namespace report {

class PageNumber : public TextElement {
public:
    PageNumber(QString name, const QRectF& rectMm, QString prefix = {});

    const QString& prefix() const { return prefix_; }
    void setPrefix(const QString& prefix) { prefix_ = prefix; }

    QString text(const PrintContext& context) const override;

private:
    QString prefix_;
};

} // namespace report
