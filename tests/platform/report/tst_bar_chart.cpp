// The bar chart element and the final page band, read on the engine's page model: bars as tall
// as their sums, stacked by series with a legend, a category of its own colour, captions that
// leave their category out when cleared, and a page of its own after the summary.
#include <QTemporaryDir>
#include <QtTest>
#ifdef EST04_HAVE_QTPDF
#include <QPdfDocument>
#endif

#include "platform/report/bar_chart.h"
#include "platform/report/label.h"
#include "platform/report/memory_row_source.h"
#include "platform/report/report.h"
#include "report_fixtures.h"

using namespace report;

namespace {

using Rows = std::vector<std::vector<db::Value>>;

db::Value t(const char* s)
{
    return db::Value(QString::fromUtf8(s));
}

db::Value n(double v)
{
    return db::Value(v);
}

// A sheet with only a final band holding the chart: categories A, B and C by LINHA, and V (the
// expired) in its own colour.
std::unique_ptr<Report> chartReport(const Rows& rows)
{
    auto r = std::make_unique<Report>();
    r->pageSetup().pageSize = QPageSize(QSizeF(200, 140), QPageSize::Millimeter, QStringLiteral("Chart"));
    r->pageSetup().margins = QMarginsF(5, 5, 5, 5);
    r->setClock(&fixtures::printTime);
    r->setDataSource(
        std::make_unique<MemoryRowSource>(QStringList{QStringLiteral("LINHA"), QStringLiteral("A"), QStringLiteral("B"),
                                                      QStringLiteral("C"), QStringLiteral("V")},
                                          rows));
    r->detail().setHeight(2);
    Band& b = r->finalPage();
    b.setHeight(110);
    auto& chart = b.add<BarChart>(QStringLiteral("grf"), QRectF(0, 0, 190, 110));
    chart.addCategory(QStringLiteral("1 - 15"), QStringLiteral("A"));
    chart.addCategory(QStringLiteral("16 - 25"), QStringLiteral("B"));
    chart.addCategory(QStringLiteral("Acima 25"), QStringLiteral("C"));
    chart.addCategory(QStringLiteral("Vencidos"), QStringLiteral("V"), true);
    chart.setSeriesField(QStringLiteral("LINHA"));
    return r;
}

const Page& lastPage(Report& r)
{
    return r.page(r.pageCount() - 1);
}

std::vector<const PlacedItem*> startingWith(const Page& page, const QString& prefix)
{
    std::vector<const PlacedItem*> found;
    for (const PlacedItem& i : page.items) {
        if (i.name.startsWith(prefix))
            found.push_back(&i);
    }
    return found;
}

QString textOf(const Page& page, const QString& name)
{
    const PlacedItem* i = page.item(name);
    return i ? i->text() : QStringLiteral("<none>");
}

double luma(const QColor& c)
{
    return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
}

} // namespace

class TestBarChart : public QObject {
    Q_OBJECT

private slots:
    // Every part of every bar is as tall as its sum at one scale; a part that sums to zero is not
    // drawn; the parts of a bar stack without gaps from the axis up.
    void barsAreAsTallAsTheirSums_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QStringList>("values"); // the figure over each category
        QTest::newRow("two lines") << Rows{{t("L1"), n(10), n(20), n(0), n(1)},
                                           {t("L1"), n(5), n(0), n(0), n(2)},
                                           {t("L2"), n(30), n(0), n(5), n(0)}}
                                   << QStringList{QStringLiteral("45"), QStringLiteral("20"), QStringLiteral("5"),
                                                  QStringLiteral("3")};
        QTest::newRow("one line, nulls") << Rows{{t("L1"), n(7.5), db::Value(), n(2.5), db::Value()}}
                                         << QStringList{QStringLiteral("8"), QStringLiteral("0"), QStringLiteral("3"),
                                                        QStringLiteral("0")};
    }
    void barsAreAsTallAsTheirSums()
    {
        QFETCH(Rows, rows);
        QFETCH(QStringList, values);
        auto r = chartReport(rows);
        const Page& page = lastPage(*r);

        // The sums the parts must show, by category (1-based) and series (1-based; 0 own colour).
        std::map<std::pair<int, int>, double> sums;
        QStringList series;
        for (const auto& row : rows) {
            const QString line = row[0].toString();
            if (!series.contains(line))
                series << line;
            const int s = int(series.indexOf(line)) + 1;
            for (int c = 1; c <= 3; ++c)
                sums[{c, s}] += row[size_t(c)].toDouble();
            sums[{4, 0}] += row[4].toDouble();
        }
        double scale = 0; // mm per unit, the same for every part
        int parts = 0;
        for (const auto& [key, sum] : sums) {
            const PlacedItem* bar = page.item(QStringLiteral("grf.bar.%1.%2").arg(key.first).arg(key.second));
            if (sum <= 0) {
                QVERIFY2(!bar, qPrintable(QStringLiteral("a bar for a zero sum, category %1").arg(key.first)));
                continue;
            }
            QVERIFY(bar);
            QCOMPARE(bar->kind, ItemKind::Shape);
            if (scale == 0)
                scale = bar->rect.height() / sum;
            QVERIFY(qAbs(bar->rect.height() - sum * scale) < 1e-6);
            ++parts;
        }
        QCOMPARE(int(startingWith(page, QStringLiteral("grf.bar.")).size()), parts);

        // The parts of one bar sit on each other from the axis up.
        for (int c = 1; c <= 3; ++c) {
            const auto bar = startingWith(page, QStringLiteral("grf.bar.%1.").arg(c));
            double bottom = -1;
            for (const PlacedItem* part : bar) {
                if (bottom >= 0)
                    QVERIFY(qAbs(part->rect.bottom() - bottom) < 1e-6);
                bottom = part->rect.top();
            }
        }
        QStringList shown;
        for (int c = 1; c <= 4; ++c)
            shown << textOf(page, QStringLiteral("grf.value.%1").arg(c));
        QCOMPARE(shown, values);
        QCOMPARE(textOf(page, QStringLiteral("grf.category.1")), QStringLiteral("1 - 15"));
        QCOMPARE(textOf(page, QStringLiteral("grf.category.4")), QStringLiteral("Vencidos"));
        // The legend names the series in the order they first came, then the own-colour category.
        QStringList legend;
        for (const PlacedItem* i : startingWith(page, QStringLiteral("grf.legendText.")))
            legend << i->text();
        QCOMPARE(legend, series + QStringList{QStringLiteral("Vencidos")});
    }

    // A category whose caption was cleared prints neither bar nor caption nor figure; the others
    // share the width.
    void clearedCategoryLeavesNoTrace()
    {
        const Rows rows{{t("L1"), n(10), n(20), n(30), n(4)}};
        auto r = chartReport(rows);
        const double before = lastPage(*r).item(QStringLiteral("grf.bar.1.1"))->rect.width();
        r->element<BarChart>(QStringLiteral("grf")).categories()[1].caption.clear();
        r->generate();
        const Page& page = lastPage(*r);
        QVERIFY(startingWith(page, QStringLiteral("grf.bar.2.")).empty());
        QVERIFY(!page.item(QStringLiteral("grf.category.2")));
        QVERIFY(!page.item(QStringLiteral("grf.value.2")));
        QVERIFY(page.item(QStringLiteral("grf.bar.3.1")));
        QCOMPARE(textOf(page, QStringLiteral("grf.category.3")), QStringLiteral("Acima 25"));
        QVERIFY(page.item(QStringLiteral("grf.bar.1.1"))->rect.width() >= before);
        QVERIFY(!page.texts().contains(QStringLiteral("16 - 25")));
    }

    // The own-colour category is one bar in its colour, hatched, whatever the series; cleared,
    // it leaves the legend too.
    void ownColourCategoryStandsApart()
    {
        const Rows rows{{t("L1"), n(10), n(0), n(0), n(3)}, {t("L2"), n(10), n(0), n(0), n(4)}};
        auto r = chartReport(rows);
        const Page& page = lastPage(*r);
        const auto expired = startingWith(page, QStringLiteral("grf.bar.4."));
        QCOMPARE(expired.size(), size_t(1));
        QCOMPARE(expired[0]->name, QStringLiteral("grf.bar.4.0"));
        QCOMPARE(expired[0]->fill, r->element<BarChart>(QStringLiteral("grf")).ownColor());
        const auto hatch = startingWith(page, QStringLiteral("grf.hatch.4"));
        QVERIFY(hatch.size() > 3);
        for (const PlacedItem* line : hatch) {
            QCOMPARE(line->kind, ItemKind::Line);
            QVERIFY(expired[0]->rect.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(line->rect.normalized()));
        }
        QCOMPARE(textOf(page, QStringLiteral("grf.legendText.0")), QStringLiteral("Vencidos"));

        r->element<BarChart>(QStringLiteral("grf")).categories()[3].caption.clear();
        r->generate();
        QVERIFY(startingWith(lastPage(*r), QStringLiteral("grf.bar.4.")).empty());
        QVERIFY(!lastPage(*r).item(QStringLiteral("grf.legend.0")));
    }

    // No rows: the axis and the captions with a zero, no bars.
    void noRowsNoBars()
    {
        auto r = chartReport({});
        const Page& page = lastPage(*r);
        QVERIFY(startingWith(page, QStringLiteral("grf.bar.")).empty());
        QCOMPARE(startingWith(page, QStringLiteral("grf.axis")).size(), size_t(2));
        QCOMPARE(textOf(page, QStringLiteral("grf.category.2")), QStringLiteral("16 - 25"));
        QCOMPARE(textOf(page, QStringLiteral("grf.value.2")), QStringLiteral("0"));
        QCOMPARE(textOf(page, QStringLiteral("grf.tick.0")), QStringLiteral("0"));
    }

    // Past the most series the legend tells apart, the last ones are summed as one.
    void seriesBeyondTheMostAreSummed()
    {
        Rows rows;
        for (int l = 1; l <= 5; ++l)
            rows.push_back({db::Value(QStringLiteral("L%1").arg(l)), n(l), n(0), n(0), n(0)});
        auto r = chartReport(rows);
        auto& chart = r->element<BarChart>(QStringLiteral("grf"));
        chart.setMaxSeries(3);
        chart.setOtherSeries(QStringLiteral("Outras"));
        const Page& page = lastPage(*r);
        QStringList legend;
        for (int s = 1; s <= 4; ++s)
            legend << textOf(page, QStringLiteral("grf.legendText.%1").arg(s));
        QCOMPARE(legend, (QStringList{QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("Outras"),
                                      QStringLiteral("<none>")}));
        const double one = page.item(QStringLiteral("grf.bar.1.1"))->rect.height();
        QVERIFY(qAbs(page.item(QStringLiteral("grf.bar.1.3"))->rect.height() - 12 * one) < 1e-6); // 3 + 4 + 5
    }

    // Printed in black and white the series still differ: their greys lie well apart, and the
    // legend's swatches carry the bars' fills.
    void shadesDifferInGrey()
    {
        for (int a = 0; a < 6; ++a) {
            for (int b = a + 1; b < 6; ++b)
                QVERIFY2(qAbs(luma(BarChart::seriesColor(a)) - luma(BarChart::seriesColor(b))) >= 24,
                         qPrintable(QStringLiteral("series %1 and %2").arg(a).arg(b)));
        }
        Rows rows;
        for (int l = 1; l <= 3; ++l)
            rows.push_back({db::Value(QStringLiteral("L%1").arg(l)), n(l), n(0), n(0), n(0)});
        auto r = chartReport(rows);
        const Page& page = lastPage(*r);
        for (int s = 1; s <= 3; ++s)
            QCOMPARE(page.item(QStringLiteral("grf.legend.%1").arg(s))->fill,
                     page.item(QStringLiteral("grf.bar.1.%1").arg(s))->fill);
    }

    // The final page band begins a page of its own after the summary, under the page header and
    // over the page footer; hidden, the report is what it was without it.
    void finalPageIsAPageOfItsOwn()
    {
        const auto rows = fixtures::groupedRows(2, 3);
        auto plain = fixtures::groupedReport(rows);
        const int pages = plain->pageCount();
        QStringList before;
        for (int p = 0; p < pages; ++p)
            before << plain->page(p).texts();

        auto r = fixtures::groupedReport(rows);
        Band& band = r->finalPage();
        band.setHeight(20);
        band.add<Label>(QStringLiteral("lblFinal"), QRectF(0, 0, 40, 5), QStringLiteral("Página final"));
        band.setVisible(false);
        QCOMPARE(r->pageCount(), pages);
        QStringList hidden;
        for (int p = 0; p < pages; ++p)
            hidden << r->page(p).texts();
        QCOMPARE(hidden, before);

        band.setVisible(true);
        r->generate();
        QCOMPARE(r->pageCount(), pages + 1);
        QStringList shown;
        for (int p = 0; p < pages; ++p)
            shown << r->page(p).texts();
        QCOMPARE(shown, before);
        const Page& last = r->page(pages);
        QCOMPARE(fixtures::bandKinds(last), QStringLiteral("PH FP PF"));
        QCOMPARE(textOf(last, QStringLiteral("lblFinal")), QStringLiteral("Página final"));
        QCOMPARE(textOf(last, QStringLiteral("pagNumero")), QStringLiteral("Pag.: %1").arg(pages + 1));

        // Without rows the summary's page is the first; the final page still comes after it.
        auto empty = fixtures::groupedReport({});
        empty->finalPage().add<Label>(QStringLiteral("lblFinal"), QRectF(0, 0, 40, 5), QStringLiteral("x"));
        QCOMPARE(empty->pageCount(), 2);
        QCOMPARE(fixtures::bandKinds(empty->page(1)), QStringLiteral("PH FP PF"));
    }

#ifdef EST04_HAVE_QTPDF
    // The PDF holds the chart as drawing and text, not as a picture: its captions are text.
    void pdfHoldsTheChartAsText()
    {
        QTemporaryDir dir;
        const Rows rows{{t("L1"), n(10), n(20), n(30), n(4)}};
        auto r = chartReport(rows);
        const QString path = dir.filePath(QStringLiteral("chart.pdf"));
        r->writePdf(path);
        QPdfDocument pdf;
        QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
        const QString text = pdf.getAllText(pdf.pageCount() - 1).text();
        for (const char* caption : {"1 - 15", "16 - 25", "Acima 25", "Vencidos", "L1"})
            QVERIFY2(text.contains(QString::fromUtf8(caption)), caption);
    }
#endif
};

QTEST_MAIN(TestBarChart)
#include "tst_bar_chart.moc"
