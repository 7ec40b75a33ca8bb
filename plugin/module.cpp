/*
 * Keeps the one Module object of the loaded library and carries out the host's calls on it.
 * startUp() makes it with its dialogs, error window and data module; dbSync() adopts the host's
 * connection, reads the session parameters and sets the language; openReport() checks the database
 * objects and shows the report window; libExit() frees the instances and shutDown() the rest. The
 * free functions at the end hand those instances to the windows through Module::current(), turning
 * its exception into null.
 */
#include "plugin/module.h"

#include <QApplication>
#include <QDialog>
#include <QLocale>
#include <QTranslator>

#include "erpdb/objects_version.h"
#include "errors/U_Erro.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "platform/clock.h"
#include "platform/db/db_error.h"
#include "platform/errors.h"
#include "platform/format_settings.h"
#include "platform/ui/message_box.h"
#include "platform/ui/module_application.h"
#include "platform/ui/translation_dispatcher.h"
#include "session/U_Datamodule_Library.h"
#include "session/U_KORVO.h"
#include "stock_age/U_RIdadeEstoque.h"

namespace plugin {

namespace {
std::unique_ptr<Module>& theModule()
{
    static std::unique_ptr<Module> module;
    return module;
}

const QString kClockWarning = QStringLiteral("Data/hora do servidor é muito diferente do computador local.");

// The catalogue of the module's texts written in English for a language of the window (none for
// English), installed while it lives: the messages built meanwhile come in the window's language,
// whatever the locale, which the command line follows with the same catalogues.
class WindowCatalogue {
public:
    explicit WindowCatalogue(int language)
    {
        // English, like a value outside the three languages, gives no name: nothing is loaded,
        // installed_ stays false and the destructor has nothing to remove.
        const char* name = language == ui::Portuguese ? "est04_pt" : language == ui::Spanish ? "est04_es" : nullptr;
        if (name && translator_.load(QStringLiteral(":/est04-module/i18n/%1.qm").arg(QLatin1String(name))))
            installed_ = QCoreApplication::installTranslator(&translator_);
    }
    ~WindowCatalogue()
    {
        if (installed_)
            QCoreApplication::removeTranslator(&translator_);
    }
    WindowCatalogue(const WindowCatalogue&) = delete;
    WindowCatalogue& operator=(const WindowCatalogue&) = delete;

private:
    QTranslator translator_;
    bool installed_ = false;
};
} // namespace

bool clockWithinLimit(double server, double local)
{
    // Both ends are accepted: with server 100.0, a local 100.125 gives 100.125 < 100.125, which is
    // false, so it passes, while a local 100.25 gives 100.125 < 100.25 and is refused.
    return !(server - 0.125 > local || server + 0.125 < local);
}

Module::Module() : application_(std::make_unique<ui::ModuleApplication>())
{}

// Defined here because the header only forward-declares types that the unique_ptr members delete.
// Members go in reverse order of declaration, so application_ outlives the dialogs, the error
// window and the data module.
Module::~Module() = default;

void Module::startUp()
{
    if (theModule())
        return;
    theModule().reset(new Module());
    Module& m = *theModule();
    m.pesquisaGlobal_ = std::make_unique<TF_PesquisaGlobal>();
    m.pesquisaGlobal2_ = std::make_unique<TF_PesquisaGlobal2>();
    m.pesquisaGlobal5_ = std::make_unique<TF_PesquisaGlobal5>();
    m.pesquisaGlobal5Report_ = std::make_unique<TF_PesquisaGlobal5Report>();
    m.erro_ = std::make_unique<TF_Erro>();
    m.dataModule_ = std::make_unique<TDataModule_Library>();
    platform::FormatSettings::instance().shortDateFormat = QStringLiteral("dd/mm/yyyy");
}

void Module::shutDown()
{
    // Widgets can only go while the host's application object still exists; at process exit
    // without an unload the operating system takes what is left.
    if (QCoreApplication::instance())
        theModule().reset();
    else
        (void)theModule().release();
}

Module& Module::current()
{
    if (!theModule())
        throw platform::Error(QStringLiteral("O módulo EST04 não está carregado."));
    return *theModule();
}

void Module::dbSync(const Est04ConnectionHandle* handle)
{
    if (!dataModule_)
        throw platform::Error(QStringLiteral("O módulo EST04 já foi finalizado."));
    if (!handle)
        throw db::DbError(QStringLiteral("The connection handle is empty"));
    application_->ensureMainWindow();
    // The handler stays installed after libExit() has freed the error window, so it tests erro_ at
    // each call instead of capturing the window.
    application_->setExceptionHandler([this](const std::exception& e) {
        if (!erro_)
            throw platform::Error(QStringLiteral("O módulo EST04 já foi finalizado."));
        erro_->Translate(application_.get(), e);
    });
    db::Database& database = dataModule_->Database1;
    const QString session = QString::fromUtf8(handle->session ? handle->session : "");
    const QString driver = QString::fromUtf8(handle->driver ? handle->driver : "");
    database.close();
    database.adopt(session, driver, handle->native);
    // The parameters are rows in the database itself, so the connection is adopted once to read
    // them, closed, and adopted again with the parameters in place. Reading also deletes the rows:
    // the host has to write them anew before another call, or the text comes back empty.
    const QString parameters = LeParametrosSessao();
    database.close();
    database.setParams(parameters.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    database.adopt(session, driver, handle->native);
    bool ok = false;
    int language = database.param(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    // toInt() leaves 0 on text that is no number, and 0 is not a language, so Portuguese is set
    // instead.
    if (!ok)
        language = 1;
    dataModule_->setLanguage(language);
}

void Module::openReport(bool modal)
{
    application_->ensureMainWindow();
    if (!objectsVersionAccepted())
        return;
    auto* window = new TF_RIdadeEstoque(application_->mainWindow()); // owned by the application object
    lastReport_ = window;
    if (!modal) {
        window->show();
        return;
    }
    // The modal window is freed on every way out: the clock refusal, an exception from the server
    // query, or the end of exec(). Deleting it also takes it off its parent, so it is not freed
    // twice, and lastReport_ turns null.
    const std::unique_ptr<QDialog> owned(window);
    const double server = DataServidor().days;
    const double local = db::DateTime::fromQDateTime(platform::Clock::now()).days;
    if (!clockWithinLimit(server, local)) {
        ui::MessageBox::warning(kClockWarning);
        return;
    }
    window->exec();
}

bool Module::objectsVersionAccepted()
{
    try {
        if (!dataModule_)
            throw platform::Error(QStringLiteral("O módulo EST04 já foi finalizado."));
        db::Database& database = dataModule_->Database1;
        // The refusal goes to the error window, in the window's language.
        const WindowCatalogue catalogue(dataModule_->language());
        // A failed check throws, and unwinding removes the catalogue before the catch block runs.
        // The message therefore has to be put into the window's language where it is thrown, not
        // where it is shown.
        erpdb::checkObjectsVersion(database.connection(), database.param(QStringLiteral("SERVER NAME")));
        return true;
    } catch (...) {
        application_->handleException(std::current_exception());
        return false;
    }
}

void Module::libExit()
{
    // The Module object itself stays, so a later startUp() does nothing, the accessors return
    // null, and dbSync() throws because dataModule_ is empty. A second call finds empty pointers
    // and changes nothing.
    pesquisaGlobal_.reset();
    pesquisaGlobal2_.reset();
    pesquisaGlobal5_.reset();
    pesquisaGlobal5Report_.reset();
    erro_.reset();
    dataModule_.reset();
}

} // namespace plugin

TDataModule_Library* DataModule_Library()
{
    try {
        return plugin::Module::current().dataModule();
    } catch (const platform::Error&) {
        return nullptr;
    }
}

namespace {
template <typename Instance>
Instance* moduleInstance(Instance* (plugin::Module::*get)() const)
{
    try {
        return (plugin::Module::current().*get)();
    } catch (const platform::Error&) {
        return nullptr;
    }
}
} // namespace

TF_PesquisaGlobal* F_PesquisaGlobal()
{
    return moduleInstance(&plugin::Module::pesquisaGlobal);
}

TF_PesquisaGlobal2* F_PesquisaGlobal2()
{
    return moduleInstance(&plugin::Module::pesquisaGlobal2);
}

TF_PesquisaGlobal5* F_PesquisaGlobal5()
{
    return moduleInstance(&plugin::Module::pesquisaGlobal5);
}

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report()
{
    return moduleInstance(&plugin::Module::pesquisaGlobal5Report);
}

TF_Erro* F_Erro()
{
    return moduleInstance(&plugin::Module::erro);
}

QWidget* ModuleReportWindow()
{
    // The QPointer behind this clears itself when the window is destroyed, so a closed and freed
    // window comes back as null.
    return moduleInstance(&plugin::Module::lastReportWindow);
}
