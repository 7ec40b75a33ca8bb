/*
 * Keeps a settings file as a list of raw lines and parses a line again whenever its meaning is
 * needed, so that a change touches only the lines it must. Construction reads the bytes, checks
 * their encoding, splits them and refuses the first bad line; lookups and changes then work in
 * memory until save writes everything out. The lock is separate and nothing in the settings class
 * takes it. Since the file is read only at construction, a caller that decides and stores a value
 * must take the lock first and hold it until save returns.
 */
#include "platform/settings_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/errors.h"
#include "platform/file_name.h"
#include "platform/finished_file.h"

namespace platform {

namespace {

enum class LineKind { Blank, Comment, Group, Entry, Bad };

struct ParsedLine {
    LineKind kind = LineKind::Bad;
    QString name;  // the group, or the key
    QString value; // unquoted
    QString why;   // for a bad line
};

// Each kind is tried in turn, and `kind` stays Bad until a line has passed all the checks of its
// kind, so an early return needs only to set `why`. A comment sign counts only at the start of a
// line: "a=b # c" has the value "b # c".
ParsedLine parse(const QString& raw)
{
    ParsedLine p;
    const QString line = raw.trimmed();
    if (line.isEmpty()) {
        p.kind = LineKind::Blank;
        return p;
    }
    if (line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';'))) {
        p.kind = LineKind::Comment;
        return p;
    }
    if (line.startsWith(QLatin1Char('['))) {
        // Three characters are the least that can hold a name, so "[]" is refused.
        if (!line.endsWith(QLatin1Char(']')) || line.size() < 3) {
            p.why = QCoreApplication::translate("platform", "a group is written \"[name]\"");
            return p;
        }
        p.kind = LineKind::Group;
        p.name = line.mid(1, line.size() - 2).trimmed();
        return p;
    }
    // The first "=" divides the line, so the value may hold more of them: "a=b=c" is the key "a"
    // with the value "b=c".
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals <= 0) {
        p.why = equals == 0 ? QCoreApplication::translate("platform", "a setting needs a name before \"=\"")
                            : QCoreApplication::translate(
                                "platform", "a setting is written \"name=value\"; a comment begins with \"#\"");
        return p;
    }
    p.name = line.left(equals).trimmed();
    QString value = line.mid(equals + 1).trimmed();
    if (value.startsWith(QLatin1Char('"'))) {
        QString unquoted;
        bool closed = false;
        for (qsizetype i = 1; i < value.size(); ++i) {
            const QChar c = value.at(i);
            // A backslash takes the next character as it is, whatever it is. In "a\" the last
            // quote is therefore part of the text, and the value counts as not closed.
            if (c == QLatin1Char('\\') && i + 1 < value.size()) {
                unquoted += value.at(++i);
            } else if (c == QLatin1Char('"')) {
                // An unescaped quote is accepted only as the value's last character.
                closed = i == value.size() - 1;
                if (!closed) {
                    p.why = QCoreApplication::translate("platform", "nothing may follow the closing quote of a value");
                    return p;
                }
            } else {
                unquoted += c;
            }
        }
        if (!closed) {
            p.why = QCoreApplication::translate("platform", "the value's quote is not closed");
            return p;
        }
        value = unquoted;
    }
    p.kind = LineKind::Entry;
    p.value = value;
    return p;
}

// The value as a line holds it: quoted when it would not read back as it is.
QString written(const QString& value)
{
    // Backslashes need no quoting by themselves, because parse undoes escapes only in a value that
    // begins with a quote.
    const bool plain = value == value.trimmed() && !value.startsWith(QLatin1Char('"'))
                       && !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'));
    if (plain)
        return value;
    QString quoted = value;
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("\""), QLatin1String("\\\""));
    // A setting is one line, so a line break inside the value is stored as a space.
    quoted.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString moduleSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/korvo/est04.ini");
}

SettingsFile::SettingsFile() : SettingsFile(moduleSettingsPath())
{}

namespace {

[[noreturn]] void refuse(const QString& path, const QString& why)
{
    throw Error(
        QCoreApplication::translate("platform", "Cannot read the settings file \"%1\": %2; nothing was changed.")
            .arg(path, why));
}

// The file's bytes, refused before it is opened or read when it is no regular file or too large
// to be a settings file. Empty when there is no file.
QByteArray settingsBytes(const QString& path)
{
    const QByteArray name = fileNameBytes(path);
    struct stat st {};
    // lstat looks at the name itself, so only a name that is not there at all reads as an empty
    // file. A link whose target is missing passes here and is refused below.
    if (::lstat(name.constData(), &st) != 0) {
        if (errno == ENOENT)
            return {};
        refuse(path, systemMessage(errno));
    }
    if (S_ISLNK(st.st_mode) && ::stat(name.constData(), &st) != 0) {
        // Kept before readlink, which may overwrite errno.
        const int error = errno;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(name.constData(), target.data(), size_t(target.size()));
        // readlink ends its text with no NUL, so its result gives the length; on failure the
        // target is shown empty.
        target.truncate(n < 0 ? 0 : n);
        refuse(path, error == ENOENT ? QCoreApplication::translate(
                                           "platform", "it is a symbolic link to \"%1\", which does not exist")
                                           .arg(fileNameFromBytes(target))
                                     : QCoreApplication::translate("platform", "it is a symbolic link to \"%1\": %2")
                                           .arg(fileNameFromBytes(target), systemMessage(error)));
    }
    if (!S_ISREG(st.st_mode))
        refuse(path, notRegularFileReason(st.st_mode));
    // Opened without waiting, should a FIFO have taken the regular file's place meanwhile.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        refuse(path, systemMessage(errno));
    QByteArray bytes;
    try {
        struct stat opened {};
        if (::fstat(fd, &opened) != 0)
            refuse(path, systemMessage(errno));
        // Checked again on the open descriptor, since the name may have come to mean another file
        // after the first check.
        if (!S_ISREG(opened.st_mode))
            refuse(path, notRegularFileReason(opened.st_mode));
        char block[16384];
        for (;;) {
            const ssize_t n = ::read(fd, block, sizeof block);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                refuse(path, systemMessage(errno));
            if (n == 0)
                break;
            // Tested before the block is added, so `bytes` never grows past the limit, even when
            // the file grows while it is read.
            if (bytes.size() + n > kMaxSettingsBytes)
                refuse(path, QCoreApplication::translate("platform", "it holds more than %1 bytes, more than any "
                                                                     "settings file")
                                 .arg(kMaxSettingsBytes));
            bytes.append(block, n);
        }
    } catch (...) {
        ::close(fd);
        // refuse leaves by throwing, so the descriptor is closed here before the error goes on.
        throw;
    }
    ::close(fd);
    return bytes;
}

// Refuses text that is not in an encoding the file can be read and kept in (UTF-8, or ASCII with
// comments in any 8-bit encoding).
void checkEncoding(const QString& path, const QByteArray& bytes)
{
    const auto refuseEncoding = [&](const QString& encoding) {
        refuse(path, QCoreApplication::translate("platform", "it is written in %1; save it as UTF-8").arg(encoding));
    };
    // The UTF-32 mark must be tried before the UTF-16 one, because FF FE begins both. Its length
    // is given explicitly as the mark holds NUL bytes, which would end a C string early.
    if (bytes.startsWith(QByteArray("\xff\xfe\x00\x00", 4)))
        refuseEncoding(QStringLiteral("UTF-32 (little-endian)"));
    if (bytes.startsWith(QByteArray("\x00\x00\xfe\xff", 4)))
        refuseEncoding(QStringLiteral("UTF-32 (big-endian)"));
    if (bytes.startsWith("\xff\xfe"))
        refuseEncoding(QStringLiteral("UTF-16 (little-endian)"));
    if (bytes.startsWith("\xfe\xff"))
        refuseEncoding(QStringLiteral("UTF-16 (big-endian)"));
    // Text without a mark is caught here: ASCII characters in UTF-16 have a zero byte each. The
    // position in the message counts from 1.
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        refuse(path, QCoreApplication::translate("platform", "it holds a NUL byte (byte %1): it is no text file, or "
                                                             "is written in UTF-16 without a byte order mark; save "
                                                             "it as UTF-8")
                         .arg(nul + 1));
}

} // namespace

SettingsFile::SettingsFile(const QString& path) : path_(path)
{
    QByteArray bytes = settingsBytes(path);
    checkEncoding(path, bytes);
    // The mark is set aside so that it does not become part of the first line's name; save puts it
    // back.
    if (bytes.startsWith("\xef\xbb\xbf")) {
        bom_ = bytes.left(3);
        bytes.remove(0, 3);
    }
    // Only LF ends a line, and a CR just before it goes into the ending. "a=1\r\nb=2" gives "a=1"
    // with CR LF and "b=2" with no ending; a final line break adds no empty line.
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype newline = bytes.indexOf('\n', at);
        Line line;
        if (newline < 0) {
            line.bytes = bytes.mid(at);
            at = bytes.size();
        } else {
            const bool cr = newline > at && bytes.at(newline - 1) == '\r';
            line.bytes = bytes.mid(at, newline - at - (cr ? 1 : 0));
            line.end = cr ? QByteArray("\r\n") : QByteArray("\n");
            at = newline + 1;
        }
        lines_.append(line);
    }
    // Every line is checked here, so a bad one anywhere stops construction before any value can be
    // asked for.
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const ParsedLine p = parse(text(i));
        if (p.kind == LineKind::Bad)
            throw Error(QCoreApplication::translate(
                            "platform", "The settings file \"%1\" has a line it cannot read, line %2: \"%3\" (%4). "
                                        "Correct or remove that line; nothing was changed.")
                            .arg(path, QString::number(i + 1), text(i).trimmed(), p.why));
    }
}

// For reading only: bytes that are not UTF-8 come out as replacement characters, so the text must
// not be written back in place of the line's bytes.
QString SettingsFile::text(qsizetype line) const
{
    return QString::fromUtf8(lines_.at(line).bytes);
}

QByteArray SettingsFile::lineEnd() const
{
    for (const Line& line : lines_)
        if (!line.end.isEmpty())
            return line.end;
    return QByteArrayLiteral("\n");
}

void SettingsFile::insertLine(qsizetype at, const QByteArray& bytes)
{
    // The ending is chosen before the insertion. Adding "b=2" to a file that is just "a=1" gives
    // "a=1\nb=2", still without a final line break.
    Line line{bytes, lineEnd()};
    if (at == lines_.size() && at > 0 && lines_.last().end.isEmpty()) {
        // The file ended without a line break: the line before takes one, the new last line none.
        lines_.last().end = line.end;
        line.end.clear();
    }
    lines_.insert(at, line);
}

// The search goes on after a match so that the last one wins, also when the group itself appears
// twice. Keys above the first group line belong to the group with the empty name. The index holds
// only until a line is inserted before it.
qsizetype SettingsFile::lineOf(const QString& group, const QString& key) const
{
    QString current;
    qsizetype found = -1;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const ParsedLine p = parse(text(i));
        if (p.kind == LineKind::Group)
            current = p.name;
        else if (p.kind == LineKind::Entry && current == group && p.name == key)
            found = i;
    }
    return found;
}

bool SettingsFile::contains(const QString& group, const QString& key) const
{
    return lineOf(group, key) >= 0;
}

QString SettingsFile::value(const QString& group, const QString& key) const
{
    const qsizetype at = lineOf(group, key);
    // A missing key and a key with an empty value both read as empty; contains tells them apart.
    return at < 0 ? QString() : parse(text(at)).value;
}

QString SettingsFile::whereIs(const QString& group, const QString& key) const
{
    const qsizetype at = lineOf(group, key);
    // The number is the line's place in memory, so lines inserted since reading count too.
    return at < 0 ? path_ : QCoreApplication::translate("platform", "%1, line %2").arg(path_, QString::number(at + 1));
}

void SettingsFile::setValue(const QString& group, const QString& key, const QString& value)
{
    const QByteArray line = (key + QLatin1Char('=') + written(value)).toUtf8();
    const qsizetype at = lineOf(group, key);
    if (at >= 0) {
        // Only the bytes change and the line keeps its ending. When the key is repeated, this is
        // the last one, the same line that value reads.
        lines_[at].bytes = line;
        return;
    }
    // After the last line of the group that is not blank, so that the group's comments stay above
    // the lines they were written for and a blank line before the next group stays.
    QString current;
    qsizetype groupEnd = -1;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const ParsedLine p = parse(text(i));
        if (p.kind == LineKind::Group)
            current = p.name;
        // The group's own line counts as well, so a group without keys gets its first one right
        // below its name. For "[a]", "x=1", a blank line and "[b]", a new key of "a" goes between
        // "x=1" and the blank line.
        if (current == group && p.kind != LineKind::Blank)
            groupEnd = i;
    }
    if (groupEnd >= 0) {
        insertLine(groupEnd + 1, line);
        return;
    }
    // A blank line sets the new group apart, unless the file is empty or already ends with one.
    if (!lines_.isEmpty() && !text(lines_.size() - 1).trimmed().isEmpty())
        insertLine(lines_.size(), QByteArray());
    insertLine(lines_.size(), (QLatin1Char('[') + group + QLatin1Char(']')).toUtf8());
    insertLine(lines_.size(), line);
}

void SettingsFile::save(bool ownerOnly) const
{
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder))
        throw Error(
            QCoreApplication::translate("platform", "Cannot write the settings file \"%1\": its folder cannot be made.")
                .arg(path_));
    // The mark and each line with its own ending, joined in order, give back the bytes that were
    // read, apart from the changes made.
    QByteArray bytes = bom_;
    for (const Line& line : lines_)
        bytes += line.bytes + line.end;
    FileRules rules;
    rules.ownerOnly = ownerOnly;
    // The new content takes the file's place at commit; an error thrown before it leaves the old
    // file there.
    FinishedFile file(path_, rules);
    file.write(bytes);
    file.commit();
}

// flock holds back only those who also ask for it. A second lock on the same folder, taken while
// this one lives, waits even within the same process, so locks must not be nested.
SettingsLock::SettingsLock(const QString& settingsPath)
{
    // The lock is taken on the file's folder: the settings file itself is replaced when written,
    // and a lock on the file it replaced would hold nobody back. It goes with the process, so a
    // run that is killed leaves nothing locked and nothing behind.
    const QString folder = QFileInfo(settingsPath).absolutePath();
    const auto failed = [&](int error) {
        return Error(QCoreApplication::translate("platform", "Cannot lock the settings file \"%1\": %2.")
                         .arg(settingsPath, QString::fromLocal8Bit(std::strerror(error))));
    };
    // The folder must exist before it can be opened and locked, also on a first run with no
    // settings yet.
    if (!QDir().mkpath(folder))
        throw failed(EACCES);
    // O_CLOEXEC keeps programs started meanwhile from inheriting the descriptor, and with it the
    // lock.
    fd_ = ::open(fileNameBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        throw failed(errno);
    // Waits as long as another holds the lock; a signal only interrupts the wait, which is then
    // taken up again.
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR)
            continue;
        const int error = errno;
        ::close(fd_);
        // A constructor that throws runs no destructor, so the descriptor is closed here, after
        // errno is saved from the close.
        fd_ = -1;
        throw failed(error);
    }
}

SettingsLock::~SettingsLock()
{
    // Closing the descriptor releases the lock.
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace platform
