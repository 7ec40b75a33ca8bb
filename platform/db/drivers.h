#pragma once
// The drivers this build knows, and the one place that picks a driver for a server name or a
// host's connection handle.
#include <memory>

#include <QString>

#include "platform/db/connection.h"

namespace db {

inline constexpr char kSqliteDriver[] = "SQLITE";
inline constexpr char kPostgresDriver[] = "POSTGRESQL";

// True for a PostgreSQL connection string: a "postgresql://" or "postgres://" URI, or libpq's
// key/value form beginning with one of its parameters ("host=dbhost dbname=korvo_erp"). Anything
// else names an embedded database file (a file whose name looks like the key/value form is
// named with its folder: "./host=x.db").
bool isPostgresServer(const QString& server);

// Opens a connection of its own: a PostgreSQL server for a connection string, else the embedded
// engine on a database file (which must exist). Error texts never hold the password.
std::unique_ptr<Connection> openConnection(const QString& server);
// Wraps a host's native handle of the named driver ("SQLITE": sqlite3*, "POSTGRESQL": PGconn*);
// the host keeps owning it. DbError for an unknown driver or an empty handle.
std::unique_ptr<Connection> adoptConnection(const QString& driver, void* nativeHandle);

// The PostgreSQL driver: a connection string (URI or key=value pairs; a password belongs in
// ~/.pgpass or PGPASSFILE rather than in the string) and a host's PGconn*.
// A connection string that holds a password is refused before anything connects: the password
// belongs in ~/.pgpass (or PGPASSFILE) or PGPASSWORD, where other users cannot read it.
// The connection gives up a server that does not answer: connecting, and waiting for each result
// of a statement, take at most postgresWaitSeconds() (TCP keepalives watch the line meanwhile);
// then the statement is cancelled and DbError says so. The progress handler runs between slices
// of the wait; an exception it throws cancels the statement and ends the call with it.
std::unique_ptr<Connection> openPostgres(const QString& connection);
std::unique_ptr<Connection> adoptPostgres(void* nativeHandle);
// Runs SQL of the server's own (several statements allowed) on a connection of openPostgres or
// adoptPostgres, within the same wait. Throws DbError.
void execPostgresNative(Connection& connection, const QByteArray& sql, const QString& shown);

// How long the module waits for a PostgreSQL server, in seconds: the environment variable
// EST04_PG_TIMEOUT, else the key connection/timeout of the module's configuration
// (platform/settings_file.h: ~/.config/korvo/est04.ini), else 60. platform::Error for a value that
// is not a whole number from 2 to 86400.
int postgresWaitSeconds();
inline constexpr char kPostgresWaitVariable[] = "EST04_PG_TIMEOUT";
inline constexpr char kPostgresWaitKey[] = "connection/timeout";
inline constexpr int kPostgresWaitDefault = 60;
inline constexpr int kPostgresWaitMost = 86400;

// The search path that gives a session the ERP's dialect (KORVO_ORA first, then orafce's
// functions, the server's, and the ERP's schemas).
inline constexpr char kPostgresSearchPath[] =
    "korvo_ora, oracle, pg_catalog, korvo, korvo_fis, korvo_mat, korvo_ven, public";

} // namespace db
