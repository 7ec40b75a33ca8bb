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
