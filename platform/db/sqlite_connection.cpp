// The embedded engine's connection: runs statements of the ERP's dialect through the translation
// of sqlite_dialect.h.
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <optional>
#include <unordered_map>

#include "platform/db/database.h"

#include "platform/db/db_error.h"
#include "platform/file_name.h"
#include "platform/db/oracle_lexer.h"
#include "platform/db/sqlite_dialect.h"
#include "platform/db/sqlite_handle.h"
#include "platform/db/transaction.h"
#include <QCoreApplication>

namespace db {

namespace {

using sqlite::check;
using Statement = sqlite::StatementHandle;

const Param* findParam(const Params& params, QStringView name)
{
    for (const Param& p : params)
        if (QStringView(p.name).compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

void bindValue(sqlite3* db, sqlite3_stmt* stmt, int index, const Value& v, const QString& sql)
{
    int rc = SQLITE_OK;
    switch (v.type()) {
    case Value::Type::Null: rc = sqlite3_bind_null(stmt, index); break;
    case Value::Type::Integer: rc = sqlite3_bind_int64(stmt, index, v.toInteger()); break;
    case Value::Type::Float: {
        // A whole number binds as an integer, so that it compares with text codes as the ERP's
        // database does ('10' = 10, where the engine would compare with '10.0').
        const double d = v.toDouble();
        if (std::trunc(d) == d && std::fabs(d) < 9.0e15)
            rc = sqlite3_bind_int64(stmt, index, std::int64_t(d));
        else
            rc = sqlite3_bind_double(stmt, index, d);
        break;
    }
    case Value::Type::DateTime: rc = sqlite3_bind_double(stmt, index, v.toDouble()); break;
    case Value::Type::Text: {
        const QString s = v.toString();
        if (s.isEmpty()) { // the ERP's database reads an empty text as NULL
            rc = sqlite3_bind_null(stmt, index);
        } else {
            const QByteArray utf8 = s.toUtf8();
            rc = sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        break;
    }
    case Value::Type::Blob: {
        const QByteArray bytes = v.toBytes();
        rc = sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    check(db, rc, sql);
}

// True when text holds nothing but blanks and comments.
bool onlyBlanks(const char* text, const char* end)
{
    const char* p = text;
    while (p < end) {
        if (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') {
            ++p;
        } else if (p + 1 < end && p[0] == '-' && p[1] == '-') {
            while (p < end && *p != '\n')
                ++p;
        } else if (p + 1 < end && p[0] == '/' && p[1] == '*') {
            p += 2;
            while (p + 1 < end && !(p[0] == '*' && p[1] == '/'))
                ++p;
            p = p + 1 < end ? p + 2 : end;
        } else {
            return false;
        }
    }
    return true;
}

Statement prepare(sqlite3* db, const QString& sql, const Params& params)
{
    // The engine reads a statement up to its first NUL character: the rest would be dropped.
    if (sql.contains(QChar(u'\0')))
        throw DbError(QStringLiteral("ORA-00911: invalid character (a NUL character in the statement)"), 911, sql);
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &raw, &tail);
    Statement stmt(raw);
    check(db, rc, sql);
    // The engine prepares the first statement only; whatever follows it would be dropped without
    // a word. The ERP's database refuses such a text, and so does this one.
    if (tail && !onlyBlanks(tail, utf8.constData() + utf8.size()))
        throw DbError(QStringLiteral("ORA-00933: SQL command not properly ended (the text holds more than one "
                                     "statement)"),
                      933, sql);
    if (!stmt)
        return stmt; // only blanks or comments
    const int count = sqlite3_bind_parameter_count(stmt.get());
    for (int i = 1; i <= count; ++i) {
        const char* name = sqlite3_bind_parameter_name(stmt.get(), i);
        if (!name)
            throw DbError(QStringLiteral("ORA-01008: not all variables bound"), 1008, sql);
        const QString bare = QString::fromUtf8(name + 1); // without the ':'
        const Param* p = findParam(params, bare);
        if (!p)
            throw DbError(QStringLiteral("ORA-01008: not all variables bound"), 1008, sql);
        bindValue(db, stmt.get(), i, p->value, sql);
    }
    return stmt;
}

Value columnValue(sqlite3_stmt* stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: return Value(std::int64_t(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
        return Value(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                       sqlite3_column_bytes(stmt, i)));
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        return Value(QByteArray(data, sqlite3_column_bytes(stmt, i)));
    }
    default: return Value();
    }
}

class SqliteCursor final : public Cursor {
public:
    SqliteCursor(sqlite3* db, Statement stmt, QString sql) : db_(db), stmt_(std::move(stmt)), sql_(std::move(sql))
    {
        if (!stmt_)
            return;
        const int n = sqlite3_column_count(stmt_.get());
        for (int i = 0; i < n; ++i) {
            const char* decl = sqlite3_column_decltype(stmt_.get(), i);
            columns_.push_back({QString::fromUtf8(sqlite3_column_name(stmt_.get(), i)),
                                decl ? QString::fromUtf8(decl).toUpper() : QString()});
        }
    }
    const std::vector<ColumnInfo>& columns() const override { return columns_; }
    bool next(std::vector<Value>& row) override
    {
        if (!stmt_)
            return false;
        const int rc = sqlite3_step(stmt_.get());
        if (rc == SQLITE_DONE) {
            stmt_.reset();
            return false;
        }
        if (rc != SQLITE_ROW) {
            const DbError error = sqlite::inFile(sqlite::engineError(db_, rc, sql_), db_);
            stmt_.reset();
            throw error;
        }
        row.resize(columns_.size());
        for (size_t i = 0; i < columns_.size(); ++i)
            row[i] = columnValue(stmt_.get(), int(i));
        return true;
    }

private:
    sqlite3* db_;
    Statement stmt_;
    QString sql_;
    std::vector<ColumnInfo> columns_;
};

// Runs one engine statement to its end.
int runToEnd(sqlite3* db, const QString& sql, const Params& params)
{
    Statement stmt = prepare(db, sql, params);
    if (!stmt)
        return 0;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {}
    check(db, rc, sql);
    return sqlite3_changes(db);
}

class SqliteConnection final : public Connection {
public:
    explicit SqliteConnection(sqlite::ConnectionHandle handle) : handle_(std::move(handle)), db_(handle_.get())
    {
        sqlite::installFunctions(db_);
        // The session rows belong to this connection alone: a table of the connection's own
        // temporary schema, which the engine finds before the file's table of the same name.
        // Host and module share the connection and so the rows; other desks never see them.
        sqlite::exec(db_, "CREATE TEMP TABLE IF NOT EXISTS KORVO_SESSION (NAME VARCHAR2(100) NOT NULL, "
                          "C_VALUE VARCHAR2(4000), N_VALUE NUMBER)");
    }
    ~SqliteConnection() override
    {
        if (progress_) // a borrowed handle outlives this object
            sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    }

    QString driverName() const override { return QStringLiteral("SQLITE"); }
    void* nativeHandle() const override { return db_; }

    void setProgressHandler(std::function<void()> handler) override
    {
        progress_ = std::move(handler);
        if (progress_)
            sqlite3_progress_handler(db_, kProgressSteps, &SqliteConnection::onProgress, this);
        else
            sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    }

    std::unique_ptr<Cursor> query(const QString& sql, const Params& params) override
    {
        try {
            return run(sql, params);
        } catch (const DbError& e) {
            throw sqlite::inFile(DbError(e.message(), e.code(), oracle::redact(sql)), db_);
        }
    }

    int execute(const QString& sql, const Params& params) override
    {
        try {
            const sqlite::Translation t = translated(sql);
            return runAll(t, params);
        } catch (const DbError& e) {
            throw sqlite::inFile(DbError(e.message(), e.code(), oracle::redact(sql)), db_);
        }
    }

    void begin() override { exec("BEGIN"); }
    // A write transaction takes the file's write lock at once, so that its reads see the last
    // desk's commit and two desks never wait on each other's locks.
    // Another desk or program that holds the lock beyond the wait: the file named and what to do
    // (sqlite::inFile).
    void beginWrite() override { exec("BEGIN IMMEDIATE"); }
    void savepoint(const QString& name) override { exec(("SAVEPOINT " + name.toUtf8()).constData()); }
    void releaseSavepoint(const QString& name) override { exec(("RELEASE " + name.toUtf8()).constData()); }
    void rollbackToSavepoint(const QString& name) override
    {
        exec(("ROLLBACK TO " + name.toUtf8()).constData());
        exec(("RELEASE " + name.toUtf8()).constData());
    }
    bool readOnly() const override
    {
        if (sqlite3_db_readonly(db_, "main") == 1)
            return true;
        // A write makes the engine's journal beside the file: where this process may not make one
        // (a folder it may not write in), nothing can be written either.
        const char* file = sqlite3_db_filename(db_, "main");
        if (!file || !*file)
            return false;
        const QByteArray name(file);
        const qsizetype slash = name.lastIndexOf('/');
        const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : name.left(slash);
        return ::access(folder.constData(), W_OK | X_OK) != 0;
    }
    void commit() override
    {
        if (inTransaction())
            exec("COMMIT");
    }
    void rollback() override
    {
        if (inTransaction())
            exec("ROLLBACK");
    }
    bool inTransaction() const override { return sqlite3_get_autocommit(db_) == 0; }

private:
    // A statement of the engine's own, its file named should the file fail it.
    void exec(const char* sql)
    {
        try {
            sqlite::exec(db_, sql);
        } catch (const DbError& e) {
            throw sqlite::inFile(e, db_);
        }
    }

    std::unique_ptr<Cursor> run(const QString& sql, const Params& params)
    {
        const sqlite::Translation t = translated(sql);
        if (t.block || t.statements.size() != 1) {
            runAll(t, params);
            return std::make_unique<SqliteCursor>(db_, Statement(), sql);
        }
        const QString& s = t.statements.front();
        if (isControl(s)) {
            control(s);
            return std::make_unique<SqliteCursor>(db_, Statement(), sql);
        }
        return std::make_unique<SqliteCursor>(db_, prepare(db_, s, params), oracle::redact(sql));
    }

    static bool isControl(const QString& s)
    {
        return s.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0
               || s.compare(QLatin1String("ROLLBACK"), Qt::CaseInsensitive) == 0;
    }
    void control(const QString& s)
    {
        if (s.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0)
            commit();
        else
            rollback();
    }

    // Runs the statements in order. Those of a block run atomically: a failure undoes what the
    // block did (and only that), as the ERP's database does for an anonymous block.
    int runAll(const sqlite::Translation& t, const Params& params)
    {
        if (!t.block && t.statements.size() == 1) {
            const QString& s = t.statements.front();
            if (isControl(s)) {
                control(s);
                return 0;
            }
            return runToEnd(db_, s, params);
        }
        int changed = 0;
        std::optional<Transaction> block(std::in_place, *this, Transaction::Kind::Savepoint);
        for (const QString& s : t.statements) {
            if (isControl(s)) {
                // Ends the block's savepoint first so that the whole transaction ends.
                block->commit();
                block.reset();
                control(s);
                block.emplace(*this, Transaction::Kind::Savepoint);
                continue;
            }
            changed += runToEnd(db_, s, params);
        }
        block->commit();
        return changed;
    }

    // The translation of a statement, made once per text: the module runs the same statements
    // again and again (the report on every run), and a long one takes milliseconds to translate.
    const sqlite::Translation& translated(const QString& sql)
    {
        if (const auto it = translations_.find(sql); it != translations_.end())
            return it->second;
        if (translations_.size() >= 64)
            translations_.clear();
        return translations_.emplace(sql, sqlite::translate(sql)).first->second;
    }

    // About a millisecond of work between two calls of the progress handler.
    static constexpr int kProgressSteps = 20000;
    static int onProgress(void* self)
    {
        try {
            static_cast<SqliteConnection*>(self)->progress_();
        } catch (...) { // the statement goes on; the handler's own trouble is not its business
        }
        return 0;
    }

    std::function<void()> progress_;
    sqlite::ConnectionHandle handle_;
    sqlite3* db_; // handle_'s, for short
    std::unordered_map<QString, sqlite::Translation> translations_;
};

} // namespace

std::unique_ptr<Connection> openSqlite(const QString& file)
{
    if (!platform::fileExists(file)) {
        if (const QString folder = platform::folderNotEntered(file); !folder.isEmpty())
            throw DbError(QCoreApplication::translate("db", "Cannot open the database %1: permission denied to enter "
                                                            "the folder %2")
                              .arg(file, folder));
        throw DbError(QCoreApplication::translate("db", "Database file not found: %1").arg(file));
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(platform::fileNameBytes(file).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    auto handle = ownedHandle<sqlite::ConnectionHandle>(raw); // closed even when the open failed
    if (rc != SQLITE_OK) {
        const DbError e = sqlite::engineError(raw, rc);
        const QString reason = sqlite::systemReason(raw, e.code());
        throw DbError(QCoreApplication::translate("db", "Cannot open the database %1: %2%3")
                          .arg(file, e.message(), reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason)),
                      e.code());
    }
    check(raw, sqlite3_busy_timeout(raw, 5000), QStringLiteral("busy timeout"));
    // A double-quoted name is an identifier, never a text value: a misspelt column is an error.
    check(raw, sqlite3_db_config(raw, SQLITE_DBCONFIG_DQS_DML, 0, nullptr), QStringLiteral("SQLITE_DBCONFIG_DQS_DML"));
    check(raw, sqlite3_db_config(raw, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr), QStringLiteral("SQLITE_DBCONFIG_DQS_DDL"));
    // The engine reads the file only at the first statement: read its schema now, so that a
    // damaged file, or one that is no database, is refused by its name.
    const int read = sqlite3_exec(raw, "SELECT COUNT(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    if (read != SQLITE_OK) {
        const DbError e = sqlite::engineError(raw, read);
        throw DbError(QCoreApplication::translate("db", "Cannot open the database %1: %2").arg(file, e.message()),
                      e.code());
    }
    return std::make_unique<SqliteConnection>(std::move(handle));
}

std::unique_ptr<Connection> adoptSqlite(void* nativeHandle)
{
    return std::make_unique<SqliteConnection>(borrowedHandle<sqlite::ConnectionHandle>(nativeHandle));
}

} // namespace db
