/*
 * Opens a file by its absolute path, either through the desktop's associated program or by
 * starting LibreOffice detached. Each way first looks for a replacement function in one shared
 * record and uses the real Qt call when that is empty.
 */
#include "framework/file_opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace framework {

namespace {

struct Seams {
    std::function<bool(const QUrl&)> desktop;
    std::function<bool(const QString&, const QStringList&)> starter;
};

Seams& seams()
{
    // Created on first use and kept until the program ends, so a replacement stays in force for
    // all later calls until it is set again.
    static Seams s;
    return s;
}

} // namespace

bool FileOpener::openWithDesktop(const QString& file)
{
    const QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    return seams().desktop ? seams().desktop(url) : QDesktopServices::openUrl(url);
}

bool FileOpener::openWithOffice(const QString& file)
{
    const QString program = QStringLiteral("soffice");
    // An absolute path cannot be taken for one of the program's options.
    const QStringList arguments{QFileInfo(file).absoluteFilePath()};
    return seams().starter ? seams().starter(program, arguments) : QProcess::startDetached(program, arguments);
}

void FileOpener::setDesktopOpener(std::function<bool(const QUrl&)> opener)
{
    seams().desktop = std::move(opener);
}

void FileOpener::setProgramStarter(std::function<bool(const QString&, const QStringList&)> starter)
{
    seams().starter = std::move(starter);
}

} // namespace framework
