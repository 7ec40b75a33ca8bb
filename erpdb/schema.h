#pragma once
// The ERP database's objects (tables, view, indexes) as one SQL script for the embedded engine.

namespace erpdb {

// The statements of erpdb/schema.sql, UTF-8, separated by semicolons.
const char* schemaSql();

} // namespace erpdb
