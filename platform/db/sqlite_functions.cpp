// The engine functions of the ERP's dialect: Oracle's built-ins the engine lacks or has with other
// rules, the module's session controls, and the ERP's routines (erp_routines.h), sharing one
// session per connection.
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "platform/db/engine_function.h"
#include "platform/db/erp_routines.h"
#include "platform/db/oracle_format.h"
#include "platform/db/sqlite_dialect.h"

namespace db::sqlite {

namespace {

using SessionPtr = std::shared_ptr<Session>;

void releaseSession(void* p)
{
    std::unique_ptr<SessionPtr> owner(static_cast<SessionPtr*>(p));
}

// --- Oracle built-ins ---------------------------------------------------------------------------

void sysdateFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_double(ctx, session(ctx).now());
}

void userFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, session(ctx).user);
}

enum class CompareAs { Number, Text, Value };

// DECODE's equality: NULL matches NULL; otherwise both sides in the type of the first search.
std::optional<bool> decodeMatches(sqlite3_context* ctx, sqlite3_value* a, sqlite3_value* b, CompareAs how)
{
    if (isNull(a) || isNull(b))
        return isNull(a) && isNull(b);
    if (how == CompareAs::Value && !(isNumeric(a) && isNumeric(b)))
        how = CompareAs::Text;
    if (how == CompareAs::Text)
        return oracleText(a) == oracleText(b);
    if (sqlite3_value_type(a) == SQLITE_INTEGER && sqlite3_value_type(b) == SQLITE_INTEGER)
        return sqlite3_value_int64(a) == sqlite3_value_int64(b);
    double x = 0, y = 0;
    if (!toNumber(ctx, a, x) || !toNumber(ctx, b, y))
        return std::nullopt;
    return x == y;
}

// DECODE compares as its first search value reads: as numbers, as texts, or as they are.
CompareAs compareAsFirstSearch(sqlite3_value* firstSearch)
{
    const int type = sqlite3_value_type(firstSearch);
    return (type == SQLITE_INTEGER || type == SQLITE_FLOAT) ? CompareAs::Number
           : type == SQLITE_TEXT                            ? CompareAs::Text
                                                            : CompareAs::Value;
}

void decodeFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc < 3) {
        fail(ctx, QStringLiteral("ORA-00938: not enough arguments for function"));
        return;
    }
    const CompareAs how = compareAsFirstSearch(argv[1]);
    sqlite3_value* chosen = nullptr;
    int k = 1;
    for (; k + 1 < argc; k += 2) {
        const auto m = decodeMatches(ctx, argv[0], argv[k], how);
        if (!m)
            return;
        if (*m) {
            chosen = argv[k + 1];
            break;
        }
    }
    if (!chosen && k < argc)
        chosen = argv[argc - 1]; // the default
    if (!chosen || isNull(chosen)) {
        sqlite3_result_null(ctx);
        return;
    }
    // The result takes the type of the first result.
    sqlite3_value* firstResult = argv[2];
    if (isNumeric(firstResult) && !isNumeric(chosen)) {
        double d = 0;
        if (toNumber(ctx, chosen, d))
            resultNumber(ctx, d);
    } else if (sqlite3_value_type(firstResult) == SQLITE_TEXT && sqlite3_value_type(chosen) != SQLITE_TEXT) {
        resultText(ctx, oracleText(chosen));
    } else {
        sqlite3_result_value(ctx, chosen);
    }
}

// DECODE's equality without touching the function's result: 1 or 0, -1 when a side that must be
// compared as a number does not read as one.
int decodeCompare(sqlite3_value* a, sqlite3_value* b, CompareAs how)
{
    if (isNull(a) || isNull(b))
        return isNull(a) && isNull(b) ? 1 : 0;
    if (how == CompareAs::Value && !(isNumeric(a) && isNumeric(b)))
        how = CompareAs::Text;
    if (how == CompareAs::Text)
        return oracleText(a) == oracleText(b) ? 1 : 0;
    if (sqlite3_value_type(a) == SQLITE_INTEGER && sqlite3_value_type(b) == SQLITE_INTEGER)
        return sqlite3_value_int64(a) == sqlite3_value_int64(b) ? 1 : 0;
    auto number = [](sqlite3_value* v) -> std::optional<double> {
        if (isNumeric(v))
            return sqlite3_value_double(v);
        if (sqlite3_value_type(v) == SQLITE_TEXT)
            return oracle::parseNumber(rawText(v));
        return std::nullopt;
    };
    const auto x = number(a);
    const auto y = x ? number(b) : std::nullopt;
    if (!x || !y)
        return -1;
    return *x == *y ? 1 : 0;
}

// The position (from 1) of the first search that DECODE's first argument matches, 0 for none,
// -1 when a comparison fails as DECODE's would (ORA-01722). The translation writes DECODE of a
// constant as a CASE on this position, so the engine makes the match once per statement.
void decodeMatchFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc < 2) {
        fail(ctx, QStringLiteral("ORA-00938: not enough arguments for function"));
        return;
    }
    const CompareAs how = compareAsFirstSearch(argv[1]);
    for (int k = 1; k < argc; ++k) {
        const int m = decodeCompare(argv[0], argv[k], how);
        if (m != 0) {
            sqlite3_result_int(ctx, m < 0 ? -1 : k);
            return;
        }
    }
    sqlite3_result_int(ctx, 0);
}

// A DECODE result converted to a number because the first result is one.
void decodeNumberFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNumeric(argv[0])) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    double d = 0;
    if (toNumber(ctx, argv[0], d))
        resultNumber(ctx, d);
}

void invalidNumberFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    invalidNumber(ctx);
}

void nvlFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[1] : argv[0]);
}

// TRUNC and ROUND: on numbers with optional digits, or on dates with a format.
void truncOrRound(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool round)
{
    if (!checkArgs(ctx, argc, 1, 2))
        return;
    if (argc == 1 && !round && sqlite3_value_type(argv[0]) == SQLITE_FLOAT) {
        // The day of a date and most whole-number cuts: when the number is not within a thousandth
        // below the next whole one, the 15 digits of the cut agree with the binary value.
        const double v = sqlite3_value_double(argv[0]);
        const double whole = std::trunc(v);
        if (std::fabs(v) < 1e11 && std::fabs(v - whole) < 0.999) {
            resultNumber(ctx, whole == 0 ? 0.0 : whole);
            return;
        }
    }
    if (isNull(argv[0]) || (argc == 2 && isNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    double x = 0;
    if (!toNumber(ctx, argv[0], x))
        return;
    std::int64_t digits = 0;
    if (argc == 2) {
        if (sqlite3_value_type(argv[1]) == SQLITE_TEXT && !oracle::parseNumber(rawText(argv[1]))) {
            const QString format = rawText(argv[1]);
            // Rounding a date to its day moves noon and later to the next day.
            const bool byDay = QStringList{QStringLiteral("DD"), QStringLiteral("DDD"), QStringLiteral("J")}.contains(
                format.trimmed().toUpper());
            if (round && !byDay) {
                fail(ctx, QStringLiteral("ORA-01821: date format not recognized"));
                return;
            }
            const auto d = oracle::truncDate(round ? x + 0.5 : x, format);
            if (!d) {
                fail(ctx, QStringLiteral("ORA-01821: date format not recognized"));
                return;
            }
            resultNumber(ctx, *d);
            return;
        }
        if (!toInteger(ctx, argv[1], digits))
            return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && digits >= 0) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const int places = int(std::clamp<std::int64_t>(digits, -400, 400));
    resultNumber(ctx, round ? oracle::roundDecimal(x, places) : oracle::truncDecimal(x, places));
}

void truncFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    truncOrRound(ctx, argc, argv, false);
}

void roundFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    truncOrRound(ctx, argc, argv, true);
}

void toCharFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (!checkArgs(ctx, argc, 1, 3))
        return;
    if (isNull(argv[0]) || (argc >= 2 && isNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc == 1) {
        resultText(ctx, oracleText(argv[0]));
        return;
    }
    double x = 0;
    if (!toNumber(ctx, argv[0], x))
        return;
    const QString format = rawText(argv[1]);
    if (oracle::isDateFormat(format)) {
        if (const auto s = oracle::formatDate(x, format))
            resultText(ctx, *s);
        else
            fail(ctx, QStringLiteral("ORA-01821: date format not recognized"));
        return;
    }
    if (const auto s = oracle::formatNumber(x, format))
        resultText(ctx, *s);
    else
        fail(ctx, QStringLiteral("ORA-01481: invalid number format model"));
}

void toNumberFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (!checkArgs(ctx, argc, 1, 3))
        return;
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    if (isNumeric(argv[0])) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    QString text = rawText(argv[0]);
    if (argc >= 2 && !isNull(argv[1])) {
        // A format model with group separators lets them appear in the text.
        const QString format = rawText(argv[1]).toUpper();
        if (format.contains(QLatin1Char(',')) || format.contains(QLatin1Char('G')))
            text.remove(QLatin1Char(','));
    }
    if (const auto n = oracle::parseNumber(text))
        resultNumber(ctx, *n);
    else
        invalidNumber(ctx);
}

void substrFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (!checkArgs(ctx, argc, 2, 3))
        return;
    for (int k = 0; k < argc; ++k) {
        if (isNull(argv[k])) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    std::int64_t position = 0;
    std::int64_t length = -1;
    if (!toInteger(ctx, argv[1], position) || (argc == 3 && !toInteger(ctx, argv[2], length)))
        return;
    const QList<uint> chars = oracleText(argv[0]).toUcs4();
    const auto n = std::int64_t(chars.size());
    // Position 0 counts as 1; a negative one counts from the end.
    const std::int64_t start = position > 0 ? position - 1 : position == 0 ? 0 : n + position;
    if (start < 0 || start >= n || (argc == 3 && length < 1)) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::int64_t count = argc == 3 ? std::min(length, n - start) : n - start;
    const QList<uint> part = chars.mid(qsizetype(start), qsizetype(count));
    resultText(ctx, QString::fromUcs4(reinterpret_cast<const char32_t*>(part.constData()), part.size()));
}

void upperFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        sqlite3_result_null(ctx);
    else
        resultText(ctx, oracleText(argv[0]).toUpper());
}

void lowerFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        sqlite3_result_null(ctx);
    else
        resultText(ctx, oracleText(argv[0]).toLower());
}

// a || b || c: NULL operands count as empty text, numbers are written as Oracle writes them.
void concatFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    QString s;
    for (int k = 0; k < argc; ++k)
        s += oracleText(argv[k]);
    resultText(ctx, s);
}

// --- the module's own session controls ---------------------------------------------------------

void setSessionUserFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    session(ctx).user = isNull(argv[0]) ? QStringLiteral("KORVO") : oracleText(argv[0]);
    sqlite3_result_null(ctx);
}

void setClockOffsetFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    double days = 0;
    if (!isNull(argv[0]) && !toNumber(ctx, argv[0], days))
        return;
    session(ctx).clockOffsetDays = days;
    sqlite3_result_null(ctx);
}

constexpr int kDialectVersion = 1;

void dialectVersionFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_int(ctx, kDialectVersion);
}

// SYSDATE is deterministic so that the engine reads the clock once per statement, as Oracle does.
const EngineFunction kBuiltins[] = {
    {"SYSDATE", 0, kPure, guarded<sysdateFn>},
    {"USER", 0, kPlain, guarded<userFn>},
    {"DECODE", -1, kPure, guarded<decodeFn>},
    {"NVL", 2, kPure, guarded<nvlFn>},
    {"EST04_DECODE_MATCH", -1, kPure, guarded<decodeMatchFn>, true},
    {"EST04_DECODE_NUMBER", 1, kPure, guarded<decodeNumberFn>, true},
    // Not deterministic: the engine raises it only where the expression holding it is reached.
    {"EST04_INVALID_NUMBER", 0, kPlain, guarded<invalidNumberFn>, true},
    {"TRUNC", -1, kPure, guarded<truncFn>},
    {"ORA_ROUND", -1, kPure, guarded<roundFn>},
    {"TO_CHAR", -1, kPure, guarded<toCharFn>},
    {"TO_NUMBER", -1, kPure, guarded<toNumberFn>},
    {"ORA_SUBSTR", -1, kPure, guarded<substrFn>},
    {"ORA_UPPER", 1, kPure, guarded<upperFn>},
    {"ORA_LOWER", 1, kPure, guarded<lowerFn>},
    {"ORA_CONCAT", -1, kPure, guarded<concatFn>},
};

const EngineFunction kSessionControls[] = {
    {"EST04_SET_SESSION_USER", 1, kDirect, guarded<setSessionUserFn>},
    {"EST04_SET_CLOCK_OFFSET", 1, kDirect, guarded<setClockOffsetFn>},
};

// Last: its presence tells that the whole set is installed.
const EngineFunction kVersion{"EST04_DIALECT_VERSION", 0, kPlain, guarded<dialectVersionFn>};

bool installed(sqlite3* db)
{
    sqlite3_stmt* probe = nullptr;
    const int rc = sqlite3_prepare_v2(db, "SELECT EST04_DIALECT_VERSION()", -1, &probe, nullptr);
    StatementHandle owner(probe);
    return rc == SQLITE_OK;
}

// Stateless functions the translation writes that a connection set up by an earlier build lacks.
// They hold no session state, so adding them changes nothing the connection has.
void addLaterFunctions(sqlite3* db)
{
    for (const EngineFunction& f : kBuiltins) {
        if (!f.addedLater)
            continue;
        const QByteArray probe = QByteArrayLiteral("SELECT ") + f.name
                                 + (f.args == 0 ? QByteArrayLiteral("()") : QByteArrayLiteral("(NULL)"));
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v2(db, probe.constData(), -1, &stmt, nullptr);
        StatementHandle owner(stmt);
        if (rc != SQLITE_OK)
            check(
                db,
                sqlite3_create_function_v2(db, f.name, f.args, f.flags, nullptr, f.function, nullptr, nullptr, nullptr),
                QString::fromUtf8(f.name));
    }
}

} // namespace

void installFunctions(sqlite3* db)
{
    if (installed(db)) {
        // A connection whose functions come from an earlier build lacks those that the
        // translation has written since.
        addLaterFunctions(db);
        return;
    }
    // Oracle: LIKE tells upper from lower case, and "x" is always a name, never a text.
    exec(db, "PRAGMA case_sensitive_like = ON");
    check(db, sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr), QStringLiteral("SQLITE_DBCONFIG_DQS_DML"));

    const auto state = std::make_shared<Session>();
    const auto install = [&](const EngineFunction& f) {
        // Each function holds a share of the session; the engine releases it with the function.
        auto share = std::make_unique<SessionPtr>(state);
        const int rc = sqlite3_create_function_v2(db, f.name, f.args, f.flags, share.release(), f.function, nullptr,
                                                  nullptr, releaseSession);
        check(db, rc, QString::fromUtf8(f.name));
    };
    for (const EngineFunction& f : kBuiltins)
        install(f);
    for (const EngineFunction& f : erpRoutines())
        install(f);
    for (const EngineFunction& f : kSessionControls)
        install(f);
    install(kVersion);
}

} // namespace db::sqlite
