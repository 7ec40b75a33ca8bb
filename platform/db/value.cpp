#include "platform/db/value.h"

#include <cmath>

#include "platform/db/db_error.h"

namespace db {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
} // namespace

DateTime DateTime::fromQDateTime(const QDateTime& t)
{
    const double day = double(kEpoch.daysTo(t.date()));
    return {day + double(t.time().msecsSinceStartOfDay()) / kMsPerDay};
}

QDateTime DateTime::toQDateTime() const
{
    const double day = std::floor(days);
    auto ms = qint64(std::llround((days - day) * kMsPerDay));
    QDate date = kEpoch.addDays(qint64(day));
    if (ms >= qint64(kMsPerDay)) { // rounding reached midnight
        date = date.addDays(1);
        ms = 0;
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QString Value::numberText(double v)
{
    if (v == 0)
        return QStringLiteral("0");
    QString s = QString::number(v, 'g', 15);
    if (s.contains(QLatin1Char('e')) && std::fabs(v) >= 1e-6 && std::fabs(v) < 1e21) {
        s = QString::number(v, 'f', 15);
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
    }
    return s;
}

QString Value::toString() const
{
    switch (type()) {
    case Type::Null: return {};
    case Type::Integer: return QString::number(std::get<std::int64_t>(v_));
    case Type::Float: return numberText(std::get<double>(v_));
    case Type::Text: return std::get<QString>(v_);
    case Type::DateTime: {
        const QDateTime t = std::get<DateTime>(v_).toQDateTime();
        return t.time().msecsSinceStartOfDay() == 0 ? t.toString(QStringLiteral("yyyy-MM-dd"))
                                                    : t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case Type::Blob: return QString::fromLatin1(std::get<QByteArray>(v_).toHex());
    }
    return {};
}

double Value::toDouble() const
{
    switch (type()) {
    case Type::Null: return 0;
    case Type::Integer: return double(std::get<std::int64_t>(v_));
    case Type::Float: return std::get<double>(v_);
    case Type::DateTime: return std::get<DateTime>(v_).days;
    case Type::Text: {
        const QString s = std::get<QString>(v_).trimmed();
        if (s.isEmpty())
            return 0;
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok)
            throw DbError(QStringLiteral("'%1' is not a valid number").arg(std::get<QString>(v_)));
        return d;
    }
    case Type::Blob: break;
    }
    throw DbError(QStringLiteral("A binary value cannot be read as a number"));
}

std::int64_t Value::toInteger() const
{
    if (type() == Type::Integer)
        return std::get<std::int64_t>(v_);
    return std::int64_t(std::llround(toDouble()));
}

DateTime Value::toDateTime() const
{
    if (type() == Type::DateTime)
        return std::get<DateTime>(v_);
    if (type() == Type::Text) {
        const QString s = std::get<QString>(v_).trimmed();
        for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy"}) {
            const QDateTime t = QDateTime::fromString(s, QString::fromLatin1(f));
            if (t.isValid())
                return DateTime::fromQDateTime(t);
        }
        throw DbError(QStringLiteral("'%1' is not a valid date").arg(s));
    }
    return {toDouble()};
}

QByteArray Value::toBytes() const
{
    switch (type()) {
    case Type::Null: return {};
    case Type::Blob: return std::get<QByteArray>(v_);
    case Type::Text: return std::get<QString>(v_).toUtf8();
    default: return toString().toUtf8();
    }
}

} // namespace db
