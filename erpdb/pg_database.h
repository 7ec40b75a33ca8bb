#pragma once
// The ERP's objects on a PostgreSQL server: made in a database the server's administrator
// created (empty of the ERP's schemas), in one transaction.
#include <QString>

namespace db {
class Connection;
}

namespace erpdb {

// The statements of erpdb/pg_schema.sql, UTF-8.
const char* postgresSchemaSql();

// Makes every object of the ERP database (schemas, tables, view, index, the ERP's routines and
// the session's Oracle rules) in the database the connection string names, with the check data of
// rolePassword for the role KORVO_USER, and makes the database's sessions speak the ERP's
// dialect. Refuses a database that holds the ERP's schemas already, leaving it untouched, and an
// empty password (platform::Error). On any failure nothing stays behind (db::DbError).
void createPostgresDatabase(const QString& connection, const QString& rolePassword);

// The steps of createPostgresDatabase on an open connection: refuses a database that holds the
// ERP's schemas (platform::Error); then, inside the caller's transaction, makes the objects.
void checkEmptyPostgres(db::Connection& connection, const QString& shownName);
void createPostgresObjects(db::Connection& connection, const QString& rolePassword);

// Runs SQL of the server's own (several statements allowed) on a PostgreSQL connection of the
// driver, outside the ERP's dialect. Throws db::DbError.
void execPostgres(db::Connection& connection, const QByteArray& sql);

// COPY ... FROM STDIN on a driver's PostgreSQL connection: start, send data, end (the server
// then reports a bad row). Throw db::DbError.
void execPostgresCopy(db::Connection& connection, const QByteArray& copyStatement);
void putPostgresCopy(db::Connection& connection, const QByteArray& data);
void endPostgresCopy(db::Connection& connection);

} // namespace erpdb
