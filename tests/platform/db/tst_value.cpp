// Dates written and read from the day number itself, against the conversion through QDateTime
// they replace: the same text and the same day number for every value, edges included.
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
