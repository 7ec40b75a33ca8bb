/*
 * Rounds a number on its decimal text rather than in binary: round() writes it to the significant
 * digits asked for, then cuts that string at the wanted places and carries by hand. Thus 1.005,
 * stored slightly below, is first 1.00500000000000 at 15 digits and then 1.01 at two places.
 */
#include "platform/decimal_digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform {

bool DecimalDigits::isZero() const
{
    return integer.empty() && fraction.find_first_not_of('0') == std::string::npos;
}

DecimalDigits DecimalDigits::round(long double value, int significantDigits, int decimals)
{
    decimals = std::max(decimals, 0);
    DecimalDigits d;
    const long double a = std::fabs(value);
    if (a == 0 || !std::isfinite(a)) {
        d.fraction.assign(size_t(decimals), '0');
        return d;
    }

    // d.ddd…e±x with `significantDigits` digits.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, a, std::chars_format::scientific,
                                       std::clamp(significantDigits, 1, 40) - 1);
    std::string significant;
    const char* p = buffer;
    for (; p != written.ptr && *p != 'e'; ++p) {
        if (*p != '.')
            significant += *p;
    }
    int exponent = 0;
    if (p != written.ptr) {
        ++p;
        // from_chars accepts a minus sign but not a plus.
        if (p != written.ptr && *p == '+')
            ++p;
        std::from_chars(p, written.ptr, exponent);
    }
    // Positions outside the written digits read as zero, which supplies the leading zeros of a
    // value below 1 and the padding after the last digit.
    const auto digitAt = [&](long long index) {
        return index >= 0 && index < static_cast<long long>(significant.size())
                   ? significant[static_cast<size_t>(index)]
                   : '0';
    };

    // The digits of the integer part and `decimals` places, rounded on the first digit dropped.
    const long long integerLength = std::max<long long>(static_cast<long long>(exponent) + 1, 1);
    const long long firstIndex = static_cast<long long>(exponent) + 1 - integerLength; // <= 0
    std::string digits;
    for (long long i = 0; i < integerLength + decimals; ++i)
        digits += digitAt(firstIndex + i);
    if (digitAt(firstIndex + integerLength + decimals) >= '5') {
        // For 9.995 at two places, "999" is followed by a 5; the nines turn to zeros and a 1 goes
        // in front, giving "1000", that is 10 and "00".
        size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }

    // Counted from the end, since a carry may have lengthened the string.
    const size_t fractionStart = digits.size() - static_cast<size_t>(decimals);
    d.fraction = digits.substr(fractionStart);
    const size_t firstNonZero = digits.find_first_not_of('0');
    // If all digits are zero the search gives npos, which is not below fractionStart, so the
    // integer part stays empty.
    if (firstNonZero < fractionStart)
        d.integer = digits.substr(firstNonZero, fractionStart - firstNonZero);
    return d;
}

} // namespace platform
