// The stock-age query (Q_Relatorio with the window's default filters, every row read), in both
// modes, against two baselines over the same labels in stock with the same joins:
//   - the bare scan: the engine counting the boxes and summing their weight;
//   - the single pass: the same labels read with the engine's C API into a hash map that
//     computes the query's per-product sums (brackets, totals, expired, about to expire, day
//     weight) in C++, the practical floor for this engine.
// On demo ERP databases of 10 thousand, 100 thousand and 1 million labels in stock, each with
// ten times as many shipped labels in its history, and on databases with the same stock and
// other histories. Prints Google Benchmark's table, then a summary with the query's ratio to
// each baseline and the peak memory of each run.
//
//   bench_stock_age [--sizes=10000,100000,1000000] [--data-dir=DIR] [--plan] [benchmark options]
//
// The databases are made once (seed 1) and kept in the data directory for later runs; a database
// made before the schema's indexes changed gets them brought up to date first.
#include <sqlite3.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include "bench_options.h"
#include "demo_databases.h"
#include "erpdb/schema.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlite_dialect.h"
#include "report_query.h"
#include "stock_age/relatorio.h"

namespace {

using bench::DemoDatabase;

// The same labels the query reads, with the same joins and the same stock test.
const QStringList kScan = {
    QStringLiteral("SELECT COUNT(*) CAIXAS, SUM(V.PESO) PESO"),
    QStringLiteral("  FROM KORVO.V_POSICAO_ETIQUETA V, KORVO_MAT.ALMOXARIFADO A, KORVO_VEN.LINHA LI"),
    QStringLiteral(" WHERE V.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO"),
    QStringLiteral("   AND V.SEQUENCIAL_LINHA = LI.SEQUENCIAL_LINHA"),
    QStringLiteral("   AND V.CANCELADO = 0"),
    QStringLiteral("   AND V.EXPEDIDO = 0"),
};

const char* modeLetter(stock_age::TipoRelatorio type)
{
    return type == stock_age::TipoRelatorio::IdadeEstoque ? "I" : "V";
}

// The same labels as the bare scan, with the columns the single pass needs, in the engine's own SQL.
const char* const kLabels =
    "SELECT V.SEQUENCIAL_PRODUTO, V.TIPO_CLASSIFICACAO, V.TIPO, V.LIBERADO_SAIDA, V.PESO, V.DATA_PRODUCAO,"
    "       V.DATA_VALIDADE"
    "  FROM V_POSICAO_ETIQUETA V, ALMOXARIFADO A, LINHA LI"
    " WHERE V.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO"
    "   AND V.SEQUENCIAL_LINHA = LI.SEQUENCIAL_LINHA"
    "   AND V.CANCELADO = 0"
    "   AND V.EXPEDIDO = 0";

class DatabaseFile {
public:
    DatabaseFile(const QString& file, int flags)
    {
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, flags, nullptr) != SQLITE_OK) {
            const std::string error = sqlite3_errmsg(db_);
            sqlite3_close(db_);
            throw std::runtime_error(error);
        }
    }
    ~DatabaseFile() { sqlite3_close(db_); }
    DatabaseFile(const DatabaseFile&) = delete;
    DatabaseFile& operator=(const DatabaseFile&) = delete;
    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

// One product's sums, as the query's columns give them.
struct ProductSums {
    std::array<double, 6> boxes{};
    std::array<double, 6> weight{};
    double totalBoxes = 0, totalWeight = 0;
    double expiredBoxes = 0, expiredWeight = 0;
    double expiringBoxes = 0, expiringWeight = 0;
    double dayWeight = 0;
};

// Today's midnight as a day number (days since 30 Dec 1899), as TRUNC(SYSDATE) gives it.
double todayAsDayNumber()
{
    return double(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}

// The single pass: every label in stock read once, the report's per-product sums in a hash map.
// Returns the products and the sum of their TOTAL_PESO.
std::pair<size_t, double> singlePass(sqlite3* db, const stock_age::FiltrosRelatorio& f)
{
    const double today = todayAsDayNumber();
    const bool byAge = f.tipo == stock_age::TipoRelatorio::IdadeEstoque;
    const bool listExpired = f.listarVencidas;
    std::unordered_map<sqlite3_int64, ProductSums> products;
    Statement c(db, kLabels);
    int rc;
    while ((rc = sqlite3_step(c.stmt)) == SQLITE_ROW) {
        sqlite3_stmt* s = c.stmt;
        // Classification admitted by its flag (all four in the default filters), TIPO not empty,
        // a 'G' label only when not released.
        const auto* classification = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        if (!classification || !type)
            continue;
        const std::string_view cls(classification);
        if (!((cls == "CCO" && f.tendal) || (cls == "CSO" && f.desossa) || (cls == "MIU" && f.miudos)
              || (cls == "SUB" && f.subProduto)))
            continue;
        if (std::string_view(type) == "G" && sqlite3_column_int(s, 3) != 0)
            continue;
        ProductSums& p = products[sqlite3_column_int64(s, 0)];
        const double weight = sqlite3_column_double(s, 4); // an empty weight reads 0
        const int dayColumn = byAge ? 5 : 6;
        const bool hasExpiry = sqlite3_column_type(s, 6) != SQLITE_NULL;
        const double expiry = sqlite3_column_double(s, 6);
        const bool expired = hasExpiry && expiry < today;
        const bool expiring = hasExpiry && expiry >= today && expiry <= today + f.diasVencer;
        p.expiredBoxes += expired;
        p.expiredWeight += expired ? weight : 0;
        p.expiringBoxes += expiring;
        p.expiringWeight += expiring ? weight : 0;
        if (sqlite3_column_type(s, dayColumn) == SQLITE_NULL)
            continue; // no day count: in no bracket, no day weight
        const double date = std::trunc(sqlite3_column_double(s, dayColumn));
        const double days = byAge ? today - date : date - today;
        p.dayWeight += days * weight;
        for (size_t k = 0; k < 6; ++k) {
            if (days >= f.faixas[k].ValorInicial && days <= f.faixas[k].ValorFinal) {
                const bool excluded = expired && !listExpired;
                p.boxes[k] += excluded ? 0 : 1;
                p.weight[k] += excluded ? 0 : weight;
                p.totalBoxes += 1;
                p.totalWeight += weight;
                break;
            }
        }
    }
    if (rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
    double totalWeight = 0;
    for (const auto& [product, p] : products)
        totalWeight += p.totalWeight - (listExpired ? 0 : p.expiredWeight);
    return {products.size(), totalWeight};
}

// Brings the indexes of a database made by an earlier build up to the schema's: drops those the
// schema no longer has or defines otherwise, creates the missing ones.
void updateIndexes(const QString& file)
{
    using Indexes = std::map<std::string, std::string>;
    auto indexesOf = [](sqlite3* db) {
        Indexes m;
        Statement c(db, "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
        while (sqlite3_step(c.stmt) == SQLITE_ROW)
            m[reinterpret_cast<const char*>(sqlite3_column_text(c.stmt, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(c.stmt, 1));
        return m;
    };
    auto exec = [](sqlite3* db, const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string text = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(text);
        }
    };
    const DatabaseFile schema(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE);
    exec(schema.get(), erpdb::schemaSql());
    const Indexes wanted = indexesOf(schema.get());
    const DatabaseFile database(file, SQLITE_OPEN_READWRITE);
    const Indexes current = indexesOf(database.get());
    for (const auto& [name, sql] : current) {
        const auto it = wanted.find(name);
        if (it == wanted.end() || it->second != sql) {
            std::printf("  %s: dropping index %s\n", qPrintable(file), name.c_str());
            exec(database.get(), "DROP INDEX \"" + name + "\"");
        }
    }
    for (const auto& [name, sql] : wanted) {
        const auto it = current.find(name);
        if (it == current.end() || it->second != sql) {
            std::printf("  %s: creating index %s\n", qPrintable(file), name.c_str());
            std::fflush(stdout);
            exec(database.get(), sql);
        }
    }
}

// Peak resident memory since the last reset, in MiB (Linux).
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
    sqlite3_memory_highwater(1);
}

double peakMiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

void runQuery(benchmark::State& state, const DemoDatabase& database, stock_age::TipoRelatorio type)
{
    const bench::OpenDatabase connection(database.file);
    const stock_age::FiltrosRelatorio filters = bench::defaultFilters(type);
    resetPeak();
    int rows = 0;
    double totalWeight = 0;
    for (auto _ : state) {
        db::Query q;
        rows = bench::runReportQuery(q, filters);
        totalWeight = 0;
        for (q.first(); !q.eof(); q.next())
            totalWeight += q.fieldByName(QStringLiteral("TOTAL_PESO")).asFloat();
    }
    state.counters["labels"] = double(database.inStock);
    state.counters["rows"] = rows;
    state.counters["total_kg"] = totalWeight;
    state.counters["peak_rss_MiB"] = peakMiB();
    state.counters["sqlite_peak_MiB"] = double(sqlite3_memory_highwater(0)) / (1024.0 * 1024.0);
}

void runPass(benchmark::State& state, const DemoDatabase& database, stock_age::TipoRelatorio type)
{
    try {
        const DatabaseFile file(database.file, SQLITE_OPEN_READONLY);
        const stock_age::FiltrosRelatorio filters = bench::defaultFilters(type);
        resetPeak();
        std::pair<size_t, double> r;
        for (auto _ : state)
            r = singlePass(file.get(), filters);
        state.counters["labels"] = double(database.inStock);
        state.counters["rows"] = double(r.first);
        state.counters["total_kg"] = r.second;
        state.counters["peak_rss_MiB"] = peakMiB();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void runScan(benchmark::State& state, const DemoDatabase& database)
{
    const bench::OpenDatabase connection(database.file);
    resetPeak();
    double boxes = 0;
    for (auto _ : state) {
        db::Query q;
        q.setSql(kScan);
        q.open();
        boxes = q.field(0).asFloat();
    }
    state.counters["labels"] = double(database.inStock);
    state.counters["boxes"] = boxes;
    state.counters["peak_rss_MiB"] = peakMiB();
    state.counters["sqlite_peak_MiB"] = double(sqlite3_memory_highwater(0)) / (1024.0 * 1024.0);
}

// Google Benchmark's console table, and the times kept for the summary.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration)
                continue;
            const auto peak = r.counters.find("peak_rss_MiB");
            const auto kg = r.counters.find("total_kg");
            measures[r.benchmark_name()] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime(),
                                            peak == r.counters.end() ? 0 : peak->second.value,
                                            kg == r.counters.end() ? 0 : kg->second.value};
        }
    }
    struct Measure {
        double ms;    // wall time
        double cpuMs; // processor time of this process
        double peakMiB;
        double totalKg;
    };
    std::map<std::string, Measure> measures;
};

void printPlan(const DemoDatabase& database, const QStringList& sql, const char* title)
{
    const db::sqlite::Translation t = db::sqlite::translate(sql.join(QLatin1Char('\n')));
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(database.file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    db::sqlite::installFunctions(db);
    std::printf("Plan of the %s on %s:\n", title, database.name().c_str());
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + t.statements.front()).toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            std::printf("  %s\n", reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
    } else {
        std::printf("  %s\n", sqlite3_errmsg(db));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the demo's logos are painted

    const QString kPlan = QStringLiteral("--plan");
    const bench::BenchOptions options = bench::readOptions(argc, argv, {kPlan});

    // Each size with ten times its stock in the history; the smallest sizes also with no history
    // and with a hundred times their stock, to show the time does not follow the history.
    std::vector<DemoDatabase> databases;
    for (const qint64 n : options.sizes) {
        if (n <= 100'000)
            databases.push_back({n, 0, {}});
        databases.push_back({n, 10 * n, {}});
        if (n <= 10'000)
            databases.push_back({n, 100 * n, {}});
    }
    for (DemoDatabase& b : databases) {
        bench::prepareDatabase(b, options.dataDir);
        updateIndexes(b.file); // a database made by an earlier build gets today's indexes
    }
    if (options.has(kPlan) && !databases.empty()) {
        printPlan(databases.back(), stock_age::sqlRelatorio(), "stock-age query");
        printPlan(databases.back(), kScan, "bare scan");
    }

    const stock_age::TipoRelatorio modes[] = {stock_age::TipoRelatorio::IdadeEstoque,
                                              stock_age::TipoRelatorio::ValidadeEstoque};
    for (const DemoDatabase& b : databases) {
        benchmark::RegisterBenchmark(("scan/" + b.name()).c_str(), [b](benchmark::State& s) {
            runScan(s, b);
        })->Unit(benchmark::kMillisecond);
        for (const auto mode : modes) {
            const std::string m = modeLetter(mode);
            benchmark::RegisterBenchmark(("pass/" + m + "/" + b.name()).c_str(), [b, mode](benchmark::State& s) {
                runPass(s, b, mode);
            })->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("query/" + m + "/" + b.name()).c_str(), [b, mode](benchmark::State& s) {
                runQuery(s, b, mode);
            })->Unit(benchmark::kMillisecond);
        }
    }
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Wall time and this process's processor time: on a machine shared with other work the
    // processor time is the steadier of the two. "pass" is the single pass in C++; "kg" warns
    // when its total weight differs from the query's.
    std::printf("\n%9s %9s %4s | %8s %8s %8s %6s %6s | %8s %8s %8s %6s %6s | %6s %6s %6s\n", "in stock", "shipped",
                "mode", "scan ms", "pass ms", "query ms", "/scan", "/pass", "scan cpu", "pass cpu", "qry cpu", "/scan",
                "/pass", "scan", "pass", "query");
    for (const DemoDatabase& b : databases) {
        const auto scan = reporter.measures.find("scan/" + b.name());
        for (const auto mode : modes) {
            const std::string m = modeLetter(mode);
            const auto pass = reporter.measures.find("pass/" + m + "/" + b.name());
            const auto query = reporter.measures.find("query/" + m + "/" + b.name());
            if (scan == reporter.measures.end() || pass == reporter.measures.end() || query == reporter.measures.end())
                continue;
            const Reporter::Measure& s = scan->second;
            const Reporter::Measure& p = pass->second;
            const Reporter::Measure& q = query->second;
            std::printf("%9lld %9lld %4s | %8.1f %8.1f %8.1f %6.2f %6.2f | %8.1f %8.1f %8.1f %6.2f %6.2f | %6.1f %6.1f "
                        "%6.1f%s\n",
                        static_cast<long long>(b.inStock), static_cast<long long>(b.shipped), m.c_str(), s.ms, p.ms,
                        q.ms, q.ms / s.ms, q.ms / p.ms, s.cpuMs, p.cpuMs, q.cpuMs, q.cpuMs / s.cpuMs, q.cpuMs / p.cpuMs,
                        s.peakMiB, p.peakMiB, q.peakMiB,
                        std::fabs(p.totalKg - q.totalKg) > 1e-6 * std::max(1.0, std::fabs(q.totalKg)) ? "  kg differ!"
                                                                                                      : "");
        }
    }
    benchmark::Shutdown();
    return 0;
}
