#pragma once
// The file an embedded database is read from, for the writers that must never replace it.
#include <QString>

namespace db {

class Connection;

// The main database file of a connection to the embedded engine; empty for a server, or for a
// database that lives in memory.
QString databaseFile(const Connection& connection);
// The same for the database component under alias, when it is connected; empty otherwise.
QString databaseFile(const QString& alias);

} // namespace db
