#include "platform/report/wrap_text.h"

#include <algorithm>

#include "platform/report/font_measure.h"

namespace report {

// Guessed from the average character width, then corrected a character at a time.
qsizetype fittingLength(const QString& text, double width, const FontMeasure& m)
{
    const double full = m.width(text);
    if (full <= width + kFitTolerance)
        return text.size();
    qsizetype n = std::clamp<qsizetype>(qsizetype(double(text.size()) * width / full), 0, text.size());
    while (n > 0 && m.width(text.left(n)) > width + kFitTolerance)
        --n;
    while (n < text.size() && m.width(text.left(n + 1)) <= width + kFitTolerance)
        ++n;
    return n;
}

// Greedy word wrap; a word wider than the line is broken between characters.
QStringList wrapText(const QString& text, double width, const FontMeasure& m)
{
    QStringList lines;
    // Line breaks as any system stores them: CR LF, LF or a lone CR, each one break; a break at
    // the end starts no empty line.
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (normalized.endsWith(QLatin1Char('\n')))
        normalized.chop(1);
    const QStringList paragraphs = normalized.split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString line;
        for (QString word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (m.width(candidate) <= width + kFitTolerance) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            while (word.size() > 1 && m.width(word) > width + kFitTolerance) {
                const qsizetype n = std::max<qsizetype>(1, fittingLength(word, width, m));
                lines << word.left(n);
                word = word.mid(n);
            }
            line = word;
        }
        lines << line;
    }
    return lines;
}

} // namespace report
