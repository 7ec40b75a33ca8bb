/*
 * Builds a font whose pixel size is in layout units and divides Qt's metrics by kUnitsPerMm, so
 * callers get millimetres; widths of short texts are kept in a hash.
 */
#include "platform/report/font_measure.h"

#include <cmath>

namespace report {

namespace {
constexpr qsizetype kCachedTextLength = 24;
constexpr qsizetype kCacheLimit = 4096;
} // namespace

QFont FontMeasure::layoutFont(const TextStyle& style)
{
    QFont font(style.family);
    // 12 pt is 12 * 25.4 / 72 = 4.233 mm, so 423 pixels; the lower bound of 1 is there because Qt
    // rejects a pixel size of zero.
    font.setPixelSize(std::max(1, int(std::lround(style.pointSize * 25.4 / 72.0 * kUnitsPerMm))));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

FontMeasure::FontMeasure(const TextStyle& style)
    : family_(style.family), pointSize_(style.pointSize), bold_(style.bold), italic_(style.italic),
      font_(layoutFont(style)), metrics_(font_), ascent_(metrics_.ascent() / kUnitsPerMm),
      lineSpacing_(metrics_.lineSpacing() / kUnitsPerMm)
{}

bool FontMeasure::matches(const TextStyle& style) const
{
    return style.pointSize == pointSize_ && style.bold == bold_ && style.italic == italic_ && style.family == family_;
}

double FontMeasure::width(const QString& text) const
{
    if (text.size() > kCachedTextLength)
        return metrics_.horizontalAdvance(text) / kUnitsPerMm;
    const auto it = widths_.constFind(text);
    if (it != widths_.cend())
        return *it;
    const double w = metrics_.horizontalAdvance(text) / kUnitsPerMm;
    // Memory stays bounded by dropping the whole cache at the limit; later calls measure again and
    // refill it.
    if (widths_.size() >= kCacheLimit)
        widths_.clear();
    widths_.insert(text, w);
    return w;
}

} // namespace report
