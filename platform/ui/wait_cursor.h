#pragma once
// The hourglass pointer for database work: set while the guard lives, put back on every path out
// of the scope, exceptions included. Guards nest.
#include <QElapsedTimer>

namespace db {
class Connection;
}

namespace ui {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The hourglass while a long statement runs on the connection, with the windows kept painted:
// every kRepaintMs the window system's and the posted events run, user input excepted, so a
// window that is uncovered or moved meanwhile repaints. Nothing the user does reaches a window
// until the statement ends.
class BusyWait {
public:
    static constexpr int kRepaintMs = 50;

    explicit BusyWait(db::Connection& connection);
    ~BusyWait();
    BusyWait(const BusyWait&) = delete;
    BusyWait& operator=(const BusyWait&) = delete;

    // How often the events ran, and the longest stretch without them (for measurements).
    int repaints() const { return repaints_; }
    qint64 longestGapMs() const;

private:
    void progress();

    WaitCursor hourglass_;
    db::Connection& connection_;
    QElapsedTimer sinceLast_;
    qint64 longestGap_ = 0;
    int repaints_ = 0;
    bool inside_ = false;
};

} // namespace ui
