/*
 * Gives each pair of stock and history counts its own database file and fills it only when the
 * file is missing, so a later run with the same counts finds it ready.
 */
#include "demo_bases.h"

#include <cstdio>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include "erpdb/demo_database.h"

namespace bench {

QString pastaPadrao()
{
    return QString::fromUtf8(EST04_BENCH_DATA_DIR);
}

void prepararBase(Base& base, const QString& pasta)
{
    QDir().mkpath(pasta);
    base.arquivo =
        QDir(pasta).filePath(QStringLiteral("estoque_%1_historico_%2.db").arg(base.estoque).arg(base.historico));
    if (QFileInfo::exists(base.arquivo))
        return;
    std::printf("Making %s ...\n", qPrintable(base.arquivo));
    // Flushed so that the notice shows before the long creation, even when output is buffered.
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    erpdb::DemoOptions options;
    options.inStock = base.estoque;
    options.shipped = base.historico;
    options.seed = 1;
    erpdb::createDemoDatabase(base.arquivo, QStringLiteral("bench"), options);
    std::printf("  %.1f s, %.0f MiB\n", double(timer.elapsed()) / 1000.0,
                double(QFileInfo(base.arquivo).size()) / (1024.0 * 1024.0));
}

} // namespace bench
