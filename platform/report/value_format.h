#pragma once
// Display texts of numbers, dates and field values, following the ERP's format strings.
#include <QDateTime>
#include <QString>

#include "platform/db/value.h"
#include "platform/report/format_settings.h"

namespace report {

// A number through a format string (see NumberFormat for the rules).
QString formatFloat(double value, const QString& format, const FormatSettings& settings);

// Up to 15 significant digits with the regional decimal separator, as a number field shows
// itself when it has no format.
QString generalNumberText(double value, const FormatSettings& settings);

// A date-time through the ERP's date letters (see FormatSettings); "c" is the short date
// followed by the long time, the time left out at midnight.
QString formatDateTime(const QString& format, const QDateTime& value, const FormatSettings& settings);

// The text a field shows: numbers through the format (general text without one), date-times
// through the date format (short date and long time without one), text as it is, Null empty.
QString displayText(const db::Value& value, const QString& format, const FormatSettings& settings);

// What a "blank when zero" element treats as zero: exact zero, or the rounding noise a sum of
// decimal amounts leaves behind.
bool isBlankZero(double value);

} // namespace report
