/*
 * Builds a print dialog and its printer on the first request and hands back the same dialog on
 * later ones.
 */
#include "framework/lazy_print_dialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace framework {

LazyPrintDialog::LazyPrintDialog(QWidget* window, bool pageRange) : window_(window), pageRange_(pageRange)
{}

LazyPrintDialog::~LazyPrintDialog() = default;

QPrintDialog* LazyPrintDialog::get()
{
    if (!dialog_) {
        // The dialog works on this printer, so the printer has to exist first.
        printer_ = std::make_unique<QPrinter>();
        dialog_ = std::make_unique<QPrintDialog>(printer_.get(), window_);
        dialog_->setObjectName(QStringLiteral("PrintDialog1"));
        if (pageRange_)
            dialog_->setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    return dialog_.get();
}

} // namespace framework
