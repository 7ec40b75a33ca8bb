// The stock-age query (Q_Relatorio with the window's default filters, every row read) against
// the bare scan of the same labels in stock with the same joins, counting boxes and summing
// weight, on demo ERP databases of 10 thousand, 100 thousand and 1 million labels in stock, each
// with ten times as many shipped labels in its history, and on databases with the same stock and
// other histories. Prints Google Benchmark's table, then a summary with the ratio of the two
// times and the peak memory of each run.
//
//   bench_stock_age [--sizes=10000,100000,1000000] [--data-dir=DIR] [--plan]
//                   [--postgres=postgresql://user@host/db] [benchmark options]
//
// The databases are made once (seed 1) and kept in the data directory for later runs. With
// --postgres the same demo databases are also made on that server (databases est04_bench_N_H,
// kept as well) and measured beside the files, each engine against its own bare scan.
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

#include <benchmark/benchmark.h>

#include "erpdb/demo_database.h"
#include "erpdb/pg_database.h"
#include "platform/db/drivers.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlite_dialect.h"
#include "stock_age/relatorio.h"

namespace bench {

QString comBanco(const QString& servidor, const QString& nome)
{
    QUrl url(servidor);
    url.setPath(QLatin1Char('/') + nome);
    return url.toString(QUrl::FullyEncoded);
}

bool existeBanco(const QString& servidor, const QString& nome)
{
    const auto c = db::openPostgres(servidor);
    auto cursor = c->query(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = :n"),
                           {{QStringLiteral("n"), db::Value(nome)}});
    std::vector<db::Value> row;
    return cursor->next(row) && row.at(0).toInteger() > 0;
}

void criarBanco(const QString& servidor, const QString& nome)
{
    const auto c = db::openPostgres(servidor);
    erpdb::execPostgres(*c, "CREATE DATABASE " + nome.toUtf8());
}

} // namespace bench

namespace {

struct Base {
    qint64 estoque;   // labels in stock
    qint64 historico; // shipped labels
    QString arquivo;  // the database file, or the server's connection string
    bool servidor = false;
    std::string nome() const
    {
        return (servidor ? "postgresql " : "") + std::to_string(estoque) + "/" + std::to_string(historico);
    }
};

// The same labels the query reads, with the same joins and the same stock test.
const QStringList kVarredura = {
    QStringLiteral("SELECT COUNT(*) CAIXAS, SUM(V.PESO) PESO"),
    QStringLiteral("  FROM KORVO.V_POSICAO_ETIQUETA V, KORVO_MAT.ALMOXARIFADO A, KORVO_VEN.LINHA LI"),
    QStringLiteral(" WHERE V.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO"),
    QStringLiteral("   AND V.SEQUENCIAL_LINHA = LI.SEQUENCIAL_LINHA"),
    QStringLiteral("   AND V.CANCELADO = 0"),
    QStringLiteral("   AND V.EXPEDIDO = 0"),
};

stock_age::FiltrosRelatorio filtrosPadrao()
{
    stock_age::FiltrosRelatorio f;
    f.faixas = {{{1, 15}, {16, 25}, {26, 35}, {36, 45}, {46, 65}, {66, 9999}}};
    return f;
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

void consulta(benchmark::State& state, const Base& base)
{
    Conexao conexao(base.arquivo);
    const stock_age::FiltrosRelatorio filtros = filtrosPadrao();
    zerarPico();
    int linhas = 0;
    for (auto _ : state) {
        db::Query q;
        stock_age::prepararRelatorio(q);
        stock_age::executarRelatorio(q, filtros);
        q.fetchAll();
        linhas = q.fetchedCount();
    }
    state.counters["labels"] = double(base.estoque);
    state.counters["rows"] = linhas;
    state.counters["peak_rss_MiB"] = picoMiB();
    state.counters["sqlite_peak_MiB"] = double(sqlite3_memory_highwater(0)) / (1024.0 * 1024.0);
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
            medidas[r.benchmark_name()] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime(),
                                           pico == r.counters.end() ? 0 : pico->second.value};
        }
    }
    struct Medida {
        double ms;    // wall time
        double cpuMs; // processor time of this process
        double picoMiB;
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

    std::vector<qint64> tamanhos = {10'000, 100'000, 1'000'000};
    QString pasta = QString::fromUtf8(EST04_BENCH_DATA_DIR);
    bool mostrarPlano = false;
    QString servidor;
    std::vector<char*> resto = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--sizes="))) {
            tamanhos.clear();
            for (const QString& s : a.mid(8).split(QLatin1Char(','), Qt::SkipEmptyParts))
                tamanhos.push_back(s.toLongLong());
        } else if (a.startsWith(QLatin1String("--data-dir="))) {
            pasta = a.mid(11);
        } else if (a.startsWith(QLatin1String("--postgres="))) {
            servidor = a.mid(11);
        } else if (a == QLatin1String("--plan")) {
            mostrarPlano = true;
        } else {
            resto.push_back(argv[i]);
        }
    }
    int argcResto = int(resto.size());
    benchmark::Initialize(&argcResto, resto.data());

    // Each size with ten times its stock in the history; the smallest sizes also with no history
    // and with a hundred times their stock, to show the time does not follow the history.
    std::vector<Base> bases;
    for (const qint64 n : tamanhos) {
        if (n <= 100'000)
            bases.push_back({n, 0, {}});
        bases.push_back({n, 10 * n, {}});
        if (n <= 10'000)
            bases.push_back({n, 100 * n, {}});
    }
    QDir().mkpath(pasta);
    for (Base& b : bases) {
        b.arquivo = QDir(pasta).filePath(QStringLiteral("estoque_%1_historico_%2.db").arg(b.estoque).arg(b.historico));
        if (QFileInfo::exists(b.arquivo))
            continue;
        std::printf("Making %s ...\n", qPrintable(b.arquivo));
        std::fflush(stdout);
        QElapsedTimer timer;
        timer.start();
        erpdb::DemoOptions options;
        options.inStock = b.estoque;
        options.shipped = b.historico;
        options.seed = 1;
        erpdb::createDemoDatabase(b.arquivo, QStringLiteral("bench"), options);
        std::printf("  %.1f s, %.0f MiB\n", double(timer.elapsed()) / 1000.0,
                    double(QFileInfo(b.arquivo).size()) / (1024.0 * 1024.0));
    }
    if (!servidor.isEmpty()) {
        const std::vector<Base> arquivos = bases;
        for (Base b : arquivos) {
            b.servidor = true;
            const QString nome = QStringLiteral("est04_bench_%1_%2").arg(b.estoque).arg(b.historico);
            b.arquivo = bench::comBanco(servidor, nome);
            if (!bench::existeBanco(servidor, nome)) {
                std::printf("Making %s on the server ...\n", qPrintable(nome));
                std::fflush(stdout);
                QElapsedTimer timer;
                timer.start();
                erpdb::DemoOptions options;
                options.inStock = b.estoque;
                options.shipped = b.historico;
                options.seed = 1;
                bench::criarBanco(servidor, nome);
                erpdb::createDemoPostgres(b.arquivo, QStringLiteral("bench"), options);
                std::printf("  %.1f s\n", double(timer.elapsed()) / 1000.0);
            }
            bases.push_back(b);
        }
    }
    if (mostrarPlano) {
        for (auto b = bases.rbegin(); b != bases.rend(); ++b) {
            if (!b->servidor) {
                plano(*b, stock_age::sqlRelatorio(), "stock-age query");
                plano(*b, kVarredura, "bare scan");
                break;
            }
        }
    }

    for (const Base& b : bases) {
        benchmark::RegisterBenchmark(("scan/" + b.nome()).c_str(),
                                     [b](benchmark::State& s) { varredura(s, b); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("query/" + b.nome()).c_str(),
                                     [b](benchmark::State& s) { consulta(s, b); })
            ->Unit(benchmark::kMillisecond);
    }
    Relator relator;
    benchmark::RunSpecifiedBenchmarks(&relator);

    // Wall time and this process's processor time: on a machine shared with other work the
    // processor time is the steadier of the two.
    std::printf("\n%10s %10s %10s %10s %10s %7s %10s %10s %7s %10s %10s\n", "engine", "in stock", "shipped", "scan ms",
                "query ms", "ratio", "scan cpu", "query cpu", "ratio", "scan MiB", "query MiB");
    for (const Base& b : bases) {
        const auto scan = relator.medidas.find("scan/" + b.nome());
        const auto query = relator.medidas.find("query/" + b.nome());
        if (scan == relator.medidas.end() || query == relator.medidas.end())
            continue;
        const Relator::Medida& s = scan->second;
        const Relator::Medida& q = query->second;
        std::printf("%10s %10lld %10lld %10.1f %10.1f %7.2f %10.1f %10.1f %7.2f %10.1f %10.1f\n",
                    b.servidor ? "postgresql" : "sqlite", static_cast<long long>(b.estoque), static_cast<long long>(b.historico), s.ms, q.ms, q.ms / s.ms,
                    s.cpuMs, q.cpuMs, q.cpuMs / s.cpuMs, s.picoMiB, q.picoMiB);
    }
    benchmark::Shutdown();
    return 0;
}
