#pragma once
// A straight rule along one edge of the element's rectangle.
#include <QColor>

#include "platform/report/element.h"

namespace report {

class Line : public Element {
public:
    enum class Orientation { Horizontal, Vertical };
    enum class Position { Top, Bottom, Left, Right };

    // A horizontal rule runs along the top of the rectangle, a vertical one down its left side.
    Line(QString name, const QRectF& rectMm, Orientation orientation = Orientation::Horizontal);

    Orientation orientation() const { return orientation_; }
    Position position() const { return position_; }
    void setPosition(Position position) { position_ = position; }
    double weight() const { return weightPt_; } // points
    void setWeight(double points) { weightPt_ = points; }
    const QColor& color() const { return color_; }
    void setColor(const QColor& color) { color_ = color; }

    bool place(const QRectF& rect, const PrintContext& context, PlacedItem& item) const override;

private:
    Orientation orientation_;
    Position position_;
    double weightPt_ = 0.75;
    QColor color_ = Qt::black;
};

} // namespace report
