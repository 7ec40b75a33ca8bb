#include "commands.h"
#include "console.h"

namespace est04 {

int helpCommand(const QStringList&)
{
    QString text = QStringLiteral("usage: est04 COMMAND [ARGUMENTS]\n\ncommands:\n");
    for (const Command& c : commands) {
        const QString usage = QString::fromUtf8(c.usage);
        text += QStringLiteral("  ") + QLatin1String(c.name) + (usage.isEmpty() ? QString() : QLatin1Char(' ') + usage)
                + QLatin1Char('\n');
        for (const QString& line : QString::fromUtf8(c.summary).split(QLatin1Char('\n')))
            text += QStringLiteral("      ") + line + QLatin1Char('\n');
    }
    printOut(text);
    return exitOk;
}

} // namespace est04
