#pragma once
// Numbers and dates written and read the way the ERP's database (Oracle) does: the default text of
// a number, number and date format models, rounding on decimal digits, and day numbers
// (days since 30 Dec 1899 00:00 local time, the time of day as the fraction).
#include <cstdint>
#include <optional>

#include <QDateTime>
#include <QString>
#include <QStringView>

namespace db::oracle {

// Oracle's default text of a number: up to 15 significant digits, no trailing zeros, no leading
// zero before the decimal point (0.5 is ".5"), no exponent below 1E40.
QString numberText(double v);
QString numberText(std::int64_t v);

// Reads a text as Oracle's implicit conversion does: optional blanks around an optional sign,
// digits with an optional "." and an optional exponent. Anything else is not a number.
std::optional<double> parseNumber(QStringView text);

// Rounds half away from zero, or truncates towards zero, to the given decimal digits (negative:
// to tens, hundreds...), working on the number's decimal digits so that 1.005 rounds to 1.01.
double roundDecimal(double v, int digits);
double truncDecimal(double v, int digits);

// TO_CHAR(number, format). Supports 9, 0, the decimal point (. or D), group separators (, or G),
// FM, a leading or trailing S, a trailing MI, and writes "#" over the whole width on overflow.
// Empty when the format model is not one of these.
std::optional<QString> formatNumber(double v, QStringView format);

// True when a format model is a date format (DD, MM, YYYY, HH24, MI ...) rather than a number one.
bool isDateFormat(QStringView format);

// TO_CHAR(date, format) for the usual elements: YYYY YYY YY Y RRRR RR, MM MON MONTH, DD DDD D DY
// DAY, HH HH12 HH24, MI, SS, SSSSS, AM PM, J, FM, "quoted text" and punctuation. Empty when an
// element is unknown.
std::optional<QString> formatDate(double days, QStringView format);

// TRUNC(date, format): YYYY/YEAR/YY..., Q, MM/MON/MONTH, DD/DDD/J, DAY/DY/D (week start),
// HH/HH12/HH24, MI. Empty when the format is unknown.
std::optional<double> truncDate(double days, QStringView format);

// Day numbers and wall-clock local date-times; seconds are rounded to the nearest second.
QDateTime dayNumberToDateTime(double days);
double dateTimeToDayNumber(const QDateTime& t);

} // namespace db::oracle
