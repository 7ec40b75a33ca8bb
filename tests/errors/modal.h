#pragma once
// Answers the modal windows that the code under test opens: `act` runs from the event loop once
// a modal window of type W is up (which happens inside that window's own modal loop). Gives up
// after about ten seconds when none shows, or when `context` goes; `seen` then stays false.
#include <functional>
#include <memory>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace modal {

template <class W>
void whenShown(QObject* context, std::function<void(W&)> act, bool* seen = nullptr, int triesLeft = 500)
{
    if (seen)
        *seen = false;
    // The context ends the polling when it goes (at the end of the test that started it).
    QTimer::singleShot(triesLeft == 500 ? 0 : 20, context, [context, act = std::move(act), seen, triesLeft]() mutable {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            if (seen)
                *seen = true;
            act(*w);
        } else if (triesLeft > 0) {
            whenShown<W>(context, std::move(act), seen, triesLeft - 1);
        }
    });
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
