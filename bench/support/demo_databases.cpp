#include "demo_databases.h"

#include <cstdio>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include "erpdb/demo_database.h"

namespace bench {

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
    erpdb::DemoOptions options;
    options.inStock = database.inStock;
    options.shipped = database.shipped;
    options.seed = 1;
    erpdb::createDemoDatabase(database.file, QStringLiteral("bench"), options);
    std::printf("  %.1f s, %.0f MiB\n", double(timer.elapsed()) / 1000.0,
                double(QFileInfo(database.file).size()) / (1024.0 * 1024.0));
}

} // namespace bench
