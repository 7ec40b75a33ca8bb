// Time to the first page and to the whole document of a 5,000-row grouped report (A4 landscape,
// a stock-age-like layout of 24 columns), on screen (pages painted into images at 96 dpi) and as
// PDF, against bare QPainter drawing the same texts at the same places on the same number of
// pages, measured in the same run. The ratios are printed at the end.
#include <map>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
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

constexpr int kRows = 5000;
constexpr int kGroups = 50;
constexpr double kScreenDotsPerMm = 96 / 25.4;
const QStringList kNumbers = {
    QStringLiteral("CX1"), QStringLiteral("KG1"), QStringLiteral("CX2"), QStringLiteral("KG2"), QStringLiteral("CX3"),
    QStringLiteral("KG3"), QStringLiteral("CX4"), QStringLiteral("KG4"), QStringLiteral("CX5"), QStringLiteral("KG5"),
    QStringLiteral("CX6"), QStringLiteral("KG6"), QStringLiteral("TCX"), QStringLiteral("TKG"), QStringLiteral("DIAS"),
    QStringLiteral("VCX"), QStringLiteral("VKG"), QStringLiteral("ACX"), QStringLiteral("AKG")};

std::unique_ptr<MemoryRowSource> makeRows()
{
    QStringList fields{QStringLiteral("CODIGO_LINHA"), QStringLiteral("DESCRICAO_LINHA"),
                       QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("DESCRICAO_PRODUTO")};
    fields << kNumbers;
    auto rows = std::make_unique<MemoryRowSource>(fields);
    for (int i = 0; i < kRows; ++i) {
        const int g = i / (kRows / kGroups);
        MemoryRowSource::Row row{db::Value(g + 1), db::Value(QStringLiteral("LINHA DE PRODUTOS %1").arg(g + 1)),
                                 db::Value(1000 + i),
                                 db::Value(QStringLiteral("PRODUTO CONGELADO NUMERO %1 KG").arg(i))};
        for (int k = 0; k < kNumbers.size(); ++k) {
            const int v = (i * 7 + k * 13) % 23;
            row.emplace_back(v < 4 ? 0.0 : (k % 2 ? v * 12.345 : double(v)));
        }
        rows->append(std::move(row));
    }
    return rows;
}

std::unique_ptr<Report> makeReport()
{
    auto r = std::make_unique<Report>();
    r->pageSetup().orientation = QPageLayout::Landscape;
    r->setClock([] { return QDateTime(QDate(2025, 3, 5), QTime(10, 0)); });
    r->setDataSource(makeRows());
    const double width = r->pageSetup().printableRect().width();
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
    for (int k = 0; k < kNumbers.size(); ++k) {
        auto& c = h.add<Label>(QStringLiteral("hdr%1").arg(k), QRectF(codeW + descW + k * numW, 31, numW - 0.5, 4),
                               k % 2 ? QStringLiteral("Kg") : QStringLiteral("Cx"));
        c.setFont(QStringLiteral("Arial"), 7, true);
        c.setAlignment(Qt::AlignRight);
    }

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
    d.add<Shape>(QStringLiteral("shpTotal"), QRectF(codeW + descW + 12 * numW, 0, 3 * numW, 3.5),
                 QColor(0xE6, 0xE6, 0xE6));
    auto& code =
        d.add<FieldText>(QStringLiteral("fldCodigo"), QRectF(0, 0.2, codeW - 1, 3), QStringLiteral("CODIGO_PRODUTO"));
    code.setPointSize(7);
    code.setAlignment(Qt::AlignRight);
    d.add<FieldText>(QStringLiteral("fldDescricao"), QRectF(codeW, 0.2, descW, 3), QStringLiteral("DESCRICAO_PRODUTO"))
        .setPointSize(7);
    for (int k = 0; k < kNumbers.size(); ++k) {
        const QString format =
            k % 2 || kNumbers[k] == QLatin1String("DIAS") ? QStringLiteral("#,0.0;-#,0.0") : QStringLiteral("#,0;-#,0");
        const QRectF rect(codeW + descW + k * numW, 0.2, numW - 0.5, 3);
        auto& f = d.add<FieldText>(QStringLiteral("fld%1").arg(kNumbers[k]), rect, kNumbers[k], format);
        f.setPointSize(7);
        f.setAlignment(Qt::AlignRight);
        f.setBlankWhenZero(true);
        auto& foot = g.footer().add<CalcField>(QStringLiteral("sum%1").arg(kNumbers[k]), rect, kNumbers[k], format, &g);
        foot.setFont(QStringLiteral("Arial"), 7, true);
        foot.setAlignment(Qt::AlignRight);
        foot.setBlankWhenZero(true);
        auto& total = r->summary().add<CalcField>(QStringLiteral("tot%1").arg(kNumbers[k]), rect, kNumbers[k], format);
        total.setFont(QStringLiteral("Arial"), 7, true);
        total.setAlignment(Qt::AlignRight);
        total.setBlankWhenZero(true);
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
    QString text;
    QPointF origin;
};
using PlainPage = std::vector<PlainText>;

std::vector<PlainPage>& plainPages()
{
    static std::vector<PlainPage> pages = [] {
        auto r = makeReport();
        std::vector<PlainPage> out;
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
    return QSize(qRound(297 * kScreenDotsPerMm), qRound(210 * kScreenDotsPerMm));
}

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
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("bench.pdf"));
}

void setPages(benchmark::State& state, int pages)
{
    state.counters["pages"] = pages;
    state.counters["pages/s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// ---- The engine -------------------------------------------------------------------------------

void BM_Report_FirstPage_Screen(benchmark::State& state)
{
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
        r->writePdf(pdfPath(), 1, 1);
    }
    setPages(state, 1);
}

void BM_Report_WholeDocument_Pdf(benchmark::State& state)
{
    auto r = makeReport();
    int pages = 0;
    for (auto _ : state) {
        r->generate();
        r->writePdf(pdfPath());
        pages = r->generatedPageCount();
    }
    setPages(state, pages);
}

// ---- Bare QPainter, the same texts on the same number of pages --------------------------------

void BM_Baseline_FirstPage_Screen(benchmark::State& state)
{
    const PlainPage& page = plainPages().front();
    for (auto _ : state) {
        QImage image(screenPageSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        drawPlain(painter, page, kScreenDotsPerMm);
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

void writePlainPdf(const std::vector<PlainPage>& pages, size_t count)
{
    QPdfWriter writer(pdfPath());
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    QPainter painter(&writer);
    const double dotsPerMm = writer.resolution() / 25.4;
    for (size_t p = 0; p < count; ++p) {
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

BENCHMARK(BM_Baseline_FirstPage_Screen)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Report_FirstPage_Screen)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Baseline_WholeDocument_Screen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Report_WholeDocument_Screen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Report_Layout_WholeDocument)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Baseline_FirstPage_Pdf)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Report_FirstPage_Pdf)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Baseline_WholeDocument_Pdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Report_WholeDocument_Pdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// Prints each engine figure as a multiple of its baseline once the run is over.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        auto& out = GetOutputStream();
        out << "\nEngine time / bare QPainter time (same run):\n";
        for (const char* what : {"FirstPage_Screen", "WholeDocument_Screen", "FirstPage_Pdf", "WholeDocument_Pdf"}) {
            const auto engine = times_.find(std::string("BM_Report_") + what
                                            + "/iterations:" + (std::string(what).find("First") == 0 ? "20" : "3"));
            const auto base = times_.find(std::string("BM_Baseline_") + what
                                          + "/iterations:" + (std::string(what).find("First") == 0 ? "20" : "3"));
            if (engine != times_.end() && base != times_.end() && base->second > 0)
                out << "  " << what << ": " << engine->second / base->second << "\n";
        }
        out << "  pages in the document: " << plainPages().size() << "\n";
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
