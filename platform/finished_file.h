#pragma once
// The one way the module writes a finished file (a report, a workbook, a database it makes): the
// file is written under a temporary name beside its target, every write and the close are
// checked, and it takes the target's name only once complete. A failure at any step removes the
// temporary and leaves whatever was at the target as it was.
//
// The rules every target follows, checked before anything is written and again just before the
// rename:
// - its folder must exist;
// - a symbolic link is written through: the file it leads to is replaced and the link stays
//   (a link that leads nowhere is refused);
// - what exists there must be a regular file: a folder, device, FIFO or socket is refused;
// - a file without write permission (for us, or for anyone) is refused;
// - it must not be one of the files the caller names as kept (the database being read): same
//   device and inode, links resolved, so a second name or a link to it is refused too.
// The new file's mode follows the umask (0666 & ~umask), or owner-only for secrets; a replaced
// file's mode is not kept. File names carry their bytes (platform/file_name.h).
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

namespace platform {

// Why a file of this kind (a stat's st_mode) is refused where a regular file belongs: "it is a
// folder", "it is a FIFO, not a regular file", ...
QString notRegularFileReason(unsigned mode);

// The system's text for an errno value.
QString systemMessage(int error);

struct FileRules {
    // Files the target must never be, such as the database being read.
    QStringList kept;
    // Readable and writable by the owner alone (0600), for secrets.
    bool ownerOnly = false;
    // False: the target must not exist, and the file never replaces one that appears there while
    // it is being written (a database being made).
    bool replace = true;
};

// The file a write to target replaces (target, or the file its symbolic link leads to); throws
// platform::Error, saying why and that nothing was changed, when the rules refuse the target.
QString checkTarget(const QString& target, const FileRules& rules = {});

class FinishedFile {
public:
    // Checks the target and creates the temporary beside it, exclusively.
    explicit FinishedFile(const QString& target, const FileRules& rules = {});
    // Removes the temporary unless commit() succeeded.
    ~FinishedFile();
    FinishedFile(const FinishedFile&) = delete;
    FinishedFile& operator=(const FinishedFile&) = delete;

    // The target as given.
    const QString& target() const { return target_; }
    // The temporary's name, for a writer that opens the file by name (it must write that same
    // file, not replace it).
    const QString& temporary() const { return temporary_; }

    // A file another writer keeps beside the temporary, named after it (the temporary's name and
    // suffix, such as a database engine's journal): removed with the temporary, and always by
    // the destructor.
    void removeAlso(const QString& suffix);

    // A folder of its own beside the temporary, named after it, for a writer that keeps
    // short-lived files of its own in a folder it is given (a library's unnamed-once temporaries):
    // made on the first call, and removed with all it holds together with the temporary, by the
    // destructor and on a signal, so that no file of theirs is left at any moment of the writing.
    const QString& scratchFolder();

    void write(const char* data, qint64 size);
    void write(const QByteArray& data) { write(data.constData(), data.size()); }
    // What the temporary holds now.
    QByteArray contents() const;

    // Flushes the temporary to disk, closes it and renames it over the target.
    void commit();

private:
    [[noreturn]] void fail(const QString& what, int error) const;

    QString target_;
    FileRules rules_;
    QString temporary_;
    int fd_ = -1;
    int slot_ = -1;
    QString companion_;
    int companionSlot_ = -1;
    QString scratch_;
    int scratchSlot_ = -1;
    bool committed_ = false;
};

// A finished file as a device, for a writer that takes a QIODevice (QPdfWriter): what it writes is
// gathered into blocks of kBlock bytes and each block goes through FinishedFile::write, so every
// write is checked and the whole document is never held in memory. A failed write does not throw
// through the writer: the device keeps the first failure and refuses every later write, failed()
// tells, and finish() throws it. Opened write-only on construction; sequential.
class FinishedFileDevice final : public QIODevice {
public:
    static constexpr qsizetype kBlock = 64 * 1024;

    explicit FinishedFileDevice(FinishedFile& file);
    ~FinishedFileDevice() override;
    FinishedFileDevice(const FinishedFileDevice&) = delete;
    FinishedFileDevice& operator=(const FinishedFileDevice&) = delete;

    bool isSequential() const override { return true; }
    // Writes the gathered block and closes; a failure is kept for finish().
    void close() override;
    bool failed() const { return failed_; }
    // Writes the gathered block and closes; platform::Error with the first failure's message when
    // any write failed. Call it before FinishedFile::commit().
    void finish();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void writeBlock();

    FinishedFile& file_;
    QByteArray block_;
    bool failed_ = false;
    QString error_;
};

// Removes the temporaries of finished files still being written (and their scratch folders with
// what they hold) when the process gets SIGINT, SIGTERM, SIGHUP or SIGQUIT, then ends as the signal would have ended
// it; SIGXFSZ is ignored, so a write over the file size limit fails with a message instead of killing the process.
// SIGKILL cannot be caught: a killed process leaves its temporary (named after the target, ".part-" and a random
// suffix, the name cut short when the whole would be too long for the file system). For programs, called once at start.
void removeTemporariesOnSignals();

} // namespace platform
