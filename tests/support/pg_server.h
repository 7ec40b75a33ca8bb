#pragma once
// The PostgreSQL server the suite runs against: EST04_TEST_POSTGRES holds a connection string
// (a login that may create databases) to a throw-away server, as ./test starts one. Without it
// the PostgreSQL rows of the tests are left out and the embedded engine's run alone.
#include <QString>
#include <QStringList>

namespace testpg {

// The connection string of the server, empty when none is set.
QString server();
// "sqlite", then "postgresql" when a server is set: the engines a test runs on.
QStringList engines();
// The engine a data row runs on: its tag's prefix "postgresql: " or "sqlite: " (sqlite without).
QString engineOfRow(const char* dataTag);

// A fresh database on the server holding every object of the ERP database, dropped again with
// this object.
class ScratchDatabase {
public:
    // With objects false the database is left empty (for est04 init-db and demo-db).
    explicit ScratchDatabase(const QString& rolePassword = QStringLiteral("senha-de-teste"), bool objects = true);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    // Connection string of the database.
    const QString& connection() const { return connection_; }
    const QString& name() const { return name_; }

private:
    QString name_;
    QString connection_;
};

// One scratch database for the whole test program, made on first use; emptyTables() gives each
// test a clean start in it.
ScratchDatabase& sharedDatabase();
// Empties every table of the ERP's schemas but the roles' check data.
void emptyTables(const QString& connection);

// The connection string of the server with another database name.
QString withDatabase(const QString& connection, const QString& database);

} // namespace testpg
