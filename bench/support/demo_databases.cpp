#include "demo_databases.h"

#include <cstdio>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QUrl>

#include "bench_options.h"
#include "erpdb/demo_database.h"
#include "erpdb/pg_database.h"
#include "platform/db/drivers.h"
#include "platform/db/pg_dialect.h"

namespace bench {

namespace {

erpdb::DemoOptions demoOptions(const DemoDatabase& database)
{
    erpdb::DemoOptions options;
    options.inStock = database.inStock;
    options.shipped = database.shipped;
    options.seed = 1;
    return options;
}

// True when the statement of the connection's database gives a row.
bool anyRow(const QString& connection, const QString& sql, const QString& name)
{
    const auto c = db::openPostgres(connection);
    std::vector<db::Value> row;
    return c->query(sql, {{QStringLiteral("N"), db::Value(name)}})->next(row);
}

} // namespace

QString defaultDataDir()
{
    return QString::fromUtf8(EST04_BENCH_DATA_DIR);
}

void prepareDatabase(DemoDatabase& database, const QString& dir)
{
    QDir().mkpath(dir);
    // The file names are those of the databases already made by earlier runs.
    database.file =
        QDir(dir).filePath(QStringLiteral("estoque_%1_historico_%2.db").arg(database.inStock).arg(database.shipped));
    if (QFileInfo::exists(database.file))
        return;
    std::printf("Making %s ...\n", qPrintable(database.file));
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    erpdb::createDemoDatabase(database.file, QStringLiteral("bench"), demoOptions(database));
    std::printf("  %.1f s, %.0f MiB\n", double(timer.elapsed()) / 1000.0,
                double(QFileInfo(database.file).size()) / (1024.0 * 1024.0));
}

DemoDatabase prepareServerDatabase(const DemoDatabase& database, const QString& server)
{
    DemoDatabase d{database.inStock, database.shipped, {}, true};
    const QString name = QStringLiteral("est04_bench_%1_%2").arg(d.inStock).arg(d.shipped);
    QUrl url(server);
    url.setPath(QLatin1Char('/') + name);
    d.file = url.toString(QUrl::FullyEncoded);
    if (!anyRow(server, QStringLiteral("SELECT 1 FROM PG_DATABASE WHERE DATNAME = :N"), name)) {
        const auto c = db::openPostgres(server);
        erpdb::execPostgres(*c, "CREATE DATABASE " + name.toUtf8());
    } else if (anyRow(d.file, QStringLiteral("SELECT 1 FROM PG_NAMESPACE WHERE NSPNAME = :N"),
                      QStringLiteral("korvo"))) {
        return d; // made by an earlier run (the demo is made in one transaction: all or nothing)
    }
    std::printf("Making %s ...\n", qPrintable(db::pg::redactConnectionString(d.file)));
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    erpdb::createDemoPostgres(d.file, QStringLiteral("bench"), demoOptions(d));
    std::printf("  %.1f s\n", double(timer.elapsed()) / 1000.0);
    return d;
}

void prepareDatabases(std::vector<DemoDatabase>& databases, const BenchOptions& options)
{
    for (DemoDatabase& b : databases)
        prepareDatabase(b, options.dataDir);
    if (options.postgres.isEmpty())
        return;
    // Filling the largest demo on a server takes minutes, some of its statements (the indexes,
    // the statistics) longer than the module's usual wait for a server.
    if (!qEnvironmentVariableIsSet(db::kPostgresWaitVariable))
        qputenv(db::kPostgresWaitVariable, "3600");
    const size_t files = databases.size();
    for (size_t i = 0; i < files; ++i)
        databases.push_back(prepareServerDatabase(databases[i], options.postgres));
}

} // namespace bench
