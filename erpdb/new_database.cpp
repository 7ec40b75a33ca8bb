/*
 * Fills a new SQLite database over one connection and turns engine errors into ones that name the
 * target file. The constructor sets up the temporary file and opens it; begin(), the exec() and
 * Statement calls and then commit() follow in that order. Statements share the connection through
 * a reference to their NewDatabase, so they must be gone before commit() closes it. Errors pass
 * through inFile(), which replaces the temporary name the user never gave.
 */
#include "erpdb/new_database.h"

#include <sqlite3.h>

#include "erpdb/create_database.h"
#include "platform/db/db_error.h"
#include "platform/db/sqlite_handle.h"
#include "platform/errors.h"
#include "platform/file_name.h"
#include "platform/write_probe.h"

namespace erpdb {

NewDatabase::NewDatabase(const QString& file) : file_(file)
{
    checkNewFile(file);
    // Made under a name of its own beside the target, which it takes only once complete, so a run
    // that is killed never leaves a half-made file under that name.
    platform::FileRules rules;
    rules.replace = false;
    temporary_ = std::make_unique<platform::FinishedFile>(file, rules);
    // SQLite keeps its rollback journal beside the database under this suffix, so an interrupted
    // transaction can leave one there.
    temporary_->removeAlso(QStringLiteral("-journal"));

    sqlite3* handle = nullptr;
    // Without SQLITE_OPEN_CREATE the open succeeds only on a file that exists already.
    // SQLITE_OPEN_NOMUTEX means two threads must not use the connection at once.
    const int rc = sqlite3_open_v2(platform::fileNameBytes(temporary_->temporary()).constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Closed and removed by the destructor even when the open failed.
    db_ = db::ownedHandle<db::sqlite::ConnectionHandle>(handle);
    named([&] { db::sqlite::check(handle, rc, QStringLiteral("open")); });
    sqlite3_extended_result_codes(handle, 1);
}

NewDatabase::~NewDatabase() = default;

db::DbError NewDatabase::inFile(const db::DbError& e) const
{
    // Extended codes keep the primary one in the low byte: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xff is 10, SQLITE_IOERR.
    const int primary = e.code() & 0xff;
    const bool written = (primary == SQLITE_IOERR || primary == SQLITE_FULL) && temporary_;
    return db::sqlite::inFile(e, db_.get(), file_,
                              written ? platform::writeRefusal(temporary_->temporary()) : QString());
}

void NewDatabase::exec(const char* sql)
{
    named([&] { db::sqlite::exec(db_.get(), sql); });
}

void NewDatabase::exec(const QString& sql)
{
    exec(sql.toUtf8().constData());
}

QStringList NewDatabase::column(const char* sql)
{
    QStringList result;
    named([&] {
        // A NULL in the column comes out as a null QString, since sqlite3_column_text returns a
        // null pointer for it.
        const db::sqlite::StatementHandle stmt = db::sqlite::prepare(db_.get(), sql);
        int step;
        while ((step = sqlite3_step(stmt.get())) == SQLITE_ROW)
            result.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0))));
        // The loop ends on an error as well as after the last row, so the final code decides which
        // it was.
        db::sqlite::check(db_.get(), step, QString::fromUtf8(sql));
    });
    return result;
}

void NewDatabase::begin()
{
    // IMMEDIATE takes the write lock here, not at the first write.
    exec("BEGIN IMMEDIATE");
}

// sqlite3_close answers SQLITE_BUSY while a prepared statement is left. The error then leaves
// before release(), so db_ still owns the handle.
void NewDatabase::commit()
{
    exec("COMMIT");
    // Closed before it takes the target's name: nothing of it stays open or unwritten.
    named([&] { db::sqlite::check(db_.get(), sqlite3_close(db_.get()), QStringLiteral("close")); });
    (void)db_.release();
    // Never over a file that appeared meanwhile under the target's name.
    temporary_->commit();
}

// Keeps the pointer to the SQL for error messages, so the text must outlive the statement.
NewDatabase::Statement::Statement(NewDatabase& db, const char* sql) : db_(db), sql_(sql)
{
    db.named([&] { stmt_ = db::sqlite::prepare(db.db_.get(), sql); });
}

void NewDatabase::Statement::check(int rc)
{
    db_.named([&] { db::sqlite::check(db_.db_.get(), rc, QString::fromUtf8(sql_)); });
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
    // SQLITE_TRANSIENT makes SQLite copy the bytes, as utf8 is gone when this returns.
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
    // A first row counts as success and is dropped.
    const int rc = sqlite3_step(stmt_.get());
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        // Built before the reset, a further call on the connection that could change its error
        // state.
        const db::DbError error = db_.inFile(db::sqlite::engineError(db_.db_.get(), rc, QString::fromUtf8(sql_)));
        sqlite3_reset(stmt_.get());
        throw error;
    }
    // A reset keeps the bindings: a parameter not bound again has its last value in the next run.
    sqlite3_reset(stmt_.get());
}

} // namespace erpdb
