/*
 * Maps a page in millimetres onto a target rectangle and draws its items in stored order, so later
 * ones cover earlier ones. The painter is scaled once so that a logical unit is a layout unit,
 * matching the pixel size of the fonts; helpers convert positions and widths to that unit. Text
 * items share font and pen state across the loop, and kinds that set their own pen mark the text
 * pen as lost.
 */
#include "platform/report/page_painter.h"

#include <cmath>

#include <QPainter>

#include "platform/report/font_measure.h"
#include "platform/report/page.h"

namespace report {

namespace {

QRectF units(const QRectF& mm)
{
    return QRectF(mm.left() * kUnitsPerMm, mm.top() * kUnitsPerMm, mm.width() * kUnitsPerMm, mm.height() * kUnitsPerMm);
}

QPointF units(const QPointF& mm)
{
    return mm * kUnitsPerMm;
}

// A pen never thinner than one device pixel, so hairlines stay visible on screen.
QPen linePen(const QColor& color, double widthMm, double unitsPerPixel)
{
    QPen pen(color);
    const double w = widthMm * kUnitsPerMm;
    // Width 0 is Qt's cosmetic pen, one device pixel at any scale.
    pen.setWidthF(w < unitsPerPixel ? 0.0 : w);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

} // namespace

void paintPage(QPainter& painter, const Page& page, const QRectF& target)
{
    // An empty page size would otherwise divide by zero in the scale below.
    if (page.size.isEmpty() || target.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / (page.size.width() * kUnitsPerMm),
                  target.height() / (page.size.height() * kUnitsPerMm));
    // The determinant is the area scale, so its root is the mean pixels per unit: 0.05 both ways
    // gives 0.0025, then 20 units per pixel, and a 0.1 mm line (10 units) becomes a hairline.
    const double det = std::fabs(painter.worldTransform().determinant());
    const double unitsPerPixel = det > 0 ? 1.0 / std::sqrt(det) : 1.0;
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    QFont currentFont;
    bool haveFont = false;
    QColor currentColor;
    bool textPen = false; // the pen is the last text's colour
    for (const PlacedItem& item : page.items) {
        switch (item.kind) {
        case ItemKind::Text:
            if (!haveFont || !(item.font == currentFont)) {
                painter.setFont(item.font);
                currentFont = item.font;
                haveFont = true;
            }
            // Comparing colours is not enough: a line or shape in between replaces the pen without
            // touching currentColor.
            if (!textPen || item.color != currentColor) {
                painter.setPen(QPen(item.color, 0));
                currentColor = item.color;
                textPen = true;
            }
            for (const TextLine& line : item.lines) {
                if (!line.text.isEmpty())
                    painter.drawText(units(line.origin), line.text);
            }
            break;
        case ItemKind::Line:
            painter.setPen(linePen(item.color, item.penWidth, unitsPerPixel));
            painter.drawLine(units(item.rect.topLeft()), units(item.rect.bottomRight()));
            textPen = false;
            break;
        case ItemKind::Shape:
            painter.setPen(item.penWidth > 0 ? linePen(item.color, item.penWidth, unitsPerPixel) : QPen(Qt::NoPen));
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(units(item.rect));
            painter.setBrush(Qt::NoBrush);
            textPen = false;
            break;
        // Drawing an image leaves pen and font alone, so textPen stays valid.
        case ItemKind::Image: painter.drawImage(units(item.rect), item.image); break;
        case ItemKind::CheckBox: {
            const QRectF r = units(item.rect);
            painter.setPen(linePen(item.color, item.penWidth, unitsPerPixel));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
            if (item.checked) {
                QPen tick = linePen(item.color, item.penWidth * 2, unitsPerPixel);
                tick.setCapStyle(Qt::RoundCap);
                painter.setPen(tick);
                // Tick corners are fractions of the box, with y growing downwards: a box 400 units
                // square at the origin gives (80, 220), (168, 312) and (328, 88).
                const QPointF a(r.left() + r.width() * 0.2, r.top() + r.height() * 0.55);
                const QPointF b(r.left() + r.width() * 0.42, r.top() + r.height() * 0.78);
                const QPointF c(r.left() + r.width() * 0.82, r.top() + r.height() * 0.22);
                painter.drawLine(a, b);
                painter.drawLine(b, c);
            }
            textPen = false;
            break;
        }
        }
    }
    painter.restore();
}

} // namespace report
