#pragma once
// Text metrics in millimetres. Fonts are laid out and painted at a fixed resolution of
// 0.01 mm per unit without hinting or kerning, so the screen, the printer and the PDF place every
// glyph where the layout measured it.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>

#include "platform/report/text_style.h"

namespace report {

// Layout units per millimetre: the painter draws texts in this unit.
constexpr double kUnitsPerMm = 100.0;

class FontMeasure {
public:
    explicit FontMeasure(const TextStyle& style);

    bool matches(const TextStyle& style) const;
    const QFont& font() const { return font_; }

    double width(const QString& text) const; // mm
    double ascent() const { return ascent_; }
    double lineSpacing() const { return lineSpacing_; }

    // The font of a style at layout resolution.
    static QFont layoutFont(const TextStyle& style);

private:
    QString family_;
    double pointSize_;
    bool bold_;
    bool italic_;
    QFont font_;
    QFontMetricsF metrics_;
    double ascent_;
    double lineSpacing_;
    mutable QHash<QString, double> widths_; // short texts repeat a lot (labels, numbers)
};

} // namespace report
