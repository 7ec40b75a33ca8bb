#pragma once
// A rectangle filled with a colour, with or without a frame.
#include <QColor>

#include "platform/report/element.h"

namespace report {

class Shape : public Element {
public:
    Shape(QString name, const QRectF& rectMm, const QColor& fill = Qt::white);

    const QColor& fill() const { return fill_; }
    void setFill(const QColor& fill) { fill_ = fill; }
    // The frame: 0 points for none.
    double frameWeight() const { return frameWeightPt_; }
    void setFrameWeight(double points) { frameWeightPt_ = points; }
    const QColor& frameColor() const { return frameColor_; }
    void setFrameColor(const QColor& color) { frameColor_ = color; }

    bool place(const QRectF& rect, const PrintContext& context, PlacedItem& item) const override;

private:
    QColor fill_;
    double frameWeightPt_ = 0;
    QColor frameColor_ = Qt::black;
};

} // namespace report
