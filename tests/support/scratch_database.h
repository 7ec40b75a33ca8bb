#pragma once
// A fresh database file in a temporary folder, with the tables a test makes on it, adopted by the
// database component Data_Base as the host's connection would be.
#include <memory>

#include <QStringList>
#include <QTemporaryDir>

#include "platform/db/database.h"

class ScratchDatabase {
public:
    // Makes `fileName` in a new temporary folder and runs each of `setup` on it before Data_Base
    // adopts the connection.
    ScratchDatabase(const QString& fileName, const QStringList& setup);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    // Runs raw engine SQL on the host's connection.
    void exec(const QString& sql);
    // The first column of the first row of a statement, as text.
    QString scalar(const QString& sql);
    QString dir() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<db::Connection> host_;
    std::unique_ptr<db::Database> database_;
};
