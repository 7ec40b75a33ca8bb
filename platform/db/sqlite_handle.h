#pragma once
// Owners of the embedded engine's handles, and the one way to turn the engine's result codes into
// the layer's errors.
#include <memory>

#include <sqlite3.h>

#include <QString>

#include "platform/db/db_error.h"
#include "platform/db/native_handle.h"

namespace db::sqlite {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const noexcept { sqlite3_finalize(s); }
};
// A prepared statement, finalized with its owner.
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A connection: either its owner's (closed with it) or borrowed from whoever opened it (a host's
// handle, never closed here). ownedHandle<ConnectionHandle>() and borrowedHandle<...>() make one.
using ConnectionHandle = NativeHandle<sqlite3, sqlite3_close_v2>;

// The error of a call that returned rc on db: the engine's message and (extended) code, and the
// statement it ran where known. db may be null (an open that could not even allocate one).
DbError engineError(sqlite3* db, int rc, const QString& statement = {});
// e, raised on db, with the database file named when the failure is the file's (it cannot be
// opened, read or written, it is damaged or no database, the disk is full), followed by the
// system's reason where the system gave one; any other error as it is. `file` is the name the
// user knows the file by (a file being made lies under a temporary name meanwhile); without it,
// the name the connection opened. `otherReason` stands in for the system's reason when the
// engine kept none.
DbError inFile(const DbError& e, sqlite3* db, const QString& file, const QString& otherReason = {});
DbError inFile(const DbError& e, sqlite3* db);
// The system's reason for the failure `code` of the engine on db's file, as the system words it
// ("Is a directory", "File too large"); empty when the system gave none.
QString systemReason(sqlite3* db, int code);
// Throws engineError unless rc is a success (SQLITE_OK, SQLITE_ROW or SQLITE_DONE).
void check(sqlite3* db, int rc, const QString& statement = {});
// Prepares one statement; throws engineError when the engine refuses it.
StatementHandle prepare(sqlite3* db, const char* sql);
// Runs one or more statements separated by semicolons, reading nothing back.
void exec(sqlite3* db, const char* sql);

} // namespace db::sqlite
