/*
 * Starting the window opens the database, sets the current company, stores the session parameters
 * as rows and only then loads the module, whose DBSync receives this same connection. An error at
 * any of these steps leaves the constructor as an exception, so a window that exists has all three
 * module entry points resolved. From then on the menu item and the button both lead to openReport,
 * which calls into the module and shows its errors in a message box.
 */
#include "tools/korvo-host/host_window.h"

#include <dlfcn.h>

#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

#include "platform/db/database.h"
#include "platform/db/drivers.h"
#include "platform/file_name.h"
#include "platform/db/pg_dialect.h"
#include "platform/errors.h"
#include "tools/korvo-host/module_file.h"

namespace korvo_host {

namespace {
const QString kReportTitle = QStringLiteral("EST04 - Relatório de Idade do Estoque");
}

HostWindow::HostWindow(const HostOptions& options) : options_(options)
{
    setWindowTitle(QStringLiteral("Korvo ERP"));
    resize(520, 200);
    connection_ = db::openConnection(options_.database);
    // Taken before loadModule, which puts a pointer to these bytes into handle_.
    driverName_ = connection_->driverName().toLatin1();
    db::Params company{{QStringLiteral("empresa"), db::Value(double(options_.company))}};
    connection_->execute(QStringLiteral("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:empresa); END;"), company);
    writeSessionParameters();
    // The rows are already written when the module's code first runs, in dlopen and then DBSync.
    try {
        loadModule();
    } catch (...) {
        // The rows were meant for this start only; left behind, the next start would read them.
        try {
            removeSessionParameters();
        } catch (...) { // the error that stopped the start is the one to report
        }
        throw;
    }

    auto* action = menuBar()->addMenu(QStringLiteral("&Relatórios"))->addAction(kReportTitle);
    connect(action, &QAction::triggered, this, &HostWindow::openReport);
    auto* button = new QPushButton(kReportTitle, this);
    button->setObjectName(QStringLiteral("btnRelatorio"));
    connect(button, &QPushButton::clicked, this, &HostWindow::openReport);
    setCentralWidget(button);
    statusBar()->showMessage(db::pg::redactConnectionString(options_.database));
}

HostWindow::~HostWindow()
{
    // LibExit is code inside the library, so it must run before dlclose; connection_ is still open
    // here, as members are destroyed after this body.
    if (libExit_)
        libExit_();
    if (library_)
        dlclose(library_);
}

void HostWindow::loadModule()
{
    // RTLD_NOW makes an unresolved symbol fail here, with a message, instead of at a later call.
    library_ = dlopen(platform::fileNameBytes(options_.modulePath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library_)
        throw platform::Error(
            QStringLiteral("Não foi possível carregar o módulo: %1").arg(QString::fromLocal8Bit(dlerror())));
    dbSync_ = reinterpret_cast<Est04DBSync>(dlsym(library_, "DBSync"));
    report_ = reinterpret_cast<Est04ExRIdadeEstoque>(dlsym(library_, "Ex_F_RIdadeEstoque"));
    libExit_ = reinterpret_cast<Est04LibExit>(dlsym(library_, "LibExit"));
    if (!dbSync_ || !report_ || !libExit_)
        throw platform::Error(withoutExportsMessage(options_.modulePath, missingExports(library_)));
    // handle_ holds bare pointers into sessionName_ and driverName_, so neither may be changed
    // once it is filled.
    handle_ = {sessionName_.constData(), driverName_.constData(), connection_->nativeHandle()};
    dbSync_(nullptr, &handle_, nullptr);
}

void HostWindow::removeSessionParameters()
{
    // In LIKE only % is a wildcard here; the asterisks match literally, as the prefix written by
    // writeSessionParameters.
    connection_->execute(QStringLiteral("delete korvo.korvo_session where name like '*BDE*%'"), {});
}

void HostWindow::writeSessionParameters()
{
    const QStringList lines = {
        // A password in the connection string stays with the host; libpq finds it in ~/.pgpass.
        QStringLiteral("SERVER NAME=") + db::pg::withoutPassword(options_.database),
        QStringLiteral("USER NAME=KORVO"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("LANGUAGE=") + QString::number(options_.language),
        QStringLiteral("DEFAULT COMPANY=") + QString::number(options_.company),
    };
    int order = 0;
    for (const QString& line : lines) {
        // Split at the first "=" only, so a value may contain more of them. With language 2, the
        // fourth line gives name "*BDE*LANGUAGE", c_value "2" and n_value 4.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        connection_->execute(
            QStringLiteral("insert into korvo.korvo_session (name, c_value, n_value) values (:n, :v, :o)"),
            {{QStringLiteral("n"), db::Value(QStringLiteral("*BDE*") + line.left(eq))},
             {QStringLiteral("v"), db::Value(line.mid(eq + 1))},
             {QStringLiteral("o"), db::Value(double(++order))}});
    }
}

void HostWindow::openReport()
{
    // Caught here because Qt does not support exceptions leaving a slot.
    try {
        report_(nullptr, options_.modal ? 1 : 0);
    } catch (const std::exception& e) {
        fail(QStringLiteral("Ex_F_RIdadeEstoque"), e);
    }
}

void HostWindow::fail(const QString& what, const std::exception& e)
{
    QMessageBox::critical(this, QStringLiteral("Korvo ERP"), what + QStringLiteral(": ") + platform::errorMessage(e));
}

} // namespace korvo_host
