#pragma once
// A banded report: its definition (page, bands, groups, elements, events, data pipeline), the
// pages it generates on demand, and the one paint routine behind the screen, the printer and PDF.
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QDateTime>
#include <QString>

#include "platform/errors.h"
#include "platform/finished_file.h"
#include "platform/format_settings.h"
#include "platform/report/band.h"
#include "platform/report/group.h"
#include "platform/report/page.h"
#include "platform/report/page_setup.h"
#include "platform/report/row_source.h"

class QPainter;
class QPrinter;

namespace db {
class Query;
}

namespace report {

class ReportGenerator;

class Report {
public:
    using Clock = std::function<QDateTime()>;

    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // ---- Definition ------------------------------------------------------------------------
    PageSetup& pageSetup() { return pageSetup_; }
    const PageSetup& pageSetup() const { return pageSetup_; }
    platform::FormatSettings& formatSettings() { return settings_; }
    const platform::FormatSettings& formatSettings() const { return settings_; }
    // Where the print date comes from; platform::Clock unless set. Tests and benchmarks pin the
    // date of one report here without replacing the process's clock.
    void setClock(Clock clock) { clock_ = std::move(clock); }
    const QString& documentName() const { return documentName_; }
    void setDocumentName(const QString& name) { documentName_ = name; }
    // Whether the print dialog offers printing to a file.
    bool allowPrintToFile() const { return allowPrintToFile_; }
    void setAllowPrintToFile(bool allowed) { allowPrintToFile_ = allowed; }

    // The bands; each exists from the start and prints only once it has a height or elements.
    Band& title() { return title_; }           // once, at the top of the first page's body
    Band& pageHeader() { return pageHeader_; } // at the top of every page
    Band& detail() { return detail_; }         // once per row
    Band& summary() { return summary_; }       // once, after the last group
    Band& finalPage() { return finalPage_; }   // once, after the summary, on a page of its own
    Band& pageFooter() { return pageFooter_; } // at the bottom of every page

    // Groups nest in the order they are added: the first is the outermost.
    Group& addGroup(const QString& breakField);
    int groupCount() const { return int(groups_.size()); }
    Group& group(int index) { return *groups_.at(size_t(index)); }

    // Every band in printing order: title, page header, group headers, detail, group footers
    // (innermost first), summary, final page, page footer.
    std::vector<const Band*> bands() const;
    Element* findElement(const QString& name) const;
    // The named element as its kind; platform::Error when there is none of that kind.
    template <class T>
    T& element(const QString& name) const
    {
        if (auto* e = dynamic_cast<T*>(findElement(name)))
            return *e;
        throw platform::Error(QStringLiteral("O relatório não tem o elemento %1").arg(name));
    }

    // The rows the report prints, read from the first when the report generates.
    void setDataSource(std::unique_ptr<RowSource> source);
    void setQuery(db::Query& query); // a pipeline over a query that stays the caller's
    RowSource* dataSource() const { return source_.get(); }

    // Runs before each generation of the report, before the first row is read.
    std::function<void(Report&)> beforePrint;

    // ---- Generation ------------------------------------------------------------------------
    // Starts a new generation: drops the pages, runs beforePrint, reads from the first row.
    // Pages are laid out only as they are asked for.
    void generate();
    void clear(); // drops the pages
    bool isGenerated() const { return generated_; }
    bool isComplete() const { return generated_ && !generator_; }
    int generatedPageCount() const { return int(pages_.size()); }
    // These generate as far as they need (starting a generation if none was started).
    int pageCount();
    bool hasPage(int index);
    const Page& page(int index); // 0-based; platform::Error past the last page

    // While a band's event runs: the row the band prints and the page being laid out.
    db::Value fieldValue(const QString& name) const;
    int currentPageNumber() const;
    // A group header printed again on a page its group runs onto (Group::setReprintsHeader).
    bool reprintingHeader() const;
    QDateTime printTime() const { return printTime_; }

    // ---- Output ------------------------------------------------------------------------------
    // Paints page `index` (0-based) so that the whole sheet fills `target`, in the painter's
    // current coordinates. Screen, printer and PDF all draw through this.
    void paintPage(QPainter& painter, int index, const QRectF& target);
    // The page as a picture, `dotsPerMm` pixels per millimetre, on white.
    QImage renderPage(int index, double dotsPerMm);
    //
    // print and writePdf take pages `fromPage` to `toPage` (1-based, inclusive; 0 for the first or
    // the last) and return how many pages they output. On a report none of whose pages has been
    // laid out yet (not generated, or generate() called and no page asked for: the command line,
    // an export), each page is laid out, output and dropped before the next one is laid out, so
    // the memory a run takes does not grow with its pages; the report is left without a
    // generation (a page asked for afterwards is laid out anew). Once pages have been laid out
    // (the preview), those are kept and the rest are laid out and kept as page() does.
    //
    // Prints the pages. Pages in reverse order, or copies collated here (the device cannot make
    // them), need every page at once: those are laid out and kept. `progress`, when set, is called
    // after each page reached the printer with its number; when it returns false the print run is
    // aborted there (the printer discards it) and print returns 0.
    using PageProgress = std::function<bool(int pageNumber)>;
    int print(QPrinter& printer, int fromPage = 0, int toPage = 0, const PageProgress& progress = {});
    // Writes a PDF through the writer of finished files, under its rules (platform/finished_file.h):
    // painted straight into the file's temporary, which replaces the file only once complete. The
    // target is checked before any page is laid out; a write that fails stops the run at that page.
    // platform::Error on failure, leaving no file behind.
    int writePdf(const QString& path, int fromPage = 0, int toPage = 0, const platform::FileRules& rules = {});

private:
    friend class ReportGenerator;
    using PageUse = std::function<void(const Page&)>;
    bool generateUpTo(int index);
    std::pair<int, int> pageRange(int fromPage, int toPage);
    // Hands pages fromPage..toPage to `use` in order, streamed or kept as said above, and gives
    // how many.
    int eachPage(int fromPage, int toPage, const PageUse& use);

    PageSetup pageSetup_;
    platform::FormatSettings settings_;
    Clock clock_;
    QString documentName_;
    bool allowPrintToFile_ = false;
    Band title_;
    Band pageHeader_;
    Band detail_;
    Band summary_;
    Band finalPage_;
    Band pageFooter_;
    std::vector<std::unique_ptr<Group>> groups_;
    std::unique_ptr<RowSource> source_;

    bool generated_ = false;
    std::unique_ptr<ReportGenerator> generator_;
    std::deque<Page> pages_;
    QDateTime printTime_;
};

} // namespace report
