#pragma once
// A report read back from its PDF file: the text of every page, as Qt Pdf extracts it.
#include <QStringList>

// One entry per page, in page order; none when the file is not a PDF that can be read.
QStringList pdfPageTexts(const QString& path);

// The text without any white space, for comparing texts whose spacing the extraction decides.
QString withoutSpaces(QString text);
