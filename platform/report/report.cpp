/*
 * Holds a report's definition and turns it into pages for the screen, a printer or a PDF.
 * generate() creates a ReportGenerator and generateUpTo() pulls pages from it into pages_ until
 * the one asked for is there; the generator is dropped after the last page or a failure. Output in
 * sheet order goes through eachPage(), which uses the kept pages when there are some and otherwise
 * streams each page without storing it. Replacing the data source drops both pages and generator.
 */
#include "platform/report/report.h"

#include <algorithm>
#include <climits>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "platform/report/page_painter.h"
#include "platform/report/query_row_source.h"
#include "platform/report/report_generator.h"

namespace report {

namespace {

platform::Error noPages(int fromPage, int toPage)
{
    return platform::Error(
        QCoreApplication::translate("report", "O relatório não tem páginas entre %1 e %2").arg(fromPage).arg(toPage));
}

// The sheet at its real size on the painter's device.
QRectF sheetRect(const QPainter& painter, const QSizeF& mm)
{
    // Millimetres become dots through the inch of 25.4 mm: a 210 mm wide sheet at 600 dpi is 210 *
    // 600 / 25.4, about 4961 dots.
    const QPaintDevice* device = painter.device();
    return QRectF(0, 0, mm.width() * device->logicalDpiX() / 25.4, mm.height() * device->logicalDpiY() / 25.4);
}

} // namespace

Report::Report()
    : title_(*this, BandKind::Title), pageHeader_(*this, BandKind::PageHeader), detail_(*this, BandKind::Detail),
      summary_(*this, BandKind::Summary), finalPage_(*this, BandKind::FinalPage),
      pageFooter_(*this, BandKind::PageFooter)
{
    // A number reads on paper as in the windows: the separators of the process's regional formats.
    const platform::FormatSettings& regional = platform::FormatSettings::instance();
    // Just the two separators are taken over; the other settings keep the defaults of
    // FormatSettings.
    settings_.decimalSeparator = regional.decimalSeparator;
    settings_.thousandSeparator = regional.thousandSeparator;
}

// Defined here because the header only declares ReportGenerator, and unique_ptr needs the whole
// type to delete it.
Report::~Report() = default;

Group& Report::addGroup(const QString& breakField)
{
    // A group's index is its position, which the generator uses as nesting level. The unique_ptr
    // keeps the returned reference valid when the vector grows.
    groups_.push_back(std::make_unique<Group>(*this, int(groups_.size()), breakField));
    return *groups_.back();
}

std::vector<const Band*> Report::bands() const
{
    std::vector<const Band*> all{&title_, &pageHeader_};
    for (const auto& g : groups_)
        all.push_back(&g->header());
    all.push_back(&detail_);
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it)
        all.push_back(&(*it)->footer());
    all.push_back(&summary_);
    all.push_back(&finalPage_);
    all.push_back(&pageFooter_);
    return all;
}

Element* Report::findElement(const QString& name) const
{
    // Elements without a name are not to be found by an empty one. With a name used twice, the
    // first band in printing order wins.
    if (name.isEmpty())
        return nullptr;
    for (const Band* band : bands()) {
        if (Element* e = band->findElement(name))
            return e;
    }
    return nullptr;
}

void Report::setDataSource(std::unique_ptr<RowSource> source)
{
    // The generator reads from the old source, so it has to go before that source is destroyed.
    clear();
    source_ = std::move(source);
}

void Report::setQuery(db::Query& query)
{
    setDataSource(std::make_unique<QueryRowSource>(query));
}

void Report::clear()
{
    generator_.reset();
    pages_.clear();
    generated_ = false;
}

void Report::generate()
{
    clear();
    // The constructor runs beforePrint and moves to the first row. If it throws, the report stays
    // as clear() left it, with generated_ false, and the next request starts over.
    generator_ = std::make_unique<ReportGenerator>(*this);
    generated_ = true;
}

bool Report::generateUpTo(int index)
{
    if (!generated_)
        generate();
    // Stops as soon as page `index` is kept: index 2 with one page kept lays out two more. A
    // negative index lays out nothing and gives false.
    while (generator_ && int(pages_.size()) <= index) {
        Page page;
        bool more = false;
        try {
            more = generator_->nextPage(page);
        } catch (...) {
            // What was laid out stays; the generation ends here.
            generator_.reset();
            // generated_ stays true, so later calls serve the kept pages and do not try the failed
            // one again.
            throw;
        }
        // A deque does not move its elements when it grows at the end, so a reference given by
        // page() holds until clear().
        if (more)
            pages_.push_back(std::move(page));
        if (!more || generator_->finished())
            generator_.reset();
    }
    return index >= 0 && index < int(pages_.size());
}

int Report::pageCount()
{
    // An index beyond any real report, so that the loop ends only with the generator.
    generateUpTo(INT_MAX - 1);
    return int(pages_.size());
}

bool Report::hasPage(int index)
{
    return generateUpTo(index);
}

const Page& Report::page(int index)
{
    if (!generateUpTo(index))
        throw platform::Error(QCoreApplication::translate("report", "O relatório não tem a página %1").arg(index + 1));
    return pages_[size_t(index)];
}

db::Value Report::fieldValue(const QString& name) const
{
    // Null as well once the last page is laid out, since the generator and its current row are
    // gone by then.
    return generator_ ? generator_->fieldValue(name) : db::Value();
}

bool Report::reprintingHeader() const
{
    return generator_ && generator_->reprintingHeader();
}

int Report::currentPageNumber() const
{
    return generator_ ? generator_->pageNumber() : 0;
}

void Report::paintPage(QPainter& painter, int index, const QRectF& target)
{
    // Qualified, because the plain name would find this member instead of the free function.
    report::paintPage(painter, page(index), target);
}

QImage Report::renderPage(int index, double dotsPerMm)
{
    const Page& p = page(index);
    // A 210 x 297 mm page at 4 dots per mm gives 840 x 1188 pixels; qMax keeps at least one pixel
    // at tiny scales.
    QImage image(qMax(1, qRound(p.size.width() * dotsPerMm)), qMax(1, qRound(p.size.height() * dotsPerMm)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    report::paintPage(painter, p, QRectF(0, 0, image.width(), image.height()));
    return image;
}

// Generates what the range needs (all pages only when it runs to the end) and gives it 1-based.
std::pair<int, int> Report::pageRange(int fromPage, int toPage)
{
    const int first = std::max(1, fromPage);
    int last = 0;
    if (toPage <= 0) {
        last = pageCount();
    } else {
        generateUpTo(toPage - 1);
        last = std::min(toPage, generatedPageCount());
    }
    // With 5 pages, a range of 3 to 9 becomes {3, 5}, while 7 to 9 leaves first 7 above last 5 and
    // throws.
    if (first > last)
        throw noPages(fromPage, toPage);
    return {first, last};
}

int Report::eachPage(int fromPage, int toPage, const PageUse& use)
{
    if (!pages_.empty()) {
        const auto [first, last] = pageRange(fromPage, toPage);
        for (int i = first; i <= last; ++i)
            use(pages_[size_t(i - 1)]);
        return last - first + 1;
    }
    // Streamed: the generation's own generator lays the pages out, so that the band events read
    // the report's fields and page number as they do for kept pages.
    if (!generator_)
        generate();
    const int first = std::max(1, fromPage);
    int used = 0;
    try {
        Page page;
        for (int number = 1; toPage <= 0 || number <= toPage; ++number) {
            if (!generator_->nextPage(page))
                break;
            // Pages before the range are laid out too, since rows are read in order: 3 to 4 lays
            // out four pages and uses two.
            if (number >= first) {
                use(page);
                ++used;
            }
            if (generator_->finished())
                break;
        }
    } catch (...) {
        // The rows are partly consumed and the pages were not kept, so nothing of this generation
        // could be continued.
        clear();
        throw;
    }
    clear();
    if (used == 0)
        throw noPages(fromPage, toPage);
    return used;
}

int Report::print(QPrinter& printer, int fromPage, int toPage, const PageProgress& progress)
{
    struct Stopped {}; // the progress asked to stop
    const bool reverse = printer.pageOrder() == QPrinter::LastPageFirst;
    // Copies the device cannot make are printed here.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    const bool collate = copies > 1 && printer.collateCopies();

    // Puts the painter's origin at the corner of the sheet, where sheetRect() starts, instead of
    // at the printer's own margin.
    printer.setFullPage(true);
    printer.setPageLayout(pageSetup_.pageLayout());
    if (printer.docName().isEmpty())
        printer.setDocName(documentName_);
    QPainter painter;
    bool firstSheet = true;
    const auto sheet = [&](const Page& page) {
        // begin() opens the first sheet itself, so newPage() is for the later ones. Waiting for
        // the first page means that a range without pages starts no print job.
        if (firstSheet) {
            if (!painter.begin(&printer))
                throw platform::Error(QCoreApplication::translate("report", "Não foi possível iniciar a impressão"));
        } else if (!printer.newPage()) {
            throw platform::Error(QCoreApplication::translate("report", "A impressão foi interrompida"));
        }
        firstSheet = false;
        report::paintPage(painter, page, sheetRect(painter, page.size));
    };
    int pageNumber = 0;
    const auto afterPage = [&] {
        // Counts finished pages, not sheets: copies printed together count once, while collated
        // copies count on, so 3 pages collated twice report 1 to 6.
        if (progress && !progress(++pageNumber))
            throw Stopped{};
    };

    int printed = 0;
    try {
        if (reverse || collate) {
            const auto [first, last] = pageRange(fromPage, toPage);
            std::vector<int> order;
            for (int i = first; i <= last; ++i)
                order.push_back(i - 1);
            if (reverse)
                std::reverse(order.begin(), order.end());
            // Pages 1, 2, 3 in two copies come out as 1 2 3 1 2 3 when collated and as 1 1 2 2 3 3
            // when not; in reverse order 3 comes first.
            for (int c = 0; c < (collate ? copies : 1); ++c) {
                for (int i : order) {
                    for (int k = 0; k < (collate ? 1 : copies); ++k)
                        sheet(pages_[size_t(i)]);
                    afterPage();
                }
            }
            // Copies do not count in the result.
            printed = last - first + 1;
        } else {
            printed = eachPage(fromPage, toPage, [&](const Page& page) {
                for (int k = 0; k < copies; ++k)
                    sheet(page);
                afterPage();
            });
        }
    } catch (const Stopped&) {
        // Aborted before the painter ends, because ending it normally would complete the job.
        printer.abort();
        if (painter.isActive())
            painter.end();
        return 0;
    }
    if (!painter.end())
        throw platform::Error(QCoreApplication::translate("report", "A impressão não terminou"));
    return printed;
}

int Report::writePdf(const QString& path, int fromPage, int toPage, const platform::FileRules& rules)
{
    // Checked before any page is laid out, so a refused target costs no work.
    platform::FinishedFile file(path, rules);
    platform::FinishedFileDevice out(file);
    // A failed write says why (the disk is full...); the writer itself only says it failed.
    const auto failed = [&] {
        out.finish();
        return platform::Error(QCoreApplication::translate("report", "Não foi possível gravar o arquivo %1").arg(path));
    };
    int written = 0;
    {
        // The inner block ends painter and writer before `out` is finished, as the writer still
        // has the end of the PDF to write when painting stops.
        QPdfWriter writer(&out);
        writer.setPageLayout(pageSetup_.pageLayout());
        writer.setTitle(documentName_);
        writer.setCreator(QStringLiteral("EST04"));
        QPainter painter;
        written = eachPage(fromPage, toPage, [&](const Page& page) {
            if (painter.isActive() ? !writer.newPage() : !painter.begin(&writer))
                throw failed();
            report::paintPage(painter, page, sheetRect(painter, page.size));
            // No page is laid out for a file that can no longer take it.
            if (out.failed())
                throw failed();
        });
        if (!painter.end())
            throw failed();
    }
    // Reached only when each page and the end of the document were written; a throw before this
    // point skips the commit.
    out.finish();
    file.commit();
    return written;
}

} // namespace report
