#pragma once
// The one guard for transactions and savepoints: whatever it began is undone by its destructor
// unless commit() ran. Undoing never throws and never replaces the error that is on its way
// out; when the engine has already undone the work itself (a full disk, an I/O error), there is
// nothing left to undo and the guard leaves it at that.
#include <QString>

namespace db {

class Connection;

class Transaction {
public:
    enum class Kind {
        // A transaction that writes: begun with the right to write at once; inside a
        // transaction that is open already (the host's), a savepoint in it.
        Write,
        // Always a savepoint: inside the open transaction, or starting one that takes its locks
        // as its statements need them.
        Savepoint,
    };

    Transaction(Connection& connection, Kind kind);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Ends what was begun, keeping its work. Nothing to do when a statement inside already
    // ended the whole transaction (an explicit COMMIT).
    void commit();

private:
    Connection& connection_;
    bool savepoint_ = false;
    bool open_ = false;
};

} // namespace db
