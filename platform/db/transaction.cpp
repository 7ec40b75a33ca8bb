#include "platform/db/transaction.h"

#include "platform/db/connection.h"

namespace db {

namespace {
const QString kSavepoint = QStringLiteral("est04_savepoint");
}

Transaction::Transaction(Connection& connection, Kind kind) : connection_(connection)
{
    if (kind == Kind::Write && !connection_.inTransaction()) {
        connection_.beginWrite();
    } else {
        connection_.savepoint(kSavepoint);
        savepoint_ = true;
    }
    open_ = true;
}

Transaction::~Transaction()
{
    // A transaction the engine rolled back itself holds no savepoint any more: undoing it again
    // would only fail and hide the engine's own error.
    if (!open_ || !connection_.inTransaction())
        return;
    try {
        if (savepoint_)
            connection_.rollbackToSavepoint(kSavepoint);
        else
            connection_.rollback();
    } catch (...) { // the error in flight is the one that counts
    }
}

void Transaction::commit()
{
    if (!open_)
        return;
    if (connection_.inTransaction()) {
        if (savepoint_)
            connection_.releaseSavepoint(kSavepoint);
        else
            connection_.commit(); // a commit that fails leaves it open for the destructor to undo
    }
    open_ = false;
}

} // namespace db
