#include "console.h"

#include <cstdio>

namespace est04 {

void printOut(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, std::size_t(utf8.size()), stdout);
    std::fflush(stdout);
}

void printError(const QString& message)
{
    const QByteArray utf8 = (QStringLiteral("est04: ") + message + QLatin1Char('\n')).toUtf8();
    std::fwrite(utf8.constData(), 1, std::size_t(utf8.size()), stderr);
    std::fflush(stderr);
}

} // namespace est04
