// The label list (first to expire, first out) at plant scale, with "Dias a Vencer" 9999 so that
// every label in stock with an expiry date is listed, against a baseline measured in the same run:
//   - on a file, the single pass: the same labels' columns read with SQLite's C API (same joins,
//     same stock test, the filters tested in C++) and sorted in the list's order with std::sort,
//     the practical floor for this engine;
//   - on a server, the server's own plain SELECT of those columns with the same ORDER BY, read
//     through the same driver as the list.
// Both read every row forwards and keep nothing but what the baseline sorts. Beside them, the
// preview's first page (the query opened as the window opens it, the header statement, the first
// page laid out and painted) against the list's query alone (every row read) and against the
// query up to its first row, which the sort in the statement makes most of the work.
//
//   bench_labels [--sizes=10000,100000,1000000] [--data-dir=DIR] [--plan] [--pdf]
//                [--postgres=postgresql://user@host:port/database] [benchmark options]
//
// --pdf also writes the printed list of every label with `est04 pdf --modo etiquetas` (the
// program beside this one) on the smallest and the largest file, each in a process of its own,
// and gives their peak resident memory and its ratio: the pages are streamed to the PDF, so
// memory does not follow the number of pages.
//
// The demo databases are those of bench_stock_age (ten times the stock in the history), made on
// first use and kept.
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench_options.h"
#include "demo_databases.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlite_dialect.h"
#include "platform/report/report.h"
#include "report_query.h"
#include "sqlite_file.h"
#include "stock_age/etiquetas_vencimento.h"
#include "stock_age/layout_etiquetas.h"

namespace {

using bench::DemoDatabase;

constexpr double kHorizonte = 9999;

stock_age::FiltrosRelatorio filtrosLista()
{
    stock_age::FiltrosRelatorio f = bench::defaultFilters();
    f.diasVencer = kHorizonte;
    return f;
}

// Today's midnight as a day number, as TRUNC(SYSDATE) gives it.
double hoje()
{
    return double(QDate::currentDate().toJulianDay() - QDate(1899, 12, 30).toJulianDay());
}

using bench::DatabaseFile;
using bench::Statement;

// The labels in stock with the list's columns and what its filters test, in the engine's own SQL.
const char* const kLabels =
    "SELECT V.CODIGO_ALMOXARIFADO, A.NOME, LI.CODIGO_LINHA, V.CODIGO_PRODUTO, V.DESCRICAO_PRODUTO,"
    "       V.SEQUENCIAL_ETIQUETA, V.DATA_PRODUCAO, V.DATA_VALIDADE, V.PESO,"
    "       V.TIPO_CLASSIFICACAO, V.TIPO, V.LIBERADO_SAIDA"
    "  FROM V_POSICAO_ETIQUETA V, ALMOXARIFADO A, LINHA LI"
    " WHERE V.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO"
    "   AND V.SEQUENCIAL_LINHA = LI.SEQUENCIAL_LINHA"
    "   AND V.CANCELADO = 0"
    "   AND V.EXPEDIDO = 0";

struct Label {
    qint64 warehouse;
    std::string warehouseName;
    std::string line;
    std::string productCode;
    double productNumber;
    std::string description;
    qint64 label;
    std::optional<double> production;
    double expiry;
    double weight;
};

std::string text(sqlite3_stmt* s, int column)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return t ? std::string(t, size_t(sqlite3_column_bytes(s, column))) : std::string();
}

// The single pass: every label in stock read once, tested as the list tests it, then sorted.
std::pair<size_t, double> singlePass(sqlite3* db)
{
    const double today = hoje();
    const double limit = today + std::floor(kHorizonte) + 1;
    std::vector<Label> labels;
    Statement c(db, kLabels);
    int rc;
    while ((rc = sqlite3_step(c.stmt)) == SQLITE_ROW) {
        sqlite3_stmt* s = c.stmt;
        if (sqlite3_column_type(s, 7) == SQLITE_NULL || sqlite3_column_type(s, 10) == SQLITE_NULL)
            continue;
        const std::string classification = text(s, 9);
        if (classification != "CCO" && classification != "CSO" && classification != "MIU" && classification != "SUB")
            continue;
        const std::string type = text(s, 10);
        if (type == "G" && sqlite3_column_double(s, 11) != 0)
            continue;
        const double expiry = sqlite3_column_double(s, 7);
        if (expiry >= limit)
            continue;
        Label l{sqlite3_column_int64(s, 0),
                text(s, 1),
                text(s, 2),
                text(s, 3),
                0,
                text(s, 4),
                sqlite3_column_int64(s, 5),
                sqlite3_column_type(s, 6) == SQLITE_NULL ? std::nullopt : std::optional(sqlite3_column_double(s, 6)),
                expiry,
                sqlite3_column_double(s, 8)};
        l.productNumber = std::strtod(l.productCode.c_str(), nullptr);
        labels.push_back(std::move(l));
    }
    if (rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
    const auto key = [](const Label& l) {
        return std::tuple(l.warehouse, std::string_view(l.line), l.productNumber, l.expiry, !l.production.has_value(),
                          l.production.value_or(0), l.label);
    };
    std::sort(labels.begin(), labels.end(), [&](const Label& a, const Label& b) { return key(a) < key(b); });
    double weight = 0;
    for (const Label& l : labels)
        weight += l.weight;
    return {labels.size(), weight};
}

// The server's plain SELECT of the same columns over the same labels, in the same order.
const QStringList kServerSelect = {
    QStringLiteral("SELECT V.CODIGO_ALMOXARIFADO, A.NOME, LI.CODIGO_LINHA, V.CODIGO_PRODUTO, V.DESCRICAO_PRODUTO,"),
    QStringLiteral("       V.SEQUENCIAL_ETIQUETA, V.DATA_PRODUCAO, V.DATA_VALIDADE, V.PESO"),
    QStringLiteral("  FROM KORVO.V_POSICAO_ETIQUETA V, KORVO_MAT.ALMOXARIFADO A, KORVO_VEN.LINHA LI"),
    QStringLiteral(" WHERE V.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO"),
    QStringLiteral("   AND V.SEQUENCIAL_LINHA = LI.SEQUENCIAL_LINHA"),
    QStringLiteral("   AND V.CANCELADO = 0 AND V.EXPEDIDO = 0"),
    QStringLiteral("   AND V.TIPO_CLASSIFICACAO IN ('CCO', 'CSO', 'MIU', 'SUB')"),
    QStringLiteral("   AND (V.TIPO <> 'G' OR V.LIBERADO_SAIDA = 0)"),
    QStringLiteral("   AND V.DATA_VALIDADE < CURRENT_DATE + 10000"),
    QStringLiteral(" ORDER BY V.CODIGO_ALMOXARIFADO, LI.CODIGO_LINHA, CAST(V.CODIGO_PRODUTO AS NUMERIC),"),
    QStringLiteral("          V.DATA_VALIDADE, V.DATA_PRODUCAO NULLS LAST, V.SEQUENCIAL_ETIQUETA"),
};

// Reads every row of a statement forwards through the driver, keeping none; the rows and the sum
// of the column `weight`.
std::pair<size_t, double> readAll(const QString& sql, const db::Params& params, int weight)
{
    std::unique_ptr<db::Cursor> cursor =
        db::Database::byAlias(QStringLiteral("Data_Base")).connection().query(sql, params);
    std::vector<db::Value> row;
    size_t rows = 0;
    double total = 0;
    while (cursor->next(row)) {
        ++rows;
        total += row[size_t(weight)].isNull() ? 0 : row[size_t(weight)].toDouble();
    }
    return {rows, total};
}

// The list's statement with its parameters bound as the window binds them.
std::pair<QString, db::Params> listStatement()
{
    db::Query q;
    stock_age::prepararEtiquetas(q);
    stock_age::vincularParametrosEtiquetas(q, filtrosLista(), 0);
    return {q.sqlText(), q.params()};
}

void runList(benchmark::State& state, const DemoDatabase& database)
{
    const bench::OpenDatabase connection(database.file);
    const auto [sql, params] = listStatement();
    std::pair<size_t, double> r;
    for (auto _ : state)
        r = readAll(sql, params, 9);
    state.counters["rows"] = double(r.first);
    state.counters["total_kg"] = r.second;
}

// The query as the preview opens it, up to its first row.
void runFirstRow(benchmark::State& state, const DemoDatabase& database)
{
    const bench::OpenDatabase connection(database.file);
    for (auto _ : state) {
        db::Query q;
        stock_age::prepararEtiquetas(q);
        stock_age::vincularParametrosEtiquetas(q, filtrosLista(), 0);
        q.open();
        benchmark::DoNotOptimize(q.eof());
    }
}

// The preview's first page: the query opened as the window opens it, the header statement, and
// the first page of the printed list laid out and painted into a picture.
void runFirstPage(benchmark::State& state, const DemoDatabase& database)
{
    const bench::OpenDatabase connection(database.file, 1);
    const stock_age::FiltrosRelatorio filtros = filtrosLista();
    for (auto _ : state) {
        db::Query q;
        stock_age::prepararEtiquetas(q);
        stock_age::vincularParametrosEtiquetas(q, filtros, 0);
        q.open();
        const stock_age::CabecalhoEtiquetas cabecalho = stock_age::consultarCabecalhoEtiquetas(filtros, 0, {});
        stock_age::LayoutEtiquetas layout;
        layout.definirConsulta(q);
        layout.lerCabecalho = [&cabecalho] { return cabecalho; };
        const QImage page = layout.ppEtiquetas().renderPage(0, 4);
        benchmark::DoNotOptimize(page.constBits());
        state.counters["pages_laid_out"] = layout.ppEtiquetas().generatedPageCount();
    }
}

void runBaseline(benchmark::State& state, const DemoDatabase& database)
{
    try {
        std::pair<size_t, double> r;
        if (database.onServer) {
            const bench::OpenDatabase connection(database.file);
            for (auto _ : state)
                r = readAll(kServerSelect.join(QLatin1Char('\n')), {}, 8);
        } else {
            const DatabaseFile file(database.file, SQLITE_OPEN_READONLY);
            for (auto _ : state)
                r = singlePass(file.get());
        }
        state.counters["rows"] = double(r.first);
        state.counters["total_kg"] = r.second;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration)
                continue;
            const auto rows = r.counters.find("rows");
            const auto kg = r.counters.find("total_kg");
            measures[r.run_name.function_name] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime(),
                                                  rows == r.counters.end() ? 0 : rows->second.value,
                                                  kg == r.counters.end() ? 0 : kg->second.value};
        }
    }
    struct Measure {
        double ms;
        double cpuMs;
        double rows;
        double totalKg;
    };
    std::map<std::string, Measure> measures;
};

void printPlan(const DemoDatabase& database)
{
    const db::sqlite::Translation t = db::sqlite::translate(stock_age::sqlEtiquetas().join(QLatin1Char('\n')));
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(database.file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    db::sqlite::installFunctions(db);
    std::printf("Plan of the label list on %s:\n", database.name().c_str());
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = (QStringLiteral("EXPLAIN QUERY PLAN ") + t.statements.front()).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            std::printf("  %s\n", reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
    } else {
        std::printf("  %s\n", sqlite3_errmsg(db));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// One run of `est04 pdf --modo etiquetas` with every label, as a plant would print them: its wall
// time and the peak resident memory of its process.
struct PdfRun {
    double seconds = 0;
    double peakMiB = 0;
    bool ok = false;
};

PdfRun runPdf(const DemoDatabase& database, const QString& out)
{
    const QString est04 = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("est04"));
    const QByteArray program = QFile::encodeName(est04);
    const QByteArray db = QFile::encodeName(database.file);
    const QByteArray target = QFile::encodeName(out);
    const char* argv[] = {program.constData(), "pdf",  "--db",  db.constData(),     "--modo", "etiquetas",
                          "--dias-vencer",     "9999", "--out", target.constData(), nullptr};
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    PdfRun r;
    int status = 0;
    rusage usage{};
    if (child > 0 && wait4(child, &status, 0, &usage) == child) {
        r.seconds = double(timer.elapsed()) / 1000.0;
        r.peakMiB = double(usage.ru_maxrss) / 1024.0;
        r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return r;
}

// The printed list's memory: the smallest and the largest database's whole PDF, each in a process
// of its own, so that each peak is its own.
void printPdfMemory(const std::vector<DemoDatabase>& databases)
{
    const DemoDatabase* small = nullptr;
    const DemoDatabase* large = nullptr;
    for (const DemoDatabase& b : databases) {
        if (b.onServer)
            continue;
        if (!small || b.inStock < small->inStock)
            small = &b;
        if (!large || b.inStock > large->inStock)
            large = &b;
    }
    if (!small || small == large)
        return;
    QTemporaryDir dir;
    std::printf("\nest04 pdf --modo etiquetas --dias-vencer 9999 (every label), one process each:\n");
    std::printf("%10s %9s | %9s %10s %9s\n", "engine", "in stock", "seconds", "peak MiB", "PDF MiB");
    PdfRun runs[2];
    int i = 0;
    for (const DemoDatabase* b : {small, large}) {
        const QString out = dir.filePath(QStringLiteral("lista_%1.pdf").arg(b->inStock));
        const PdfRun r = runs[i++] = runPdf(*b, out);
        std::printf("%10s %9lld | %9.1f %10.1f %9.1f%s\n", b->engine(), static_cast<long long>(b->inStock), r.seconds,
                    r.peakMiB, double(QFileInfo(out).size()) / (1024.0 * 1024.0), r.ok ? "" : "  failed!");
        QFile::remove(out);
    }
    if (runs[0].peakMiB > 0)
        std::printf("peak memory %lld labels / %lld labels: %.2f\n", static_cast<long long>(large->inStock),
                    static_cast<long long>(small->inStock), runs[1].peakMiB / runs[0].peakMiB);
}

int run(const bench::BenchOptions& options, bool plan, bool pdf)
{
    std::vector<DemoDatabase> databases;
    for (const qint64 n : options.sizes)
        databases.push_back({n, 10 * n, {}});
    bench::prepareDatabases(databases, options);
    if (plan) {
        for (const DemoDatabase& b : databases)
            if (!b.onServer) {
                printPlan(b);
                break;
            }
    }
    for (const DemoDatabase& b : databases) {
        auto timed = [&](benchmark::internal::Benchmark* benchmark) {
            benchmark->Unit(benchmark::kMillisecond);
            if (b.onServer)
                benchmark->UseRealTime();
        };
        timed(benchmark::RegisterBenchmark(("baseline/" + b.name()).c_str(),
                                           [b](benchmark::State& s) { runBaseline(s, b); }));
        timed(benchmark::RegisterBenchmark(("list/" + b.name()).c_str(), [b](benchmark::State& s) { runList(s, b); }));
        timed(benchmark::RegisterBenchmark(("first_row/" + b.name()).c_str(),
                                           [b](benchmark::State& s) { runFirstRow(s, b); }));
        timed(benchmark::RegisterBenchmark(("first_page/" + b.name()).c_str(),
                                           [b](benchmark::State& s) { runFirstPage(s, b); }));
    }
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%10s %9s %9s | %9s %11s %9s %6s | %11s %9s %6s | %9s %9s %6s %6s\n", "engine", "in stock", "listed",
                "base ms", "list ms", "/base", "", "base cpu", "list cpu", "/base", "1st row", "1st page", "/list",
                "/row");
    for (const DemoDatabase& b : databases) {
        const auto base = reporter.measures.find("baseline/" + b.name());
        const auto list = reporter.measures.find("list/" + b.name());
        if (base == reporter.measures.end() || list == reporter.measures.end())
            continue;
        const auto& s = base->second;
        const auto& l = list->second;
        const bool differ = s.rows != l.rows || std::fabs(s.totalKg - l.totalKg) > 1e-6 * std::max(1.0, l.totalKg);
        const auto row = reporter.measures.find("first_row/" + b.name());
        const auto page = reporter.measures.find("first_page/" + b.name());
        const double rowMs = row == reporter.measures.end() ? 0 : row->second.ms;
        const double pageMs = page == reporter.measures.end() ? 0 : page->second.ms;
        std::printf("%10s %9lld %9.0f | %9.1f %11.1f %9.2f %6s | %11.1f %9.1f %6.2f | %9.1f %9.1f %6.2f %6.2f%s\n",
                    b.engine(), static_cast<long long>(b.inStock), l.rows, s.ms, l.ms, l.ms / s.ms, "", s.cpuMs,
                    l.cpuMs, l.cpuMs / s.cpuMs, rowMs, pageMs, pageMs / l.ms, rowMs > 0 ? pageMs / rowMs : 0.0,
                    differ ? "  rows or kg differ!" : "");
    }
    if (pdf)
        printPdfMemory(databases);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QString kPlan = QStringLiteral("--plan");
    const QString kPdf = QStringLiteral("--pdf");
    const bench::BenchOptions options = bench::readOptions(argc, argv, {kPlan, kPdf});
    int status = 1;
    try {
        status = run(options, options.has(kPlan), options.has(kPdf));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_labels: %s\n", e.what());
    }
    benchmark::Shutdown();
    return status;
}
