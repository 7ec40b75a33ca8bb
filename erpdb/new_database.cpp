#include "erpdb/new_database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QRandomGenerator>

#include "erpdb/create_database.h"
#include "platform/db/db_error.h"
#include "platform/db/file_name.h"
#include "platform/db/sqlite_handle.h"
#include "platform/errors.h"

namespace erpdb {

NewDatabase::NewDatabase(const QString& file) : file_(file)
{
    checkNewFile(file);
    // The database is made under a name of its own beside the target and takes the target's name
    // only once complete, so a run that is killed never leaves a half-made file under that name.
    // Its own name is made up each time and created exclusively, so runs never share one.
    for (int attempt = 0;; ++attempt) {
        const QString temporary =
            file + QStringLiteral(".part-") + QString::number(QRandomGenerator::system()->generate64(), 36);
        const int fd = ::open(db::fileNameBytes(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            remover_.file = temporary;
            remover_.armed = true;
            break;
        }
        if (errno != EEXIST || attempt > 10)
            throw platform::Error(
                QStringLiteral("Cannot create \"%1\": %2").arg(file, QString::fromLocal8Bit(std::strerror(errno))));
    }

    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(db::fileNameBytes(remover_.file).constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Closed and removed by the destructor even when the open failed.
    db_ = db::ownedHandle<db::sqlite::ConnectionHandle>(handle);
    db::sqlite::check(handle, rc, QStringLiteral("open"));
    sqlite3_extended_result_codes(handle, 1);
}

NewDatabase::~NewDatabase() = default;

NewDatabase::Remover::~Remover()
{
    if (armed) {
        ::unlink(db::fileNameBytes(file).constData());
        ::unlink(db::fileNameBytes(file + QStringLiteral("-journal")).constData());
    }
}

void NewDatabase::exec(const char* sql)
{
    db::sqlite::exec(db_.get(), sql);
}

void NewDatabase::exec(const QString& sql)
{
    exec(sql.toUtf8().constData());
}

QStringList NewDatabase::column(const char* sql)
{
    const db::sqlite::StatementHandle stmt = db::sqlite::prepare(db_.get(), sql);
    QStringList result;
    int step;
    while ((step = sqlite3_step(stmt.get())) == SQLITE_ROW)
        result.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0))));
    db::sqlite::check(db_.get(), step, QString::fromUtf8(sql));
    return result;
}

void NewDatabase::begin()
{
    exec("BEGIN IMMEDIATE");
}

void NewDatabase::commit()
{
    exec("COMMIT");
    // Closed before it takes the target's name: nothing of it stays open or unwritten.
    db::sqlite::check(db_.get(), sqlite3_close(db_.get()), QStringLiteral("close"));
    (void)db_.release();
    // Never over a file that appeared meanwhile under the target's name.
    const QByteArray from = db::fileNameBytes(remover_.file);
    const QByteArray to = db::fileNameBytes(file_);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        remover_.armed = false;
        return;
    }
    // A file system without that flag: a hard link never replaces either, and the remover then
    // takes the temporary name away.
    if (errno == EINVAL && ::link(from.constData(), to.constData()) == 0)
        return;
    const int error = errno;
    if (error == EEXIST)
        throw platform::Error(QStringLiteral("\"%1\" appeared while the new database was being made; it was left "
                                             "untouched.")
                                  .arg(file_));
    throw platform::Error(QStringLiteral("Cannot name the new database \"%1\": %2")
                              .arg(file_, QString::fromLocal8Bit(std::strerror(error))));
}

NewDatabase::Statement::Statement(NewDatabase& db, const char* sql) : db_(db), sql_(sql)
{
    stmt_ = db::sqlite::prepare(db.db_.get(), sql);
}

void NewDatabase::Statement::check(int rc)
{
    db::sqlite::check(db_.db_.get(), rc, QString::fromUtf8(sql_));
}

void NewDatabase::Statement::bind(int index, std::int64_t value)
{
    check(sqlite3_bind_int64(stmt_.get(), index, value));
}

void NewDatabase::Statement::bind(int index, double value)
{
    check(sqlite3_bind_double(stmt_.get(), index, value));
}

void NewDatabase::Statement::bind(int index, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    check(sqlite3_bind_text(stmt_.get(), index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
}

void NewDatabase::Statement::bind(int index, const QByteArray& blob)
{
    check(sqlite3_bind_blob64(stmt_.get(), index, blob.constData(), sqlite3_uint64(blob.size()), SQLITE_TRANSIENT));
}

void NewDatabase::Statement::bindStatic(int index, const char* utf8)
{
    check(sqlite3_bind_text(stmt_.get(), index, utf8, -1, SQLITE_STATIC));
}

void NewDatabase::Statement::bindNull(int index)
{
    check(sqlite3_bind_null(stmt_.get(), index));
}

void NewDatabase::Statement::run()
{
    const int rc = sqlite3_step(stmt_.get());
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const db::DbError error = db::sqlite::engineError(db_.db_.get(), rc, QString::fromUtf8(sql_));
        sqlite3_reset(stmt_.get());
        throw error;
    }
    sqlite3_reset(stmt_.get());
}

} // namespace erpdb
