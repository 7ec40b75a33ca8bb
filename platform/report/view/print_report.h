#pragma once
// Printing a report the way the user expects: the system's print dialog first, with page
// ranges, the current page, and printing to a file when the report allows it.
#include <functional>

class QPrintDialog;
class QWidget;

namespace report {

class Report;

using PrintDialogHandler = std::function<bool(QPrintDialog&)>;

// Shows the print dialog for `report` (all its pages are laid out first, so the dialog knows
// the count) and prints what the user chose. `currentPage` (1-based, 0 for none) is what
// "current page" prints. `answer`, when set, stands in for the modal dialog: it gets the dialog
// as prepared and returns whether it was accepted. Returns false when cancelled.
bool printReport(Report& report, QWidget* parent, int currentPage = 0, const PrintDialogHandler& answer = {});

} // namespace report
