/*
 * Reads a PDF through Qt Pdf, loading the file anew in each function that takes a path. pdfWords
 * turns the extracted text into words with boxes; reportColumns finds the headings among those
 * words, and valuesByColumn then places the same words under them by comparing right edges. pdfInk
 * works on a rendered image of the page instead and counts its dark pixels.
 */
#include "pdf_text.h"

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QPdfDocument>
#include <QPdfSelection>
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

std::vector<PdfWord> pdfWords(const QString& path, int page)
{
    QPdfDocument pdf;
    if (pdf.load(path) != QPdfDocument::Error::None || page < 0 || page >= pdf.pageCount())
        return {};
    constexpr double kMm = 25.4 / 72; // the selection's boxes are in points
    static const QRegularExpression word(QStringLiteral("\\S+"));
    std::vector<PdfWord> words;
    const QString text = pdf.getAllText(page).text();
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The match offsets count characters of the page's whole extracted text, which is what the
        // selection is indexed by.
        const QRectF box =
            pdf.getSelectionAtIndex(page, int(m.capturedStart()), int(m.capturedLength())).boundingRectangle();
        words.push_back({m.captured(), QRectF(box.x() * kMm, box.y() * kMm, box.width() * kMm, box.height() * kMm)});
    }
    return words;
}

double pdfInk(const QString& path, int page, QRectF box)
{
    QPdfDocument pdf;
    if (pdf.load(path) != QPdfDocument::Error::None || page < 0 || page >= pdf.pageCount())
        return -1;
    // About 23.6 pixels per millimetre, so an A4 page 210 mm wide renders some 4960 pixels wide.
    const double perMm = 600 / 25.4;
    const QImage image = pdf.render(page, (pdf.pagePointSize(page) * 25.4 / 72 * perMm).toSize());
    // Taken from the width but cut from all four sides: a box of 10 by 10 mm shrinks to 7 by 7.
    const double margin = box.width() * 0.15;
    box.adjust(margin, margin, -margin, -margin);
    const QRect px(QPoint(int(box.left() * perMm), int(box.top() * perMm)),
                   QPoint(int(box.right() * perMm), int(box.bottom() * perMm)));
    int dark = 0;
    for (int y = px.top(); y <= px.bottom(); ++y)
        for (int x = px.left(); x <= px.right(); ++x) {
            const QRgb pixel = image.pixel(x, y); // unpainted is transparent
            // A transparent black pixel has grey value 0 too, so without the alpha test blank
            // paper would count as ink.
            if (qAlpha(pixel) > 128 && qGray(pixel) < 128)
                ++dark;
        }
    return double(dark) / (px.width() * px.height());
}

ReportColumns reportColumns(const std::vector<PdfWord>& words)
{
    const auto first = std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == u"Cx"; });
    if (first == words.end())
        return {};
    std::vector<const PdfWord*> row;
    // The first "Cx" read fixes the row; headings whose centre lies less than 1 mm above or below
    // its centre join it.
    for (const PdfWord& w : words)
        if (std::abs(w.box.center().y() - first->box.center().y()) < 1.0
            && (w.text == u"Cx" || w.text == u"Kg" || w.text == u"Dias"))
            row.push_back(&w);
    // valuesByColumn takes the front edge for the leftmost column, so the order matters beyond
    // this function.
    std::sort(row.begin(), row.end(), [](const PdfWord* a, const PdfWord* b) { return a->box.x() < b->box.x(); });
    ReportColumns c;
    for (const PdfWord* w : row) {
        c.headings << w->text;
        c.rightEdges.push_back(w->box.right());
    }
    return c;
}

QStringList valuesByColumn(const std::vector<PdfWord>& words, const ReportColumns& columns, const QRectF& band,
                           QString* left)
{
    if (columns.rightEdges.empty())
        return {QStringLiteral("no column headings")};
    QStringList values(int(columns.rightEdges.size()));
    for (const PdfWord& w : words) {
        if (w.box.center().y() < band.top() || w.box.center().y() > band.bottom())
            continue;
        // With the first edge at 120 mm, a word ending at 105 goes to *left, while one ending at
        // 112 is tried against the columns and reported as under no heading.
        if (w.box.right() < columns.rightEdges.front() - 10.0) {
            *left += w.text + QLatin1Char(' ');
            continue;
        }
        int column = -1;
        for (size_t c = 0; c < columns.rightEdges.size(); ++c)
            if (std::abs(w.box.right() - columns.rightEdges[c]) < 1.2)
                column = int(c);
        if (column < 0 || !values[column].isEmpty())
            return {QStringLiteral("\"%1\" ends at %2 mm, under no heading or under a taken one")
                        .arg(w.text)
                        .arg(w.box.right())};
        values[column] = w.text;
    }
    return values;
}
