#pragma once
// What an element reads while its band is being laid out.
#include <QDateTime>
#include <QString>

#include "platform/db/value.h"
#include "platform/format_settings.h"

namespace report {

class BarChart;
class CalcField;
struct ChartSums;

class PrintContext {
public:
    virtual ~PrintContext() = default;
    // The value of a field in the row the band prints (Null without rows).
    virtual db::Value fieldValue(const QString& name) const = 0;
    virtual double calcValue(const CalcField& calc) const = 0;
    // A chart's sums over the rows read so far; nullptr when it has none.
    virtual const ChartSums* chartSums(const BarChart&) const { return nullptr; }
    virtual int pageNumber() const = 0;
    virtual QDateTime printTime() const = 0;
    virtual const platform::FormatSettings& settings() const = 0;
};

} // namespace report
