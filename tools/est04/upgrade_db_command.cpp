// est04 upgrade-db: brings the module's objects in a database up to this build's version.
#include "command_args.h"
#include "commands.h"
#include "console.h"
#include "erpdb/objects_upgrade.h"
#include "erpdb/objects_version.h"
#include "language.h"

namespace est04 {

int upgradeDbCommand(const QStringList& args)
{
    const QString database = CommandArgs(args, {}).single(Text::tr("FILE"));
    const QString shown = erpdb::shownDatabaseName(database);
    const erpdb::Upgrade upgrade =
        erpdb::upgradeDatabase(database, [](const QString& line) { printOut(QStringLiteral("  ") + line + u'\n'); });
    // A step's line that cannot be written fails the upgrade, which then changes nothing; once
    // committed, the run succeeded whatever becomes of the last line.
    if (upgrade.to == upgrade.from)
        printConfirmation(Text::tr("%1 is up to date (objects version %2)\n").arg(shown, QString::number(upgrade.to)));
    else
        printConfirmation(Text::tr("Upgraded %1 from objects version %2 to %3\n")
                              .arg(shown, QString::number(upgrade.from), QString::number(upgrade.to)));
    return exitOk;
}

} // namespace est04
