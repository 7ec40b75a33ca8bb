#pragma once
// A number format of up to three sections, "positive;negative;zero", parsed once:
// "0" a digit or 0, "#" a digit or nothing, "." the decimal separator (the first one counts),
// "," anywhere in the section groups thousands, text in quotes and other characters print as
// they are. A value that rounds to zero under the chosen section prints with the zero section,
// or, without one, with the first section; a negative value printed with the first section gets
// a leading "-". An empty format gives the general text of the number (15 significant digits).
// Rounding is half away from zero on the value's first 15 significant digits (0.125 -> 0.13).
#include <vector>

#include <QString>

#include "platform/format_settings.h"

namespace report {

class NumberFormat {
public:
    NumberFormat();
    explicit NumberFormat(const QString& format);
    ~NumberFormat();
    NumberFormat(const NumberFormat&);
    NumberFormat& operator=(const NumberFormat&);

    const QString& pattern() const { return pattern_; }
    QString format(double value, const platform::FormatSettings& settings) const;

    struct Section;

private:
    QString pattern_;
    std::vector<Section> sections_;
};

} // namespace report
