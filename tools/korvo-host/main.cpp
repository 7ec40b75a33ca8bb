// korvo-host: a small stand-in for the ERP that loads the EST04 module.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

#include "erpdb/demo_database.h"
#include "erpdb/role_password.h"
#include "platform/errors.h"
#include "tools/korvo-host/host_window.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvo-host"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in for the Korvo ERP host: opens the EST04 report."));
    parser.addHelpOption();
    const QCommandLineOption dbOption(QStringLiteral("db"), QStringLiteral("ERP database file, or a PostgreSQL server as postgresql://user@host/database (default: the demo database)."), QStringLiteral("FILE|URI"));
    const QCommandLineOption languageOption(QStringLiteral("language"), QStringLiteral("1 Portuguese, 2 Spanish, 3 English."), QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption companyOption(QStringLiteral("company"), QStringLiteral("Current company code."), QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption nonModalOption(QStringLiteral("non-modal"), QStringLiteral("Open the report without blocking the host."));
    const QCommandLineOption moduleOption(QStringLiteral("module"), QStringLiteral("Path of libest04.so."), QStringLiteral("FILE"));
    const QCommandLineOption openOption(QStringLiteral("open-report"), QStringLiteral("Open the report at start."));
    parser.addOptions({dbOption, languageOption, companyOption, nonModalOption, moduleOption, openOption});
    parser.process(app);

    HostOptions options;
    bool ok1 = false, ok2 = false;
    options.language = parser.value(languageOption).toInt(&ok1);
    options.company = parser.value(companyOption).toInt(&ok2);
    if (!ok1 || !ok2) {
        fprintf(stderr, "korvo-host: --language and --company take whole numbers\n");
        return 2;
    }
    options.modal = !parser.isSet(nonModalOption);
    options.modulePath = parser.isSet(moduleOption)
        ? parser.value(moduleOption)
        : QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("../lib/libest04.so"));
    try {
        if (parser.isSet(dbOption)) {
            options.database = parser.value(dbOption);
        } else {
            const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/est04");
            QDir().mkpath(folder);
            options.database = folder + QStringLiteral("/demo.db");
            if (!QFileInfo::exists(options.database))
                erpdb::createDemoDatabase(options.database, erpdb::rolePasswordFromConfig());
        }
        HostWindow window(options);
        window.show();
        if (parser.isSet(openOption))
            QTimer::singleShot(0, &window, &HostWindow::openReport);
        return app.exec();
    } catch (const platform::Error& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Korvo ERP"), e.message());
        fprintf(stderr, "korvo-host: %s\n", qPrintable(e.message()));
    } catch (const std::exception& e) {
        fprintf(stderr, "korvo-host: %s\n", e.what());
    }
    return 1;
}
