#include "platform/write_probe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <QByteArray>

#include "platform/file_name.h"

namespace platform {

QString writeRefusal(const QString& file)
{
    const int fd = ::open(fileNameBytes(file).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const off_t end = ::lseek(fd, 0, SEEK_END);
    // More than the last block of the file can hold, so that a full disk refuses it.
    const QByteArray probe(64 * 1024, '\0');
    int error = 0;
    for (qsizetype written = 0; written < probe.size();) {
        const ssize_t n = ::write(fd, probe.constData() + written, size_t(probe.size() - written));
        if (n < 0) {
            error = errno;
            break;
        }
        written += n;
    }
    if (end >= 0) [[maybe_unused]]
        const int restored = ::ftruncate(fd, end);
    ::close(fd);
    return error ? qt_error_string(error) : QString();
}

} // namespace platform
