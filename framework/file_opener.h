#pragma once
// Opens a file in a program of the desktop: the program the desktop associates with the file,
// or LibreOffice. Programs are started directly with their arguments, never through a shell.
// Tests replace both ways so that nothing is started.
#include <functional>

#include <QString>
#include <QStringList>

class QUrl;

namespace framework {

class FileOpener {
public:
    // The desktop's default program for the file; false when none could be started.
    static bool openWithDesktop(const QString& file);
    // LibreOffice ("soffice") with the file; false when it could not be started.
    static bool openWithOffice(const QString& file);

    // Test seams; an empty function restores the real way.
    static void setDesktopOpener(std::function<bool(const QUrl&)> opener);
    static void setProgramStarter(std::function<bool(const QString& program, const QStringList& arguments)> starter);
};

} // namespace framework
