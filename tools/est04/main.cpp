// est04: the command line of the stock-age module (databases, report rows, report PDF).
#include <exception>

#include <QGuiApplication>

#include "command_args.h"
#include "commands.h"
#include "console.h"
#include "est04_version.h"
#include "language.h"
#include "platform/file_name.h"
#include "platform/finished_file.h"

namespace {

const est04::Command* findCommand(const QString& name)
{
    for (const est04::Command& c : est04::commands)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

int dispatch(const QStringList& args)
{
    if (args.isEmpty()) {
        est04::printError(est04::Text::tr("no command given; \"est04 help\" lists them"));
        return est04::exitUsage;
    }
    const est04::Command* command = findCommand(args.first());
    if (!command) {
        est04::printError(est04::Text::tr("unknown command \"%1\"; \"est04 help\" lists them").arg(args.first()));
        return est04::exitUsage;
    }
    try {
        return command->run(args.mid(1));
    } catch (const est04::UsageError& e) {
        est04::printError(est04::Text::tr("%1: %2\nusage: est04 %1 %3")
                              .arg(QLatin1String(command->name), e.message(), est04::shownUsage(command->usage)));
        return est04::exitUsage;
    } catch (const std::exception& e) {
        est04::printError(platform::errorMessage(e));
    }
    return est04::exitFailure;
}

// The tool reports through its own messages; the toolkit's warnings and notes (a runtime folder
// it defaults, a platform setting) say nothing to its user and would mix into its output.
// Critical and fatal messages still reach standard error.
void toolkitMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        est04::printError(message);
}

} // namespace

int main(int argc, char* argv[])
{
    est04::holdStandardDescriptors();
    qInstallMessageHandler(toolkitMessage);
    platform::removeTemporariesOnSignals();
    // The tool never opens a window; painting (logos, report pages) still needs a GUI
    // application, which the offscreen platform provides. It is always that one: a display
    // platform named by a desktop setting (QT_QPA_PLATFORM=xcb or wayland seen from ssh or a
    // timer) would abort the run where no display can be reached.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The arguments as the bytes given, so that a file name that is not UTF-8 still names its file.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(platform::fileNameFromBytes(QByteArray(argv[i])));
    // The toolkit is given the program's name alone: its own options (-platform, -display) are
    // not the tool's and must not choose a display either.
    int toolkitArgc = 1;
    try {
        if (args.size() == 1 && (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))) {
            // Enough of an application for the catalogues; the help paints nothing.
            const QCoreApplication app(toolkitArgc, argv);
            const est04::MessageCatalogues catalogues(est04::messageLanguage());
            return est04::helpCommand({});
        }
        if (args.size() == 1 && args.first() == QLatin1String("--version")) {
            est04::printOut(QStringLiteral("est04 " EST04_VERSION_TEXT "\n"));
            return est04::exitOk;
        }
    } catch (const std::exception& e) {
        est04::printError(platform::errorMessage(e));
        return est04::exitFailure;
    }
    QGuiApplication app(toolkitArgc, argv);
    const est04::MessageCatalogues catalogues(est04::messageLanguage());
    return dispatch(args);
}
