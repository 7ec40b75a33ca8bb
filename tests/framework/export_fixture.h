#pragma once
// A fresh database file with one table PRODUTO of the field types an export meets, adopted by
// the database component Data_Base as the host's connection would be, and a query over it with
// its field types declared: NOME text, PRECO fixed-point (Bcd), PESO floating point, QTD integer,
// VALIDADE date-time.
#include <memory>

#include <QTemporaryDir>

#include "platform/db/database.h"
#include "platform/db/query.h"

class ExportFixture {
public:
    ExportFixture();
    ~ExportFixture();

    // Runs raw engine SQL on the host's connection.
    void exec(const QString& sql);
    // The query over PRODUTO ordered by NOME, opened.
    db::Query& query();
    QString dir() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<db::Connection> host_;
    std::unique_ptr<db::Database> database_;
    std::unique_ptr<db::Query> query_;
};
