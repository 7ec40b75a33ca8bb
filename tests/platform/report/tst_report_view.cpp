// The page viewer on the offscreen platform: generation on demand, paging, zoom settings, the
// preview's navigation keys with real key events, and printing through an answered dialog.
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#ifdef EST04_HAVE_QTPDF
#include <QPdfDocument>
#endif

#include "platform/report/view/page_viewer.h"
#include "report_fixtures.h"

using namespace report;

// Drives a real PageViewer over a small grouped report and checks what a user would notice: page
// number, status text, scroll position, drawn pixels and the printed file. Each slot starts from
// the fresh report and exposed, focused window that init() makes, with nothing generated yet, so a
// slot calls generate() before it pages, zooms or prints. The viewer works on the report through a
// plain pointer, so paging and printing in one show up in the other's generated state. The
// expected sizes rest on a page 100 mm wide and 80 mm high.
class TestReportView : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    std::unique_ptr<Report> report_;
    // The viewer gets report_ as a raw pointer, so it has to go first. Declared after report_, it
    // is also destroyed before it.
    std::unique_ptr<PageViewer> viewer_;

    // Scrolls to the bottom of the page with Page Down, as a user would.
    void pageDownToBottom()
    {
        // The page must stay the same on the way down. A failed QCOMPARE here only leaves this
        // helper; the calling slot goes on, with the failure recorded.
        const int page = viewer_->absolutePageNo();
        // The loop stops exactly at the bottom, so the caller's next Page Down is the one that
        // turns the page. The limit of 50 ends it if the position stops moving.
        for (int i = 0; i < 50 && viewer_->verticalPosition() < viewer_->verticalRange() - viewer_->clientHeight();
             ++i) {
            QTest::keyClick(viewer_.get(), Qt::Key_PageDown);
            QCOMPARE(viewer_->absolutePageNo(), page);
        }
    }

private slots:
    void init()
    {
        report_ = fixtures::groupedReport(fixtures::groupedRows(10, 10));
        viewer_ = std::make_unique<PageViewer>();
        viewer_->resize(300, 250);
        viewer_->setReport(report_.get());
        viewer_->show();
        QVERIFY(QTest::qWaitForWindowExposed(viewer_.get()));
        viewer_->setFocus();
    }
    void cleanup()
    {
        // Viewer before report: it still holds the pointer given to setReport().
        viewer_.reset();
        report_.reset();
    }

    void generatesOnDemandAndShowsTheFirstPage()
    {
        QSignalSpy pages(viewer_.get(), &PageViewer::pageChanged);
        QSignalSpy status(viewer_.get(), &PageViewer::statusChanged);
        QCOMPARE(viewer_->absolutePageNo(), 0);
        QVERIFY(!report_->isGenerated());
        viewer_->generate();
        QCOMPARE(viewer_->absolutePageNo(), 1);
        QCOMPARE(pages.count(), 1);
        QCOMPARE(pages.at(0).at(0).toInt(), 1);
        // No total yet: "de N" needs the full page count, and only the first pages are laid out.
        QCOMPARE(viewer_->statusText(), QStringLiteral("Página 1"));
        QCOMPARE(status.count(), 1);
        QVERIFY(!report_->isComplete()); // only what is shown was laid out
        QVERIFY(report_->generatedPageCount() <= 2);

        // Something of the page is drawn on the dark background.
        const QImage shot = viewer_->viewport()->grab().toImage();
        // Five pixels inside the margin lies on the white page, and (5, 5) lies in the margin
        // itself, which holds only while kDeadSpace is greater than 5.
        QCOMPARE(shot.pixelColor(PageViewer::kDeadSpace + 5, PageViewer::kDeadSpace + 5).rgb(),
                 QColor(Qt::white).rgb());
        QCOMPARE(shot.pixelColor(5, 5).rgb(), viewer_->palette().color(QPalette::Dark).rgb());
    }

    void paging()
    {
        viewer_->generate();
        // Made after generate(), so the signal for page 1 is not counted. The four expected below
        // come from 1 to 2, 2 to 3, 3 to 2 and 2 to 5.
        QSignalSpy pages(viewer_.get(), &PageViewer::pageChanged);
        viewer_->nextPage();
        viewer_->nextPage();
        QCOMPARE(viewer_->absolutePageNo(), 3);
        viewer_->priorPage();
        QCOMPARE(viewer_->absolutePageNo(), 2);
        viewer_->gotoPage(5);
        QCOMPARE(viewer_->absolutePageNo(), 5);
        QCOMPARE(pages.count(), 4);
        viewer_->gotoPage(5); // no change, no signal
        QCOMPARE(pages.count(), 4);

        const int last = report_->pageCount();
        viewer_->gotoPage(last + 10);
        QCOMPARE(viewer_->absolutePageNo(), last);
        // One arg() fills both places of %1, so a last page of 12 gives "Página 12 de 12".
        QCOMPARE(viewer_->statusText(), QStringLiteral("Página %1 de %1").arg(last));
        viewer_->nextPage();
        QCOMPARE(viewer_->absolutePageNo(), last);
        viewer_->firstPage();
        viewer_->priorPage();
        QCOMPARE(viewer_->absolutePageNo(), 1);
        QCOMPARE(viewer_->statusText(), QStringLiteral("Página 1 de %1").arg(last));
    }

    void zoomSettings()
    {
        viewer_->generate();
        // Pixels per inch over 25.4 mm per inch: 96 dpi gives about 3.78 pixels per mm.
        const double dotsPerMm = viewer_->logicalDpiX() / 25.4;
        QCOMPARE(viewer_->zoomSetting(), PageViewer::ZoomSetting::PageWidth);
        // The 100 mm of page width must fill the client width less one dead space on each side.
        QVERIFY(qAbs(viewer_->pixelsPerMm() * 100 - (viewer_->clientWidth() - 2 * PageViewer::kDeadSpace)) < 1e-6);
        QCOMPARE(viewer_->horizontalRange(), viewer_->clientWidth()); // nothing to scroll sideways

        viewer_->setZoomSetting(PageViewer::ZoomSetting::WholePage);
        // An upper bound, not an equality, because the width may be what limits the scale when the
        // whole page has to fit.
        QVERIFY(viewer_->pixelsPerMm() * 80 <= viewer_->clientHeight() - 2 * PageViewer::kDeadSpace + 1e-6);
        QCOMPARE(viewer_->verticalRange(), viewer_->clientHeight()); // the whole page is in view

        viewer_->setZoomPercentage(100);
        QCOMPARE(viewer_->zoomSetting(), PageViewer::ZoomSetting::Percentage);
        QCOMPARE(viewer_->zoomPercentage(), 100);
        QCOMPARE(viewer_->pixelsPerMm(), dotsPerMm);
        // At 96 dpi, 80 mm is 302.36 pixels, rounded to 302 before the dead space above and below
        // is added.
        QCOMPARE(viewer_->verticalRange(), qRound(80 * dotsPerMm) + 2 * PageViewer::kDeadSpace);
        viewer_->setZoomPercentage(50);
        QCOMPARE(viewer_->pixelsPerMm(), dotsPerMm / 2);
    }

    void navigationKeys()
    {
        viewer_->generate();
        viewer_->setZoomPercentage(150); // taller and wider than the view
        // More than ten increments must be left to scroll, or the first Page Down would be cut
        // short at the bottom and the full step could not be checked.
        QVERIFY(viewer_->verticalRange() > viewer_->clientHeight() + 10 * viewer_->increment());
        QVERIFY(viewer_->horizontalRange() > viewer_->clientWidth());
        // The largest scroll position: the last client height of the range is then in view.
        const int bottom = viewer_->verticalRange() - viewer_->clientHeight();

        QTest::keyClick(viewer_.get(), Qt::Key_PageDown);
        QCOMPARE(viewer_->verticalPosition(), 10 * viewer_->increment());
        pageDownToBottom();
        QCOMPARE(viewer_->verticalPosition(), bottom);
        // At the bottom: the top of the next page.
        QTest::keyClick(viewer_.get(), Qt::Key_PageDown);
        QCOMPARE(viewer_->absolutePageNo(), 2);
        QCOMPARE(viewer_->verticalPosition(), 0);
        // At the top: the bottom of the page before.
        QTest::keyClick(viewer_.get(), Qt::Key_PageUp);
        QCOMPARE(viewer_->absolutePageNo(), 1);
        QCOMPARE(viewer_->verticalPosition(), bottom);
        QTest::keyClick(viewer_.get(), Qt::Key_PageUp);
        QCOMPARE(viewer_->absolutePageNo(), 1);
        QCOMPARE(viewer_->verticalPosition(), bottom - 10 * viewer_->increment());
        // Page Up at the top of the first page stays there.
        QTest::keyClick(viewer_.get(), Qt::Key_Home);
        QCOMPARE(viewer_->verticalPosition(), 0);
        QTest::keyClick(viewer_.get(), Qt::Key_PageUp);
        QCOMPARE(viewer_->absolutePageNo(), 1);
        QCOMPARE(viewer_->verticalPosition(), 0);

        QTest::keyClick(viewer_.get(), Qt::Key_End);
        QCOMPARE(viewer_->absolutePageNo(), 1);
        QCOMPARE(viewer_->verticalPosition(), bottom);
        // Only the page is compared: with Shift held as well, the key must not jump to the last
        // page.
        QTest::keyClick(viewer_.get(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier); // not Ctrl alone
        QCOMPARE(viewer_->absolutePageNo(), 1);
        QTest::keyClick(viewer_.get(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(viewer_->absolutePageNo(), report_->pageCount());
        // This also has to put the view back at the top, since the Down key below is expected to
        // land on exactly one increment.
        QTest::keyClick(viewer_.get(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(viewer_->absolutePageNo(), 1);

        QTest::keyClick(viewer_.get(), Qt::Key_Down);
        QCOMPARE(viewer_->verticalPosition(), viewer_->increment());
        QTest::keyClick(viewer_.get(), Qt::Key_Up);
        QCOMPARE(viewer_->verticalPosition(), 0);
        QTest::keyClick(viewer_.get(), Qt::Key_Right);
        QCOMPARE(viewer_->horizontalPosition(), viewer_->increment());
        QTest::keyClick(viewer_.get(), Qt::Key_Left);
        QCOMPARE(viewer_->horizontalPosition(), 0);
    }

    void printAnswersTheDialog()
    {
        viewer_->generate();
        const QString path = dir_.filePath(QStringLiteral("viewer.pdf"));
        bool offered = false;
        // Zero is not a valid first page, so finding 1 after the cancelled print proves that the
        // handler ran; offered alone, still false, would not.
        int minPage = 0;
        int maxPage = 0;
        report_->setAllowPrintToFile(false);
        // The handler stands in for the user: false cancels, true accepts. It captures locals by
        // reference, so it may be called only while this slot runs.
        viewer_->setPrintDialogHandler([&](QPrintDialog& dialog) {
            offered = dialog.testOption(QAbstractPrintDialog::PrintToFile);
            minPage = dialog.minPage();
            maxPage = dialog.maxPage();
            return false; // cancelled
        });
        // Shown on demand, the report has not counted its pages; the dialog does not lay them all
        // out to count them, and lets any range be named (one past the end prints to the last page).
        QVERIFY(!report_->isComplete());
        viewer_->print();
        QVERIFY(!offered);
        // Checked before pageCount() is asked for the true total below, so that call cannot be
        // what completed the report.
        QVERIFY(!report_->isComplete());
        QCOMPARE(minPage, 1);
        QVERIFY(maxPage >= report_->pageCount());
        QVERIFY(!QFile::exists(path));

        report_->setAllowPrintToFile(true);
        viewer_->setPrintDialogHandler([&](QPrintDialog& dialog) {
            offered = dialog.testOption(QAbstractPrintDialog::PrintToFile);
            QPrinter* printer = dialog.printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            printer->setPrintRange(QPrinter::PageRange);
            // Both ends are included: pages 2 and 3 make a file of two pages, whose index 0 is
            // report page 2.
            printer->setFromTo(2, 3);
            return true;
        });
        viewer_->print();
        QVERIFY(offered);
        QVERIFY(QFile::exists(path));
#ifdef EST04_HAVE_QTPDF
        QPdfDocument pdf;
        QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
        QCOMPARE(pdf.pageCount(), 2);
        QVERIFY(pdf.getAllText(0).text().contains(QLatin1String("Pag.: 2")));
#endif

        // "Current page" prints the page on view.
        viewer_->gotoPage(3);
        // Removed first, so that the load below can only find what this print writes.
        QFile::remove(path);
        viewer_->setPrintDialogHandler([&](QPrintDialog& dialog) {
            QPrinter* printer = dialog.printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            printer->setPrintRange(QPrinter::CurrentPage);
            return true;
        });
        viewer_->print();
        QCOMPARE(viewer_->statusText(), QStringLiteral("Página 3 de %1").arg(report_->pageCount()));
#ifdef EST04_HAVE_QTPDF
        QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
        QCOMPARE(pdf.pageCount(), 1);
        QVERIFY(pdf.getAllText(0).text().contains(QLatin1String("Pag.: 3")));
#endif
    }
};

// Widgets need a full QApplication, which this main creates; a main without a GUI would not do.
QTEST_MAIN(TestReportView)
#include "tst_report_view.moc"
