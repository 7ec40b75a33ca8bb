/*
 * Shows the wait pointer during database work and lets windows repaint while a statement holds the
 * thread. BusyWait registers progress as the connection's progress handler for its own lifetime,
 * and calls that come at least kRepaintMs after the last round process pending events. With the
 * Postgres driver a long wait also opens the notice, whose button sets cancelled_; progress then
 * turns that flag into an exception that leaves through the connection's call.
 */
#include "platform/ui/wait_cursor.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/drivers.h"

namespace ui {

WaitCursor::WaitCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

// While the notice is shown: the user's input reaches the notice alone.
class BusyWait::InputGate : public QObject {
public:
    explicit InputGate(QWidget* open) : open_(open) { qApp->installEventFilter(this); }
    ~InputGate() override { qApp->removeEventFilter(this); }
    InputGate(const InputGate&) = delete;
    InputGate& operator=(const InputGate&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
        case QEvent::Close: break;
        default: return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool inside = widget && open_ && (widget == open_ || open_->isAncestorOf(widget));
        // A close event counts as accepted unless ignored, so filtering it alone would still let
        // Qt hide the window.
        if (!inside && widget && widget->isWindow() && event->type() == QEvent::Close)
            event->ignore();
        return !inside;
    }

private:
    QPointer<QWidget> open_;
};

BusyWait::BusyWait(db::Connection& connection)
    : connection_(connection), server_(connection.driverName() == QLatin1String(db::kPostgresDriver))
{
    sinceStart_.start();
    sinceLast_.start();
    connection_.setProgressHandler([this] { progress(); });
}

BusyWait::~BusyWait()
{
    // The handler captures this and must not outlive it.
    connection_.setProgressHandler({});
}

void BusyWait::showNotice()
{
    notice_ = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    notice_->setObjectName(QString::fromLatin1(kNoticeName));
    notice_->setWindowTitle(QStringLiteral("Aguarde"));
    auto* layout = new QHBoxLayout(notice_.get());
    layout->addWidget(new QLabel(QString::fromUtf8("Aguardando o servidor do banco de dados..."), notice_.get()));
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), notice_.get());
    cancel->setObjectName(QString::fromLatin1(kCancelName));
    cancel->setCursor(Qt::ArrowCursor);
    layout->addWidget(cancel);
    // The click arrives inside processEvents, and exceptions must not pass through Qt's event
    // loop, so it only leaves a flag for progress.
    QObject::connect(cancel, &QPushButton::clicked, notice_.get(), [this] { cancelled_ = true; });
    gate_ = std::make_unique<InputGate>(notice_.get());
    notice_->show();
}

qint64 BusyWait::longestGapMs() const
{
    // Counts the stretch still running: with 80 ms recorded and 120 ms since the last round, the
    // answer is 120.
    return std::max(longestGap_, sinceLast_.elapsed());
}

void BusyWait::progress()
{
    // Events processed below may run database work that calls progress again; inside_ stops that
    // nesting.
    if (inside_ || sinceLast_.elapsed() < kRepaintMs)
        return;
    const QScopedValueRollback guard(inside_, true);
    longestGap_ = std::max(longestGap_, sinceLast_.elapsed());
    ++repaints_;
    if (server_ && !notice_ && sinceStart_.elapsed() >= kNoticeAfterMs)
        showNotice();
    // Before the notice exists, user input stays queued; afterwards it is taken from the queue and
    // passes through InputGate.
    QCoreApplication::processEvents(notice_ ? QEventLoop::ExcludeSocketNotifiers
                                            : QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    sinceLast_.restart();
    if (cancelled_) {
        // Cleared before the throw, so that the next statement under the same guard is not
        // cancelled too.
        cancelled_ = false;
        throw db::DbError(QStringLiteral("ORA-01013: user requested cancel of current operation"), 1013);
    }
}

} // namespace ui
