#pragma once
// A square box, ticked by the report's events or by a field of the row.
#include <QColor>

#include "platform/db/value.h"
#include "platform/report/element.h"

namespace report {

class CheckBox : public Element {
public:
    CheckBox(QString name, const QRectF& rectMm, QString field = {});

    // Without a field the box shows checked(); with one, the field's value decides.
    bool isChecked() const { return checked_; }
    void setChecked(bool checked) { checked_ = checked; }
    const QString& field() const { return field_; }
    void setField(const QString& field) { field_ = field; }
    const QColor& color() const { return color_; }
    void setColor(const QColor& color) { color_ = color; }

    // A number other than zero, or a text such as "T", "S", "Y", "1", "True", "Sim".
    static bool valueIsChecked(const db::Value& value);

    // A square in the top left corner, set from the field when there is one.
    bool place(const QRectF& rect, const PrintContext& context, PlacedItem& item) const override;

private:
    bool checked_ = false;
    QString field_;
    QColor color_ = Qt::black;
};

} // namespace report
