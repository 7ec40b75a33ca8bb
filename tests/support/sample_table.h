#pragma once
// A fresh database file with one table T (ID, NAME, PRICE) of n rows, adopted by the database
// component Data_Base as the host's connection would be.
#include <memory>

#include <QTemporaryDir>

#include "platform/db/database.h"

class SampleTable {
public:
    explicit SampleTable(int rows);
    ~SampleTable();
    // Runs raw engine SQL on the host's connection.
    void exec(const QString& sql);
    // The first column of the first row of a statement, as text.
    QString scalar(const QString& sql);

private:
    QTemporaryDir dir_;
    std::unique_ptr<db::Connection> host_;
    std::unique_ptr<db::Database> database_;
};
