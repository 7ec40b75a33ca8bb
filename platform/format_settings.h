#pragma once
// The regional settings numbers and dates are written with, on screen and in reports: the
// decimal and thousands separators and the date and time formats. The process-wide instance
// starts from the user's regional settings (the module's own below when the machine has none);
// the module sets its short date format at start-up, and tests set what they need. A report
// carries its own copy, whose separators it takes from the instance when it is made, so that a
// number reads the same on the screen and on paper.
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace platform {

// Date and time formats use the ERP's letters: d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss
// ("m" right after an hour means minutes), z and zzz for milliseconds, c for the short date
// followed by the long time (the time left out at midnight), text in single or double quotes as
// it is; "/" and ":" stand for the date and time separators below.
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");

    // The settings of a locale (the user's regional settings by default); those above for the
    // C locale, which holds no regional settings.
    static FormatSettings fromLocale(const QLocale& locale = QLocale::system());

    // The one instance of the process, read from the user's regional settings on first use.
    // Used only on the user-interface thread. Tests may assign to it and restore it afterwards.
    static FormatSettings& instance();

    // A date-time through a format of the letters above.
    QString formatDateTime(const QString& format, const QDateTime& value) const;
    // The date in the short date format.
    QString formatDate(const QDate& date) const;
    QString formatDate(const QDateTime& value) const { return formatDate(value.date()); }
    // The short date followed by the long time; the time is left out at midnight.
    QString formatDateTime(const QDateTime& value) const;

    // Fixed-point text: exactly `decimals` digits after the decimal separator (no separator when
    // 0), no thousands separators, a leading "-" for negative values, rounded half away from
    // zero after taking the value to 20 significant digits. 1234.5 with 2 decimals: "1234,50".
    QString formatFixed(long double value, int decimals) const;
    // The same with the integer digits grouped by three: "1.234,50".
    QString formatNumber(long double value, int decimals) const;
};

} // namespace platform
