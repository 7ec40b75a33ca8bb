#pragma once
// Answers the modal windows that the code under test opens: `act` runs from the event loop once
// a window of type W has been shown (which happens inside that window's own modal loop) and is
// active. Waits as long as the window takes to show, while `context` lives; `seen` stays false
// until then.
#include <functional>
#include <memory>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "tests/support/modal_watch.h"

namespace modal {

template <class W>
void whenShown(QObject* context, std::function<void(W&)> act, bool* seen = nullptr)
{
    if (seen)
        *seen = false;
    // The watch goes with the context (at the end of the test that started it).
    auto* watch = new testsupport::ModalWatch(
        [act = std::move(act), seen](QWidget* w) {
            if (seen)
                *seen = true;
            act(*static_cast<W*>(w));
        },
        [](QWidget* w) { return qobject_cast<W*>(w) != nullptr; }, false);
    watch->setParent(context);
}

// Counts the windows of type W shown while it lives (to tell that none was).
template <class W>
class ShowCounter : public QObject {
public:
    ShowCounter() { qApp->installEventFilter(this); }
    ~ShowCounter() override { qApp->removeEventFilter(this); }
    int count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<W*>(watched))
            ++count_;
        return false;
    }

private:
    int count_ = 0;
};

} // namespace modal
