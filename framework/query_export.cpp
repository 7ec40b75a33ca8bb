/*
 * Turns the records of a query into a workbook in one of two ways: by each field's declared type,
 * or by reading back the text each field shows. Both start from the query's first record, write
 * through an XlsxFile made under exportRules and call commit last, so a throw on the way leaves
 * the file uncompleted. The text route relies on regionalNumber and regionalDate, which parse
 * under the shared FormatSettings and answer nullopt unless the whole text fits. Rows and columns
 * count from zero, with the titles in row 0.
 */
#include "framework/query_export.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QCoreApplication>
#include <QDate>
#include <QTime>

#include "framework/xlsx_file.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/format_settings.h"
#include "platform/ui/display_text.h"

namespace framework {

namespace {

// Day 0 of the serial dates, so 1 January 1900 is day 2 and 1 January 2000 is day 36526.
const QDate kDayZero(1899, 12, 30);

// The text a field shows: numbers with the regional decimal separator, dates in the short date
// format (with the time when there is one).
QString fieldText(const db::Field& field)
{
    return ui::displayText(field.value(), field.type());
}

bool isAsciiDigit(QChar c)
{
    // QChar::isDigit would also accept the digits of other scripts.
    return c >= u'0' && c <= u'9';
}

// One to four digits.
int fromDigits(const QString& text, bool& ok)
{
    // The limit of four digits keeps toInt far from overflow. An empty part, as between two
    // adjacent separators, fails here too.
    ok = !text.isEmpty() && text.size() <= 4 && std::all_of(text.begin(), text.end(), isAsciiDigit);
    return ok ? text.toInt() : 0;
}

// A two-digit year lies in the hundred years that end fifty years after the current one.
int fullYear(int year, int digits)
{
    if (digits > 2)
        return year;
    // Starts from the current century and shifts by one at most. With 2024 as the current year, 74
    // gives 2074 and stays, while 75 gives 2075, past the limit, and becomes 1975.
    const int current = platform::Clock::now().date().year();
    int full = current / 100 * 100 + year;
    if (full <= current - 50)
        full += 100;
    else if (full > current + 50)
        full -= 100;
    return full;
}

std::optional<QTime> regionalTime(const QString& text)
{
    const platform::FormatSettings& fmt = platform::FormatSettings::instance();
    const QStringList parts = text.split(fmt.timeSeparator);
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    // Seconds that are not given stay 0, so 9 and 5 read as 09:05:00. QTime then rejects values
    // out of range, such as hour 24.
    int values[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        values[i] = fromDigits(parts[i], ok);
        if (!ok)
            return std::nullopt;
    }
    const QTime time(values[0], values[1], values[2]);
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

} // namespace

std::optional<double> regionalNumber(const QString& text)
{
    // [sign] digits [separator digits] [exponent], with spaces around; no thousands separators.
    const QChar separator = platform::FormatSettings::instance().decimalSeparator;
    const QString t = text.trimmed();
    const qsizetype n = t.size();
    qsizetype i = 0;
    QString c;
    c.reserve(n);
    auto digits = [&] {
        qsizetype count = 0;
        for (; i < n && isAsciiDigit(t[i]); ++i, ++count)
            c += t[i];
        return count;
    };
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        c += t[i++];
    qsizetype mantissa = digits();
    if (i < n && t[i] == separator) {
        c += QLatin1Char('.');
        ++i;
        mantissa += digits();
    }
    // One digit on either side of the separator is enough, but a lone sign or separator is no
    // number.
    if (mantissa == 0)
        return std::nullopt;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        c += QLatin1Char('e');
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            c += t[i++];
        if (digits() == 0)
            return std::nullopt;
    }
    // Anything left over makes the text no number: with a comma as separator, "1.234,5" stops at
    // the point and is refused.
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double value = c.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<double> regionalDate(const QString& text)
{
    const platform::FormatSettings& fmt = platform::FormatSettings::instance();
    const QString trimmed = text.trimmed();
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    const QString datePart = space < 0 ? trimmed : trimmed.left(space);
    const QString timePart = space < 0 ? QString() : trimmed.mid(space + 1).trimmed();

    // The order of day, month and year follows the short date format's letters.
    QString order;
    // Only the first appearance of each letter counts, so "dd/mm/yyyy" gives "dmy" and "M/d/yyyy"
    // gives "mdy". A format lacking one of the three falls back to day, month, year.
    for (const QChar c : fmt.shortDateFormat.toLower())
        if ((c == u'd' || c == u'm' || c == u'y') && !order.contains(c))
            order += c;
    if (order.size() != 3)
        order = QStringLiteral("dmy");

    const QStringList parts = datePart.split(fmt.dateSeparator);
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    // With two parts the year's letter is dropped and the others keep their order: under "mdy",
    // "12/25" is read as month 12, day 25 of the current year.
    const QString used = parts.size() == 3 ? order : QString(order).remove(u'y');
    int day = 0;
    int month = 0;
    int year = platform::Clock::now().date().year();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const int value = fromDigits(parts[i], ok);
        if (!ok)
            return std::nullopt;
        switch (used[i].unicode()) {
        case u'd': day = value; break;
        case u'm': month = value; break;
        default: year = fullYear(value, int(parts[i].size())); break;
        }
    }
    // Parts may be numbers and still name no day, such as 31 February; QDate tells.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    double days = double(kDayZero.daysTo(date));
    if (!timePart.isEmpty()) {
        const std::optional<QTime> time = regionalTime(timePart);
        if (!time)
            return std::nullopt;
        // The time is the fraction of the day: 18:00 is 64,800,000 ms, or 0.75, so 25 December
        // 2023 at 18:00 gives 45285.75. A time that does not parse has already refused the whole
        // text.
        days += time->msecsSinceStartOfDay() / 86400000.0;
    }
    return days;
}

namespace {

// The rules of an export's file: never over the database the query reads.
platform::FileRules exportRules(db::Query& query)
{
    db::Database& database = query.database();
    platform::FileRules rules;
    if (database.connected())
        rules.kept.append(db::databaseFile(database.connection()));
    return rules;
}

} // namespace

namespace {

// The chart's table (names in column A, a category per column from B, sums in the last row) and
// the chart sheet over it.
void addChart(XlsxFile& file, const ChartSheet& chart)
{
    const int table = file.addSheet(chart.tableName);
    const int categories = int(chart.categories.size());
    file.writeText(table, 0, 0, chart.seriesTitle);
    double widest = chart.totalTitle.size();
    for (int c = 0; c < categories; ++c)
        file.writeText(table, 0, c + 1, chart.categories.at(c));
    std::vector<double> totals(size_t(categories), 0.0);
    int row = 1;
    for (const ChartSheet::Series& s : chart.series) {
        file.writeText(table, row, 0, s.name);
        widest = std::max(widest, double(s.name.size()));
        // A series with fewer values than categories leaves its last cells empty and adds nothing
        // to their sums; surplus values are ignored.
        for (int c = 0; c < categories && c < int(s.values.size()); ++c) {
            file.writeNumber(table, row, c + 1, s.values[size_t(c)]);
            totals[size_t(c)] += s.values[size_t(c)];
        }
        ++row;
    }
    file.writeText(table, row, 0, chart.totalTitle);
    // Rounding to three decimals drops the residue of binary addition, so 0.1 + 0.2 is written as
    // 0.3.
    for (int c = 0; c < categories; ++c)
        file.writeNumber(table, row, c + 1, std::round(totals[size_t(c)] * 1000) / 1000);
    file.setColumnWidth(table, 0, widest + 2);
    for (int c = 0; c < categories; ++c)
        file.setColumnWidth(table, c + 1, std::max(12.0, double(chart.categories.at(c).size()) + 2));
    // A chart needs a series: without any (no rows), the row of sums, all zeros, is the one.
    file.addColumnChartSheet(chart.name, chart.title, table, 1, std::max(int(chart.series.size()), 1), categories);
}

// Where a record would go past the sheet's last row: the records are counted to the end, without
// writing, and the workbook refused with their number (the file is never completed).
[[noreturn]] void refuseRecords(const XlsxFile& file, db::Query& query, qint64 written)
{
    // The query stands on the first record that does not fit, which is not yet in the count. With
    // 10 sheet rows, 9 records are written; if 3 remain, the loop reports 12.
    qint64 records = written;
    for (; !query.eof(); query.next())
        ++records;
    throw TooManyRows(file.path(), records, file.sheetRows());
}

// The indexes of the fields a sheet holds, in its columns' order: every field, or the named ones.
std::vector<int> exportedFields(db::Query& query, const QStringList* names)
{
    std::vector<int> indexes;
    if (!names) {
        for (int c = 0; c < query.fieldCount(); ++c)
            indexes.push_back(c);
        return indexes;
    }
    for (const QString& name : *names) {
        const db::Field* field = query.findField(name);
        if (!field)
            throw platform::Error(QCoreApplication::translate("framework", "A consulta não tem o campo %1.").arg(name));
        indexes.push_back(field->index());
    }
    return indexes;
}

void exportByFieldType(db::Query& query, const QString& path, int emptySheets, const ChartSheet* chart,
                       const QStringList* names = nullptr)
{
    // The names are resolved before the file object exists, so an unknown field throws with no
    // output begun.
    const std::vector<int> fields = exportedFields(query, names);
    XlsxFile file(path, exportRules(query));
    const int data = file.addSheet(QString::fromUtf8("Relatório"));
    for (int i = 0; i < emptySheets; ++i)
        file.addSheet();

    query.first();
    const int columns = int(fields.size());
    for (int c = 0; c < columns; ++c)
        file.writeText(data, 0, c, query.field(fields[size_t(c)]).displayName());
    for (int row = 1; !query.eof(); ++row, query.next()) {
        // Valid rows run from 0 to sheetRows() - 1, so reaching the limit with a record still in
        // hand means it has no place.
        if (row == file.sheetRows())
            refuseRecords(file, query, row - 1);
        for (int c = 0; c < columns; ++c) {
            const db::Field& field = query.field(fields[size_t(c)]);
            switch (field.type()) {
            case db::FieldType::Float: file.writeNumber(data, row, c, field.isNull() ? 0 : field.asFloat()); break;
            case db::FieldType::Integer:
                file.writeNumber(data, row, c, field.isNull() ? 0 : double(field.asInteger()));
                break;
            case db::FieldType::DateTime:
                // A null date goes in as 0, which has no fraction and so takes the format without
                // a time.
                file.writeDateTime(data, row, c, field.isNull() ? 0 : field.asDateTime().days);
                break;
            default: file.writeText(data, row, c, fieldText(field)); break;
            }
        }
    }
    if (chart)
        addChart(file, *chart);
    file.commit();
}

} // namespace

void exportQueryByFieldType(db::Query& query, const QString& path, int emptySheets)
{
    exportByFieldType(query, path, emptySheets, nullptr);
}

void exportQueryByFieldType(db::Query& query, const QString& path, int emptySheets, const ChartSheet& chart)
{
    exportByFieldType(query, path, emptySheets, &chart);
}

void exportQueryByFieldType(db::Query& query, const QString& path, int emptySheets, const QStringList& fields)
{
    exportByFieldType(query, path, emptySheets, nullptr, &fields);
}

void exportQueryByText(db::Query& query, const QString& path, int columns)
{
    const int fields = query.fieldCount();
    if (columns == 0)
        columns = fields;
    if (columns < 0 || columns > fields)
        throw platform::Error(
            QCoreApplication::translate("framework", "A consulta tem %1 campos; a exportação pede %2 colunas.")
                .arg(fields)
                .arg(columns));

    XlsxFile file(path, exportRules(query));
    const int sheet = file.addSheet();
    // Widths are gathered while the rows are written and applied after the loop, once the longest
    // texts are known.
    std::vector<double> widths(size_t(columns), XlsxFile::kDefaultColumnWidth);
    query.first();
    for (int row = 1; !query.eof(); ++row, query.next()) {
        if (row == file.sheetRows())
            refuseRecords(file, query, row - 1);
        for (int c = 0; c < columns; ++c) {
            const db::Field& field = query.field(c);
            double& width = widths[size_t(c)];
            if (row == 1) {
                const QString title = field.displayName();
                if (width < title.size())
                    width = double(title.size() + 3);
                file.writeText(sheet, 0, c, title);
            }
            const QString text = fieldText(field);
            // The margin of 10 leaves room for somewhat longer texts: at width 12, a text of 20
            // sets 30, one of 25 then changes nothing, and one of 31 sets 41.
            if (!field.isNull() && width < text.size())
                width = double(text.size() + 10);
            // The order matters where a text fits both forms: if the point separates both decimals
            // and dates, "12.05" is the number and not a day in May.
            if (const std::optional<double> number = regionalNumber(text))
                file.writeNumber(sheet, row, c, *number);
            else if (const std::optional<double> date = regionalDate(text))
                file.writeDateTime(sheet, row, c, *date);
            else
                file.writeText(sheet, row, c, text);
        }
    }
    for (int c = 0; c < columns; ++c)
        if (widths[size_t(c)] != XlsxFile::kDefaultColumnWidth)
            file.setColumnWidth(sheet, c, widths[size_t(c)]);
    file.commit();
}

} // namespace framework
