#pragma once
// A fresh ERP database file for a test, made from the schema, opened as the "host" would.
#include <memory>

#include <QString>
#include <QTemporaryDir>

#include "platform/db/connection.h"

struct sqlite3;

class TestDatabase {
public:
    TestDatabase();
    const QString& file() const { return file_; }
    db::Connection& connection() { return *connection_; }
    sqlite3* handle() const;
    // Runs raw engine SQL (fixtures), failing the test on error.
    void exec(const QString& sql);
    // Runs a statement and gives the first column of the first row as text.
    QString scalar(const QString& sql);

private:
    QTemporaryDir dir_;
    QString file_;
    std::unique_ptr<db::Connection> connection_;
};
