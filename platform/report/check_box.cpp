/*
 * Lays out a tick box as one square item, whose tick comes from the row's value through
 * valueIsChecked() when a field is set, and from isChecked() otherwise.
 */
#include "platform/report/check_box.h"

#include <algorithm>

#include "platform/report/page.h"
#include "platform/report/print_context.h"

namespace report {

CheckBox::CheckBox(QString name, const QRectF& rectMm, QString field)
    : Element(std::move(name), rectMm), field_(std::move(field))
{}

bool CheckBox::valueIsChecked(const db::Value& value)
{
    switch (value.type()) {
    case db::Value::Type::Integer:
    case db::Value::Type::Float: return value.toDouble() != 0;
    case db::Value::Type::Text: {
        // Case and surrounding spaces do not count, so " sim " ticks the box; a text not listed,
        // such as "X" or "2", does not.
        const QString t = value.toString().trimmed().toUpper();
        return t == QLatin1String("T") || t == QLatin1String("S") || t == QLatin1String("Y") || t == QLatin1String("1")
               || t == QLatin1String("TRUE") || t == QLatin1String("SIM") || t == QLatin1String("YES");
    }
    // Values of the remaining types leave the box empty.
    default: return false;
    }
}

bool CheckBox::place(const QRectF& rect, const PrintContext& context, PlacedItem& item) const
{
    item.kind = ItemKind::CheckBox;
    const double side = std::min(rect.width(), rect.height());
    // The shorter side decides: a rectangle of 8 by 5 mm gives a box of 5 mm.
    item.rect = QRectF(rect.left(), rect.top(), side, side);
    item.color = color();
    item.penWidth = 0.75 * kMmPerPoint;
    item.checked = field().isEmpty() ? isChecked() : valueIsChecked(context.fieldValue(field()));
    return true;
}

} // namespace report
