#pragma once
// Drives a window that the code under test opens (most often modally, from inside a click or a
// call that only returns once the window closes). The steps run from the event loop once the
// window's showing has finished, that is once whatever the showing does is done (a show handler
// that fills the window, a query whose progress handler processes events meanwhile), and once
// the window is the active one. The window's own show events start it: no timer that fires at
// the first event processing, which may come before the window exists, no polling with a
// budget that a loaded machine can spend, and never a window caught half-made.
#include <functional>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace testsupport {

class ModalWatch : public QObject {
public:
    using Steps = std::function<void(QWidget*)>;
    using Match = std::function<bool(QWidget*)>;

    // The object name of every watch, to find those a scope holds.
    static constexpr char kName[] = "modalWatch";

    // Any window shown modally.
    static bool modalWindow(QWidget* w) { return w->isModal(); }

    // Runs steps with the next window shown that match accepts, once, while the watch lives;
    // unless told otherwise, the window is closed afterwards when the steps left it open (a
    // failed check inside them must not leave a modal loop waiting for a user).
    explicit ModalWatch(Steps steps, Match match = modalWindow, bool closeAfter = true)
        : steps_(std::move(steps)), match_(std::move(match)), closeAfter_(closeAfter)
    {
        setObjectName(QString::fromLatin1(kName));
        qApp->installEventFilter(this);
    }
    ~ModalWatch() override { qApp->removeEventFilter(this); }
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;

    // Whether a window was met and the steps ran with it.
    bool ran() const { return ran_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (met_ || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        // Show reaches the window before its own show handler runs; ShowToParent once its
        // showing is over.
        if (event->type() == QEvent::Show && w->isWindow() && match_(w)) {
            showing_ = w;
        } else if (event->type() == QEvent::ShowToParent && showing_ && w == showing_) {
            met_ = true;
            QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(w)] {
                if (window)
                    run(window);
            });
        }
        return false;
    }

private:
    void run(QWidget* window)
    {
        if (!QTest::qWaitForWindowActive(window))
            qWarning("%s did not become the active window", qPrintable(window->objectName()));
        ran_ = true;
        const QPointer<QWidget> alive(window);
        steps_(window);
        if (closeAfter_ && alive && alive->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(alive.data()))
                dialog->reject();
            else
                alive->close();
        }
    }

    Steps steps_;
    Match match_;
    bool closeAfter_;
    QPointer<QWidget> showing_;
    bool met_ = false;
    bool ran_ = false;
};

} // namespace testsupport
