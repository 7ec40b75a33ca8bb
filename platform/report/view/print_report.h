#pragma once
// Printing a report the way the user expects: the system's print dialog first, with page
// ranges, the current page, and printing to a file when the report allows it; then the pages,
// with their progress shown and a button that cancels the run.
#include <functional>

class QPrintDialog;
class QWidget;

namespace report {

class Report;

using PrintDialogHandler = std::function<bool(QPrintDialog&)>;

// Shows the print dialog for `report` and prints what the user chose. The dialog offers the page
// count when the report already knows it (every page laid out, as a preview paged to its end
// has); otherwise no page is laid out to count them, and a report none of whose pages was laid
// out prints each page as it is laid out, then drops it (report.h: print), so a list of any
// length prints in the memory of one page. Meanwhile "Imprimindo a página N..." shows with
// Cancelar, which aborts the run (the printer discards it). `currentPage` (1-based, 0 for none)
// is what "current page" prints. `answer`, when set, stands in for the modal dialog: it gets the
// dialog as prepared and returns whether it was accepted. Returns false when cancelled, in the
// dialog or while printing.
bool printReport(Report& report, QWidget* parent, int currentPage = 0, const PrintDialogHandler& answer = {});

// The object name of the progress dialog, for tests.
inline constexpr char kPrintProgressName[] = "progressoImpressao";

} // namespace report
