// The banded report engine without a window: number and date formats, pagination of a grouped
// report checked as data, sums, events, stretching bands over page breaks, lazy generation, and
// the PDF and printer outputs read back with Qt's PDF module.
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <optional>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>
#ifdef EST04_HAVE_QTPDF
#include <QPdfDocument>
#endif

#include "erpdb/pg_database.h"
#include "pg_server.h"
#include "platform/db/database.h"
#include "platform/db/drivers.h"
#include "platform/db/query.h"
#include "platform/report/calc_field.h"
#include "platform/report/check_box.h"
#include "platform/report/field_text.h"
#include "platform/report/image.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/memory_row_source.h"
#include "platform/report/shape.h"
#include "platform/report/value_format.h"
#include "report_fixtures.h"
#ifdef EST04_HAVE_QTPDF
#include "support/pdf_text.h"
#endif

using namespace report;

namespace {

// The row counts are chosen against the 52 mm body: L1 takes most of a page, L2 sums to zero and
// L3 runs over a page break. L1 sums to 1.5 * 21 = 31.5 and L3 to 1.5 * 15 = 22.5, together 54.0.
// The pages and sums expected by several tests follow from these rows, so a change here changes
// them too.
std::vector<std::vector<db::Value>> threeGroups()
{
    // L1: six rows, L2: two rows of zero, L3: five rows.
    std::vector<std::vector<db::Value>> rows;
    for (int i = 1; i <= 6; ++i)
        rows.push_back({db::Value(QStringLiteral("L1")), db::Value(QStringLiteral("A%1").arg(i)), db::Value(1.5 * i)});
    for (int i = 1; i <= 2; ++i)
        rows.push_back({db::Value(QStringLiteral("L2")), db::Value(QStringLiteral("B%1").arg(i)), db::Value(0.0)});
    for (int i = 1; i <= 5; ++i)
        rows.push_back({db::Value(QStringLiteral("L3")), db::Value(QStringLiteral("C%1").arg(i)), db::Value(1.5 * i)});
    return rows;
}

// Gives one entry per placed copy, in the order of itemsNamed(). An element that was not placed
// adds no entry, while one placed with a blank text adds an empty string; the tests rely on that
// difference.
QStringList textsOf(const Page& page, const QString& name)
{
    QStringList t;
    for (const PlacedItem* i : page.itemsNamed(name))
        t << i->text();
    return t;
}

// The words are numbered, so a lost, repeated or swapped word shows once the printed lines are
// joined again with spaces. longText(3) is "palavra1 palavra2 palavra3".
QString longText(int words)
{
    QStringList w;
    for (int i = 1; i <= words; ++i)
        w << QStringLiteral("palavra%1").arg(i);
    return w.join(QLatin1Char(' '));
}

// The grouped fixture with a memo column in the detail and a rule down its left side.
std::unique_ptr<Report> memoReport(const QStringList& descriptions)
{
    std::vector<std::vector<db::Value>> rows;
    // The rows share one LINHA and one QTD, so no group break falls between them and the
    // descriptions alone decide the row heights.
    for (const QString& d : descriptions)
        rows.push_back({db::Value(QStringLiteral("L1")), db::Value(d), db::Value(1.0)});
    auto r = fixtures::groupedReport(rows);
    auto& memo = r->element<FieldText>(QStringLiteral("fldDescricao"));
    // The memo ends at 4.5 mm in a 5 mm band, which leaves the 0.5 mm gap that the stretch test
    // measures. Its 40 mm width is what makes the long texts wrap.
    memo.setRect(QRectF(5, 0.5, 40, 4));
    memo.setMemo(true);
    auto& rule = r->detail().add<Line>(QStringLiteral("linEsquerda"), QRectF(0, 0, 0, 5), Line::Orientation::Vertical);
    // Makes the 5 mm rule follow the band's height when the memo stretches it.
    rule.setStretchWithBand(true);
    return r;
}

// Limits the size of the files this process writes while it lives (a disk that fills up).
class FileSizeLimit {
public:
    // Lowers the soft limit and leaves the hard one alone, because an unprivileged process may
    // raise its soft limit again up to the hard one but not past it. The signal is ignored before
    // the limit drops, so a write in between cannot end the process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &before_);
        previous_ = ::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of killing
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts the limit back first and the signal handler second, so the old handler is not in force
    // while the low limit still holds.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &before_);
        ::signal(SIGXFSZ, previous_);
    }
    // A copy would put the limit and the handler back a second time, at the wrong moment.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // The soft and hard limits found at construction, for the destructor to restore.
    rlimit before_{};
    void (*previous_)(int) = nullptr;
};

// Returns a marker when the file cannot be opened, so a missing file does not compare equal to an
// empty one.
QByteArray contentsOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Drops white space altogether, since text read back from a PDF can have its spaces and line
// breaks in other places than the page model. Both sides of a comparison have to go through it:
// "Pag.: 2" becomes "Pag.:2".
QString squeeze(QString s)
{
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

} // namespace

// The tests build a report, let it lay out its pages on demand and compare the page model, or the
// file written from it, with expected data. A function ending in _data supplies rows to the test
// of the same name, which Qt runs once per row. The temporary directory lives as long as the test
// object, so files left by one test are still there for the next; a new test needs a file name of
// its own or has to write its file anew.
class TestReportEngine : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    // A format has up to three sections split by semicolons: positive, negative and zero. The
    // default settings print a dot between thousands and a comma before the decimals, so "#,0.0"
    // turns 1234.56 into 1.234,6.
    void numberFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        const QString boxes = QStringLiteral("#,0;-#,0");
        const QString kilos = QStringLiteral("#,0.0;-#,0.0");
        QTest::newRow("boxes thousands") << boxes << 1234567.0 << QStringLiteral("1.234.567");
        // The negative section brings its own minus, so the number goes in without its sign and
        // the result has one minus, not two.
        QTest::newRow("boxes negative section") << boxes << -1234.4 << QStringLiteral("-1.234");
        QTest::newRow("boxes zero uses the first section") << boxes << 0.0 << QStringLiteral("0");
        // 2.5 is exact in binary, so this row tells rounding half up (3) from rounding half to
        // even (2).
        QTest::newRow("boxes rounds half up") << boxes << 2.5 << QStringLiteral("3");
        // Grouping has to work on the rounded number: 999.5 becomes 1000, which needs a separator
        // that 999 would not.
        QTest::newRow("boxes carry into thousands") << boxes << 999.5 << QStringLiteral("1.000");
        QTest::newRow("kilos") << kilos << 1234.56 << QStringLiteral("1.234,6");
        QTest::newRow("kilos small") << kilos << 0.25 << QStringLiteral("0,3");
        // The value is negative but rounds to zero, so the sign must follow the rounded value;
        // otherwise this would read -0,0.
        QTest::newRow("kilos negative rounding to zero") << kilos << -0.04 << QStringLiteral("0,0");
        QTest::newRow("two decimals") << QStringLiteral("#,0.00") << 0.125 << QStringLiteral("0,13");
        // A single section holds no minus of its own, so the formatter has to add one.
        QTest::newRow("one section negative") << QStringLiteral("#,0.00") << -2.5 << QStringLiteral("-2,50");
        // A quoted empty text is a real zero section that prints nothing. Two rows below, a zero
        // section without a single character counts as absent and the first section is used.
        QTest::newRow("zero section empty text") << QStringLiteral("#,0;-#,0;''") << 0.0 << QString();
        QTest::newRow("zero section text") << QStringLiteral("#,0;-#,0;\"zero\"") << 0.0 << QStringLiteral("zero");
        QTest::newRow("empty zero section uses the first") << QStringLiteral("#,0;-#,0;") << 0.0 << QStringLiteral("0");
        // A # prints a digit where the number has one, so zero leaves nothing; a 0 in its place
        // forces the digit.
        QTest::newRow("hash alone blank at zero") << QStringLiteral("#") << 0.0 << QString();
        // After the decimal mark a # is an optional digit: 1.257 rounds to 1,26, while 1.5 stays
        // 1,5 and does not become 1,50.
        QTest::newRow("optional decimals") << QStringLiteral("0.0#") << 1.257 << QStringLiteral("1,26");
        QTest::newRow("optional decimals trimmed") << QStringLiteral("0.0#") << 1.5 << QStringLiteral("1,5");
        QTest::newRow("leading zeros") << QStringLiteral("00.0") << 1.5 << QStringLiteral("01,5");
        // Letters and the colon are copied as they stand, and the comma after them still turns on
        // grouping.
        QTest::newRow("literal prefix") << QStringLiteral("Total:,0") << 12345.0 << QStringLiteral("Total:12.345");
        QTest::newRow("large") << boxes << 1e15 << QStringLiteral("1.000.000.000.000.000");
        // Without a format the decimal comma is kept but the thousands are not grouped.
        QTest::newRow("no format") << QString() << 1234.5 << QStringLiteral("1234,5");
    }
    void numberFormats()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(formatFloat(value, format, platform::FormatSettings()), expected);
    }

    // In a format the dot and the comma are fixed marks for decimals and grouping, and the
    // characters printed come from the settings. The same format that gives 1.234.567,89 by
    // default gives 1,234,567.89 here.
    void otherSeparators()
    {
        platform::FormatSettings s;
        s.decimalSeparator = QLatin1Char('.');
        s.thousandSeparator = QLatin1Char(',');
        QCOMPARE(formatFloat(1234567.891, QStringLiteral("#,0.00"), s), QStringLiteral("1,234,567.89"));
    }

    // The letter m has two meanings: after an hour part it prints minutes, otherwise the month.
    // For 5 March at 14:07:09, "hh:mm" gives 14:07 and "dd/mm/yyyy" gives 05/03/2025.
    void dateFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("expected");
        const QDateTime afternoon(QDate(2025, 3, 5), QTime(14, 7, 9));
        const QDateTime midnight(QDate(2025, 3, 5), QTime(0, 0));
        QTest::newRow("short date") << QStringLiteral("dd/mm/yyyy") << afternoon << QStringLiteral("05/03/2025");
        QTest::newRow("minutes after hours") << QStringLiteral("hh:mm") << afternoon << QStringLiteral("14:07");
        // c prints the short date and then the time. The time is left out when it is exactly
        // midnight, as the next row shows.
        QTest::newRow("date and time") << QStringLiteral("c") << afternoon << QStringLiteral("05/03/2025 14:07:09");
        QTest::newRow("no time at midnight") << QStringLiteral("c") << midnight << QStringLiteral("05/03/2025");
        QTest::newRow("short forms") << QStringLiteral("d/m/yy") << afternoon << QStringLiteral("5/3/25");
        // Hour, minute and second are below ten and the milliseconds are 7, so that padded and
        // short forms differ: hh gives 09 and h gives 9, zzz gives 007 and z gives 7.
        const QDateTime precise(QDate(2025, 3, 5), QTime(9, 4, 3, 7));
        QTest::newRow("long hours minutes seconds")
            << QStringLiteral("hh:nn:ss") << precise << QStringLiteral("09:04:03");
        QTest::newRow("short hours minutes seconds") << QStringLiteral("h:n:s") << precise << QStringLiteral("9:4:3");
        QTest::newRow("short minutes after hours") << QStringLiteral("h:m") << precise << QStringLiteral("9:4");
        // The day between the hour and the m ends the hour's hold on it, so m is the month again.
        QTest::newRow("month after a day again") << QStringLiteral("hh dd/mm") << precise << QStringLiteral("09 05/03");
        QTest::newRow("milliseconds") << QStringLiteral("ss.z") << precise << QStringLiteral("03.7");
        QTest::newRow("milliseconds padded") << QStringLiteral("ss.zzz") << precise << QStringLiteral("03.007");
        QTest::newRow("capital letters") << QStringLiteral("DD/MM/YYYY HH:NN") << precise
                                         << QStringLiteral("05/03/2025 09:04");
        // Quoted text is copied with either kind of quote. Unquoted, the d of "dia" and of "de"
        // would print the day.
        QTest::newRow("quoted text") << QStringLiteral("'dia' d \"de\" m") << precise << QStringLiteral("dia 5 de 3");
        // A quote without a partner runs to the end of the format, so h and m stay letters.
        QTest::newRow("unclosed quote") << QStringLiteral("d 'hm") << precise << QStringLiteral("5 hm");
        QTest::newRow("date and time inside text")
            << QStringLiteral("'em' c") << precise << QStringLiteral("em 05/03/2025 09:04:03");
        QTest::newRow("other characters") << QStringLiteral("yyyy-mm-dd") << precise << QStringLiteral("2025-03-05");
    }
    void dateFormats()
    {
        QFETCH(QString, format);
        QFETCH(QDateTime, value);
        QFETCH(QString, expected);
        QCOMPARE(platform::FormatSettings().formatDateTime(format, value), expected);
    }

    // A regional date format that itself holds "c" prints the letter instead of recursing.
    void dateFormatNamingItself()
    {
        platform::FormatSettings s;
        s.shortDateFormat = QStringLiteral("dd/mm c");
        const QDateTime afternoon(QDate(2025, 3, 5), QTime(14, 7, 9));
        // The c asked for expands to the short date format, the c inside that format prints as a
        // letter, and the time follows.
        QCOMPARE(s.formatDateTime(QStringLiteral("c"), afternoon), QStringLiteral("05/03 c 14:07:09"));
        // formatDate() starts from the short date format itself, so the c in it is the first one
        // met and expands once, to "05/03 c"; the c within that expansion stays a letter. A date
        // alone has no time of day to print.
        QCOMPARE(s.formatDate(afternoon.date()), QStringLiteral("05/03 05/03 c"));
    }

    // The text follows the type of the value. A null is empty even with a format, numbers without
    // a format are not grouped, and a date and time is a count of days whose fraction is the time
    // of day: 45721.5 is noon on 5 March 2025.
    void fieldTexts()
    {
        const platform::FormatSettings s;
        QCOMPARE(displayText(db::Value(), QStringLiteral("#,0"), s), QString());
        QCOMPARE(displayText(db::Value(std::int64_t(1234)), QString(), s), QStringLiteral("1234"));
        QCOMPARE(displayText(db::Value(0.5), QString(), s), QStringLiteral("0,5"));
        QCOMPARE(displayText(db::Value(db::DateTime{45721.5}), QString(), s), QStringLiteral("05/03/2025 12:00:00"));
    }

    void groupedPagination()
    {
        auto r = fixtures::groupedReport(threeGroups());
        QCOMPARE(r->pageCount(), 3);
        // L1 takes 6 mm of header, 30 mm of rows and 6 mm of footer, 42 of the 52 mm. The 10 mm
        // left are too few for L2's header with its first row, 11 mm, so both go to page 2.
        QCOMPARE(fixtures::bandKinds(r->page(0)), QStringLiteral("PH GH D D D D D D GF PF"));
        // The header of L3 fits with its first row; L2's header did not fit with its first on page 1.
        QCOMPARE(fixtures::bandKinds(r->page(1)), QStringLiteral("PH GH D D GF GH D D D D PF"));
        // On page 2, L2 takes 22 mm, and L3's header with four rows 26 mm, which makes 48. The
        // fifth row does not fit in the 4 mm left and opens page 3, without a header because this
        // group does not reprint it.
        QCOMPARE(fixtures::bandKinds(r->page(2)), QStringLiteral("PH D GF S PF"));

        for (int p = 0; p < 3; ++p) {
            const Page& page = r->page(p);
            QCOMPARE(page.number, p + 1);
            // The page header starts at the 5 mm top margin. The footer below it in this check
            // starts at 80 - 5 - 8 = 67.
            QCOMPARE(page.bands.front().rect.top(), 5.0);
            QCOMPARE(page.bands.back().rect.top(), 67.0); // the footer sits on the bottom margin
            // Stops before the last band, since the page footer stays at the bottom and there may
            // be a gap above it.
            for (size_t b = 1; b + 1 < page.bands.size(); ++b)
                QCOMPARE(page.bands[b].rect.top(), page.bands[b - 1].rect.bottom()); // no gaps
            // The last band but one ends the body and must not reach into the footer; the
            // tolerance allows for adding up doubles.
            QVERIFY(page.bands[page.bands.size() - 2].rect.bottom() <= 67.0 + 1e-9);
            QCOMPARE(textsOf(page, QStringLiteral("pagNumero")), QStringList{QStringLiteral("Pag.: %1").arg(p + 1)});
            QCOMPARE(textsOf(page, QStringLiteral("datEmissao")), QStringList{QStringLiteral("05/03/2025")});
        }
        // Its top is 5 + 10 + 6 + 0.5 = 21.5 mm from the edge of the sheet.
        const PlacedItem* firstRow = r->page(0).item(QStringLiteral("fldDescricao"));
        QCOMPARE(firstRow->rect, QRectF(5, 21.5, 60, 4)); // margin, page header, group header, element
    }

    // The group's sum restarts for each LINHA while the total goes on: 31.5, 0 and 22.5 make 54.0.
    // L3 lies on pages 2 and 3, so its footer also shows that a sum carries over a page break.
    void groupSumsRestartAndSummaryRunsOver()
    {
        auto r = fixtures::groupedReport(threeGroups());
        QCOMPARE(r->pageCount(), 3);
        QCOMPARE(textsOf(r->page(0), QStringLiteral("calcGrupo")), QStringList{QStringLiteral("31,5")});
        // L2 sums zero: its rows and its footer print blank.
        QCOMPARE(textsOf(r->page(1), QStringLiteral("fldQtd")),
                 (QStringList{QString(), QString(), QStringLiteral("1,5"), QStringLiteral("3,0"), QStringLiteral("4,5"),
                              QStringLiteral("6,0")}));
        QCOMPARE(textsOf(r->page(1), QStringLiteral("calcGrupo")), QStringList{QString()});
        QCOMPARE(textsOf(r->page(2), QStringLiteral("calcGrupo")), QStringList{QStringLiteral("22,5")});
        QCOMPARE(textsOf(r->page(2), QStringLiteral("calcTotal")), QStringList{QStringLiteral("54,0")});
        // Generating again starts the sums again.
        r->generate();
        // A total left over from the first run would make this 108,0.
        QCOMPARE(textsOf(r->page(2), QStringLiteral("calcTotal")), QStringList{QStringLiteral("54,0")});
    }

    void nestedGroupsBreakInnerWithOuter()
    {
        // SUB repeats across LINHA: a new LINHA must still start a new SUB group.
        std::vector<std::vector<db::Value>> rows;
        for (const char* l : {"L1", "L2"}) {
            for (const char* s : {"X", "X", "Y"})
                rows.push_back({db::Value(QString::fromLatin1(l)), db::Value(QString::fromLatin1(s)), db::Value(1.0)});
        }
        auto r = fixtures::groupedReport(rows);
        // A tall sheet keeps the whole report on one page, so the order of the bands can be read
        // without page breaks in it.
        r->pageSetup().pageSize = QPageSize(QSizeF(100, 200), QPageSize::Millimeter, QStringLiteral("Tall"));
        // This group's header is given no height and so places no band, which is why each LINHA
        // below shows a single GH.
        Group& sub = r->addGroup(QStringLiteral("DESCRICAO"));
        sub.footer().setHeight(5);
        sub.footer().add<CalcField>(QStringLiteral("calcSub"), QRectF(60, 0, 30, 4), QStringLiteral("QTD"),
                                    QStringLiteral("0"), &sub);
        // This field sits in the inner footer but counts over the outer group, so it prints a
        // running count: 2 after the X rows, 3 after Y, and from the start again for L2.
        auto& count = sub.footer().add<CalcField>(QStringLiteral("calcLinhaCount"), QRectF(0, 0, 30, 4), QString(),
                                                  QStringLiteral("0"), &r->group(0));
        // Counting rows needs no field, hence the empty field name above.
        count.setFunction(CalcField::Function::Count);
        QCOMPARE(r->pageCount(), 1);
        // Inner groups close before the outer one: the footer of X, then that of Y, then that of
        // LINHA. The last row thus has two GF after it, followed by the summary.
        QCOMPARE(fixtures::bandKinds(r->page(0)), QStringLiteral("PH GH D D GF D GF GF GH D D GF D GF GF S PF"));
        QCOMPARE(textsOf(r->page(0), QStringLiteral("calcSub")),
                 (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")}));
        QCOMPARE(textsOf(r->page(0), QStringLiteral("calcLinhaCount")),
                 (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("3")}));
    }

    void nestedHeadersStayWithTheirFirstRow()
    {
        std::vector<std::vector<db::Value>> rows;
        for (const char* l : {"L1", "L2"}) {
            for (const char* s : {"X", "Y"})
                rows.push_back({db::Value(QString::fromLatin1(l)), db::Value(QString::fromLatin1(s)), db::Value(1.0)});
        }
        auto r = fixtures::groupedReport(rows);
        r->group(0).footer().setHeight(9); // L1 ends 15 mm above the footer: room for two headers, not for a row
        r->addGroup(QStringLiteral("DESCRICAO")).header().setHeight(6);
        QCOMPARE(r->pageCount(), 2);
        // L1 takes 6 + 6 + 5 + 6 + 5 + 9 = 37 mm and leaves 15. L2 needs 17 mm for two headers and
        // a row, so both headers move on with the row; a layout that checked the headers alone (12
        // mm) would strand them at the foot of this page.
        QCOMPARE(fixtures::bandKinds(r->page(0)), QStringLiteral("PH GH GH D GH D GF PF"));
        QCOMPARE(fixtures::bandKinds(r->page(1)), QStringLiteral("PH GH GH D GH D GF S PF"));
    }

    void eventsChangeCaptionsVisibilityAndBands()
    {
        auto r = fixtures::groupedReport(threeGroups());
        auto& title = r->element<Label>(QStringLiteral("lblTitulo"));
        // Has no caption of its own; the page header's event below sets it for each page before
        // the band is placed.
        auto& extra = r->pageHeader().add<Label>(QStringLiteral("lblChamada"), QRectF(0, 1, 30, 4));
        int reportCalls = 0;
        int headerCalls = 0;
        // Runs once per generation and early enough for the new caption to stand on the first page
        // as well.
        r->beforePrint = [&](Report&) {
            ++reportCalls;
            title.setCaption(QStringLiteral("Idade do Estoque"));
        };
        r->pageHeader().beforePrint = [&](Band& band) {
            ++headerCalls;
            extra.setCaption(QStringLiteral("cabeçalho %1").arg(band.report().currentPageNumber()));
        };
        auto& qtd = r->element<FieldText>(QStringLiteral("fldQtd"));
        // Sets the visibility to true or false for each row, so a row does not depend on what the
        // row before it left behind.
        r->detail().beforePrint = [&](Band& band) {
            qtd.setVisible(
                !band.report().fieldValue(QStringLiteral("DESCRICAO")).toString().endsWith(QLatin1Char('2')));
        };
        // A band hidden by its own event is not placed, so L2 ends without a footer while L1 and
        // L3 keep theirs.
        r->group(0).footer().beforePrint = [](Band& band) {
            band.setVisible(band.report().fieldValue(QStringLiteral("LINHA")).toString() != QLatin1String("L2"));
        };
        // Asking for the page count lays out the whole report, so the handlers have finished
        // before the counters are compared.
        const int pages = r->pageCount();
        QCOMPARE(reportCalls, 1);
        QCOMPARE(headerCalls, pages);
        for (int p = 0; p < pages; ++p) {
            QCOMPARE(textsOf(r->page(p), QStringLiteral("lblTitulo")), QStringList{QStringLiteral("Idade do Estoque")});
            QCOMPARE(textsOf(r->page(p), QStringLiteral("lblChamada")),
                     QStringList{QStringLiteral("cabeçalho %1").arg(p + 1)});
        }
        // Hiding L2's footer frees 6 mm and can move later bands to another page, so the counts
        // run over the whole report and not over a fixed page.
        int rowsWithQtd = 0;
        int groupFooters = 0;
        for (int p = 0; p < pages; ++p) {
            rowsWithQtd += int(r->page(p).itemsNamed(QStringLiteral("fldQtd")).size());
            for (const PlacedBand& b : r->page(p).bands)
                groupFooters += b.kind == BandKind::GroupFooter;
        }
        QCOMPARE(rowsWithQtd, 13 - 3); // A2, B2 and C2 hide it
        QCOMPARE(groupFooters, 2);
    }

    // A group that reprints its header: the page it runs onto begins with the header again,
    // which its event can tell; a page that begins a group prints its header once, as usual.
    void groupHeaderReprintsOnThePageItRunsOnto()
    {
        auto r = fixtures::groupedReport(threeGroups());
        r->group(0).setReprintsHeader(true);
        auto& rotulo = r->element<Label>(QStringLiteral("lblLinha"));
        // The same event runs for a first header and for a reprinted one, and reprintingHeader()
        // tells them apart. It sets the caption in both cases, so the wording for a continued
        // group does not stick to the next one.
        r->group(0).header().beforePrint = [&rotulo](Band& band) {
            rotulo.setCaption(band.report().reprintingHeader() ? QStringLiteral("Linha (cont.):")
                                                               : QStringLiteral("Linha:"));
        };
        QCOMPARE(r->pageCount(), 3);
        QCOMPARE(fixtures::bandKinds(r->page(0)), QStringLiteral("PH GH D D D D D D GF PF"));
        // L2 was moved here from the foot of page 1, so this is its first header and not a
        // reprint; it prints once, with the plain caption.
        QCOMPARE(fixtures::bandKinds(r->page(1)), QStringLiteral("PH GH D D GF GH D D D D PF"));
        QCOMPARE(fixtures::bandKinds(r->page(2)), QStringLiteral("PH GH D GF S PF"));
        QStringList rotulos;
        for (int p = 0; p < 3; ++p)
            for (const PlacedItem* item : r->page(p).itemsNamed(QStringLiteral("lblLinha")))
                rotulos << QStringLiteral("%1:%2").arg(p + 1).arg(item->text());
        // L3 begins on page 2 and runs onto page 3, so the last entry alone is a reprint.
        QCOMPARE(rotulos, (QStringList{QStringLiteral("1:Linha:"), QStringLiteral("2:Linha:"),
                                       QStringLiteral("2:Linha:"), QStringLiteral("3:Linha (cont.):")}));
        // The reprinted header shows the value of the group that goes on.
        QCOMPARE(r->page(2).item(QStringLiteral("fldLinha"))->text(), QStringLiteral("L3"));
    }

    void stretchingBandPushesNextBandDown()
    {
        const QString text = longText(20);
        auto r = memoReport({text, QStringLiteral("curta")});
        QCOMPARE(r->pageCount(), 1);
        const Page& page = r->page(0);
        QCOMPARE(fixtures::bandKinds(page), QStringLiteral("PH GH D D GF S PF"));
        const PlacedBand& tall = page.bands[2];
        const PlacedBand& next = page.bands[3];
        const PlacedItem* memo = page.item(QStringLiteral("fldDescricao"));
        // Makes sure that the text wrapped; the checks on the taller band would mean little with a
        // single line.
        QVERIFY(memo->lines.size() > 3);
        // text() puts a line break where the memo wrapped, so turning breaks back into spaces must
        // give the text it started from.
        QCOMPARE(memo->text().split(QLatin1Char('\n')).join(QLatin1Char(' ')), text); // every word, in order
        // 40 mm is the memo width set in memoReport().
        for (const TextLine& l : memo->lines)
            QVERIFY(l.width <= 40 + 1e-6);
        QVERIFY(tall.rect.height() > 5);
        // The band keeps the gap under the memo it had by design (0.5 mm).
        QVERIFY(qAbs(tall.rect.bottom() - (memo->rect.bottom() + 0.5)) < 1e-6);
        // The next row starts where the stretched band ends, not at its designed height of 5 mm.
        QCOMPARE(next.rect.top(), tall.rect.bottom());
        // The rule down the side grows with the band.
        QCOMPARE(page.item(QStringLiteral("linEsquerda"))->rect.height(), tall.rect.height());
    }

    // A text stored with the line breaks of any system (CR LF, LF, a lone CR) prints one line per
    // break, with no empty line between, in the page model and in what the PDF draws.
    void memoLineBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("CR LF") << QStringLiteral("Acém\r\nPeça inteira\r\nResfriado");
        QTest::newRow("LF") << QStringLiteral("Acém\nPeça inteira\nResfriado");
        QTest::newRow("CR") << QStringLiteral("Acém\rPeça inteira\rResfriado");
        QTest::newRow("mixed, ending in a break") << QStringLiteral("Acém\r\nPeça inteira\rResfriado\r\n");
        QTest::newRow("ending in CR LF CR LF") << QStringLiteral("Acém\r\nPeça inteira\r\nResfriado\r\n\r\n");
        QTest::newRow("ending in LF LF") << QStringLiteral("Acém\nPeça inteira\nResfriado\n\n");
        QTest::newRow("ending in CR CR") << QStringLiteral("Acém\rPeça inteira\rResfriado\r\r");
    }
    // The three texts are short enough for the 40 mm memo, so a new line comes from a break in the
    // text and not from wrapping. CR LF must count as one break, and one or more breaks at the end
    // add no line.
    void memoLineBreaks()
    {
        QFETCH(QString, text);
        auto r = memoReport({text});
        const PlacedItem* memo = r->page(0).item(QStringLiteral("fldDescricao"));
        QVERIFY(memo);
        QStringList lines;
        for (const TextLine& l : memo->lines)
            lines << l.text;
        QCOMPARE(lines,
                 (QStringList{QStringLiteral("Acém"), QStringLiteral("Peça inteira"), QStringLiteral("Resfriado")}));
    }

    void stretchingBandContinuesOnTheNextPage()
    {
        const QString text = longText(90);
        auto r = memoReport({QStringLiteral("primeira"), text, QStringLiteral("última")});
        const int pages = r->pageCount();
        QVERIFY(pages >= 2);
        // The second D is the first part of the long row, cut at the bottom of the page. Its
        // remainder opens page 2 as D+.
        QCOMPARE(fixtures::bandKinds(r->page(0)), QStringLiteral("PH GH D D PF"));
        QVERIFY(fixtures::bandKinds(r->page(1)).startsWith(QLatin1String("PH D+")));

        QStringList lines;
        double last = 0;
        for (int p = 0; p < pages; ++p) {
            const Page& page = r->page(p);
            for (size_t b = 0; b < page.bands.size(); ++b) {
                const PlacedBand& band = page.bands[b];
                if (band.kind != BandKind::Detail)
                    continue;
                // The page footer starts at 67 mm, so no part of a cut band may reach below that.
                QVERIFY(band.rect.bottom() <= 67 + 1e-6);
                for (const PlacedItem* item : page.bandItems(int(b))) {
                    if (item->name == QLatin1String("linEsquerda")) {
                        QCOMPARE(item->rect.top(), band.rect.top());
                        QCOMPARE(item->rect.height(), band.rect.height()); // cut with the band
                    }
                    // Skips the short first row, so that the lines gathered begin with the long
                    // text. The text of the last row does get in and is taken off after the loop.
                    if (item->name != QLatin1String("fldDescricao") || item->text() == QLatin1String("primeira"))
                        continue;
                    for (const TextLine& l : item->lines) {
                        // Positions grow down a page, so a later row must start below the last
                        // line seen. A continued part begins again near the top of a new page,
                        // where that comparison does not hold.
                        QVERIFY(l.origin.y() > last || lines.isEmpty() || band.continued);
                        QVERIFY(l.origin.y() < band.rect.bottom());
                        lines << l.text;
                    }
                    // Updated after the whole item, so the next part is compared with the last
                    // line of this one.
                    last = item->lines.back().origin.y();
                }
            }
        }
        QCOMPARE(lines.takeLast(), QStringLiteral("última"));
        // A line dropped at a page break, or printed on both sides of it, breaks this comparison.
        QCOMPARE(lines.join(QLatin1Char(' ')), text);

        // The row after the long one follows right under its last part.
        const Page& end = r->page(pages - 1);
        // The first detail on the last page that is not a continuation is the row after the long
        // one. The page header comes first on the page, so there is a band before it to look at.
        const auto lastRow = std::find_if(end.bands.begin(), end.bands.end(), [&](const PlacedBand& b) {
            return b.kind == BandKind::Detail && !b.continued;
        });
        QVERIFY(lastRow != end.bands.end());
        QCOMPARE(lastRow->rect.top(), (lastRow - 1)->rect.bottom());
        QVERIFY((lastRow - 1)->continued);
        // The fields of the row print once, with its first part.
        int qtd = 0;
        for (int p = 0; p < pages; ++p)
            qtd += int(r->page(p).itemsNamed(QStringLiteral("fldQtd")).size());
        QCOMPARE(qtd, 3);
    }

    void pagesAreGeneratedAsAskedFor()
    {
        // Gives 2000 rows. After a 6 mm header a page has room for nine 5 mm rows, 51 of the 52
        // mm, so the report has many more pages than the first few asked for.
        auto r = fixtures::groupedReport(fixtures::groupedRows(200, 10));
        int details = 0;
        r->detail().beforePrint = [&](Band&) { ++details; };
        r->generate();
        QVERIFY(!r->page(0).bands.empty());
        QCOMPARE(r->generatedPageCount(), 1);
        QVERIFY(!r->isComplete());
        // Nine rows fit on the first page. The bound leaves some room for reading ahead but fails
        // if the layout runs on to further pages.
        QVERIFY(details < 20);
        // Indexes start at 0, so asking about page 4 lays out the fifth page and stops there.
        QVERIFY(r->hasPage(4));
        QCOMPARE(r->generatedPageCount(), 5);

        // The number of pages is not known until the last row is placed, so this call finishes the
        // layout.
        const int pages = r->pageCount();
        QVERIFY(r->isComplete());
        // One call per row: a row that did not fit and moved to the next page must not run its
        // event twice.
        QCOMPARE(details, 2000);
        int placed = 0;
        for (int p = 0; p < pages; ++p) {
            for (const PlacedBand& b : r->page(p).bands)
                placed += b.kind == BandKind::Detail;
        }
        QCOMPARE(placed, 2000);
        QVERIFY(fixtures::bandKinds(r->page(pages - 1)).endsWith(QLatin1String("S PF")));
        // Valid indexes end at pages - 1. Past the end hasPage() answers no, while page() throws.
        QVERIFY(!r->hasPage(pages));
        QVERIFY_THROWS_EXCEPTION(platform::Error, r->page(pages));
    }

    void emptyDataGivesOnePage()
    {
        auto r = fixtures::groupedReport({});
        QCOMPARE(r->pageCount(), 1);
        // Without a row no group opens or closes, but the page header, the summary and the page
        // footer still print.
        QCOMPARE(fixtures::bandKinds(r->page(0)), QStringLiteral("PH S PF"));
        // The total has no blank-when-zero, so an empty report shows 0,0 where a group footer
        // would be blank.
        QCOMPARE(textsOf(r->page(0), QStringLiteral("calcTotal")), QStringList{QStringLiteral("0,0")});
    }

    void unknownFieldIsReportedBeforePrinting()
    {
        auto r = fixtures::groupedReport(threeGroups());
        // This name matches no column of the row source, so generate() has to throw and leave the
        // report without pages.
        r->detail().add<FieldText>(QStringLiteral("fldErrado"), QRectF(0, 0, 10, 4), QStringLiteral("NAO_EXISTE"));
        QVERIFY_THROWS_EXCEPTION(platform::Error, r->generate());
        QVERIFY(!r->isGenerated());
        // The fixture's group header already holds a lblLinha. Elements are looked up by name, so
        // a second one of the same name is refused.
        QVERIFY_THROWS_EXCEPTION(
            platform::Error,
            r->addGroup(QStringLiteral("LINHA")).header().add<Label>(QStringLiteral("lblLinha"), QRectF()));
    }

    void graphicElements()
    {
        std::vector<std::vector<db::Value>> rows{
            {db::Value(QStringLiteral("L1")), db::Value(QStringLiteral("um texto longo demais para a coluna estreita")),
             db::Value(1.0)},
            {db::Value(QStringLiteral("L1")), db::Value(QStringLiteral("S")), db::Value(0.0)},
        };
        auto r = fixtures::groupedReport(rows);
        // The column becomes 20 mm wide and is not a memo, so the long text has to be cut to one
        // line instead of wrapping.
        r->element<FieldText>(QStringLiteral("fldDescricao")).setRect(QRectF(0, 0.5, 20, 4));
        auto& logo = r->pageHeader().add<Image>(QStringLiteral("imgLogo"), QRectF(0, 0, 40, 8));
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(Qt::red);
        logo.setImage(picture);
        auto& byField =
            r->detail().add<CheckBox>(QStringLiteral("chkQtd"), QRectF(50, 0.5, 3, 3), QStringLiteral("QTD"));
        Q_UNUSED(byField);
        auto& fixed = r->pageHeader().add<CheckBox>(QStringLiteral("chkVencidos"), QRectF(45, 1, 4, 4));
        fixed.setChecked(true);
        auto& shade =
            r->detail().add<Shape>(QStringLiteral("shpFundo"), QRectF(60, 0, 30, 5), QColor(0xE6, 0xE6, 0xE6));
        Q_UNUSED(shade);
        auto& right =
            r->pageHeader().add<Label>(QStringLiteral("lblAuto"), QRectF(50, 1, 40, 4), QStringLiteral("EST04"));
        right.setAutoSize(true);
        right.setAlignment(Qt::AlignRight);

        const Page& page = r->page(0);
        QCOMPARE(page.item(QStringLiteral("imgLogo"))->rect, QRectF(5, 5, 16, 8)); // 2:1 into 40 x 8, top left
        const auto boxes = page.itemsNamed(QStringLiteral("chkQtd"));
        QCOMPARE(boxes.size(), size_t(2));
        // A check box bound to a field follows its value: QTD is 1.0 in the first row and 0.0 in
        // the second.
        QVERIFY(boxes[0]->checked);
        QVERIFY(!boxes[1]->checked);
        QVERIFY(page.item(QStringLiteral("chkVencidos"))->checked);
        QCOMPARE(page.item(QStringLiteral("shpFundo"))->fill, QColor(0xE6, 0xE6, 0xE6));
        const PlacedItem* cut = page.item(QStringLiteral("fldDescricao"));
        QVERIFY(QStringLiteral("um texto longo demais para a coluna estreita").startsWith(cut->text()));
        // The full text has 44 characters, so a beginning of under 40 that fits in 20 mm shows
        // that it was cut.
        QVERIFY(cut->text().size() < 40 && cut->lines[0].width <= 20);
        const PlacedItem* autoSized = page.item(QStringLiteral("lblAuto"));
        // The label spans 50 to 90 mm in its band and the margin adds 5. Being right-aligned, it
        // keeps that right edge when auto-size narrows it.
        QCOMPARE(autoSized->rect.right(), 95.0);
        QVERIFY(autoSized->rect.width() < 40);

        // The page paints: something red where the logo is, white elsewhere.
        const QImage shot = r->renderPage(0, 4);
        // At 4 pixels per millimetre this is the point 8 mm in and 8 mm down, within the logo's 5
        // to 21 by 5 to 13 mm. The next point, 2 mm in, lies in the left margin.
        QCOMPARE(shot.pixelColor(8 * 4, 8 * 4), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(2 * 4, 75 * 4), QColor(Qt::white));
    }

    void queryPipeline()
    {
        const QString file = dir_.filePath(QStringLiteral("pipeline.db"));
        sqlite3* raw = nullptr;
        QCOMPARE(sqlite3_open(file.toUtf8().constData(), &raw), SQLITE_OK);
        QCOMPARE(sqlite3_exec(raw,
                              "CREATE TABLE T (LINHA VARCHAR2(5), DESCRICAO VARCHAR2(20), QTD NUMBER);"
                              "INSERT INTO T VALUES ('L1','a',1.5),('L1','b',2),('L2','c',4),('L2','d',0.25);",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // The raw handle serves to create and fill the file, and it is closed before the file is
        // opened again through the database layer.
        sqlite3_close(raw);
        // Declared before the database and the query, so it is destroyed after them and stays open
        // while they use its handle.
        auto connection = db::openSqlite(file);
        db::Database database(QStringLiteral("Data_Base"));
        database.adopt(QStringLiteral("Default"), QStringLiteral("SQLITE"), connection->nativeHandle());
        db::Query query(QStringLiteral("Data_Base"));
        query.setSql({QStringLiteral("select * from t"), QStringLiteral("order by linha, descricao")});
        query.open();

        // The report starts with an empty in-memory source, and setQuery() makes it read from the
        // query instead.
        auto r = fixtures::groupedReport({});
        r->setQuery(query);
        QCOMPARE(r->pageCount(), 1);
        // 1.5 + 2 is 3.5, and 4 + 0.25 is 4.25, which prints as 4,3. The total below is 7.75 and
        // prints as 7,8.
        QCOMPARE(textsOf(r->page(0), QStringLiteral("calcGrupo")),
                 (QStringList{QStringLiteral("3,5"), QStringLiteral("4,3")}));
        QCOMPARE(textsOf(r->page(0), QStringLiteral("calcTotal")), QStringList{QStringLiteral("7,8")});
        QCOMPARE(textsOf(r->page(0), QStringLiteral("fldLinha")),
                 (QStringList{QStringLiteral("L1"), QStringLiteral("L2")}));
        // The report has read the query to its end.
        QVERIFY(query.eof());
    }

    // Over a forward-only query the report prints what it prints over one that keeps its rows,
    // on both engines, while the query holds one row: the pages kept (the preview), and a new
    // generation (the PDF written after it, then the pages again) reads the statement anew from
    // its first row.
    void forwardOnlyQueryPrintsTheSame_data()
    {
        QTest::addColumn<QString>("engine");
        for (const QString& e : testpg::engines())
            QTest::newRow(qPrintable(e)) << e;
    }
    void forwardOnlyQueryPrintsTheSame()
    {
        QFETCH(QString, engine);
        const bool server = engine == QLatin1String("postgresql");
        // Declared outside the branches, so the connection lives until the queries below are gone.
        std::unique_ptr<db::Connection> host;
        if (server) {
            host = db::openPostgres(testpg::sharedDatabase().connection());
            // Both scripts make the same 108 rows, nine to a LINHA from L1 to L12, with QTD from
            // 1.5 to 13.5. The table is dropped first because the server database is shared and
            // may still hold one. LINHA sorts as text, L10 before L2, but the rows of a group
            // still come together.
            erpdb::execPostgres(*host, "DROP TABLE IF EXISTS public.rpt;"
                                       "CREATE TABLE public.rpt (linha varchar(5), descricao varchar(20), qtd numeric);"
                                       "INSERT INTO public.rpt SELECT 'L' || (div(i, 9) + 1), 'Produto ' || i, "
                                       "1.5 * (i % 9 + 1) FROM generate_series(0, 107) i");
        } else {
            const QString file = dir_.filePath(QStringLiteral("forward.db"));
            sqlite3* raw = nullptr;
            QCOMPARE(sqlite3_open(file.toUtf8().constData(), &raw), SQLITE_OK);
            QCOMPARE(sqlite3_exec(raw,
                                  "DROP TABLE IF EXISTS RPT;"
                                  "CREATE TABLE RPT (LINHA VARCHAR2(5), DESCRICAO VARCHAR2(20), QTD NUMBER);"
                                  "WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i < 107) "
                                  "INSERT INTO RPT SELECT 'L' || (i / 9 + 1), 'Produto ' || i, 1.5 * (i % 9 + 1) "
                                  "FROM c;",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(raw);
            host = db::openSqlite(file);
        }
        db::Database database(QStringLiteral("Data_Base"));
        database.adopt(QStringLiteral("Default"), server ? QStringLiteral("POSTGRESQL") : QStringLiteral("SQLITE"),
                       host->nativeHandle());
        db::Query kept(QStringLiteral("Data_Base"));
        db::Query forward(QStringLiteral("Data_Base"));
        forward.setForwardOnly(true);
        // Both queries run the same statement on the same connection, so a difference in the pages
        // can come from the forward-only setting alone.
        for (db::Query* q : {&kept, &forward}) {
            q->setSql(
                {QStringLiteral("SELECT LINHA, DESCRICAO, QTD FROM RPT"), QStringLiteral("ORDER BY LINHA, DESCRICAO")});
            q->open();
        }
        auto a = fixtures::groupedReport({});
        auto b = fixtures::groupedReport({});
        a->setQuery(kept);
        b->setQuery(forward);

        const int pages = a->pageCount();
        // Enough pages for groups and sums to cross page breaks; a single page would prove little.
        QVERIFY(pages > 5);
        QCOMPARE(b->pageCount(), pages);
        for (int p = 0; p < pages; ++p)
            QCOMPARE(b->page(p).texts(), a->page(p).texts());
        // After the whole report one query still holds its 108 rows and the other a single row,
        // though both reports kept their pages.
        QCOMPARE(kept.fetchedCount(), 108);
        QCOMPARE(forward.fetchedCount(), 1);

        // With its pages dropped, the report reads the query once for the PDF and once more for
        // pageCount(). Comparing the last page and the first shows that the new run began at the
        // first row and reached the end.
        b->clear();
        QCOMPARE(b->writePdf(dir_.filePath(QStringLiteral("forward.pdf"))), pages);
        QCOMPARE(b->pageCount(), pages);
        QCOMPARE(b->page(pages - 1).texts(), a->page(pages - 1).texts());
        QCOMPARE(b->page(0).texts(), a->page(0).texts());
        QCOMPARE(forward.fetchedCount(), 1);
    }

    // A PDF that cannot be completed leaves nothing behind and says why: a target the rules refuse
    // costs no page, and a disk that fills up stops the run at the page it failed on.
    void failedPdfLeavesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        QTest::newRow("the disk fills up") << QStringLiteral("full") << QStringLiteral("writing failed");
        QTest::newRow("a read-only file") << QStringLiteral("read-only") << QStringLiteral("read-only");
        QTest::newRow("a folder that does not exist")
            << QStringLiteral("no folder") << QStringLiteral("does not exist");
    }
    void failedPdfLeavesNothing()
    {
        QFETCH(QString, how);
        QFETCH(QString, message);
        // Each data row gets a folder named after its tag, so the listing further down shows what
        // this row alone left behind.
        const QString folder = dir_.filePath(QStringLiteral("falha-") + QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        QString target = folder + QStringLiteral("/rel.pdf");
        if (how == QLatin1String("no folder")) {
            // The folder "sem" is not created, so the target has no place to go.
            target = folder + QStringLiteral("/sem/rel.pdf");
        } else {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("antigo");
        }
        if (how == QLatin1String("read-only"))
            QVERIFY(::chmod(QFile::encodeName(target).constData(), 0444) == 0);

        auto r = fixtures::groupedReport(fixtures::groupedRows(60, 20));
        int laidOut = 0;
        // Counts the pages laid out, as the page header's event runs once per page.
        r->pageHeader().beforePrint = [&](Band&) { ++laidOut; };
        QString error;
        try {
            // The limit holds for the whole process, so it is kept inside the try block: it ends
            // with the block, also when an exception leaves it, before the checks read and report.
            // It stays empty in the other two cases.
            std::optional<FileSizeLimit> limit;
            if (how == QLatin1String("full"))
                limit.emplace(16 * 1024);
            r->writePdf(target);
        } catch (const platform::Error& e) {
            error = e.message();
        }
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY2(error.contains(target), qPrintable(error));
        // Hidden files are listed too, so that a temporary file left under a dotted name would
        // show.
        const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(left, how == QLatin1String("no folder") ? QStringList() : QStringList{QStringLiteral("rel.pdf")});
        // The old file has to keep its contents, not just its name.
        if (how != QLatin1String("no folder"))
            QCOMPARE(contentsOf(target), QByteArray("antigo"));
        QVERIFY(!r->isGenerated());
        if (how == QLatin1String("full")) {
            // Copied first, because pageCount() lays out the whole report through the same event
            // and raises laidOut. Staying under half of the pages shows that the run stopped soon
            // after the write failed.
            const int before = laidOut;
            const int pages = r->pageCount();
            QVERIFY2(before > 0 && before < pages / 2,
                     qPrintable(QStringLiteral("%1 of %2 pages laid out").arg(before).arg(pages)));
        } else {
            // A target that is refused must be refused before the first page is laid out.
            QCOMPARE(laidOut, 0);
        }
    }

#ifdef EST04_HAVE_QTPDF
    void pdfHoldsTheScreenTexts()
    {
        auto r = fixtures::groupedReport(threeGroups());
        const QString path = dir_.filePath(QStringLiteral("grupos.pdf"));
        r->writePdf(path);
        QPdfDocument pdf;
        QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
        QCOMPARE(pdf.pageCount(), r->pageCount());
        // In points, 100 / 25.4 * 72 is 283.5 and 80 / 25.4 * 72 is 226.8; toSize() rounds the
        // exact values to 283 and 227.
        QCOMPARE(pdf.pagePointSize(0).toSize(), QSize(283, 227)); // 100 x 80 mm
        for (int p = 0; p < pdf.pageCount(); ++p) {
            const QString text = squeeze(pdf.getAllText(p).text());
            const QStringList screen = r->page(p).texts();
            // With no texts the loop below would pass without checking a thing.
            QVERIFY(!screen.isEmpty());
            for (const QString& line : screen)
                QVERIFY2(text.contains(squeeze(line)), qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(line)));
        }
    }

    // A text that ends in line breaks (as any system stores them) prints no empty line after its
    // last one: read back from the PDF, the next row stands where it stands after the same text
    // without them.
    void memoEndingInBreaksPrintsNoEmptyLine_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("CR LF CR LF") << QStringLiteral("\r\n\r\n");
        QTest::newRow("LF LF") << QStringLiteral("\n\n");
        QTest::newRow("CR CR") << QStringLiteral("\r\r");
        QTest::newRow("CR LF CR LF CR LF") << QStringLiteral("\r\n\r\n\r\n");
    }
    void memoEndingInBreaksPrintsNoEmptyLine()
    {
        QFETCH(QString, ending);
        // Prints the text with one row after it and gives the top of each word on the first page.
        // A word that occurs twice keeps its last position, so the words compared below must stand
        // once on the page.
        const auto printed = [&](const QString& text, const QString& file) {
            auto r = memoReport({text, QStringLiteral("seguinte")});
            const QString path = dir_.filePath(file);
            r->writePdf(path);
            QMap<QString, double> tops;
            for (const PdfWord& w : pdfWords(path, 0))
                tops[w.text] = w.box.top();
            return tops;
        };
        const QString text = QStringLiteral("Acém\r\nPeça inteira");
        const QMap<QString, double> plain = printed(text, QStringLiteral("plain.pdf"));
        const QMap<QString, double> ended = printed(text + ending, QStringLiteral("ended.pdf"));
        // QMap::value() gives 0 for a word that is not there, so without these checks two missing
        // words would compare as equal.
        QVERIFY(plain.contains(QStringLiteral("seguinte")) && plain.contains(QStringLiteral("inteira")));
        QVERIFY(ended.contains(QStringLiteral("seguinte")));
        QCOMPARE(ended.value(QStringLiteral("inteira")), plain.value(QStringLiteral("inteira")));
        // An empty line would push the next row down by a full line height, far more than 0.1 mm.
        QVERIFY2(qAbs(ended.value(QStringLiteral("seguinte")) - plain.value(QStringLiteral("seguinte"))) < 0.1,
                 qPrintable(QStringLiteral("the next row at %1 mm, not %2 mm")
                                .arg(ended.value(QStringLiteral("seguinte")))
                                .arg(plain.value(QStringLiteral("seguinte")))));
    }

    void pdfReplacesTheFileOnlyWhenComplete()
    {
        const QString path = dir_.filePath(QStringLiteral("antigo.pdf"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("antigo");
        }
        auto r = fixtures::groupedReport(threeGroups());
        // Fails at the third and last page, when two pages have already been laid out, which is
        // late enough for a half-written file to exist if the target were written directly.
        r->pageHeader().beforePrint = [](Band& band) {
            if (band.report().currentPageNumber() == 3)
                throw platform::Error(QStringLiteral("falha na página 3"));
        };
        QVERIFY_THROWS_EXCEPTION(platform::Error, r->writePdf(path));
        QFile check(path);
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("antigo"));
        check.close();
        // The folder "sem" does not exist, and that has to throw as well.
        QVERIFY_THROWS_EXCEPTION(platform::Error, r->writePdf(dir_.filePath(QStringLiteral("sem/pasta.pdf"))));

        // The same report object must work again after a failed run: without the handler it lays
        // out its pages and this time replaces the old file.
        r->pageHeader().beforePrint = nullptr;
        r->generate();
        r->writePdf(path);
        QVERIFY(check.open(QIODevice::ReadOnly));
        // A PDF file starts with these bytes, so the old text is gone.
        QVERIFY(check.readAll().startsWith("%PDF"));
    }

    void printerGetsThePageRange()
    {
        auto r = fixtures::groupedReport(threeGroups());
        const QString path = dir_.filePath(QStringLiteral("impresso.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // Pages count from 1 and both ends are included, so two of the three pages are printed.
        r->print(printer, 2, 3);
        QPdfDocument pdf;
        QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
        QCOMPARE(pdf.pageCount(), 2);
        const QString text = squeeze(pdf.getAllText(0).text());
        // The first sheet is page 2 of the report and keeps that number. It begins with L2, whose
        // first row is B1, while A1 stands on page 1.
        QVERIFY(text.contains(QLatin1String("Pag.:2")));
        QVERIFY(text.contains(QLatin1String("B1")));
        QVERIFY(!text.contains(QLatin1String("A1")));
    }

    // Written before any page was laid out (the command line), the report is laid out, painted and
    // dropped a page at a time, keeping none and laying out no page past the range; written after
    // the preview laid a page out, the pages are kept. Both files hold the same pages, each with
    // the texts of its page on screen.
    void streamedAndKeptPdfsAgree_data()
    {
        // A 0 leaves that end open: from the first page, or up to the last.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("whole report") << 0 << 0;
        QTest::newRow("pages 2 to 4") << 2 << 4;
        QTest::newRow("from page 5 on") << 5 << 0;
    }
    void streamedAndKeptPdfsAgree()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        // A group of seven rows takes 6 + 35 + 6 = 47 mm, so each of the six fills a page of its
        // own. The 6 mm summary does not fit in the 5 mm left after the last one and makes a
        // seventh page.
        auto r = fixtures::groupedReport(fixtures::groupedRows(6, 7));
        int laidOut = 0;
        int mostKept = 0;
        // Reads at each footer how many pages the report is holding. The highest count seen must
        // be 0 for a streamed run.
        r->pageFooter().beforePrint = [&](Band& band) {
            ++laidOut;
            mostKept = std::max(mostKept, band.report().generatedPageCount());
        };
        const QString streamedPath = dir_.filePath(QStringLiteral("streamed.pdf"));
        const QString keptPath = dir_.filePath(QStringLiteral("kept.pdf"));
        const int streamed = r->writePdf(streamedPath, from, to);
        QCOMPARE(mostKept, 0);
        QVERIFY(!r->isGenerated());
        // Copied now, because the calls below lay the pages out again and raise laidOut.
        const int streamedLaidOut = laidOut;

        r->page(0); // the preview shows the first page
        const int kept = r->writePdf(keptPath, from, to);
        const int pages = r->pageCount();
        QVERIFY(pages > 6);
        // Pages before the range are laid out too, since page numbers and sums build on them, but
        // none after it. Pages 2 to 4 thus cost four layouts for three pages written.
        QCOMPARE(streamedLaidOut, to > 0 ? to : pages);
        // Turns the open ends into real page numbers: 5 and 0 become 5 to 7, three pages.
        const int first = std::max(1, from);
        const int last = to > 0 ? to : pages;
        QCOMPARE(streamed, last - first + 1);
        QCOMPARE(kept, streamed);
        QCOMPARE(r->generatedPageCount(), pages);

        QPdfDocument a;
        QPdfDocument b;
        QCOMPARE(a.load(streamedPath), QPdfDocument::Error::None);
        QCOMPARE(b.load(keptPath), QPdfDocument::Error::None);
        QCOMPARE(a.pageCount(), streamed);
        QCOMPARE(b.pageCount(), streamed);
        for (int p = 0; p < streamed; ++p) {
            const QString text = a.getAllText(p).text();
            QCOMPARE(text, b.getAllText(p).text());
            // first counts from 1 and page() from 0, hence the - 1.
            for (const QString& line : r->page(first - 1 + p).texts())
                QVERIFY2(squeeze(text).contains(squeeze(line)),
                         qPrintable(QStringLiteral("page %1: %2").arg(first + p).arg(line)));
        }
    }

    // Printing streams too, unless the pages come in reverse order or collated copies are made
    // here; the sheets are the same either way.
    void printingStreamsWhenItCan_data()
    {
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QStringList>("sheets");
        QTest::newRow("in order") << false << 1 << false
                                  << QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
        // The last page is not known until the report is laid out up to it, so this order cannot
        // be streamed.
        QTest::newRow("last page first") << true << 1 << false
                                         << QStringList{QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2")};
        QTest::newRow("two copies, not collated")
            << false << 2 << false << QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("3"),
                                                  QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("4")};
        QTest::newRow("two copies, collated")
            << false << 2 << true << QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                                 QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    }
    void printingStreamsWhenItCan()
    {
        QFETCH(bool, reverse);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(QStringList, sheets);
        auto r = fixtures::groupedReport(fixtures::groupedRows(6, 7));
        int mostKept = 0;
        r->pageFooter().beforePrint = [&](Band& band) {
            mostKept = std::max(mostKept, band.report().generatedPageCount());
        };
        const QString path = dir_.filePath(QStringLiteral("folhas.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageOrder(reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
        printer.setCopyCount(copies);
        printer.setCollateCopies(collate);
        // If the print engine makes the copies itself, the report sends one set and the file holds
        // just that set; otherwise the report has to paint the copies.
        const int copiesHere = printer.supportsMultipleCopies() ? 1 : copies;
        // The result counts the pages of the range, not the sheets, so it stays 3 with two copies.
        QCOMPARE(r->print(printer, 2, 4), 3);
        // Pages are kept when the last one goes first, or when a whole set must be painted a
        // second time. Copies that are not collated repeat the page at hand, so they need none
        // kept.
        QCOMPARE(mostKept > 0, reverse || (collate && copiesHere > 1));

        QPdfDocument pdf;
        QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
        QCOMPARE(pdf.pageCount(), 3 * copiesHere);
        QStringList printed;
        for (int p = 0; p < pdf.pageCount(); ++p) {
            // The number in the page footer tells which page of the report a sheet shows, whatever
            // its place in the file.
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("Pag\\.:(\\d+)")).match(squeeze(pdf.getAllText(p).text()));
            printed << m.captured(1);
        }
        // The expected list then shrinks to one set: 2, 2, 3, 3, 4, 4 and 2, 3, 4, 2, 3, 4 both
        // become 2, 3, 4.
        if (copiesHere == 1) // the device makes the copies
            sheets.removeDuplicates();
        QCOMPARE(printed, sheets);
    }
#endif
};

// Supplies main() with an application object. The .moc file has to be included after the class,
// because a class with Q_OBJECT is declared here in a .cpp and not in a header.
QTEST_MAIN(TestReportEngine)
#include "tst_report_engine.moc"
