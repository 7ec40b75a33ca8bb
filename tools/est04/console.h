#pragma once
// Text to the terminal, UTF-8.
#include <QString>

namespace est04 {

void printOut(const QString& text);
// Writes "est04: " and the message, with a line break, to standard error.
void printError(const QString& message);

} // namespace est04
