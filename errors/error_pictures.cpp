/*
 * Paints two fixed-size pictures with QPainter and returns each as a pixmap. The two functions
 * share no state: each makes its own pixmap, fills it, since a new one has undefined content, and
 * paints from back to front, so later shapes cover earlier ones. Positions are pixels from the top
 * left corner and are tied to the pixmap sizes, so a change of size means moving the shapes too.
 */
#include "errors/error_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "platform/ui/fonts.h"

namespace errors {

QPixmap errorWindowBackground()
{
    QPixmap pixmap(479, 208);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // The band on the left, from navy to a lighter blue.
    QLinearGradient band(0, 0, 0, 208);
    band.setColorAt(0, ui::colors::navy());
    band.setColorAt(1, QColor(0x2B, 0x4F, 0x9E));
    p.fillRect(QRect(0, 0, 146, 208), band);
    p.setPen(Qt::NoPen);
    // Alpha 28 of 255 is about 11 percent white, so the two circles only lighten the band. The
    // second one reaches x = 130 + 45 = 175, past the band's edge at 146, but there it paints
    // white on white and does not show.
    p.setBrush(QColor(255, 255, 255, 28));
    p.drawEllipse(QPointF(30, 190), 90, 90);
    p.drawEllipse(QPointF(130, 10), 45, 45);

    QFont mark = ui::layoutFont(QStringLiteral("Arial"), 20, true);
    p.setFont(mark);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 62, 146, 34), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Korvo"));
    QFont line = ui::layoutFont(QStringLiteral("Arial"), 8);
    p.setFont(line);
    p.setPen(QColor(0xD8, 0xE2, 0xF4));
    p.drawText(QRect(0, 96, 146, 18), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Sistemas Corporativos"));

    // The heading beside the icon, and a rule above the message.
    QFont heading = ui::layoutFont(QStringLiteral("Arial"), 12, true);
    p.setFont(heading);
    p.setPen(ui::colors::navy());
    p.drawText(QRect(226, 22, 240, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Mensagem do sistema"));
    p.setFont(line);
    p.setPen(ui::colors::grayText());
    p.drawText(QRect(226, 44, 240, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("Leia a mensagem abaixo antes de continuar."));
    p.setPen(QPen(QColor(0xC8, 0xD2, 0xE6), 1));
    // At y = 66.5 a pen one pixel wide covers row 66 exactly; at a whole number antialiasing would
    // spread it over two rows.
    p.drawLine(QPointF(159, 66.5), QPointF(464, 66.5));

    // The window has no border of its own: a thin frame marks its edge.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The circles' translucent brush is still set and would tint the whole picture through
    // drawRect.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ui::colors::navy(), 1));
    // The outline ends one pixel beyond the rectangle's size: width 478 from x = 0 paints column
    // 478, the last of the 479.
    p.drawRect(QRect(0, 0, 478, 207));
    return pixmap;
}

QPixmap errorIcon()
{
    QPixmap pixmap(53, 57);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // A rounded triangle, red, with a white exclamation mark.
    QPainterPath triangle;
    triangle.moveTo(26.5, 6);
    triangle.lineTo(50, 48);
    triangle.lineTo(3, 48);
    triangle.closeSubpath();
    QLinearGradient fill(0, 6, 0, 48);
    fill.setColorAt(0, QColor(0xE5, 0x4B, 0x3C));
    fill.setColorAt(1, QColor(0xB0, 0x1E, 0x14));
    // Half of the 3 pixel pen falls outside the path, so the base, from x = 3 to 50, is painted
    // from 1.5 to 51.5 and still fits the 53 pixels.
    p.setPen(QPen(QColor(0x8A, 0x14, 0x0C), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(triangle);

    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(24, 18, 5, 18), 2.5, 2.5);
    p.drawEllipse(QPointF(26.5, 42), 3, 3);

    // A soft shadow under the sign.
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QPointF(26.5, 53), 20, 2.5);
    return pixmap;
}

} // namespace errors
