#pragma once
// The database component: reached by its alias, it either adopts a connection handle the host
// passes (never closing it) or opens a connection of its own from its parameter list.
#include <functional>
#include <memory>
#include <vector>

#include <QObject>
#include <QStringList>

#include "platform/db/connection.h"

namespace db {

class Query;

class Database : public QObject {
    Q_OBJECT
public:
    explicit Database(const QString& alias, QObject* parent = nullptr);
    ~Database() override;

    // The component registered under alias, matched without regard to case.
    static Database* find(const QString& alias);
    static Database& byAlias(const QString& alias); // throws DbError when none

    QString alias() const { return alias_; }
    QString sessionName() const { return QStringLiteral("Default"); }

    // Parameter list, one "NAME=value" line each. May only change while not connected.
    QStringList params() const { return params_; }
    void setParams(const QStringList& lines);
    QString param(const QString& name) const; // case-insensitive; empty when missing
    bool hasParam(const QString& name) const;

    // Runs after a connection of its own has been opened (not after adopting a handle).
    std::function<void(Database&)> afterConnect;

    // Adopts a connection the host owns. session must be this component's session and driver
    // one this build knows ("SQLITE", "POSTGRESQL"); otherwise DbError.
    void adopt(const QString& session, const QString& driver, void* nativeHandle);
    // Closes every data set on the component and forgets the adopted handle, or closes the
    // connection of its own.
    void close();
    // Opens a connection of its own from the parameter list (SERVER NAME is the database file,
    // or a PostgreSQL connection string) and runs afterConnect.
    void open();
    bool connected() const { return connection_ != nullptr; }
    bool adopted() const { return connected() && !ownsConnection_; }

    // The live connection; a connection of its own is opened when there is none.
    Connection& connection();

    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction();

    void closeDataSets();
    const std::vector<Query*>& dataSets() const { return dataSets_; }

    // Shortcuts for a statement run once.
    int execute(const QString& sql, const Params& params = {});

private:
    friend class Query;
    void attach(Query* q);
    void detach(Query* q);

    QString alias_;
    QStringList params_;
    std::unique_ptr<Connection> connection_;
    bool ownsConnection_ = false;
    std::vector<Query*> dataSets_;
};

// Opens a connection of its own to the embedded engine on a database file (which must exist).
std::unique_ptr<Connection> openSqlite(const QString& file);
// Wraps a native handle the caller keeps owning.
std::unique_ptr<Connection> adoptSqlite(void* nativeHandle);

} // namespace db
