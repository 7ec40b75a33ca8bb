/*
 * Turns an element's text into lines with a position and width each, ready to be drawn without
 * measuring again. The text comes from the subclass, is wrapped or made a single line, and may
 * resize the box before alignment works out where each line starts. Every step uses one cached
 * font measure, so breaking, cutting and placing agree.
 */
#include "platform/report/text_element.h"

#include <algorithm>
#include <cmath>

#include "platform/report/font_measure.h"
#include "platform/report/page.h"
#include "platform/report/wrap_text.h"

namespace report {

TextElement::TextElement(QString name, const QRectF& rectMm) : Element(std::move(name), rectMm)
{}

TextElement::~TextElement() = default;

void TextElement::setFont(const QString& family, double pointSize, bool bold, bool italic)
{
    style_.family = family;
    style_.pointSize = pointSize;
    style_.bold = bold;
    style_.italic = italic;
}

bool TextElement::place(const QRectF& rect, const PrintContext& context, PlacedItem& item) const
{
    const FontMeasure& m = measure();
    const QString text = this->text(context);
    QRectF box = rect;
    QStringList lines;
    std::vector<double> widths;
    if (wordWrap_) {
        lines = wrapText(text, box.width(), m);
        if (!stretch_) {
            // Whole lines that fit, but at least one: a height of 10 with a spacing of 4 gives
            // 2.5, so 2 lines stay. The tolerance keeps rounding noise from dropping a line that
            // just fits.
            const auto fit =
                std::max<qsizetype>(1, qsizetype(std::floor(box.height() / m.lineSpacing() + kFitTolerance)));
            if (lines.size() > fit)
                lines.resize(fit);
        } else {
            // Only grows: a text shorter than the designed height leaves the box as it was.
            box.setHeight(std::max(box.height(), double(lines.size()) * m.lineSpacing()));
        }
        for (const QString& l : lines)
            widths.push_back(m.width(l));
    } else {
        QString line = text;
        if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r'))) {
            // The pair goes first, or a CR LF would turn into two spaces.
            line.replace(QLatin1String("\r\n"), QLatin1String(" "));
            line.replace(QLatin1Char('\n'), QLatin1Char(' '));
            line.replace(QLatin1Char('\r'), QLatin1Char(' '));
        }
        double width = m.width(line);
        if (autoSize_) {
            // The aligned edge or centre stays put while the width follows the text.
            if (style_.alignment & Qt::AlignRight)
                box.setLeft(box.right() - width);
            else if (style_.alignment & Qt::AlignHCenter)
                box = QRectF(box.center().x() - width / 2, box.top(), width, box.height());
            else
                box.setWidth(width);
        } else if (width > box.width() + kFitTolerance) {
            line.truncate(fittingLength(line, box.width(), m));
            width = m.width(line);
        }
        lines << line;
        widths.push_back(width);
    }

    const Qt::Alignment align = style_.alignment;
    item.kind = ItemKind::Text;
    item.rect = box;
    item.font = m.font();
    item.ascent = m.ascent();
    item.lineSpacing = m.lineSpacing();
    item.color = style_.color;
    double top = box.top();
    // Vertical alignment applies only to unwrapped text; wrapped text starts at the top even when
    // it has one line.
    if (lines.size() == 1 && !wordWrap_) {
        if (align & Qt::AlignVCenter)
            top += (box.height() - m.lineSpacing()) / 2;
        else if (align & Qt::AlignBottom)
            top = box.bottom() - m.lineSpacing();
    }
    item.lines.reserve(lines.size());
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const double w = widths[size_t(k)];
        double x = box.left();
        if (align & Qt::AlignRight)
            x = box.right() - w;
        else if (align & Qt::AlignHCenter)
            x = box.center().x() - w / 2;
        item.lines.push_back({lines.at(k), QPointF(x, top + double(k) * m.lineSpacing() + m.ascent()), w});
    }
    return true;
}

const FontMeasure& TextElement::measure() const
{
    // Rebuilt on first use and after a style change, which ends the life of a reference returned
    // earlier.
    if (!measure_ || !measure_->matches(style_))
        measure_ = std::make_unique<FontMeasure>(style_);
    return *measure_;
}

} // namespace report
