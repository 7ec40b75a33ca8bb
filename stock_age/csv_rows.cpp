#include "stock_age/csv_rows.h"

#include <vector>

#include <QCoreApplication>
#include <QIODevice>

#include "platform/errors.h"

namespace stock_age {

namespace {

QString csvText(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void writeLine(QIODevice& out, const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    if (out.write(bytes) != bytes.size())
        throw platform::Error(
            QCoreApplication::translate("stock_age", "Cannot write the rows: %1").arg(out.errorString()));
}

} // namespace

QString csvField(const db::Value& value, db::FieldType type)
{
    if (value.isNull())
        return {};
    if (type == db::FieldType::DateTime || value.type() == db::Value::Type::DateTime)
        return value.toDateTime().toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return csvText(value.toString());
}

void writeCsv(db::Query& query, QIODevice& out)
{
    QStringList columns;
    for (int i = 0; i < query.fieldCount(); ++i)
        columns << query.field(i).name();
    writeCsv(query, out, columns);
}

void writeCsv(db::Query& query, QIODevice& out, const QStringList& columns)
{
    std::vector<db::Field*> fields;
    QStringList header;
    for (const QString& c : columns) {
        fields.push_back(&query.fieldByName(c));
        header << csvText(c);
    }
    writeLine(out, header.join(QLatin1Char(',')) + QLatin1Char('\n'));
    QStringList line;
    for (query.first(); !query.eof(); query.next()) {
        line.clear();
        for (const db::Field* f : fields)
            line << csvField(f->value(), f->type());
        writeLine(out, line.join(QLatin1Char(',')) + QLatin1Char('\n'));
    }
}

} // namespace stock_age
