#pragma once
// What the lookup dialogs do to their query around the composed statements: reopening after a
// rewrite, reading the field names, the current row's values and their texts.
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/db/query.h"

namespace lookup {

// Sets the statement lines and opens the query (closing it first when it is still open).
void reopen(db::Query& query, const QStringList& lines);

// The field names of the open result, in field order.
QStringList fieldNames(db::Query& query);

// The value of a field (0-based) of the current row; Null when the result has no row.
db::Value currentValue(db::Query& query, int field);

// Every field value of the current row, in field order.
std::vector<db::Value> currentRow(db::Query& query);

// A value as the text-list result gives it: Null as an empty text, numbers in the regional
// format, dates in the short date format.
QString valueText(const db::Value& value, db::FieldType type);
QString currentText(db::Query& query, int field);

// After a search: whether the result holds exactly one row, reading two rows at most and leaving
// the cursor on the first row.
bool holdsSingleRow(db::Query& query);

} // namespace lookup
