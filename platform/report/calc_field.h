#pragma once
// A sum or count over the printed rows, restarting at each new group of its reset group or
// running over the whole report.
#include "platform/report/number_format.h"
#include "platform/report/text_element.h"

namespace report {

class Group;

class CalcField : public TextElement {
public:
    enum class Function { Sum, Count };

    CalcField(QString name, const QRectF& rectMm, QString field, QString displayFormat = {},
              const Group* resetGroup = nullptr, Function function = Function::Sum);

    const QString& field() const { return field_; }
    Function function() const { return function_; }
    void setFunction(Function f) { function_ = f; }
    // The group whose every new group starts the calculation again; none: the whole report.
    const Group* resetGroup() const { return resetGroup_; }
    void setResetGroup(const Group* group) { resetGroup_ = group; }
    const QString& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format) { displayFormat_ = format; }
    bool blankWhenZero() const { return blankWhenZero_; }
    void setBlankWhenZero(bool on) { blankWhenZero_ = on; }

    QString text(const PrintContext& context) const override;

private:
    const NumberFormat& numberFormat() const; // parsed once per format string

    QString field_;
    QString displayFormat_;
    const Group* resetGroup_;
    Function function_;
    bool blankWhenZero_ = false;
    mutable NumberFormat number_;
};

} // namespace report
