// Time to the first page and to the whole document of a 5,000-row grouped report (A4 landscape,
// a stock-age-like layout of 24 columns), on screen (pages painted into images at 96 dpi) and as
// PDF, against bare QPainter drawing the same texts at the same places on the same number of
// pages, measured in the same run. The whole PDF is written as the command line writes it (each
// page laid out, painted and dropped) and, as "Kept", after every page was laid out and kept (the
// preview). The ratios are printed at the end.
//
// Then the peak resident memory of writing the whole PDF of the same layout over rows generated
// on the fly (no rows held), at about 200 and 20,000 pages, each size in a child process of its
// own (getrusage's ru_maxrss), streamed and, for comparison, with every page kept; with the ratio
// of the two streamed peaks. The large run takes minutes.
//
//   bench_report [--peak-memory=200,20000] [--peak-memory-kept=200,2000] [benchmark options]
//   bench_report --peak-memory= --peak-memory-kept=     # the timings alone
#include <sys/resource.h>

#include <cstdio>
#include <map>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/report/calc_field.h"
#include "platform/report/field_text.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/memory_row_source.h"
#include "platform/report/page_number.h"
#include "platform/report/print_date.h"
#include "platform/report/report.h"
#include "platform/report/shape.h"

using namespace report;

namespace {

// Builds one fixed report layout and runs it through layout, screen painting and PDF writing,
// beside plain drawing of the texts taken from that same layout. The extracted pages are built
// once and shared by the baselines, the closing printout and the estimate of rows per page.
// Timings come first and gather in a reporter that prints the ratios. The program then starts
// itself again for each memory size, and that child skips the benchmarks, writes one PDF and
// prints a single line of figures that the parent reads back.
constexpr int kRows = 5000;
// With 5,000 rows each group holds 5000 / 50 = 100 rows. The generated reports use the same
// divisor, so longer ones get longer groups rather than more of them.
constexpr int kGroups = 50;
constexpr double kScreenDotsPerMm = 96 / 25.4;
// The order matters: a name's index sets its column position, its made-up values, its number
// format and its caption. Inserting a name moves all those after it.
const QStringList kNumbers = {
    QStringLiteral("CX1"), QStringLiteral("KG1"), QStringLiteral("CX2"), QStringLiteral("KG2"), QStringLiteral("CX3"),
    QStringLiteral("KG3"), QStringLiteral("CX4"), QStringLiteral("KG4"), QStringLiteral("CX5"), QStringLiteral("KG5"),
    QStringLiteral("CX6"), QStringLiteral("KG6"), QStringLiteral("TCX"), QStringLiteral("TKG"), QStringLiteral("DIAS"),
    QStringLiteral("VCX"), QStringLiteral("VKG"), QStringLiteral("ACX"), QStringLiteral("AKG")};

// Four describing fields, then the numbers. makeRow fills its cells in this same order, so the two
// must change together.
QStringList rowFields()
{
    QStringList fields{QStringLiteral("CODIGO_LINHA"), QStringLiteral("DESCRICAO_LINHA"),
                       QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("DESCRICAO_PRODUTO")};
    fields << kNumbers;
    return fields;
}

// Row i of a report of `rows` rows in kGroups groups.
MemoryRowSource::Row makeRow(int i, int rows)
{
    // Integer division numbers the groups from 0: of 5,000 rows, row 4,999 gives 4999 / 100 = 49,
    // the fiftieth. A row count that doesn't divide evenly makes further groups (149 rows: two per
    // group, 75 groups), and max keeps the divisor at 1 when there are fewer than 50 rows.
    const int g = i / std::max(1, rows / kGroups);
    MemoryRowSource::Row row{db::Value(g + 1), db::Value(QStringLiteral("LINHA DE PRODUTOS %1").arg(g + 1)),
                             db::Value(1000 + i), db::Value(QStringLiteral("PRODUTO CONGELADO NUMERO %1 KG").arg(i))};
    for (int k = 0; k < kNumbers.size(); ++k) {
        // Made-up but repeatable values from 0 to 22. Those under 4 become zero, which leaves some
        // cells blank as the fields have blankWhenZero set; odd columns are scaled to get
        // decimals. Row 1, column 1 gives (7 + 13) % 23 = 20, stored as 246.9.
        const int v = (i * 7 + k * 13) % 23;
        row.emplace_back(v < 4 ? 0.0 : (k % 2 ? v * 12.345 : double(v)));
    }
    return row;
}

// The rows of makeRow made as they are read: a report of any length with no rows held.
class GeneratedRows final : public RowSource {
public:
    // No row is made here: until first() is called row_ is empty and value() returns an empty
    // db::Value.
    explicit GeneratedRows(int rows) : fields_(rowFields()), rows_(rows) {}
    void first() override { move(0); }
    void next() override { move(current_ + 1); }
    bool eof() const override { return current_ >= rows_; }
    int fieldCount() const override { return int(fields_.size()); }
    QString fieldName(int index) const override { return fields_.at(index); }
    db::Value value(int index) const override
    {
        // The eof test comes first because row_ still holds the last row after the end is reached.
        // An index outside the row also gives an empty value instead of reading past the vector.
        return eof() || index < 0 || size_t(index) >= row_.size() ? db::Value() : row_[size_t(index)];
    }

private:
    // Both first() and next() come through here. The position is clamped to rows_, so calling
    // next() at the end stays at the end, and a source of zero rows is at its end from the start.
    // As makeRow depends only on its arguments, going back to the first row gives the same data
    // again.
    void move(int row)
    {
        current_ = std::min(row, rows_);
        if (!eof())
            row_ = makeRow(current_, rows_);
    }
    QStringList fields_;
    int rows_;
    int current_ = 0;
    MemoryRowSource::Row row_;
};

// Every row is made and held before the report sees it, so the timed loops don't pay for
// generating data.
std::unique_ptr<MemoryRowSource> makeRows()
{
    auto rows = std::make_unique<MemoryRowSource>(rowFields());
    for (int i = 0; i < kRows; ++i)
        rows->append(makeRow(i, kRows));
    return rows;
}

// The layout over `rows`: the 5,000 rows held in memory unless given.
std::unique_ptr<Report> makeReport(std::unique_ptr<RowSource> rows = {})
{
    // The report takes ownership of its row source, and the caller owns the report. All positions
    // and sizes below are in mm.
    auto r = std::make_unique<Report>();
    r->pageSetup().orientation = QPageLayout::Landscape;
    // A fixed clock, so that the date does not vary from one run to the next.
    r->setClock([] { return QDateTime(QDate(2025, 3, 5), QTime(10, 0)); });
    r->setDataSource(rows ? std::move(rows) : makeRows());
    const double width = r->pageSetup().printableRect().width();
    // The 19 number columns start at 12 + 45 = 57 mm and take 19 * 10.5 = 199.5 mm, so the table
    // ends at 256.5 mm. Header captions, detail fields, sums and totals all compute their left
    // edge from these three widths, which keeps them aligned.
    const double codeW = 12, descW = 45, numW = 10.5;

    Band& h = r->pageHeader();
    h.setHeight(36);
    auto& title = h.add<Label>(QStringLiteral("ppLabelTituloRelatorio"), QRectF(150, 2, width - 150, 7),
                               QStringLiteral("Idade do Estoque"));
    title.setFont(QStringLiteral("Arial"), 14, true);
    title.setAlignment(Qt::AlignRight);
    h.add<Line>(QStringLiteral("ppLine2"), QRectF(0, 10, width, 0));
    const QStringList captions{QStringLiteral("Empresa:"), QStringLiteral("Almoxarifado:"),
                               QStringLiteral("Linha Produto:"), QStringLiteral("Produto:")};
    for (int i = 0; i < captions.size(); ++i) {
        auto& c = h.add<Label>(QStringLiteral("cap%1").arg(i), QRectF(0, 11 + i * 4, 22, 4), captions[i]);
        c.setItalic(true);
        c.setAlignment(Qt::AlignRight);
        h.add<Label>(QStringLiteral("val%1").arg(i), QRectF(23, 11 + i * 4, 90, 4), QStringLiteral("<Todos>"));
    }
    h.add<Line>(QStringLiteral("ppLine23"), QRectF(0, 28, width, 0));
    // One caption per number column, placed with the same formula as the detail fields. Each is
    // 0.5 mm narrower than its column, which leaves a gap between neighbours.
    for (int k = 0; k < kNumbers.size(); ++k) {
        auto& c = h.add<Label>(QStringLiteral("hdr%1").arg(k), QRectF(codeW + descW + k * numW, 31, numW - 0.5, 4),
                               k % 2 ? QStringLiteral("Kg") : QStringLiteral("Cx"));
        c.setFont(QStringLiteral("Arial"), 7, true);
        c.setAlignment(Qt::AlignRight);
    }

    // The group follows CODIGO_LINHA, and makeRow gives the rows of a group consecutive positions,
    // so each code forms one unbroken run.
    Group& g = r->addGroup(QStringLiteral("CODIGO_LINHA"));
    g.header().setHeight(5);
    auto& gl =
        g.header().add<Label>(QStringLiteral("lblLinha"), QRectF(0, 0.5, 25, 4), QStringLiteral("Linha Produto:"));
    gl.setPointSize(9);
    gl.setAlignment(Qt::AlignRight);
    auto& gd = g.header().add<FieldText>(QStringLiteral("fldLinha"), QRectF(26, 0.5, 100, 4),
                                         QStringLiteral("DESCRICAO_LINHA"));
    gd.setFont(QStringLiteral("Arial"), 9, true);

    Band& d = r->detail();
    d.setHeight(3.5);
    // The grey background covers columns 12 to 14 (TCX, TKG and DIAS): it starts at 57 + 12 * 10.5
    // = 183 mm, is 31.5 mm wide and is as high as the detail band.
    d.add<Shape>(QStringLiteral("shpTotal"), QRectF(codeW + descW + 12 * numW, 0, 3 * numW, 3.5),
                 QColor(0xE6, 0xE6, 0xE6));
    auto& code =
        d.add<FieldText>(QStringLiteral("fldCodigo"), QRectF(0, 0.2, codeW - 1, 3), QStringLiteral("CODIGO_PRODUTO"));
    code.setPointSize(7);
    code.setAlignment(Qt::AlignRight);
    d.add<FieldText>(QStringLiteral("fldDescricao"), QRectF(codeW, 0.2, descW, 3), QStringLiteral("DESCRICAO_PRODUTO"))
        .setPointSize(7);
    // Each pass adds one column throughout the report: the detail field, its sum in the group
    // footer and its total in the summary. The three share one rectangle and one format, so a
    // figure stands right above its sum.
    for (int k = 0; k < kNumbers.size(); ++k) {
        // Odd columns show one decimal and even ones none. DIAS stands at the even index 14, so it
        // needs its own test to get a decimal.
        const QString format =
            k % 2 || kNumbers[k] == QLatin1String("DIAS") ? QStringLiteral("#,0.0;-#,0.0") : QStringLiteral("#,0;-#,0");
        const QRectF rect(codeW + descW + k * numW, 0.2, numW - 0.5, 3);
        auto& f = d.add<FieldText>(QStringLiteral("fld%1").arg(kNumbers[k]), rect, kNumbers[k], format);
        f.setPointSize(7);
        f.setAlignment(Qt::AlignRight);
        f.setBlankWhenZero(true);
        // The footer's sum is given the group as its last argument; the summary's total below is
        // given none.
        auto& foot = g.footer().add<CalcField>(QStringLiteral("sum%1").arg(kNumbers[k]), rect, kNumbers[k], format, &g);
        foot.setFont(QStringLiteral("Arial"), 7, true);
        foot.setAlignment(Qt::AlignRight);
        foot.setBlankWhenZero(true);
        auto& total = r->summary().add<CalcField>(QStringLiteral("tot%1").arg(kNumbers[k]), rect, kNumbers[k], format);
        total.setFont(QStringLiteral("Arial"), 7, true);
        total.setAlignment(Qt::AlignRight);
        total.setBlankWhenZero(true);
        // A rule at the left edge of columns 0, 2, 4 and so on up to 18, which sets the columns
        // off in pairs.
        if (k % 2 == 0)
            d.add<Line>(QString(), QRectF(rect.left(), 0, 0, 3.5), Line::Orientation::Vertical).setWeight(0.5);
    }
    g.footer().setHeight(4);
    g.footer().add<Line>(QStringLiteral("linGrupo"), QRectF(0, 0, width, 0));
    r->summary().setHeight(5);
    r->summary().add<Label>(QStringLiteral("lblTotal"), QRectF(0, 0.5, 20, 4), QStringLiteral("Total")).setBold(true);

    Band& f = r->pageFooter();
    f.setHeight(6);
    f.add<Line>(QStringLiteral("linRodape"), QRectF(0, 0, width, 0));
    f.add<Label>(QStringLiteral("lblKorvo"), QRectF(0, 1, 60, 4), QStringLiteral("Korvo - Sistemas Corporativos"))
        .setPointSize(9);
    f.add<Label>(QStringLiteral("lblEmissao"), QRectF(200, 1, 15, 4), QStringLiteral("Emissão:")).setPointSize(9);
    f.add<PrintDate>(QStringLiteral("datEmissao"), QRectF(215, 1, 20, 4)).setPointSize(9);
    auto& page =
        f.add<PageNumber>(QStringLiteral("pagNumero"), QRectF(240, 1, width - 240, 4), QStringLiteral("Pag.: "));
    page.setPointSize(9);
    page.setAlignment(Qt::AlignRight);
    return r;
}

// What the baseline draws: each page's texts with their baseline origins in mm.
struct PlainText {
    // Origins stay in mm so that one extracted page can be drawn both on a screen image and in a
    // PDF, each with its own scale.
    QString text;
    QPointF origin;
};
using PlainPage = std::vector<PlainText>;

// Lays out the whole report on the first call and keeps only its texts; later calls return the
// same pages. Lines, shapes and fonts are left behind, so the baseline draws text alone.
std::vector<PlainPage>& plainPages()
{
    static std::vector<PlainPage> pages = [] {
        auto r = makeReport();
        std::vector<PlainPage> out;
        // pageCount() has the whole document laid out, after which each page's placed items can be
        // read.
        for (int p = 0; p < r->pageCount(); ++p) {
            PlainPage page;
            for (const PlacedItem& item : r->page(p).items) {
                for (const TextLine& l : item.lines)
                    page.push_back({l.text, l.origin});
            }
            out.push_back(std::move(page));
        }
        return out;
    }();
    return pages;
}

QSize screenPageSize()
{
    // A4 landscape at 96 dpi: 297 * 96 / 25.4 = 1122.5 rounds to 1123 pixels, and 210 * 96 / 25.4
    // = 793.7 to 794.
    return QSize(qRound(297 * kScreenDotsPerMm), qRound(210 * kScreenDotsPerMm));
}

// Draws every text in one 7-point font, whatever size or weight the report gave it, so the font is
// set once per page. Each origin is the left end of the text's baseline, which is how drawText
// reads a point.
void drawPlain(QPainter& painter, const PlainPage& page, double dotsPerMm)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(7);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (const PlainText& t : page)
        painter.drawText(t.origin * dotsPerMm, t.text);
}

QString pdfPath()
{
    // The static directory lasts until the process ends and is then removed with the PDF in it.
    // Every PDF benchmark writes to this one path, each run replacing the file before it.
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("bench.pdf"));
}

// Call it after the timed loop, when iterations() gives the full number of passes. The rate
// counter divides all pages by the measured time: 3 passes of 40 pages in 2 seconds give 60
// pages/s.
void setPages(benchmark::State& state, int pages)
{
    state.counters["pages"] = pages;
    state.counters["pages/s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// ---- The engine -------------------------------------------------------------------------------

void BM_Report_FirstPage_Screen(benchmark::State& state)
{
    // The report and its rows are made outside the loop and so are not timed. generate() opens
    // each pass so that the work starts over, and pageCount() is not called because it would lay
    // out the whole document.
    auto r = makeReport();
    for (auto _ : state) {
        r->generate();
        QImage image = r->renderPage(0, kScreenDotsPerMm);
        benchmark::DoNotOptimize(image.bits());
    }
    setPages(state, 1);
}

void BM_Report_WholeDocument_Screen(benchmark::State& state)
{
    auto r = makeReport();
    int pages = 0;
    for (auto _ : state) {
        r->generate();
        pages = r->pageCount();
        for (int p = 0; p < pages; ++p) {
            QImage image = r->renderPage(p, kScreenDotsPerMm);
            benchmark::DoNotOptimize(image.bits());
        }
    }
    setPages(state, pages);
}

// Layout without painting. Set against the whole-document screen run, it shows how much of that
// time goes into drawing; it has no baseline and is not among the printed ratios.
void BM_Report_Layout_WholeDocument(benchmark::State& state)
{
    auto r = makeReport();
    int pages = 0;
    for (auto _ : state) {
        r->generate();
        pages = r->pageCount();
    }
    setPages(state, pages);
}

void BM_Report_FirstPage_Pdf(benchmark::State& state)
{
    auto r = makeReport();
    for (auto _ : state) {
        r->generate();
        // The range 1 to 1 limits the PDF to the first page.
        r->writePdf(pdfPath(), 1, 1);
    }
    setPages(state, 1);
}

// As the command line writes it: no page laid out before, each one laid out, painted and dropped.
void BM_Report_WholeDocument_Pdf(benchmark::State& state)
{
    auto r = makeReport();
    int pages = 0;
    for (auto _ : state) {
        r->generate();
        pages = r->writePdf(pdfPath());
    }
    setPages(state, pages);
}

// As the preview's export writes it: every page laid out and kept first.
void BM_Report_WholeDocument_Pdf_Kept(benchmark::State& state)
{
    auto r = makeReport();
    int pages = 0;
    for (auto _ : state) {
        r->generate();
        // Called for its effect, not its result: it lays out all the pages before writing starts.
        // Without this line the run would be the same as the streamed one.
        r->pageCount();
        pages = r->writePdf(pdfPath());
    }
    setPages(state, pages);
}

// ---- Bare QPainter, the same texts on the same number of pages --------------------------------

void BM_Baseline_FirstPage_Screen(benchmark::State& state)
{
    // Fetching the page before the loop keeps the extraction out of the timing. This benchmark is
    // registered first, so in a full run the later baselines find the pages already built.
    const PlainPage& page = plainPages().front();
    for (auto _ : state) {
        QImage image(screenPageSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        drawPlain(painter, page, kScreenDotsPerMm);
        // The painter must end before the image's bits are read.
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
    setPages(state, 1);
}

void BM_Baseline_WholeDocument_Screen(benchmark::State& state)
{
    const auto& pages = plainPages();
    for (auto _ : state) {
        for (const PlainPage& page : pages) {
            QImage image(screenPageSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            drawPlain(painter, page, kScreenDotsPerMm);
            painter.end();
            benchmark::DoNotOptimize(image.bits());
        }
    }
    setPages(state, int(pages.size()));
}

// Writes the first `count` pages, which must not exceed the number in `pages`. The painter is
// declared after the writer, so it is destroyed first and finishes the document while the writer
// still exists.
void writePlainPdf(const std::vector<PlainPage>& pages, size_t count)
{
    QPdfWriter writer(pdfPath());
    // Zero margins put the painter's origin at the corner of the paper.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    QPainter painter(&writer);
    const double dotsPerMm = writer.resolution() / 25.4;
    for (size_t p = 0; p < count; ++p) {
        // The writer starts on an open page, so newPage() is called only between pages; calling it
        // for page 0 as well would leave a blank sheet in front.
        if (p > 0)
            writer.newPage();
        drawPlain(painter, pages[p], dotsPerMm);
    }
}

void BM_Baseline_FirstPage_Pdf(benchmark::State& state)
{
    for (auto _ : state)
        writePlainPdf(plainPages(), 1);
    setPages(state, 1);
}

void BM_Baseline_WholeDocument_Pdf(benchmark::State& state)
{
    for (auto _ : state)
        writePlainPdf(plainPages(), plainPages().size());
    setPages(state, int(plainPages().size()));
}

// The fixed iteration counts become part of each benchmark's name, as in
// BM_Report_FirstPage_Pdf/iterations:20. RatioReporter looks results up by that full name, so a
// count changed here must be changed there too, or the ratio drops out of the printout.
BENCHMARK(BM_Baseline_FirstPage_Screen)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Report_FirstPage_Screen)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Baseline_WholeDocument_Screen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Report_WholeDocument_Screen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Report_Layout_WholeDocument)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Baseline_FirstPage_Pdf)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Report_FirstPage_Pdf)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Baseline_WholeDocument_Pdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Report_WholeDocument_Pdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Report_WholeDocument_Pdf_Kept)->Unit(benchmark::kMillisecond)->Iterations(3);

// Prints each engine figure as a multiple of its baseline once the run is over.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Results are kept by full name, and a later result of the same name replaces the earlier
        // one. All the benchmarks use milliseconds, so the times can be divided directly.
        for (const Run& run : runs)
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        auto& out = GetOutputStream();
        out << "\nEngine time / bare QPainter time (same run):\n";
        for (const char* what : {"FirstPage_Screen", "WholeDocument_Screen", "FirstPage_Pdf", "WholeDocument_Pdf",
                                 "WholeDocument_Pdf_Kept"}) {
            const std::string name(what);
            // Rebuilds the names given at registration: those that start with "First" ran 20
            // times, the others 3.
            const std::string iterations = name.find("First") == 0 ? "20" : "3";
            // The kept PDF has no baseline of its own. Cutting "_Kept" turns
            // WholeDocument_Pdf_Kept into WholeDocument_Pdf, so both ways of writing are compared
            // with the same figure; a name without the suffix stays whole, as find then returns
            // npos.
            const std::string baseName = name.substr(0, name.find("_Kept"));
            const auto engine = times_.find("BM_Report_" + name + "/iterations:" + iterations);
            const auto base = times_.find("BM_Baseline_" + baseName + "/iterations:" + iterations);
            // A benchmark left out by a filter has no entry, and its ratio is skipped.
            if (engine != times_.end() && base != times_.end() && base->second > 0)
                out << "  " << what << ": " << engine->second / base->second << "\n";
        }
        out << "  pages in the document: " << plainPages().size() << "\n";
    }

private:
    std::map<std::string, double> times_;
};

// ---- Peak memory of a whole PDF ---------------------------------------------------------------

// This process's resident memory now, in KiB.
long residentKb()
{
    // A line such as "VmRSS:   51200 kB" gives 51200: the six characters of the label are cut, the
    // spaces trimmed and the unit split off. Where the file can't be opened or has no such line,
    // the result is 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    }
    return 0;
}

// The child's side: writes the PDF of `rows` generated rows, streamed or with every page kept,
// and prints "pages start_kb peak_kb seconds".
int writeOnePdf(int rows, bool kept)
{
    auto r = makeReport(std::make_unique<GeneratedRows>(rows));
    QTemporaryDir dir;
    // Taken once the report exists but before any page is laid out, so that growth can be told
    // apart from what the program and its libraries already occupy.
    const long start = residentKb();
    QElapsedTimer timer;
    timer.start();
    if (kept)
        r->pageCount();
    const int pages = r->writePdf(dir.filePath(QStringLiteral("memory.pdf")));
    const double seconds = timer.elapsed() / 1000.0;
    rusage usage{};
    // The peak is a high-water mark that does not fall again within a process, so one process
    // could not measure a small run after a large one.
    getrusage(RUSAGE_SELF, &usage);
    // runChild splits this line at its spaces and expects exactly four fields, so nothing else may
    // go to standard output in the child.
    std::printf("%d %ld %ld %.1f\n", pages, start, long(usage.ru_maxrss), seconds);
    return 0;
}

// One row of the memory table. The figures stay 0 when the child failed or its output could not be
// read, and a zero peak keeps the run out of the ratios.
struct MemoryRun {
    bool kept = false;
    int rows = 0;
    int pages = 0;
    long startKb = 0;
    long peakKb = 0;
    double seconds = 0;
};

MemoryRun runChild(int rows, bool kept)
{
    MemoryRun run{kept, rows, 0, 0, 0, 0};
    QProcess child;
    // The child's errors go straight to this process's error stream, which leaves its standard
    // output for the figures.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Runs this same program. Without "--kept" the second argument is an empty string, which main
    // skips.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--write-one-pdf=%1").arg(rows), kept ? QStringLiteral("--kept") : QString()});
    // Waits with no time limit, since a large document can take minutes. Children therefore run
    // one after another.
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return run;
    const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
    if (out.size() == 4) {
        run.pages = out[0].toInt();
        run.startKb = out[1].toLong();
        run.peakKb = out[2].toLong();
        run.seconds = out[3].toDouble();
    }
    return run;
}

void reportPeakMemory(const std::vector<int>& streamedPages, const std::vector<int>& keptPages)
{
    if (streamedPages.empty() && keptPages.empty())
        return;
    // Rows per page of the layout, from the 5,000-row document.
    const double rowsPerPage = double(kRows) / double(plainPages().size());
    std::vector<MemoryRun> runs;
    for (int pages : streamedPages)
        runs.push_back(runChild(int(pages * rowsPerPage), false));
    for (int pages : keptPages)
        runs.push_back(runChild(int(pages * rowsPerPage), true));
    std::printf("\nPeak resident memory of the whole PDF over generated rows (a child process each):\n");
    std::printf("%9s %8s %9s %9s %9s %10s %9s %8s\n", "pages", "", "rows", "start MB", "peak MB", "growth MB",
                "seconds", "pages/s");
    for (const MemoryRun& m : runs) {
        std::printf("%9d %8s %9d %9.1f %9.1f %10.1f %9.1f %8.0f\n", m.pages, m.kept ? "kept" : "streamed", m.rows,
                    m.startKb / 1024.0, m.peakKb / 1024.0, (m.peakKb - m.startKb) / 1024.0, m.seconds,
                    m.seconds > 0 ? m.pages / m.seconds : 0.0);
    }
    for (bool kept : {false, true}) {
        // Streamed and kept runs are compared separately, and a ratio needs at least two
        // successful runs of the same kind.
        std::vector<const MemoryRun*> same;
        for (const MemoryRun& m : runs) {
            if (m.kept == kept && m.peakKb > 0)
                same.push_back(&m);
        }
        if (same.size() < 2)
            continue;
        // First and last in the order given on the command line, so the sizes should be listed
        // from small to large.
        const MemoryRun& small = *same.front();
        const MemoryRun& large = *same.back();
        // Two ratios, because the starting memory hides growth: from 50 MB, peaks of 60 and 65 MB
        // differ by 1.08x, but their growth of 10 and 15 MB by 1.50x. The max avoids dividing by
        // zero when the small run did not grow.
        std::printf("  %s, %d pages against %d: peak %.2fx, growth over the start %.2fx\n", kept ? "kept" : "streamed",
                    large.pages, small.pages, double(large.peakKb) / double(small.peakKb),
                    double(large.peakKb - large.startKb) / double(std::max(1L, small.peakKb - small.startKb)));
    }
}

// "--name=1,2,3": the numbers, or none for "--name=".
std::vector<int> numbers(const QString& value)
{
    std::vector<int> list;
    // Skipping empty parts is what makes an empty value give an empty list, which turns that set
    // of memory runs off. Text that is not a number becomes 0.
    for (const QString& n : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
        list.push_back(n.toInt());
    return list;
}

} // namespace

// Handles two roles: the normal run, with timings and then memory, and the child that writes a
// single PDF.
int main(int argc, char** argv)
{
    // Must be set before QGuiApplication is created, which picks its platform then. A value
    // already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // Our options out of the way of Google Benchmark's.
    std::vector<int> streamedPages{200, 20'000};
    std::vector<int> keptPages{200, 2'000};
    // -1 means this is not a child; 0 is a valid number of rows.
    int childRows = -1;
    bool childKept = false;
    // Collects what is left for the benchmark library, program name first. Our own options are
    // held back because the check for unrecognized arguments would end the run on them.
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--peak-memory=")))
            streamedPages = numbers(arg.section(QLatin1Char('='), 1));
        else if (arg.startsWith(QLatin1String("--peak-memory-kept=")))
            keptPages = numbers(arg.section(QLatin1Char('='), 1));
        else if (arg.startsWith(QLatin1String("--write-one-pdf=")))
            childRows = arg.section(QLatin1Char('='), 1).toInt();
        else if (arg == QLatin1String("--kept"))
            childKept = true;
        else if (!arg.isEmpty())
            rest.push_back(argv[i]);
    }
    // Returns before the benchmark library is set up, so a child runs no timings and starts no
    // children of its own.
    if (childRows >= 0)
        return writeOnePdf(childRows, childKept);

    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data()))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Comes last, so that the child processes do not compete with the timings.
    reportPeakMemory(streamedPages, keptPages);
    return 0;
}
