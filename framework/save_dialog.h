#pragma once
// Runs a save-file dialog modally. Tests answer it instead: the answerer may pick a file in the
// dialog (QFileDialog::selectFile) and says whether the user confirmed.
#include <functional>

class QFileDialog;

namespace framework {

class SaveDialog {
public:
    // True when the user confirmed a file; the dialog then holds it in selectedFiles().
    static bool exec(QFileDialog& dialog);

    static void setAnswerer(std::function<bool(QFileDialog&)> answerer);
    static void clearAnswerer() { setAnswerer({}); }
};

} // namespace framework
