#pragma once
// The stock-age query as the benchmarks run it: the report window's default filters, the database
// open under the alias its statements use, and one run of the query read to its end.
#include <QString>

#include "platform/db/database.h"
#include "stock_age/filtros_relatorio.h"

namespace db {
class Query;
}

namespace bench {

// The report window's filters as it opens, with its six default brackets, in the given mode.
stock_age::FiltrosRelatorio defaultFilters(stock_age::TipoRelatorio type = stock_age::TipoRelatorio::IdadeEstoque);

// The database file open under the alias Data_Base for as long as the object lives. With a company,
// that company becomes the session's company, as the host leaves it (its logo heads the report).
class OpenDatabase {
public:
    explicit OpenDatabase(const QString& file, int sessionCompany = 0);

private:
    db::Database database_;
};

// Prepares, binds and opens the stock-age query in `q` and reads every row; returns how many.
int runReportQuery(db::Query& q, const stock_age::FiltrosRelatorio& filters);

} // namespace bench
