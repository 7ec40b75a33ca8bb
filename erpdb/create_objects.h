#pragma once
// Steps shared by every way of making a database file.
#include <QString>

namespace erpdb {

class NewDatabase;

// Throws platform::Error when the role password cannot be used.
void checkRolePassword(const QString& rolePassword);
// Runs the schema and stores the role's check data, inside the caller's transaction.
void createObjects(NewDatabase& db, const QString& rolePassword);

} // namespace erpdb
