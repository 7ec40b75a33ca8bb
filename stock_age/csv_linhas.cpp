/*
 * Turns an open query into CSV on a device: a header of field names, then one write per row. Text
 * is quoted only where it needs to be, and a short write throws, which leaves the lines already
 * written in place.
 */
#include "stock_age/csv_linhas.h"

#include <QIODevice>

#include "platform/errors.h"

namespace stock_age {

namespace {

QString textoCsv(const QString& texto)
{
    if (!texto.contains(QLatin1Char(',')) && !texto.contains(QLatin1Char('"')) && !texto.contains(QLatin1Char('\n'))
        && !texto.contains(QLatin1Char('\r')))
        return texto;
    QString quoted = texto;
    // Inner quotes are doubled before the outer pair goes on, or that pair would be doubled too:
    // 5" box becomes "5"" box".
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void escrever(QIODevice& saida, const QString& linha)
{
    const QByteArray bytes = linha.toUtf8();
    // The count is compared in bytes, since an accented letter takes more than one in UTF-8.
    if (saida.write(bytes) != bytes.size())
        throw platform::Error(QStringLiteral("Cannot write the rows: %1").arg(saida.errorString()));
}

} // namespace

QString campoCsv(const db::Value& valor, db::FieldType tipo)
{
    if (valor.isNull())
        return {};
    if (tipo == db::FieldType::DateTime || valor.type() == db::Value::Type::DateTime)
        return valor.toDateTime().toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return textoCsv(valor.toString());
}

void escreverCsv(db::Query& query, QIODevice& saida)
{
    QStringList cabecalho;
    for (int i = 0; i < query.fieldCount(); ++i)
        cabecalho << textoCsv(query.field(i).name());
    escrever(saida, cabecalho.join(QLatin1Char(',')) + QLatin1Char('\n'));
    for (query.first(); !query.eof(); query.next()) {
        QStringList campos;
        for (int i = 0; i < query.fieldCount(); ++i) {
            const db::Field& f = query.field(i);
            campos << campoCsv(f.value(), f.type());
        }
        escrever(saida, campos.join(QLatin1Char(',')) + QLatin1Char('\n'));
    }
}

} // namespace stock_age
