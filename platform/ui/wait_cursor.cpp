#include "platform/ui/wait_cursor.h"

#include <algorithm>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScopedValueRollback>

#include "platform/db/connection.h"

namespace ui {

WaitCursor::WaitCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

BusyWait::BusyWait(db::Connection& connection) : connection_(connection)
{
    sinceLast_.start();
    connection_.setProgressHandler([this] { progress(); });
}

BusyWait::~BusyWait()
{
    connection_.setProgressHandler({});
}

qint64 BusyWait::longestGapMs() const
{
    return std::max(longestGap_, sinceLast_.elapsed());
}

void BusyWait::progress()
{
    if (inside_ || sinceLast_.elapsed() < kRepaintMs)
        return;
    const QScopedValueRollback guard(inside_, true);
    longestGap_ = std::max(longestGap_, sinceLast_.elapsed());
    ++repaints_;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    sinceLast_.restart();
}

} // namespace ui
