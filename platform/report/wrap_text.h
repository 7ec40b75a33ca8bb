#pragma once
// Breaking a text into the lines of a width, measured in millimetres with an element's font.
#include <QString>
#include <QStringList>

namespace report {

class FontMeasure;

// How far a text may pass a width and still fit: the rounding noise of the measurements (mm).
inline constexpr double kFitTolerance = 1e-6;

// Greedy word wrap at spaces, each line break of the text kept; a word wider than the line is
// broken between characters.
QStringList wrapText(const QString& text, double width, const FontMeasure& m);

// The longest beginning of `text` that fits in `width`.
qsizetype fittingLength(const QString& text, double width, const FontMeasure& m);

} // namespace report
