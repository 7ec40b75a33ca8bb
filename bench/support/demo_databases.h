#pragma once
// The demo ERP databases the benchmarks run on: made once (seed 1) in a data folder, and with a
// server on that server too, and reused by every later run and by every benchmark that asks for
// the same stock and history.
#include <string>
#include <vector>

#include <QString>
#include <QtGlobal>

namespace bench {

struct BenchOptions;

struct DemoDatabase {
    qint64 inStock; // labels in stock
    qint64 shipped; // shipped labels
    QString file;   // the database file, or the server database's connection string
    bool onServer = false;

    const char* engine() const { return onServer ? "postgresql" : "sqlite"; }
    std::string name() const
    {
        return (onServer ? "pg/" : "") + std::to_string(inStock) + "/" + std::to_string(shipped);
    }
};

// The folder the benchmarks keep their databases in, unless told otherwise (--data-dir=DIR).
QString defaultDataDir();

// The file of the database in `dir`, made there first when it is not there yet (saying so and
// how long it took on standard output). Sets database.file.
void prepareDatabase(DemoDatabase& database, const QString& dir);

// The same stock and history on the PostgreSQL server `server` names (a connection string of any
// database there): the database est04_bench_<in stock>_<shipped>, created and filled with the
// server's demo (seed 1) when it holds no demo yet, saying so and how long it took.
DemoDatabase prepareServerDatabase(const DemoDatabase& database, const QString& server);

// Prepares the files of `databases` in the options' data folder and, with --postgres, appends
// the same databases on the server.
void prepareDatabases(std::vector<DemoDatabase>& databases, const BenchOptions& options);

} // namespace bench
