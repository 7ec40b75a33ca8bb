#pragma once
// What the embedded engine's functions of the ERP's dialect share: the session state of their
// connection, Oracle's conversions of the engine's values, statements run on the function's own
// connection, and the table entry each function is installed from. Inside a function an error is
// reported to the engine (sqlite3_result_error), never thrown: the helpers that can fail set the
// error and return false (or an empty handle).
#include <cstdint>
#include <new>
#include <optional>

#include <sqlite3.h>

#include <QString>
#include <QStringList>

#include "platform/db/sqlite_handle.h"

namespace db::sqlite {

// State of one connection's session, shared by all its functions and freed with the connection.
struct Session {
    std::optional<double> company; // PKG_KORVO.SET_EMPRESA / GET_EMPRESA
    QString user = QStringLiteral("KORVO");
    double clockOffsetDays = 0;
    QStringList roles; // enabled by SET ROLE

    // The session's clock, to the second, as a day number.
    double now() const;
};

Session& session(sqlite3_context* ctx);

// --- values ---------------------------------------------------------------------------------

void fail(sqlite3_context* ctx, const QString& message);
void invalidNumber(sqlite3_context* ctx);
bool isNull(sqlite3_value* v);
bool isNumeric(sqlite3_value* v);
QString rawText(sqlite3_value* v);
// Oracle's implicit conversion of a value to text.
QString oracleText(sqlite3_value* v);
// Oracle's implicit conversion of a (non-null) value to a number; false, with the error set,
// when it does not read as one.
bool toNumber(sqlite3_context* ctx, sqlite3_value* v, double& out);
// A whole-number argument (positions, lengths, digits); Oracle truncates fractions.
bool toInteger(sqlite3_context* ctx, sqlite3_value* v, std::int64_t& out);
// A whole number goes back as an integer, so that the engine writes it as Oracle does ("5").
void resultNumber(sqlite3_context* ctx, double v);
// Oracle has no empty text: it is NULL.
void resultText(sqlite3_context* ctx, const QString& s);
bool checkArgs(sqlite3_context* ctx, int argc, int min, int max);

// --- statements on the function's own connection ------------------------------------------------

// Empty, with the error set, when the engine refuses the statement.
StatementHandle prepare(sqlite3_context* ctx, const char* sql);
// A bind that failed (a text above the engine's length limit...) leaves the parameter NULL, and
// the statement would answer for NULL; so the function fails instead. False with the error set.
bool bound(sqlite3_context* ctx, int rc);
bool bindText(sqlite3_context* ctx, sqlite3_stmt* s, int index, const QString& text);
// Steps once; SQLITE_ROW or SQLITE_DONE, or -1 with the error set.
int step(sqlite3_context* ctx, sqlite3_stmt* s);
// Runs a statement without parameters to its end; the function's result is NULL.
void runToEnd(sqlite3_context* ctx, const char* sql);

// --- installing ---------------------------------------------------------------------------------

using Function = void (*)(sqlite3_context*, int, sqlite3_value**);

// C callbacks must not let an exception through the engine's frames.
template <Function F>
void guarded(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    try {
        F(ctx, argc, argv);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(ctx, "internal error in an engine function", -1);
    }
}

struct EngineFunction {
    const char* name;
    int args; // -1: any number
    int flags;
    Function function;
    // Stateless, and written by the translation since the first builds: added to a connection
    // whose functions an earlier build installed.
    bool addedLater = false;
};

inline constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
// Functions with side effects may only run from statements, never from a view, trigger or
// index a database file brings along.
inline constexpr int kDirect = SQLITE_UTF8 | SQLITE_DIRECTONLY;
inline constexpr int kPlain = SQLITE_UTF8;

} // namespace db::sqlite
