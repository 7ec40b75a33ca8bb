// A run of the stock-age report as the preview makes it, from the start of the run (the query
// bound and opened) to the first page laid out and painted, against the query alone (opened and
// every row read) in the same run, on demo ERP databases of 10 thousand, 100 thousand and 1 million
// labels in stock with ten times as many shipped labels in their history, and with --postgres on
// the same databases on a PostgreSQL server. Also the whole report laid out, to show that the
// first page does not wait for the last, and the whole report with the chart page after the
// summary (the window's "Imprimir gráfico"), to give what that page adds. Prints Google
// Benchmark's table, then a summary with the ratios and the pages laid out when the first page
// was drawn, then the chart page's share of the whole report.
//
//   bench_report_run [--sizes=10000,100000,1000000] [--data-dir=DIR]
//                    [--postgres=postgresql://user@host:port/database] [benchmark options]
//   bench_report_run --benchmark_filter='all_pages'   # the whole report, without and with the chart
//   bench_report_run --benchmark_repetitions=5   # the summary then gives the medians
//
// The databases are those of bench_stock_age (the same folder, server databases and names), made
// on first use. On a server the statement runs in the server's processes: its runs are timed by
// wall time.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "bench_options.h"
#include "demo_databases.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/wait_cursor.h"
#include "report_query.h"
#include "stock_age/layout_relatorio.h"
#include "stock_age/relatorio.h"

namespace {

using bench::defaultFilters;
using bench::DemoDatabase;

// The database as the host leaves it: company 1 is the session's company (its logo heads the report).
constexpr int kSessionCompany = 1;

stock_age::CabecalhoRelatorio defaultHeader()
{
    stock_age::CabecalhoRelatorio c;
    const char* const titles[] = {"1 - 15", "16 - 25", "26 - 35", "36 - 45", "46 - 65", "Acima de 65 Dias"};
    for (size_t k = 0; k < 6; ++k)
        c.descricoesFaixas[k] = QString::fromUtf8(titles[k]);
    return c;
}

void runQuery(benchmark::State& state, const DemoDatabase& database)
{
    const bench::OpenDatabase connection(database.file, kSessionCompany);
    const stock_age::FiltrosRelatorio filters = defaultFilters();
    int rows = 0;
    for (auto _ : state) {
        db::Query q;
        rows = bench::runReportQuery(q, filters);
    }
    state.counters["rows"] = rows;
}

// The query alone as the report window runs it: under BusyWait, which lets the windows repaint
// every 50 ms while the statement runs. Counts how often they could and the longest stretch
// without (the window's longest freeze), beside the query's time without it.
void runQueryRepainting(benchmark::State& state, const DemoDatabase& database)
{
    const bench::OpenDatabase connection(database.file, kSessionCompany);
    const stock_age::FiltrosRelatorio filters = defaultFilters();
    int repaints = 0;
    qint64 longestGap = 0;
    for (auto _ : state) {
        db::Query q;
        stock_age::prepararRelatorio(q);
        const ui::BusyWait busy(db::Database::byAlias(QStringLiteral("Data_Base")).connection());
        stock_age::executarRelatorio(q, filters);
        q.fetchAll();
        repaints = busy.repaints();
        longestGap = std::max(longestGap, busy.longestGapMs());
    }
    state.counters["repaints"] = repaints;
    state.counters["longest_gap_ms"] = double(longestGap);
}

// The run up to the first page on screen: the query bound and opened, the layout's first page laid
// out and painted as the preview paints it (A4 at 96 dots per inch); with `allPages`, every page laid
// out first, and with `chart` the chart page after them. The layout belongs to the report window and
// lives as long as it, so it is made once, and its logo is fetched at the first run only, as in the
// window.
void runToFirstPage(benchmark::State& state, const DemoDatabase& database, bool allPages, bool chart = false)
{
    const bench::OpenDatabase connection(database.file, kSessionCompany);
    const stock_age::FiltrosRelatorio filters = defaultFilters();
    QImage screen(1123, 794, QImage::Format_ARGB32_Premultiplied);
    stock_age::LayoutRelatorio layout;
    layout.definirTitulo(filters.tipo);
    layout.lerCabecalho = [] { return defaultHeader(); };
    layout.definirGrafico(chart);
    report::Report& r = layout.ppRelatorio();
    int laidOut = 0;
    int pages = 0;
    for (auto _ : state) {
        db::Query q;
        stock_age::prepararRelatorio(q);
        stock_age::executarRelatorio(q, filters);
        layout.definirConsulta(q);
        if (allPages)
            r.pageCount();
        r.page(0);
        screen.fill(Qt::white);
        {
            QPainter painter(&screen);
            r.paintPage(painter, 0, QRectF(0, 0, screen.width(), screen.height()));
        }
        laidOut = r.generatedPageCount();
        state.PauseTiming();
        pages = r.pageCount();
        r.clear(); // the pages point into the query, which goes now
        state.ResumeTiming();
    }
    state.counters["pages_laid_out"] = laidOut;
    state.counters["pages"] = pages;
}

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With --benchmark_repetitions the median stands for the run; on a shared machine one run
        // of the 1M database can be far off.
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.error_occurred || (r.run_type != Run::RT_Iteration && !median))
                continue;
            if (!median && medians.count(r.run_name.function_name))
                continue;
            Measure m{r.GetAdjustedRealTime(), r.GetAdjustedCPUTime(), 0, 0};
            if (const auto g = r.counters.find("pages_laid_out"); g != r.counters.end())
                m.laidOut = g->second.value;
            if (const auto p = r.counters.find("pages"); p != r.counters.end())
                m.pages = p->second.value;
            if (median)
                medians.insert(r.run_name.function_name);
            measures[r.run_name.function_name] = m;
        }
    }
    struct Measure {
        double ms;
        double cpuMs;
        double laidOut;
        double pages;
    };
    std::map<std::string, Measure> measures;
    std::set<std::string> medians;
};

int run(const bench::BenchOptions& options)
{
    std::vector<DemoDatabase> databases;
    for (const qint64 n : options.sizes)
        databases.push_back({n, 10 * n, {}});
    bench::prepareDatabases(databases, options);

    for (const DemoDatabase& b : databases) {
        auto timed = [&](benchmark::internal::Benchmark* benchmark) {
            benchmark->Unit(benchmark::kMillisecond);
            if (b.onServer)
                benchmark->UseRealTime();
        };
        timed(
            benchmark::RegisterBenchmark(("query/" + b.name()).c_str(), [b](benchmark::State& s) { runQuery(s, b); }));
        timed(benchmark::RegisterBenchmark(("query_repainting/" + b.name()).c_str(),
                                           [b](benchmark::State& s) { runQueryRepainting(s, b); }));
        timed(benchmark::RegisterBenchmark(("first_page/" + b.name()).c_str(),
                                           [b](benchmark::State& s) { runToFirstPage(s, b, false); }));
        timed(benchmark::RegisterBenchmark(("all_pages/" + b.name()).c_str(),
                                           [b](benchmark::State& s) { runToFirstPage(s, b, true); }));
        timed(benchmark::RegisterBenchmark(("all_pages_chart/" + b.name()).c_str(),
                                           [b](benchmark::State& s) { runToFirstPage(s, b, true, true); }));
    }
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // The layout's share of the run is first page / query - 1; processor time is the steadier
    // figure on a machine shared with other work for the embedded engine, wall time the one that
    // counts on a server (the statement runs in the server's processes).
    std::printf("\n%10s %10s %10s %12s %8s %10s %12s %8s %8s %8s %12s\n", "engine", "in stock", "query ms",
                "1st page ms", "ratio", "query cpu", "1st page cpu", "ratio", "laid out", "pages", "all pages ms");
    for (const DemoDatabase& b : databases) {
        const auto q = reporter.measures.find("query/" + b.name());
        const auto p = reporter.measures.find("first_page/" + b.name());
        const auto t = reporter.measures.find("all_pages/" + b.name());
        if (q == reporter.measures.end() || p == reporter.measures.end())
            continue;
        std::printf("%10s %10lld %10.1f %12.1f %8.3f %10.1f %12.1f %8.3f %8.0f %8.0f %12.1f\n", b.engine(),
                    static_cast<long long>(b.inStock), q->second.ms, p->second.ms, p->second.ms / q->second.ms,
                    q->second.cpuMs, p->second.cpuMs, p->second.cpuMs / q->second.cpuMs, p->second.laidOut,
                    p->second.pages, t == reporter.measures.end() ? 0.0 : t->second.ms);
    }

    // What the chart page adds to the whole run (query, every page laid out, the first painted).
    std::printf("\n%10s %10s %12s %14s %8s %12s %14s %8s %8s\n", "engine", "in stock", "all pages ms", "with chart ms",
                "ratio", "all pages cpu", "with chart cpu", "ratio", "pages");
    for (const DemoDatabase& b : databases) {
        const auto t = reporter.measures.find("all_pages/" + b.name());
        const auto c = reporter.measures.find("all_pages_chart/" + b.name());
        if (t == reporter.measures.end() || c == reporter.measures.end())
            continue;
        std::printf("%10s %10lld %12.1f %14.1f %8.3f %12.1f %14.1f %8.3f %8.0f\n", b.engine(),
                    static_cast<long long>(b.inStock), t->second.ms, c->second.ms, c->second.ms / t->second.ms,
                    t->second.cpuMs, c->second.cpuMs, c->second.cpuMs / t->second.cpuMs, c->second.pages);
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Pages and logos are painted; on a server a long wait shows the wait's notice window.
    QApplication app(argc, argv);

    const bench::BenchOptions options = bench::readOptions(argc, argv);
    int status = 1;
    try {
        status = run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_report_run: %s\n", e.what());
    }
    benchmark::Shutdown();
    return status;
}
