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
    std::map<QString, XlsxCell> cells; // by reference, "A1", "B2"...
    std::map<int, double> widths;      // column (0-based) to its set width
};

struct XlsxContent {
    std::vector<XlsxSheet> sheets;
};

// No sheets when the file is no workbook.
XlsxContent readXlsx(const QString& path);
