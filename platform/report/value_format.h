#pragma once
// Display texts of numbers and field values, following the ERP's format strings; dates go
// through platform::FormatSettings.
#include <QDateTime>
#include <QString>

#include "platform/db/value.h"
#include "platform/format_settings.h"

namespace report {

// A number through a format string (see NumberFormat for the rules).
QString formatFloat(double value, const QString& format, const platform::FormatSettings& settings);

// Up to 15 significant digits with the regional decimal separator, as a number field shows
// itself when it has no format.
QString generalNumberText(double value, const platform::FormatSettings& settings);

// The text a field shows: numbers through the format (general text without one), date-times
// through the date format (short date and long time without one), text as it is, Null empty.
QString displayText(const db::Value& value, const QString& format, const platform::FormatSettings& settings);

// What a "blank when zero" element treats as zero: exact zero, or the rounding noise a sum of
// decimal amounts leaves behind.
bool isBlankZero(double value);

} // namespace report
