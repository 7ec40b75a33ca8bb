/*
 * Keeps a list of the living database components, finds them by alias and manages the one
 * connection each may have. That connection comes from adopt or from open, and connection() calls
 * open on demand, so starting a transaction or executing a statement can itself connect. The
 * parameter list feeds open and is fixed while connected. Data sets are tracked through attach and
 * detach so that close can shut them before the connection goes.
 */
#include "platform/db/database.h"

#include <algorithm>

#include "platform/db/db_error.h"
#include "platform/db/drivers.h"
#include "platform/db/query.h"

namespace db {

namespace {
// The components by alias: the mechanism through which every query reaches its database.
std::vector<Database*>& registry()
{
    // Built on first use, so a component constructed during static initialisation already finds
    // the list ready.
    static std::vector<Database*> components;
    return components;
}
} // namespace

Database::Database(const QString& alias, QObject* parent) : QObject(parent), alias_(alias)
{
    registry().push_back(this);
}

Database::~Database()
{
    try {
        close();
    } catch (...) { // nothing may leave a destructor; closing a data set does not fail
    }
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

Database* Database::find(const QString& alias)
{
    // When two components share an alias, the one registered first is found.
    for (Database* d : registry())
        if (d->alias_.compare(alias, Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}

Database& Database::byAlias(const QString& alias)
{
    if (Database* d = find(alias))
        return *d;
    throw DbError(QStringLiteral("Unknown database: %1").arg(alias));
}

void Database::setParams(const QStringList& lines)
{
    if (connected())
        throw DbError(QStringLiteral("Cannot change the parameters of a connected database"));
    params_ = lines;
}

namespace {
// The parameter line for a name (case-insensitive), or null.
const QString* findParamLine(const QStringList& lines, const QString& name)
{
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The name ends at the first equals sign and is trimmed; lines without the sign are
        // skipped, and the first match wins.
        if (eq >= 0 && QStringView(line).left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return &line;
    }
    return nullptr;
}
} // namespace

bool Database::hasParam(const QString& name) const
{
    // Also true for a line with an empty value, which param cannot tell from a missing line.
    return findParamLine(params_, name) != nullptr;
}

QString Database::param(const QString& name) const
{
    const QString* line = findParamLine(params_, name);
    // Later equals signs stay in the value: SERVER NAME=host=a dbname=b gives host=a dbname=b. The
    // value is not trimmed.
    return line ? line->mid(line->indexOf(QLatin1Char('=')) + 1) : QString();
}

// The checks and the driver call come before any member changes, so a refused handle leaves the
// component as it was.
void Database::adopt(const QString& session, const QString& driver, void* nativeHandle)
{
    if (session.compare(sessionName(), Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("The connection handle belongs to another database session (%1)").arg(session));
    if (connected())
        throw DbError(QStringLiteral("The database is connected already; close it before adopting a handle"));
    connection_ = adoptConnection(driver, nativeHandle);
    ownsConnection_ = false;
}

void Database::close()
{
    // Data sets read through cursors of this connection, so they are closed while it still exists.
    closeDataSets();
    connection_.reset(); // an adopted handle is only forgotten; the host keeps it open
    ownsConnection_ = false;
}

void Database::open()
{
    if (connected())
        return;
    const QString server = param(QStringLiteral("SERVER NAME"));
    if (server.isEmpty())
        throw DbError(QStringLiteral("The database parameter SERVER NAME is missing"));
    // The connection is stored before afterConnect runs, so statements the callback issues through
    // connection() find it open and do not call open again.
    connection_ = openConnection(server);
    ownsConnection_ = true;
    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            // A session whose set-up failed (role, company) is not used: the next query retries.
            connection_.reset();
            ownsConnection_ = false;
            throw;
        }
    }
}

Connection& Database::connection()
{
    if (!connected())
        open();
    return *connection_;
}

void Database::startTransaction()
{
    connection().begin();
}

void Database::commit()
{
    connection().commit();
}

void Database::rollback()
{
    connection().rollback();
}

bool Database::inTransaction()
{
    // Testing connected() first keeps this question from opening a connection, which connection()
    // would do.
    return connected() && connection_->inTransaction();
}

void Database::closeDataSets()
{
    // The loop runs over a copy, so a close that leads to detach cannot invalidate its iterators.
    const std::vector<Query*> open = dataSets_;
    for (Query* q : open)
        q->close();
}

int Database::execute(const QString& sql, const Params& params)
{
    return connection().execute(sql, params);
}

void Database::attach(Query* q)
{
    // A data set is listed once, however often it attaches.
    if (std::find(dataSets_.begin(), dataSets_.end(), q) == dataSets_.end())
        dataSets_.push_back(q);
}

void Database::detach(Query* q)
{
    dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), q), dataSets_.end());
}

} // namespace db
