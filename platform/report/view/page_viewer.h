#pragma once
// Shows the pages of a report one at a time in a scroll box: paging, zoom, printing, and the
// scroll-box operations a preview window drives from its own keys.
#include <functional>

#include <QAbstractScrollArea>
#include <QImage>

class QPrintDialog;

namespace report {

class Report;

class PageViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit PageViewer(QWidget* parent = nullptr);
    ~PageViewer() override;

    // The report is the caller's and must outlive the viewer or be replaced first.
    void setReport(Report* report);
    Report* report() const { return report_; }
    // Generates the report anew and shows its first page.
    void generate();

    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();                               // generates the whole report
    void gotoPage(int pageNo);                     // 1-based; clamped to the pages there are
    int absolutePageNo() const { return pageNo_; } // 0 while nothing is shown
    QString statusText() const { return status_; }

    ZoomSetting zoomSetting() const { return zoomSetting_; }
    void setZoomSetting(ZoomSetting setting);
    // The zoom in percent of the real size; for the fitted settings, the zoom they give now.
    int zoomPercentage() const;
    void setZoomPercentage(int percent); // also makes the setting Percentage
    double pixelsPerMm() const { return scale_; }
    static constexpr int kDeadSpace = 30; // pixels around the page

    // The print dialog (see printReport) with this page as the current one, then the printer.
    // A test may answer the dialog: the handler returns whether it was accepted.
    void print();
    void setPrintDialogHandler(std::function<bool(QPrintDialog&)> handler) { printDialogHandler_ = std::move(handler); }

    // The scroll box: positions, the content's extent, the visible height, one step.
    int verticalPosition() const;
    void setVerticalPosition(int position);
    int verticalRange() const; // height of the page with its dead space
    int clientHeight() const;  // visible height
    int horizontalPosition() const;
    void setHorizontalPosition(int position);
    int horizontalRange() const;
    int clientWidth() const;
    int increment() const { return kIncrement; }

    // The preview's keys: Page Up at the top of a page goes to the bottom of the page before,
    // Page Down at the bottom to the top of the next; Ctrl+Home/Ctrl+End first and last page,
    // Home/End top and bottom of the page, arrows one step. True when the key was one of them.
    bool handleNavigationKey(int key, Qt::KeyboardModifiers modifiers);

signals:
    void pageChanged(int pageNo);
    void statusChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    static constexpr int kIncrement = 20;
    void showPage(int pageNo);
    void updateScale();
    void updateScrollBars();
    void updateStatus();
    QRect pageRect() const; // in viewport coordinates
    QSizeF pageSizeMm() const;
    double screenDotsPerMm() const;

    Report* report_ = nullptr;
    int pageNo_ = 0;
    ZoomSetting zoomSetting_ = ZoomSetting::PageWidth;
    int zoomPercent_ = 100;
    double scale_ = 1; // pixels per mm
    QImage pageImage_;
    QString status_;
    std::function<bool(QPrintDialog&)> printDialogHandler_;
};

} // namespace report
