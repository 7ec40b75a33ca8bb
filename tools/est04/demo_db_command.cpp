/*
 * Builds a demo database, in a new file or on a PostgreSQL server, from the sizes and the seed
 * given as options. All arguments are read and checked first; then the chosen maker runs the
 * creating function with the role's password, and the confirmation repeats the values used, so the
 * same data can be asked for again.
 */
#include <QElapsedTimer>

#include "command_args.h"
#include "commands.h"
#include "console.h"
#include "erpdb/create_database.h"
#include "erpdb/demo_database.h"
#include "erpdb/role_password.h"
#include "language.h"
#include "platform/db/drivers.h"
#include "platform/db/pg_dialect.h"

namespace est04 {

int demoDbCommand(const QStringList& args)
{
    const CommandArgs a(args, {QStringLiteral("labels"), QStringLiteral("shipped"), QStringLiteral("seed")});
    const QString file = a.single(Text::tr("FILE"));
    constexpr qint64 most = 500'000'000;
    erpdb::DemoOptions options;
    options.inStock = a.integer(QStringLiteral("labels"), options.inStock, 0, most);
    // Has to follow the line that reads labels, because its default depends on it: "--labels 1000"
    // alone gives 4000 shipped.
    options.shipped = a.integer(QStringLiteral("shipped"), 4 * options.inStock, 0, most);
    options.seed = a.unsignedInteger(QStringLiteral("seed"), options.seed);
    const bool server = db::isPostgresServer(file);
    // Checked before the configuration is read, so a refused run changes nothing anywhere.
    if (!server)
        erpdb::checkNewFile(file);

    QElapsedTimer timer;
    timer.start();
    if (server)
        erpdb::makeOnServerWithRolePassword(
            [&](const QString& password) { erpdb::createDemoPostgres(file, password, options); });
    else
        erpdb::makeWithRolePassword(
            file, [&](const QString& password) { erpdb::createDemoDatabase(file, password, options); });
    // A connection string is redacted before it is shown. All values go in with one arg() call, so
    // a "%2" inside a file name is left alone; 12345 ms is shown as 12.3.
    printConfirmation(Text::tr("Created the demo ERP database %1: %2 labels in stock, %3 shipped (seed %4, %5 s)\n")
                          .arg(server ? db::pg::redactConnectionString(file) : file, QString::number(options.inStock),
                               QString::number(options.shipped), QString::number(options.seed),
                               QString::number(double(timer.elapsed()) / 1000.0, 'f', 1)));
    return exitOk;
}

} // namespace est04
