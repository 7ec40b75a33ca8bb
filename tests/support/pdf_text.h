#pragma once
// A report read back from its PDF file: the text of every page, as Qt Pdf extracts it, and the
// words of a page with where they stand.
#include <vector>

#include <QRectF>
#include <QStringList>

// One entry per page, in page order; none when the file is not a PDF that can be read.
QStringList pdfPageTexts(const QString& path);

// The text without any white space, for comparing texts whose spacing the extraction decides.
QString withoutSpaces(QString text);

// A run of characters without white space and the box it covers, in millimetres from the
// page's top left corner.
struct PdfWord {
    QString text;
    QRectF box;
};

// The words of a page in the order the extraction reads them; none when there is no such page.
std::vector<PdfWord> pdfWords(const QString& path, int page);

// The share of dark pixels inside a box of the page (in millimetres, its outer 15 % left out, so
// a frame does not count), on the page rendered at 600 dpi; -1 when the file cannot be read.
double pdfInk(const QString& path, int page, QRectF box);

// The numeric columns of the stock-age report as a reader finds them: the headings "Cx", "Kg" and
// "Dias" of the header's second row, left to right, with their right edges (mm).
struct ReportColumns {
    QStringList headings;
    std::vector<double> rightEdges;
};
ReportColumns reportColumns(const std::vector<PdfWord>& words);

// What prints under each column between the top and the bottom of `band`, by position: a word
// belongs to the column whose heading ends where it ends (numbers and headings are both
// right-aligned), blank where nothing does. A word clearly left of the first column is appended
// to *left instead. A word that ends under no heading, or under a heading already taken, gives
// one entry that says so.
QStringList valuesByColumn(const std::vector<PdfWord>& words, const ReportColumns& columns, const QRectF& band,
                           QString* left);
