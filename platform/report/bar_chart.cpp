/*
 * Turns sums per series and category into the shapes, lines and texts of a stacked bar chart.
 * seriesIndex() finds or adds a series in a ChartSums that its caller holds. placeItems() takes
 * such sums from the print context, reduces them with shownSums() and appends the grid, the bars
 * with their texts, the axes and the legend, in that order. The chart itself keeps only its
 * settings and a cache of font measures, so the sums have to be complete in the context before it
 * is placed.
 */
#include "platform/report/bar_chart.h"

#include <algorithm>
#include <cmath>

#include "platform/report/font_measure.h"
#include "platform/report/number_format.h"
#include "platform/report/page.h"
#include "platform/report/print_context.h"
#include "platform/report/wrap_text.h"

namespace report {

namespace {

// Fills of clearly different lightness (luma about 54, 98, 146, 182, 215 and 242 of 255) and hue.
const QColor kSeriesColors[] = {QColor(0x1F, 0x3A, 0x5F), QColor(0x3B, 0x7D, 0x3B), QColor(0xE0, 0x7B, 0x39),
                                QColor(0xF2, 0xB1, 0x34), QColor(0xC6, 0xDB, 0xEF), QColor(0xF2, 0xF2, 0xF2)};
const QColor kGrid(0xBF, 0xBF, 0xBF);
constexpr double kFramePt = 0.5;
constexpr double kHatchStep = 1.6; // mm between hatch lines, measured along the bar's width
constexpr double kHatchPt = 0.8;
constexpr double kSwatch = 3.4;

// The line joins the rectangle's top left and bottom right corners: height 0 makes it horizontal,
// width 0 vertical, and equal sides a 45-degree stroke.
PlacedItem lineItem(const QString& name, const QPointF& from, double width, double height, const QColor& color,
                    double points)
{
    PlacedItem item;
    item.kind = ItemKind::Line;
    item.name = name;
    item.rect = QRectF(from, QSizeF(width, height));
    item.color = color;
    item.penWidth = points * kMmPerPoint;
    return item;
}

PlacedItem shapeItem(const QString& name, const QRectF& rect, const QColor& fill)
{
    PlacedItem item;
    item.kind = ItemKind::Shape;
    item.name = name;
    item.rect = rect;
    item.fill = fill;
    item.color = Qt::black;
    item.penWidth = kFramePt * kMmPerPoint;
    return item;
}

// One line of text in `box`, cut to its width, aligned in it and centred on its height.
PlacedItem textItem(const QString& name, QString text, const QRectF& box, Qt::Alignment align, const FontMeasure& m,
                    const QColor& color)
{
    // Text that is cut is measured again, because the alignment below needs the width of what is
    // left.
    double width = m.width(text);
    if (width > box.width() + kFitTolerance) {
        text.truncate(fittingLength(text, box.width(), m));
        width = m.width(text);
    }
    PlacedItem item;
    item.kind = ItemKind::Text;
    item.name = name;
    item.rect = box;
    item.font = m.font();
    item.ascent = m.ascent();
    item.lineSpacing = m.lineSpacing();
    item.color = color;
    double x = box.left();
    if (align & Qt::AlignRight)
        x = box.right() - width;
    else if (align & Qt::AlignHCenter)
        x = box.center().x() - width / 2;
    // Centres the line's height in the box: a line of 4 mm in a box of 6 mm starts 1 mm down. The
    // stored position is the baseline, hence the ascent added to it.
    const double top = box.top() + (box.height() - m.lineSpacing()) / 2;
    item.lines.push_back({text, QPointF(x, top + m.ascent()), width});
    return item;
}

// Lines running down to the right across `r`, kHatchStep apart.
void hatch(const QString& name, const QRectF& r, const QColor& color, std::vector<PlacedItem>& items)
{
    // c is where a stroke meets the level of the top edge. It starts left of the rectangle so that
    // the lower left corner is hatched too. from and to clip the stroke, measured downwards: with
    // left 0, width 10 and height 4, the first c is -3.2, from is 3.2 and to is 4, a short stroke
    // in that corner.
    for (double c = r.left() - r.height() + kHatchStep / 2; c < r.right(); c += kHatchStep) {
        const double from = std::max(0.0, r.left() - c);
        const double to = std::min(r.height(), r.right() - c);
        if (to - from > 0.05)
            items.push_back(lineItem(name, QPointF(c + from, r.top() + from), to - from, to - from, color, kHatchPt));
    }
}

// A round step for about five grid lines up to `top`.
double gridStep(double top)
{
    // top must be above zero, since its logarithm is taken. For 730, raw is 146, magnitude 100 and
    // n 1.46, which goes up to 2: a step of 200. Rounding n up, not down, keeps the grid to about
    // five steps at most.
    const double raw = top / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double n = raw / magnitude;
    const double step = n <= 1 ? 1 : n <= 2 ? 2 : n <= 2.5 ? 2.5 : n <= 5 ? 5 : 10;
    return step * magnitude;
}

} // namespace

BarChart::BarChart(QString name, const QRectF& rectMm) : Element(std::move(name), rectMm)
{}

BarChart::~BarChart() = default;

void BarChart::addCategory(const QString& caption, const QString& field, bool ownColor)
{
    categories_.push_back({caption, field, ownColor});
}

QColor BarChart::seriesColor(int series)
{
    constexpr int n = int(sizeof(kSeriesColors) / sizeof(kSeriesColors[0]));
    // The second modulo brings negative numbers into range: with six colours, -1 gives 5, and 6
    // begins again at 0.
    return kSeriesColors[((series % n) + n) % n];
}

int BarChart::seriesIndex(ChartSums& sums, const QString& series) const
{
    // Rows mostly come sorted by their series: the last one first.
    if (!sums.series.isEmpty() && sums.series.constLast() == series)
        return int(sums.series.size()) - 1;
    // The comparison is exact, so texts that differ only in case become separate series.
    const qsizetype found = sums.series.indexOf(series);
    if (found >= 0)
        return int(found);
    sums.series << series;
    // Both lists grow together, so values[i] belongs to series[i]. The row is as long as the
    // category list is now; code that reads it checks the length, and a category added later
    // counts as zero.
    sums.values.emplace_back(categories_.size(), 0.0);
    return int(sums.series.size()) - 1;
}

ChartSums BarChart::shownSums(const ChartSums& sums) const
{
    const size_t categories = categories_.size();
    ChartSums shown;
    const int all = int(sums.series.size());
    // Past the limit, one place goes to the collected rest: with a limit of 6, six series all
    // stay, while eight keep the first five and sum the last three into a sixth.
    const int kept = all > maxSeries_ ? maxSeries_ - 1 : all;
    for (int s = 0; s < all; ++s) {
        const std::vector<double>& v = sums.values[size_t(s)];
        if (s < kept) {
            shown.series << sums.series[s];
            shown.values.push_back(v);
        } else {
            // True only at the first series past the limit, so the collecting row is added once
            // and the later series are summed into it.
            if (int(shown.series.size()) == kept) {
                shown.series << otherSeries_;
                shown.values.emplace_back(categories, 0.0);
            }
            for (size_t c = 0; c < categories && c < v.size(); ++c)
                shown.values.back()[c] += v[c];
        }
    }
    return shown;
}

const FontMeasure& BarChart::measure(const TextStyle& style) const
{
    // Measures are kept behind pointers, so a reference handed out stays valid when the vector
    // grows; placeItems() holds two of them at once.
    for (const auto& m : measures_) {
        if (m->matches(style))
            return *m;
    }
    measures_.push_back(std::make_unique<FontMeasure>(style));
    return *measures_.back();
}

bool BarChart::place(const QRectF&, const PrintContext&, PlacedItem&) const
{
    return false;
}

void BarChart::placeItems(const QRectF& rect, const PrintContext& context, std::vector<PlacedItem>& items) const
{
    const QString& n = name();
    const FontMeasure& text = measure(style_);
    TextStyle boldStyle = style_;
    boldStyle.bold = true;
    const FontMeasure& bold = measure(boldStyle);
    const NumberFormat format(valueFormat_);
    const auto figure = [&](double v) { return format.format(v, context.settings()); };

    // A null result counts as no series: captions, axes and zero figures still print, without
    // bars.
    const ChartSums* sums = context.chartSums(*this);
    const size_t categories = categories_.size();
    // The series as the legend shows them.
    const ChartSums legendSums = sums ? shownSums(*sums) : ChartSums();
    const QStringList& series = legendSums.series;
    const std::vector<std::vector<double>>& values = legendSums.values; // [series][category]
    const auto categorySum = [&](size_t c) {
        double total = 0;
        for (const auto& v : values)
            total += c < v.size() ? v[c] : 0.0;
        return total;
    };
    // A stacked bar is as tall as its parts above zero.
    const auto stackHeight = [&](size_t c) {
        // Parts below zero draw nothing, so they must not lower the bar: 50, 30 and -20 stack to
        // 80, although the figure printed over the bar is 60.
        double total = 0;
        for (const auto& v : values)
            total += c < v.size() ? std::max(0.0, v[c]) : 0.0;
        return total;
    };

    // Holds the original indexes of the categories with a caption, so skipping one shifts neither
    // the columns read from the sums nor the numbers in the item names.
    std::vector<size_t> shown;
    bool ownShown = false;
    double highest = 0;
    for (size_t c = 0; c < categories; ++c) {
        if (categories_[c].caption.isEmpty())
            continue;
        shown.push_back(c);
        ownShown = ownShown || categories_[c].ownColor;
        // The scale must cover the tallest bar as drawn: the net sum for an own-colour category,
        // the positive parts for a stacked one.
        highest = std::max(highest, categories_[c].ownColor ? std::max(0.0, categorySum(c)) : stackHeight(c));
    }
    const bool legend = !series.isEmpty() || ownShown;

    // The legend at the right, the figures of the axis at the left, the sums over the bars and
    // the captions under them.
    const double legendWidth = legend ? std::min(60.0, rect.width() * 0.3) : 0.0;
    // The top of the grid is not known yet, so the figure measured is a quarter above the highest
    // bar, leaving some room for rounding up.
    double tickWidth = bold.width(figure(highest > 0 ? highest * 1.25 : 0)) + 2;
    tickWidth = std::max(tickWidth, 8.0);
    // The margin above leaves room for the sum over the tallest bar, the one below for the
    // captions.
    const QRectF plot(rect.left() + tickWidth, rect.top() + bold.lineSpacing() * 1.6,
                      rect.width() - tickWidth - legendWidth - (legend ? 4 : 0),
                      rect.height() - bold.lineSpacing() * 1.6 - text.lineSpacing() * 1.8);
    // In a rectangle too small for its margins the whole chart is left out, texts included.
    if (plot.width() <= 0 || plot.height() <= 0)
        return;

    // Grid lines at round figures; the bars' scale runs to the highest of them.
    double top = 0;
    if (highest > 0) {
        const double step = gridStep(highest);
        // Rounds up to a whole number of steps: 730 with a step of 200 gives 800. The tiny
        // subtraction stops a quotient just above a whole number, through rounding error, from
        // adding an empty step.
        top = std::ceil(highest / step - 1e-9) * step;
        int k = 0;
        // The half step of slack makes sure the line at top is reached despite the error that
        // repeated addition builds up.
        for (double v = 0; v <= top + step / 2; v += step, ++k) {
            const double y = plot.bottom() - v / top * plot.height();
            // The line at zero is left to the axis, drawn later over the bars' foot.
            if (k > 0)
                items.push_back(lineItem(n + QStringLiteral(".grid.%1").arg(k), QPointF(plot.left(), y), plot.width(),
                                         0, kGrid, 0.25));
            items.push_back(
                textItem(n + QStringLiteral(".tick.%1").arg(k), figure(v),
                         QRectF(rect.left(), y - text.lineSpacing() / 2, tickWidth - 1.2, text.lineSpacing()),
                         Qt::AlignRight, text, Qt::black));
        }
    } else {
        items.push_back(
            textItem(n + QStringLiteral(".tick.0"), figure(0),
                     QRectF(rect.left(), plot.bottom() - text.lineSpacing() / 2, tickWidth - 1.2, text.lineSpacing()),
                     Qt::AlignRight, text, Qt::black));
    }

    // Captioned categories share the width equally: 120 mm for three gives slots of 40 mm and bars
    // of 24 mm, each centred in its slot. With none, the division by zero is avoided.
    const double slot = shown.empty() ? plot.width() : plot.width() / double(shown.size());
    const double barWidth = std::min(slot * 0.6, 40.0);
    for (size_t i = 0; i < shown.size(); ++i) {
        const size_t c = shown[i];
        const Category& category = categories_[c];
        const QString number = QString::number(c + 1);
        const double x = plot.left() + slot * double(i) + (slot - barWidth) / 2;
        // The foot of the next part. part() raises it by each height drawn, which stacks the
        // series from the axis upwards.
        double y = plot.bottom();
        const auto part = [&](const QString& partName, double v, const QColor& fill) {
            // Returns a null rectangle and leaves y alone when there is nothing to draw; the
            // hatching below relies on that. It also keeps a top of zero out of the division.
            if (v <= 0 || top <= 0)
                return QRectF();
            const double h = v / top * plot.height();
            const QRectF r(x, y - h, barWidth, h);
            items.push_back(shapeItem(partName, r, fill));
            y -= h;
            return r;
        };
        if (category.ownColor) {
            const QRectF r = part(n + QStringLiteral(".bar.%1.0").arg(number), categorySum(c), ownColor_);
            if (!r.isNull())
                hatch(n + QStringLiteral(".hatch.") + number, r, Qt::white, items);
        } else {
            for (qsizetype s = 0; s < series.size(); ++s) {
                const std::vector<double>& v = values[size_t(s)];
                part(n + QStringLiteral(".bar.%1.%2").arg(number).arg(s + 1), c < v.size() ? v[c] : 0.0,
                     seriesColor(int(s)));
            }
        }
        // y is now the top of the finished bar, or the axis if no part was drawn, so the figure
        // sits just above either. The total includes negative parts.
        const double total = categorySum(c);
        items.push_back(
            textItem(n + QStringLiteral(".value.") + number, figure(total),
                     QRectF(plot.left() + slot * double(i), y - bold.lineSpacing() * 1.3, slot, bold.lineSpacing()),
                     Qt::AlignHCenter, bold, Qt::black));
        items.push_back(textItem(n + QStringLiteral(".category.") + number, category.caption,
                                 QRectF(plot.left() + slot * double(i) + 0.5, plot.bottom() + text.lineSpacing() * 0.3,
                                        slot - 1, text.lineSpacing() * 1.2),
                                 Qt::AlignHCenter, bold, Qt::black));
    }
    items.push_back(lineItem(n + QStringLiteral(".axis"), plot.topLeft(), 0, plot.height(), Qt::black, 0.75));
    items.push_back(lineItem(n + QStringLiteral(".axis"), plot.bottomLeft(), plot.width(), 0, Qt::black, 0.75));

    if (!legend)
        return;
    const double lx = rect.right() - legendWidth;
    const double entry = std::max(kSwatch, text.lineSpacing()) * 1.5;
    double ly = plot.top();
    const auto legendEntry = [&](const QString& key, const QString& caption, const QColor& fill, bool hatched) {
        const QRectF swatch(lx, ly, kSwatch, kSwatch);
        items.push_back(shapeItem(n + QStringLiteral(".legend.") + key, swatch, fill));
        if (hatched)
            hatch(n + QStringLiteral(".legendHatch.") + key, swatch, Qt::white, items);
        items.push_back(textItem(n + QStringLiteral(".legendText.") + key, caption,
                                 QRectF(lx + kSwatch + 1.5, ly + kSwatch / 2 - text.lineSpacing() / 2,
                                        legendWidth - kSwatch - 1.5, text.lineSpacing()),
                                 Qt::AlignLeft, text, Qt::black));
        ly += entry;
    };
    // Runs over the same reduced list as the bars, so numbers and colours match theirs.
    for (qsizetype s = 0; s < series.size(); ++s)
        legendEntry(QString::number(s + 1), series[s], seriesColor(int(s)), false);
    // Own-colour categories share one fill, so they get a single entry, with the caption of the
    // first one shown.
    for (size_t c : shown) {
        if (categories_[c].ownColor) {
            legendEntry(QStringLiteral("0"), categories_[c].caption, ownColor_, true);
            break;
        }
    }
}

} // namespace report
