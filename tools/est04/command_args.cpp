/*
 * Sorts a command's arguments once, in the constructor, into positional texts and a map from
 * option name to value; the other methods only read those two. Wrong input surfaces as UsageError
 * in two stages: the constructor refuses bad options, and the readers refuse what depends on the
 * question asked, such as a missing positional argument or a text that is not a number.
 */
#include "command_args.h"
#include "language.h"

namespace est04 {

CommandArgs::CommandArgs(const QStringList& args, const QStringList& valueOptions, const QStringList& flags)
{
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // A single dash does not mark an option: "-5" is positional, and after "--" so is "--x".
        if (optionsEnded || !arg.startsWith(QLatin1String("--"))) {
            positional_.append(arg);
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString name = arg.mid(2);
        QString value;
        bool inlineValue = false;
        // Only the first "=" splits: "--out=a=b" gives the name out and the value "a=b". "--out="
        // is an inline empty value, so the next argument is not consumed.
        if (const qsizetype eq = name.indexOf(QLatin1Char('=')); eq >= 0) {
            value = name.mid(eq + 1);
            name.truncate(eq);
            inlineValue = true;
        }
        if (values_.count(name))
            throw UsageError(Text::tr("option --%1 is given more than once").arg(name));
        if (flags.contains(name)) {
            if (inlineValue)
                throw UsageError(Text::tr("option --%1 takes no value").arg(name));
        } else if (valueOptions.contains(name)) {
            if (!inlineValue) {
                if (i + 1 >= args.size())
                    throw UsageError(Text::tr("option --%1 needs a value").arg(name));
                // Taken as it stands, even when it begins with "--"; the increment keeps the loop
                // from reading it again.
                value = args.at(++i);
            }
        } else {
            throw UsageError(Text::tr("unknown option --%1").arg(name));
        }
        // A flag is stored with an empty value, since has() looks only for the key.
        values_[name] = value;
    }
}

QString CommandArgs::single(const QString& what) const
{
    if (positional_.isEmpty())
        throw UsageError(Text::tr("%1 is missing").arg(what));
    if (positional_.size() > 1)
        throw UsageError(Text::tr("unexpected argument \"%1\"").arg(positional_.at(1)));
    return positional_.first();
}

QString CommandArgs::value(const QString& name, const QString& fallback) const
{
    const auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
}

qint64 CommandArgs::integer(const QString& name, qint64 fallback, qint64 min, qint64 max) const
{
    // The fallback is returned without being held against min and max.
    if (!has(name))
        return fallback;
    bool ok = false;
    const qint64 n = value(name).toLongLong(&ok);
    if (!ok || n < min || n > max)
        throw UsageError(Text::tr("--%1 needs a whole number from %2 to %3, not \"%4\"")
                             .arg(name)
                             .arg(min)
                             .arg(max)
                             .arg(value(name)));
    return n;
}

quint64 CommandArgs::unsignedInteger(const QString& name, quint64 fallback) const
{
    if (!has(name))
        return fallback;
    bool ok = false;
    const quint64 n = value(name).toULongLong(&ok);
    if (!ok || value(name).startsWith(QLatin1Char('-')))
        throw UsageError(Text::tr("--%1 needs a whole number not below 0, not \"%2\"").arg(name, value(name)));
    return n;
}

} // namespace est04
