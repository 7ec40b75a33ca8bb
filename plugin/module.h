#pragma once
// The module's start-up, its module-wide instances and the work behind the three exports.
#include <memory>

#include <QPointer>
#include <QWidget>

#include "plugin/include/est04/plugin.h"
#include "session/module_instances.h"

class QDialog;

namespace ui {
class ModuleApplication;
}

namespace plugin {

class Module {
public:
    // Start-up, once per load: the application object, then the module-wide instances in their
    // order, then the process-wide short date format. Later calls do nothing, also after LibExit.
    static void startUp();
    // Unload: whatever is still alive (non-modal report windows) goes with the application object.
    static void shutDown();
    static Module& current(); // throws platform::Error when the module is not started

    void dbSync(const Est04ConnectionHandle* handle);
    void openReport(bool modal);
    void libExit();

    TDataModule_Library* dataModule() const { return dataModule_.get(); }
    TF_PesquisaGlobal* pesquisaGlobal() const { return pesquisaGlobal_.get(); }
    TF_PesquisaGlobal2* pesquisaGlobal2() const { return pesquisaGlobal2_.get(); }
    TF_PesquisaGlobal5* pesquisaGlobal5() const { return pesquisaGlobal5_.get(); }
    TF_PesquisaGlobal5Report* pesquisaGlobal5Report() const { return pesquisaGlobal5Report_.get(); }
    TF_Erro* erro() const { return erro_.get(); }
    QWidget* lastReportWindow() const { return lastReport_; }

    ~Module();

private:
    Module();
    // Whether the database holds the objects of this build's version; when it does not (or it is no
    // ERP database), the error window says so and what to run, and false is returned. Reads only.
    bool objectsVersionAccepted();
    std::unique_ptr<ui::ModuleApplication> application_;
    std::unique_ptr<TF_PesquisaGlobal> pesquisaGlobal_;
    std::unique_ptr<TF_PesquisaGlobal2> pesquisaGlobal2_;
    std::unique_ptr<TF_PesquisaGlobal5> pesquisaGlobal5_;
    std::unique_ptr<TF_PesquisaGlobal5Report> pesquisaGlobal5Report_;
    std::unique_ptr<TF_Erro> erro_;
    std::unique_ptr<TDataModule_Library> dataModule_;
    QPointer<QWidget> lastReport_;
};

// The server clock may differ from the local one by three hours at most (0.125 day, included).
bool clockWithinLimit(double server, double local);

} // namespace plugin
