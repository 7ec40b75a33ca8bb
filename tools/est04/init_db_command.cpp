#include "command_args.h"
#include "commands.h"
#include "console.h"
#include "erpdb/create_database.h"
#include "erpdb/pg_database.h"
#include "erpdb/role_password.h"
#include "language.h"
#include "platform/db/drivers.h"
#include "platform/db/pg_dialect.h"

namespace est04 {

int initDbCommand(const QStringList& args)
{
    const QString file = CommandArgs(args, {}).single(Text::tr("FILE"));
    if (db::isPostgresServer(file)) {
        // The password is stored once the objects are made: a refused or failed run changes nothing.
        erpdb::makeOnServerWithRolePassword(
            [&](const QString& password) { erpdb::createPostgresDatabase(file, password); });
        printConfirmation(Text::tr("Created the ERP objects in %1\n").arg(db::pg::redactConnectionString(file)));
        return exitOk;
    }
    // Checked before the configuration is read, so a refused run changes nothing anywhere.
    erpdb::checkNewFile(file);
    erpdb::makeWithRolePassword(file, [&](const QString& password) { erpdb::createDatabase(file, password); });
    printConfirmation(Text::tr("Created the empty ERP database %1\n").arg(file));
    return exitOk;
}

} // namespace est04
