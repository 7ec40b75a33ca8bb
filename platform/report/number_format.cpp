#include "platform/report/number_format.h"

#include <algorithm>
#include <cmath>

#include <QStringList>

#include "platform/db/value.h"

namespace report {

struct NumberFormat::Section {
    QString prefix;
    QString suffix;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool thousands = false;
    bool hasDigits = false;
    bool empty = true;
};

namespace {

using NumberPattern = NumberFormat::Section;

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

} // namespace

NumberFormat::NumberFormat() = default;

NumberFormat::NumberFormat(const QString& format) : pattern_(format)
{
    if (format.isEmpty())
        return;
    for (const QString& section : splitSections(format)) {
        Section parsed = parsePattern(section);
        parsed.empty = section.isEmpty();
        sections_.push_back(std::move(parsed));
    }
}

NumberFormat::~NumberFormat() = default;
NumberFormat::NumberFormat(const NumberFormat&) = default;
NumberFormat& NumberFormat::operator=(const NumberFormat&) = default;

QString NumberFormat::format(double value, const FormatSettings& settings) const
{
    if (sections_.empty()) {
        QString text = db::Value::numberText(value);
        text.replace(QLatin1Char('.'), settings.decimalSeparator);
        return text;
    }
    const bool negative = value < 0;
    const bool ownNegative = negative && sections_.size() >= 2 && !sections_[1].empty;
    const Section& section = sections_[ownNegative ? 1 : 0];
    const Digits digits = roundDigits(value, section.maxDecimals);
    if (digits.zero) {
        const Section& zero = sections_.size() >= 3 && !sections_[2].empty ? sections_[2] : sections_[0];
        return applyPattern(zero, roundDigits(0, zero.maxDecimals), settings);
    }
    const QString text = applyPattern(section, digits, settings);
    return negative && !ownNegative ? QLatin1Char('-') + text : text;
}

} // namespace report
