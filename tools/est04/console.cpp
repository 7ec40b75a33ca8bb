/*
 * Sends text to the standard streams as UTF-8 and makes sure a lost write is noticed. Everything
 * bound for standard output goes through one helper that returns an error number; writeOut() turns
 * that into an exception, while printConfirmation() moves its line to standard error.
 * holdStandardDescriptors() must run before other files are opened, as main() does.
 */
#include "console.h"
#include "language.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/errors.h"

namespace est04 {

namespace {

// Writes and flushes the bytes; 0 when all reached standard output, else the system's error.
int writeStandardOutput(const QByteArray& bytes)
{
    // Cleared so that an error left by some earlier call is not reported as the cause of this one.
    errno = 0;
    const std::size_t written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    const bool flushed = std::fflush(stdout) == 0;
    // fwrite() may only have filled the buffer, so a full disk can first show in the flush.
    if (written == std::size_t(bytes.size()) && flushed && !std::ferror(stdout))
        return 0;
    const int error = errno;
    // errno is saved before this, and the stream's error flag is reset so that the next write is
    // judged by itself.
    std::clearerr(stdout);
    // Zero means success to the callers, so a failure without an errno is reported as EIO.
    return error ? error : EIO;
}

} // namespace

void writeOut(const QByteArray& bytes)
{
    if (const int error = writeStandardOutput(bytes))
        throw platform::Error(
            Text::tr("cannot write to standard output: %1").arg(QString::fromLocal8Bit(std::strerror(error))));
}

void printConfirmation(const QString& text)
{
    const int error = writeStandardOutput(text.toUtf8());
    if (!error)
        return;
    QString line = text;
    if (line.endsWith(QLatin1Char('\n')))
        line.chop(1);
    printError(Text::tr("%1 (this line could not be written to standard output: %2; what it reports was done)")
                   .arg(line, QString::fromLocal8Bit(std::strerror(error))));
}

void printOut(const QString& text)
{
    writeOut(text.toUtf8());
}

void printError(const QString& message)
{
    const QByteArray utf8 = (QStringLiteral("est04: ") + message + QLatin1Char('\n')).toUtf8();
    std::fwrite(utf8.constData(), 1, std::size_t(utf8.size()), stderr);
    std::fflush(stderr);
}

void holdStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int flags = fd == 2 ? O_WRONLY : O_RDONLY;
        const int opened = open("/dev/null", flags | O_CLOEXEC);
        // open() returns the lowest free number and the loop climbs from 0, so opened is normally
        // fd itself and must then stay open.
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

} // namespace est04
