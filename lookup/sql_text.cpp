/*
 * Wraps outside text for SQL by doubling the quote character, and trims or folds it one UTF-16
 * unit at a time, without locale rules.
 */
#include "lookup/sql_text.h"

namespace lookup {

namespace {

// Doubling happens as the copy runs: O'Brien with a single quote becomes 'O''Brien', and empty
// text becomes just the two quotes.
QString enclose(const QString& text, QChar quote)
{
    QString out;
    out.reserve(text.size() + 2);
    out += quote;
    for (QChar c : text) {
        out += c;
        if (c == quote)
            out += quote;
    }
    out += quote;
    return out;
}

bool isBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

} // namespace

QString quoteLiteral(const QString& text)
{
    return enclose(text, QLatin1Char('\''));
}

QString quoteIdentifier(const QString& name)
{
    return enclose(name, QLatin1Char('"'));
}

QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text.at(first)))
        ++first;
    // In text of blanks alone, first has already reached last, so this loop does not run and the
    // result is empty.
    while (last > first && isBlank(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

QString asciiUpper(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

QString asciiLower(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() - 'A' + 'a');
    return out;
}

} // namespace lookup
