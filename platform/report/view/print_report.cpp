/*
 * Turns the answer of the print dialog into a page range and runs the report's printing under a
 * progress dialog. Whether the report already knows its page count decides both the limits the
 * dialog offers and whether the bar has an end. The whole run happens inside one call, so events
 * are processed at each progress callback to repaint the bar and hear Cancelar.
 */
#include "platform/report/view/print_report.h"

#include <algorithm>

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>

#include "platform/report/report.h"

namespace report {

namespace {

// The highest page a range may name while the count is not known; a range past the last page
// prints to the last.
constexpr int kUncountedLastPage = 999999;

} // namespace

bool printReport(Report& report, QWidget* parent, int currentPage, const PrintDialogHandler& answer)
{
    const bool counted = report.isComplete();
    const int count = counted ? report.generatedPageCount() : kUncountedLastPage;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(report.pageSetup().pageLayout());
    printer.setDocName(report.documentName());
    if (counted)
        printer.setFromTo(1, count);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, report.allowPrintToFile());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, currentPage > 0);
    dialog.setMinMax(1, count);
    const bool accepted = answer ? answer(dialog) : dialog.exec() == QDialog::Accepted;
    if (!accepted)
        return false;
    int from = 0;
    int to = 0;
    // Both bounds stay 0 when neither a range nor the current page is chosen; below, a `to` of 0
    // means up to the last page.
    switch (printer.printRange()) {
    case QPrinter::PageRange:
        from = printer.fromPage();
        to = printer.toPage();
        break;
    case QPrinter::CurrentPage: from = to = std::clamp(currentPage, 1, count); break;
    default: break;
    }

    QProgressDialog progress(parent);
    progress.setObjectName(QString::fromLatin1(kPrintProgressName));
    progress.setWindowTitle(QCoreApplication::translate("report", "Impressão"));
    progress.setCancelButtonText(QCoreApplication::translate("report", "Cancelar"));
    progress.setWindowModality(Qt::WindowModal);
    // Left on, these two would reset and hide the dialog as soon as the last step is set, while
    // the run is still going.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setMinimumDuration(0);
    // With 10 pages known, a choice of 3 to 5 gives a bar of 3 steps; 8 to 12 is cut to 8 to 10.
    const int first = std::max(1, from);
    const int last = to > 0 ? std::min(to, count) : count;
    const bool bounded = counted;
    progress.setRange(0, bounded ? std::max(1, last - first + 1) : 0); // 0, 0: moving bar, no end known
    progress.setLabelText(QCoreApplication::translate("report", "Imprimindo..."));
    progress.show();
    QCoreApplication::processEvents();
    // The callback's number counts from 1 within the run: in a run from page 3, number 2 is shown
    // as page 4. Returning false asks the run to stop.
    const int printed = report.print(printer, from, to, [&](int pageNumber) {
        const QString page = QString::number(first + pageNumber - 1);
        progress.setLabelText(bounded ? QCoreApplication::translate("report", "Imprimindo a página %1 de %2...")
                                            .arg(page, QString::number(first + progress.maximum() - 1))
                                      : QCoreApplication::translate("report", "Imprimindo a página %1...").arg(page));
        if (bounded)
            progress.setValue(std::min(pageNumber, progress.maximum()));
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
    return printed > 0;
}

} // namespace report
