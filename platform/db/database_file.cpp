/*
 * Asks SQLite for the path of a connection's main database.
 */
#include "platform/db/database_file.h"

#include <sqlite3.h>

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/file_name.h"

namespace db {

QString databaseFile(const Connection& connection)
{
    // The handle is an untyped pointer, so the driver name must be checked before the cast to
    // sqlite3.
    if (connection.driverName() != QLatin1String("SQLITE") || !connection.nativeHandle())
        return {};
    const char* file = sqlite3_db_filename(static_cast<sqlite3*>(connection.nativeHandle()), "main");
    return file ? platform::fileNameFromBytes(QByteArray(file)) : QString();
}

QString databaseFile(const QString& alias)
{
    Database* database = Database::find(alias);
    // connection() would open a database that is not connected.
    return database && database->connected() ? databaseFile(database->connection()) : QString();
}

} // namespace db
