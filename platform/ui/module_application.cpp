/*
 * Keeps the module's single application object and runs event handlers so that their exceptions
 * end here. dispatch() catches whatever a handler throws and passes it to handleException(), which
 * drops silent aborts, tries the installed handler and falls back to a critical message box. The
 * free functions do the same work when no application object exists, with no handler and no owner
 * window.
 */
#include "platform/ui/module_application.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/errors.h"
#include "platform/ui/fonts.h"
#include "platform/ui/qt_catalogue.h"
#include "platform/ui/translation_dispatcher.h"

namespace ui {

namespace {
ModuleApplication* theApplication = nullptr;

// Rethrowing is the way to reach the object behind the pointer, which must not be null.
QString describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return platform::errorMessage(e);
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}
} // namespace

// The catalogue takes a reference to the dispatcher, so translation_ must stay declared before
// qtCatalogue_; it is then built first and destroyed last.
ModuleApplication::ModuleApplication()
    : translation_(std::make_unique<TranslationDispatcher>()),
      qtCatalogue_(std::make_unique<QtCatalogue>(*translation_))
{
    theApplication = this;
    installFontSubstitutions();
}

ModuleApplication::~ModuleApplication()
{
    // An object constructed later has taken over the pointer and must keep it.
    if (theApplication == this)
        theApplication = nullptr;
}

ModuleApplication& ModuleApplication::instance()
{
    Q_ASSERT(theApplication);
    return *theApplication;
}

bool ModuleApplication::exists()
{
    return theApplication != nullptr;
}

void ModuleApplication::ensureMainWindow()
{
    if (!mainWindow_) {
        mainWindow_ = std::make_unique<QWidget>();
        mainWindow_->setObjectName(QStringLiteral("ModuleMainWindow"));
        mainWindow_->setAttribute(Qt::WA_DontShowOnScreen);
    }
}

QWidget* ModuleApplication::windowOwner()
{
    ensureMainWindow();
    return mainWindow_.get();
}

void ModuleApplication::handleException(std::exception_ptr error) noexcept
{
    try {
        // Described before the handler runs, so the text is at hand if the handler fails.
        QString shown = describe(error);
        try {
            // The inner try sorts the error by type; the outer one catches what the handler
            // throws, where a silent abort also ends quietly. With no handler set, control falls
            // through to the default display.
            try {
                std::rethrow_exception(error);
            } catch (const platform::SilentAbort&) {
                return;
            } catch (const std::exception& e) {
                if (handler_) {
                    handler_(e);
                    return;
                }
            } catch (...) {
                if (handler_) {
                    // The handler accepts only std::exception, so anything else is wrapped in an
                    // Error with the generic text.
                    handler_(platform::Error(shown));
                    return;
                }
            }
        } catch (const platform::SilentAbort&) {
            return;
        } catch (...) {
            // The handler itself failed: the default display shows the error it was given and
            // what stopped the handler, so that neither is lost.
            const QString failure = describe(std::current_exception());
            // A handler that rethrows its error yields the same text, which is shown once; "A"
            // followed by a failure "B" shows both, separated by a blank line.
            if (failure != shown)
                shown += QStringLiteral("\n\n") + failure;
        }
        // The platform's default display, until the module installs its handler or when the
        // handler fails.
        QMessageBox::critical(mainWindow_.get(), QStringLiteral("Erro"), shown);
    } catch (...) {
        // The error display itself failed; there is nobody left to tell.
    }
}

void ModuleApplication::dispatch(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        handleException(std::current_exception());
    }
}

void dispatch(const std::function<void()>& handler) noexcept
{
    // Without an application object the same rules apply here directly: a silent abort is
    // swallowed, the rest is shown.
    if (ModuleApplication::exists()) {
        ModuleApplication::instance().dispatch(handler);
        return;
    }
    try {
        handler();
    } catch (const platform::SilentAbort&) {
    } catch (...) {
        QMessageBox::critical(nullptr, QStringLiteral("Erro"), describe(std::current_exception()));
    }
}

QWidget* windowOwner()
{
    return ModuleApplication::exists() ? ModuleApplication::instance().windowOwner() : nullptr;
}

} // namespace ui
