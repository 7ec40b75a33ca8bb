#pragma once
// Key preview of a window: every key press meant for a control of the window reaches the
// window's handler first, which may consume it. The handler runs through the module's dispatch.
#include <functional>

#include <vector>

#include <QKeySequence>
#include <QObject>

class QKeyEvent;
class QWidget;

namespace framework {

class KeyPreview : public QObject {
    Q_OBJECT
public:
    // handler returns true when it consumed the key. The preview is a child of window.
    KeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> handler);

    // A shortcut of the window that no control may take for itself (a cell editor claims
    // Escape to cancel its edit, for one).
    void claimShortcut(const QKeySequence& key) { claimed_.push_back(key); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<bool(QKeyEvent*)> handler_;
    std::vector<QKeySequence> claimed_;
};

} // namespace framework
