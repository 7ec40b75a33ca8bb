#include "platform/db/sqlite_handle.h"

namespace db::sqlite {

DbError engineError(sqlite3* db, int rc, const QString& statement)
{
    // The connection's own record tells more (its extended code, a message naming the table...)
    // as long as it is the record of this failure.
    if (db && (sqlite3_extended_errcode(db) & 0xff) == (rc & 0xff))
        return DbError(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db), statement);
    return DbError(QString::fromUtf8(sqlite3_errstr(rc)), rc, statement);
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
