#include "platform/report/report.h"

#include <algorithm>
#include <climits>

#include <QBuffer>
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

// The sheet at its real size on the painter's device.
QRectF sheetRect(const QPainter& painter, const QSizeF& mm)
{
    const QPaintDevice* device = painter.device();
    return QRectF(0, 0, mm.width() * device->logicalDpiX() / 25.4, mm.height() * device->logicalDpiY() / 25.4);
}

} // namespace

Report::Report()
    : title_(*this, BandKind::Title), pageHeader_(*this, BandKind::PageHeader), detail_(*this, BandKind::Detail),
      summary_(*this, BandKind::Summary), finalPage_(*this, BandKind::FinalPage),
      pageFooter_(*this, BandKind::PageFooter)
{}

Report::~Report() = default;

Group& Report::addGroup(const QString& breakField)
{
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
    generator_ = std::make_unique<ReportGenerator>(*this);
    generated_ = true;
}

bool Report::generateUpTo(int index)
{
    if (!generated_)
        generate();
    while (generator_ && int(pages_.size()) <= index) {
        Page page;
        bool more = false;
        try {
            more = generator_->nextPage(page);
        } catch (...) {
            // What was laid out stays; the generation ends here.
            generator_.reset();
            throw;
        }
        if (more)
            pages_.push_back(std::move(page));
        if (!more || generator_->finished())
            generator_.reset();
    }
    return index >= 0 && index < int(pages_.size());
}

int Report::pageCount()
{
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
    return generator_ ? generator_->fieldValue(name) : db::Value();
}

int Report::currentPageNumber() const
{
    return generator_ ? generator_->pageNumber() : 0;
}

void Report::paintPage(QPainter& painter, int index, const QRectF& target)
{
    report::paintPage(painter, page(index), target);
}

QImage Report::renderPage(int index, double dotsPerMm)
{
    const Page& p = page(index);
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
    if (first > last)
        throw platform::Error(QCoreApplication::translate("report", "O relatório não tem páginas entre %1 e %2")
                                  .arg(fromPage)
                                  .arg(toPage));
    return {first, last};
}

void Report::print(QPrinter& printer, int fromPage, int toPage)
{
    const auto [first, last] = pageRange(fromPage, toPage);

    std::vector<int> order;
    for (int i = first; i <= last; ++i)
        order.push_back(i - 1);
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(order.begin(), order.end());
    // Copies the device cannot make are printed here.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    std::vector<int> sequence;
    if (printer.collateCopies()) {
        for (int c = 0; c < copies; ++c)
            sequence.insert(sequence.end(), order.begin(), order.end());
    } else {
        for (int i : order)
            sequence.insert(sequence.end(), size_t(copies), i);
    }

    printer.setFullPage(true);
    printer.setPageLayout(pageSetup_.pageLayout());
    if (printer.docName().isEmpty())
        printer.setDocName(documentName_);
    QPainter painter;
    if (!painter.begin(&printer))
        throw platform::Error(QCoreApplication::translate("report", "Não foi possível iniciar a impressão"));
    bool firstSheet = true;
    for (int index : sequence) {
        if (!firstSheet && !printer.newPage())
            throw platform::Error(QCoreApplication::translate("report", "A impressão foi interrompida"));
        firstSheet = false;
        report::paintPage(painter, pages_[size_t(index)], sheetRect(painter, pages_[size_t(index)].size));
    }
    if (!painter.end())
        throw platform::Error(QCoreApplication::translate("report", "A impressão não terminou"));
}

void Report::writePdf(const QString& path, int fromPage, int toPage, const platform::FileRules& rules)
{
    const auto [first, last] = pageRange(fromPage, toPage);
    const auto failed = [&] {
        return platform::Error(QCoreApplication::translate("report", "Não foi possível gravar o arquivo %1").arg(path));
    };

    // Checked before the pages are painted, so a refused target costs no work.
    platform::FinishedFile file(path, rules);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageLayout(pageSetup_.pageLayout());
        writer.setTitle(documentName_);
        writer.setCreator(QStringLiteral("EST04"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw failed();
        for (int i = first; i <= last; ++i) {
            if (i > first && !writer.newPage())
                throw failed();
            report::paintPage(painter, pages_[size_t(i - 1)], sheetRect(painter, pages_[size_t(i - 1)].size));
        }
        if (!painter.end())
            throw failed();
    }
    file.write(pdf.data());
    file.commit();
}

} // namespace report
