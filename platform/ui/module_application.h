#pragma once
// The module's own application object: owner of the module's top-level windows (through a hidden
// main window) and dispatcher of every event handler of those windows. A handler that throws
// platform::SilentAbort ends quietly; any other exception goes to the installed exception
// handler (the platform's default display until one is installed, or when the handler itself
// fails). No exception crosses Qt's event loop.
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace ui {

class QtCatalogue;
class TranslationDispatcher;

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
    // The owner a new window of the module takes: the hidden main window, created on demand.
    QWidget* windowOwner();

    void setExceptionHandler(ExceptionHandler handler) { handler_ = std::move(handler); }
    bool hasExceptionHandler() const { return bool(handler_); }

    // Hands an exception to the handler: silent aborts are dropped; everything else is shown. When
    // the handler throws, the default display shows the error together with the handler's failure.
    void handleException(std::exception_ptr error) noexcept;

    // Runs an event handler under the module's rules. Never throws.
    void dispatch(const std::function<void()>& handler) noexcept;

    // The translation dispatcher the module's windows follow (siLangDispatcher_Main).
    TranslationDispatcher& translation() const { return *translation_; }

private:
    std::unique_ptr<QWidget> mainWindow_;
    ExceptionHandler handler_;
    std::unique_ptr<TranslationDispatcher> translation_;
    // Qt's own dialogs speak the dispatcher's language.
    std::unique_ptr<QtCatalogue> qtCatalogue_;
};

// Shorthand for ModuleApplication::instance().dispatch(handler); without an application object
// the platform's default display shows the error.
void dispatch(const std::function<void()>& handler) noexcept;

// Owner of a new window: the application object's hidden main window when there is an
// application object, none otherwise.
QWidget* windowOwner();

// The one way the module's windows connect an event handler: the handler runs through dispatch,
// so no exception ever reaches Qt. The receiver is the connection's context (the connection goes
// with it). Usage: ui::connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection connect(const Sender* sender, Signal signal, const QObject* receiver, Handler handler)
{
    return QObject::connect(sender, signal, receiver, [handler = std::move(handler)](auto&&... args) {
        dispatch([&] {
            if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        });
    });
}

} // namespace ui
