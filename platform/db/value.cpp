#include "platform/db/value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/db/db_error.h"

namespace db {

namespace {
// Day zero of the QDate route. It must stay the same day as kEpochFrom1970, or the two routes
// would number days differently.
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
constexpr std::int64_t kEpochFrom1970 = -25569; // 30 Dec 1899 counted from 1 Jan 1970

// Days from 1 Jan 1970 to a date of the proleptic Gregorian calendar, and back (H. Hinnant's
// algorithms, exact for every year here).
std::int64_t daysFromCivil(std::int64_t y, int m, int d)
{
    // January and February count with the year before, which puts the leap day last and lets one
    // formula give the month starts. For 30 Dec 1899, era is 4, yoe 299, doy 304 and doe 109511,
    // so the result is 584388 + 109511 - 719468 = -25569.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    std::int64_t year;
    int month;
    int day;
};

Civil civilFromDays(std::int64_t z)
{
    z += 719468;
    // Integer division truncates towards zero; the shift by 146096 makes it round down for
    // negative days, so doe stays within 0 to 146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // The leap days are taken out before dividing by 365. For doe 1460, the leap day closing the
    // fourth year, this gives 1459 / 365 = 3 and leaves doy 365; a plain division would already
    // give year 4.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

// The whole day and the milliseconds into it, as toQDateTime rounds them.
bool splitDays(double days, std::int64_t& day, std::int64_t& ms)
{
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6) // beyond the years 1 to 9999 anyway
        return false;
    // Rounding down keeps the time of day positive before the epoch too: -0.25 is day -1 at 18:00,
    // not day 0 less six hours.
    const double whole = std::floor(days);
    day = std::int64_t(whole);
    ms = std::llround((days - whole) * kMsPerDay);
    // A time within half a millisecond of midnight rounds to a full day, which has no clock time,
    // so it becomes 0:00 of the next day.
    if (ms >= std::int64_t(kMsPerDay)) {
        ++day;
        ms = 0;
    }
    return true;
}

void putDigits(char*& out, std::int64_t value, int width)
{
    // Fills from the right, with leading zeros, then moves the caller's pointer past the field.
    // The value must not be negative, and digits beyond the width are lost.
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    out += width;
}
} // namespace

DateTime DateTime::fromParts(int year, int month, int day, int msecOfDay)
{
    // The parts are taken as given; fromIsoText checks them before it calls. A msecOfDay of
    // 10800000 adds 0.125.
    const double dayNumber = double(daysFromCivil(year, month, day) - kEpochFrom1970);
    return {dayNumber + double(msecOfDay) / kMsPerDay};
}

std::optional<DateTime> DateTime::fromIsoText(const char* text, qsizetype length)
{
    const auto digits = [&](qsizetype at, int count, int& value) {
        if (at + count > length)
            return false;
        value = 0;
        for (int i = 0; i < count; ++i) {
            const char c = text[at + i];
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + (c - '0');
        }
        return true;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The order guards the reads: digits() checks its own range, and the length test comes before
    // text[4] and text[7] are touched.
    if (!digits(0, 4, year) || length < 10 || text[4] != '-' || !digits(5, 2, month) || text[7] != '-'
        || !digits(8, 2, day))
        return std::nullopt;
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kMonthDays[month - 1] + (month == 2 && leap))
        return std::nullopt;
    qsizetype at = 10;
    if (at < length && text[at] == ' ') {
        if (!digits(11, 2, hour) || length < 19 || text[13] != ':' || !digits(14, 2, minute) || text[16] != ':'
            || !digits(17, 2, second) || hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
        at = 19;
    } else if (at < length && text[at] >= '0' && text[at] <= '9') {
        return std::nullopt; // a longer year than four digits
    }
    DateTime t = fromParts(year, month, day, ((hour * 60 + minute) * 60 + second) * 1000);
    if (at < length && text[at] == '.') {
        qsizetype end = at + 1;
        while (end < length && text[end] >= '0' && text[end] <= '9')
            ++end;
        // A point with no digit after it adds nothing. The digits are added to the day number
        // unrounded, so a fraction finer than a millisecond is not cut to one here.
        if (end > at + 1) {
            // "0.f" as the double nearest to it, as any correct text-to-number conversion reads it.
            std::string fraction = "0";
            fraction.append(text + at, std::size_t(end - at));
            double seconds = 0;
            std::from_chars(fraction.data(), fraction.data() + fraction.size(), seconds);
            t.days += seconds / 86400.0;
        }
    }
    return t;
}

bool DateTime::atMidnight() const
{
    std::int64_t day = 0;
    std::int64_t ms = 0;
    if (!splitDays(days, day, ms))
        return toQDateTime().time().msecsSinceStartOfDay() == 0;
    return ms == 0;
}

QString DateTime::isoText(Precision precision) const
{
    std::int64_t day = 0;
    std::int64_t ms = 0;
    // When the day number cannot be split, year 0 stands in to send it down the QDateTime branch
    // below.
    const Civil c = splitDays(days, day, ms) ? civilFromDays(day + kEpochFrom1970) : Civil{0, 1, 1};
    if (c.year < 1 || c.year > 9999) { // years QDateTime writes in forms of its own
        static const char* const formats[] = {"yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz"};
        return toQDateTime().toString(QLatin1String(formats[int(precision)]));
    }
    // The longest form takes 23 characters; no terminator is written because the length is passed
    // on.
    char text[24];
    char* out = text;
    putDigits(out, c.year, 4);
    *out++ = '-';
    putDigits(out, c.month, 2);
    *out++ = '-';
    putDigits(out, c.day, 2);
    if (precision != Precision::Date) {
        *out++ = ' ';
        putDigits(out, ms / 3600000, 2);
        *out++ = ':';
        putDigits(out, ms / 60000 % 60, 2);
        *out++ = ':';
        putDigits(out, ms / 1000 % 60, 2);
        if (precision == Precision::Milliseconds) {
            *out++ = '.';
            putDigits(out, ms % 1000, 3);
        }
    }
    return QString::fromLatin1(text, out - text);
}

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
    // Catches negative zero as well, which would otherwise be written with its sign.
    if (v == 0)
        return QStringLiteral("0");
    // The common case, a stored decimal (a weight, a price, a key) that needs no more than 15
    // significant digits and no exponent, written by the standard library at a fraction of the
    // cost. Its shortest text has those digits, so rounding to 15 meets no tie, where
    // QString::number and C's %g part ways (Qt rounds a half up); the digits are then the same.
    char fast[32];
    const auto shortest = std::to_chars(fast, fast + sizeof fast, v, std::chars_format::scientific);
    // Counts significant digits as the characters before the 'e', less the sign and the point:
    // 1234.5 is "1.2345e+03", so 6 - 0 - 1 = 5. A sum such as 0.1 + 0.2 needs 17 and takes the
    // slower route.
    if (shortest.ec == std::errc()
        && std::find(fast, shortest.ptr, 'e') - fast - (v < 0) - (std::find(fast, shortest.ptr, '.') != shortest.ptr)
               <= 15) {
        const auto [end, error] = std::to_chars(fast, fast + sizeof fast, v, std::chars_format::general, 15);
        if (error == std::errc() && std::find(fast, end, 'e') == end)
            return QString::fromLatin1(fast, end - fast);
    }
    QString s = QString::number(v, 'g', 15);
    // Spells out magnitudes that the 'g' format gives an exponent: 1e15 becomes "1000000000000000"
    // and 0.00001 loses its padding zeros. The point stops the chopping, so zeros of the whole
    // part stay. Outside these bounds the exponent is kept.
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
    // The type is the variant's index, so the order of Type must match the order of the
    // alternatives in v_.
    switch (type()) {
    case Type::Null: return {};
    case Type::Integer: return QString::number(std::get<std::int64_t>(v_));
    case Type::Float: return numberText(std::get<double>(v_));
    case Type::Text: return std::get<QString>(v_);
    case Type::DateTime: {
        const DateTime t = std::get<DateTime>(v_);
        // Day 45292 reads "2024-01-01" and 45292.125 reads "2024-01-01 03:00:00". Milliseconds are
        // dropped from the text, not rounded into the seconds.
        return t.isoText(t.atMidnight() ? DateTime::Precision::Date : DateTime::Precision::Seconds);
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
        // Blank text counts as 0, like Null. Other text must be a number as a whole, with "." as
        // its decimal point in any locale.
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
        // The whole text must match one of these forms, day before month where slashes are used.
        // Blank text, or a day number written as text, matches none and throws.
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
