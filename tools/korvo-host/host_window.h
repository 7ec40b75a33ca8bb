#pragma once
// The stand-in for the ERP's main window: it holds the database connection, loads the EST04
// module, hands it the connection and opens the report from a menu or a button.
#include <memory>

#include <QMainWindow>

#include "platform/db/connection.h"
#include "plugin/include/est04/plugin.h"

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
    // Opens the report the host was started to open (--open-report) and ends the host, closing
    // its window, once no window of the module shows any more: the report closed (and what it
    // opened), or the message that kept it from opening dismissed.
    void openReportAndEnd();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void endIfNothingShows();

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
    bool endWithReport_ = false;
};

} // namespace korvo_host
