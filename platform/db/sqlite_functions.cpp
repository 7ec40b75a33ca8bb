// The engine functions of the ERP's dialect: Oracle's built-ins the engine lacks or has with other
// rules, the ERP's routines, and the session state they share (per connection).
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include <QCryptographicHash>
#include <QDateTime>

#include "platform/db/dberror.h"
#include "platform/db/oracle_format.h"
#include "platform/db/sqlite_dialect.h"
#include "platform/db/sqlite_error_messages.h"

namespace db::sqlite {

namespace {

// State of one connection's session, shared by all its functions and freed with the connection.
struct Session {
    std::optional<double> company; // PKG_KORVO.SET_EMPRESA / GET_EMPRESA
    QString user = QStringLiteral("KORVO");
    double clockOffsetDays = 0;
    QStringList roles; // enabled by SET ROLE

    double now() const
    {
        const QDateTime t = QDateTime::currentDateTime();
        const QTime time = t.time();
        const QDateTime seconds(t.date(), QTime(time.hour(), time.minute(), time.second()));
        return oracle::dateTimeToDayNumber(seconds) + clockOffsetDays;
    }
};

using SessionPtr = std::shared_ptr<Session>;
using Function = void (*)(sqlite3_context*, int, sqlite3_value**);

Session& session(sqlite3_context* ctx)
{
    return **static_cast<SessionPtr*>(sqlite3_user_data(ctx));
}

void releaseSession(void* p)
{
    std::unique_ptr<SessionPtr> owner(static_cast<SessionPtr*>(p));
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
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(data, sqlite3_value_bytes(v));
}

// Oracle's implicit conversion of a value to text.
QString oracleText(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return oracle::numberText(std::int64_t(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return oracle::numberText(sqlite3_value_double(v));
    case SQLITE_BLOB: {
        const QByteArray bytes(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
        return QString::fromLatin1(bytes.toHex().toUpper());
    }
    case SQLITE_NULL:
        return {};
    default:
        return rawText(v);
    }
}

// Oracle's implicit conversion of a (non-null) value to a number; false, with the error set,
// when it does not read as one.
bool toNumber(sqlite3_context* ctx, sqlite3_value* v, double& out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        out = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT:
        if (const auto n = oracle::parseNumber(rawText(v))) {
            out = *n;
            return true;
        }
        break;
    default:
        break;
    }
    invalidNumber(ctx);
    return false;
}

// A whole number goes back as an integer, so that the engine writes it as Oracle does ("5").
void resultNumber(sqlite3_context* ctx, double v)
{
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9007199254740992.0)
        sqlite3_result_int64(ctx, sqlite3_int64(v));
    else
        sqlite3_result_double(ctx, v);
}

// Oracle has no empty text: it is NULL.
void resultText(sqlite3_context* ctx, const QString& s)
{
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

bool checkArgs(sqlite3_context* ctx, int argc, int min, int max)
{
    if (argc >= min && argc <= max)
        return true;
    fail(ctx, QStringLiteral("ORA-00909: invalid number of arguments"));
    return false;
}

// A whole-number argument (positions, lengths, digits); Oracle truncates fractions.
bool toInteger(sqlite3_context* ctx, sqlite3_value* v, std::int64_t& out)
{
    double d = 0;
    if (!toNumber(ctx, v, d))
        return false;
    d = std::trunc(d);
    out = d > 1e15 ? std::int64_t(1e15) : d < -1e15 ? std::int64_t(-1e15) : std::int64_t(d);
    return true;
}

// --- statements on the function's own connection ------------------------------------------------

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement prepare(sqlite3_context* ctx, const char* sql)
{
    sqlite3* db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        fail(ctx, QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_finalize(raw);
        return nullptr;
    }
    return Statement(raw);
}

// A bind that failed (a text above the engine's length limit...) leaves the parameter NULL, and
// the statement would answer for NULL; so the function fails instead. False with the error set.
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

// Steps once; SQLITE_ROW or SQLITE_DONE, or -1 with the error set.
int step(sqlite3_context* ctx, sqlite3_stmt* s)
{
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        return rc;
    fail(ctx, QString::fromUtf8(sqlite3_errmsg(sqlite3_context_db_handle(ctx))));
    return -1;
}

// Runs a statement without parameters to its end; the function's result is NULL.
void runToEnd(sqlite3_context* ctx, const char* sql)
{
    const Statement s = prepare(ctx, sql);
    if (!s)
        return;
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW)
        rc = step(ctx, s.get());
    if (rc == SQLITE_DONE)
        sqlite3_result_null(ctx);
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
            const bool byDay = QStringList{QStringLiteral("DD"), QStringLiteral("DDD"), QStringLiteral("J")}
                                   .contains(format.trimmed().toUpper());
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

// --- the ERP's routines -------------------------------------------------------------------------

void setEmpresaFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        session(ctx).company.reset();
    } else {
        double code = 0;
        if (!toNumber(ctx, argv[0], code))
            return;
        session(ctx).company = code;
    }
    sqlite3_result_null(ctx);
}

void getEmpresaFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    if (const auto& company = session(ctx).company)
        resultNumber(ctx, *company);
    else
        sqlite3_result_null(ctx);
}

void setNlsParametersFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_null(ctx);
}

// The message of the first known error whose code occurs in the text, then the engine's own
// errors in the ERP's words, else the text itself.
void mensagemErroFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = oracleText(argv[0]);
    const Statement s = prepare(ctx,
                                "SELECT MENSAGEM FROM ERRO_MENSAGEM "
                                "WHERE length(CODIGO) > 0 AND instr(?1, CODIGO) > 0 LIMIT 1");
    if (!s)
        return;
    if (!bindText(ctx, s.get(), 1, text))
        return;
    const int rc = step(ctx, s.get());
    if (rc == SQLITE_ROW)
        sqlite3_result_value(ctx, sqlite3_column_value(s.get(), 0));
    else if (rc == SQLITE_DONE)
        resultText(ctx, engineErrorMessage(text, text));
}

void gravaInconsistenciaFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    runToEnd(ctx,
             "INSERT INTO INCONSISTENCIA_CONTABILIZACAO "
             "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
             "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO FROM INCONSISTENCIA_PENDENTE");
}

void zeraInconsistenciaFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    runToEnd(ctx, "DELETE FROM INCONSISTENCIA_PENDENTE");
}

void permissaoEmpresaFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    double code = 0;
    if (!toNumber(ctx, argv[0], code))
        return;
    const Statement s = prepare(ctx, "SELECT 1 FROM USUARIO_EMPRESA WHERE USUARIO = ?1 AND CODIGO_EMPRESA = ?2 LIMIT 1");
    if (!s)
        return;
    if (!bindText(ctx, s.get(), 1, session(ctx).user) || !bound(ctx, sqlite3_bind_double(s.get(), 2, code)))
        return;
    const int rc = step(ctx, s.get());
    if (rc >= 0)
        sqlite3_result_int(ctx, rc == SQLITE_ROW ? 1 : 0);
}

bool sameHash(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// SET ROLE: the password is checked against the role's salted SHA-256 hash. Error texts name
// the role only, never the password.
void setRoleFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc != 2) {
        fail(ctx, QStringLiteral("ORA-00922: missing or invalid option"));
        return;
    }
    Session& state = session(ctx);
    if (isNull(argv[0])) { // SET ROLE NONE
        state.roles.clear();
        sqlite3_result_null(ctx);
        return;
    }
    const QString role = rawText(argv[0]);
    const Statement s = prepare(ctx, "SELECT SALT, PASSWORD_HASH FROM KORVO_ROLE WHERE ROLE_NAME = ?1");
    if (!s)
        return;
    if (!bindText(ctx, s.get(), 1, role))
        return;
    const int rc = step(ctx, s.get());
    if (rc < 0)
        return;
    if (rc == SQLITE_DONE) {
        fail(ctx, QStringLiteral("ORA-01924: role '%1' not granted or does not exist").arg(role));
        return;
    }
    const QString salt = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
    const QByteArray stored =
        QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1))).trimmed().toLower();
    const QByteArray given =
        isNull(argv[1]) ? QByteArray()
                        : QCryptographicHash::hash((salt + rawText(argv[1])).toUtf8(), QCryptographicHash::Sha256).toHex();
    if (given.isEmpty() || !sameHash(given, stored)) {
        fail(ctx, QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role));
        return;
    }
    state.roles = QStringList{role};
    sqlite3_result_null(ctx);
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

void roleEnabledFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_int(ctx, !isNull(argv[0]) && session(ctx).roles.contains(oracleText(argv[0])) ? 1 : 0);
}

constexpr int kDialectVersion = 1;

void dialectVersionFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_int(ctx, kDialectVersion);
}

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

struct FunctionDef {
    const char* name;
    int args; // -1: any number
    int flags;
    Function function;
};

constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
// Functions with side effects may only run from statements, never from a view, trigger or
// index a database file brings along.
constexpr int kDirect = SQLITE_UTF8 | SQLITE_DIRECTONLY;
constexpr int kPlain = SQLITE_UTF8;

// SYSDATE is deterministic so that the engine reads the clock once per statement, as Oracle does.
const FunctionDef kFunctions[] = {
    {"SYSDATE", 0, kPure, guarded<sysdateFn>},
    {"USER", 0, kPlain, guarded<userFn>},
    {"DECODE", -1, kPure, guarded<decodeFn>},
    {"NVL", 2, kPure, guarded<nvlFn>},
    {"EST04_DECODE_MATCH", -1, kPure, guarded<decodeMatchFn>},
    {"EST04_DECODE_NUMBER", 1, kPure, guarded<decodeNumberFn>},
    // Not deterministic: the engine raises it only where the expression holding it is reached.
    {"EST04_INVALID_NUMBER", 0, kPlain, guarded<invalidNumberFn>},
    {"TRUNC", -1, kPure, guarded<truncFn>},
    {"ORA_ROUND", -1, kPure, guarded<roundFn>},
    {"TO_CHAR", -1, kPure, guarded<toCharFn>},
    {"TO_NUMBER", -1, kPure, guarded<toNumberFn>},
    {"ORA_SUBSTR", -1, kPure, guarded<substrFn>},
    {"ORA_UPPER", 1, kPure, guarded<upperFn>},
    {"ORA_LOWER", 1, kPure, guarded<lowerFn>},
    {"ORA_CONCAT", -1, kPure, guarded<concatFn>},
    {"PKG_KORVO_SET_EMPRESA", 1, kDirect, guarded<setEmpresaFn>},
    {"PKG_KORVO_GET_EMPRESA", 0, kPlain, guarded<getEmpresaFn>},
    {"KORVO_SET_NLS_PARAMETERS", 0, kPlain, guarded<setNlsParametersFn>},
    {"PKG_ERRO_MENSAGEM_ERRO", 1, kPlain, guarded<mensagemErroFn>},
    {"PKG_INCONSISTENCIA_CONTABIL_GRAVA_INCONSISTENCIA", 0, kDirect, guarded<gravaInconsistenciaFn>},
    {"PKG_INCONSISTENCIA_CONTABIL_ZERA_INCONSISTENCIA", 0, kDirect, guarded<zeraInconsistenciaFn>},
    {"KORVO_PERMISSAO_EMPRESA", 1, kPlain, guarded<permissaoEmpresaFn>},
    {"KORVO_SET_ROLE", -1, kDirect, guarded<setRoleFn>},
    {"EST04_SET_SESSION_USER", 1, kDirect, guarded<setSessionUserFn>},
    {"EST04_SET_CLOCK_OFFSET", 1, kDirect, guarded<setClockOffsetFn>},
    {"EST04_ROLE_ENABLED", 1, kPlain, guarded<roleEnabledFn>},
    // Last: its presence tells that the whole set is installed.
    {"EST04_DIALECT_VERSION", 0, kPlain, guarded<dialectVersionFn>},
};

// Stateless functions the translation writes that a connection set up by an earlier build lacks.
const FunctionDef kAddedLater[] = {
    {"EST04_DECODE_MATCH", -1, kPure, guarded<decodeMatchFn>},
    {"EST04_DECODE_NUMBER", 1, kPure, guarded<decodeNumberFn>},
    {"EST04_INVALID_NUMBER", 0, kPlain, guarded<invalidNumberFn>},
};

bool installed(sqlite3* db)
{
    sqlite3_stmt* probe = nullptr;
    const int rc = sqlite3_prepare_v2(db, "SELECT EST04_DIALECT_VERSION()", -1, &probe, nullptr);
    sqlite3_finalize(probe);
    return rc == SQLITE_OK;
}

void check(sqlite3* db, int rc, const char* what)
{
    if (rc != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), rc, QString::fromUtf8(what));
}

} // namespace

void installFunctions(sqlite3* db)
{
    if (installed(db)) {
        // A connection whose functions come from an earlier build lacks those that the
        // translation has written since; they hold no session state, so adding them changes
        // nothing the connection has.
        for (const FunctionDef& f : kAddedLater) {
            const QByteArray probe =
                QByteArrayLiteral("SELECT ") + f.name + (f.args == 0 ? QByteArrayLiteral("()") : QByteArrayLiteral("(NULL)"));
            sqlite3_stmt* stmt = nullptr;
            const int rc = sqlite3_prepare_v2(db, probe.constData(), -1, &stmt, nullptr);
            sqlite3_finalize(stmt);
            if (rc != SQLITE_OK)
                check(db, sqlite3_create_function_v2(db, f.name, f.args, f.flags, nullptr, f.function, nullptr, nullptr, nullptr),
                      f.name);
        }
        return;
    }
    // Oracle: LIKE tells upper from lower case, and "x" is always a name, never a text.
    check(db, sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr),
          "PRAGMA case_sensitive_like = ON");
    check(db, sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr), "SQLITE_DBCONFIG_DQS_DML");

    const auto state = std::make_shared<Session>();
    for (const FunctionDef& f : kFunctions) {
        // Each function holds a share of the session; the engine releases it with the function.
        auto share = std::make_unique<SessionPtr>(state);
        const int rc = sqlite3_create_function_v2(db, f.name, f.args, f.flags, share.release(), f.function, nullptr,
                                                  nullptr, releaseSession);
        check(db, rc, f.name);
    }
}

} // namespace db::sqlite
