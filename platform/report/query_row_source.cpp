/*
 * Feeds a report from a query by passing cursor moves and field reads straight through, so both
 * share one position.
 */
#include "platform/report/query_row_source.h"

#include "platform/db/query.h"

namespace report {

QueryRowSource::QueryRowSource(db::Query& query) : query_(query)
{}

void QueryRowSource::first()
{
    query_.first();
}

void QueryRowSource::next()
{
    query_.next();
}

bool QueryRowSource::eof() const
{
    // A query that is not active counts as ended, so the report sees no rows.
    return !query_.active() || query_.eof();
}

int QueryRowSource::fieldCount() const
{
    return query_.fieldCount();
}

QString QueryRowSource::fieldName(int index) const
{
    return query_.field(index).name();
}

int QueryRowSource::fieldIndex(const QString& name) const
{
    const db::Field* field = query_.findField(name);
    // fieldIndex() in the generator takes -1 as "no such field".
    return field ? field->index() : -1;
}

db::Value QueryRowSource::value(int index) const
{
    return query_.field(index).value();
}

} // namespace report
