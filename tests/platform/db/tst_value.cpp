// Dates written and read from the day number itself, against the conversion through QDateTime
// they replace, and numbers written by the standard library, against QString::number: the same
// text and the same day number for every value, edges included.
#include <cmath>
#include <random>

#include <QtTest>

#include "platform/db/value.h"

using db::DateTime;

namespace {

// The texts as they were written through the local time.
QString throughQDateTime(double days, DateTime::Precision precision)
{
    static const char* const formats[] = {"yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz"};
    return DateTime{days}.toQDateTime().toString(QLatin1String(formats[int(precision)]));
}

// A server's timestamp text as it was read through the local time.
double readThroughQDateTime(const QByteArray& text)
{
    const QString s = QString::fromLatin1(text);
    QDateTime t = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid())
        t = QDateTime(QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    double days = DateTime::fromQDateTime(t).days;
    if (s.size() > 20 && s.at(19) == QLatin1Char('.'))
        days += (QStringLiteral("0") + s.mid(19, 7)).toDouble() / 86400.0;
    return days;
}

// A number's text as it was written: QString::number, then the exponent spelled out.
QString throughQString(double v)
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

} // namespace

class TestValue : public QObject {
    Q_OBJECT
private slots:
    // The old conversion went through the local time; compared where it had no gaps.
    void initTestCase() { qputenv("TZ", "UTC"); }

    // A stored date is the plant's wall-clock time, whatever the zone: a midnight the local time
    // skipped (São Paulo left its local mean time at midnight of 1 Jan 1914) still prints, where
    // the conversion through the local time gave no text at all.
    void aMidnightTheZoneSkipped()
    {
        qputenv("TZ", "America/Sao_Paulo");
        const QString text = DateTime{5115.0}.isoText(DateTime::Precision::Seconds);
        const std::optional<DateTime> read = DateTime::fromIsoText("1914-01-01 00:00:00", 19);
        qputenv("TZ", "UTC");
        QCOMPARE(text, QStringLiteral("1914-01-01 00:00:00"));
        QVERIFY(read);
        QCOMPARE(read->days, 5115.0);
    }

    void dateTextFromTheDayNumber_data()
    {
        QTest::addColumn<double>("days");
        QTest::newRow("the epoch") << 0.0;
        QTest::newRow("the day before the epoch") << -1.0;
        QTest::newRow("noon before the epoch") << -0.5;
        QTest::newRow("a millisecond after midnight") << 45000.0 + 1.0 / 86400000.0;
        QTest::newRow("half a millisecond after midnight") << 45000.0 + 0.5 / 86400000.0;
        QTest::newRow("rounds up to the next midnight") << 45000.0 + (86400000.0 - 0.4) / 86400000.0;
        QTest::newRow("the last millisecond of a day") << 45000.0 + 86399999.0 / 86400000.0;
        QTest::newRow("a third of a day") << 45000.0 + 1.0 / 3.0;
        QTest::newRow("28 Feb 1900") << 60.0;
        QTest::newRow("1 Mar 1900, no 29 Feb") << 61.0;
        QTest::newRow("29 Feb 2000") << 36585.0;
        QTest::newRow("29 Feb 2024, evening") << 45351.75;
        QTest::newRow("31 Dec 1999 23:59:59") << 36525.0 - 1.0 / 86400.0;
        QTest::newRow("1 Jan of the year 1") << -693593.0;
        QTest::newRow("31 Dec 9999, last second") << 2958465.0 + 86399.0 / 86400.0;
        QTest::newRow("1 Jan 10000") << 2958466.0;
        QTest::newRow("a year before Christ") << -694000.25;
    }
    void dateTextFromTheDayNumber()
    {
        QFETCH(double, days);
        for (const auto precision :
             {DateTime::Precision::Date, DateTime::Precision::Seconds, DateTime::Precision::Milliseconds})
            QCOMPARE(DateTime{days}.isoText(precision), throughQDateTime(days, precision));
        QCOMPARE(DateTime{days}.atMidnight(), DateTime{days}.toQDateTime().time().msecsSinceStartOfDay() == 0);
    }

    // Every day of four centuries at a time of day of its own, and the values a day number
    // stored by a spreadsheet or by arithmetic takes.
    void dateTextOverFourCenturies()
    {
        std::mt19937_64 random(20261218);
        std::uniform_real_distribution<double> fraction(0.0, 1.0);
        for (int day = -50000; day < 146097 - 50000; ++day) {
            const double days = day + (day % 3 == 0 ? 0.0 : fraction(random));
            const QString text = DateTime{days}.isoText(DateTime::Precision::Milliseconds);
            if (text != throughQDateTime(days, DateTime::Precision::Milliseconds))
                QFAIL(qPrintable(QStringLiteral("%1: %2 against %3")
                                     .arg(days, 0, 'g', 17)
                                     .arg(text, throughQDateTime(days, DateTime::Precision::Milliseconds))));
        }
    }

    // Numbers as text, the ERP's database's way (15 significant digits, no exponent for ordinary
    // magnitudes), the same as written through QString::number, for the edges and for values of
    // every magnitude a weight, a price or a key takes.
    void numberText_data()
    {
        QTest::addColumn<double>("value");
        for (const double v : {1.0,
                               -1.0,
                               0.1,
                               0.5,
                               19.957,
                               -1234.5,
                               1e-7,
                               1.5e-6,
                               123456789012345.0,
                               1234567890123456.0,
                               1e15,
                               1e20,
                               1e21,
                               1.0 / 3.0,
                               2.0 / 3.0,
                               0.1 + 0.2,
                               999999.9999999999,
                               4.35,
                               1e-300,
                               -5e-324,
                               1.7976931348623157e308,
                               45000.5,
                               876645894237368.5}) // a tie at the 15th digit: Qt rounds it up
            QTest::newRow(qPrintable(QString::number(v, 'g', 17))) << v;
    }
    void numberText()
    {
        QFETCH(double, value);
        QCOMPARE(db::Value::numberText(value), throughQString(value));
    }
    void numberTextOverManyMagnitudes()
    {
        std::mt19937_64 random(4218);
        std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
        std::uniform_int_distribution<int> exponent(-9, 22);
        std::uniform_int_distribution<int> decimals(0, 4);
        for (int i = 0; i < 200000; ++i) {
            double v = mantissa(random) * std::pow(10.0, exponent(random));
            if (i % 2 == 0) // a stored decimal: a few places, as a weight or a price has
                v = std::round(v * std::pow(10.0, decimals(random))) / std::pow(10.0, decimals(random));
            if (db::Value::numberText(v) != throughQString(v))
                QFAIL(qPrintable(QStringLiteral("%1: %2 against %3")
                                     .arg(v, 0, 'g', 17)
                                     .arg(db::Value::numberText(v), throughQString(v))));
        }
    }

    void dayNumberFromServerText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("fast"); // read from the text itself; otherwise left to the old way
        QTest::newRow("a date") << QByteArray("2026-12-18") << true;
        QTest::newRow("a timestamp") << QByteArray("2026-12-18 10:11:12") << true;
        QTest::newRow("midnight") << QByteArray("2026-12-18 00:00:00") << true;
        QTest::newRow("the last second of a day") << QByteArray("2026-12-31 23:59:59") << true;
        QTest::newRow("tenths") << QByteArray("2026-12-18 10:11:12.5") << true;
        QTest::newRow("microseconds") << QByteArray("2024-02-29 23:59:59.999999") << true;
        QTest::newRow("a fraction with a zone after") << QByteArray("2026-12-18 10:11:12.123456+00") << true;
        QTest::newRow("a zone") << QByteArray("2026-12-18 10:11:12-03") << true;
        QTest::newRow("the epoch") << QByteArray("1899-12-30 00:00:00") << true;
        QTest::newRow("before the epoch") << QByteArray("1899-12-29 18:00:00") << true;
        QTest::newRow("1 Mar 1900") << QByteArray("1900-03-01") << true;
        QTest::newRow("the year 1") << QByteArray("0001-01-01 00:00:00") << true;
        QTest::newRow("the year 9999") << QByteArray("9999-12-31 23:59:59") << true;
        QTest::newRow("a year of five digits") << QByteArray("10000-01-01 00:00:00") << false;
        QTest::newRow("infinity") << QByteArray("infinity") << false;
        QTest::newRow("29 Feb of a common year") << QByteArray("2023-02-29") << false;
        QTest::newRow("month 13") << QByteArray("2023-13-01") << false;
        QTest::newRow("hour 24") << QByteArray("2023-01-01 24:00:00") << false;
        QTest::newRow("cut short") << QByteArray("2023-01-01 10:1") << false;
    }
    void dayNumberFromServerText()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, fast);
        const std::optional<DateTime> read = DateTime::fromIsoText(text.constData(), text.size());
        QCOMPARE(read.has_value(), fast);
        if (read)
            QCOMPARE(read->days, readThroughQDateTime(text)); // the same double, to the last bit
    }

    // A fraction followed by a zone lost its fraction when read through the local time (the
    // fraction's text ran into the zone); it is kept now.
    void fractionBeforeAZone()
    {
        const QByteArray text("2026-12-18 10:11:12.5+00");
        const std::optional<DateTime> read = DateTime::fromIsoText(text.constData(), text.size());
        QVERIFY(read);
        QCOMPARE(read->days, readThroughQDateTime("2026-12-18 10:11:12.5"));
        QCOMPARE(read->isoText(DateTime::Precision::Milliseconds), QStringLiteral("2026-12-18 10:11:12.500"));
    }
};

QTEST_GUILESS_MAIN(TestValue)
#include "tst_value.moc"
