#include "console.h"
#include "language.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/errors.h"

namespace est04 {

void writeOut(const QByteArray& bytes)
{
    errno = 0;
    const std::size_t written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    const bool flushed = std::fflush(stdout) == 0;
    if (written != std::size_t(bytes.size()) || !flushed || std::ferror(stdout)) {
        const int error = errno;
        std::clearerr(stdout);
        throw platform::Error(Text::tr("cannot write to standard output: %1")
                                  .arg(QString::fromLocal8Bit(std::strerror(error ? error : EIO))));
    }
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
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

} // namespace est04
