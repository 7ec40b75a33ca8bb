#pragma once
// The system's print dialog of a window (PrintDialog1), made with its printer on first use.
#include <memory>

class QPrintDialog;
class QPrinter;
class QWidget;

namespace framework {

class LazyPrintDialog {
public:
    // pageRange: the dialog offers page-number selection. The dialog is a child of window.
    explicit LazyPrintDialog(QWidget* window, bool pageRange = false);
    ~LazyPrintDialog();
    LazyPrintDialog(const LazyPrintDialog&) = delete;
    LazyPrintDialog& operator=(const LazyPrintDialog&) = delete;

    QPrintDialog* get();

private:
    QWidget* window_;
    bool pageRange_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPrintDialog> dialog_; // goes before the printer it works on
};

} // namespace framework
