/*
 * Draws a company logo from shapes in two colours and returns it as the bytes of a BMP file. The
 * variant changes only the lengths of the bars, so the same arguments give the same picture.
 */
#include "erpdb/demo_logo.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "platform/errors.h"

namespace erpdb::demo {

QByteArray logoBmp(QRgb colour, QRgb accent, int variant)
{
    QImage image(240, 90, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor main = QColor::fromRgb(colour);
        const QColor second = QColor::fromRgb(accent);

        // Emblem: a disc with a stylised head of cattle and horns.
        p.setPen(QPen(second, 4));
        p.setBrush(main);
        p.drawEllipse(QRectF(8, 8, 74, 74));
        QPainterPath head;
        head.moveTo(45, 66);
        head.cubicTo(32, 60, 30, 40, 34, 32);
        head.lineTo(56, 32);
        head.cubicTo(60, 40, 58, 60, 45, 66);
        p.setPen(Qt::NoPen);
        p.setBrush(second);
        p.drawPath(head);
        p.setPen(QPen(second, 4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock: this
        // horn runs from 90 to 210 degrees, the other from -30 to 90.
        p.drawArc(QRectF(18, 18, 20, 24), 90 * 16, 120 * 16);
        p.drawArc(QRectF(52, 18, 20, 24), -30 * 16, 120 * 16);

        // Word mark: bars of different lengths in place of the name.
        p.setPen(Qt::NoPen);
        p.setBrush(main);
        // The periods 4, 5 and 3 share no factor, so the three lengths repeat together only after
        // 60 variants; variant 4 gives 110, 134 and 69.
        const int first = 110 + 15 * (variant % 4);
        p.drawRoundedRect(QRectF(96, 22, first, 16), 4, 4);
        p.setBrush(second.darker(130));
        p.drawRoundedRect(QRectF(96, 46, 90 + 11 * (variant % 5), 8), 3, 3);
        p.drawRoundedRect(QRectF(96, 60, 60 + 9 * (variant % 3), 8), 3, 3);
        p.setPen(QPen(main, 2));
        p.drawLine(QPointF(96, 80), QPointF(232, 80));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        throw platform::Error(QStringLiteral("Cannot make the demo logo bitmap."));
    return bytes;
}

} // namespace erpdb::demo
