// korvo-host: a small stand-in for the ERP that loads the EST04 module.
#include <cstdio>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

#include "erpdb/demo_database.h"
#include "erpdb/role_password.h"
#include "platform/db/file_name.h"
#include "platform/errors.h"
#include "tools/korvo-host/host_window.h"

namespace {

void printError(const QString& message)
{
    const QByteArray text = (QStringLiteral("korvo-host: ") + message + QLatin1Char('\n')).toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

// Whether the toolkit's platform shows windows to somebody (not the offscreen stand-in).
bool hasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

int main(int argc, char** argv)
{
    // The arguments are read before the toolkit starts, so that --help and bad arguments work on
    // a machine without a display; file names keep the bytes given.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(db::fileNameFromBytes(QByteArray(argv[i])));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in for the Korvo ERP host: opens the EST04 report."));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Displays help on commandline options."));
    const QCommandLineOption dbOption(QStringLiteral("db"),
                                      QStringLiteral("ERP database file, or a PostgreSQL server as "
                                                     "postgresql://user@host/database (default: the demo database)."),
                                      QStringLiteral("FILE|URI"));
    const QCommandLineOption languageOption(QStringLiteral("language"),
                                            QStringLiteral("1 Portuguese, 2 Spanish, 3 English."), QStringLiteral("N"),
                                            QStringLiteral("1"));
    const QCommandLineOption companyOption(QStringLiteral("company"), QStringLiteral("Current company code."),
                                           QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption nonModalOption(QStringLiteral("non-modal"),
                                            QStringLiteral("Open the report without blocking the host."));
    const QCommandLineOption moduleOption(QStringLiteral("module"), QStringLiteral("Path of libest04.so."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption openOption(QStringLiteral("open-report"), QStringLiteral("Open the report at start."));
    parser.addOptions({helpOption, dbOption, languageOption, companyOption, nonModalOption, moduleOption, openOption});
    if (!parser.parse(arguments)) {
        printError(parser.errorText());
        return 2;
    }
    if (parser.isSet(helpOption)) {
        const QByteArray help =
            parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("korvo-host")).toUtf8();
        std::fwrite(help.constData(), 1, size_t(help.size()), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        printError(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));
        return 2;
    }

    korvo_host::HostOptions options;
    bool ok1 = false, ok2 = false;
    options.language = parser.value(languageOption).toInt(&ok1);
    options.company = parser.value(companyOption).toInt(&ok2);
    if (!ok1 || !ok2) {
        printError(QStringLiteral("--language and --company take whole numbers"));
        return 2;
    }
    options.modal = !parser.isSet(nonModalOption);

    // Without any display the toolkit would abort; it starts offscreen instead, so that start-up
    // errors still reach standard error, and the host then says that it has nothing to show on.
    const bool noDisplay = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
                           && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (noDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvo-host"));
    options.modulePath = parser.isSet(moduleOption)
                             ? parser.value(moduleOption)
                             : QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("../lib/libest04.so"));
    QString failure;
    try {
        if (parser.isSet(dbOption)) {
            options.database = parser.value(dbOption);
        } else {
            const QString folder =
                QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/est04");
            QDir().mkpath(folder);
            options.database = folder + QStringLiteral("/demo.db");
            if (!db::fileExists(options.database))
                erpdb::makeWithRolePassword(options.database, [&](const QString& password) {
                    erpdb::createDemoDatabase(options.database, password);
                });
        }
        korvo_host::HostWindow window(options);
        if (noDisplay) {
            printError(
                QStringLiteral("no display to show the window on (set DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM)"));
            return 1;
        }
        window.show();
        if (parser.isSet(openOption))
            QTimer::singleShot(0, &window, &korvo_host::HostWindow::openReport);
        return app.exec();
    } catch (const platform::Error& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    // Standard error first and at once: a dialog may wait for somebody who is not there.
    printError(failure);
    if (hasDisplay())
        QMessageBox::critical(nullptr, QStringLiteral("Korvo ERP"), failure);
    return 1;
}
