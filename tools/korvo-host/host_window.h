#pragma once
// The stand-in for the ERP's main window: it holds the database connection, loads the EST04
// module, hands it the connection and opens the report from a menu or a button.
#include <memory>

#include <QMainWindow>

#include "plugin/include/est04/plugin.h"
#include "platform/db/connection.h"

namespace korvo_host {

struct HostOptions {
    QString database;
    QString modulePath;
    int language = 1;
    int company = 1;
    bool modal = true;
};

class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    // Opens the database, writes the session parameters, loads the module and calls DBSync.
    explicit HostWindow(const HostOptions& options);
    ~HostWindow() override; // LibExit, then unload

    void openReport();

private:
    void writeSessionParameters();
    void removeSessionParameters();
    // Loads the module, finds its exports and calls DBSync.
    void loadModule();
    void fail(const QString& what, const std::exception& e);

    HostOptions options_;
    std::unique_ptr<db::Connection> connection_;
    QByteArray sessionName_ = "Default";
    QByteArray driverName_; // of the open connection: "SQLITE" or "POSTGRESQL"
    Est04ConnectionHandle handle_{};
    void* library_ = nullptr;
    Est04DBSync dbSync_ = nullptr;
    Est04ExRIdadeEstoque report_ = nullptr;
    Est04LibExit libExit_ = nullptr;
};

} // namespace korvo_host
