/*
 * Resolves a field name to the lowest matching index, comparing every name without regard to case.
 */
#include "platform/report/row_source.h"

namespace report {

int RowSource::fieldIndex(const QString& name) const
{
    const int n = fieldCount();
    for (int i = 0; i < n; ++i) {
        if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace report
