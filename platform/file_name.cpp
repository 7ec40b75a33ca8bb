/*
 * Converts file names between the system's bytes and QString, and asks the system about the files
 * they name. A byte that is not part of valid UTF-8 travels as a lone low surrogate, 0xDC00 plus
 * the byte, which fileNameBytes turns back into that byte. The two conversions must therefore
 * agree on the escape range, and the system calls here take their paths from fileNameBytes.
 */
#include "platform/file_name.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The length of the valid UTF-8 sequence starting at s[i], or 0.
int utf8Length(const QByteArray& s, qsizetype i)
{
    // Past the end a byte reads as 0, which is no continuation byte, so a sequence cut short gives
    // 0 without reading beyond the array.
    const auto byte = [&](qsizetype k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    const unsigned c = byte(i);
    const auto cont = [&](qsizetype k) { return (byte(k) & 0xC0u) == 0x80u; };
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned c1 = byte(i + 1);
        if (!cont(i + 1) || !cont(i + 2))
            return 0;
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0)) // overlong, or a surrogate
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned c1 = byte(i + 1);
        if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3))
            return 0;
        // The first case is an overlong form, the second lies beyond U+10FFFF.
        if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

} // namespace

QString fileNameFromBytes(const QByteArray& bytes)
{
    QString name;
    name.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const int n = utf8Length(bytes, i);
        if (n == 0) {
            // Only this byte is escaped and the scan resumes at the next: 0xE9 alone becomes
            // U+DCE9. ASCII is always valid, so escapes fall within U+DC80 to U+DCFF.
            name.append(QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes[i]))));
            ++i;
        } else {
            name.append(QString::fromUtf8(bytes.constData() + i, n));
            i += n;
        }
    }
    return name;
}

QByteArray fileNameBytes(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        // A low surrogate after a high one is half of a real character and must stay: U+1F480 is
        // D83D DC80, whose second half looks like an escape.
        const bool escaped = c >= 0xDC80 && c <= 0xDCFF && (i == 0 || !name.at(i - 1).isHighSurrogate());
        if (escaped) {
            bytes.append(QStringView(name).mid(start, i - start).toUtf8());
            bytes.append(char(c - 0xDC00));
            start = i + 1;
        }
    }
    bytes.append(QStringView(name).mid(start).toUtf8());
    return bytes;
}

bool fileExists(const QString& name, bool link)
{
    struct stat st {};
    const QByteArray bytes = fileNameBytes(name);
    // With link set, a symbolic link counts even if its target is gone. A failure for another
    // reason, such as a closed folder on the way, also reads as false.
    return (link ? ::lstat(bytes.constData(), &st) : ::stat(bytes.constData(), &st)) == 0;
}

QString folderNotEntered(const QString& name)
{
    struct stat st {};
    if (name.isEmpty() || ::stat(fileNameBytes(name).constData(), &st) == 0 || errno != EACCES)
        return {};
    // Each folder from the outermost in, as the system walks them, with this process's own
    // (effective) rights.
    const auto closed = [](const QString& folder) {
        return ::faccessat(AT_FDCWD, fileNameBytes(folder).constData(), X_OK, AT_EACCESS) != 0 && errno == EACCES;
    };
    // A relative name is looked up from the current folder, so that one must be open too.
    if (!name.startsWith(QLatin1Char('/')) && closed(QStringLiteral(".")))
        return QStringLiteral(".");
    // The search starts at 1 to pass over a leading slash. For "/a/b/c" it tests "/a" and then
    // "/a/b"; the last part is not tested, so the result can be empty although access was denied.
    for (qsizetype slash = name.indexOf(QLatin1Char('/'), 1); slash > 0;
         slash = name.indexOf(QLatin1Char('/'), slash + 1)) {
        const QString folder = name.left(slash);
        if (closed(folder))
            return folder;
    }
    return {};
}

} // namespace platform
