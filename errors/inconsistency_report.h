#pragma once
// The printed list of accounting inconsistencies (A4 portrait): title, company and period lines
// and column headings on every page, one detail per inconsistency with its whole description
// wrapped at word boundaries, and the system's footer with the printing date and page number.
#include <memory>

namespace db {
class Query;
}
namespace report {
class Report;
}

namespace errors {

// The report over `inconsistencies` (which stays the caller's). Its labels pplbEmpresa and
// pplbPeriodo take the company and period lines.
std::unique_ptr<report::Report> inconsistencyReport(db::Query& inconsistencies);

} // namespace errors
