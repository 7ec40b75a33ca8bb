#pragma once
// A database file being made: created only where no file exists, filled on one connection
// inside one transaction under a temporary name beside the target, and given the target's name
// only when committed. Nothing half-made stays on disk when a step fails, and a run that is
// killed leaves at most its temporary file (named after the target, ".part-" and a random
// suffix), never a file under the target's name.
#include <cstdint>
#include <memory>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/db/sqlite_handle.h"
#include "platform/finished_file.h"

namespace erpdb {

class NewDatabase {
public:
    // A prepared statement run many times: bind by position (from 1), then run().
    class Statement {
    public:
        Statement(NewDatabase& db, const char* sql);
        void bind(int index, std::int64_t value);
        void bind(int index, double value);
        void bind(int index, const QString& value);
        void bind(int index, const QByteArray& blob);
        // Binds text the caller keeps alive until the statement runs (no copy).
        void bindStatic(int index, const char* utf8);
        void bindNull(int index);
        // Runs the statement once and makes it ready for the next bindings.
        void run();

    private:
        void check(int rc);

        NewDatabase& db_;
        const char* sql_;
        db::sqlite::StatementHandle stmt_;
    };

    // Creates the file and opens it. Throws platform::Error when the file exists already or
    // cannot be created, db::DbError when the engine fails.
    explicit NewDatabase(const QString& file);
    // Closes the connection, and removes the file unless commit() succeeded.
    ~NewDatabase();
    NewDatabase(const NewDatabase&) = delete;
    NewDatabase& operator=(const NewDatabase&) = delete;

    // Runs one or more statements separated by semicolons.
    void exec(const char* sql);
    void exec(const QString& sql);
    // The first column of every row of a query, as text.
    QStringList column(const char* sql);
    // Starts the one transaction that holds everything the file will contain.
    void begin();
    // Commits the transaction, closes the connection and gives the file the target's name (never
    // replacing a file that appeared there meanwhile). Nothing may run on it afterwards.
    void commit();

    const QString& file() const { return file_; }

private:
    // Runs step; an engine error of the file names the target, the name the user gave.
    template <typename Step>
    void named(const Step& step)
    {
        try {
            step();
        } catch (const db::DbError& e) {
            throw inFile(e);
        }
    }
    // e with the target named when the file failed it, and why a write was refused where the
    // engine does not say.
    db::DbError inFile(const db::DbError& e) const;

    QString file_;
    // The file being made, removed with its journal unless committed; declared before the
    // connection, so the connection is closed first.
    std::unique_ptr<platform::FinishedFile> temporary_;
    db::sqlite::ConnectionHandle db_;
};

} // namespace erpdb
