#pragma once
// The module's settings file (~/.config/korvo/est04.ini), read as an administrator writes it:
// "[group]" lines, "key=value" lines, blank lines and comment lines beginning with "#" or ";".
// A value may be written in double quotes (to keep spaces at its ends; \" and \\ inside). Keys and
// groups are case-sensitive; keys the module does not know are kept and ignored. Any other line
// is refused with the file's name and the line's number, before anything is read from it.
//
// A change rewrites one line (or adds one) and keeps every other line as it was, comments
// included, through the writer of finished files: the file is replaced only once complete, and a
// failure leaves it as it was.
#include <QString>
#include <QStringList>

namespace platform {

// ~/.config/korvo/est04.ini, or the same under $XDG_CONFIG_HOME.
QString moduleSettingsPath();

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

    QString path_;
    QStringList lines_;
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
