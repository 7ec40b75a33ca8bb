/*
 * Turns values into display text by their type: integers and floats can share one numeric format,
 * while date-times go to the regional settings. Null and blob values give an empty text.
 */
#include "platform/report/value_format.h"

#include <cmath>

#include "platform/report/number_format.h"

namespace report {

QString formatFloat(double value, const QString& format, const platform::FormatSettings& settings)
{
    return NumberFormat(format).format(value, settings);
}

QString generalNumberText(double value, const platform::FormatSettings& settings)
{
    QString text = db::Value::numberText(value);
    // With a comma as separator, 1234.5 reads 1234,5.
    text.replace(QLatin1Char('.'), settings.decimalSeparator);
    return text;
}

QString displayText(const db::Value& value, const QString& format, const platform::FormatSettings& settings)
{
    switch (value.type()) {
    case db::Value::Type::Null:
    case db::Value::Type::Blob: return {};
    case db::Value::Type::Integer:
        // Without a format the integer is written directly, avoiding the detour through double.
        if (format.isEmpty())
            return QString::number(value.toInteger());
        return formatFloat(value.toDouble(), format, settings);
    case db::Value::Type::Float: return formatFloat(value.toDouble(), format, settings);
    case db::Value::Type::DateTime:
        return settings.formatDateTime(format.isEmpty() ? QStringLiteral("c") : format,
                                       value.toDateTime().toQDateTime());
    case db::Value::Type::Text: return value.toString();
    }
    return {};
}

bool isBlankZero(double value)
{
    // In doubles 0.1 + 0.2 - 0.3 leaves about 5.6e-17, which counts as zero; 0.01 does not.
    return std::fabs(value) < 1e-9;
}

} // namespace report
