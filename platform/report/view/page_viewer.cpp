/*
 * Shows one report page at a time in a scrolling viewport, with zoom, key navigation and printing.
 * Page changes go through showPage, which limits the number, then refreshes scale, scroll ranges
 * and status in that order. The scale in pixels per millimetre drives both the scroll ranges and
 * the page rectangle. Painting draws from a cached page image, which is dropped whenever the page
 * or the scale changes, so scrolling does not render the page again.
 */
#include "platform/report/view/page_viewer.h"

#include <algorithm>

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/report/report.h"
#include "platform/report/view/print_report.h"

namespace report {

PageViewer::PageViewer(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("ppViewer"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    verticalScrollBar()->setSingleStep(kIncrement);
    horizontalScrollBar()->setSingleStep(kIncrement);
}

PageViewer::~PageViewer() = default;

void PageViewer::setReport(Report* report)
{
    report_ = report;
    // Page 0 means none shown. Without this reset, showPage(1) would see no change if the previous
    // report was also on page 1, and would skip the scale, the scroll bars and pageChanged.
    pageNo_ = 0;
    pageImage_ = QImage();
    if (report_ && report_->isGenerated())
        showPage(1);
    else
        updateStatus();
    viewport()->update();
}

void PageViewer::generate()
{
    if (!report_)
        return;
    // Forces showPage(1) to count as a page change, even when page 1 was already showing.
    pageNo_ = 0;
    pageImage_ = QImage();
    report_->generate();
    showPage(1);
}

void PageViewer::firstPage()
{
    showPage(1);
}

void PageViewer::priorPage()
{
    if (pageNo_ > 1)
        showPage(pageNo_ - 1);
}

void PageViewer::nextPage()
{
    // Needs no upper check, as showPage falls back to the last page.
    showPage(pageNo_ + 1);
}

void PageViewer::lastPage()
{
    if (report_)
        showPage(report_->pageCount());
}

void PageViewer::gotoPage(int pageNo)
{
    showPage(pageNo);
}

void PageViewer::showPage(int pageNo)
{
    if (!report_)
        return;
    pageNo = std::max(1, pageNo);
    if (!report_->hasPage(pageNo - 1))
        pageNo = report_->generatedPageCount(); // past the end: the last page
    // A report without pages ends up at 0 here, and the current state is kept.
    if (pageNo < 1)
        return;
    const bool changed = pageNo != pageNo_;
    pageNo_ = pageNo;
    if (changed) {
        // Must be cleared here: a new page of the same size leaves the scale unchanged and would
        // pass the size test in paintEvent, showing the old page.
        pageImage_ = QImage();
        // The scroll ranges depend on the scale, so it comes first; the jump to the top follows
        // once the ranges fit the new page.
        updateScale();
        updateScrollBars();
        verticalScrollBar()->setValue(0);
        viewport()->update();
        emit pageChanged(pageNo_);
    }
    // Also runs when the page stays the same, since the report may have become complete meanwhile
    // and the total can now be shown.
    updateStatus();
}

void PageViewer::updateStatus()
{
    QString status;
    if (report_ && pageNo_ > 0) {
        // The total appears only once the report is complete; until then the count covers just the
        // pages laid out so far.
        status = report_->isComplete()
                     ? QStringLiteral("Página %1 de %2").arg(pageNo_).arg(report_->generatedPageCount())
                     : QStringLiteral("Página %1").arg(pageNo_);
    }
    if (status != status_) {
        status_ = status;
        emit statusChanged(status_);
    }
}

QSizeF PageViewer::pageSizeMm() const
{
    // A laid-out page reports its own size; before that the page setup's paper stands in.
    if (report_ && pageNo_ > 0 && pageNo_ <= report_->generatedPageCount())
        return report_->page(pageNo_ - 1).size;
    return report_ ? report_->pageSetup().paperSize() : QSizeF();
}

double PageViewer::screenDotsPerMm() const
{
    return logicalDpiX() / 25.4;
}

void PageViewer::setZoomSetting(ZoomSetting setting)
{
    zoomSetting_ = setting;
    updateScale();
    updateScrollBars();
    viewport()->update();
}

void PageViewer::setZoomPercentage(int percent)
{
    // Out-of-range values are limited, not refused: 0 becomes 1 and 5000 becomes 1000.
    zoomPercent_ = std::clamp(percent, 1, 1000);
    setZoomSetting(ZoomSetting::Percentage);
}

int PageViewer::zoomPercentage() const
{
    if (zoomSetting_ == ZoomSetting::Percentage)
        return zoomPercent_;
    // In the fitting modes the percentage is worked back from the scale: half the screen's dots
    // per millimetre gives 50.
    return qRound(scale_ / screenDotsPerMm() * 100);
}

void PageViewer::updateScale()
{
    const QSizeF mm = pageSizeMm();
    // Also the fallback for the fitting modes while there is no page size to divide by.
    double scale = zoomPercent_ / 100.0 * screenDotsPerMm();
    if (!mm.isEmpty() && zoomSetting_ != ZoomSetting::Percentage) {
        // With 840 pixels left between the margins, a page 210 mm wide gets 4 pixels per
        // millimetre. The minimum of 1 keeps the scale positive in a tiny viewport.
        const double w = std::max(1, viewport()->width() - 2 * kDeadSpace) / mm.width();
        const double h = std::max(1, viewport()->height() - 2 * kDeadSpace) / mm.height();
        scale = zoomSetting_ == ZoomSetting::PageWidth ? w : std::min(w, h);
    }
    if (scale != scale_) {
        scale_ = scale;
        pageImage_ = QImage();
    }
}

void PageViewer::updateScrollBars()
{
    const QSizeF mm = pageSizeMm();
    const int contentW = qRound(mm.width() * scale_) + 2 * kDeadSpace;
    const int contentH = qRound(mm.height() * scale_) + 2 * kDeadSpace;
    // Content 1000 pixels wide in a viewport of 600 scrolls from 0 to 400; content that fits gets
    // an empty range.
    horizontalScrollBar()->setRange(0, std::max(0, contentW - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, contentH - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

QRect PageViewer::pageRect() const
{
    const QSizeF mm = pageSizeMm();
    const int w = qRound(mm.width() * scale_);
    const int h = qRound(mm.height() * scale_);
    int x = kDeadSpace - horizontalScrollBar()->value();
    // A page that fits with its margins is centred across; vertically it always starts at the top
    // margin.
    if (w + 2 * kDeadSpace < viewport()->width())
        x = (viewport()->width() - w) / 2;
    return QRect(x, kDeadSpace - verticalScrollBar()->value(), w, h);
}

void PageViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    if (!report_ || pageNo_ < 1 || pageNo_ > report_->generatedPageCount())
        return;
    const QRect r = pageRect();
    // A dropped image has size 0 by 0, so clearing it is enough to force a new rendering here.
    if (pageImage_.size() != r.size()) {
        pageImage_ = QImage(r.size(), QImage::Format_ARGB32_Premultiplied);
        pageImage_.fill(palette().color(QPalette::Base));
        QPainter imagePainter(&pageImage_);
        report_->paintPage(imagePainter, pageNo_ - 1, QRectF(0, 0, r.width(), r.height()));
    }
    painter.drawImage(r.topLeft(), pageImage_);
}

void PageViewer::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Alters the scale only in the fitting modes; a fixed percentage keeps its image.
    updateScale();
    updateScrollBars();
}

void PageViewer::scrollContentsBy(int, int)
{
    // pageRect reads the scroll bars, so a repaint is all it takes to move the page.
    viewport()->update();
}

int PageViewer::verticalPosition() const
{
    return verticalScrollBar()->value();
}

void PageViewer::setVerticalPosition(int position)
{
    verticalScrollBar()->setValue(position);
}

int PageViewer::verticalRange() const
{
    // Equals the content height when the page overflows the viewport, otherwise the viewport
    // height; less clientHeight it gives the lowest scroll position.
    return verticalScrollBar()->maximum() + viewport()->height();
}

int PageViewer::clientHeight() const
{
    return viewport()->height();
}

int PageViewer::horizontalPosition() const
{
    return horizontalScrollBar()->value();
}

void PageViewer::setHorizontalPosition(int position)
{
    horizontalScrollBar()->setValue(position);
}

int PageViewer::horizontalRange() const
{
    return horizontalScrollBar()->maximum() + viewport()->width();
}

int PageViewer::clientWidth() const
{
    return viewport()->width();
}

bool PageViewer::handleNavigationKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Other modifiers, such as the keypad's, are masked out, so Ctrl+End works there too, while
    // Ctrl+Shift+End counts as plain End.
    const bool ctrlOnly = (modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier))
                          == Qt::ControlModifier;
    const int bottom = verticalRange() - clientHeight();
    switch (key) {
    case Qt::Key_PageUp:
        if (verticalPosition() == 0) {
            const int before = pageNo_;
            priorPage();
            // Going back continues at the foot of the previous page, measured afresh because its
            // height may differ. On page 1 nothing changed, so the view stays at the top.
            if (pageNo_ != before)
                setVerticalPosition(verticalRange() - clientHeight());
        } else {
            setVerticalPosition(verticalPosition() - 10 * increment());
        }
        return true;
    case Qt::Key_PageDown:
        // A page that fits has bottom 0, so a single key press turns it.
        if (verticalPosition() >= bottom) {
            const int before = pageNo_;
            nextPage();
            if (pageNo_ != before)
                setVerticalPosition(0);
        } else {
            setVerticalPosition(verticalPosition() + 10 * increment());
        }
        return true;
    case Qt::Key_End:
        if (ctrlOnly)
            lastPage();
        else
            setVerticalPosition(bottom);
        return true;
    case Qt::Key_Home:
        if (ctrlOnly)
            firstPage();
        else
            setVerticalPosition(0);
        return true;
    case Qt::Key_Left: setHorizontalPosition(horizontalPosition() - increment()); return true;
    case Qt::Key_Right: setHorizontalPosition(horizontalPosition() + increment()); return true;
    case Qt::Key_Up: setVerticalPosition(verticalPosition() - increment()); return true;
    case Qt::Key_Down: setVerticalPosition(verticalPosition() + increment()); return true;
    // Unhandled keys are left to the base class by keyPressEvent.
    default: return false;
    }
}

void PageViewer::keyPressEvent(QKeyEvent* event)
{
    if (handleNavigationKey(event->key(), event->modifiers()))
        event->accept();
    else
        QAbstractScrollArea::keyPressEvent(event);
}

void PageViewer::print()
{
    if (!report_)
        return;
    printReport(*report_, this, pageNo_, printDialogHandler_);
    updateStatus(); // printing lays out every page: the count is known now
}

} // namespace report
