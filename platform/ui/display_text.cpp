/*
 * Turns a field value into text by the type of its field, taking the decimal separator and the
 * date format from the process-wide settings.
 */
#include "platform/ui/display_text.h"

#include "platform/format_settings.h"

namespace ui {

QString displayText(const db::Value& value, db::FieldType type)
{
    if (value.isNull())
        return {};
    const platform::FormatSettings& fmt = platform::FormatSettings::instance();
    switch (type) {
    case db::FieldType::Float:
    case db::FieldType::Bcd: {
        // With a comma as separator, "1234.5" becomes "1234,5"; no thousands separators are added
        // here.
        QString text = db::Value::numberText(value.toDouble());
        text.replace(QLatin1Char('.'), fmt.decimalSeparator);
        return text;
    }
    case db::FieldType::Integer: return QString::number(value.toInteger());
    case db::FieldType::DateTime: return fmt.formatDateTime(value.toDateTime().toQDateTime());
    case db::FieldType::Blob: return QStringLiteral("(BLOB)");
    default: return value.toString();
    }
}

} // namespace ui
