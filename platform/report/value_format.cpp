#include "platform/report/value_format.h"

#include <cmath>

#include "platform/report/number_format.h"

namespace report {

namespace {

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

QString formatFloat(double value, const QString& format, const FormatSettings& settings)
{
    return NumberFormat(format).format(value, settings);
}

QString generalNumberText(double value, const FormatSettings& settings)
{
    QString text = db::Value::numberText(value);
    text.replace(QLatin1Char('.'), settings.decimalSeparator);
    return text;
}

QString formatDateTime(const QString& format, const QDateTime& value, const FormatSettings& settings)
{
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    bool afterHour = false;
    qsizetype i = 0;
    const auto run = [&](QChar c) {
        qsizetype n = 0;
        while (i + n < format.size() && format.at(i + n).toLower() == c)
            ++n;
        return n;
    };
    while (i < format.size()) {
        const QChar c = format.at(i);
        const QChar lc = c.toLower();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = format.indexOf(c, i + 1);
            out += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        if (lc == QLatin1Char('c')) {
            out += formatDateTime(settings.shortDateFormat, value, settings);
            if (time.msecsSinceStartOfDay() != 0)
                out += QLatin1Char(' ') + formatDateTime(settings.longTimeFormat, value, settings);
            ++i;
            continue;
        }
        if (lc == QLatin1Char('d')) {
            const qsizetype n = run(lc);
            out += n >= 2 ? twoDigits(date.day()) : QString::number(date.day());
            i += n;
            afterHour = false;
            continue;
        }
        if (lc == QLatin1Char('m')) {
            const qsizetype n = run(lc);
            const int v = afterHour ? time.minute() : date.month();
            out += n >= 2 ? twoDigits(v) : QString::number(v);
            i += n;
            afterHour = false;
            continue;
        }
        if (lc == QLatin1Char('y')) {
            const qsizetype n = run(lc);
            out += n <= 2 ? twoDigits(date.year() % 100) : QString::number(date.year());
            i += n;
            afterHour = false;
            continue;
        }
        if (lc == QLatin1Char('h') || lc == QLatin1Char('n') || lc == QLatin1Char('s')) {
            const qsizetype n = run(lc);
            const int v = lc == QLatin1Char('h') ? time.hour() : lc == QLatin1Char('n') ? time.minute() : time.second();
            out += n >= 2 ? twoDigits(v) : QString::number(v);
            i += n;
            afterHour = lc == QLatin1Char('h');
            continue;
        }
        if (lc == QLatin1Char('z')) {
            const qsizetype n = run(lc);
            out += n >= 3 ? QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0')) : QString::number(time.msec());
            i += n;
            continue;
        }
        if (c == QLatin1Char('/'))
            out += settings.dateSeparator;
        else if (c == QLatin1Char(':'))
            out += settings.timeSeparator;
        else
            out += c;
        ++i;
    }
    return out;
}

QString displayText(const db::Value& value, const QString& format, const FormatSettings& settings)
{
    switch (value.type()) {
    case db::Value::Type::Null:
    case db::Value::Type::Blob:
        return {};
    case db::Value::Type::Integer:
        if (format.isEmpty())
            return QString::number(value.toInteger());
        return formatFloat(value.toDouble(), format, settings);
    case db::Value::Type::Float:
        return formatFloat(value.toDouble(), format, settings);
    case db::Value::Type::DateTime:
        return formatDateTime(format.isEmpty() ? QStringLiteral("c") : format,
                              value.toDateTime().toQDateTime(), settings);
    case db::Value::Type::Text:
        return value.toString();
    }
    return {};
}

bool isBlankZero(double value)
{
    return std::fabs(value) < 1e-9;
}

} // namespace report
