/*
 * Hashes a file, or reads one text value over a read-only SQLite connection that lives only as
 * long as the call.
 */
#include "file_probes.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QFile>

QByteArray sha256Of(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QString firstValue(const QString& file, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    QString value;
    // A statement that fails to prepare or yields no row leaves value empty, and finalizing a null
    // statement does nothing.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

QString firstValue(const QString& file, const QString& sql)
{
    return firstValue(file, sql.toUtf8().constData());
}
