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
#include "demo_bases.h"
#include "erpdb/schema.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlite_dialect.h"
#include "stock_age/relatorio.h"

namespace {

using bench::Base;

// The same labels the query reads, with the same joins and the same stock test.
const QStringList kVarredura = {
    QStringLiteral("SELECT COUNT(*) CAIXAS, SUM(V.PESO) PESO"),
    QStringLiteral("  FROM KORVO.V_POSICAO_ETIQUETA V, KORVO_MAT.ALMOXARIFADO A, KORVO_VEN.LINHA LI"),
    QStringLiteral(" WHERE V.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO"),
    QStringLiteral("   AND V.SEQUENCIAL_LINHA = LI.SEQUENCIAL_LINHA"),
    QStringLiteral("   AND V.CANCELADO = 0"),
    QStringLiteral("   AND V.EXPEDIDO = 0"),
};

stock_age::FiltrosRelatorio filtrosPadrao(stock_age::TipoRelatorio tipo)
{
    stock_age::FiltrosRelatorio f;
    f.faixas = {{{1, 15}, {16, 25}, {26, 35}, {36, 45}, {46, 65}, {66, 9999}}};
    f.tipo = tipo;
    return f;
}

const char* letra(stock_age::TipoRelatorio tipo)
{
    return tipo == stock_age::TipoRelatorio::IdadeEstoque ? "I" : "V";
}

// The same labels as the bare scan, with the columns the single pass needs, in the engine's own SQL.
const char* const kEtiquetas =
    "SELECT V.SEQUENCIAL_PRODUTO, V.TIPO_CLASSIFICACAO, V.TIPO, V.LIBERADO_SAIDA, V.PESO, V.DATA_PRODUCAO,"
    "       V.DATA_VALIDADE"
    "  FROM V_POSICAO_ETIQUETA V, ALMOXARIFADO A, LINHA LI"
    " WHERE V.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO"
    "   AND V.SEQUENCIAL_LINHA = LI.SEQUENCIAL_LINHA"
    "   AND V.CANCELADO = 0"
    "   AND V.EXPEDIDO = 0";

class Arquivo {
public:
    Arquivo(const QString& arquivo, int flags)
    {
        if (sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &db_, flags, nullptr) != SQLITE_OK) {
            const std::string erro = sqlite3_errmsg(db_);
            sqlite3_close(db_);
            throw std::runtime_error(erro);
        }
    }
    ~Arquivo() { sqlite3_close(db_); }
    Arquivo(const Arquivo&) = delete;
    Arquivo& operator=(const Arquivo&) = delete;
    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

struct Comando {
    sqlite3_stmt* stmt = nullptr;
    Comando(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Comando() { sqlite3_finalize(stmt); }
    Comando(const Comando&) = delete;
    Comando& operator=(const Comando&) = delete;
};

// One product's sums, as the query's columns give them.
struct Somas {
    std::array<double, 6> caixas{};
    std::array<double, 6> peso{};
    double totalCaixas = 0, totalPeso = 0;
    double caixasVencidas = 0, pesoVencidas = 0;
    double caixasAVencer = 0, pesoAVencer = 0;
    double pesoDias = 0;
};

// Today's midnight as a day number (days since 30 Dec 1899), as TRUNC(SYSDATE) gives it.
double hoje()
{
    return double(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}

// The single pass: every label in stock read once, the report's per-product sums in a hash map.
// Returns the products and the sum of their TOTAL_PESO.
std::pair<size_t, double> passagemUnica(sqlite3* db, const stock_age::FiltrosRelatorio& f)
{
    const double dia = hoje();
    const bool idade = f.tipo == stock_age::TipoRelatorio::IdadeEstoque;
    const bool listarVencidas = f.listarVencidas;
    std::unordered_map<sqlite3_int64, Somas> produtos;
    Comando c(db, kEtiquetas);
    int rc;
    while ((rc = sqlite3_step(c.stmt)) == SQLITE_ROW) {
        sqlite3_stmt* s = c.stmt;
        // Classification admitted by its flag (all four in the default filters), TIPO not empty,
        // a 'G' label only when not released.
        const auto* classe = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        const auto* tipo = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        if (!classe || !tipo)
            continue;
        const std::string_view cl(classe);
        if (!((cl == "CCO" && f.tendal) || (cl == "CSO" && f.desossa) || (cl == "MIU" && f.miudos)
              || (cl == "SUB" && f.subProduto)))
            continue;
        if (std::string_view(tipo) == "G" && sqlite3_column_int(s, 3) != 0)
            continue;
        Somas& p = produtos[sqlite3_column_int64(s, 0)];
        const double peso = sqlite3_column_double(s, 4); // an empty weight reads 0
        const int colunaDias = idade ? 5 : 6;
        const bool temValidade = sqlite3_column_type(s, 6) != SQLITE_NULL;
        const double validade = sqlite3_column_double(s, 6);
        const bool vencida = temValidade && validade < dia;
        const bool aVencer = temValidade && validade >= dia && validade <= dia + f.diasVencer;
        p.caixasVencidas += vencida;
        p.pesoVencidas += vencida ? peso : 0;
        p.caixasAVencer += aVencer;
        p.pesoAVencer += aVencer ? peso : 0;
        if (sqlite3_column_type(s, colunaDias) == SQLITE_NULL)
            continue; // no day count: in no bracket, no day weight
        const double data = std::trunc(sqlite3_column_double(s, colunaDias));
        const double dias = idade ? dia - data : data - dia;
        p.pesoDias += dias * peso;
        for (size_t k = 0; k < 6; ++k) {
            if (dias >= f.faixas[k].ValorInicial && dias <= f.faixas[k].ValorFinal) {
                const bool fora = vencida && !listarVencidas;
                p.caixas[k] += fora ? 0 : 1;
                p.peso[k] += fora ? 0 : peso;
                p.totalCaixas += 1;
                p.totalPeso += peso;
                break;
            }
        }
    }
    if (rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
    double totalPeso = 0;
    for (const auto& [produto, p] : produtos)
        totalPeso += p.totalPeso - (listarVencidas ? 0 : p.pesoVencidas);
    return {produtos.size(), totalPeso};
}

// Brings the indexes of a database made by an earlier build up to the schema's: drops those the
// schema no longer has or defines otherwise, creates the missing ones.
void atualizarIndices(const QString& arquivo)
{
    using Indices = std::map<std::string, std::string>;
    auto indices = [](sqlite3* db) {
        Indices m;
        Comando c(db, "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
        while (sqlite3_step(c.stmt) == SQLITE_ROW)
            m[reinterpret_cast<const char*>(sqlite3_column_text(c.stmt, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(c.stmt, 1));
        return m;
    };
    auto exec = [](sqlite3* db, const std::string& sql) {
        char* erro = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &erro) != SQLITE_OK) {
            const std::string texto = erro ? erro : "?";
            sqlite3_free(erro);
            throw std::runtime_error(texto);
        }
    };
    const Arquivo esquema(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE);
    exec(esquema.get(), erpdb::schemaSql());
    const Indices desejados = indices(esquema.get());
    const Arquivo base(arquivo, SQLITE_OPEN_READWRITE);
    const Indices atuais = indices(base.get());
    for (const auto& [nome, sql] : atuais) {
        const auto it = desejados.find(nome);
        if (it == desejados.end() || it->second != sql) {
            std::printf("  %s: dropping index %s\n", qPrintable(arquivo), nome.c_str());
            exec(base.get(), "DROP INDEX \"" + nome + "\"");
        }
    }
    for (const auto& [nome, sql] : desejados) {
        const auto it = atuais.find(nome);
        if (it == atuais.end() || it->second != sql) {
            std::printf("  %s: creating index %s\n", qPrintable(arquivo), nome.c_str());
            std::fflush(stdout);
            exec(base.get(), sql);
        }
    }
}

// Peak resident memory since the last reset, in MiB (Linux).
void zerarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
    sqlite3_memory_highwater(1);
}

double picoMiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

class Conexao {
public:
    explicit Conexao(const QString& arquivo) : database_(QStringLiteral("Data_Base"))
    {
        database_.setParams({QStringLiteral("SERVER NAME=") + arquivo});
        database_.open();
    }

private:
    db::Database database_;
};

void consulta(benchmark::State& state, const Base& base, stock_age::TipoRelatorio tipo)
{
    Conexao conexao(base.arquivo);
    const stock_age::FiltrosRelatorio filtros = filtrosPadrao(tipo);
    zerarPico();
    int linhas = 0;
    double totalPeso = 0;
    for (auto _ : state) {
        db::Query q;
        stock_age::prepararRelatorio(q);
        stock_age::executarRelatorio(q, filtros);
        q.fetchAll();
        linhas = q.fetchedCount();
        totalPeso = 0;
        for (q.first(); !q.eof(); q.next())
            totalPeso += q.fieldByName(QStringLiteral("TOTAL_PESO")).asFloat();
    }
    state.counters["labels"] = double(base.estoque);
    state.counters["rows"] = linhas;
    state.counters["total_kg"] = totalPeso;
    state.counters["peak_rss_MiB"] = picoMiB();
    state.counters["sqlite_peak_MiB"] = double(sqlite3_memory_highwater(0)) / (1024.0 * 1024.0);
}

void passagem(benchmark::State& state, const Base& base, stock_age::TipoRelatorio tipo)
{
    try {
        const Arquivo arquivo(base.arquivo, SQLITE_OPEN_READONLY);
        const stock_age::FiltrosRelatorio filtros = filtrosPadrao(tipo);
        zerarPico();
        std::pair<size_t, double> r;
        for (auto _ : state)
            r = passagemUnica(arquivo.get(), filtros);
        state.counters["labels"] = double(base.estoque);
        state.counters["rows"] = double(r.first);
        state.counters["total_kg"] = r.second;
        state.counters["peak_rss_MiB"] = picoMiB();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void varredura(benchmark::State& state, const Base& base)
{
    Conexao conexao(base.arquivo);
    zerarPico();
    double caixas = 0;
    for (auto _ : state) {
        db::Query q;
        q.setSql(kVarredura);
        q.open();
        caixas = q.field(0).asFloat();
    }
    state.counters["labels"] = double(base.estoque);
    state.counters["boxes"] = caixas;
    state.counters["peak_rss_MiB"] = picoMiB();
    state.counters["sqlite_peak_MiB"] = double(sqlite3_memory_highwater(0)) / (1024.0 * 1024.0);
}

// Google Benchmark's console table, and the times kept for the summary.
class Relator : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration)
                continue;
            const auto pico = r.counters.find("peak_rss_MiB");
            const auto kg = r.counters.find("total_kg");
            medidas[r.benchmark_name()] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime(),
                                           pico == r.counters.end() ? 0 : pico->second.value,
                                           kg == r.counters.end() ? 0 : kg->second.value};
        }
    }
    struct Medida {
        double ms;    // wall time
        double cpuMs; // processor time of this process
        double picoMiB;
        double totalKg;
    };
    std::map<std::string, Medida> medidas;
};

void plano(const Base& base, const QStringList& sql, const char* titulo)
{
    const db::sqlite::Translation t = db::sqlite::translate(sql.join(QLatin1Char('\n')));
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(base.arquivo).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    db::sqlite::installFunctions(db);
    std::printf("Plan of the %s on %s:\n", titulo, base.nome().c_str());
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

    const QString kPlano = QStringLiteral("--plan");
    const bench::BenchOptions opcoes = bench::readOptions(argc, argv, {kPlano});

    // Each size with ten times its stock in the history; the smallest sizes also with no history
    // and with a hundred times their stock, to show the time does not follow the history.
    std::vector<Base> bases;
    for (const qint64 n : opcoes.sizes) {
        if (n <= 100'000)
            bases.push_back({n, 0, {}});
        bases.push_back({n, 10 * n, {}});
        if (n <= 10'000)
            bases.push_back({n, 100 * n, {}});
    }
    for (Base& b : bases) {
        bench::prepararBase(b, opcoes.dataDir);
        atualizarIndices(b.arquivo); // a base made by an earlier build gets today's indexes
    }
    if (opcoes.has(kPlano) && !bases.empty()) {
        plano(bases.back(), stock_age::sqlRelatorio(), "stock-age query");
        plano(bases.back(), kVarredura, "bare scan");
    }

    const stock_age::TipoRelatorio modos[] = {stock_age::TipoRelatorio::IdadeEstoque,
                                              stock_age::TipoRelatorio::ValidadeEstoque};
    for (const Base& b : bases) {
        benchmark::RegisterBenchmark(("scan/" + b.nome()).c_str(),
                                     [b](benchmark::State& s) { varredura(s, b); })
            ->Unit(benchmark::kMillisecond);
        for (const auto modo : modos) {
            const std::string m = letra(modo);
            benchmark::RegisterBenchmark(("pass/" + m + "/" + b.nome()).c_str(),
                                         [b, modo](benchmark::State& s) { passagem(s, b, modo); })
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("query/" + m + "/" + b.nome()).c_str(),
                                         [b, modo](benchmark::State& s) { consulta(s, b, modo); })
                ->Unit(benchmark::kMillisecond);
        }
    }
    Relator relator;
    benchmark::RunSpecifiedBenchmarks(&relator);

    // Wall time and this process's processor time: on a machine shared with other work the
    // processor time is the steadier of the two. "pass" is the single pass in C++; "kg" warns
    // when its total weight differs from the query's.
    std::printf("\n%9s %9s %4s | %8s %8s %8s %6s %6s | %8s %8s %8s %6s %6s | %6s %6s %6s\n", "in stock", "shipped",
                "mode", "scan ms", "pass ms", "query ms", "/scan", "/pass", "scan cpu", "pass cpu", "qry cpu", "/scan",
                "/pass", "scan", "pass", "query");
    for (const Base& b : bases) {
        const auto scan = relator.medidas.find("scan/" + b.nome());
        for (const auto modo : modos) {
            const std::string m = letra(modo);
            const auto pass = relator.medidas.find("pass/" + m + "/" + b.nome());
            const auto query = relator.medidas.find("query/" + m + "/" + b.nome());
            if (scan == relator.medidas.end() || pass == relator.medidas.end() || query == relator.medidas.end())
                continue;
            const Relator::Medida& s = scan->second;
            const Relator::Medida& p = pass->second;
            const Relator::Medida& q = query->second;
            std::printf("%9lld %9lld %4s | %8.1f %8.1f %8.1f %6.2f %6.2f | %8.1f %8.1f %8.1f %6.2f %6.2f | %6.1f %6.1f %6.1f%s\n",
                        static_cast<long long>(b.estoque), static_cast<long long>(b.historico), m.c_str(), s.ms, p.ms,
                        q.ms, q.ms / s.ms, q.ms / p.ms, s.cpuMs, p.cpuMs, q.cpuMs, q.cpuMs / s.cpuMs, q.cpuMs / p.cpuMs,
                        s.picoMiB, p.picoMiB, q.picoMiB,
                        std::fabs(p.totalKg - q.totalKg) > 1e-6 * std::max(1.0, std::fabs(q.totalKg)) ? "  kg differ!" : "");
        }
    }
    benchmark::Shutdown();
    return 0;
}
