#pragma once
// A fresh database file with one table PRODUTO of the field types an export meets, adopted by
// the database component Data_Base as the host's connection would be, and a query over it with
// its field types declared: NOME text, PRECO fixed-point (Bcd), PESO floating point, QTD integer,
// VALIDADE date-time.
#include <memory>

#include "platform/db/query.h"
#include "support/scratch_database.h"

class ExportFixture : public ScratchDatabase {
public:
    ExportFixture();

    // The query over PRODUTO ordered by NOME, opened.
    db::Query& query();

private:
    std::unique_ptr<db::Query> query_; // goes before the database it reads
};
