#include "platform/settings_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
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
        if (!line.endsWith(QLatin1Char(']')) || line.size() < 3) {
            p.why = QCoreApplication::translate("platform", "a group is written \"[name]\"");
            return p;
        }
        p.kind = LineKind::Group;
        p.name = line.mid(1, line.size() - 2).trimmed();
        return p;
    }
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
            if (c == QLatin1Char('\\') && i + 1 < value.size()) {
                unquoted += value.at(++i);
            } else if (c == QLatin1Char('"')) {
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
    const bool plain = value == value.trimmed() && !value.startsWith(QLatin1Char('"'))
                       && !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'));
    if (plain)
        return value;
    QString quoted = value;
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("\""), QLatin1String("\\\""));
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

SettingsFile::SettingsFile(const QString& path) : path_(path)
{
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QCoreApplication::translate("platform", "Cannot read the settings file \"%1\": %2.")
                        .arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QCoreApplication::translate("platform", "Cannot read the settings file \"%1\": %2.")
                        .arg(path, file.errorString()));
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    lines_ = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const ParsedLine p = parse(lines_.at(i));
        if (p.kind == LineKind::Bad)
            throw Error(QCoreApplication::translate(
                            "platform", "The settings file \"%1\" has a line it cannot read, line %2: \"%3\" (%4). "
                                        "Correct or remove that line; nothing was changed.")
                            .arg(path)
                            .arg(i + 1)
                            .arg(lines_.at(i).trimmed(), p.why));
    }
}

qsizetype SettingsFile::lineOf(const QString& group, const QString& key) const
{
    QString current;
    qsizetype found = -1;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const ParsedLine p = parse(lines_.at(i));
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
    return at < 0 ? QString() : parse(lines_.at(at)).value;
}

QString SettingsFile::whereIs(const QString& group, const QString& key) const
{
    const qsizetype at = lineOf(group, key);
    return at < 0 ? path_ : QCoreApplication::translate("platform", "%1, line %2").arg(path_).arg(at + 1);
}

void SettingsFile::setValue(const QString& group, const QString& key, const QString& value)
{
    const QString line = key + QLatin1Char('=') + written(value);
    const qsizetype at = lineOf(group, key);
    if (at >= 0) {
        lines_[at] = line;
        return;
    }
    // After the last line of the group that is not blank, so that the group's comments stay above
    // the lines they were written for and a blank line before the next group stays.
    QString current;
    qsizetype groupEnd = -1;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const ParsedLine p = parse(lines_.at(i));
        if (p.kind == LineKind::Group)
            current = p.name;
        if (current == group && p.kind != LineKind::Blank)
            groupEnd = i;
    }
    if (groupEnd >= 0) {
        lines_.insert(groupEnd + 1, line);
        return;
    }
    if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty())
        lines_.append(QString());
    lines_.append(QLatin1Char('[') + group + QLatin1Char(']'));
    lines_.append(line);
}

void SettingsFile::save(bool ownerOnly) const
{
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder))
        throw Error(
            QCoreApplication::translate("platform", "Cannot write the settings file \"%1\": its folder cannot be made.")
                .arg(path_));
    QString text = lines_.join(QLatin1Char('\n'));
    if (!lines_.isEmpty())
        text += QLatin1Char('\n');
    FileRules rules;
    rules.ownerOnly = ownerOnly;
    FinishedFile file(path_, rules);
    file.write(text.toUtf8());
    file.commit();
}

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
    if (!QDir().mkpath(folder))
        throw failed(EACCES);
    fd_ = ::open(fileNameBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        throw failed(errno);
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR)
            continue;
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        throw failed(error);
    }
}

SettingsLock::~SettingsLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace platform
