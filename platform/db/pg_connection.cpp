// The PostgreSQL server's connection (libpq): runs statements of the ERP's dialect through the
// translation of pg_dialect.h, with parameters bound by type, never written into the text, and
// rows read through a server cursor, a batch at a time.
#include <libpq-fe.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimeZone>

#include "platform/db/db_error.h"
#include "platform/db/drivers.h"
#include "platform/db/native_handle.h"
#include "platform/db/oracle_format.h"
#include "platform/db/oracle_lexer.h"
#include "platform/db/pg_dialect.h"
#include "platform/settings_file.h"

namespace db {

namespace {

// Type numbers of the server's built-in types.
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kFloat4 = 700,
    kFloat8 = 701,
    kUnknown = 705,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700,
    kVoid = 2278,
};

constexpr int kFetchRows = 500;
// How long a write transaction waits for another desk's before it gives up.
constexpr char kLockTimeout[] = "SET LOCAL lock_timeout = '10s'";
// Every write transaction of the module takes this lock first: one writer at a time, as on the
// embedded engine, so that a desk's reads inside its transaction see the last desk's commit.
constexpr char kWriterLock[] = "SELECT pg_advisory_xact_lock(4540540)"; // "EST04"

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;
using ConnectionHandle = NativeHandle<PGconn, PQfinish>;

QString field(const PGresult* r, int code)
{
    const char* s = r ? PQresultErrorField(r, code) : nullptr;
    return s ? QString::fromUtf8(s) : QString();
}

// The server's error in the ERP's words where Oracle has a code for it (the error window looks
// messages up by that code), the server's own message after it.
DbError serverError(PGconn* conn, const PGresult* r, const QString& statement)
{
    const QString state = field(r, PG_DIAG_SQLSTATE);
    QString message = field(r, PG_DIAG_MESSAGE_PRIMARY);
    if (message.isEmpty())
        message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    int code = 0;
    if (message.startsWith(QLatin1String("ORA-"))) {
        code = message.mid(4, 5).toInt();
        return DbError(message, code, statement);
    }
    struct Mapping {
        const char* state;
        int code;
        const char* text;
    };
    static const Mapping mappings[] = {
        {"23505", 1, "ORA-00001: unique constraint violated"},
        {"23503", 2292, "ORA-02292: integrity constraint violated"},
        {"23502", 1400, "ORA-01400: cannot insert NULL"},
        {"23514", 2290, "ORA-02290: check constraint violated"},
        {"22012", 1476, "ORA-01476: divisor is equal to zero"},
        {"22003", 1426, "ORA-01426: numeric overflow"},
        {"55P03", 54, "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"},
        {"40P01", 60, "ORA-00060: deadlock detected while waiting for resource"},
        {"40001", 8177, "ORA-08177: can't serialize access for this transaction"},
        {"25006", 16000, "ORA-16000: database open for read-only access"},
        {"42501", 1031, "ORA-01031: insufficient privileges"},
        {"53100", 1653, "ORA-01653: unable to extend table (the server's disk is full)"},
        {"42703", 904, "ORA-00904: invalid identifier"},
        {"42883", 904, "ORA-00904: invalid identifier, no such routine"},
        {"42P01", 942, "ORA-00942: table or view does not exist"},
        {"57014", 1013, "ORA-01013: user requested cancel of current operation"},
        {"57P01", 3113, "ORA-03113: end-of-file on communication channel"},
        {"57P02", 3113, "ORA-03113: end-of-file on communication channel"},
        {"57P03", 3113, "ORA-03113: end-of-file on communication channel"},
    };
    for (const Mapping& m : mappings) {
        if (state == QLatin1String(m.state))
            return DbError(QLatin1String(m.text) + QStringLiteral(" (") + message + QLatin1Char(')'), m.code,
                           statement);
    }
    static const char* const numberTypes[] = {"type numeric", "type integer", "type bigint", "type smallint",
                                              "type double precision"};
    bool numberInput = false;
    for (const char* t : numberTypes)
        numberInput = numberInput || message.contains(QLatin1String(t));
    if (state == QLatin1String("22P02") && numberInput)
        return DbError(QStringLiteral("ORA-01722: invalid number (") + message + QLatin1Char(')'), 1722, statement);
    // The connection itself failed (class 08), or the server closed it without a word.
    if (state.startsWith(QLatin1String("08")) || (state.isEmpty() && PQstatus(conn) == CONNECTION_BAD))
        return DbError(QStringLiteral("ORA-03113: end-of-file on communication channel (") + message + QLatin1Char(')'),
                       3113, statement);
    return DbError(message, code, statement);
}

bool ok(const PGresult* r)
{
    const ExecStatusType s = PQresultStatus(r);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

// ---- waiting for the server ------------------------------------------------------------------

constexpr int kSliceMs = 50;
// How long a cancelled statement may take to end before the connection is given up.
constexpr int kCancelWaitMs = 5000;

// Asks the server to cancel what the connection runs. The request travels on a connection of its
// own, which a stopped server may never answer: it is sent from a short-lived child process (the
// request is safe to send there, as from a signal handler), waited for a short while, then ended.
// A child leaves nothing behind in this process, unlike a thread that could outlive the module.
void requestCancel(PGconn* conn)
{
    PGcancel* cancel = PQgetCancel(conn);
    if (!cancel)
        return;
    const pid_t child = ::fork();
    if (child == 0) {
        char error[256];
        ::_exit(PQcancel(cancel, error, int(sizeof error)) ? 0 : 1);
    }
    PQfreeCancel(cancel);
    if (child < 0) // no process to be had: the statement is given up unasked
        return;
    for (int waited = 0; waited < 2000; waited += 10) {
        if (::waitpid(child, nullptr, WNOHANG) != 0) // ended (or already collected)
            return;
        ::usleep(10'000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

// The sessions that hold the lock the statement running on conn waits for, as "process 4321,
// user korvo, application psql", with the table the lock is on; empty holders when it waits for
// no lock, or when the server cannot tell within a short wait. The statement's connection is
// busy, so the server is asked on a connection of its own, made with the same parameters.
struct LockWait {
    QStringList holders;
    QString table;
};

LockWait lockWait(PGconn* conn)
{
    LockWait wait;
    const int backend = PQbackendPID(conn);
    PQconninfoOption* const info = PQconninfo(conn);
    if (!info || backend <= 0) {
        PQconninfoFree(info);
        return wait;
    }
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    for (const PQconninfoOption* o = info; o->keyword; ++o) {
        if (!o->val || qstrcmp(o->keyword, "connect_timeout") == 0 || qstrcmp(o->keyword, "options") == 0
            || qstrcmp(o->keyword, "application_name") == 0)
            continue;
        keywords.push_back(o->keyword);
        values.push_back(o->val);
    }
    // Bounded as a whole: the question is asked only once the statement's own wait is over.
    for (const auto& [keyword, value] :
         {std::pair{"connect_timeout", "2"}, std::pair{"options", "-c statement_timeout=2000 -c lock_timeout=1000"},
          std::pair{"application_name", "est04 lock probe"}}) {
        keywords.push_back(keyword);
        values.push_back(value);
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    const ConnectionHandle probe = ownedHandle<ConnectionHandle>(PQconnectdbParams(keywords.data(), values.data(), 0));
    PQconninfoFree(info);
    if (!probe || PQstatus(probe.get()) != CONNECTION_OK)
        return wait;
    const QByteArray pid = QByteArray::number(backend);
    const char* const params[] = {pid.constData()};
    const Result r(PQexecParams(probe.get(),
                                "SELECT b.pid, coalesce(a.usename, ''), coalesce(a.application_name, ''), "
                                "       (SELECT format('%I.%I', n.nspname, c.relname) FROM pg_locks l "
                                "          JOIN pg_class c ON c.oid = l.relation "
                                "          JOIN pg_namespace n ON n.oid = c.relnamespace "
                                "         WHERE l.pid = $1::int AND NOT l.granted LIMIT 1) "
                                "  FROM unnest(pg_blocking_pids($1::int)) AS b(pid) "
                                "  LEFT JOIN pg_stat_activity a ON a.pid = b.pid ORDER BY b.pid",
                                1, nullptr, params, nullptr, nullptr, 0));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        return wait;
    for (int row = 0; row < PQntuples(r.get()); ++row) {
        QString holder =
            QCoreApplication::translate("db", "process %1").arg(QString::fromUtf8(PQgetvalue(r.get(), row, 0)));
        if (const QString user = QString::fromUtf8(PQgetvalue(r.get(), row, 1)); !user.isEmpty())
            holder += QCoreApplication::translate("db", ", user %1").arg(user);
        if (const QString application = QString::fromUtf8(PQgetvalue(r.get(), row, 2)); !application.isEmpty())
            holder += QCoreApplication::translate("db", ", application %1").arg(application);
        wait.holders.append(holder);
        if (!PQgetisnull(r.get(), row, 3))
            wait.table = QString::fromUtf8(PQgetvalue(r.get(), row, 3));
    }
    return wait;
}

// Seconds as the messages give them: one decimal.
QString seconds(qint64 milliseconds)
{
    return QString::number(double(milliseconds) / 1000.0, 'f', 1);
}

// The connection's wire: sends a statement, then waits for its results in slices, calling the
// progress handler between them, and never longer than the configured wait. A wait that ends
// without an answer cancels the statement; should the server not even confirm that, the
// connection is given up and every later statement fails at once.
class Wire {
public:
    Wire(PGconn* conn, int waitSeconds) : conn_(conn), waitSeconds_(waitSeconds) {}

    PGconn* conn() const { return conn_; }
    bool broken() const { return broken_; }
    void setProgressHandler(std::function<void()> handler) { progress_ = std::move(handler); }

    // Runs sql (one or more statements of the server) and gives the last result; the first
    // failed one throws.
    Result run(const QByteArray& sql, const QString& shown)
    {
        usable(shown);
        sent_.start();
        if (!PQsendQuery(conn_, sql.constData()))
            throw lost(shown);
        return collect(shown);
    }

    // One statement with its parameters; the result as it is, failed or not.
    Result runParams(const QByteArray& sql, int n, const Oid* types, const char* const* values, const int* lengths,
                     const int* formats, const QString& shown)
    {
        usable(shown);
        sent_.start();
        if (!PQsendQueryParams(conn_, sql.constData(), n, types, values, lengths, formats, 0))
            throw lost(shown);
        return await(shown);
    }

    // Runs sql when the connection still answers and ignores how it ends (for clean-ups).
    void runQuietly(const QByteArray& sql)
    {
        if (broken_ || PQstatus(conn_) != CONNECTION_OK)
            return;
        try {
            run(sql, QString());
        } catch (const std::exception&) { // the error in flight is the one that counts
        }
    }

private:
    void usable(const QString& shown) const
    {
        if (broken_)
            throw DbError(QCoreApplication::translate(
                              "db", "ORA-03114: not connected to the database server (the connection was given "
                                    "up after the server stopped answering)"),
                          3114, shown);
    }

    DbError lost(const QString& shown)
    {
        broken_ = true;
        return DbError(QStringLiteral("ORA-03113: end-of-file on communication channel (%1)")
                           .arg(QString::fromUtf8(PQerrorMessage(conn_)).trimmed()),
                       3113, shown);
    }

    Result collect(const QString& shown)
    {
        Result last;
        Result failed;
        for (;;) {
            Result r = next(shown);
            if (!r)
                break;
            if (!failed && !ok(r.get()))
                failed = std::move(r);
            else
                last = std::move(r);
        }
        if (failed)
            throw serverError(conn_, failed.get(), shown);
        if (!last)
            throw lost(shown);
        return last;
    }

    // The statement's result, with every further result read. A statement can still fail after
    // its own result: a cursor held across commits is filled when the statement's implicit
    // transaction ends, and an error there (a text that is not a number, say) comes as a further
    // result, which is then the one given.
    Result await(const QString& shown)
    {
        Result first = next(shown);
        if (!first)
            throw lost(shown);
        while (Result more = next(shown)) {
            if (ok(first.get()) && !ok(more.get()))
                first = std::move(more);
        }
        return first;
    }

    // The next result, waited for within the deadline; empty at the end of the results.
    Result next(const QString& shown)
    {
        const QDeadlineTimer deadline{std::chrono::seconds(waitSeconds_)};
        while (PQisBusy(conn_)) {
            if (!readSlice(deadline))
                throw lost(shown);
            if (progress_) {
                try {
                    progress_();
                } catch (...) {
                    cancel();
                    throw;
                }
            }
            if (PQisBusy(conn_) && deadline.hasExpired())
                throw gaveUp(shown);
        }
        return Result(PQgetResult(conn_));
    }

    // The statement's wait is over: what it waited for (a lock another session holds, or an
    // answer that never came) is asked before it is cancelled, and said with the time it took.
    DbError gaveUp(const QString& shown)
    {
        const LockWait lock = lockWait(conn_);
        cancel();
        const QString waited = seconds(sent_.elapsed());
        const QString setting =
            QCoreApplication::translate("db", "the wait is set by %1 or by %2 in the configuration file.")
                .arg(QLatin1String(kPostgresWaitVariable), QLatin1String(kPostgresWaitKey));
        if (!lock.holders.isEmpty())
            return DbError(
                QCoreApplication::translate("db",
                                            "ORA-00054: resource busy: the statement waited %1 s for a lock%2 held by "
                                            "another session of the database server (%3), so it was cancelled. Try "
                                            "again once that session has ended its work; %4")
                    .arg(waited,
                         lock.table.isEmpty() ? QString() : QCoreApplication::translate("db", " on %1").arg(lock.table),
                         lock.holders.join(QStringLiteral("; ")), setting),
                54, shown);
        return DbError(
            QCoreApplication::translate("db", "The database server did not answer within %1 s, so the statement was "
                                              "cancelled after %2 s. Check the server and the network; %3")
                .arg(QString::number(waitSeconds_), waited, setting),
            1013, shown);
    }

    // Cancels the running statement and reads what is left of its results; should they not
    // come, the connection is given up.
    void cancel()
    {
        requestCancel(conn_);
        const QDeadlineTimer deadline(kCancelWaitMs);
        for (;;) {
            while (PQisBusy(conn_)) {
                if (!readSlice(deadline) || deadline.hasExpired()) {
                    broken_ = true;
                    return;
                }
            }
            Result r(PQgetResult(conn_));
            if (!r)
                return;
        }
    }

    // Waits one slice (never past the deadline) for the server's bytes and takes what came;
    // false when the connection failed.
    bool readSlice(const QDeadlineTimer& deadline)
    {
        pollfd p{PQsocket(conn_), POLLIN, 0};
        const int rc = ::poll(&p, 1, int(std::min<qint64>(kSliceMs, std::max<qint64>(deadline.remainingTime(), 0))));
        if (rc < 0)
            return errno == EINTR;
        return rc == 0 || PQconsumeInput(conn_);
    }

    PGconn* conn_;
    int waitSeconds_;
    std::function<void()> progress_;
    bool broken_ = false;
    QElapsedTimer sent_; // since the statement was sent
};

// ---- values ----------------------------------------------------------------------------------

QString timestampText(const Value& v)
{
    return v.toDateTime().isoText(DateTime::Precision::Milliseconds);
}

const Param* findParam(const Params& params, const QString& name)
{
    for (const Param& p : params)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// The parameters of one statement, kept alive while it runs.
struct Bound {
    std::vector<QByteArray> data;
    std::vector<Oid> types;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
};

Bound bindAll(const pg::Statement& s, const Params& params, const QString& shownStatement)
{
    Bound b;
    const size_t n = s.params.size();
    b.data.resize(n);
    b.types.resize(n, 0);
    b.values.resize(n, nullptr);
    b.lengths.resize(n, 0);
    b.formats.resize(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const pg::ParamRef& ref = s.params[i];
        if (ref.literal) {
            b.data[i] = ref.value.toUtf8();
            b.values[i] = b.data[i].constData();
            continue;
        }
        const Param* p = findParam(params, ref.name);
        if (!p)
            throw DbError(QStringLiteral("ORA-01008: not all variables bound"), 1008, shownStatement);
        const Value& v = p->value;
        switch (v.type()) {
        case Value::Type::Null: continue;
        case Value::Type::Integer:
        case Value::Type::Float:
            b.data[i] =
                (v.type() == Value::Type::Integer ? QString::number(v.toInteger()) : Value::numberText(v.toDouble()))
                    .toUtf8();
            b.types[i] = ref.typed ? Oid(kNumeric) : 0;
            break;
        case Value::Type::DateTime:
            b.data[i] = timestampText(v).toUtf8();
            b.types[i] = ref.typed ? Oid(kTimestamp) : 0;
            break;
        case Value::Type::Text:
            if (v.toString().isEmpty()) // the ERP's database reads an empty text as NULL
                continue;
            b.data[i] = v.toString().toUtf8();
            break;
        case Value::Type::Blob:
            b.data[i] = v.toBytes();
            b.types[i] = kBytea;
            b.formats[i] = 1;
            b.lengths[i] = int(b.data[i].size());
            break;
        }
        b.values[i] = b.data[i].constData();
    }
    return b;
}

Value number(const char* text, int length)
{
    const QByteArray s = QByteArray::fromRawData(text, length);
    if (!s.contains('.') && !s.contains('e') && !s.contains('E') && !s.contains('N') && !s.contains('I')) {
        bool okInt = false;
        const qlonglong n = s.toLongLong(&okInt);
        if (okInt)
            return Value(std::int64_t(n));
    }
    const double d = s.toDouble();
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
        return Value(std::int64_t(d));
    return Value(d);
}

Value cell(const PGresult* r, int row, int column)
{
    if (PQgetisnull(r, row, column))
        return Value();
    const char* text = PQgetvalue(r, row, column);
    const int length = PQgetlength(r, row, column);
    switch (PQftype(r, column)) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kNumeric:
    case kFloat4:
    case kFloat8: return number(text, length);
    case kBool: return Value(std::int64_t(text[0] == 't' ? 1 : 0));
    case kDate:
    case kTimestamp:
    case kTimestampTz: {
        // The server's ISO text straight into the day number: no time zone lookup per row.
        if (const std::optional<DateTime> t = DateTime::fromIsoText(text, length))
            return Value(*t);
        // Anything else (infinity, a year before Christ or past 9999) as it always was read.
        const QString s = QString::fromLatin1(text, length);
        QDateTime t = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!t.isValid())
            t = QDateTime(QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        double days = DateTime::fromQDateTime(t).days;
        if (s.size() > 20 && s.at(19) == QLatin1Char('.'))
            days += (QStringLiteral("0") + s.mid(19, 7)).toDouble() / 86400.0;
        return Value(DateTime{days});
    }
    case kBytea: {
        size_t size = 0;
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        if (!raw)
            throw DbError(QStringLiteral("Cannot read a binary value"));
        const QByteArray bytes(reinterpret_cast<const char*>(raw), qsizetype(size));
        PQfreemem(raw);
        return Value(bytes);
    }
    case kVoid: return Value();
    default: return Value(QString::fromUtf8(text, length));
    }
}

QString declaredType(Oid type)
{
    switch (type) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kNumeric:
    case kFloat4:
    case kFloat8: return QStringLiteral("NUMBER");
    case kDate:
    case kTimestamp:
    case kTimestampTz: return QStringLiteral("DATE");
    case kBytea: return QStringLiteral("BLOB");
    case kText:
    case kVarchar:
    case kBpchar:
    case kUnknown: return QStringLiteral("VARCHAR2");
    default: return {};
    }
}

std::vector<ColumnInfo> columnsOf(const PGresult* r)
{
    std::vector<ColumnInfo> columns;
    for (int i = 0; i < PQnfields(r); ++i) {
        QString name = QString::fromUtf8(PQfname(r, i));
        // Unquoted names come back in the server's lower case; Oracle writes them upper case.
        if (name == name.toLower())
            name = name.toUpper();
        columns.push_back({name, declaredType(PQftype(r, i))});
    }
    return columns;
}

// Row number `row` of r: its first `columns` cells.
void readRow(const PGresult* r, int row, size_t columns, std::vector<Value>& out)
{
    out.resize(columns);
    for (size_t c = 0; c < columns; ++c)
        out[c] = cell(r, row, int(c));
}

// ---- cursors ---------------------------------------------------------------------------------

// Rows already in memory (a result without a server cursor), or none.
class ResultCursor final : public Cursor {
public:
    explicit ResultCursor(Result r = {}) : r_(std::move(r))
    {
        if (r_ && PQresultStatus(r_.get()) == PGRES_TUPLES_OK)
            columns_ = columnsOf(r_.get());
    }
    const std::vector<ColumnInfo>& columns() const override { return columns_; }
    bool next(std::vector<Value>& row) override
    {
        if (!r_ || columns_.empty() || row_ >= PQntuples(r_.get()))
            return false;
        readRow(r_.get(), row_++, columns_.size(), row);
        return true;
    }

private:
    Result r_;
    std::vector<ColumnInfo> columns_;
    int row_ = 0;
};

// A server cursor read a batch at a time. It holds its rows across commits (WITH HOLD), so the
// connection stays free for other statements while a data set is open.
class ServerCursor final : public Cursor {
public:
    ServerCursor(Wire& wire, QByteArray name, QString statement)
        : wire_(wire), name_(std::move(name)), statement_(std::move(statement))
    {
        fetch();
        columns_ = columnsOf(batch_.get());
    }
    ~ServerCursor() override { close(); }
    const std::vector<ColumnInfo>& columns() const override { return columns_; }
    bool next(std::vector<Value>& row) override
    {
        if (!batch_)
            return false;
        if (row_ >= PQntuples(batch_.get())) {
            if (PQntuples(batch_.get()) < kFetchRows) {
                close();
                return false;
            }
            fetch();
            if (PQntuples(batch_.get()) == 0) {
                close();
                return false;
            }
        }
        readRow(batch_.get(), row_++, columns_.size(), row);
        return true;
    }

private:
    void fetch()
    {
        try {
            batch_ = wire_.run("FETCH " + QByteArray::number(kFetchRows) + " FROM " + name_, statement_);
        } catch (...) {
            close();
            throw;
        }
        if (PQresultStatus(batch_.get()) != PGRES_TUPLES_OK) {
            batch_.reset();
            close();
            throw DbError(QStringLiteral("The server gave no rows for a cursor"), 0, statement_);
        }
        row_ = 0;
    }
    void close()
    {
        if (!open_)
            return;
        open_ = false;
        batch_.reset();
        if (PQtransactionStatus(wire_.conn()) != PQTRANS_INERROR)
            wire_.runQuietly("CLOSE " + name_);
    }

    Wire& wire_;
    QByteArray name_;
    QString statement_;
    std::vector<ColumnInfo> columns_;
    Result batch_;
    int row_ = 0;
    bool open_ = true;
};

// ---- the connection --------------------------------------------------------------------------

class PgConnection final : public Connection {
public:
    PgConnection(ConnectionHandle handle, int waitSeconds)
        : handle_(std::move(handle)), conn_(handle_.get()), wire_(conn_, waitSeconds)
    {}

    QString driverName() const override { return QString::fromLatin1(kPostgresDriver); }
    void* nativeHandle() const override { return conn_; }
    void setProgressHandler(std::function<void()> handler) override { wire_.setProgressHandler(std::move(handler)); }

    // Runs the server's own SQL (several statements allowed).
    void runNative(const QByteArray& sql, const QString& shown) { wire_.run(sql, shown); }

    std::unique_ptr<Cursor> query(const QString& sql, const Params& params) override
    {
        const QString shown = oracle::redact(sql);
        const pg::Translation t = pg::translate(sql);
        if (t.block || t.statements.size() != 1 || isControl(t.statements.front().sql)) {
            runAll(t, params, shown);
            return std::make_unique<ResultCursor>();
        }
        const pg::Statement& s = t.statements.front();
        if (!s.returnsRows)
            return std::make_unique<ResultCursor>(runOne(s, params, shown));
        const QByteArray name = "est04_c" + QByteArray::number(++cursors_);
        pg::Statement declare = s;
        declare.sql =
            QStringLiteral("DECLARE %1 NO SCROLL CURSOR WITH HOLD FOR ").arg(QString::fromLatin1(name)) + s.sql;
        runOne(declare, params, shown);
        return std::make_unique<ServerCursor>(wire_, name, shown);
    }

    int execute(const QString& sql, const Params& params) override
    {
        return runAll(pg::translate(sql), params, oracle::redact(sql));
    }

    void begin() override
    {
        if (inTransaction())
            throw DbError(QStringLiteral("A transaction is already in progress"));
        wire_.run("BEGIN", QStringLiteral("BEGIN"));
        try {
            wire_.run(kLockTimeout, QString::fromLatin1(kLockTimeout));
            wire_.run(kWriterLock, QString::fromLatin1(kWriterLock));
        } catch (const DbError& e) {
            wire_.runQuietly("ROLLBACK");
            if (e.code() == 54)
                throw DbError(QCoreApplication::translate(
                                  "db", "ORA-00054: another desk holds the database for writing; try again "
                                        "in a moment (%1)")
                                  .arg(e.message()),
                              54, e.statement());
            throw;
        }
    }
    void commit() override
    {
        if (inTransaction())
            wire_.run("COMMIT", QStringLiteral("COMMIT"));
    }
    void rollback() override
    {
        if (inTransaction())
            wire_.run("ROLLBACK", QStringLiteral("ROLLBACK"));
    }
    bool inTransaction() const override
    {
        if (wire_.broken()) // the server ends a transaction whose connection is gone
            return false;
        const PGTransactionStatusType s = PQtransactionStatus(conn_);
        return s == PQTRANS_INTRANS || s == PQTRANS_INERROR;
    }

private:
    static bool isControl(const QString& s) { return s == QLatin1String("COMMIT") || s == QLatin1String("ROLLBACK"); }
    void control(const QString& s)
    {
        if (s == QLatin1String("COMMIT"))
            commit();
        else
            rollback();
    }

    Result runOne(const pg::Statement& s, const Params& params, const QString& shown)
    {
        Bound b = bindAll(s, params, shown);
        const QByteArray sql = s.sql.toUtf8();
        auto exec = [&] {
            return wire_.runParams(sql, int(b.values.size()), b.types.data(), b.values.data(), b.lengths.data(),
                                   b.formats.data(), shown);
        };
        Result r = exec();
        // A parameter sent without a type where nothing in the statement gives it one (":t IS
        // NULL") is a text, as an Oracle literal would be.
        if (!ok(r.get()) && field(r.get(), PG_DIAG_SQLSTATE) == QLatin1String("42P18")
            && PQtransactionStatus(conn_) != PQTRANS_INERROR) {
            for (Oid& type : b.types)
                if (type == 0)
                    type = kText;
            r = exec();
        }
        if (!ok(r.get()))
            throw serverError(conn_, r.get(), shown);
        return r;
    }

    static int changed(const PGresult* r)
    {
        const char* n = PQcmdTuples(const_cast<PGresult*>(r));
        return n && *n ? QByteArray(n).toInt() : 0;
    }

    // Runs the statements in order. Those of a block run atomically: a failure undoes what the
    // block did (and only that), as the ERP's database does for an anonymous block.
    int runAll(const pg::Translation& t, const Params& params, const QString& shown)
    {
        if (!t.block && t.statements.size() == 1) {
            const pg::Statement& s = t.statements.front();
            if (isControl(s.sql)) {
                control(s.sql);
                return 0;
            }
            return changed(runOne(s, params, shown).get());
        }
        // Outside a transaction the block is one; inside, a savepoint.
        bool own = !inTransaction();
        wire_.run(own ? "BEGIN" : "SAVEPOINT est04_block", shown);
        int total = 0;
        try {
            for (const pg::Statement& s : t.statements) {
                if (isControl(s.sql)) {
                    if (!own)
                        wire_.run("RELEASE est04_block", shown);
                    control(s.sql);
                    own = true;
                    wire_.run("BEGIN", shown);
                    continue;
                }
                total += changed(runOne(s, params, shown).get());
            }
        } catch (const DbError&) {
            if (own)
                wire_.runQuietly("ROLLBACK");
            else
                wire_.runQuietly("ROLLBACK TO est04_block; RELEASE est04_block");
            throw;
        }
        wire_.run(own ? "COMMIT" : "RELEASE est04_block", shown);
        return total;
    }

    ConnectionHandle handle_;
    PGconn* conn_; // handle_'s, for short
    Wire wire_;
    quint64 cursors_ = 0;
};

void ignoreNotice(void*, const char*)
{}

} // namespace

bool isPostgresServer(const QString& server)
{
    // A key/value string begins with one of libpq's parameters: "host=dbhost user=korvo ...".
    static const QRegularExpression keyValue(
        QStringLiteral("^\\s*(?:host|hostaddr|port|dbname|user|password|passfile|service|sslmode|sslpassword|"
                       "connect_timeout|application_name|options|target_session_attrs)\\s*="));
    return server.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
           || server.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive) || keyValue.match(server).hasMatch();
}

int postgresWaitSeconds()
{
    const auto check = [](const QString& text, const QString& where) {
        bool isNumber = false;
        const int seconds = text.trimmed().toInt(&isNumber);
        if (!isNumber || seconds < 2 || seconds > kPostgresWaitMost)
            throw platform::Error(
                QCoreApplication::translate("db", "%1 must be a whole number of seconds from 2 to %2; it holds \"%3\".")
                    .arg(where)
                    .arg(kPostgresWaitMost)
                    .arg(text));
        return seconds;
    };
    if (qEnvironmentVariableIsSet(kPostgresWaitVariable))
        return check(qEnvironmentVariable(kPostgresWaitVariable), QString::fromLatin1(kPostgresWaitVariable));
    const platform::SettingsFile settings;
    const QString group = QString::fromLatin1(kPostgresWaitKey).section(QLatin1Char('/'), 0, 0);
    const QString key = QString::fromLatin1(kPostgresWaitKey).section(QLatin1Char('/'), 1);
    if (settings.contains(group, key))
        return check(settings.value(group, key),
                     QCoreApplication::translate("db", "%1 in %2")
                         .arg(QString::fromLatin1(kPostgresWaitKey), settings.whereIs(group, key)));
    return kPostgresWaitDefault;
}

void refusePassword(const QString& connection)
{
    bool holds = pg::carriesPassword(connection);
    char* error = nullptr;
    if (PQconninfoOption* options = PQconninfoParse(connection.toUtf8().constData(), &error)) {
        for (const PQconninfoOption* o = options; o->keyword; ++o)
            if ((qstrcmp(o->keyword, "password") == 0 || qstrcmp(o->keyword, "sslpassword") == 0) && o->val)
                holds = true;
        PQconninfoFree(options);
    }
    PQfreemem(error);
    if (holds)
        throw platform::Error(
            QCoreApplication::translate(
                "db", "The connection string %1 holds a password, which every user of this computer could read "
                      "(in the list of processes too); it was not used. Leave the password out of the connection "
                      "string and put it in ~/.pgpass (or the file PGPASSFILE names) or in the environment "
                      "variable PGPASSWORD.")
                .arg(pg::redactConnectionString(connection)));
}

std::unique_ptr<Connection> openPostgres(const QString& connection)
{
    refusePassword(connection);
    const int wait = postgresWaitSeconds();
    // The module's defaults come first: what the connection string sets wins over them.
    const QByteArray waitText = QByteArray::number(wait);
    const QByteArray idle = QByteArray::number(std::min(wait, 30));
    const QByteArray userTimeout = QByteArray::number(qint64(wait) * 1000);
    const QByteArray conninfo = connection.toUtf8();
    const char* const keywords[] = {"connect_timeout",           "keepalives",       "keepalives_idle",
                                    "keepalives_interval",       "keepalives_count", "tcp_user_timeout",
                                    "fallback_application_name", "dbname",           nullptr};
    const char* const values[] = {waitText.constData(),    "1",     idle.constData(),     "10",   "3",
                                  userTimeout.constData(), "est04", conninfo.constData(), nullptr};
    QElapsedTimer connecting;
    connecting.start();
    auto handle = ownedHandle<ConnectionHandle>(PQconnectdbParams(keywords, values, 1));
    PGconn* raw = handle.get();
    if (!raw)
        throw DbError(QCoreApplication::translate("db", "Cannot reach the database server: out of memory"));
    if (PQstatus(raw) != CONNECTION_OK) {
        // libpq's message names the server, never the password; the connection string is shown masked.
        QString message = QString::fromUtf8(PQerrorMessage(raw)).trimmed();
        if (message.contains(QLatin1String("timeout expired")))
            message =
                QCoreApplication::translate("db", "the server did not answer within %1 s (given up after %2 s: %3)")
                    .arg(QString::number(wait), seconds(connecting.elapsed()), message);
        throw DbError(QCoreApplication::translate("db", "Cannot connect to the database server %1: %2")
                          .arg(pg::redactConnectionString(connection), message),
                      12170);
    }
    PQsetNoticeProcessor(raw, ignoreNotice, nullptr);
    auto c = std::make_unique<PgConnection>(std::move(handle), wait);
    // The session speaks the ERP's dialect and reads dates in the desk's time zone, as the
    // module's day numbers do.
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    const QByteArray setup = QByteArray("SET search_path = ") + kPostgresSearchPath
                             + "; SET DateStyle = 'ISO, YMD'; SET client_encoding = 'UTF8'; SET TimeZone = "
                             + (zone.isEmpty() || zone.contains('\'') ? QByteArray("'UTC'") : "'" + zone + "'");
    c->runNative(setup, QStringLiteral("session set-up"));
    return c;
}

std::unique_ptr<Connection> adoptPostgres(void* nativeHandle)
{
    return std::make_unique<PgConnection>(borrowedHandle<ConnectionHandle>(nativeHandle), postgresWaitSeconds());
}

void execPostgresNative(Connection& connection, const QByteArray& sql, const QString& shown)
{
    auto* pg = dynamic_cast<PgConnection*>(&connection);
    if (!pg)
        throw DbError(QStringLiteral("Not a connection to a PostgreSQL server"), 0, shown);
    pg->runNative(sql, shown);
}

} // namespace db
