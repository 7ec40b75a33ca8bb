#pragma once
// The rows a report prints, read forwards: the report's data pipeline.
#include <QString>

#include "platform/db/value.h"

namespace report {

class RowSource {
public:
    virtual ~RowSource() = default;

    // Moves to the first row; eof() is true at once when there are none.
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;

    virtual int fieldCount() const = 0;
    virtual QString fieldName(int index) const = 0;
    // Index of a field by name without regard to case; -1 when there is none.
    virtual int fieldIndex(const QString& name) const;
    // The current row's value of a field.
    virtual db::Value value(int index) const = 0;
};

} // namespace report
