#include "platform/db/sqlite_handle.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QList>

#include "platform/file_name.h"

namespace db::sqlite {

DbError engineError(sqlite3* db, int rc, const QString& statement)
{
    // The connection's own record tells more (its extended code, a message naming the table...)
    // as long as it is the record of this failure.
    if (db && (sqlite3_extended_errcode(db) & 0xff) == (rc & 0xff))
        return DbError(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db), statement);
    return DbError(QString::fromUtf8(sqlite3_errstr(rc)), rc, statement);
}

namespace {

// The folder the engine puts its temporary files in (a sort or an index too large for memory):
// the first of SQLITE_TMPDIR, TMPDIR, /var/tmp, /usr/tmp, /tmp that is a folder it may write in,
// as the engine looks for it on this system; "." when none is.
QByteArray temporaryFolder()
{
    QList<QByteArray> candidates{qgetenv("SQLITE_TMPDIR"), qgetenv("TMPDIR"), "/var/tmp", "/usr/tmp", "/tmp"};
    for (const QByteArray& folder : candidates) {
        struct stat st {};
        if (!folder.isEmpty() && ::stat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode)
            && ::access(folder.constData(), W_OK | X_OK) == 0)
            return folder;
    }
    return ".";
}

struct Room {
    dev_t device = 0;
    qint64 available = -1; // bytes; -1 when unknown
};

Room roomOf(const QByteArray& path)
{
    Room room;
    struct stat st {};
    struct statvfs vfs {};
    if (::stat(path.constData(), &st) == 0)
        room.device = st.st_dev;
    if (::statvfs(path.constData(), &vfs) == 0)
        room.available = qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
    return room;
}

// A full disk, told apart: the engine's message says "database or disk is full" whether the
// database's disk or that of its temporary folder filled. When the two lie on different disks, the
// one with less room now is named.
DbError fullDisk(const DbError& e, const QString& file)
{
    const QByteArray fileBytes = platform::fileNameBytes(file);
    const qsizetype slash = fileBytes.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : fileBytes.left(slash);
    const QByteArray temporary = temporaryFolder();
    const Room database = roomOf(folder);
    const Room spill = roomOf(temporary);
    const QString temporaryName = platform::fileNameFromBytes(temporary);
    if (database.device == spill.device || database.available < 0 || spill.available < 0)
        return DbError(QCoreApplication::translate("db", "%1 (database file %2, on the same disk as the temporary "
                                                         "folder %3): free room on that disk")
                           .arg(e.message(), file, temporaryName),
                       e.code(), e.statement());
    if (spill.available < database.available)
        return DbError(QCoreApplication::translate(
                           "db",
                           "%1: the temporary folder %2 is full, where the engine writes what does not fit in memory "
                           "(SQLITE_TMPDIR, else TMPDIR, else /var/tmp); free room there, or set SQLITE_TMPDIR to a "
                           "folder with room. The database file %3 is on another disk, which has room")
                           .arg(e.message(), temporaryName, file),
                       e.code(), e.statement());
    return DbError(
        QCoreApplication::translate("db", "%1 (database file %2): free room on its disk").arg(e.message(), file),
        e.code(), e.statement());
}

// The file's lock held by another connection beyond the wait: what the user can do about it.
DbError busy(const DbError& e, const QString& file)
{
    return DbError(QCoreApplication::translate("db",
                                               "%1 (database file %2): another program or desk held it while writing "
                                               "for longer than this run waits (5 s); run again once it is "
                                               "done, or end it (a report window, est04 or another tool that "
                                               "has the file open)")
                       .arg(e.message(), file),
                   e.code(), e.statement());
}

} // namespace

DbError inFile(const DbError& e, sqlite3* db, const QString& file, const QString& otherReason)
{
    const int primary = e.code() & 0xff;
    if (primary == SQLITE_BUSY && !file.isEmpty() && !e.message().contains(file))
        return busy(e, file);
    const bool filesFault = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_FULL
                            || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_READONLY;
    if (!filesFault || file.isEmpty() || e.message().contains(file))
        return e;
    if (primary == SQLITE_FULL && otherReason.isEmpty())
        return fullDisk(e, file);
    QString reason = systemReason(db, e.code());
    if (reason.isEmpty())
        reason = otherReason;
    if (reason.isEmpty() && primary == SQLITE_READONLY)
        reason = e.code() == SQLITE_READONLY_DIRECTORY
                     ? QCoreApplication::translate("db", "this user may not write in its folder, where the engine "
                                                         "keeps its journal while it writes: have the folder made "
                                                         "writable for you, or run as the owner of the file")
                     : QCoreApplication::translate("db", "this user may not write it: have it made writable for "
                                                         "you, or run as its owner");
    return DbError(QCoreApplication::translate("db", "%1 (database file %2%3)")
                       .arg(e.message(), file, reason.isEmpty() ? QString() : QStringLiteral(": ") + reason),
                   e.code(), e.statement());
}

QString systemReason(sqlite3* db, int code)
{
    // The engine records the system's error for these two alone; for any other fault what it
    // holds is an older failure's.
    const int primary = code & 0xff;
    if (!db || (primary != SQLITE_CANTOPEN && primary != SQLITE_IOERR))
        return {};
    const int systemError = sqlite3_system_errno(db);
    return systemError ? qt_error_string(systemError) : QString();
}

DbError inFile(const DbError& e, sqlite3* db)
{
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    return inFile(e, db, file ? platform::fileNameFromBytes(QByteArray(file)) : QString());
}

void check(sqlite3* db, int rc, const QString& statement)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw engineError(db, rc, statement);
}

StatementHandle prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StatementHandle statement(raw);
    check(db, rc, QString::fromUtf8(sql));
    return statement;
}

void exec(sqlite3* db, const char* sql)
{
    // The engine keeps the message it would hand back in the connection's record as well.
    check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), QString::fromUtf8(sql));
}

} // namespace db::sqlite
