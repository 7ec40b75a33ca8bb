#pragma once
// Building blocks for writing outside text into a statement: literals, quoted identifiers, and
// the trimming and case rules of the lookup dialogs.
#include <QString>

namespace lookup {

// An SQL character literal: the text in single quotes, each single quote inside written twice.
// Whatever the text holds, it stays one literal.
QString quoteLiteral(const QString& text);

// A quoted identifier: the name in double quotes, each double quote inside written twice.
// The statement then names exactly this column, whatever the name holds.
QString quoteIdentifier(const QString& name);

// Removes blanks and control characters (every character up to U+0020) from both ends.
QString trimBlanks(const QString& text);

// Only the letters a to z (A to Z) change; accented and other letters stay as typed.
QString asciiUpper(const QString& text);
QString asciiLower(const QString& text);

} // namespace lookup
