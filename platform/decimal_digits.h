#pragma once
// The decimal digits of a number rounded to a number of places, the one rounding every number
// text of the module goes through: the value is first taken to a number of significant digits
// (15 for the report's formats, 20 for the numeric edit), then rounded to the places with halves
// away from zero, so that 0.125 becomes 0.13 as in the ERP.
#include <string>

namespace platform {

struct DecimalDigits {
    std::string integer;  // without leading zeros, empty for zero
    std::string fraction; // exactly the places asked for

    // True when every digit is 0 (the value rounds to zero at these places).
    bool isZero() const;

    // The digits of |value| (the sign is dropped); NaN and infinities give zero.
    static DecimalDigits round(long double value, int significantDigits, int decimals);
};

} // namespace platform
