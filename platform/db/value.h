#pragma once
// The value held by a field or a parameter: Null, integer, floating point, text, date-time or bytes.
#include <cstdint>
#include <optional>
#include <variant>

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace db {

// Days since 30 Dec 1899 00:00 local time; the time of day is the fraction (0.125 is three hours).
struct DateTime {
    double days = 0;
    bool operator==(const DateTime&) const = default;

    static DateTime fromQDateTime(const QDateTime& t);
    QDateTime toQDateTime() const;

    // The day number of a Gregorian date and a time of day, computed as fromQDateTime computes it
    // but without the time zone machinery, which costs a system call per value.
    static DateTime fromParts(int year, int month, int day, int msecOfDay);
    // An ISO text as a database server writes a date or a timestamp: "yyyy-MM-dd", then
    // optionally " HH:mm:ss" and a fraction of a second (".f", any number of digits); what follows
    // (a zone) is not read. The fraction is added as seconds / 86400. Nullopt for any other text, a
    // date that does not exist, or a year outside 1 to 9999.
    static std::optional<DateTime> fromIsoText(const char* text, qsizetype length);

    // The text QDateTime::toString gives for toQDateTime() with "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss"
    // or "yyyy-MM-dd HH:mm:ss.zzz", written from the day number.
    enum class Precision { Date, Seconds, Milliseconds };
    QString isoText(Precision precision) const;
    // Whether the time of day, to the millisecond, is midnight.
    bool atMidnight() const;
};

class Value {
public:
    enum class Type { Null, Integer, Float, Text, DateTime, Blob };

    Value() = default;
    Value(std::int64_t v) : v_(v) {}
    Value(int v) : v_(std::int64_t(v)) {}
    Value(double v) : v_(v) {}
    Value(const QString& v) : v_(v) {}
    Value(const char*) = delete; // say QStringLiteral or QString::fromUtf8
    Value(DateTime v) : v_(v) {}
    Value(const QByteArray& v) : v_(v) {}

    Type type() const { return Type(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isNumber() const { return type() == Type::Integer || type() == Type::Float; }

    // Conversions follow the ERP's database: a whole number is written without decimals,
    // text converts to a number only when it reads as one (otherwise DbError "invalid number").
    QString toString() const;
    double toDouble() const;
    std::int64_t toInteger() const; // rounds a floating-point value to the nearest whole number
    DateTime toDateTime() const;
    QByteArray toBytes() const;

    bool operator==(const Value& o) const { return v_ == o.v_; }

    // Oracle's default text of a number: up to 15 significant digits, no trailing zeros,
    // no exponent for ordinary magnitudes, "." as decimal point.
    static QString numberText(double v);

private:
    std::variant<std::monostate, std::int64_t, double, QString, DateTime, QByteArray> v_;
};

} // namespace db
