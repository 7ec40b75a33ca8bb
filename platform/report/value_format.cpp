#include "platform/report/value_format.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// One section of a number format, split into the literal text around the digits and the rules
// for the digits themselves.
struct NumberPattern {
    QString prefix;
    QString suffix;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool thousands = false;
    bool hasDigits = false;
};

bool isNumberChar(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

QStringList splitSections(const QString& format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            current += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

NumberPattern parsePattern(const QString& section)
{
    NumberPattern p;
    bool inNumber = false;
    bool afterNumber = false;
    bool afterPoint = false;
    int integerPlaceholders = 0;
    int firstIntegerZero = -1;
    int decimals = 0;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (inNumber || afterNumber ? p.suffix : p.prefix) += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            if (inNumber) {
                inNumber = false;
                afterNumber = true;
            }
            continue;
        }
        if (isNumberChar(c) && !afterNumber) {
            inNumber = true;
            if (c == QLatin1Char(',')) {
                p.thousands = true;
            } else if (c == QLatin1Char('.')) {
                afterPoint = true;
            } else if (afterPoint) {
                ++decimals;
                if (c == QLatin1Char('0'))
                    p.minDecimals = decimals;
                p.hasDigits = true;
            } else {
                if (c == QLatin1Char('0') && firstIntegerZero < 0)
                    firstIntegerZero = integerPlaceholders;
                ++integerPlaceholders;
                p.hasDigits = true;
            }
            continue;
        }
        if (c == QLatin1Char(',') && afterNumber) {
            p.thousands = true; // a separator sign anywhere in the section groups thousands
            continue;
        }
        if (inNumber) {
            inNumber = false;
            afterNumber = true;
        }
        (afterNumber ? p.suffix : p.prefix) += c;
    }
    p.maxDecimals = decimals;
    p.minIntegerDigits = firstIntegerZero < 0 ? 0 : integerPlaceholders - firstIntegerZero;
    return p;
}

// The decimal digits of |value| rounded half away from zero to `decimals` places, taken from
// its first 15 significant digits so that 0.125 rounds to 0.13 as the ERP does.
struct Digits {
    QString integer;  // without leading zeros, empty for zero
    QString fraction; // exactly `decimals` digits
    bool zero = true;
};

Digits roundDigits(double value, int decimals)
{
    Digits d;
    const double a = std::fabs(value);
    if (a == 0 || !std::isfinite(a)) {
        d.fraction = QString(decimals, QLatin1Char('0'));
        return d;
    }
    const QString e = QString::number(a, 'e', 14); // d.dddddddddddddde+XX
    const int ePos = int(e.indexOf(QLatin1Char('e')));
    QString digits = e.left(1) + e.mid(2, ePos - 2);
    int pointPos = e.mid(ePos + 1).toInt() + 1; // digits before the decimal point
    const int keep = pointPos + decimals;
    if (keep < 0) {
        d.fraction = QString(decimals, QLatin1Char('0'));
        return d;
    }
    if (keep < digits.size()) {
        const bool up = digits.at(keep) >= QLatin1Char('5');
        digits.truncate(keep);
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits.at(i) == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
                --i;
            }
            if (i >= 0) {
                digits[i] = QChar(digits.at(i).unicode() + 1);
            } else {
                digits.prepend(QLatin1Char('1'));
                ++pointPos;
            }
        }
    }
    // Place the digits around the decimal point.
    if (pointPos > 0) {
        if (digits.size() < pointPos)
            digits += QString(pointPos - digits.size(), QLatin1Char('0'));
        d.integer = digits.left(pointPos);
        d.fraction = digits.mid(pointPos);
    } else {
        d.fraction = QString(-pointPos, QLatin1Char('0')) + digits;
    }
    if (d.fraction.size() < decimals)
        d.fraction += QString(decimals - d.fraction.size(), QLatin1Char('0'));
    d.fraction.truncate(decimals);
    while (d.integer.startsWith(QLatin1Char('0')))
        d.integer.remove(0, 1);
    d.zero = d.integer.isEmpty()
             && std::all_of(d.fraction.cbegin(), d.fraction.cend(), [](QChar c) { return c == QLatin1Char('0'); });
    return d;
}

QString applyPattern(const NumberPattern& p, const Digits& d, const FormatSettings& settings)
{
    if (!p.hasDigits)
        return p.prefix + p.suffix;
    QString integer = d.integer;
    if (integer.size() < p.minIntegerDigits)
        integer.prepend(QString(p.minIntegerDigits - integer.size(), QLatin1Char('0')));
    if (p.thousands && integer.size() > 3) {
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, settings.thousandSeparator);
    }
    QString fraction = d.fraction;
    while (fraction.size() > p.minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString text = p.prefix + integer;
    if (!fraction.isEmpty())
        text += settings.decimalSeparator + fraction;
    return text + p.suffix;
}

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

QString formatFloat(double value, const QString& format, const FormatSettings& settings)
{
    if (format.isEmpty())
        return generalNumberText(value, settings);
    const QStringList sections = splitSections(format);
    const bool negative = value < 0;
    const bool ownNegative = negative && sections.size() >= 2 && !sections.at(1).isEmpty();
    const NumberPattern pattern = parsePattern(sections.at(ownNegative ? 1 : 0));
    const Digits digits = roundDigits(value, pattern.maxDecimals);
    if (digits.zero) {
        if (sections.size() >= 3 && !sections.at(2).isEmpty()) {
            const NumberPattern zero = parsePattern(sections.at(2));
            return applyPattern(zero, roundDigits(0, zero.maxDecimals), settings);
        }
        const NumberPattern first = parsePattern(sections.at(0));
        return applyPattern(first, roundDigits(0, first.maxDecimals), settings);
    }
    const QString text = applyPattern(pattern, digits, settings);
    return negative && !ownNegative ? QLatin1Char('-') + text : text;
}

QString generalNumberText(double value, const FormatSettings& settings)
{
    QString text = db::Value::numberText(value);
    text.replace(QLatin1Char('.'), settings.decimalSeparator);
    return text;
}

QString formatDateTime(const QString& format, const QDateTime& value, const FormatSettings& settings)
{
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    bool afterHour = false;
    qsizetype i = 0;
    const auto run = [&](QChar c) {
        qsizetype n = 0;
        while (i + n < format.size() && format.at(i + n).toLower() == c)
            ++n;
        return n;
    };
    while (i < format.size()) {
        const QChar c = format.at(i);
        const QChar lc = c.toLower();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = format.indexOf(c, i + 1);
            out += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        if (lc == QLatin1Char('c')) {
            out += formatDateTime(settings.shortDateFormat, value, settings);
            if (time.msecsSinceStartOfDay() != 0)
                out += QLatin1Char(' ') + formatDateTime(settings.longTimeFormat, value, settings);
            ++i;
            continue;
        }
        if (lc == QLatin1Char('d')) {
            const qsizetype n = run(lc);
            out += n >= 2 ? twoDigits(date.day()) : QString::number(date.day());
            i += n;
            afterHour = false;
            continue;
        }
        if (lc == QLatin1Char('m')) {
            const qsizetype n = run(lc);
            const int v = afterHour ? time.minute() : date.month();
            out += n >= 2 ? twoDigits(v) : QString::number(v);
            i += n;
            afterHour = false;
            continue;
        }
        if (lc == QLatin1Char('y')) {
            const qsizetype n = run(lc);
            out += n <= 2 ? twoDigits(date.year() % 100) : QString::number(date.year());
            i += n;
            afterHour = false;
            continue;
        }
        if (lc == QLatin1Char('h') || lc == QLatin1Char('n') || lc == QLatin1Char('s')) {
            const qsizetype n = run(lc);
            const int v = lc == QLatin1Char('h') ? time.hour() : lc == QLatin1Char('n') ? time.minute() : time.second();
            out += n >= 2 ? twoDigits(v) : QString::number(v);
            i += n;
            afterHour = lc == QLatin1Char('h');
            continue;
        }
        if (lc == QLatin1Char('z')) {
            const qsizetype n = run(lc);
            out += n >= 3 ? QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0')) : QString::number(time.msec());
            i += n;
            continue;
        }
        if (c == QLatin1Char('/'))
            out += settings.dateSeparator;
        else if (c == QLatin1Char(':'))
            out += settings.timeSeparator;
        else
            out += c;
        ++i;
    }
    return out;
}

QString displayText(const db::Value& value, const QString& format, const FormatSettings& settings)
{
    switch (value.type()) {
    case db::Value::Type::Null:
    case db::Value::Type::Blob:
        return {};
    case db::Value::Type::Integer:
        if (format.isEmpty())
            return QString::number(value.toInteger());
        return formatFloat(value.toDouble(), format, settings);
    case db::Value::Type::Float:
        return formatFloat(value.toDouble(), format, settings);
    case db::Value::Type::DateTime:
        return formatDateTime(format.isEmpty() ? QStringLiteral("c") : format,
                              value.toDateTime().toQDateTime(), settings);
    case db::Value::Type::Text:
        return value.toString();
    }
    return {};
}

bool isBlankZero(double value)
{
    return std::fabs(value) < 1e-9;
}

} // namespace report
