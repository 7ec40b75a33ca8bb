#pragma once
// A sum or count over the printed rows, restarting at each new group of its reset group or
// running over the whole report.
#include "platform/report/formatted_text.h"

namespace report {

class Group;

class CalcField : public FormattedText {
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

    QString text(const PrintContext& context) const override;

private:
    QString field_;
    const Group* resetGroup_;
    Function function_;
};

} // namespace report
