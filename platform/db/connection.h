#pragma once
// The driver interface: one open connection to a database engine that speaks the ERP's SQL
// dialect (the driver translates what its engine lacks).
#include <functional>
#include <memory>
#include <vector>

#include <QString>

#include "platform/db/value.h"

namespace db {

// A bound parameter. The name is written without the colon and matches without regard to case.
struct Param {
    QString name;
    Value value;
};
using Params = std::vector<Param>;

struct ColumnInfo {
    QString name;
    QString declaredType; // the column's declared type in the schema, upper case; empty for expressions
};

// Rows of one statement, read forwards one at a time.
class Cursor {
public:
    virtual ~Cursor() = default;
    virtual const std::vector<ColumnInfo>& columns() const = 0;
    // Reads the next row into row; false when there is none.
    virtual bool next(std::vector<Value>& row) = 0;
};

class Connection {
public:
    virtual ~Connection() = default;
    virtual QString driverName() const = 0;
    // Runs a statement of the ERP's dialect (a query, a change, or an anonymous block) and
    // returns its rows; a statement without rows gives a cursor without columns.
    // Every name the statement binds must be in params (else DbError "not all variables bound").
    virtual std::unique_ptr<Cursor> query(const QString& sql, const Params& params) = 0;
    // Runs a statement and reads nothing back; returns the rows changed.
    virtual int execute(const QString& sql, const Params& params) = 0;

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    // Begins a transaction that holds the right to write from its first statement on, so that a
    // second writer waits until it ends instead of reading what this one is about to change.
    virtual void beginWrite() { begin(); }
    // Savepoints inside the open transaction (or starting one). Rolling back to a savepoint also
    // releases it.
    virtual void savepoint(const QString& name) { execute(QStringLiteral("SAVEPOINT ") + name, {}); }
    virtual void releaseSavepoint(const QString& name) { execute(QStringLiteral("RELEASE SAVEPOINT ") + name, {}); }
    virtual void rollbackToSavepoint(const QString& name)
    {
        execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name, {});
        releaseSavepoint(name);
    }
    // True when nothing can be written through this connection (a file opened read-only, or
    // one the process may not write).
    virtual bool readOnly() const { return false; }

    virtual void* nativeHandle() const = 0;

    // Called every so often while a statement runs, so that a long one can keep the windows
    // painted; it must not use the connection. Empty: none. A driver without the means ignores it.
    virtual void setProgressHandler(std::function<void()> handler) { (void)handler; }
};

} // namespace db
