/*
 * Builds the whole help text from the command table and prints it in one piece. Each row gives a
 * line with the name and its translated usage, followed by its summary; a fixed section on written
 * files closes the text.
 */
#include "commands.h"
#include "console.h"
#include "language.h"

namespace est04 {

// Arguments are ignored: "est04 help rows" prints the full list too. main() also calls this
// directly for --help, with the catalogues already installed.
int helpCommand(const QStringList&)
{
    QString text = Text::tr("usage: est04 COMMAND [ARGUMENTS]\n       est04 --version\n\ncommands:\n");
    for (const Command& c : commands) {
        const QString usage = shownUsage(c.usage);
        // The separating space comes only with a usage text, so "help" has no trailing blank.
        text += QStringLiteral("  ") + QLatin1String(c.name) + (usage.isEmpty() ? QString() : QLatin1Char(' ') + usage)
                + QLatin1Char('\n');
        // Translated before it is split, so a translation may have a different number of lines
        // than the source text.
        for (const QString& line : Text::tr(c.summary).split(QLatin1Char('\n')))
            text += QStringLiteral("      ") + line + QLatin1Char('\n');
    }
    text +=
        Text::tr("\nfiles written (--out, and the FILE of init-db and demo-db):\n"
                 "  written under a temporary name beside the file (FILE.part-...) and given its name only once\n"
                 "  complete; a run that fails or is interrupted (Ctrl+C, Ctrl+\\, SIGTERM, SIGHUP) leaves what\n"
                 "  was there and removes its temporary; only a run killed outright (SIGKILL) can leave that\n"
                 "  temporary behind. A name too long for a temporary beside it gets a shortened one.\n"
                 "  Refused, leaving them untouched: the --db file itself (under any name or link), a folder,\n"
                 "  device, FIFO or socket, a read-only file, a folder that does not exist. A symbolic link is\n"
                 "  written through: the file it leads to is replaced, the link stays. A new or replaced file\n"
                 "  gets the mode the umask gives (0666 less the umask). init-db and demo-db never replace a file.\n");
    // Throws when standard output cannot take the text, so exitOk is returned only after a
    // complete write.
    printOut(text);
    return exitOk;
}

} // namespace est04
