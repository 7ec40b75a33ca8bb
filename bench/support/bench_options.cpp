/*
 * Turns a benchmark's command line into BenchOptions in one pass: options it knows are checked and
 * stored, and the rest is gathered behind the program name and given to benchmark::Initialize once
 * the loop ends. A bad value stops the program in refuse, before Initialize runs.
 */
#include "bench_options.h"

#include <cstdio>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "demo_databases.h"
#include "platform/db/drivers.h"
#include "platform/db/pg_dialect.h"

namespace bench {

namespace {

[[noreturn]] void refuse(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::exit(2);
}

} // namespace

BenchOptions readOptions(int argc, char* argv[], const QStringList& ownFlags)
{
    const QString kPostgres = QStringLiteral("--postgres");
    BenchOptions options;
    options.dataDir = defaultDataDir();
    // The program name stays first because Initialize, like main, takes its arguments from index 1
    // on.
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--sizes="))) {
            // The given list replaces the three default sizes instead of adding to them.
            options.sizes.clear();
            for (const QString& s : a.mid(8).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                bool ok = false;
                options.sizes.push_back(s.toLongLong(&ok));
                if (!ok || options.sizes.back() <= 0)
                    refuse(QStringLiteral("--sizes: \"%1\" is not a number of labels").arg(s));
            }
        } else if (a.startsWith(QLatin1String("--data-dir="))) {
            options.dataDir = a.mid(11);
        } else if (a == kPostgres || a.startsWith(kPostgres + QLatin1Char('='))) {
            if (a == kPostgres && i + 1 == argc)
                refuse(QStringLiteral("--postgres needs a connection string (postgresql://user@host:port/database)"));
            // The separate form takes the next argument and moves i past it; the check above makes
            // sure there is one. The joined form skips the name and its equals sign.
            options.postgres = a == kPostgres ? QString::fromLocal8Bit(argv[++i]) : a.mid(kPostgres.size() + 1);
            if (!db::isPostgresServer(options.postgres))
                refuse(QStringLiteral("--postgres: not a connection string of a PostgreSQL server: %1 "
                                      "(postgresql://user@host:port/database)")
                           .arg(db::pg::redactConnectionString(options.postgres)));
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
