#pragma once
// The arguments of one est04 command: options "--name value" or "--name=value", flags "--name",
// and positional arguments; "--" ends the options.
#include <map>

#include <QStringList>

#include "platform/errors.h"

namespace est04 {

// A wrong command line; main() prints it with the command's usage.
class UsageError : public platform::Error {
public:
    using platform::Error::Error;
};

class CommandArgs {
public:
    // valueOptions take a value, flags take none (names without "--"). Throws UsageError for an
    // unknown option, a missing value, or an option given twice.
    CommandArgs(const QStringList& args, const QStringList& valueOptions, const QStringList& flags = {});

    const QStringList& positional() const { return positional_; }
    // The one positional argument, named what in the message when it is missing or not alone.
    QString single(const QString& what) const;

    bool has(const QString& name) const { return values_.count(name) > 0; }
    QString value(const QString& name, const QString& fallback = {}) const;
    // The option read as a whole number within [min, max]; fallback when absent.
    qint64 integer(const QString& name, qint64 fallback, qint64 min, qint64 max) const;
    quint64 unsignedInteger(const QString& name, quint64 fallback) const;

private:
    QStringList positional_;
    std::map<QString, QString> values_;
};

} // namespace est04
