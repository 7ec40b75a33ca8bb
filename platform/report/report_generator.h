#pragma once
// Lays a report out page by page: reads the rows, breaks the groups, keeps the sums, runs the
// band events and places the bands, splitting a stretching band over pages when it must.
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QHash>

#include "platform/report/bar_chart.h"
#include "platform/report/page.h"
#include "platform/report/print_context.h"

namespace report {

class Report;
class RowSource;

class ReportGenerator final : public PrintContext {
public:
    // Runs the report's beforePrint and moves the data to its first row.
    explicit ReportGenerator(Report& report);
    ~ReportGenerator() override;

    // Lays out the next page into `page`; false when the report has no more pages.
    bool nextPage(Page& page);
    bool finished() const { return finished_; }

    db::Value fieldValue(const QString& name) const override;
    double calcValue(const CalcField& calc) const override;
    const ChartSums* chartSums(const BarChart& chart) const override;
    int pageNumber() const override { return contextPage_; }
    bool reprintingHeader() const { return reprinting_; }
    QDateTime printTime() const override;
    const platform::FormatSettings& settings() const override;

private:
    using Row = std::vector<db::Value>;
    using RowPtr = std::shared_ptr<const Row>;

    // One printing of a band, laid out with items relative to its own top.
    struct Instance {
        const Band* band = nullptr;
        int group = -1;
        RowPtr row;
        double height = 0;
        std::vector<PlacedItem> items;
        bool splittable = false;
        bool continued = false;
    };

    enum class Stage { Start, Rows, Done };

    bool fill();
    void queue(Band& band, RowPtr row);
    std::optional<Instance> build(Band& band, RowPtr row);
    void place(Instance& instance, double y, Page& page) const;
    static double cutPoint(const Instance& instance, double available);
    static std::pair<Instance, Instance> split(Instance& instance, double cut);
    static double minimumFirstPart(const Instance& instance);
    static bool keptWithNext(const Instance& instance);
    double footerReserve() const;
    // Places, from y down, the headers of the groups that run on into this page and reprint them;
    // gives back where the page's body goes on.
    double reprintHeaders(double y, Page& page);
    RowPtr snapshot() const;
    int fieldIndex(const QString& name) const;
    void validateFields() const;
    void accumulate(const Row& row);

    Report& report_;
    RowSource* source_;
    QDateTime printTime_;
    QRectF printable_;
    QSizeF paper_;

    Stage stage_ = Stage::Start;
    bool finished_ = false;
    std::deque<Instance> queue_;
    RowPtr lastRow_;          // the last row read
    RowPtr contextRow_;       // the row of the band being laid out
    double cutAt_ = -1;       // the height above which the band being laid out prints, or -1: all
    bool reprinting_ = false; // a group header being printed again
    int pageNumber_ = 0;      // pages laid out so far
    int contextPage_ = 1;
    size_t itemsPerPage_ = 0; // the most a page held so far, to allocate pages at once
    size_t bandsPerPage_ = 0;

    std::vector<int> groupFields_;
    mutable QHash<QString, int> fieldIndexes_;
    struct Calc {
        const CalcField* element;
        int field;
        int resetGroup;
        double value;
    };
    std::vector<Calc> calcs_;
    QHash<const CalcField*, int> calcIndex_;
    struct Chart {
        const BarChart* element;
        std::vector<int> fields; // per category; -1 for none
        int seriesField;
        ChartSums sums;
    };
    std::vector<Chart> charts_;
};

} // namespace report
