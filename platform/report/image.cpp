/*
 * Works out where a picture lands in its element's rectangle and copies that rectangle and the
 * image into the placed item; place() returns false for a null image and leaves the item
 * untouched.
 */
#include "platform/report/image.h"

#include "platform/report/page.h"

namespace report {

Image::Image(QString name, const QRectF& rectMm) : Element(std::move(name), rectMm)
{}

QRectF Image::placedRect(const QRectF& rect) const
{
    if (image_.isNull() || !keepAspectRatio_ || image_.width() <= 0 || image_.height() <= 0)
        return rect;
    QSizeF size(image_.width(), image_.height());
    // A 200 x 100 picture in a 40 x 40 rectangle becomes 40 x 20; the alignment then decides where
    // the spare 20 goes.
    size.scale(rect.size(), Qt::KeepAspectRatio);
    double x = rect.left();
    double y = rect.top();
    if (alignment_ & Qt::AlignRight)
        x = rect.right() - size.width();
    else if (alignment_ & Qt::AlignHCenter)
        x = rect.center().x() - size.width() / 2;
    if (alignment_ & Qt::AlignBottom)
        y = rect.bottom() - size.height();
    else if (alignment_ & Qt::AlignVCenter)
        y = rect.center().y() - size.height() / 2;
    return QRectF(QPointF(x, y), size);
}

bool Image::place(const QRectF& rect, const PrintContext&, PlacedItem& item) const
{
    if (image().isNull())
        return false;
    item.kind = ItemKind::Image;
    item.rect = placedRect(rect);
    item.image = image();
    return true;
}

} // namespace report
