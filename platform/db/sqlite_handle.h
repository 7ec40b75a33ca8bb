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
// Throws engineError unless rc is a success (SQLITE_OK, SQLITE_ROW or SQLITE_DONE).
void check(sqlite3* db, int rc, const QString& statement = {});
// Prepares one statement; throws engineError when the engine refuses it.
StatementHandle prepare(sqlite3* db, const char* sql);
// Runs one or more statements separated by semicolons, reading nothing back.
void exec(sqlite3* db, const char* sql);

} // namespace db::sqlite
