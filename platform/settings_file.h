#pragma once
// The module's settings file (~/.config/korvo/est04.ini), read as an administrator writes it:
// "[group]" lines, "key=value" lines, blank lines and comment lines beginning with "#" or ";".
// A value may be written in double quotes (to keep spaces at its ends; \" and \\ inside). Keys and
// groups are case-sensitive; keys the module does not know are kept and ignored. Any other line
// is refused with the file's name and the line's number, before anything is read from it.
//
// A change rewrites one line (or adds one) and keeps every other byte as it was: comments in any
// encoding, each line's ending (LF or CR LF, a new line taking the file's), a UTF-8 byte order
// mark, a last line without a line break; through the writer of finished files: the file is
// replaced only once complete, and a failure leaves it as it was. The file is read as UTF-8: one
// in UTF-16 or UTF-32, or holding NUL bytes, is refused naming its encoding; so is a file that is
// not a regular one (a FIFO, a device, a folder, a link that leads nowhere) and one larger than
// kMaxSettingsBytes, before more than that is read.
#include <QString>
#include <QStringList>

namespace platform {

// ~/.config/korvo/est04.ini, or the same under $XDG_CONFIG_HOME.
QString moduleSettingsPath();

// The most a settings file may hold: far more than any administrator writes.
inline constexpr qint64 kMaxSettingsBytes = 1024 * 1024;

class SettingsFile {
public:
    // Reads path; a file that does not exist reads as empty. Throws platform::Error for a file
    // that cannot be read or holds a line of none of the kinds above.
    explicit SettingsFile(const QString& path);
    // The module's settings file.
    SettingsFile();

    const QString& path() const { return path_; }
    bool contains(const QString& group, const QString& key) const;
    // The value (unquoted, without the spaces around it); empty when the key is not there. When
    // a key is given twice in its group, the last one counts.
    QString value(const QString& group, const QString& key) const;
    // Where the key's value was read from, for messages: "FILE, line N".
    QString whereIs(const QString& group, const QString& key) const;

    // Sets the value in memory: the key's line is rewritten, or a line is added at the end of
    // its group (the group is added at the end of the file when it is missing).
    void setValue(const QString& group, const QString& key, const QString& value);
    // Writes the file, creating its folder when missing. ownerOnly: readable by the owner alone
    // from its first byte (the file holds a secret). Throws platform::Error, the file unchanged.
    void save(bool ownerOnly) const;

private:
    // The index of the key's last line in its group, or -1.
    qsizetype lineOf(const QString& group, const QString& key) const;

    // One line as the file holds it: its bytes, without its ending, and the ending ("\n",
    // "\r\n", or nothing on a last line without a line break).
    struct Line {
        QByteArray bytes;
        QByteArray end;
    };
    QString text(qsizetype line) const;
    // The line ending a line the module adds takes: the file's first one, else "\n".
    QByteArray lineEnd() const;
    // Inserts a line before index at, keeping the file's last line break as it was.
    void insertLine(qsizetype at, const QByteArray& bytes);

    QString path_;
    QByteArray bom_;
    QList<Line> lines_;
};

// Holds the module's settings file for one process at a time (a lock on its folder) while a
// value is decided and stored, so that simultaneous runs agree on one value. Waits for another
// run that holds it; throws platform::Error when it cannot be taken.
class SettingsLock {
public:
    explicit SettingsLock(const QString& settingsPath);
    ~SettingsLock();
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

private:
    int fd_ = -1;
};

} // namespace platform
