/*
 * Sends a save dialog to the installed answerer, if there is one, and otherwise runs it modally.
 */
#include "framework/save_dialog.h"

#include <QFileDialog>

namespace framework {

namespace {

std::function<bool(QFileDialog&)>& answerer()
{
    static std::function<bool(QFileDialog&)> a;
    return a;
}

} // namespace

bool SaveDialog::exec(QFileDialog& dialog)
{
    if (answerer())
        return answerer()(dialog);
    return dialog.exec() == QDialog::Accepted;
}

void SaveDialog::setAnswerer(std::function<bool(QFileDialog&)> a)
{
    // An empty function brings the real dialog back.
    answerer() = std::move(a);
}

} // namespace framework
