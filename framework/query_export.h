#pragma once
// The two ways the report windows write a query's rows to an .xlsx workbook.
#include <optional>
#include <vector>

#include <QString>

namespace db {
class Query;
}

namespace framework {

// From the field types: a first sheet "Relatório" with the field titles in row 0 and a row per
// record under them (floating-point fields as numbers, integers as numbers, dates as dates, every
// other type as its display text; null as the value it reads as), followed by `emptySheets`
// empty sheets. The query is left after its last record. platform::Error or db::DbError on failure;
// the destination is then left as it was.
void exportQueryByFieldType(db::Query& query, const QString& path, int emptySheets);

// A chart sheet over the rows of the first sheet: a stacked bar per record, labelled by the
// categoryField's cell, stacked from the series' fields.
struct ChartSheet {
    QString name;
    QString title;
    QString categoryField;
    struct Series {
        QString name;
        QString field;
    };
    std::vector<Series> series;
};
// As above, the chart sheet after the empty sheets. platform::Error for a field the query lacks.
void exportQueryByFieldType(db::Query& query, const QString& path, int emptySheets, const ChartSheet& chart);

// From the texts: one sheet; for each record and each of the first `columns` fields (all of
// them when 0) the field's text becomes a number when it reads as one under the regional
// settings, else a date when it reads as one, else stays text. The titles go to row 0 with the
// first record, and the columns widen to their longest title and text as Excel automation did.
// platform::Error when the query has fewer fields than `columns`.
void exportQueryByText(db::Query& query, const QString& path, int columns);

// A text as a number under the regional settings (decimal separator, no thousands separators).
std::optional<double> regionalNumber(const QString& text);
// A text as a date, with an optional time, under the regional short date format; in days from
// 30 Dec 1899. A date without its year takes the current year.
std::optional<double> regionalDate(const QString& text);

} // namespace framework
