#pragma once
// Exceptions shared by every layer.
#include <stdexcept>
#include <string>

#include <QString>

namespace platform {

// Ends an event handler, or refuses a data-set operation, without any message.
// Whoever dispatches events drops it quietly; it never reaches the error window.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// An error with a message meant for the user (or the error window). Messages are written through
// QCoreApplication::translate: a program that installs catalogues (est04, from the locale) shows
// them in its user's language; the module installs none and shows them as written.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

// The text of any exception for the user: an Error's message, else what() (the module's
// exceptions carry UTF-8).
inline QString errorMessage(const std::exception& e)
{
    const auto* error = dynamic_cast<const Error*>(&e);
    return error ? error->message() : QString::fromUtf8(e.what());
}

// A message that another sentence follows, ended as a sentence: its full stop added when it has
// none ("...: Permission denied" + " Run ..." would read as one sentence).
inline QString endedSentence(const QString& message)
{
    const QString text = message.trimmed();
    if (text.isEmpty() || text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('!'))
        || text.endsWith(QLatin1Char('?')))
        return text;
    return text + QLatin1Char('.');
}

} // namespace platform
