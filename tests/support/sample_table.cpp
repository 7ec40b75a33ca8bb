#include "sample_table.h"

#include <sqlite3.h>

#include <stdexcept>

SampleTable::SampleTable(int rows)
{
    const QString file = dir_.filePath(QStringLiteral("sample.db"));
    sqlite3* raw = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &raw) != SQLITE_OK)
        throw std::runtime_error("cannot create the sample database");
    sqlite3_close(raw);
    host_ = db::openSqlite(file);
    exec(QStringLiteral("CREATE TABLE T (ID NUMBER, NAME VARCHAR2(20), PRICE NUMBER)"));
    exec(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
                        "INSERT INTO T SELECT i, 'n' || substr('000' || (%1 + 1 - i), -4), i * 0.5 FROM c")
             .arg(rows));
    database_ = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    database_->adopt(QStringLiteral("Default"), QStringLiteral("SQLITE"), host_->nativeHandle());
}

SampleTable::~SampleTable()
{
    database_.reset();
    host_.reset();
}

void SampleTable::exec(const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(static_cast<sqlite3*>(host_->nativeHandle()), sql.toUtf8().constData(), nullptr, nullptr,
                     &message) != SQLITE_OK) {
        const std::string text = message ? message : "sqlite error";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

QString SampleTable::scalar(const QString& sql)
{
    std::vector<db::Value> row;
    auto cursor = host_->query(sql, {});
    return cursor->next(row) && !row.empty() ? row.front().toString() : QString();
}
