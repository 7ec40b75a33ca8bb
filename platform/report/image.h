#pragma once
// A picture stretched into the element's rectangle, by default keeping its proportions and
// anchored at the top left.
#include <QImage>

#include "platform/report/element.h"

namespace report {

class Image : public Element {
public:
    Image(QString name, const QRectF& rectMm);

    const QImage& image() const { return image_; }
    void setImage(const QImage& image) { image_ = image; }
    void clear() { image_ = QImage(); }

    bool keepAspectRatio() const { return keepAspectRatio_; }
    void setKeepAspectRatio(bool on) { keepAspectRatio_ = on; }
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment) { alignment_ = alignment; }

    // A number the report's events may use to remember something about the picture.
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Where the picture lands inside the element's rectangle.
    QRectF placedRect(const QRectF& rect) const;

    // An empty picture prints nothing.
    bool place(const QRectF& rect, const PrintContext& context, PlacedItem& item) const override;

private:
    QImage image_;
    bool keepAspectRatio_ = true;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignTop;
    int tag_ = 0;
};

} // namespace report
