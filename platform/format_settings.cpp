/*
 * Turns dates, times and numbers into text by a set of formats and separators that can be taken
 * from a locale. fromLocale rewrites Qt's date and time formats into the ERP's letters, with "/"
 * and ":" marking where a separator goes, and interpretDateTime later puts the stored separators
 * back at those marks. A format and its separator therefore belong together, and changing the
 * separator alone changes the text. The public formatting methods read the object they are called
 * on, while instance() hands out one changeable set shared by the process.
 */
#include "platform/format_settings.h"

#include <cmath>

#include "platform/decimal_digits.h"

namespace platform {

namespace {

// Keeps the first UTF-16 unit of a longer text, since the settings hold a single QChar.
QChar firstChar(const QString& text, QChar fallback)
{
    return text.isEmpty() ? fallback : text.at(0);
}

// A date or time format of Qt's letters in the ERP's letters, its separator written as `slot`
// ("/" or ":") and stored in `separator`. Day-period markers are dropped: the ERP's formats
// here run on the 24-hour clock.
QString erpFormat(const QString& qtFormat, QChar slot, QChar& separator)
{
    QString out;
    // The first character outside quotes that is neither a letter nor a space becomes the
    // separator, and only its repeats turn into slot: dd.MM.yyyy gives dd/mm/yyyy with "." stored.
    // A different mark further on stays as it is. Without such a mark, separator keeps the value
    // it came with.
    bool separatorSeen = false;
    for (qsizetype i = 0; i < qtFormat.size(); ++i) {
        const QChar c = qtFormat.at(i);
        if (c == QLatin1Char('\'')) {
            const qsizetype end = qtFormat.indexOf(c, i + 1);
            // An unclosed quote takes in the rest of the format. The loop's own ++i then steps
            // over the closing quote.
            const qsizetype stop = end < 0 ? qtFormat.size() : end;
            out += QLatin1Char('"') + qtFormat.mid(i + 1, stop - i - 1) + QLatin1Char('"');
            i = stop;
            continue;
        }
        switch (c.unicode()) {
        case 'd':
        case 'y':
        case 'h':
        case 's':
        case 'z': out += c; break;
        case 'H': out += QLatin1Char('h'); break;
        case 'M': out += QLatin1Char('m'); break;
        // Qt tells month from minute by case, which interpretDateTime ignores, so minutes need
        // their own letter: HH:mm:ss becomes hh:nn:ss.
        case 'm': out += QLatin1Char('n'); break;
        case 'a':
        case 'A':
        case 'p':
        case 'P':
        case 't': break;
        default:
            if (c.isLetter()) {
                out += c;
            } else if (!c.isSpace() && (!separatorSeen || c == separator)) {
                separatorSeen = true;
                separator = c;
                out += slot;
            } else {
                out += c;
            }
        }
    }
    // A dropped day period can leave its space behind, as in "h:mm AP".
    return out.trimmed();
}

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// Fixed-point text: 20 significant digits first, then rounded to `decimals` places with halves
// away from zero. `group` is the thousands separator, or null for none.
QString fixedText(long double value, int decimals, QChar decimalSeparator, QChar group)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const DecimalDigits digits = DecimalDigits::round(value, 20, decimals);
    const std::string integer = digits.integer.empty() ? std::string("0") : digits.integer;

    QString out;
    if (value < 0)
        out += QLatin1Char('-');
    // A group starts where the digits left are a multiple of three: 1234567 breaks before the 2
    // and the 5. The i > 0 test keeps 123456 from starting with a separator.
    for (size_t i = 0; i < integer.size(); ++i) {
        if (!group.isNull() && i > 0 && (integer.size() - i) % 3 == 0)
            out += group;
        out += QLatin1Char(integer[i]);
    }
    if (!digits.fraction.empty()) {
        out += decimalSeparator;
        out += QLatin1String(digits.fraction.data(), qsizetype(digits.fraction.size()));
    }
    return out;
}

} // namespace

FormatSettings FormatSettings::fromLocale(const QLocale& locale)
{
    FormatSettings s;
    // A machine without regional settings (the C or POSIX locale) keeps the module's own.
    if (locale.language() == QLocale::C)
        return s;
    // An empty text from the locale leaves the default in place.
    s.decimalSeparator = firstChar(locale.decimalPoint(), s.decimalSeparator);
    s.thousandSeparator = firstChar(locale.groupSeparator(), s.thousandSeparator);
    s.shortDateFormat = erpFormat(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('/'), s.dateSeparator);
    // Cutting at the first space drops a day period or time zone that follows the time: "h:mm:ss
    // AP t" gives h:nn:ss.
    s.longTimeFormat = erpFormat(locale.timeFormat(QLocale::LongFormat).section(QLatin1Char(' '), 0, 0),
                                 QLatin1Char(':'), s.timeSeparator);
    return s;
}

FormatSettings& FormatSettings::instance()
{
    // Built once, on first use; later changes made through the reference are seen by all callers.
    static FormatSettings settings = fromLocale();
    return settings;
}

namespace {

// Declared ahead because it and shortDateTime call each other.
QString interpretDateTime(const FormatSettings& settings, const QString& format, const QDateTime& value, bool nested);

// The short date and, unless at midnight, the long time. Inside them a "c" is plain text, so a
// format that names itself cannot recurse without end.
QString shortDateTime(const FormatSettings& settings, const QDateTime& value, bool nested)
{
    QString out = interpretDateTime(settings, settings.shortDateFormat, value, nested);
    // One millisecond past midnight is enough to bring the time in.
    if (value.time().msecsSinceStartOfDay() != 0)
        out += QLatin1Char(' ') + interpretDateTime(settings, settings.longTimeFormat, value, nested);
    return out;
}

QString interpretDateTime(const FormatSettings& settings, const QString& format, const QDateTime& value, bool nested)
{
    const QChar dateSeparator = settings.dateSeparator;
    const QChar timeSeparator = settings.timeSeparator;
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    // Makes "m" mean minutes after an hour: at 09:05 in March, hh:mm gives 09:05 but dd/mm ends in
    // 03. Separators and quoted text leave it set; a day, month, year, minute or second clears it.
    bool afterHour = false;
    qsizetype i = 0;
    // Counts a run regardless of case, so "Mm" is one field of two. It is at least 1 at the
    // current character, which keeps the loop moving.
    const auto runOf = [&](QChar letter) {
        qsizetype n = 0;
        while (i + n < format.size() && format.at(i + n).toLower() == letter)
            ++n;
        return n;
    };
    while (i < format.size()) {
        const QChar c = format.at(i);
        const QChar letter = c.toLower();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? format.size() : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const qsizetype n = runOf(letter);
        switch (letter.unicode()) {
        case 'd':
            out += n >= 2 ? twoDigits(date.day()) : QString::number(date.day());
            afterHour = false;
            break;
        case 'm': {
            const int v = afterHour ? time.minute() : date.month();
            out += n >= 2 ? twoDigits(v) : QString::number(v);
            afterHour = false;
            break;
        }
        case 'y':
            // For 2005, "yy" gives 05, and three or more letters give 2005.
            out += n <= 2 ? twoDigits(date.year() % 100) : QString::number(date.year());
            afterHour = false;
            break;
        case 'h':
        case 'n':
        case 's': {
            const int v = letter == QLatin1Char('h')   ? time.hour()
                          : letter == QLatin1Char('n') ? time.minute()
                                                       : time.second();
            out += n >= 2 ? twoDigits(v) : QString::number(v);
            afterHour = letter == QLatin1Char('h');
            break;
        }
        case 'c':
            // Each "c" on its own: the short date and, unless at midnight, the long time.
            out += nested ? QString(c) : shortDateTime(settings, value, true);
            i += 1;
            continue;
        case 'z':
            out +=
                n >= 3 ? QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0')) : QString::number(time.msec());
            break;
        case '/': out += QString(dateSeparator).repeated(n); break;
        case ':': out += QString(timeSeparator).repeated(n); break;
        default: out += format.mid(i, n);
        }
        i += n;
    }
    return out;
}

} // namespace

QString FormatSettings::formatDateTime(const QString& format, const QDateTime& value) const
{
    return interpretDateTime(*this, format, value, false);
}

QString FormatSettings::formatDate(const QDate& date) const
{
    // Midnight keeps a "c" in the short date format from adding a time.
    return formatDateTime(shortDateFormat, QDateTime(date, QTime(0, 0)));
}

QString FormatSettings::formatDateTime(const QDateTime& value) const
{
    // With nested false, a "c" in the stored formats is expanded once; the inner pass prints it as
    // a letter, which ends the recursion.
    return shortDateTime(*this, value, false);
}

QString FormatSettings::formatFixed(long double value, int decimals) const
{
    return fixedText(value, decimals, decimalSeparator, QChar());
}

QString FormatSettings::formatNumber(long double value, int decimals) const
{
    return fixedText(value, decimals, decimalSeparator, thousandSeparator);
}

} // namespace platform
