/*
 * Opens a SQLite file in the temporary folder, runs the setup on it and lends the native handle to
 * Data_Base. exec and scalar go through host_, the same connection, so both sides see the same
 * state.
 */
#include "scratch_database.h"

#include <sqlite3.h>

#include <stdexcept>

ScratchDatabase::ScratchDatabase(const QString& fileName, const QStringList& setup)
{
    const QString file = dir_.filePath(fileName);
    sqlite3* raw = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &raw) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(raw);
        throw std::runtime_error("cannot create the scratch database " + fileName.toStdString());
    }
    sqlite3_close(raw);
    host_ = db::openSqlite(file);
    for (const QString& sql : setup)
        exec(sql);
    database_ = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    database_->adopt(QStringLiteral("Default"), QStringLiteral("SQLITE"), host_->nativeHandle());
}

ScratchDatabase::~ScratchDatabase()
{
    // database_ works on the handle that host_ owns, so it goes first.
    database_.reset();
    host_.reset();
}

void ScratchDatabase::exec(const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(static_cast<sqlite3*>(host_->nativeHandle()), sql.toUtf8().constData(), nullptr, nullptr, &message)
        != SQLITE_OK) {
        // Copied before sqlite3_free releases the message.
        const std::string text = message ? message : "sqlite error";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

QString ScratchDatabase::scalar(const QString& sql)
{
    std::vector<db::Value> row;
    auto cursor = host_->query(sql, {});
    return cursor->next(row) && !row.empty() ? row.front().toString() : QString();
}
