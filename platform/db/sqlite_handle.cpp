#include "platform/db/sqlite_handle.h"

#include <QCoreApplication>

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

DbError inFile(const DbError& e, sqlite3* db, const QString& file, const QString& otherReason)
{
    const int primary = e.code() & 0xff;
    const bool filesFault = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_FULL
                            || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_READONLY;
    if (!filesFault || file.isEmpty() || e.message().contains(file))
        return e;
    QString reason = systemReason(db, e.code());
    if (reason.isEmpty())
        reason = otherReason;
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
