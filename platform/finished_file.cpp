#include "platform/finished_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <QCoreApplication>
#include <QRandomGenerator>

#include "platform/errors.h"
#include "platform/file_name.h"

namespace platform {

QString systemMessage(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

namespace {

Error refused(const QString& target, const QString& why)
{
    return Error(
        QCoreApplication::translate("platform", "Cannot write \"%1\": %2; it was left untouched.").arg(target, why));
}

// The folder part of a file name's bytes ("." for a bare name).
QByteArray folderOf(const QByteArray& file)
{
    const qsizetype slash = file.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return file.left(slash);
}

// Room kept in a temporary's name for the longest companion a writer keeps beside it (a database
// engine's "-journal"; the scratch folder's "-tmp" is shorter).
constexpr qsizetype companionRoom = 8;

// A fresh temporary name beside file: its name, ".part-" and a random suffix. The stem is
// shortened when the whole would not fit in a name the file system allows, so that every target
// whose own name fits gets a temporary.
QByteArray temporaryName(const QByteArray& file)
{
    const QByteArray suffix =
        QByteArrayLiteral(".part-") + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
    const qsizetype slash = file.lastIndexOf('/');
    const QByteArray folder = file.left(slash + 1);
    QByteArray stem = file.mid(slash + 1);
    const qsizetype room = NAME_MAX - companionRoom - suffix.size();
    if (stem.size() > room)
        stem.truncate(room);
    return folder + stem + suffix;
}

} // namespace

QString notRegularFileReason(unsigned mode)
{
    if (S_ISDIR(mode))
        return QCoreApplication::translate("platform", "it is a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("platform", "it is a device, not a regular file");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("platform", "it is a FIFO, not a regular file");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate("platform", "it is a socket, not a regular file");
    return QCoreApplication::translate("platform", "it is not a regular file");
}

namespace {

// The temporaries being written, as fixed buffers a signal handler may read: a slot is claimed,
// filled, then published; the handler removes the published ones. Shared by the whole process,
// since a signal is.
enum SlotState : int { kFree, kBusy, kFile, kFolder };
struct TemporarySlot {
    std::atomic<int> state{kFree};
    char name[PATH_MAX]{};
};
std::array<TemporarySlot, 16> temporarySlots;

int publishTemporary(const QByteArray& name, SlotState kind = kFile)
{
    if (name.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < int(temporarySlots.size()); ++i) {
        int expected = kFree;
        TemporarySlot& slot = temporarySlots[size_t(i)];
        if (slot.state.compare_exchange_strong(expected, kBusy)) {
            std::memcpy(slot.name, name.constData(), size_t(name.size()) + 1);
            slot.state.store(kind);
            return i;
        }
    }
    return -1; // more at once than slots: that one is only removed by its owner
}

void withdrawTemporary(int index)
{
    if (index >= 0)
        temporarySlots[size_t(index)].state.store(kFree);
}

// Removes a scratch folder and the files in it (it holds no folders), with system calls alone, so
// that a signal handler may call it: the entries are read with getdents64, which allocates nothing.
void removeFolder(const char* folder)
{
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // Read from the start again after each pass, until a pass finds nothing left to remove.
        alignas(8) char buffer[4096];
        for (bool removed = true; removed;) {
            removed = false;
            ::lseek(fd, 0, SEEK_SET);
            ssize_t n = 0;
            while ((n = ::getdents64(fd, buffer, sizeof buffer)) > 0) {
                for (ssize_t at = 0; at < n;) {
                    const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
                    at += entry->d_reclen;
                    const char* name = entry->d_name;
                    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                        continue;
                    removed = ::unlinkat(fd, name, 0) == 0 || removed;
                }
            }
        }
        ::close(fd);
    }
    ::rmdir(folder);
}

void removeTemporariesAndEnd(int signal)
{
    for (TemporarySlot& slot : temporarySlots) {
        const int state = slot.state.load();
        if (state == kFile)
            ::unlink(slot.name);
        else if (state == kFolder)
            removeFolder(slot.name);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

QString checkTarget(const QString& target, const FileRules& rules)
{
    if (target.isEmpty())
        throw Error(QCoreApplication::translate("platform", "No file name given."));
    const QByteArray given = fileNameBytes(target);
    struct stat st {};
    if (::lstat(given.constData(), &st) != 0) {
        const int error = errno;
        if (error != ENOENT)
            throw refused(target, systemMessage(error));

        struct stat folder {};
        if (::stat(folderOf(given).constData(), &folder) != 0 || !S_ISDIR(folder.st_mode))
            throw Error(QCoreApplication::translate("platform", "Cannot write \"%1\": the folder of %1 does not exist.")
                            .arg(target));
        return target;
    }
    if (!rules.replace)
        throw refused(target, QCoreApplication::translate("platform", "it already exists"));
    QString file = target;
    if (S_ISLNK(st.st_mode)) {
        // Written through: the file the link leads to is replaced, the link stays.
        char resolved[PATH_MAX];
        if (!::realpath(given.constData(), resolved) || ::stat(resolved, &st) != 0)
            throw refused(target,
                          QCoreApplication::translate("platform", "it is a symbolic link that leads to no file"));
        file = fileNameFromBytes(QByteArray(resolved));
    }
    if (!S_ISREG(st.st_mode))
        throw refused(target, notRegularFileReason(st.st_mode));
    if ((st.st_mode & 0222) == 0 || ::access(fileNameBytes(file).constData(), W_OK) != 0)
        throw refused(target, QCoreApplication::translate("platform", "it is read-only"));
    for (const QString& kept : rules.kept) {
        struct stat k {};
        if (!kept.isEmpty() && ::stat(fileNameBytes(kept).constData(), &k) == 0 && k.st_dev == st.st_dev
            && k.st_ino == st.st_ino)
            throw refused(target,
                          QCoreApplication::translate("platform", "it is the database being read (%1)").arg(kept));
    }
    return file;
}

FinishedFile::FinishedFile(const QString& target, const FileRules& rules) : target_(target), rules_(rules)
{
    const QString file = checkTarget(target, rules);
    // A name of its own each time, created exclusively, so runs never share one.
    for (int attempt = 0;; ++attempt) {
        const QByteArray bytes = temporaryName(fileNameBytes(file));
        const QString name = fileNameFromBytes(bytes);
        // Published before it exists, so that a signal arriving right after the file is created
        // still finds its name (removing a name not yet created does no harm).
        slot_ = publishTemporary(bytes);
        fd_ = ::open(bytes.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, rules.ownerOnly ? 0600 : 0666);
        if (fd_ >= 0) {
            temporary_ = name;
            return;
        }
        const int error = errno;
        withdrawTemporary(slot_);
        slot_ = -1;
        if (error != EEXIST || attempt > 10)
            fail(QCoreApplication::translate("platform", "cannot create a file beside it"), error);
    }
}

FinishedFile::~FinishedFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_ && !temporary_.isEmpty())
        ::unlink(fileNameBytes(temporary_).constData());
    if (!companion_.isEmpty())
        ::unlink(fileNameBytes(companion_).constData());
    if (!scratch_.isEmpty())
        removeFolder(fileNameBytes(scratch_).constData());
    withdrawTemporary(slot_);
    withdrawTemporary(companionSlot_);
    withdrawTemporary(scratchSlot_);
}

void FinishedFile::removeAlso(const QString& suffix)
{
    if (!companion_.isEmpty())
        throw Error(
            QCoreApplication::translate("platform", "Cannot write \"%1\": only one file beside it is removed with it.")
                .arg(target_));
    companion_ = temporary_ + suffix;
    companionSlot_ = publishTemporary(fileNameBytes(companion_));
}

const QString& FinishedFile::scratchFolder()
{
    if (!scratch_.isEmpty())
        return scratch_;
    const QByteArray name = fileNameBytes(temporary_) + QByteArrayLiteral("-tmp");
    // Published before it exists, as the temporary is.
    scratchSlot_ = publishTemporary(name, kFolder);
    if (::mkdir(name.constData(), 0700) != 0) {
        const int error = errno;
        withdrawTemporary(scratchSlot_);
        scratchSlot_ = -1;
        fail(QCoreApplication::translate("platform", "cannot create a folder beside it"), error);
    }
    scratch_ = fileNameFromBytes(name);
    return scratch_;
}

void FinishedFile::fail(const QString& what, int error) const
{
    throw Error(
        QCoreApplication::translate("platform", "Cannot write \"%1\": %2: %3; what was there was left as it was.")
            .arg(target_, what, systemMessage(error)));
}

void FinishedFile::write(const char* data, qint64 size)
{
    if (fd_ < 0)
        throw Error(
            QCoreApplication::translate("platform", "Cannot write \"%1\": it was already completed.").arg(target_));
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(QCoreApplication::translate("platform", "writing failed"), errno);
        }
        if (n == 0)
            fail(QCoreApplication::translate("platform", "writing failed"), ENOSPC);
        data += n;
        size -= n;
    }
}

QByteArray FinishedFile::contents() const
{
    QByteArray all;
    char buffer[65536];
    for (off_t offset = 0;;) {
        const ssize_t n = ::pread(fd_, buffer, sizeof buffer, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(QCoreApplication::translate("platform", "reading it back failed"), errno);
        }
        if (n == 0)
            return all;
        all.append(buffer, n);
        offset += n;
    }
}

void FinishedFile::commit()
{
    if (fd_ < 0)
        throw Error(
            QCoreApplication::translate("platform", "Cannot write \"%1\": it was already completed.").arg(target_));
    if (::fsync(fd_) != 0)
        fail(QCoreApplication::translate("platform", "writing to disk failed"), errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        fail(QCoreApplication::translate("platform", "closing failed"), errno);
    // Again, for whatever appeared at the target while the file was being written.
    const QString file = checkTarget(target_, rules_);
    const QByteArray from = fileNameBytes(temporary_);
    const QByteArray to = fileNameBytes(file);
    if (rules_.replace) {
        if (::rename(from.constData(), to.constData()) != 0)
            fail(QCoreApplication::translate("platform", "renaming it failed"), errno);
    } else if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        // A file system without that flag: a hard link never replaces either, and the destructor
        // then takes the temporary name away.
        if (errno != EINVAL || ::link(from.constData(), to.constData()) != 0) {
            if (errno == EEXIST)
                throw refused(target_, QCoreApplication::translate("platform",
                                                                   "it appeared while the new file was being written"));
            fail(QCoreApplication::translate("platform", "naming it failed"), errno);
        }
        ::unlink(from.constData());
    }
    committed_ = true;
    // The rename itself on disk; a folder that cannot be synced still holds the file.
    const int folder = ::open(folderOf(to).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

// ---- FinishedFileDevice --------------------------------------------------------------------------

FinishedFileDevice::FinishedFileDevice(FinishedFile& file) : file_(file)
{
    block_.reserve(kBlock);
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

FinishedFileDevice::~FinishedFileDevice()
{
    // What was not finished is not written: the file is removed unless committed anyway.
    block_.clear();
    QIODevice::close();
}

qint64 FinishedFileDevice::readData(char*, qint64)
{
    return -1;
}

qint64 FinishedFileDevice::writeData(const char* data, qint64 size)
{
    if (failed_)
        return -1;
    if (block_.size() + size > kBlock) {
        writeBlock();
        if (failed_)
            return -1;
    }
    if (size >= kBlock) {
        try {
            file_.write(data, size);
        } catch (const Error& e) {
            failed_ = true;
            error_ = e.message();
            return -1;
        }
        return size;
    }
    block_.append(data, size);
    return size;
}

void FinishedFileDevice::writeBlock()
{
    if (failed_ || block_.isEmpty())
        return;
    try {
        file_.write(block_);
    } catch (const Error& e) {
        failed_ = true;
        error_ = e.message();
    }
    block_.resize(0); // keeps the capacity
}

void FinishedFileDevice::close()
{
    if (!isOpen())
        return;
    writeBlock();
    QIODevice::close();
}

void FinishedFileDevice::finish()
{
    close();
    if (failed_)
        throw Error(error_);
}

void removeTemporariesOnSignals()
{
    struct sigaction action {};
    action.sa_handler = removeTemporariesAndEnd;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        ::sigaction(signal, &action, nullptr);
    ::signal(SIGXFSZ, SIG_IGN);
}

} // namespace platform
