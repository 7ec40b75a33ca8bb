#pragma once
// A persistent column of a data grid: which field it shows and how.
#include <QString>

namespace ui {

struct GridColumn {
    QString fieldName;
    QString title;        // empty: the field's display name
    int width = -1;       // pixels; -1: the grid's default
    bool readOnly = false;
    bool visible = true;
};

} // namespace ui
