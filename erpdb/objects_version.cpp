/*
 * Finds out which version of the module's objects a database holds and words the refusals for the
 * versions that do not fit. objectsVersion() lists the tables and views in the engine's catalogue,
 * then either reads the version table or, where there is none, looks for the objects of version 1.
 * checkObjectsVersion() compares the result with kObjectsVersion and asks takesNoWrites() which
 * advice suits an older database. The functions ending in Refusal build text and leave the
 * throwing to their callers. Names are compared in upper case, with the schema on PostgreSQL and
 * without it on SQLite.
 */
#include "erpdb/objects_version.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

#include "platform/db/connection.h"
#include "platform/db/drivers.h"
#include "platform/db/pg_dialect.h"
#include "platform/db/value.h"
#include "platform/errors.h"

namespace erpdb {

namespace {

// The tables and the view of version 1 that tell an ERP database, in the dialect's names: those
// the stock-age report reads first, so that another program's file is refused naming what the
// report misses.
struct Version1Object {
    // Must be upper case with the schema before the dot, because the lookup in the catalogue's
    // names is exact.
    const char* name;
    // Only marked for translation here; objectsVersion() translates it when it words the error, in
    // the language installed by then.
    const char* kind;
};
// The order counts: objectsVersion() stops at the first object missing and names that one alone.
constexpr Version1Object kVersion1Objects[] = {
    {"KORVO_VEN.PARAM_REL_IDADE_ESTOQUE", QT_TRANSLATE_NOOP("erpdb", "table")},
    {"KORVO.V_POSICAO_ETIQUETA", QT_TRANSLATE_NOOP("erpdb", "view")},
    {"KORVO_VEN.LINHA", QT_TRANSLATE_NOOP("erpdb", "table")},
    {"KORVO_VEN.PRODUTO", QT_TRANSLATE_NOOP("erpdb", "table")},
    {"KORVO_FIS.EMPRESA", QT_TRANSLATE_NOOP("erpdb", "table")},
    {"KORVO_MAT.ALMOXARIFADO", QT_TRANSLATE_NOOP("erpdb", "table")},
    {"KORVO.ETIQUETA", QT_TRANSLATE_NOOP("erpdb", "table")},
    {"KORVO.USUARIO_EMPRESA", QT_TRANSLATE_NOOP("erpdb", "table")},
    {"KORVO_FIS.INCONSISTENCIA_PENDENTE", QT_TRANSLATE_NOOP("erpdb", "table")},
    {"KORVO_FIS.INCONSISTENCIA_CONTABILIZACAO", QT_TRANSLATE_NOOP("erpdb", "table")},
    {"KORVO.ERRO_MENSAGEM", QT_TRANSLATE_NOOP("erpdb", "table")},
    {"KORVO.KORVO_ROLE", QT_TRANSLATE_NOOP("erpdb", "table")},
};

// Its presence decides between a recorded version and version 1, so it does not belong in the list
// above.
constexpr char kVersionTable[] = "KORVO_ORA.EST04_OBJECTS_VERSION";

bool onServer(const db::Connection& connection)
{
    return connection.driverName() == QLatin1String(db::kPostgresDriver);
}

// The tables and views of the module's objects by the engine's catalogue, upper case: with their
// schema on the server, without on the embedded engine (which has none).
QSet<QString> catalogueNames(db::Connection& connection)
{
    const bool server = onServer(connection);
    // The relkind values are ordinary tables, views and partitioned tables; an index or a sequence
    // of the same name does not count. The schemas are compared in lower case, as PostgreSQL
    // stores unquoted names, and only the output is raised to upper case.
    const QString sql =
        server ? QStringLiteral("SELECT UPPER(n.nspname), UPPER(c.relname) FROM pg_catalog.pg_class c "
                                "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                "WHERE n.nspname IN ('korvo', 'korvo_fis', 'korvo_mat', 'korvo_ven', 'korvo_ora') "
                                "AND c.relkind IN ('r', 'v', 'p')")
               : QStringLiteral("SELECT UPPER(name) FROM sqlite_schema WHERE type IN ('table', 'view')");
    QSet<QString> names;
    const auto cursor = connection.query(sql, {});
    std::vector<db::Value> row;
    while (cursor->next(row))
        names.insert(server ? row.at(0).toString() + QLatin1Char('.') + row.at(1).toString() : row.at(0).toString());
    return names;
}

// A dialect name as the catalogue names it on this engine.
QString catalogueName(const db::Connection& connection, const char* name)
{
    const QString n = QString::fromLatin1(name);
    // KORVO_VEN.LINHA stays whole on the server and becomes LINHA on SQLite. For a name without a
    // dot indexOf gives -1, so mid(0) keeps all of it.
    return onServer(connection) ? n : n.mid(n.indexOf(QLatin1Char('.')) + 1);
}

// For messages, which leave the schema out on both engines; lookups go through catalogueName().
QString withoutSchema(const char* name)
{
    const QString n = QString::fromLatin1(name);
    return n.mid(n.indexOf(QLatin1Char('.')) + 1);
}

// The first version whose objects hold the version table, and the most its column holds.
constexpr int kFirstRecordedVersion = 2;
// recordedVersion() tests this itself, because SQLite takes NUMBER(6) as a type affinity and not
// as a limit on the value.
constexpr int kLastRecordableVersion = 999999;

// A value of the version table as a person would read it in a message.
QString heldValue(const db::Value& value)
{
    // The quotes set text apart from numbers: the text abc is shown as 'abc', the integer 7 as 7.
    switch (value.type()) {
    case db::Value::Type::Null: return QStringLiteral("NULL");
    case db::Value::Type::Integer:
    case db::Value::Type::Float: return value.toString();
    default: return QLatin1Char('\'') + value.toString() + QLatin1Char('\'');
    }
}

// Reads every row, not just the first, so that a table with several rows is refused instead of one
// of them being picked. Returns a version from 2 to 999999 and throws for anything else the table
// holds.
int recordedVersion(db::Connection& connection, const QString& shownName)
{
    const QString sql = onServer(connection) ? QStringLiteral("SELECT version FROM korvo_ora.est04_objects_version")
                                             : QStringLiteral("SELECT VERSION FROM EST04_OBJECTS_VERSION");
    const auto cursor = connection.query(sql, {});
    std::vector<db::Value> row;
    QStringList held;
    // Kept in 64 bits until the range is tested, so that a huge value cannot wrap into a valid
    // int.
    std::int64_t version = 0;
    bool valid = false;
    while (cursor->next(row)) {
        held.append(heldValue(row.at(0)));
        // Both variables describe the last row read, which is why they count only when held has
        // one entry.
        valid = row.at(0).type() == db::Value::Type::Integer;
        version = valid ? row.at(0).toInteger() : 0;
    }
    // A single integer 2 passes. A single 1, 0 or 1000000 does not, nor does a text, a NULL or a
    // second row, even one that repeats the first.
    if (held.size() == 1 && valid && version >= kFirstRecordedVersion && version <= kLastRecordableVersion)
        return int(version);
    // No version this build can take as the objects': neither an older nor a newer one, which
    // would send the user to upgrade-db or to another build, where it would be refused again.
    QString what;
    // The number of rows is looked at before the value, as held.first() needs at least one. Seven
    // rows are worded as "7 rows" with the first five values and then "...", which keeps the
    // message short.
    if (held.isEmpty())
        what = QCoreApplication::translate("erpdb", "no row");
    else if (held.size() > 1)
        what = QCoreApplication::translate("erpdb", "%1 rows (%2)")
                   .arg(QString::number(held.size()),
                        (held.size() > 5 ? held.mid(0, 5) + QStringList{QStringLiteral("...")} : held)
                            .join(QLatin1String(", ")));
    else if (valid && version >= 1 && version < kFirstRecordedVersion)
        what = QCoreApplication::translate("erpdb", "%1 (objects version %1 had no such table)").arg(held.first());
    else
        what = held.first();
    throw platform::Error(damagedVersionRefusal(shownName, what, onServer(connection)));
}

} // namespace

int objectsVersion(db::Connection& connection, const QString& server)
{
    const QString shownName = shownDatabaseName(server);
    const QSet<QString> names = catalogueNames(connection);
    // A version table settles the matter: if its content is damaged the error goes to the caller,
    // and the database is not taken for version 1.
    if (names.contains(catalogueName(connection, kVersionTable)))
        return recordedVersion(connection, shownName);
    for (const Version1Object& object : kVersion1Objects)
        if (!names.contains(catalogueName(connection, object.name)))
            throw platform::Error(
                QCoreApplication::translate("erpdb", "%1 is not an ERP database (it has no %2 %3)")
                    .arg(shownName, QCoreApplication::translate("erpdb", object.kind), withoutSchema(object.name)));
    // Reached only when there is no version table and each object of the list was found.
    return 1;
}

void checkObjectsVersion(db::Connection& connection, const QString& server)
{
    const int version = objectsVersion(connection, server);
    // Whether the database takes writes is asked only for an older one, since it changes nothing
    // but the advice; on a server it costs a query.
    if (version < kObjectsVersion)
        throw platform::Error(takesNoWrites(connection)
                                  ? olderObjectsReadOnlyRefusal(server, version, onServer(connection))
                                  : olderObjectsRefusal(server, version));
    if (version > kObjectsVersion)
        throw platform::Error(newerObjectsRefusal(shownDatabaseName(server), version, kObjectsVersion));
}

// On SQLite the connection itself knows; on a server the answer comes from a query, as it depends
// on the server's state and on the session.
bool takesNoWrites(db::Connection& connection)
{
    if (!onServer(connection))
        return connection.readOnly();
    // pg_is_in_recovery() is true on a standby. transaction_read_only is that of the current
    // transaction, so a read-only transaction the caller has open counts too.
    const auto cursor =
        connection.query(QStringLiteral("SELECT CASE WHEN pg_catalog.pg_is_in_recovery() OR "
                                        "pg_catalog.current_setting('transaction_read_only') = 'on' THEN 1 ELSE 0 END"),
                         {});
    std::vector<db::Value> row;
    return cursor->next(row) && row.at(0).toInteger() == 1;
}

namespace {

// The command that upgrades the database, ready to paste into a shell.
QString upgradeCommand(const QString& server)
{
    // Uses the shown name, so a password in a connection string stays masked in the message. A
    // file named my erp.db gives est04 upgrade-db 'my erp.db'; with no name a pattern of what to
    // type stands in, left unquoted.
    return QStringLiteral("est04 upgrade-db ")
           + (server.isEmpty() ? QCoreApplication::translate("erpdb", "FILE|postgresql://...")
                               : shellWord(shownDatabaseName(server)));
}

} // namespace

QString olderObjectsRefusal(const QString& server, int version)
{
    // One arg() call with all the texts fills the places in a single pass, so a file name that
    // itself contains %2 is not filled in again. Chained calls would do that.
    return QCoreApplication::translate("erpdb",
                                       "%1 was made by an older version of EST04 (objects version %2); run: %3")
        .arg(shownDatabaseName(server), QString::number(version), upgradeCommand(server));
}

// There is no connection here to ask, so the caller says which engine it is. The ways out differ:
// another server for a standby, file permissions for a file.
QString olderObjectsReadOnlyRefusal(const QString& server, int version, bool onServer)
{
    if (onServer)
        return QCoreApplication::translate(
                   "erpdb", "%1 was made by an older version of EST04 (objects version %2) and cannot be upgraded "
                            "here: this server takes no writes (a standby, or a database in read-only mode). Run "
                            "\"%3\" against the primary server, as the owner of the module's objects; a standby "
                            "follows it")
            .arg(shownDatabaseName(server), QString::number(version), upgradeCommand(server));
    return QCoreApplication::translate(
               "erpdb",
               "%1 was made by an older version of EST04 (objects version %2) and cannot be upgraded here: "
               "this user may not write the file or its folder. Have its owner or an administrator run \"%3\", or make "
               "the file and its folder writable for you first")
        .arg(shownDatabaseName(server), QString::number(version), upgradeCommand(server));
}

// The version known is a parameter because upgradeObjects() passes its own target, which need not
// be kObjectsVersion.
QString newerObjectsRefusal(const QString& shownName, int version, int known)
{
    return QCoreApplication::translate("erpdb", "%1 was made by a newer version (%2); this EST04 knows up to %3")
        .arg(shownName, QString::number(version), QString::number(known));
}

QString damagedVersionRefusal(const QString& shownName, const QString& held, bool onServer)
{
    // With its schema on the server, so that the repair works whatever the search_path of the
    // session that runs it.
    const QString table =
        onServer ? QStringLiteral("korvo_ora.est04_objects_version") : QStringLiteral("EST04_OBJECTS_VERSION");
    // Deletes before it inserts, so exactly one row is left whether the table held none or
    // several. Both %1 take the table name.
    const QString repair = QStringLiteral("DELETE FROM %1; INSERT INTO %1 (VERSION) VALUES (%2);")
                               .arg(table, QString::number(kObjectsVersion));
    return QCoreApplication::translate(
               "erpdb", "%1 is damaged: its table %2, which records the version of the module's objects, holds %3 "
                        "instead of one version from %4 to %5. Restore the database from a backup; or, when only "
                        "that table was changed and the objects are those of this EST04 (version %6), put its row "
                        "back: %7")
        .arg(shownName, withoutSchema(kVersionTable), held, QString::number(kFirstRecordedVersion),
             QString::number(kLastRecordableVersion), QString::number(kObjectsVersion), repair);
}

QString notOwnerRefusal(const QString& shownName, const QString& login, const QStringList& owners)
{
    // A single owner here is a login other than the one running the upgrade, so the message can
    // say whom to run it as. With several owners the login may be one of them, and no single login
    // would do.
    if (owners.size() == 1)
        return QCoreApplication::translate("erpdb", "%1 cannot be upgraded by the login %2: run it as %3, the owner "
                                                    "of the module's objects; nothing was changed")
            .arg(shownName, login, owners.first());
    return QCoreApplication::translate("erpdb", "%1 cannot be upgraded by the login %2: the module's objects belong to "
                                                "several logins (%3), and an upgrade needs them all of one owner; "
                                                "nothing was changed")
        .arg(shownName, login, owners.join(QLatin1String(", ")));
}

QString shownDatabaseName(const QString& server)
{
    // This text opens the messages, hence the capital letter.
    if (server.isEmpty())
        return QCoreApplication::translate("erpdb", "The database");
    return db::isPostgresServer(server) ? db::pg::redactConnectionString(server) : server;
}

QString shellWord(const QString& name)
{
    // Spaces, quotes, $, & and ? are not in the set, so a connection string with parameters after
    // a ? gets quoted. An empty name does not match either and comes out as two single quotes.
    static const QRegularExpression literal(QStringLiteral("^[A-Za-z0-9@%_+=:,./-]+$"));
    if (literal.match(name).hasMatch())
        return name;
    // Nothing can be escaped inside single quotes, so each quote in the name closes them, adds an
    // escaped one and opens them again: it's.db becomes 'it'\''s.db'.
    return QLatin1Char('\'') + QString(name).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

} // namespace erpdb
