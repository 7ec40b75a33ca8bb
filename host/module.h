#pragma once
// The module's start-up, its module-wide instances and the work behind the three exports.
#include <memory>

#include <QPointer>
#include <QWidget>

#include "host/include/est04/plugin.h"

class QDialog;
class TDataModule_Library;

namespace ui {
class ModuleApplication;
}

namespace est04 {

class Module {
public:
    // Start-up when the library is loaded: the application object, then the module-wide
    // instances in their order, then the process-wide short date format.
    static void startUp();
    // Unload: whatever is still alive (non-modal report windows) goes with the application object.
    static void shutDown();
    static Module& current(); // throws platform::Error when the module is not started

    void dbSync(const Est04ConnectionHandle* handle);
    void openReport(bool modal);
    void libExit();

    TDataModule_Library* dataModule() const { return dataModule_.get(); }
    QWidget* lastReportWindow() const { return lastReport_; }

    ~Module();

private:
    Module();
    std::unique_ptr<ui::ModuleApplication> application_;
    std::unique_ptr<QObject> errorWindow_; // stand-in until the error window exists
    std::unique_ptr<TDataModule_Library> dataModule_;
    QPointer<QWidget> lastReport_;
};

// The server clock may differ from the local one by three hours at most (0.125 day, included).
bool relogioAceitavel(double servidor, double local);

} // namespace est04

// The module-wide data module (null before start-up and after LibExit).
TDataModule_Library* DataModule_Library();
