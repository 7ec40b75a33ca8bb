#pragma once
// The value held by a field or a parameter: Null, integer, floating point, text, date-time or bytes.
#include <cstdint>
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
