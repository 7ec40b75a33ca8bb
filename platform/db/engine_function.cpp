/*
 * Helpers for SQL functions that run inside SQLite: they read arguments by Oracle's rules, set
 * results and run statements on the calling connection. A helper that fails puts the error on the
 * context itself and reports it through its return value, so the calling function only has to
 * stop. Statements go through prepare, the bind helpers and step, in that order.
 */
#include "platform/db/engine_function.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QDateTime>

#include "platform/db/oracle_format.h"

namespace db::sqlite {

// Rebuilding the time from whole seconds drops the milliseconds, as an Oracle DATE has none:
// 10:15:30.750 counts as 10:15:30. The offset is in days, so 0.5 moves the clock twelve hours
// ahead.
double Session::now() const
{
    const QDateTime t = QDateTime::currentDateTime();
    const QTime time = t.time();
    const QDateTime seconds(t.date(), QTime(time.hour(), time.minute(), time.second()));
    return oracle::dateTimeToDayNumber(seconds) + clockOffsetDays;
}

// The cast is unchecked: a function that calls this must be registered with a pointer to a
// shared_ptr<Session> as its user data.
Session& session(sqlite3_context* ctx)
{
    return **static_cast<std::shared_ptr<Session>*>(sqlite3_user_data(ctx));
}

// --- values ---------------------------------------------------------------------------------

void fail(sqlite3_context* ctx, const QString& message)
{
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

void invalidNumber(sqlite3_context* ctx)
{
    fail(ctx, QStringLiteral("ORA-01722: invalid number"));
}

bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

bool isNumeric(sqlite3_value* v)
{
    const int type = sqlite3_value_type(v);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

QString rawText(sqlite3_value* v)
{
    // The text is fetched before the byte count because the conversion to UTF-8 can change the
    // length.
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(data, sqlite3_value_bytes(v));
}

QString oracleText(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return oracle::numberText(std::int64_t(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return oracle::numberText(sqlite3_value_double(v));
    // A blob reads as upper-case hex, two digits a byte: the bytes 10 and 255 give 0AFF.
    case SQLITE_BLOB: {
        const QByteArray bytes(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
        return QString::fromLatin1(bytes.toHex().toUpper());
    }
    case SQLITE_NULL: return {};
    default: return rawText(v);
    }
}

// NULL and blobs end in the error as unreadable text does, so a function that accepts NULL has to
// test isNull first. On failure out is left unchanged.
bool toNumber(sqlite3_context* ctx, sqlite3_value* v, double& out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: out = sqlite3_value_double(v); return true;
    case SQLITE_TEXT:
        if (const auto n = oracle::parseNumber(rawText(v))) {
            out = *n;
            return true;
        }
        break;
    default: break;
    }
    invalidNumber(ctx);
    return false;
}

void resultNumber(sqlite3_context* ctx, double v)
{
    // Below this bound a double holds whole numbers exactly and the cast fits 64 bits. So 3.0 is
    // returned as the integer 3, while 2.5 stays a double.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9007199254740992.0)
        sqlite3_result_int64(ctx, sqlite3_int64(v));
    else
        sqlite3_result_double(ctx, v);
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    // Oracle treats empty text as NULL.
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray utf8 = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which are gone once this function returns.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

bool checkArgs(sqlite3_context* ctx, int argc, int min, int max)
{
    if (argc >= min && argc <= max)
        return true;
    fail(ctx, QStringLiteral("ORA-00909: invalid number of arguments"));
    return false;
}

bool toInteger(sqlite3_context* ctx, sqlite3_value* v, std::int64_t& out)
{
    double d = 0;
    if (!toNumber(ctx, v, d))
        return false;
    d = std::trunc(d);
    // Limits the value before the cast, since converting a double outside the 64-bit range is
    // undefined. 2.9 gives 2, -2.9 gives -2 and 1e20 gives 1e15.
    out = d > 1e15 ? std::int64_t(1e15) : d < -1e15 ? std::int64_t(-1e15) : std::int64_t(d);
    return true;
}

// --- statements on the function's own connection ------------------------------------------------

StatementHandle prepare(sqlite3_context* ctx, const char* sql)
{
    sqlite3* db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt* raw = nullptr;
    // With no tail pointer passed, only the first statement in sql is compiled.
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        fail(ctx, QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_finalize(raw);
        return nullptr;
    }
    return StatementHandle(raw);
}

bool bound(sqlite3_context* ctx, int rc)
{
    if (rc == SQLITE_OK)
        return true;
    fail(ctx, QString::fromUtf8(sqlite3_errstr(rc)));
    return false;
}

bool bindText(sqlite3_context* ctx, sqlite3_stmt* s, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return bound(ctx, sqlite3_bind_text(s, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
}

int step(sqlite3_context* ctx, sqlite3_stmt* s)
{
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        return rc;
    fail(ctx, QString::fromUtf8(sqlite3_errmsg(sqlite3_context_db_handle(ctx))));
    // Matches neither SQLITE_ROW nor SQLITE_DONE, so a loop that waits for rows ends.
    return -1;
}

void runToEnd(sqlite3_context* ctx, const char* sql)
{
    const StatementHandle s = prepare(ctx, sql);
    if (!s)
        return;
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW)
        rc = step(ctx, s.get());
    // After a failed step the error already on the context stays the outcome.
    if (rc == SQLITE_DONE)
        sqlite3_result_null(ctx);
}

} // namespace db::sqlite
