#pragma once
// The module's own application object: owner of the module's top-level windows (through a hidden
// main window) and dispatcher of every event handler of those windows. A handler that throws
// platform::SilentAbort ends quietly; any other exception goes to the installed exception
// handler (the platform's default display until one is installed). No exception crosses Qt's
// event loop.
#include <exception>
#include <functional>
#include <memory>

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace ui {

class ModuleApplication : public QObject {
    Q_OBJECT
public:
    using ExceptionHandler = std::function<void(const std::exception&)>;

    ModuleApplication();
    ~ModuleApplication() override;

    // The one application object of the module (created at load, gone at unload).
    static ModuleApplication& instance();
    static bool exists();

    // Creates the hidden top-level window that owns the module's windows, once.
    void ensureMainWindow();
    QWidget* mainWindow() const { return mainWindow_.get(); }

    void setExceptionHandler(ExceptionHandler handler) { handler_ = std::move(handler); }
    bool hasExceptionHandler() const { return bool(handler_); }

    // Hands an exception to the handler: silent aborts are dropped; everything else is shown.
    void handleException(std::exception_ptr error) noexcept;

    // Runs an event handler under the module's rules. Never throws.
    void dispatch(const std::function<void()>& handler) noexcept;

private:
    std::unique_ptr<QWidget> mainWindow_;
    ExceptionHandler handler_;
};

// Shorthand for ModuleApplication::instance().dispatch(handler).
void dispatch(const std::function<void()>& handler) noexcept;

} // namespace ui
