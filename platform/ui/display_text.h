#pragma once
// The text a field value shows in a grid cell or an export, under the process-wide regional
// settings. No widgets: the command line writes the same texts.
#include <QString>

#include "platform/db/query.h"
#include "platform/db/value.h"

namespace ui {

// Numbers with the regional decimal separator, dates in the short date format with the time when
// there is one, text as it is, Null empty.
QString displayText(const db::Value& value, db::FieldType type);

} // namespace ui
