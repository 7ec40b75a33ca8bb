/*
 * Builds a SQLite file from erpdb/schema.sql in a temporary folder and gives tests access to it.
 * The constructor loads the schema through a raw handle, closes that, then opens the file anew as
 * connection_, on which handle, exec and scalar all work.
 */
#include "test_database.h"

#include <sqlite3.h>

#include <QFile>
#include <QtTest>

#include "platform/db/database.h"

TestDatabase::TestDatabase() : file_(dir_.filePath(QStringLiteral("erp.db")))
{
    QFile schema(qEnvironmentVariable("EST04_SOURCE_DIR") + QStringLiteral("/erpdb/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        qFatal("schema.sql not found; is EST04_SOURCE_DIR set?");
    sqlite3* raw = nullptr;
    sqlite3_open(QFile::encodeName(file_).constData(), &raw);
    char* error = nullptr;
    if (sqlite3_exec(raw, schema.readAll().constData(), nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("schema: %s", error);
    sqlite3_close(raw);
    connection_ = db::openSqlite(file_);
}

sqlite3* TestDatabase::handle() const
{
    return static_cast<sqlite3*>(connection_->nativeHandle());
}

void TestDatabase::exec(const QString& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(handle(), sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QByteArray message = QByteArray("fixture SQL failed: ") + error;
        // The text is copied into message first, as QFAIL returns from exec and nothing after it
        // would run.
        sqlite3_free(error);
        QFAIL(message.constData());
    }
}

QString TestDatabase::scalar(const QString& sql)
{
    auto cursor = connection_->query(sql, {});
    std::vector<db::Value> row;
    return cursor->next(row) ? row.at(0).toString() : QString();
}
