#include "platform/report/view/print_report.h"

#include <algorithm>

#include <QPrintDialog>
#include <QPrinter>

#include "platform/report/report.h"

namespace report {

bool printReport(Report& report, QWidget* parent, int currentPage, const PrintDialogHandler& answer)
{
    const int count = report.pageCount();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(report.pageSetup().pageLayout());
    printer.setDocName(report.documentName());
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
    switch (printer.printRange()) {
    case QPrinter::PageRange:
        from = printer.fromPage();
        to = printer.toPage();
        break;
    case QPrinter::CurrentPage: from = to = std::clamp(currentPage, 1, count); break;
    default: break;
    }
    report.print(printer, from, to);
    return true;
}

} // namespace report
