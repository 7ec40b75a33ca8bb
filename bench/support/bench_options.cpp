#include "bench_options.h"

#include <benchmark/benchmark.h>

#include "demo_databases.h"

namespace bench {

BenchOptions readOptions(int argc, char* argv[], const QStringList& ownFlags)
{
    BenchOptions options;
    options.dataDir = defaultDataDir();
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--sizes="))) {
            options.sizes.clear();
            for (const QString& s : a.mid(8).split(QLatin1Char(','), Qt::SkipEmptyParts))
                options.sizes.push_back(s.toLongLong());
        } else if (a.startsWith(QLatin1String("--data-dir="))) {
            options.dataDir = a.mid(11);
        } else if (ownFlags.contains(a)) {
            options.flags.insert(a);
        } else {
            rest.push_back(argv[i]);
        }
    }
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    return options;
}

} // namespace bench
