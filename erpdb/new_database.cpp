#include "erpdb/new_database.h"

#include <sqlite3.h>

#include <QFile>

#include "erpdb/create_database.h"
#include "platform/db/dberror.h"
#include "platform/errors.h"

namespace erpdb {

namespace {

[[noreturn]] void throwEngineError(sqlite3* db, int rc, const char* sql)
{
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw db::DbError(message, rc, QString::fromUtf8(sql));
}

} // namespace

void NewDatabase::Closer::operator()(sqlite3* db) const
{
    sqlite3_close_v2(db);
}

void NewDatabase::Statement::Finalizer::operator()(sqlite3_stmt* s) const
{
    sqlite3_finalize(s);
}

NewDatabase::NewDatabase(const QString& file)
    : file_(file)
{
    checkNewFile(file);
    // Creating the file exclusively closes the gap between the check above and the engine's open.
    QFile created(file);
    if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw platform::Error(QStringLiteral("Cannot create \"%1\": %2").arg(file, created.errorString()));
    created.close();
    remover_.file = file;
    remover_.armed = true;

    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    db_.reset(handle); // closed and removed by the destructor even when the open failed
    if (rc != SQLITE_OK)
        throwEngineError(handle, rc, "open");
    sqlite3_extended_result_codes(handle, 1);
}

NewDatabase::~NewDatabase() = default;

NewDatabase::Remover::~Remover()
{
    if (armed) {
        QFile::remove(file);
        QFile::remove(file + QStringLiteral("-journal"));
    }
}

void NewDatabase::check(int rc, const char* sql)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throwEngineError(db_.get(), rc, sql);
}

void NewDatabase::exec(const char* sql)
{
    char* error = nullptr;
    const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(error);
        throw db::DbError(message, rc, QString::fromUtf8(sql));
    }
}

void NewDatabase::exec(const QString& sql)
{
    exec(sql.toUtf8().constData());
}

QStringList NewDatabase::column(const char* sql)
{
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v2(db_.get(), sql, -1, &s, nullptr);
    const std::unique_ptr<sqlite3_stmt, Statement::Finalizer> stmt(s);
    check(rc, sql);
    QStringList result;
    int step;
    while ((step = sqlite3_step(s)) == SQLITE_ROW)
        result.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))));
    check(step, sql);
    return result;
}

void NewDatabase::begin()
{
    exec("BEGIN IMMEDIATE");
}

void NewDatabase::commit()
{
    exec("COMMIT");
    remover_.armed = false;
}

NewDatabase::Statement::Statement(NewDatabase& db, const char* sql)
    : db_(db), sql_(sql)
{
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v2(db.db_.get(), sql, -1, &s, nullptr);
    stmt_.reset(s);
    check(rc);
}

void NewDatabase::Statement::check(int rc)
{
    db_.check(rc, sql_);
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
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_.db_.get()));
        sqlite3_reset(stmt_.get());
        throw db::DbError(message, rc, QString::fromUtf8(sql_));
    }
    sqlite3_reset(stmt_.get());
}

} // namespace erpdb
