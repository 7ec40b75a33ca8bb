/*
 * Runs statement lines on a db::Query and reads back field names, values and display texts by
 * 0-based field index. Reading leaves the cursor where it stands, except in holdsSingleRow, which
 * steps through the result and then returns to the first row.
 */
#include "lookup/lookup_query.h"

#include "lookup/search.h"
#include "platform/ui/query_model.h"

namespace lookup {

void reopen(db::Query& query, const QStringList& lines)
{
    query.close();
    query.setSql(lines);
    query.open();
}

QStringList fieldNames(db::Query& query)
{
    QStringList names;
    for (int i = 0; i < query.fieldCount(); ++i)
        names << query.field(i).name();
    return names;
}

db::Value currentValue(db::Query& query, int field)
{
    // Fetched before the empty test, so a wrong index fails even when the result has no row.
    db::Field& f = query.field(field); // out of range: DbError
    if (query.isEmpty())
        return {};
    return f.value();
}

std::vector<db::Value> currentRow(db::Query& query)
{
    std::vector<db::Value> row;
    for (int i = 0; i < query.fieldCount(); ++i)
        row.push_back(currentValue(query, i));
    return row;
}

QString valueText(const db::Value& value, db::FieldType type)
{
    return ui::QueryModel::displayText(value, type);
}

QString currentText(db::Query& query, int field)
{
    return valueText(currentValue(query, field), query.field(field).type());
}

bool holdsSingleRow(db::Query& query)
{
    if (query.isEmpty())
        return false;
    // Row 1 is reached by one step from row 0, so this probe depends on being asked in that order.
    const bool single = isSingleRowResult([&query](int row) {
        if (row == 0) {
            query.first();
            return !query.eof();
        }
        query.next();
        return !query.eof();
    });
    query.first();
    return single;
}

} // namespace lookup
