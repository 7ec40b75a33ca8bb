// korvo-host: a small stand-in for the ERP that loads the EST04 module.
#include <cstdio>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

#include "erpdb/demo_database.h"
#include "erpdb/role_password.h"
#include "est04_version.h"
#include "platform/file_name.h"
#include "platform/errors.h"
#include "tools/korvo-host/host_window.h"
#include "tools/korvo-host/module_file.h"

namespace {

// The largest company code the ERP's database holds (four digits).
constexpr int kMaxCompany = 9999;

void printError(const QString& message)
{
    const QByteArray text = (QStringLiteral("korvo-host: ") + message + QLatin1Char('\n')).toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

// The toolkit's messages while it starts on an X display: those of its platform plug-ins
// (that the display cannot be reached, that the plug-in could not be loaded) are left out, as
// the host says so itself; any other is shown as usual.
void quietPlatformStart(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool platform = QByteArrayView(context.category ? context.category : "").startsWith("qt.qpa")
                          || message.contains(QLatin1String("platform plugin"));
    if (platform && type != QtFatalMsg)
        return;
    const QByteArray text = (qFormatLogMessage(type, context, message) + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
}

void printOut(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// The first option given more than once (under any of its names), as "--name"; empty when none is.
QString repeatedOption(const QCommandLineParser& parser, const QList<QCommandLineOption>& options)
{
    const QStringList given = parser.optionNames();
    for (const QCommandLineOption& option : options) {
        qsizetype times = 0;
        for (const QString& name : option.names())
            times += given.count(name);
        if (times > 1)
            return QStringLiteral("--") + option.names().constLast();
    }
    return {};
}

// The folder of the running program (before the application object exists).
QString programFolder()
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

// Whether the toolkit's platform shows windows to somebody (not the offscreen stand-in).
bool hasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// The display platforms the toolkit is to try: those QT_QPA_PLATFORM lists, or else those the
// environment names. Empty when only the offscreen stand-ins are asked for, or nothing at all.
QStringList displayPlatforms()
{
    QStringList platforms;
    const QString asked = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!asked.isEmpty()) {
        for (const QString& p : asked.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString name = p.section(QLatin1Char(':'), 0, 0);
            if (name == QLatin1String("offscreen") || name == QLatin1String("minimal"))
                break;
            platforms << name;
        }
    } else {
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            platforms << QStringLiteral("wayland");
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            platforms << QStringLiteral("xcb");
    }
    return platforms;
}

// A platform with what names its display: "xcb (DISPLAY=:0)", "wayland (WAYLAND_DISPLAY is not set)".
QString describedDisplay(const QString& platform)
{
    const char* variable = platform.startsWith(QLatin1String("wayland")) ? "WAYLAND_DISPLAY"
                           : platform == QLatin1String("xcb")            ? "DISPLAY"
                                                                         : nullptr;
    if (!variable)
        return platform;
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QStringLiteral("%1 (%2 is not set)").arg(platform, QLatin1String(variable))
                           : QStringLiteral("%1 (%2=%3)").arg(platform, QLatin1String(variable), value);
}

} // namespace

int main(int argc, char** argv)
{
    // The arguments are read before the toolkit starts, so that --help and bad arguments work on
    // a machine without a display; file names keep the bytes given.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(platform::fileNameFromBytes(QByteArray(argv[i])));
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
    const QCommandLineOption moduleOption(
        QStringLiteral("module"),
        QStringLiteral("Path of libest04.so (default: the module installed beside the program)."),
        QStringLiteral("FILE"));
    const QCommandLineOption openOption(QStringLiteral("open-report"), QStringLiteral("Open the report at start."));
    const QCommandLineOption checkOption(
        QStringLiteral("check-module"),
        QStringLiteral("Load the module, check that it exports DBSync, "
                       "Ex_F_RIdadeEstoque and LibExit, and exit without calling them."));
    const QCommandLineOption versionOption(QStringLiteral("version"), QStringLiteral("Displays version information."));
    const QList<QCommandLineOption> known{helpOption,     versionOption, dbOption,   languageOption, companyOption,
                                          nonModalOption, moduleOption,  openOption, checkOption};
    parser.addOptions(known);
    if (!parser.parse(arguments)) {
        printError(parser.errorText());
        return 2;
    }
    // An option given twice is a slip (a script's default left in beside the user's choice):
    // refused, as est04 refuses it, rather than the last one silently winning.
    if (const QString repeated = repeatedOption(parser, known); !repeated.isEmpty()) {
        printError(QStringLiteral("option %1 is given more than once").arg(repeated));
        return 2;
    }
    if (parser.isSet(helpOption)) {
        const QByteArray help =
            parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("korvo-host")).toUtf8();
        std::fwrite(help.constData(), 1, size_t(help.size()), stdout);
        return 0;
    }
    if (parser.isSet(versionOption)) {
        printOut(QStringLiteral("korvo-host " EST04_VERSION_TEXT "\n"));
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        printError(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));
        return 2;
    }

    korvo_host::HostOptions options;
    bool ok = false;
    const QString language = parser.value(languageOption);
    options.language = language.toInt(&ok);
    if (!ok || options.language < 1 || options.language > 3) {
        printError(QStringLiteral("--language takes 1, 2 or 3, not \"%1\"").arg(language));
        return 2;
    }
    const QString company = parser.value(companyOption);
    options.company = company.toInt(&ok);
    if (!ok || options.company < 1 || options.company > kMaxCompany) {
        printError(
            QStringLiteral("--company takes a company code from 1 to %1, not \"%2\"").arg(kMaxCompany).arg(company));
        return 2;
    }
    if (parser.isSet(moduleOption) && parser.value(moduleOption).isEmpty()) {
        printError(QStringLiteral("--module needs the file name of the module (libest04.so)"));
        return 2;
    }
    options.modal = !parser.isSet(nonModalOption);
    options.modulePath =
        parser.isSet(moduleOption) ? parser.value(moduleOption) : korvo_host::defaultModulePath(programFolder());
    if (parser.isSet(checkOption)) {
        try {
            korvo_host::checkModule(options.modulePath);
        } catch (const platform::Error& e) {
            printError(e.message());
            return 1;
        }
        printOut(QStringLiteral("%1: DBSync, Ex_F_RIdadeEstoque, LibExit\n").arg(options.modulePath));
        return 0;
    }

    // Without any display the toolkit would abort; it starts offscreen instead, so that start-up
    // errors still reach standard error, and the host then says that it has nothing to show on.
    const bool noDisplay = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
                           && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (noDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The toolkit aborts the program when the display it is told to use cannot be reached (an X
    // display or a Wayland compositor named by a desktop setting seen from ssh or a timer).
    // Offered the offscreen platform as a fall-back it starts there instead, and the host says
    // which display it could not open; the toolkit's own warnings about it are not shown.
    const QStringList platforms = displayPlatforms();
    if (!platforms.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", (platforms.join(QLatin1Char(';')) + QStringLiteral(";offscreen")).toLocal8Bit());
        qInstallMessageHandler(quietPlatformStart);
    }
    QApplication app(argc, argv);
    if (!platforms.isEmpty()) {
        qInstallMessageHandler(nullptr);
        if (!hasDisplay()) {
            QStringList tried;
            for (const QString& p : platforms)
                tried << describedDisplay(p);
            printError(QStringLiteral("cannot open display: tried %1").arg(tried.join(QStringLiteral(", "))));
            return 1;
        }
    }
    QApplication::setApplicationName(QStringLiteral("korvo-host"));
    QString failure;
    try {
        if (parser.isSet(dbOption)) {
            options.database = parser.value(dbOption);
        } else {
            const QString folder =
                QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/est04");
            QDir().mkpath(folder);
            options.database = folder + QStringLiteral("/demo.db");
            if (!platform::fileExists(options.database))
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
