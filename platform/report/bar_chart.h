#pragma once
// A bar chart of sums over the report's rows: one bar per category, each category summing one
// field over every row read so far (as a CalcField over the whole report), the bar stacked by the
// text of a series field (product lines, say) with a legend. A category may stand apart in a
// colour of its own, hatched, unsplit. Laid out as the engine's own items (shapes, lines and
// texts) so the page model names every bar and the one paint routine draws it:
//   NAME.bar.C.S      a bar's part: category C (from 1), series S (from 1; 0 for a category of
//                     its own colour); only for a sum above zero
//   NAME.hatch.C      the hatching over a category of its own colour
//   NAME.value.C      the category's sum over its bar
//   NAME.category.C   the category's caption under its bar
//   NAME.legend.S, NAME.legendText.S   the legend's swatch and text (S 0: the own-colour category,
//                     its swatch hatched by NAME.legendHatch.0)
//   NAME.axis, NAME.grid.K, NAME.tick.K   the axes, the grid lines and their figures
// A category without caption prints nothing at all.
#include <memory>
#include <vector>

#include <QColor>
#include <QStringList>

#include "platform/report/element.h"
#include "platform/report/text_style.h"

namespace report {

class FontMeasure;

// The sums of a chart in one generation: values[s][c] for series s and category c.
struct ChartSums {
    QStringList series;
    std::vector<std::vector<double>> values;
};

class BarChart : public Element {
public:
    struct Category {
        QString caption; // empty: no bar, no caption
        QString field;
        bool ownColor = false; // one bar in ownColor(), hatched, not split by series
    };

    BarChart(QString name, const QRectF& rectMm);
    ~BarChart() override;

    std::vector<Category>& categories() { return categories_; }
    const std::vector<Category>& categories() const { return categories_; }
    void addCategory(const QString& caption, const QString& field, bool ownColor = false);

    // Rows are split by this field's text, in the order the texts first appear; empty: one series.
    const QString& seriesField() const { return seriesField_; }
    void setSeriesField(const QString& field) { seriesField_ = field; }
    // At most this many series are told apart; the rest are summed under otherSeries().
    int maxSeries() const { return maxSeries_; }
    void setMaxSeries(int count) { maxSeries_ = count < 1 ? 1 : count; }
    const QString& otherSeries() const { return otherSeries_; }
    void setOtherSeries(const QString& caption) { otherSeries_ = caption; }

    const QColor& ownColor() const { return ownColor_; }
    void setOwnColor(const QColor& color) { ownColor_ = color; }
    // The fill of series s (from 0): shades of clearly different lightness, so that a print in
    // black and white tells them apart too.
    static QColor seriesColor(int series);

    // How the sums over the bars and the axis figures print (NumberFormat).
    const QString& valueFormat() const { return valueFormat_; }
    void setValueFormat(const QString& format) { valueFormat_ = format; }
    const TextStyle& style() const { return style_; }
    void setStyle(const TextStyle& style) { style_ = style; }

    // A chart is several items: place() is not used, placeItems() is.
    bool place(const QRectF& rect, const PrintContext& context, PlacedItem& item) const override;
    bool isComposite() const override { return true; }
    void placeItems(const QRectF& rect, const PrintContext& context, std::vector<PlacedItem>& items) const override;

    // The index in `sums` of a row whose series field reads `series`, adding the series (and a
    // row of zeros for it) when it is new; past maxSeries() series, the index of otherSeries().
    int seriesIndex(ChartSums& sums, const QString& series) const;
    // The series as the legend shows them: the sums as they are up to maxSeries() series; past
    // that, the first maxSeries() - 1 and the rest summed under otherSeries().
    ChartSums shownSums(const ChartSums& sums) const;

private:
    const FontMeasure& measure(const TextStyle& style) const;

    std::vector<Category> categories_;
    QString seriesField_;
    int maxSeries_ = 6;
    QString otherSeries_ = QStringLiteral("Outras");
    QColor ownColor_ = QColor(0xD9, 0x53, 0x4F);
    QString valueFormat_ = QStringLiteral("#,0");
    TextStyle style_;
    mutable std::vector<std::unique_ptr<FontMeasure>> measures_;
};

} // namespace report
