/*
 * Holds the password check and the filling step for a new database; the caller checks first, then
 * calls createObjects between its own begin and commit.
 */
#include "erpdb/create_objects.h"

#include <QCoreApplication>

#include "erpdb/new_database.h"
#include "erpdb/role_password.h"
#include "erpdb/schema.h"
#include "platform/errors.h"

namespace erpdb {

void checkRolePassword(const QString& rolePassword)
{
    if (rolePassword.isEmpty())
        throw platform::Error(QCoreApplication::translate("erpdb", "The database role password must not be empty."));
}

void createObjects(NewDatabase& db, const QString& rolePassword)
{
    // The schema must run first: the insert below needs its KORVO_ROLE table.
    db.exec(schemaSql());
    const RoleHash h = hashRolePassword(rolePassword);
    NewDatabase::Statement role(db, "INSERT INTO KORVO_ROLE (ROLE_NAME, SALT, PASSWORD_HASH) VALUES (?, ?, ?)");
    role.bind(1, QString(roleName));
    role.bind(2, h.salt);
    role.bind(3, h.hash);
    role.run();
}

} // namespace erpdb
