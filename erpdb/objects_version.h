#pragma once
// The version of the module's objects in an ERP database. A database records the version of the
// objects that made it (the table EST04_OBJECTS_VERSION); one made before versions were recorded
// is version 1, known by its objects. Every program of the module reads a database only when its
// objects are of this build's version: an older one is refused with the command that upgrades it
// (est04 upgrade-db), a newer one with the version this build knows up to.
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace erpdb {

// The version of the objects this build makes (erpdb/schema.sql, erpdb/pg_schema.sql) and reads.
// Every change to the objects raises it by one and adds the step that brings the objects of the
// version before up to it (erpdb/objects_upgrade.cpp).
inline constexpr int kObjectsVersion = 2;

// The version of the objects in the database on the connection, whose file or connection string
// is server (messages name it by shownDatabaseName): the recorded one, or 1 when none is recorded
// and the database holds the objects of version 1. platform::Error "NAME is not an ERP database (it
// has no table X)" when it holds neither, and when the record cannot be read. Reads the engine's
// catalogue first, so a missing object never fails a transaction the caller holds open.
int objectsVersion(db::Connection& connection, const QString& server);

// Throws platform::Error, saying what to do, unless the database holds the objects of this build's
// version (objectsVersion): for an older one olderObjectsRefusal (or, when nothing can be written
// through the connection, olderObjectsReadOnlyRefusal), for a newer one newerObjectsRefusal. Reads
// only.
void checkObjectsVersion(db::Connection& connection, const QString& server);

// True when the database on the connection takes no writes: a file opened read-only or that the
// process may not write, a server in recovery (a standby) or whose sessions are read-only.
bool takesNoWrites(db::Connection& connection);

// The refusals, each in the language of the catalogue installed when it is called, so that a
// window may show them in its own. shownName is shownDatabaseName(server).
//
// "NAME was made by an older version of EST04 (objects version N); run: est04 upgrade-db NAME".
QString olderObjectsRefusal(const QString& server, int version);
// The same for a database that takes no writes here, where upgrade-db cannot run: where to run it.
QString olderObjectsReadOnlyRefusal(const QString& server, int version, bool onServer);
// "NAME was made by a newer version (N); this EST04 knows up to M".
QString newerObjectsRefusal(const QString& shownName, int version, int known);
// The version table holds no valid version (no row, several, a value that is no version, or a
// version that had no such table): what it holds (held, already worded) and what to do.
QString damagedVersionRefusal(const QString& shownName, const QString& held, bool onServer);
// upgrade-db run by a login that does not own the module's objects on a server.
QString notOwnerRefusal(const QString& shownName, const QString& login, const QStringList& owners);

// How messages name a database: the file name, or the connection string with any password
// masked; "The database" when there is no name.
QString shownDatabaseName(const QString& server);

// name written for a POSIX shell: as it is when it holds only characters the shell takes
// literally, else in single quotes.
QString shellWord(const QString& name);

} // namespace erpdb
