/*
 * Converts numbers and dates to Oracle's text forms, reads numbers back, and rounds or truncates
 * both kinds. Numbers are mostly handled as decimal digits: decompose splits a double into digits
 * and a point position, cutDecimal and numberText work on those, and compose builds the double
 * again. Dates are doubles counting days from 30 Dec 1899; formatDate and truncDate turn them into
 * a QDateTime with dayNumberToDateTime, and truncDate goes back through dateTimeToDayNumber. A
 * format or text that cannot be read gives an empty optional, not an exception.
 */
#include "platform/db/oracle_format.h"

#include <array>
#include <cmath>

namespace db::oracle {

namespace {

// A finite non-zero number as decimal digits d1 d2 ... (no trailing zeros, at most 15) and the
// position of the decimal point: value = 0.d1d2... * 10^point.
struct Digits {
    bool negative = false;
    QString digits;
    int point = 0;
};

Digits decompose(double v)
{
    Digits d;
    d.negative = v < 0;
    // 15 significant digits: what a double holds reliably, and what the ERP's numbers carry.
    const QString e = QString::number(std::fabs(v), 'e', 14); // d.dddddddddddddde+XX
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    d.digits = e.left(1) + e.mid(2, ePos - 2);
    // The printed exponent counts from after the first digit, while point counts from before it,
    // hence the 1 added.
    d.point = e.mid(ePos + 1).toInt() + 1;
    while (d.digits.size() > 1 && d.digits.endsWith(QLatin1Char('0')))
        d.digits.chop(1);
    return d;
}

// The inverse of decompose: digits 12345 with point 4 read as 0.12345e4, which is 1234.5. No
// digits at all, as when a cut removes everything, is zero.
double compose(bool negative, const QString& digits, int point)
{
    if (digits.isEmpty())
        return 0.0;
    const double v = QStringLiteral("0.%1e%2").arg(digits).arg(point).toDouble();
    return negative ? -v : v;
}

double cutDecimal(double v, int places, bool roundHalfUp)
{
    if (!std::isfinite(v) || v == 0)
        return v;
    if (places == 0 && !roundHalfUp && std::fabs(v) < 1e15) {
        // The common whole-number cut (day counts) without going through text: the decimal
        // digits differ from the binary value only when v lies within half a unit of the 15th
        // digit below the next whole number.
        const double whole = std::trunc(v);
        const double next = whole + (v < 0 ? -1.0 : 1.0);
        // Half a unit of the 15th digit: for v near 3 it is 5e-15, so 2.9999999999999996 counts as
        // 3, the same answer its 15 digits would give.
        const double half = 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 14);
        const double r = std::fabs(next - v) <= half ? next : whole;
        return r == 0 ? 0.0 : r;
    }
    Digits d = decompose(v);
    // How many digits survive: those before the point plus the places asked for. If that covers
    // all digits there is nothing to cut, and v goes back untouched.
    const int keep = d.point + places;
    if (keep >= d.digits.size())
        return v;
    // The cut falls left of the first digit by at least one place, so even rounding up cannot
    // reach it: 0.0004 to 2 places has point -3 and keep -1. With keep at 0 the first digit still
    // decides, as for 0.5 to 0 places.
    if (keep < 0)
        return 0.0;
    QString kept = d.digits.left(keep);
    if (roundHalfUp && d.digits.at(keep) >= QLatin1Char('5')) {
        qsizetype i = kept.size() - 1;
        // Carries through trailing nines. 9.995 to 2 places keeps 999, which becomes 000; no digit
        // is left to raise, so a 1 goes in front and the point moves from 1 to 2, giving 10.
        while (i >= 0 && kept.at(i) == QLatin1Char('9')) {
            kept[i] = QLatin1Char('0');
            --i;
        }
        if (i >= 0) {
            kept[i] = QChar(kept.at(i).unicode() + 1);
        } else {
            kept.prepend(QLatin1Char('1'));
            ++d.point;
        }
    }
    const double r = compose(d.negative, kept, d.point);
    return r == 0 ? 0.0 : r; // never a negative zero
}

QString repeated(QChar c, qsizetype n)
{
    return n > 0 ? QString(n, c) : QString();
}

} // namespace

QString numberText(double v)
{
    if (std::isnan(v))
        return QStringLiteral("Nan");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("~") : QStringLiteral("-~");
    if (v == 0)
        return QStringLiteral("0");
    const Digits d = decompose(v);
    QString s;
    // Outside this range the text would need too many filling zeros, so it goes to scientific
    // form: 1e40 has point 41 and becomes 1E+40, while 1e39 is still written out in full.
    if (d.point > 40 || d.point < -129) {
        s = d.digits.left(1);
        if (d.digits.size() > 1)
            s += QLatin1Char('.') + d.digits.mid(1);
        // Here one digit stands before the point, so the exponent is one less than point. It is
        // padded to at least two digits.
        const int e = d.point - 1;
        s += (e < 0 ? QStringLiteral("E-") : QStringLiteral("E+"))
             + QStringLiteral("%1").arg(std::abs(e), 2, 10, QLatin1Char('0'));
    } else if (d.point <= 0) {
        s = QLatin1Char('.') + repeated(QLatin1Char('0'), -d.point) + d.digits;
    } else if (d.point >= d.digits.size()) {
        s = d.digits + repeated(QLatin1Char('0'), d.point - d.digits.size());
    } else {
        s = d.digits.left(d.point) + QLatin1Char('.') + d.digits.mid(d.point);
    }
    return d.negative ? QLatin1Char('-') + s : s;
}

QString numberText(std::int64_t v)
{
    return QString::number(v);
}

std::optional<double> parseNumber(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto isDigit = [&](qsizetype k) { return k < n && t[k] >= QLatin1Char('0') && t[k] <= QLatin1Char('9'); };
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    while (isDigit(i)) {
        ++i;
        ++digits;
    }
    if (i < n && t[i] == QLatin1Char('.')) {
        ++i;
        while (isDigit(i)) {
            ++i;
            ++digits;
        }
    }
    // Digits on both sides of the point are counted together, so one on either side is enough.
    if (digits == 0)
        return std::nullopt;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            ++i;
        if (!isDigit(i))
            return std::nullopt;
        while (isDigit(i))
            ++i;
    }
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok); // always the C locale
    // A well-formed number may still be too large for a double, such as 1e400; it is refused too.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double roundDecimal(double v, int digits)
{
    return cutDecimal(v, digits, true);
}

double truncDecimal(double v, int digits)
{
    return cutDecimal(v, digits, false);
}

// Works in stages: strip FM and the sign mark, split the pattern at the point, round, fill the
// integer positions from the right, set the commas, then add fraction and sign. With 9G990D00,
// 1234.5 gives 1,234.50 after one blank for the sign. An unknown character gives an empty
// optional; a number that does not fit gives a row of #.
std::optional<QString> formatNumber(double v, QStringView format)
{
    QString f = format.toString().toUpper();
    // Taken before the marks are stripped, leaving out FM alone; it sets the length of the # row.
    const qsizetype width = f.size() - (f.startsWith(QLatin1String("FM")) ? 2 : 0);
    bool fm = false, signLead = false, signTrail = false, minusTrail = false;
    if (f.startsWith(QLatin1String("FM"))) {
        fm = true;
        f.remove(0, 2);
    }
    // One sign mark is taken off at most. A second one, as in S999S, stays in the pattern and is
    // refused by the loop below.
    if (f.startsWith(QLatin1Char('S'))) {
        signLead = true;
        f.remove(0, 1);
    } else if (f.endsWith(QLatin1Char('S'))) {
        signTrail = true;
        f.chop(1);
    } else if (f.endsWith(QLatin1String("MI"))) {
        minusTrail = true;
        f.chop(2);
    }
    if (f.isEmpty())
        return std::nullopt;

    QString intPattern, fracPattern;
    bool hasPoint = false;
    for (const QChar c : std::as_const(f)) {
        if (c == QLatin1Char('.') || c == QLatin1Char('D')) {
            if (hasPoint)
                return std::nullopt;
            hasPoint = true;
        } else if (c == QLatin1Char('9') || c == QLatin1Char('0')) {
            (hasPoint ? fracPattern : intPattern) += c;
        } else if (c == QLatin1Char(',') || c == QLatin1Char('G')) {
            // Group separators belong to the integer part only; G and the comma are stored alike.
            if (hasPoint)
                return std::nullopt;
            intPattern += QLatin1Char(',');
        } else {
            return std::nullopt;
        }
    }
    int intDigits = 0;
    // Index, counted over digit positions from the left without commas, of the first 0; from there
    // on empty positions show zeros. -1 means the format has none.
    int firstZero = -1;
    for (const QChar c : std::as_const(intPattern)) {
        if (c == QLatin1Char(','))
            continue;
        if (c == QLatin1Char('0') && firstZero < 0)
            firstZero = intDigits;
        ++intDigits;
    }
    const int fracDigits = int(fracPattern.size());

    if (!std::isfinite(v))
        return QString(width + 1, QLatin1Char('#'));
    // Rounding comes before the width check because it can add a digit: 99.6 under 99 becomes 100,
    // which has three digits for two positions and gives ###.
    const double rounded = roundDecimal(std::fabs(v), fracDigits);
    const QString plain = QString::number(rounded, 'f', fracDigits);
    QString intStr = plain.section(QLatin1Char('.'), 0, 0);
    const QString fracStr = fracDigits > 0 ? plain.section(QLatin1Char('.'), 1, 1) : QString();
    // A zero integer part counts as no digits, so 0.5 under 9.99 shows .50, while under 0.99 the
    // format's own 0 puts the digit back.
    if (intStr == QLatin1String("0"))
        intStr.clear();
    if (intStr.size() > intDigits)
        return QString(width + 1, QLatin1Char('#'));

    // Integer positions from the right: the number's digits, then zeros from the first 0 of the
    // format on, blanks before it.
    QString body(intPattern.size(), QLatin1Char(' '));
    int fromRight = 0;
    for (qsizetype i = intPattern.size() - 1; i >= 0; --i) {
        if (intPattern.at(i) == QLatin1Char(','))
            continue;
        const int position = intDigits - 1 - fromRight;
        if (fromRight < intStr.size())
            body[i] = intStr.at(intStr.size() - 1 - fromRight);
        else if (firstZero >= 0 && position >= firstZero)
            body[i] = QLatin1Char('0');
        ++fromRight;
    }
    // Without this a plain zero under 999 would come out blank, since its only digit was cleared
    // above. It goes into the last digit position, not onto a comma.
    if (rounded == 0 && fracDigits == 0 && intDigits > 0 && firstZero < 0) {
        for (qsizetype i = body.size() - 1; i >= 0; --i) {
            if (intPattern.at(i) != QLatin1Char(',')) {
                body[i] = QLatin1Char('0');
                break;
            }
        }
    }
    // A comma shows only after a digit has appeared to its left: 12 under 9,999 gets a blank
    // there, 1234 gets 1,234.
    bool digitSeen = false;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (intPattern.at(i) == QLatin1Char(','))
            body[i] = digitSeen ? QLatin1Char(',') : QLatin1Char(' ');
        else if (body.at(i) != QLatin1Char(' '))
            digitSeen = true;
    }
    if (hasPoint) {
        QString frac = fracStr;
        if (fm) {
            qsizetype keep = frac.size();
            // FM drops trailing zeros only where the pattern has a 9; a 0 in the pattern keeps its
            // digit. The point itself stays, so 1 under FM990D99 is written as 1. with the point
            // at its end.
            while (keep > 0 && fracPattern.at(keep - 1) == QLatin1Char('9') && frac.at(keep - 1) == QLatin1Char('0'))
                --keep;
            frac.truncate(keep);
        }
        body += QLatin1Char('.') + frac;
    }

    // A negative number that rounds to zero loses its minus: -0.001 under 9.99 is written like
    // zero.
    const bool negative = v < 0 && rounded != 0;
    const QChar sign = negative ? QLatin1Char('-') : QLatin1Char('+');
    QString s;
    if (signTrail) {
        s = body + sign;
    } else if (minusTrail) {
        s = body + (negative ? QLatin1Char('-') : QLatin1Char(' '));
    } else {
        // One position before the digits holds the sign: blank for a positive number by default.
        s = QLatin1Char(' ') + body;
        // Finds the first character that is not blank, so that the sign sits right against it: 5
        // under S999 becomes two blanks and then +5.
        qsizetype first = 1;
        while (first < s.size() && s.at(first) == QLatin1Char(' '))
            ++first;
        if (signLead)
            s[first - 1] = sign;
        else if (negative)
            s[first - 1] = QLatin1Char('-');
    }
    if (fm)
        s = s.trimmed();
    return s;
}

namespace {

// What a piece of a date format stands for. Several spellings may share one value, as HH and HH12
// do.
enum class Element {
    Year4,
    Year3,
    Year2,
    Year1,
    RYear4,
    RYear2,
    Quarter,
    Month,
    MonthName,
    MonthAbbr,
    DayOfYear,
    Day,
    DayOfWeek,
    DayName,
    DayAbbr,
    Hour24,
    Hour12,
    Minute,
    Second,
    SecondsOfDay,
    Meridian,
    MeridianDots,
    Julian,
    FillMode
};

struct ElementName {
    const char* name;
    Element element;
};

// Longest first, so that a prefix never wins over the whole element.
constexpr std::array<ElementName, 27> kElements{{
    {"SSSSS", Element::SecondsOfDay}, {"MONTH", Element::MonthName},
    {"RRRR", Element::RYear4},        {"YYYY", Element::Year4},
    {"HH24", Element::Hour24},        {"HH12", Element::Hour12},
    {"A.M.", Element::MeridianDots},  {"P.M.", Element::MeridianDots},
    {"YYY", Element::Year3},          {"MON", Element::MonthAbbr},
    {"DDD", Element::DayOfYear},      {"DAY", Element::DayName},
    {"YY", Element::Year2},           {"RR", Element::RYear2},
    {"MM", Element::Month},           {"DD", Element::Day},
    {"DY", Element::DayAbbr},         {"HH", Element::Hour12},
    {"MI", Element::Minute},          {"SS", Element::Second},
    {"AM", Element::Meridian},        {"PM", Element::Meridian},
    {"FM", Element::FillMode},        {"Y", Element::Year1},
    {"Q", Element::Quarter},          {"D", Element::DayOfWeek},
    {"J", Element::Julian},
}};

struct ParsedElement {
    bool literal = false;
    QString text; // the literal, or the element as written (its case drives names)
    Element element = Element::Day;
};

// Splits a format into literals and elements from left to right. Quoted text is taken without its
// quotes, any other character that is neither letter nor digit stands for itself, and the rest
// must match kElements in any case. An unclosed quote or an unknown letter or digit refuses the
// whole format.
std::optional<std::vector<ParsedElement>> parseDateFormat(QStringView format)
{
    std::vector<ParsedElement> out;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == QLatin1Char('"')) {
            const qsizetype end = format.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                return std::nullopt;
            out.push_back({true, format.mid(i + 1, end - i - 1).toString(), Element::Day});
            i = end + 1;
            continue;
        }
        if (!c.isLetterOrNumber()) {
            out.push_back({true, QString(c), Element::Day});
            ++i;
            continue;
        }
        bool matched = false;
        // The first match wins, so the order of kElements decides: HH24 must be tried before HH,
        // or the 24 would be left over and refused.
        for (const ElementName& e : kElements) {
            const QLatin1String name(e.name);
            if (format.mid(i).startsWith(name, Qt::CaseInsensitive)) {
                out.push_back({false, format.mid(i, name.size()).toString(), e.element});
                i += name.size();
                matched = true;
                break;
            }
        }
        if (!matched)
            return std::nullopt;
    }
    return out;
}

// Gives a name the case of the element as written: Month gives March, month gives march, MONTH
// gives MARCH. The pattern must not be empty; parsed elements never are.
QString caseLike(const QString& name, const QString& pattern)
{
    if (pattern.size() >= 2 && pattern.at(0).isUpper() && pattern.at(1).isLower())
        return name.left(1).toUpper() + name.mid(1).toLower();
    if (pattern.at(0).isLower())
        return name.toLower();
    return name.toUpper();
}

const std::array<const char*, 12> kMonths{{"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST",
                                           "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"}};
const std::array<const char*, 7> kDays{{"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"}};

} // namespace

// Tells which formatter a format belongs to. YYYY holds a character foreign to numbers, so it is a
// date; MI and DD consist of shared characters but have no 9 or 0, so they are dates as well;
// FM990D00 is a number. An empty format counts as a date.
bool isDateFormat(QStringView format)
{
    // Number format models are made of these characters only; anything else reads as a date.
    static const QString numberChars = QStringLiteral("90.,DGSMIF$BVX");
    for (const QChar c : format) {
        if (!numberChars.contains(c.toUpper()))
            return true;
    }
    const QString f = format.toString().toUpper();
    // D, G, S and M/I appear in both kinds: a number model has at least one 9 or 0.
    return !(f.contains(QLatin1Char('9')) || f.contains(QLatin1Char('0')));
}

std::optional<QString> formatDate(double days, QStringView format)
{
    const auto elements = parseDateFormat(format);
    if (!elements)
        return std::nullopt;
    const QDateTime t = dayNumberToDateTime(days);
    const QDate d = t.date();
    const QTime tm = t.time();
    // Padding is on until an FM element, and each further FM switches it over again. It governs
    // both leading zeros and the blanks after names.
    bool fill = true;
    auto num = [&](int v, int width) {
        return fill ? QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')) : QString::number(v);
    };
    QString out;
    for (const ParsedElement& e : *elements) {
        if (e.literal) {
            out += e.text;
            continue;
        }
        switch (e.element) {
        case Element::Year4:
        case Element::RYear4: out += num(d.year(), 4); break;
        case Element::Year3: out += num(d.year() % 1000, 3); break;
        case Element::Year2:
        case Element::RYear2: out += num(d.year() % 100, 2); break;
        case Element::Year1: out += QString::number(d.year() % 10); break;
        case Element::Quarter: out += QString::number((d.month() - 1) / 3 + 1); break;
        case Element::Month: out += num(d.month(), 2); break;
        case Element::MonthName: {
            QString name = caseLike(QLatin1String(kMonths[size_t(d.month() - 1)]), e.text);
            // Padded to 9 characters, the length of SEPTEMBER, so that the following text lines
            // up.
            out += fill ? name.leftJustified(9) : name;
            break;
        }
        case Element::MonthAbbr: out += caseLike(QLatin1String(kMonths[size_t(d.month() - 1)]).left(3), e.text); break;
        case Element::DayOfYear: out += num(d.dayOfYear(), 3); break;
        case Element::Day: out += num(d.day(), 2); break;
        // Qt counts Monday as 1 and Sunday as 7; the remainder makes Sunday 0, which gives days 1
        // to 7 from Sunday here and the index into kDays below.
        case Element::DayOfWeek: out += QString::number(d.dayOfWeek() % 7 + 1); break;
        case Element::DayName: {
            QString name = caseLike(QLatin1String(kDays[size_t(d.dayOfWeek() % 7)]), e.text);
            out += fill ? name.leftJustified(9) : name;
            break;
        }
        case Element::DayAbbr: out += caseLike(QLatin1String(kDays[size_t(d.dayOfWeek() % 7)]).left(3), e.text); break;
        case Element::Hour24: out += num(tm.hour(), 2); break;
        // Midnight and noon both have remainder 0 and are written as 12; 13 becomes 01.
        case Element::Hour12: out += num(tm.hour() % 12 == 0 ? 12 : tm.hour() % 12, 2); break;
        case Element::Minute: out += num(tm.minute(), 2); break;
        case Element::Second: out += num(tm.second(), 2); break;
        case Element::SecondsOfDay: out += num(tm.msecsSinceStartOfDay() / 1000, 5); break;
        case Element::Meridian:
            out += caseLike(tm.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"), e.text);
            break;
        case Element::MeridianDots:
            out += caseLike(tm.hour() < 12 ? QStringLiteral("A.M.") : QStringLiteral("P.M."), e.text);
            break;
        case Element::Julian: out += QString::number(d.toJulianDay()); break;
        case Element::FillMode: fill = !fill; break;
        }
    }
    return out;
}

// Goes back to the start of the period the format names, and returns it as a day number. The
// format is one unit, not a pattern: blanks around it and its case do not matter, and an unlisted
// one gives an empty optional.
std::optional<double> truncDate(double days, QStringView format)
{
    const QString f = format.toString().trimmed().toUpper();
    const QDateTime t = dayNumberToDateTime(days);
    const QDate d = t.date();
    const QTime tm = t.time();
    QDateTime r;
    if (f == QLatin1String("YYYY") || f == QLatin1String("YEAR") || f == QLatin1String("SYYYY")
        || f == QLatin1String("SYEAR") || f == QLatin1String("YYY") || f == QLatin1String("YY")
        || f == QLatin1String("Y") || f == QLatin1String("RRRR") || f == QLatin1String("RR")) {
        r = QDateTime(QDate(d.year(), 1, 1), QTime(0, 0));
    } else if (f == QLatin1String("Q")) {
        // The integer division finds the quarter's first month: May gives 4 / 3 * 3 + 1, which is
        // 4, April.
        r = QDateTime(QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1), QTime(0, 0));
    } else if (f == QLatin1String("MM") || f == QLatin1String("MON") || f == QLatin1String("MONTH")
               || f == QLatin1String("RM")) {
        r = QDateTime(QDate(d.year(), d.month(), 1), QTime(0, 0));
    } else if (f == QLatin1String("DD") || f == QLatin1String("DDD") || f == QLatin1String("J")) {
        r = QDateTime(d, QTime(0, 0));
    } else if (f == QLatin1String("DAY") || f == QLatin1String("DY") || f == QLatin1String("D")) {
        r = QDateTime(d.addDays(-(d.dayOfWeek() % 7)), QTime(0, 0)); // weeks start on Sunday
    } else if (f == QLatin1String("IW")) {
        // Weeks start on Monday here: Monday goes back 0 days and Sunday 6.
        r = QDateTime(d.addDays(-(d.dayOfWeek() - 1)), QTime(0, 0));
    } else if (f == QLatin1String("HH") || f == QLatin1String("HH12") || f == QLatin1String("HH24")) {
        r = QDateTime(d, QTime(tm.hour(), 0));
    } else if (f == QLatin1String("MI")) {
        r = QDateTime(d, QTime(tm.hour(), tm.minute()));
    } else {
        return std::nullopt;
    }
    return dateTimeToDayNumber(r);
}

QDateTime dayNumberToDateTime(double days)
{
    // The whole part counts days (towards zero), the fraction's size is the time of day, also
    // before 1899: -1.25 is 29 Dec 1899 06:00.
    double whole = std::trunc(days);
    // Rounded to the nearest second, since a fraction of a day is seldom exact in binary. The
    // difference is taken without its sign, as the time runs forward from midnight on either side
    // of day 0.
    long long secs = std::llround(std::fabs(days - whole) * 86400.0);
    // Rounding can reach a full day: 0.999999 is 86399.9 seconds, becomes 86400 and must turn into
    // midnight of the next day, as QTime holds less than 24 hours. Adding 1 is right before day 0
    // too: -1.999999 becomes day 0.
    if (secs >= 86400) {
        secs -= 86400;
        whole += 1;
    }
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
    return QDateTime(date, QTime(0, 0).addSecs(int(secs)));
}

// The inverse of dayNumberToDateTime, but milliseconds are kept. Before day 0 the time is
// subtracted: 29 Dec 1899 06:00 is day -1 with fraction 0.25, giving -1.25, where adding would
// give -0.75 and read back as another day and time.
double dateTimeToDayNumber(const QDateTime& t)
{
    const double whole = double(QDate(1899, 12, 30).daysTo(t.date()));
    const double fraction = t.time().msecsSinceStartOfDay() / 86400000.0;
    return whole >= 0 ? whole + fraction : whole - fraction;
}

} // namespace db::oracle
