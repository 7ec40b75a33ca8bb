#pragma once
// Reads back what an .xlsx export wrote: the sheet names in order and, per sheet, its cells with
// their kind (shared text or number) and value. An .xlsx file is a zip of XML parts; the parts
// are taken out with `unzip -p`.
#include <map>
#include <vector>

#include <QString>

struct XlsxCell {
    bool text = false; // a text cell; otherwise a number
    QString value;     // the text, or the number as written
    int style = 0;     // index of the cell format (0: none, dates have one)
};

struct XlsxSheet {
    QString name;
    bool chart = false;                // a chart sheet, without cells
    std::map<QString, XlsxCell> cells; // by reference, "A1", "B2"...
    std::map<int, double> widths;      // column (0-based) to its set width
};

// A chart of the workbook (xl/charts/chartN.xml): its kind and, per series, its name and the
// formulas of its categories and values ("Sheet!$A$2:$A$9", quotes around the sheet name kept).
struct XlsxSeries {
    QString name;
    QString categories;
    QString values;
};
struct XlsxChart {
    QString kind;      // "barChart"...
    QString direction; // c:barDir: "bar" or "col"
    QString grouping;  // "clustered", "stacked"...
    QString title;
    std::vector<XlsxSeries> series;
};

struct XlsxContent {
    std::vector<XlsxSheet> sheets;
    std::vector<XlsxChart> charts;
};

// No sheets when the file is no workbook.
XlsxContent readXlsx(const QString& path);
