#pragma once
// The demo ERP databases the benchmarks run on: made once (seed 1) in a data folder and reused by
// every later run and by every benchmark that asks for the same stock and history.
#include <string>

#include <QString>
#include <QtGlobal>

namespace bench {

struct DemoDatabase {
    qint64 inStock; // labels in stock
    qint64 shipped; // shipped labels
    QString file;
    std::string name() const { return std::to_string(inStock) + "/" + std::to_string(shipped); }
};

// The folder the benchmarks keep their databases in, unless told otherwise (--data-dir=DIR).
QString defaultDataDir();

// The file of the database in `dir`, made there first when it is not there yet (saying so and
// how long it took on standard output). Sets database.file.
void prepareDatabase(DemoDatabase& database, const QString& dir);

} // namespace bench
