/*
 * Streams a query's rows as CSV through a callback. The overloads narrow down to one loop, the one
 * taking a callback and column names: the device versions wrap the device in a callback, and the
 * version without columns lists every field of the query. Lines gather in one buffer that is
 * handed on when it passes the chunk size, and an exception from the callback ends the loop.
 */
#include "stock_age/csv_rows.h"

#include <vector>

#include <QCoreApplication>
#include <QIODevice>

#include "platform/errors.h"

namespace stock_age {

namespace {

// Lines are handed on in pieces of about this size: few calls, little memory.
constexpr qsizetype kChunkBytes = 64 * 1024;

QString csvText(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

CsvOutput deviceOutput(QIODevice& out)
{
    // The device is captured by reference, so it must outlive the returned function.
    return [&out](const QByteArray& bytes) {
        if (out.write(bytes) != bytes.size())
            throw platform::Error(
                QCoreApplication::translate("stock_age", "Cannot write the rows: %1").arg(out.errorString()));
    };
}

} // namespace

QString csvField(const db::Value& value, db::FieldType type)
{
    if (value.isNull())
        return {};
    // Either sign of a date is enough: the field's declared type or the value's own. The result
    // needs no quoting.
    if (type == db::FieldType::DateTime || value.type() == db::Value::Type::DateTime)
        return value.toDateTime().isoText(db::DateTime::Precision::Seconds);
    return csvText(value.toString());
}

void writeCsv(db::Query& query, const CsvOutput& out)
{
    QStringList columns;
    for (int i = 0; i < query.fieldCount(); ++i)
        columns << query.field(i).name();
    writeCsv(query, out, columns);
}

void writeCsv(db::Query& query, const CsvOutput& out, const QStringList& columns)
{
    // The fields are looked up by name once, before the loop, and read again on each row as the
    // query moves.
    std::vector<db::Field*> fields;
    QStringList header;
    for (const QString& c : columns) {
        fields.push_back(&query.fieldByName(c));
        header << csvText(c);
    }
    QByteArray chunk = (header.join(QLatin1Char(',')) + QLatin1Char('\n')).toUtf8();
    chunk.reserve(kChunkBytes + 4096);
    for (query.first(); !query.eof(); query.next()) {
        bool first = true;
        for (const db::Field* f : fields) {
            if (!first)
                chunk += ',';
            first = false;
            chunk += csvField(f->value(), f->type()).toUtf8();
        }
        chunk += '\n';
        // Tested only after a line's end, so a chunk never splits a row; it may exceed the limit
        // by part of the last one.
        if (chunk.size() >= kChunkBytes) {
            out(chunk);
            // Keeps the reserved memory for the next chunk, which clear() would give up.
            chunk.resize(0);
        }
    }
    // The header waits in the buffer from the start, so a query without rows still sends it here.
    if (!chunk.isEmpty())
        out(chunk);
}

void writeCsv(db::Query& query, QIODevice& out)
{
    writeCsv(query, deviceOutput(out));
}

void writeCsv(db::Query& query, QIODevice& out, const QStringList& columns)
{
    writeCsv(query, deviceOutput(out), columns);
}

} // namespace stock_age
