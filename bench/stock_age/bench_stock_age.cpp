// The stock-age query (Q_Relatorio with the window's default filters, every row read), in both
// modes, against two baselines over the same labels in stock with the same joins:
//   - the bare scan: the engine counting the boxes and summing their weight;
//   - the single pass: the same labels read with the engine's C API (SQLite's, or libpq's COPY
//     for a server) into a hash map that computes the query's per-product sums (brackets,
//     totals, expired, about to expire, day weight) in C++, the practical floor for this engine.
// On demo ERP databases of 10 thousand, 100 thousand and 1 million labels in stock, each with
// ten times as many shipped labels in its history, and on databases with the same stock and
// other histories; with --postgres also on the same databases on a PostgreSQL server. Prints
// Google Benchmark's table, then a summary with the query's ratio to each baseline per engine
// and the peak memory of each run.
//
//   bench_stock_age [--sizes=10000,100000,1000000] [--data-dir=DIR] [--plan]
//                   [--postgres=postgresql://user@host:port/database] [benchmark options]
//
// The databases are made once (seed 1) and kept for later runs: the files in the data directory
// (a file made before the schema's indexes changed gets them brought up to date first), on a
// server the databases est04_bench_<in stock>_<shipped>. On a server the work is in the server's
// processes, so its benchmarks are timed and compared by wall time.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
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
#include "platform/db/drivers.h"
#include "platform/db/pg_dialect.h"
#include "platform/db/query.h"
#include "platform/db/sqlite_dialect.h"
#include "report_query.h"
#include "sqlite_file.h"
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

using bench::DatabaseFile;
using bench::Statement;

// One product's sums, as the query's columns give them.
struct ProductSums {
    std::array<double, 6> boxes{};
    std::array<double, 6> weight{};
    double totalBoxes = 0, totalWeight = 0;
    double expiredBoxes = 0, expiredWeight = 0;
    double expiringBoxes = 0, expiringWeight = 0;
    double dayWeight = 0;
};

// Day numbers (days since 30 Dec 1899, the time of day as the fraction), as the module keeps dates.
const qint64 kDayZero = QDate(1899, 12, 30).toJulianDay();

// Today's midnight as a day number, as TRUNC(SYSDATE) gives it.
double todayAsDayNumber()
{
    return double(QDate::currentDate().toJulianDay() - kDayZero);
}

// The single pass's sums: the labels in stock handed to add() one by one, the report's per-product
// sums in a hash map, each label tested and summed as the query does.
class SinglePass {
public:
    explicit SinglePass(const stock_age::FiltrosRelatorio& f)
        : f_(f), today_(todayAsDayNumber()), byAge_(f.tipo == stock_age::TipoRelatorio::IdadeEstoque)
    {}

    // One label: its product, classification, TIPO and LIBERADO_SAIDA, weight (0 when empty), and
    // production and expiry dates as day numbers; nullopt stands for an empty column.
    void add(qint64 product, std::optional<std::string_view> classification, std::optional<std::string_view> type,
             std::optional<double> released, double weight, std::optional<double> production,
             std::optional<double> expiry)
    {
        // Classification admitted by its flag (all four in the default filters), TIPO not empty,
        // a 'G' label only when not released.
        if (!classification || !type)
            return;
        const std::string_view cls = *classification;
        if (!((cls == "CCO" && f_.tendal) || (cls == "CSO" && f_.desossa) || (cls == "MIU" && f_.miudos)
              || (cls == "SUB" && f_.subProduto)))
            return;
        if (*type == "G" && released != 0.0)
            return;
        ProductSums& p = products_[product];
        const bool expired = expiry && *expiry < today_;
        const bool expiring = expiry && *expiry >= today_ && *expiry <= today_ + f_.diasVencer;
        p.expiredBoxes += expired;
        p.expiredWeight += expired ? weight : 0;
        p.expiringBoxes += expiring;
        p.expiringWeight += expiring ? weight : 0;
        const std::optional<double> date = byAge_ ? production : expiry;
        if (!date)
            return; // no day count: in no bracket, no day weight
        const double days = byAge_ ? today_ - std::trunc(*date) : std::trunc(*date) - today_;
        p.dayWeight += days * weight;
        for (size_t k = 0; k < 6; ++k) {
            if (days >= f_.faixas[k].ValorInicial && days <= f_.faixas[k].ValorFinal) {
                // The total is the sum of the six brackets: an expired label left out of its
                // bracket is left out of the total, one outside every bracket never was in it.
                if (!expired || f_.listarVencidas) {
                    p.boxes[k] += 1;
                    p.weight[k] += weight;
                    p.totalBoxes += 1;
                    p.totalWeight += weight;
                }
                break;
            }
        }
    }

    // The products and the sum of their TOTAL_PESO.
    std::pair<size_t, double> result() const
    {
        double totalWeight = 0;
        for (const auto& [product, p] : products_)
            totalWeight += p.totalWeight;
        return {products_.size(), totalWeight};
    }

private:
    const stock_age::FiltrosRelatorio& f_;
    const double today_;
    const bool byAge_;
    std::unordered_map<qint64, ProductSums> products_;
};

std::optional<double> columnDouble(sqlite3_stmt* s, int column)
{
    if (sqlite3_column_type(s, column) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_double(s, column);
}

std::optional<std::string_view> columnText(sqlite3_stmt* s, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    if (!text)
        return std::nullopt;
    return std::string_view(text, size_t(sqlite3_column_bytes(s, column)));
}

// The single pass on a database file: every label in stock read once with SQLite's C API.
std::pair<size_t, double> singlePass(sqlite3* db, const stock_age::FiltrosRelatorio& f)
{
    SinglePass pass(f);
    Statement c(db, kLabels);
    int rc;
    while ((rc = sqlite3_step(c.stmt)) == SQLITE_ROW) {
        sqlite3_stmt* s = c.stmt;
        pass.add(sqlite3_column_int64(s, 0), columnText(s, 1), columnText(s, 2), columnDouble(s, 3),
                 sqlite3_column_double(s, 4), columnDouble(s, 5), columnDouble(s, 6));
    }
    if (rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
    return pass.result();
}

// The same labels on a server, the columns as the server writes them in COPY's text format.
const char* const kServerLabels =
    "COPY (SELECT V.SEQUENCIAL_PRODUTO, V.TIPO_CLASSIFICACAO, V.TIPO, V.LIBERADO_SAIDA, V.PESO,"
    "             V.DATA_PRODUCAO, V.DATA_VALIDADE"
    "        FROM KORVO.V_POSICAO_ETIQUETA V, KORVO_MAT.ALMOXARIFADO A, KORVO_VEN.LINHA LI"
    "       WHERE V.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO"
    "         AND V.SEQUENCIAL_LINHA = LI.SEQUENCIAL_LINHA"
    "         AND V.CANCELADO = 0"
    "         AND V.EXPEDIDO = 0) TO STDOUT";

using PgResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

// A column of COPY's text format: "\N" is empty; numbers and timestamps need no unescaping.
std::optional<std::string_view> copyText(std::string_view field)
{
    if (field == "\\N")
        return std::nullopt;
    return field;
}

std::optional<double> copyNumber(std::string_view field)
{
    if (field == "\\N")
        return std::nullopt;
    double v = 0;
    std::from_chars(field.data(), field.data() + field.size(), v);
    return v;
}

int copyInt(std::string_view text)
{
    int v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// "YYYY-MM-DD HH:MM:SS" (timestamp(0)) as a day number.
std::optional<double> copyDayNumber(std::string_view field)
{
    if (field == "\\N" || field.size() < 10)
        return std::nullopt;
    const qint64 day =
        QDate(copyInt(field.substr(0, 4)), copyInt(field.substr(5, 2)), copyInt(field.substr(8, 2))).toJulianDay()
        - kDayZero;
    const int seconds = field.size() >= 19 ? copyInt(field.substr(11, 2)) * 3600 + copyInt(field.substr(14, 2)) * 60
                                                 + copyInt(field.substr(17, 2))
                                           : 0;
    return double(day) + seconds / 86400.0;
}

// The single pass on a server: every label in stock streamed once over libpq (COPY ... TO STDOUT,
// one row per call), the sums made here as for a file.
std::pair<size_t, double> serverSinglePass(PGconn* pg, const stock_age::FiltrosRelatorio& f)
{
    SinglePass pass(f);
    const PgResult start(PQexec(pg, kServerLabels), &PQclear);
    if (PQresultStatus(start.get()) != PGRES_COPY_OUT)
        throw std::runtime_error(PQerrorMessage(pg));
    char* buffer = nullptr;
    int length;
    while ((length = PQgetCopyData(pg, &buffer, 0)) > 0) {
        const std::unique_ptr<char, decltype(&PQfreemem)> line(buffer, &PQfreemem);
        std::array<std::string_view, 7> fields;
        std::string_view rest(buffer, size_t(length) - 1); // without the line's end
        for (size_t k = 0; k < fields.size(); ++k) {
            const size_t tab = rest.find('\t');
            fields[k] = rest.substr(0, tab);
            rest = tab == std::string_view::npos ? std::string_view() : rest.substr(tab + 1);
        }
        qint64 product = 0;
        std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), product);
        pass.add(product, copyText(fields[1]), copyText(fields[2]), copyNumber(fields[3]),
                 copyNumber(fields[4]).value_or(0), copyDayNumber(fields[5]), copyDayNumber(fields[6]));
    }
    const bool failed = length == -2;
    bool ok = !failed;
    while (PGresult* r = PQgetResult(pg)) {
        ok = ok && PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
    }
    if (!ok)
        throw std::runtime_error(PQerrorMessage(pg));
    return pass.result();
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

void setEngineCounters(benchmark::State& state, const DemoDatabase& database)
{
    state.counters["labels"] = double(database.inStock);
    state.counters["peak_rss_MiB"] = peakMiB();
    if (!database.onServer)
        state.counters["sqlite_peak_MiB"] = double(sqlite3_memory_highwater(0)) / (1024.0 * 1024.0);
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
    state.counters["rows"] = rows;
    state.counters["total_kg"] = totalWeight;
    setEngineCounters(state, database);
}

void runPass(benchmark::State& state, const DemoDatabase& database, stock_age::TipoRelatorio type)
{
    try {
        const stock_age::FiltrosRelatorio filters = bench::defaultFilters(type);
        std::pair<size_t, double> r;
        if (database.onServer) {
            const std::unique_ptr<db::Connection> server = db::openPostgres(database.file);
            resetPeak();
            for (auto _ : state)
                r = serverSinglePass(static_cast<PGconn*>(server->nativeHandle()), filters);
        } else {
            const DatabaseFile file(database.file, SQLITE_OPEN_READONLY);
            resetPeak();
            for (auto _ : state)
                r = singlePass(file.get(), filters);
        }
        state.counters["rows"] = double(r.first);
        state.counters["total_kg"] = r.second;
        state.counters["labels"] = double(database.inStock);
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
    state.counters["boxes"] = boxes;
    setEngineCounters(state, database);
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
            measures[r.run_name.function_name] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime(),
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

// EXPLAIN (ANALYZE, BUFFERS) of the statement as the module sends it to the server: translated,
// with the report window's default filters bound as the driver binds them.
void printServerPlan(const DemoDatabase& database, const QStringList& sql, const db::Params& params, const char* title)
{
    const std::unique_ptr<db::Connection> server = db::openPostgres(database.file);
    auto* pg = static_cast<PGconn*>(server->nativeHandle());
    const db::pg::Statement s = db::pg::translate(sql.join(QLatin1Char('\n'))).statements.front();
    std::vector<QByteArray> data(s.params.size());
    std::vector<const char*> values(s.params.size(), nullptr);
    std::vector<Oid> types(s.params.size(), 0);
    constexpr Oid kNumeric = 1700, kText = 25;
    for (size_t i = 0; i < s.params.size(); ++i) {
        const db::pg::ParamRef& ref = s.params[i];
        const auto p = std::find_if(params.begin(), params.end(), [&](const db::Param& p) {
            return p.name.compare(ref.name, Qt::CaseInsensitive) == 0;
        });
        if (ref.literal) {
            data[i] = ref.value.toUtf8();
        } else if (p == params.end() || p->value.isNull()) {
            continue;
        } else if (p->value.isNumber()) {
            data[i] = db::Value::numberText(p->value.toDouble()).toUtf8();
            types[i] = ref.typed ? kNumeric : 0;
        } else {
            data[i] = p->value.toString().toUtf8();
        }
        values[i] = data[i].constData();
    }
    const QByteArray text = "EXPLAIN (ANALYZE, BUFFERS) " + s.sql.toUtf8();
    auto explain = [&] {
        return PgResult(
            PQexecParams(pg, text.constData(), int(values.size()), types.data(), values.data(), nullptr, nullptr, 0),
            &PQclear);
    };
    PgResult r = explain();
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
        // A parameter nothing in the statement gives a type is a text, as the driver sends it then.
        for (Oid& type : types)
            type = type == 0 ? kText : type;
        r = explain();
    }
    std::printf("Plan of the %s on %s:\n", title, database.name().c_str());
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        std::printf("  %s", PQerrorMessage(pg));
    for (int row = 0; row < PQntuples(r.get()); ++row)
        std::printf("  %s\n", PQgetvalue(r.get(), row, 0));
}

// The last database of the list on the engine asked for, if any.
const DemoDatabase* lastOn(const std::vector<DemoDatabase>& databases, bool onServer)
{
    const auto it = std::find_if(databases.rbegin(), databases.rend(),
                                 [&](const DemoDatabase& d) { return d.onServer == onServer; });
    return it == databases.rend() ? nullptr : &*it;
}

int run(const bench::BenchOptions& options, bool plan)
{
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
    bench::prepareDatabases(databases, options);
    for (const DemoDatabase& b : databases)
        if (!b.onServer)
            updateIndexes(b.file); // a database made by an earlier build gets today's indexes
    if (plan) {
        if (const DemoDatabase* file = lastOn(databases, false)) {
            printPlan(*file, stock_age::sqlRelatorio(), "stock-age query");
            printPlan(*file, kScan, "bare scan");
        }
        if (const DemoDatabase* server = lastOn(databases, true)) {
            db::Query q;
            stock_age::vincularParametros(q, bench::defaultFilters(), 0);
            printServerPlan(*server, stock_age::sqlRelatorio(), q.params(), "stock-age query");
            printServerPlan(*server, kScan, {}, "bare scan");
        }
    }

    const stock_age::TipoRelatorio modes[] = {stock_age::TipoRelatorio::IdadeEstoque,
                                              stock_age::TipoRelatorio::ValidadeEstoque};
    for (const DemoDatabase& b : databases) {
        // On a server the work is in the server's processes: wall time is the measure.
        auto timed = [&](benchmark::internal::Benchmark* benchmark) {
            benchmark->Unit(benchmark::kMillisecond);
            if (b.onServer)
                benchmark->UseRealTime();
        };
        timed(benchmark::RegisterBenchmark(("scan/" + b.name()).c_str(), [b](benchmark::State& s) { runScan(s, b); }));
        for (const auto mode : modes) {
            const std::string m = modeLetter(mode);
            timed(benchmark::RegisterBenchmark(("pass/" + m + "/" + b.name()).c_str(),
                                               [b, mode](benchmark::State& s) { runPass(s, b, mode); }));
            timed(benchmark::RegisterBenchmark(("query/" + m + "/" + b.name()).c_str(),
                                               [b, mode](benchmark::State& s) { runQuery(s, b, mode); }));
        }
    }
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Wall time and this process's processor time: on a machine shared with other work the
    // processor time is the steadier of the two for the embedded engine; on a server this
    // process only waits and reads, so there wall time is what counts. "pass" is the single pass
    // in C++; "kg" warns when its total weight differs from the query's.
    std::printf("\n%10s %9s %9s %4s | %8s %8s %8s %6s %6s | %8s %8s %8s %6s %6s | %6s %6s %6s\n", "engine", "in stock",
                "shipped", "mode", "scan ms", "pass ms", "query ms", "/scan", "/pass", "scan cpu", "pass cpu",
                "qry cpu", "/scan", "/pass", "scan", "pass", "query");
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
            std::printf("%10s %9lld %9lld %4s | %8.1f %8.1f %8.1f %6.2f %6.2f | %8.1f %8.1f %8.1f %6.2f %6.2f | %6.1f "
                        "%6.1f %6.1f%s\n",
                        b.engine(), static_cast<long long>(b.inStock), static_cast<long long>(b.shipped), m.c_str(),
                        s.ms, p.ms, q.ms, q.ms / s.ms, q.ms / p.ms, s.cpuMs, p.cpuMs, q.cpuMs, q.cpuMs / s.cpuMs,
                        q.cpuMs / p.cpuMs, s.peakMiB, p.peakMiB, q.peakMiB,
                        std::fabs(p.totalKg - q.totalKg) > 1e-6 * std::max(1.0, std::fabs(q.totalKg)) ? "  kg differ!"
                                                                                                      : "");
        }
    }
    if (lastOn(databases, true))
        std::printf("On the server the statements run in the server's processes: compare its wall times (ms); its "
                    "cpu columns are this client's share only.\n");
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the demo's logos are painted

    const QString kPlan = QStringLiteral("--plan");
    const bench::BenchOptions options = bench::readOptions(argc, argv, {kPlan});
    int status = 1;
    try {
        status = run(options, options.has(kPlan));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_stock_age: %s\n", e.what());
    }
    benchmark::Shutdown();
    return status;
}
