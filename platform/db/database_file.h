#pragma once
// The file an embedded database is read from, for the writers that must never replace it.
#include <QString>

namespace db {

class Connection;

// The main database file of a connection to the embedded engine; empty for a server, or for a
// database that lives in memory.
QString databaseFile(const Connection& connection);

} // namespace db
