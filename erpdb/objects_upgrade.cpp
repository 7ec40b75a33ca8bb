#include "erpdb/objects_upgrade.h"

#include <QCoreApplication>

#include <iterator>

#include <sqlite3.h>

#include "erpdb/objects_version.h"
#include "platform/db/db_error.h"
#include "platform/db/drivers.h"
#include "platform/db/sqlite_handle.h"
#include "platform/db/transaction.h"
#include "platform/errors.h"

namespace erpdb {

namespace {

// Each step's texts are those of erpdb/schema.sql and erpdb/pg_schema.sql for what it makes.
constexpr UpgradeStep kSteps[] = {
    {1, QT_TRANSLATE_NOOP("erpdb", "records the version of the objects (table EST04_OBJECTS_VERSION)"),
     R"sql(CREATE TABLE EST04_OBJECTS_VERSION (
  VERSION NUMBER(6) NOT NULL
);)sql",
     R"sql(CREATE TABLE korvo_ora.est04_objects_version (
  version integer NOT NULL
);)sql"},
};
static_assert(std::size(kSteps) == std::size_t(kObjectsVersion - 1), "one upgrade step per objects version");

bool onServer(const db::Connection& connection)
{
    return connection.driverName() == QLatin1String(db::kPostgresDriver);
}

void run(db::Connection& connection, const QByteArray& sql)
{
    if (onServer(connection))
        db::execPostgresNative(connection, sql, QString::fromUtf8(sql.left(200)));
    else
        db::sqlite::exec(static_cast<sqlite3*>(connection.nativeHandle()), sql.constData());
}

void recordVersion(db::Connection& connection, int version)
{
    const QByteArray table = onServer(connection) ? "korvo_ora.est04_objects_version" : "EST04_OBJECTS_VERSION";
    run(connection,
        "DELETE FROM " + table + "; INSERT INTO " + table + " (VERSION) VALUES (" + QByteArray::number(version) + ")");
}

// On a server, throws notOwnerRefusal unless the login owns every schema, relation and routine
// of the module: what an upgrade makes belongs to the login that runs it, and a table of another
// login's would lock the owner out of the objects (and of every later upgrade).
void checkOwner(db::Connection& connection, const QString& shownName)
{
    if (!onServer(connection))
        return;
    const auto cursor = connection.query(QStringLiteral(R"sql(
WITH s AS (SELECT oid, nspowner FROM pg_catalog.pg_namespace
            WHERE nspname IN ('korvo', 'korvo_fis', 'korvo_mat', 'korvo_ven', 'korvo_ora')),
o AS (SELECT nspowner AS owner FROM s
      UNION SELECT c.relowner FROM pg_catalog.pg_class c JOIN s ON s.oid = c.relnamespace
      UNION SELECT p.proowner FROM pg_catalog.pg_proc p JOIN s ON s.oid = p.pronamespace)
SELECT pg_catalog.pg_get_userbyid(o.owner), CURRENT_USER FROM o ORDER BY 1)sql"),
                                         {});
    std::vector<db::Value> row;
    QStringList owners;
    QString login;
    while (cursor->next(row)) {
        owners.append(row.at(0).toString());
        login = row.at(1).toString();
    }
    if (owners != QStringList{login})
        throw platform::Error(notOwnerRefusal(shownName, login, owners));
}

const UpgradeStep* stepFrom(std::span<const UpgradeStep> steps, int version)
{
    for (const UpgradeStep& s : steps)
        if (s.from == version)
            return &s;
    return nullptr;
}

} // namespace

std::span<const UpgradeStep> upgradeSteps()
{
    return kSteps;
}

Upgrade upgradeObjects(db::Connection& connection, const QString& server, std::span<const UpgradeStep> steps,
                       int target, const UpgradeReport& report)
{
    const QString shown = shownDatabaseName(server);
    // Up to date: nothing to write, so a database that cannot be written to (a backup, a
    // read-only file) says so too.
    const int version = objectsVersion(connection, server);
    if (version == target)
        return {version, version};
    if (version > target)
        throw platform::Error(newerObjectsRefusal(shown, version, target));
    // Refused before anything is written, saying where the upgrade can run.
    if (takesNoWrites(connection))
        throw platform::Error(olderObjectsReadOnlyRefusal(server, version, onServer(connection)));
    checkOwner(connection, shown);
    // Taken for writing at once: a second upgrade, or a desk seeding the brackets, waits for this
    // one and then reads the version it left.
    db::Transaction transaction(connection, db::Transaction::Kind::Write);
    Upgrade upgrade;
    const UpgradeStep* step = nullptr;
    try {
        upgrade.from = upgrade.to = objectsVersion(connection, server);
        if (upgrade.from > target)
            throw platform::Error(newerObjectsRefusal(shown, upgrade.from, target));
        for (int version = upgrade.from; version < target; ++version) {
            step = stepFrom(steps, version);
            if (!step)
                throw platform::Error(
                    QCoreApplication::translate("erpdb", "this EST04 has no step from objects version %1")
                        .arg(version));
            run(connection, onServer(connection) ? step->postgres : step->sqlite);
            upgrade.to = version + 1;
            if (report)
                report(QStringLiteral("%1 -> %2: %3")
                           .arg(QString::number(version), QString::number(version + 1),
                                QCoreApplication::translate("erpdb", step->summary)));
        }
        step = nullptr;
        if (upgrade.to != upgrade.from)
            recordVersion(connection, upgrade.to);
        transaction.commit();
    } catch (const std::exception& e) {
        // The guard undoes everything on the way out.
        if (!step)
            throw;
        throw platform::Error(
            QCoreApplication::translate("erpdb", "upgrading %1 failed at the step %2 -> %3 (%4): %5; the database was "
                                                 "left as it was (objects version %6)")
                .arg(shown, QString::number(step->from), QString::number(step->from + 1),
                     QCoreApplication::translate("erpdb", step->summary), platform::errorMessage(e),
                     QString::number(upgrade.from)));
    }
    return upgrade;
}

Upgrade upgradeDatabase(const QString& server, const UpgradeReport& report)
{
    const std::unique_ptr<db::Connection> connection = db::openConnection(server);
    return upgradeObjects(*connection, server, upgradeSteps(), kObjectsVersion, report);
}

} // namespace erpdb
