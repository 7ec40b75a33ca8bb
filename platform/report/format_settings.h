#pragma once
// The regional settings the report prints numbers and dates with.
#include <QChar>
#include <QString>

namespace report {

// Date and time formats use the ERP's letters: d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss
// ("m" right after an hour means minutes), "/" and ":" stand for the separators below.
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
};

} // namespace report
