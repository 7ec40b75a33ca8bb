#pragma once
// Making an empty ERP database file for the embedded engine.
#include <QString>

namespace erpdb {

// Creates file with every object of the ERP database (tables, view, indexes), in one
// transaction, and the check data of rolePassword for the role KORVO_USER. Refuses a file that
// exists already, leaving it untouched, and an empty password (platform::Error). On any failure
// the half-made file is removed and the error is thrown (platform::Error or db::DbError).
void createDatabase(const QString& file, const QString& rolePassword);

// Throws platform::Error, saying that it stays untouched, when file exists already.
void checkNewFile(const QString& file);

} // namespace erpdb
