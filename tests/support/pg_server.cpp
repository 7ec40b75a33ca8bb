/*
 * Creates and drops throw-away databases on the server the environment names, over a short
 * administrative connection each time. A ScratchDatabase picks a name, creates the database,
 * derives its own connection string from the server's and, if asked, has the objects made through
 * that; its destructor drops the database again.
 */
#include "pg_server.h"

#include <atomic>
#include <memory>

#include <QCoreApplication>
#include <QUrl>

#include "erpdb/pg_database.h"
#include "platform/db/drivers.h"

namespace testpg {

QString server()
{
    return qEnvironmentVariable("EST04_TEST_POSTGRES");
}

QStringList engines()
{
    QStringList e{QStringLiteral("sqlite")};
    if (!server().isEmpty())
        e << QStringLiteral("postgresql");
    return e;
}

QString engineOfRow(const char* dataTag)
{
    return dataTag && QLatin1String(dataTag).startsWith(QLatin1String("postgresql: ")) ? QStringLiteral("postgresql")
                                                                                       : QStringLiteral("sqlite");
}

QString withDatabase(const QString& connection, const QString& database)
{
    QUrl url(connection);
    url.setPath(QLatin1Char('/') + database);
    return url.toString(QUrl::FullyEncoded);
}

ScratchDatabase::ScratchDatabase(const QString& rolePassword, bool objects)
{
    static std::atomic<int> counter{0};
    // The process id keeps concurrent test programs apart and the counter the databases within
    // one; the DROP below clears a leftover from an earlier process with the same id.
    name_ = QStringLiteral("est04_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    {
        const auto admin = db::openPostgres(server());
        erpdb::execPostgres(*admin, "DROP DATABASE IF EXISTS " + name_.toUtf8() + " WITH (FORCE)");
        erpdb::execPostgres(*admin, "CREATE DATABASE " + name_.toUtf8());
    }
    connection_ = withDatabase(server(), name_);
    if (objects)
        erpdb::createPostgresDatabase(connection_, rolePassword);
}

ScratchDatabase::~ScratchDatabase()
{
    // An exception must not leave a destructor, as that would end the test program.
    try {
        const auto admin = db::openPostgres(server());
        erpdb::execPostgres(*admin, "DROP DATABASE IF EXISTS " + name_.toUtf8() + " WITH (FORCE)");
    } catch (...) { // the server goes with the suite anyway
    }
}

ScratchDatabase& sharedDatabase()
{
    static const std::unique_ptr<ScratchDatabase> shared = std::make_unique<ScratchDatabase>();
    return *shared;
}

void emptyTables(const QString& connection)
{
    const auto c = db::openPostgres(connection);
    // One TRUNCATE names all the tables, because PostgreSQL refuses to truncate a table alone
    // while another's foreign key refers to it.
    erpdb::execPostgres(
        *c, "DO $$ BEGIN EXECUTE (SELECT 'TRUNCATE ' || string_agg(format('%I.%I', schemaname, tablename), ', ') "
            "FROM pg_tables WHERE schemaname IN ('korvo', 'korvo_fis', 'korvo_mat', 'korvo_ven') "
            "AND tablename <> 'korvo_role'); END $$");
}

} // namespace testpg
