/*
 * Picks the driver by the form of the server name when opening, and by the given driver name when
 * adopting.
 */
#include "platform/db/drivers.h"

#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace db {

std::unique_ptr<Connection> openConnection(const QString& server)
{
    return isPostgresServer(server) ? openPostgres(server) : openSqlite(server);
}

std::unique_ptr<Connection> adoptConnection(const QString& driver, void* nativeHandle)
{
    // Case is ignored, so "sqlite" matches too; an unmatched name throws instead of falling back
    // to a default.
    if (driver.compare(QLatin1String(kSqliteDriver), Qt::CaseInsensitive) == 0)
        return adoptSqlite(nativeHandle);
    if (driver.compare(QLatin1String(kPostgresDriver), Qt::CaseInsensitive) == 0)
        return adoptPostgres(nativeHandle);
    throw DbError(QStringLiteral("Unknown database driver: %1").arg(driver));
}

} // namespace db
