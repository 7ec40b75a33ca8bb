// A run of the stock-age report as the preview makes it, from the start of the run (the query
// bound and opened) to the first page laid out and painted, against the query alone (opened and
// every row read) in the same run, on demo ERP databases of 10 thousand, 100 thousand and 1 million
// labels in stock with ten times as many shipped labels in their history. Also the whole report
// laid out, to show that the first page does not wait for the last. Prints Google Benchmark's
// table, then a summary with the ratios and the pages laid out when the first page was drawn.
//
//   bench_report_run [--sizes=10000,100000,1000000] [--data-dir=DIR] [benchmark options]
//   bench_report_run --benchmark_repetitions=5   # the summary then gives the medians
//
// The databases are those of bench_stock_age (the same folder and names), made on first use.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "bench_options.h"
#include "demo_bases.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/wait_cursor.h"
#include "stock_age/layout_relatorio.h"
#include "stock_age/relatorio.h"

namespace {

using bench::Base;

stock_age::FiltrosRelatorio filtrosPadrao()
{
    stock_age::FiltrosRelatorio f;
    f.faixas = {{{1, 15}, {16, 25}, {26, 35}, {36, 45}, {46, 65}, {66, 9999}}};
    return f;
}

stock_age::CabecalhoRelatorio cabecalhoPadrao()
{
    stock_age::CabecalhoRelatorio c;
    const char* const titulos[] = {"1 - 15", "16 - 25", "26 - 35", "36 - 45", "46 - 65", "Acima de 65 Dias"};
    for (size_t k = 0; k < 6; ++k)
        c.descricoesFaixas[k] = QString::fromUtf8(titulos[k]);
    return c;
}

// The database as the host leaves it: its connection open, company 1 the session's company (its
// logo heads the report).
class Conexao {
public:
    explicit Conexao(const QString& arquivo) : database_(QStringLiteral("Data_Base"))
    {
        database_.setParams({QStringLiteral("SERVER NAME=") + arquivo});
        database_.open();
        db::Query q;
        q.setSql({QStringLiteral("BEGIN"), QStringLiteral("  KORVO.PKG_KORVO.SET_EMPRESA(1);"), QStringLiteral("END;")});
        q.execSql();
    }

private:
    db::Database database_;
};

void consulta(benchmark::State& state, const Base& base)
{
    Conexao conexao(base.arquivo);
    const stock_age::FiltrosRelatorio filtros = filtrosPadrao();
    int linhas = 0;
    for (auto _ : state) {
        db::Query q;
        stock_age::prepararRelatorio(q);
        stock_age::executarRelatorio(q, filtros);
        q.fetchAll();
        linhas = q.fetchedCount();
    }
    state.counters["rows"] = linhas;
}

// The query alone as the report window runs it: under BusyWait, which lets the windows repaint
// every 50 ms while the statement runs. Counts how often they could and the longest stretch
// without (the window's longest freeze), beside the query's time without it.
void consultaPintando(benchmark::State& state, const Base& base)
{
    Conexao conexao(base.arquivo);
    const stock_age::FiltrosRelatorio filtros = filtrosPadrao();
    int pinturas = 0;
    qint64 maiorIntervalo = 0;
    for (auto _ : state) {
        db::Query q;
        stock_age::prepararRelatorio(q);
        const ui::BusyWait ocupado(db::Database::byAlias(QStringLiteral("Data_Base")).connection());
        stock_age::executarRelatorio(q, filtros);
        q.fetchAll();
        pinturas = ocupado.repaints();
        maiorIntervalo = std::max(maiorIntervalo, ocupado.longestGapMs());
    }
    state.counters["repaints"] = pinturas;
    state.counters["longest_gap_ms"] = double(maiorIntervalo);
}

// The run up to the first page on screen: the query bound and opened, the layout's first page laid
// out and painted as the preview paints it (A4 at 96 dots per inch); with `todas`, every page laid
// out first. The layout belongs to the report window and lives as long as it, so it is made once,
// and its logo is fetched at the first run only, as in the window.
void primeiraPagina(benchmark::State& state, const Base& base, bool todas)
{
    Conexao conexao(base.arquivo);
    const stock_age::FiltrosRelatorio filtros = filtrosPadrao();
    QImage tela(1123, 794, QImage::Format_ARGB32_Premultiplied);
    stock_age::LayoutRelatorio layout;
    layout.definirTitulo(filtros.tipo);
    layout.lerCabecalho = [] { return cabecalhoPadrao(); };
    report::Report& r = layout.ppRelatorio();
    int geradas = 0;
    int paginas = 0;
    for (auto _ : state) {
        db::Query q;
        stock_age::prepararRelatorio(q);
        stock_age::executarRelatorio(q, filtros);
        layout.definirConsulta(q);
        if (todas)
            r.pageCount();
        r.page(0);
        tela.fill(Qt::white);
        {
            QPainter painter(&tela);
            r.paintPage(painter, 0, QRectF(0, 0, tela.width(), tela.height()));
        }
        geradas = r.generatedPageCount();
        state.PauseTiming();
        paginas = r.pageCount();
        r.clear(); // the pages point into the query, which goes now
        state.ResumeTiming();
    }
    state.counters["pages_laid_out"] = geradas;
    state.counters["pages"] = paginas;
}

class Relator : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With --benchmark_repetitions the median stands for the run; on a shared machine one run
        // of the 1M database can be far off.
        for (const Run& r : runs) {
            const bool mediana = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.error_occurred || (r.run_type != Run::RT_Iteration && !mediana))
                continue;
            if (!mediana && medianas.count(r.run_name.function_name))
                continue;
            Medida m{r.GetAdjustedRealTime(), r.GetAdjustedCPUTime(), 0, 0};
            if (const auto g = r.counters.find("pages_laid_out"); g != r.counters.end())
                m.geradas = g->second.value;
            if (const auto p = r.counters.find("pages"); p != r.counters.end())
                m.paginas = p->second.value;
            if (mediana)
                medianas.insert(r.run_name.function_name);
            medidas[r.run_name.function_name] = m;
        }
    }
    struct Medida {
        double ms;
        double cpuMs;
        double geradas;
        double paginas;
    };
    std::map<std::string, Medida> medidas;
    std::set<std::string> medianas;
};

} // namespace

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // pages and logos are painted

    const bench::BenchOptions opcoes = bench::readOptions(argc, argv);
    std::vector<Base> bases;
    for (const qint64 n : opcoes.sizes)
        bases.push_back({n, 10 * n, {}});
    for (Base& b : bases)
        bench::prepararBase(b, opcoes.dataDir);

    for (const Base& b : bases) {
        benchmark::RegisterBenchmark(("query/" + b.nome()).c_str(), [b](benchmark::State& s) { consulta(s, b); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("query_repainting/" + b.nome()).c_str(),
                                     [b](benchmark::State& s) { consultaPintando(s, b); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("first_page/" + b.nome()).c_str(),
                                     [b](benchmark::State& s) { primeiraPagina(s, b, false); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("all_pages/" + b.nome()).c_str(),
                                     [b](benchmark::State& s) { primeiraPagina(s, b, true); })
            ->Unit(benchmark::kMillisecond);
    }
    Relator relator;
    benchmark::RunSpecifiedBenchmarks(&relator);

    // The layout's share of the run is first page / query - 1; processor time is the steadier
    // figure on a machine shared with other work.
    std::printf("\n%10s %10s %12s %8s %10s %12s %8s %8s %8s %12s\n", "in stock", "query ms", "1st page ms", "ratio",
                "query cpu", "1st page cpu", "ratio", "laid out", "pages", "all pages ms");
    for (const Base& b : bases) {
        const auto q = relator.medidas.find("query/" + b.nome());
        const auto p = relator.medidas.find("first_page/" + b.nome());
        const auto t = relator.medidas.find("all_pages/" + b.nome());
        if (q == relator.medidas.end() || p == relator.medidas.end())
            continue;
        std::printf("%10lld %10.1f %12.1f %8.3f %10.1f %12.1f %8.3f %8.0f %8.0f %12.1f\n",
                    static_cast<long long>(b.estoque), q->second.ms, p->second.ms, p->second.ms / q->second.ms,
                    q->second.cpuMs, p->second.cpuMs, p->second.cpuMs / q->second.cpuMs, p->second.geradas,
                    p->second.paginas, t == relator.medidas.end() ? 0.0 : t->second.ms);
    }
    benchmark::Shutdown();
    return 0;
}
