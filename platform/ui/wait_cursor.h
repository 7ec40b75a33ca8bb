#pragma once
// The hourglass pointer for database work: set while the guard lives, put back on every path out
// of the scope, exceptions included. Guards nest.
#include <memory>

#include <QElapsedTimer>
#include <QPointer>

class QWidget;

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
// On a database server, a wait longer than kNoticeAfterMs shows a small window of its own,
// "Aguardando o servidor do banco de dados..." with a button "Cancelar" (the one place that takes
// the user's input meanwhile; what the user does elsewhere is dropped). Cancelar cancels the
// statement, which ends with DbError ORA-01013, "Consulta cancelada pelo usuário." in the ERP's
// words.
class BusyWait {
public:
    static constexpr int kRepaintMs = 50;
    static constexpr int kNoticeAfterMs = 1000;
    // Object names of the notice window and of its button.
    static constexpr char kNoticeName[] = "AguardandoServidor";
    static constexpr char kCancelName[] = "BtnCancelarEspera";

    explicit BusyWait(db::Connection& connection);
    ~BusyWait();
    BusyWait(const BusyWait&) = delete;
    BusyWait& operator=(const BusyWait&) = delete;

    // How often the events ran, and the longest stretch without them (for measurements).
    int repaints() const { return repaints_; }
    qint64 longestGapMs() const;

private:
    class InputGate;
    void progress();
    void showNotice();

    WaitCursor hourglass_;
    db::Connection& connection_;
    const bool server_;
    QElapsedTimer sinceStart_;
    QElapsedTimer sinceLast_;
    std::unique_ptr<QWidget> notice_;
    std::unique_ptr<InputGate> gate_;
    bool cancelled_ = false;
    qint64 longestGap_ = 0;
    int repaints_ = 0;
    bool inside_ = false;
};

} // namespace ui
