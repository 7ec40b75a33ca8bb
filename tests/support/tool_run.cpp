/*
 * Starts the program found through EST04_BINARY_DIR, gathers its exit code and output, and
 * prepares the database files for it.
 */
#include "support/tool_run.h"

#include <QFile>
#include <QProcess>

#include "erpdb/demo_database.h"

QString est04Program()
{
    // With the variable unset this gives /bin/est04.
    return qEnvironmentVariable("EST04_BINARY_DIR") + QStringLiteral("/bin/est04");
}

ToolRun finishRun(QProcess& process)
{
    process.waitForFinished(120000);
    // A crashed process has no meaningful exit code, hence -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

ToolRun runEst04(const QStringList& args)
{
    QProcess process;
    process.setProgram(est04Program());
    process.setArguments(args);
    process.start();
    return finishRun(process);
}

QString freshCopy(const QString& from, const QString& to)
{
    // QFile::copy never overwrites, so a file already at `to` would make it fail.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return {};
    return to;
}

QString makeSmallDemo(const QString& file)
{
    erpdb::DemoOptions options;
    options.inStock = 600;
    options.shipped = 600;
    erpdb::createDemoDatabase(file, QStringLiteral("senha-de-teste"), options);
    return file;
}
