#pragma once
// Rows of a query as CSV text: a header with the column names, then one line per row.
#include <functional>

#include <QByteArray>
#include <QString>

#include "platform/db/query.h"

class QIODevice;

namespace stock_age {

// One value as a CSV field: numbers with "." as decimal point (whole numbers without decimals),
// Null as nothing, date-times as YYYY-MM-DD HH:MM:SS, text quoted as RFC 4180 asks (in double
// quotes, quotes doubled) when it holds a comma, a quote or a line break.
QString csvField(const db::Value& value, db::FieldType type);

// Where the text goes: whole lines at a time, some tens of kilobytes each call; it throws when the
// bytes did not all arrive, which ends the writing there.
using CsvOutput = std::function<void(const QByteArray& lines)>;

// Writes the header and every row of the open query, from its first row on, UTF-8, lines ending
// in "\n". Moves the query to its end. The lines go out as the rows are read, so the memory it
// takes does not grow with the rows.
void writeCsv(db::Query& query, const CsvOutput& out);
// The same with the named columns alone, in the order given.
void writeCsv(db::Query& query, const CsvOutput& out, const QStringList& columns);
// Into a device, each write checked (platform::Error "Cannot write the rows: ...").
void writeCsv(db::Query& query, QIODevice& out);
void writeCsv(db::Query& query, QIODevice& out, const QStringList& columns);

} // namespace stock_age
