#pragma once
// The hourglass pointer for database work: set while the guard lives, put back on every path out
// of the scope, exceptions included. Guards nest.
namespace ui {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace ui
