#include "framework/key_preview.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/ui/module_application.h"

namespace framework {

KeyPreview::KeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> handler)
    : QObject(window), window_(window), handler_(std::move(handler))
{
    // Keys go to the focused control; only the application sees them before it does.
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) || !watched->isWidgetType())
        return false;
    // Once per key: when the focused control receives it, not again as it travels to parents.
    auto* widget = static_cast<QWidget*>(watched);
    if (widget != QApplication::focusWidget() || widget->window() != window_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Not letting the control see the override leaves the key to the window's shortcut.
        const QKeySequence pressed(key->keyCombination());
        return std::find(claimed_.begin(), claimed_.end(), pressed) != claimed_.end();
    }
    bool consumed = false;
    ui::dispatch([&] { consumed = handler_(key); });
    return consumed;
}

} // namespace framework
