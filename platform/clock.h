#pragma once
// The local clock. Everything that depends on "now" reads it here, so tests can replace it.
#include <functional>

#include <QDateTime>

namespace platform {

class Clock {
public:
    static QDateTime now() { return source() ? source()() : QDateTime::currentDateTime(); }
    // Test seam: a replacement clock; an empty function restores the real one.
    static void set(std::function<QDateTime()> replacement) { source() = std::move(replacement); }

private:
    static std::function<QDateTime()>& source()
    {
        static std::function<QDateTime()> replacement;
        return replacement;
    }
};

} // namespace platform
