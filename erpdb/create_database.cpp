/*
 * Makes a new database file in one transaction: the schema and the role's row are written between
 * begin and commit, so neither is committed without the other.
 */
#include "erpdb/create_database.h"

#include <QCoreApplication>

#include "erpdb/create_objects.h"
#include "erpdb/new_database.h"
#include "platform/file_name.h"
#include "platform/errors.h"

namespace erpdb {

void checkNewFile(const QString& file)
{
    if (file.isEmpty())
        throw platform::Error(QCoreApplication::translate("erpdb", "No database file given."));
    if (platform::fileExists(file, true))
        throw platform::Error(
            QCoreApplication::translate("erpdb", "\"%1\" already exists; a new database is only made where no file "
                                                 "exists, so it was left untouched.")
                .arg(file));
}

void createDatabase(const QString& file, const QString& rolePassword)
{
    // Comes before NewDatabase is constructed, so a refused password stops the work before the
    // file is dealt with.
    checkRolePassword(rolePassword);
    NewDatabase db(file);
    db.begin();
    createObjects(db, rolePassword);
    db.commit();
}

} // namespace erpdb
