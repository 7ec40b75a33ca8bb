// write_pg_setup FILE: writes what init-db does on a server beyond pg_schema.sql, as SQL for an
// administrator who makes the ERP's objects by hand: the engine's error messages, the role
// password row (from a psql variable) and the database's search path.
#include <cstdio>

#include <QFile>
#include <QString>

#include "erpdb/role_password.h"
#include "platform/db/drivers.h"
#include "platform/db/sqlite_error_messages.h"

namespace {

// Makes an SQL string literal by doubling each single quote: can't becomes 'can''t'. Backslashes
// stay as they are, which fits PostgreSQL's standard strings.
QString literal(const char* text)
{
    return QLatin1Char('\'') + QString::fromUtf8(text).replace(QLatin1Char('\''), QStringLiteral("''"))
           + QLatin1Char('\'');
}

// Mirrors what createPostgresObjects runs after the schema script, so a change to the rows or the
// search path there has to be made here too.
QString setupSql()
{
    QString sql =
        QStringLiteral("-- What est04 init-db runs on a PostgreSQL server after pg_schema.sql, for making the ERP's\n"
                       "-- objects by hand. Run both files in one transaction, in the (empty) database, with psql:\n"
                       "--   psql -v ON_ERROR_STOP=1 -v role_password=SECRET -1 -d korvo_erp \\\n"
                       "--        -f pg_schema.sql -f pg_setup.sql\n"
                       "-- SECRET is the password of the role KORVO_USER: give the same one to the module as\n"
                       "-- rolePassword in the [connection] group of ~/.config/korvo/est04.ini.\n\n"
                       "-- The messages the ERP shows for the database engine's errors.\n");
    int place = 0;
    // The two texts go into one arg call, which replaces %2 and %3 in a single pass. A message
    // that itself contains "%3" therefore stays as written; chained calls would substitute into
    // it.
    for (const db::KnownEngineError& known : db::knownEngineErrors())
        sql +=
            QStringLiteral("INSERT INTO KORVO_ORA.EST04_ENGINE_ERROR (PLACE, NEEDLE, MESSAGE) VALUES (%1, %2, %3);\n")
                .arg(++place)
                .arg(literal(known.needle), literal(known.message));
    // The subquery makes the salt once, so the stored column and the hash use the same value. A
    // UUID's 36 characters less 4 hyphens give 32 hex digits, the length randomSalt makes from 16
    // bytes. The hash is computed as in rolePasswordHash, so rolePasswordMatches accepts the row.
    // psql puts the variable in as a quoted literal.
    sql += QStringLiteral(
               "\n-- The role password, salted and hashed (SHA-256 of the salt followed by the password, in hex).\n"
               "INSERT INTO KORVO.KORVO_ROLE (ROLE_NAME, SALT, PASSWORD_HASH)\n"
               "SELECT '%1', s.salt, encode(sha256(convert_to(s.salt || :'role_password', 'UTF8')), 'hex')\n"
               "FROM (SELECT replace(gen_random_uuid()::text, '-', '') AS salt) s;\n\n"
               "-- Every later session of this database speaks the ERP's dialect.\n"
               "DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET search_path = %2', current_database()); END $$;\n")
               .arg(erpdb::roleName, QLatin1String(db::kPostgresSearchPath));
    return sql;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: write_pg_setup FILE\n", stderr);
        return 2;
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    const QByteArray sql = setupSql().toUtf8();
    // The flush is checked as well because QFile buffers: a full disk may show only there. The
    // file is truncated on opening, so a failed run can leave it incomplete.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(sql) != sql.size() || !out.flush()) {
        std::fprintf(stderr, "write_pg_setup: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
