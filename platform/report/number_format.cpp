#include "platform/report/number_format.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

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
    std::string integer;  // without leading zeros, empty for zero
    std::string fraction; // exactly `decimals` digits
    bool zero = true;
};

Digits roundDigits(double value, int decimals)
{
    Digits d;
    const double a = std::fabs(value);
    if (a == 0 || !std::isfinite(a)) {
        d.fraction.assign(size_t(decimals), '0');
        return d;
    }
    char buffer[40];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, a, std::chars_format::scientific, 14);
    const std::string_view e(buffer, size_t(written.ptr - buffer)); // d.dddddddddddddde+XX
    const size_t ePos = e.find('e');
    std::string digits;
    digits.reserve(24);
    digits += e[0];
    digits.append(e.substr(2, ePos - 2));
    int exponent = 0;
    const char* expBegin = e.data() + ePos + 1;
    if (*expBegin == '+')
        ++expBegin;
    std::from_chars(expBegin, e.data() + e.size(), exponent);
    int pointPos = exponent + 1; // digits before the decimal point
    const int keep = pointPos + decimals;
    if (keep < 0) {
        d.fraction.assign(size_t(decimals), '0');
        return d;
    }
    if (size_t(keep) < digits.size()) {
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[size_t(i)] == '9') {
                digits[size_t(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++digits[size_t(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++pointPos;
            }
        }
    }
    // Place the digits around the decimal point.
    if (pointPos > 0) {
        if (digits.size() < size_t(pointPos))
            digits.append(size_t(pointPos) - digits.size(), '0');
        d.integer = digits.substr(0, size_t(pointPos));
        d.fraction = digits.substr(size_t(pointPos));
    } else {
        d.fraction.assign(size_t(-pointPos), '0');
        d.fraction += digits;
    }
    if (d.fraction.size() < size_t(decimals))
        d.fraction.append(size_t(decimals) - d.fraction.size(), '0');
    d.fraction.resize(size_t(decimals));
    const size_t firstDigit = d.integer.find_first_not_of('0');
    d.integer.erase(0, firstDigit == std::string::npos ? d.integer.size() : firstDigit);
    d.zero = d.integer.empty() && d.fraction.find_first_not_of('0') == std::string::npos;
    return d;
}

QString applyPattern(const NumberPattern& p, const Digits& d, const FormatSettings& settings)
{
    if (!p.hasDigits)
        return p.prefix + p.suffix;
    QString text;
    text.reserve(p.prefix.size() + qsizetype(d.integer.size() + d.fraction.size()) + 8 + p.suffix.size());
    text += p.prefix;
    const size_t padding = d.integer.size() < size_t(p.minIntegerDigits) ? size_t(p.minIntegerDigits) - d.integer.size() : 0;
    const size_t length = padding + d.integer.size();
    for (size_t i = 0; i < length; ++i) {
        if (p.thousands && i > 0 && (length - i) % 3 == 0)
            text += settings.thousandSeparator;
        text += QLatin1Char(i < padding ? '0' : d.integer[i - padding]);
    }
    size_t decimals = d.fraction.size();
    while (decimals > size_t(p.minDecimals) && d.fraction[decimals - 1] == '0')
        --decimals;
    if (decimals > 0) {
        text += settings.decimalSeparator;
        text += QLatin1String(d.fraction.data(), qsizetype(decimals));
    }
    text += p.suffix;
    return text;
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
