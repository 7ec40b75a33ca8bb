#pragma once
// est04 upgrade-db: brings the module's objects in an ERP database up to this build's version
// (erpdb/objects_version.h) in place, keeping every row. One step per version, run in order inside
// one write transaction that also records the new version, so a failed or killed run leaves the
// database as it was; a database of this build's version is left untouched.
#include <functional>
#include <span>

#include <QString>

namespace db {
class Connection;
}

namespace erpdb {

// The step that brings the objects of version `from` to version from + 1, on each engine, in the
// engine's own SQL (several statements allowed). What it makes must equal what a new database of
// version from + 1 holds, down to the text the embedded engine keeps of each CREATE statement.
struct UpgradeStep {
    int from;
    const char* summary; // what it changes, for the line the upgrade prints
    const char* sqlite;
    const char* postgres;
};

// This build's steps, in order: from version 1 up to kObjectsVersion.
std::span<const UpgradeStep> upgradeSteps();

struct Upgrade {
    int from = 0; // the version the database held
    int to = 0;   // the version it holds now (from, when it was up to date)
};

// Receives one line per step once the step has run (inside the transaction, before the commit).
using UpgradeReport = std::function<void(const QString& line)>;

// Upgrades the database at server (a file, or a PostgreSQL connection string; on the server the
// login must own the objects) to kObjectsVersion. Throws platform::Error, nothing written, when it
// is no ERP database or a newer one, when it takes no writes here, when the login on a server is
// not the owner of the module's objects (notOwnerRefusal), and when a step fails (saying which,
// and that nothing was changed).
Upgrade upgradeDatabase(const QString& server, const UpgradeReport& report);

// The same on an open connection of the database at server, with the given steps up to target.
Upgrade upgradeObjects(db::Connection& connection, const QString& server, std::span<const UpgradeStep> steps,
                       int target, const UpgradeReport& report);

} // namespace erpdb
