#pragma once
// The two ways the report windows write a query's rows to an .xlsx workbook.
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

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

// A chart sheet drawn from a small table of figures the workbook holds in cells of a sheet of its
// own, so that every figure the chart shows can be read and checked: a column per category (the
// chart's bars), a row per series (stacked in each bar), and under them a row of their sums,
// which the chart leaves out.
struct ChartSheet {
    QString name;        // the chart sheet
    QString title;       // the chart's title
    QString tableName;   // the sheet of the figures
    QString seriesTitle; // heads the column of the series' names
    QString totalTitle;  // names the row of sums
    QStringList categories;
    struct Series {
        QString name;
        std::vector<double> values; // one per category
    };
    std::vector<Series> series;
};
// As above, then the chart's table and the chart sheet after the empty sheets.
void exportQueryByFieldType(db::Query& query, const QString& path, int emptySheets, const ChartSheet& chart);
// As the first, with the named fields alone, in that order; platform::Error before anything is
// written when the query has no field of one of the names.
void exportQueryByFieldType(db::Query& query, const QString& path, int emptySheets, const QStringList& fields);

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
