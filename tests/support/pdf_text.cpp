#include "pdf_text.h"

#include <QPdfDocument>
#include <QRegularExpression>

QStringList pdfPageTexts(const QString& path)
{
    QPdfDocument pdf;
    if (pdf.load(path) != QPdfDocument::Error::None)
        return {};
    QStringList pages;
    for (int p = 0; p < pdf.pageCount(); ++p)
        pages << pdf.getAllText(p).text();
    return pages;
}

QString withoutSpaces(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s"));
    text.remove(space);
    return text;
}
