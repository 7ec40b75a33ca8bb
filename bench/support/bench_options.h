#pragma once
// The command line of a benchmark over the demo bases:
//   --sizes=N,N,...   the labels in stock of each base (10 thousand, 100 thousand, 1 million)
//   --data-dir=DIR    the folder the bases are kept in (defaultDataDir())
//   --postgres=URI    also the same bases on the PostgreSQL server the connection string names
//                     ("--postgres URI" too)
// and the benchmark's own flags; what is left goes to Google Benchmark.
#include <vector>

#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace bench {

struct BenchOptions {
    std::vector<qint64> sizes = {10'000, 100'000, 1'000'000};
    QString dataDir;
    QString postgres;    // empty: the embedded files only
    QSet<QString> flags; // those of the benchmark's own flags that were given

    bool has(const QString& flag) const { return flags.contains(flag); }
};

// Reads our options and `ownFlags` (such as "--plan") from the command line and hands the rest
// to benchmark::Initialize. A bad option is told on standard error and ends the program (exit 2).
BenchOptions readOptions(int argc, char* argv[], const QStringList& ownFlags = {});

} // namespace bench
