/*
 * Parses a format into sections once, then prints values by choosing a section, rounding to its
 * decimals and laying the digits out. The constructor splits at semicolons and parses each part;
 * format() picks the section by sign, lets a zero result override that choice, and applyPattern
 * joins prefix, integer digits, decimals and suffix.
 */
#include "platform/report/number_format.h"

#include <QStringList>

#include "platform/decimal_digits.h"
#include "platform/report/value_format.h"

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
    // Quotes stay in the pieces, because parsePattern needs them to tell literal text from
    // placeholders; a semicolon inside quotes does not split.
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
            // Quoted text closes a number already begun, so later 0, # and . characters are plain
            // suffix.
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
    // Counts from the leftmost 0 to the decimal point, so a # after it also forces a digit: #,##0
    // gives 4 - 3 = 1, while 0## gives 3 - 0 = 3.
    p.minIntegerDigits = firstIntegerZero < 0 ? 0 : integerPlaceholders - firstIntegerZero;
    return p;
}

QString applyPattern(const NumberPattern& p, const platform::DecimalDigits& d, const platform::FormatSettings& settings)
{
    // A section without placeholders prints its literal text and drops the value.
    if (!p.hasDigits)
        return p.prefix + p.suffix;
    QString text;
    text.reserve(p.prefix.size() + qsizetype(d.integer.size() + d.fraction.size()) + 8 + p.suffix.size());
    text += p.prefix;
    const size_t padding =
        d.integer.size() < size_t(p.minIntegerDigits) ? size_t(p.minIntegerDigits) - d.integer.size() : 0;
    const size_t length = padding + d.integer.size();
    for (size_t i = 0; i < length; ++i) {
        // Groups are counted from the right: 1234567 has length 7, so separators go before i = 1
        // and i = 4, giving 1.234.567 with a point as separator. Padding zeros are grouped too.
        if (p.thousands && i > 0 && (length - i) % 3 == 0)
            text += settings.thousandSeparator;
        text += QLatin1Char(i < padding ? '0' : d.integer[i - padding]);
    }
    size_t decimals = d.fraction.size();
    // Drops trailing zeros down to the required decimals: under 0.0## a fraction of 500 shrinks to
    // 5. If nothing is left, the decimal separator is omitted too.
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

// The special members are defined in this file because vector<Section> needs the complete type,
// which the header just declares.
NumberFormat::NumberFormat() = default;

NumberFormat::NumberFormat(const QString& format) : pattern_(format)
{
    if (format.isEmpty())
        return;
    for (const QString& section : splitSections(format)) {
        Section parsed = parsePattern(section);
        // Judged on the raw text, so a zero section holding just '' counts as present and prints
        // nothing, whereas a blank one falls back to the first section.
        parsed.empty = section.isEmpty();
        sections_.push_back(std::move(parsed));
    }
}

NumberFormat::~NumberFormat() = default;
NumberFormat::NumberFormat(const NumberFormat&) = default;
NumberFormat& NumberFormat::operator=(const NumberFormat&) = default;

QString NumberFormat::format(double value, const platform::FormatSettings& settings) const
{
    if (sections_.empty())
        return generalNumberText(value, settings);
    const bool negative = value < 0;
    const bool ownNegative = negative && sections_.size() >= 2 && !sections_[1].empty;
    const Section& section = sections_[ownNegative ? 1 : 0];
    // The first 15 significant digits, as the ERP rounds: 0.125 -> 0.13.
    const auto digits = platform::DecimalDigits::round(value, 15, section.maxDecimals);
    // Tested after rounding, so -0.004 under 0.00 ends here without a minus sign. Zero is rounded
    // afresh because its section may ask for other decimals.
    if (digits.isZero()) {
        const Section& zero = sections_.size() >= 3 && !sections_[2].empty ? sections_[2] : sections_[0];
        return applyPattern(zero, platform::DecimalDigits::round(0, 15, zero.maxDecimals), settings);
    }
    const QString text = applyPattern(section, digits, settings);
    // -5 under 0;(0) prints (5), as the negative section brings its own sign; under 0 alone it
    // prints -5.
    return negative && !ownNegative ? QLatin1Char('-') + text : text;
}

} // namespace report
