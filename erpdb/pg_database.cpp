/*
 * Fills an existing PostgreSQL database with the ERP's objects and sends raw SQL and COPY data
 * over the driver's native libpq handle. createPostgresDatabase makes its checks before it opens a
 * transaction, and createPostgresObjects then does all its writing inside that transaction. The
 * COPY functions share no state but the connection and depend on their order: one start, any
 * number of puts, one end.
 */
#include "erpdb/pg_database.h"

#include <QCoreApplication>

#include <libpq-fe.h>

#include "erpdb/create_objects.h"
#include "erpdb/role_password.h"
#include "platform/db/db_error.h"
#include "platform/db/drivers.h"
#include "platform/db/pg_dialect.h"
#include "platform/db/sqlite_error_messages.h"
#include "platform/errors.h"

namespace erpdb {

void execPostgres(db::Connection& connection, const QByteArray& sql)
{
    // The text passed along is cut at 200 bytes, so a long script is not repeated whole. A UTF-8
    // character split by the cut decodes to a replacement character in this text alone; the SQL
    // sent is untouched.
    db::execPostgresNative(connection, sql, QString::fromUtf8(sql.left(200)));
}

namespace {
// Has to run before any other libpq query on conn, since PQerrorMessage describes the latest
// operation only.
[[noreturn]] void copyFailed(PGconn* conn, const char* what)
{
    throw db::DbError(QString::fromUtf8(PQerrorMessage(conn)).trimmed(), 0, QString::fromLatin1(what));
}
} // namespace

void execPostgresCopy(db::Connection& connection, const QByteArray& copyStatement)
{
    auto* conn = static_cast<PGconn*>(connection.nativeHandle());
    PGresult* r = PQexec(conn, copyStatement.constData());
    const bool started = PQresultStatus(r) == PGRES_COPY_IN;
    PQclear(r);
    if (!started)
        copyFailed(conn, "COPY");
}

void putPostgresCopy(db::Connection& connection, const QByteArray& data)
{
    auto* conn = static_cast<PGconn*>(connection.nativeHandle());
    // Blocks need not end at a row boundary, as the server reads the puts as one stream. Empty
    // data is skipped and counts as success.
    if (!data.isEmpty() && PQputCopyData(conn, data.constData(), int(data.size())) != 1)
        copyFailed(conn, "COPY data");
}

void endPostgresCopy(db::Connection& connection)
{
    auto* conn = static_cast<PGconn*>(connection.nativeHandle());
    // A null second argument ends the data normally; a text there would make the server fail the
    // COPY.
    if (PQputCopyEnd(conn, nullptr) != 1)
        copyFailed(conn, "COPY end");
    bool failed = false;
    QString message;
    // libpq accepts no new command until PQgetResult has returned null, so a failure is only noted
    // here and thrown after the loop.
    while (PGresult* r = PQgetResult(conn)) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            failed = true;
            message = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        }
        PQclear(r);
    }
    if (failed)
        throw db::DbError(message, 0, QStringLiteral("COPY"));
}

void checkEmptyPostgres(db::Connection& connection, const QString& shownName)
{
    // The names are in lower case because PostgreSQL folds unquoted names: KORVO_ORA in the
    // inserts below is korvo_ora here. One match is enough to refuse.
    auto cursor = connection.query(QStringLiteral("SELECT COUNT(*) FROM pg_namespace WHERE nspname IN "
                                                  "('korvo', 'korvo_fis', 'korvo_mat', 'korvo_ven', 'korvo_ora')"),
                                   {});
    std::vector<db::Value> row;
    if (cursor->next(row) && row.at(0).toInteger() > 0)
        throw platform::Error(QCoreApplication::translate(
                                  "erpdb", "The database %1 holds the ERP's schemas already, so it was left untouched.")
                                  .arg(shownName));
}

void createPostgresObjects(db::Connection& c, const QString& rolePassword)
{
    execPostgres(c, postgresSchemaSql());
    int place = 0;
    for (const db::KnownEngineError& known : db::knownEngineErrors())
        c.execute(QStringLiteral("INSERT INTO KORVO_ORA.EST04_ENGINE_ERROR (PLACE, NEEDLE, MESSAGE) "
                                 "VALUES (:p, :n, :m)"),
                  {{QStringLiteral("p"), db::Value(++place)},
                   {QStringLiteral("n"), db::Value(QString::fromUtf8(known.needle))},
                   {QStringLiteral("m"), db::Value(QString::fromUtf8(known.message))}});
    const RoleHash h = hashRolePassword(rolePassword);
    c.execute(QStringLiteral("INSERT INTO KORVO.KORVO_ROLE (ROLE_NAME, SALT, PASSWORD_HASH) VALUES (:r, :s, :h)"),
              {{QStringLiteral("r"), db::Value(QString(roleName))},
               {QStringLiteral("s"), db::Value(h.salt)},
               {QStringLiteral("h"), db::Value(h.hash)}});
    // Every later session of this database, the host's included, speaks the ERP's dialect.
    execPostgres(c, "DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET search_path = "
                        + QByteArray(db::kPostgresSearchPath) + "', current_database()); END $$");
}

void createPostgresDatabase(const QString& connection, const QString& rolePassword)
{
    // Comes before the connection is opened, so a refused password costs no contact with the
    // server.
    checkRolePassword(rolePassword);
    const std::unique_ptr<db::Connection> c = db::openPostgres(connection);
    checkEmptyPostgres(*c, db::pg::redactConnectionString(connection));
    execPostgres(*c, "BEGIN");
    try {
        createPostgresObjects(*c, rolePassword);
        // Inside the try, so that a failing COMMIT takes the rollback path too.
        execPostgres(*c, "COMMIT");
    } catch (...) {
        // Sent straight through libpq with its result dropped: a failing ROLLBACK cannot throw and
        // replace the error being passed on.
        PQclear(PQexec(static_cast<PGconn*>(c->nativeHandle()), "ROLLBACK"));
        throw;
    }
}

} // namespace erpdb
