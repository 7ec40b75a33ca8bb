#pragma once
// The drivers this build knows, and the one place that picks a driver for a server name or a
// host's connection handle.
#include <memory>

#include <QString>

#include "platform/db/connection.h"

namespace db {

inline constexpr char kSqliteDriver[] = "SQLITE";
inline constexpr char kPostgresDriver[] = "POSTGRESQL";

// True for a PostgreSQL connection string: a "postgresql://" or "postgres://" URI. Anything else
// names an embedded database file.
bool isPostgresServer(const QString& server);

// Opens a connection of its own: a PostgreSQL server for a connection string, else the embedded
// engine on a database file (which must exist). Error texts never hold the password.
std::unique_ptr<Connection> openConnection(const QString& server);
// Wraps a host's native handle of the named driver ("SQLITE": sqlite3*, "POSTGRESQL": PGconn*);
// the host keeps owning it. DbError for an unknown driver or an empty handle.
std::unique_ptr<Connection> adoptConnection(const QString& driver, void* nativeHandle);

// The PostgreSQL driver: a connection string (URI or key=value pairs; a password belongs in
// ~/.pgpass or PGPASSFILE rather than in the string) and a host's PGconn*.
std::unique_ptr<Connection> openPostgres(const QString& connection);
std::unique_ptr<Connection> adoptPostgres(void* nativeHandle);

// The search path that gives a session the ERP's dialect (KORVO_ORA first, then orafce's
// functions, the server's, and the ERP's schemas).
inline constexpr char kPostgresSearchPath[] =
    "korvo_ora, oracle, pg_catalog, korvo, korvo_fis, korvo_mat, korvo_ven, public";

} // namespace db
