#pragma once
// A persistent column of a data grid: which field it shows and how.
#include <utility>

#include <QString>

namespace ui {

struct GridColumn {
    GridColumn(QString fieldName_, QString title_ = {}, int width_ = -1, bool readOnly_ = false, bool visible_ = true)
        : fieldName(std::move(fieldName_)), title(std::move(title_)), width(width_), readOnly(readOnly_),
          visible(visible_)
    {}

    QString fieldName;
    QString title;  // empty: the field's display name
    int width = -1; // pixels; -1: the grid's default
    bool readOnly = false;
    bool visible = true;
};

} // namespace ui
