// The objects version of an ERP database and est04 upgrade-db: a database of objects version 1
// (made from the SQL init-db ran then, tests/fixtures/objects_v1) upgraded in place equals a new
// database by the engine's own catalogue and keeps every row; a failed or killed upgrade leaves it
// as it was; and the commands refuse a database of another version, or none, without writing.
#include <csignal>
#include <memory>

#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "erpdb/create_database.h"
#include "erpdb/objects_upgrade.h"
#include "erpdb/objects_version.h"
#include "erpdb/pg_database.h"
#include "pg_server.h"
#include "platform/db/drivers.h"
#include "platform/errors.h"
#include "support/tool_run.h"

namespace {

const QString kPassword = QStringLiteral("senha-de-teste");

QByteArray fixture(const QString& name)
{
    QFile f(qEnvironmentVariable("EST04_SOURCE_DIR") + QStringLiteral("/tests/fixtures/objects_v1/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture %s not found; is EST04_SOURCE_DIR set?", qPrintable(name));
    return f.readAll();
}

QByteArray fileBytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every row of a query as text lines, columns separated by " | ", through the engine's own
// client: SQLite's C API on a file, libpq on a server.
QStringList lines(const QString& server, const QByteArray& sql)
{
    QStringList result;
    if (db::isPostgresServer(server)) {
        std::unique_ptr<PGconn, decltype(&PQfinish)> c(PQconnectdb(server.toUtf8().constData()), &PQfinish);
        if (PQstatus(c.get()) != CONNECTION_OK)
            qFatal("cannot connect: %s", PQerrorMessage(c.get()));
        // The server's own rules, not the ERP dialect's that the database gives its sessions.
        PQclear(PQexec(c.get(), "SET search_path = pg_catalog"));
        std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(c.get(), sql.constData()), &PQclear);
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
            qFatal("%s: %s", sql.constData(), PQerrorMessage(c.get()));
        for (int row = 0; row < PQntuples(r.get()); ++row) {
            QStringList columns;
            for (int col = 0; col < PQnfields(r.get()); ++col)
                columns.append(PQgetisnull(r.get(), row, col) ? QStringLiteral("NULL")
                                                              : QString::fromUtf8(PQgetvalue(r.get(), row, col)));
            result.append(columns.join(QLatin1String(" | ")));
        }
        return result;
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(server).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> handle(raw, &sqlite3_close);
    sqlite3_stmt* s = nullptr;
    if (rc != SQLITE_OK || sqlite3_prepare_v2(raw, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql.constData(), sqlite3_errmsg(raw));
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> stmt(s, &sqlite3_finalize);
    while (sqlite3_step(s) == SQLITE_ROW) {
        QStringList columns;
        for (int col = 0; col < sqlite3_column_count(s); ++col) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
            columns.append(sqlite3_column_type(s, col) == SQLITE_BLOB
                               ? QString::fromLatin1(QByteArray(static_cast<const char*>(sqlite3_column_blob(s, col)),
                                                                sqlite3_column_bytes(s, col))
                                                         .toHex())
                           : text ? QString::fromUtf8(text)
                                  : QStringLiteral("NULL"));
        }
        result.append(columns.join(QLatin1String(" | ")));
    }
    return result;
}

// The module's objects as the engine's catalogue defines them, one line each, sorted: what a new
// database and an upgraded one must hold alike. On a server also the engine's messages that the
// objects are made with, and the database's search path.
QStringList catalogue(const QString& server)
{
    if (!db::isPostgresServer(server))
        return lines(server, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name");
    QStringList result = lines(server, R"sql(
WITH s AS (SELECT oid, nspname FROM pg_namespace
            WHERE nspname IN ('korvo', 'korvo_fis', 'korvo_mat', 'korvo_ven', 'korvo_ora'))
SELECT 'schema ' || s.nspname || ' ' || coalesce(n.nspacl::text, '')
  FROM s JOIN pg_namespace n ON n.oid = s.oid
UNION ALL
SELECT 'relation ' || s.nspname || '.' || c.relname || ' ' || c.relkind::text || ' '
       || coalesce(array_to_string(c.reloptions, ','), '') || ' ' || coalesce(c.relacl::text, '')
  FROM pg_class c JOIN s ON s.oid = c.relnamespace
UNION ALL
SELECT 'column ' || s.nspname || '.' || c.relname || ' ' || a.attnum || ' ' || a.attname || ' '
       || format_type(a.atttypid, a.atttypmod) || CASE WHEN a.attnotnull THEN ' NOT NULL' ELSE '' END
       || coalesce(' DEFAULT ' || pg_get_expr(d.adbin, d.adrelid), '')
  FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN s ON s.oid = c.relnamespace
  LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum
 WHERE a.attnum > 0 AND NOT a.attisdropped
UNION ALL
SELECT 'constraint ' || s.nspname || '.' || c.relname || ' ' || k.conname || ' ' || pg_get_constraintdef(k.oid)
  FROM pg_constraint k JOIN pg_class c ON c.oid = k.conrelid JOIN s ON s.oid = c.relnamespace
UNION ALL
SELECT 'index ' || pg_get_indexdef(i.indexrelid)
  FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid JOIN s ON s.oid = c.relnamespace
UNION ALL
SELECT 'view ' || s.nspname || '.' || c.relname || ' ' || pg_get_viewdef(c.oid)
  FROM pg_class c JOIN s ON s.oid = c.relnamespace WHERE c.relkind IN ('v', 'm')
UNION ALL
SELECT 'routine ' || pg_get_functiondef(p.oid) || ' ' || coalesce(p.proacl::text, '')
  FROM pg_proc p JOIN s ON s.oid = p.pronamespace
UNION ALL
SELECT 'operator ' || s.nspname || '.' || o.oprname || '(' || format_type(o.oprleft, NULL) || ', '
       || format_type(o.oprright, NULL) || ') ' || o.oprcode::regprocedure::text
  FROM pg_operator o JOIN s ON s.oid = o.oprnamespace
UNION ALL
SELECT 'trigger ' || pg_get_triggerdef(t.oid)
  FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid JOIN s ON s.oid = c.relnamespace WHERE NOT t.tgisinternal
UNION ALL
SELECT 'type ' || s.nspname || '.' || t.typname || ' ' || t.typtype::text FROM pg_type t JOIN s ON s.oid = t.typnamespace
UNION ALL
SELECT 'comment ' || d.classoid::regclass::text || ' ' || d.objsubid || ' ' || d.description
  FROM pg_description d
 WHERE d.objoid IN (SELECT c.oid FROM pg_class c JOIN s ON s.oid = c.relnamespace
                    UNION ALL SELECT p.oid FROM pg_proc p JOIN s ON s.oid = p.pronamespace)
UNION ALL
SELECT 'setting ' || array_to_string(r.setconfig, ',')
  FROM pg_db_role_setting r JOIN pg_database b ON b.oid = r.setdatabase WHERE b.datname = current_database()
UNION ALL
SELECT 'extension ' || extname || ' ' || n.nspname FROM pg_extension e JOIN pg_namespace n ON n.oid = e.extnamespace
)sql");
    if (lines(server, "SELECT to_regclass('korvo_ora.est04_engine_error') IS NOT NULL")
        == QStringList{QStringLiteral("t")})
        result += lines(server, "SELECT 'engine error', place, needle, message FROM korvo_ora.est04_engine_error");
    result.sort();
    return result;
}

// Every row of every table of the database, by table (rows sorted).
QMap<QString, QStringList> tableRows(const QString& server)
{
    QMap<QString, QStringList> result;
    const bool pg = db::isPostgresServer(server);
    const QStringList tables =
        pg ? lines(server, "SELECT schemaname || '.' || tablename FROM pg_tables WHERE schemaname IN "
                           "('korvo', 'korvo_fis', 'korvo_mat', 'korvo_ven', 'korvo_ora')")
           : lines(server, "SELECT name FROM sqlite_schema WHERE type = 'table'");
    for (const QString& table : tables) {
        QStringList rows = lines(
            server,
            (pg ? QStringLiteral("SELECT t::text FROM %1 t") : QStringLiteral("SELECT * FROM %1")).arg(table).toUtf8());
        rows.sort();
        result.insert(table, rows);
    }
    return result;
}

// What one catalogue holds that the other does not, for the failure message.
QString objectsDiffer(const QStringList& upgraded, const QStringList& fresh)
{
    QString text;
    for (const QString& line : fresh)
        if (!upgraded.contains(line))
            text += QStringLiteral("\n  only in a new database: ") + line;
    for (const QString& line : upgraded)
        if (!fresh.contains(line))
            text += QStringLiteral("\n  only in the upgraded one: ") + line;
    return text.isEmpty() ? QStringLiteral("\n  the same lines, in another order") : text;
}

void execFile(const QString& file, const QByteArray& sql)
{
    sqlite3* raw = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &raw);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> handle(raw, &sqlite3_close);
    char* error = nullptr;
    if (sqlite3_exec(raw, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("fixture SQL failed: %s", error);
}

void execServer(const QString& server, const QByteArray& sql)
{
    const auto c = db::openPostgres(server);
    erpdb::execPostgres(*c, sql);
}

// A database for one case, on one engine: version 1 from the fixture, new from this build's
// init-db, or empty (no ERP database); with the fixture's rows unless told otherwise.
class CaseDatabase {
public:
    enum class Kind { Version1, New, Empty };

    CaseDatabase(const QString& engine, Kind kind, bool withRows = true) : engine_(engine)
    {
        const bool pg = engine == QLatin1String("postgresql");
        if (pg) {
            pg_ = std::make_unique<testpg::ScratchDatabase>(kPassword, kind == Kind::New);
            server_ = pg_->connection();
        } else {
            server_ = dir_.filePath(QStringLiteral("erp.db"));
            if (kind == Kind::New)
                erpdb::createDatabase(server_, kPassword);
        }
        if (kind == Kind::Version1)
            exec(fixture(pg ? QStringLiteral("postgresql_init_db.sql") : QStringLiteral("sqlite_init_db.sql")));
        if (kind != Kind::Empty && withRows)
            exec(fixture(pg ? QStringLiteral("postgresql_rows.sql") : QStringLiteral("sqlite_rows.sql")));
        if (kind == Kind::Empty)
            exec(pg ? "CREATE TABLE public.other (x integer)" : "CREATE TABLE OTHER (X INTEGER)");
    }

    const QString& server() const { return server_; }
    bool onServer() const { return pg_ != nullptr; }
    QString shown() const { return erpdb::shownDatabaseName(server_); }
    QString dir() const { return dir_.path(); }

    void exec(const QByteArray& sql) const
    {
        if (pg_)
            execServer(server_, sql);
        else
            execFile(server_, sql);
    }

    // The objects version by the module's own reading.
    int version() const
    {
        const auto c = db::openConnection(server_);
        return erpdb::objectsVersion(*c, server_);
    }

    // What shows that nothing was written: the file's bytes, or the server's objects and rows.
    QByteArray state() const
    {
        if (!pg_)
            return fileBytes(server_);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(catalogue(server_).join(u'\n').toUtf8());
        const auto rows = tableRows(server_);
        for (auto it = rows.begin(); it != rows.end(); ++it)
            hash.addData((it.key() + it.value().join(u'\n')).toUtf8());
        return hash.result();
    }

private:
    QString engine_;
    QTemporaryDir dir_;
    std::unique_ptr<testpg::ScratchDatabase> pg_;
    QString server_;
};

void addEngineRows(const std::function<void(const QString& engine, const QString& prefix)>& add)
{
    for (const QString& engine : testpg::engines())
        add(engine, engine == QLatin1String("postgresql") ? QStringLiteral("postgresql: ") : QString());
}

// One row per engine.
void engineRows()
{
    QTest::addColumn<QString>("engine");
    addEngineRows([](const QString& engine, const QString&) { QTest::newRow(qPrintable(engine)) << engine; });
}

// est04 run as an ordinary user (the administrator may write any file).
ToolRun runEst04AsOrdinaryUser(const QStringList& args)
{
    QProcess process;
    process.setProgram(est04Program());
    process.setArguments(args);
    process.setChildProcessModifier([] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(99);
    });
    // The user's settings of its own (none), not the administrator's it may not read.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"),
               QStringLiteral("/tmp/est04-no-settings-%1").arg(QCoreApplication::applicationPid()));
    process.setProcessEnvironment(env);
    process.start();
    return finishRun(process);
}

// Logins of the test's own on the server, with the suite's password, dropped with this object
// (after the databases that hold their objects).
class ServerLogins {
public:
    explicit ServerLogins(const QStringList& roles)
    {
        const QString suffix = QString::number(QRandomGenerator::global()->generate(), 36);
        const auto admin = db::openPostgres(testpg::server());
        for (const QString& role : roles) {
            names_.append(role + QLatin1Char('_') + suffix);
            erpdb::execPostgres(*admin, "CREATE ROLE " + names_.last().toUtf8() + " LOGIN PASSWORD '"
                                            + qgetenv("PGPASSWORD") + "'");
        }
    }
    ~ServerLogins()
    {
        try {
            const auto admin = db::openPostgres(testpg::server());
            for (const QString& name : names_)
                erpdb::execPostgres(*admin, "DROP ROLE IF EXISTS " + name.toUtf8());
        } catch (...) { // the server goes with the suite anyway
        }
    }
    ServerLogins(const ServerLogins&) = delete;
    ServerLogins& operator=(const ServerLogins&) = delete;

    const QString& at(qsizetype i) const { return names_.at(i); }

private:
    QStringList names_;
};

// The connection string with another login.
QString asLogin(const QString& connection, const QString& login)
{
    QUrl url(connection);
    url.setUserName(login);
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

class TestObjectsUpgrade : public QObject {
    Q_OBJECT

private slots:
    // The version 1 fixture, upgraded by the tool, holds the objects of a new database (so a change
    // to the objects without its upgrade step fails here), keeps every row, and reports the same
    // stock-age rows as a new database with those rows; a second run changes nothing.
    void upgradeEqualsANewDatabaseAndKeepsTheRows_data() { engineRows(); }
    void upgradeEqualsANewDatabaseAndKeepsTheRows()
    {
        QFETCH(QString, engine);
        const CaseDatabase old(engine, CaseDatabase::Kind::Version1);
        const CaseDatabase fresh(engine, CaseDatabase::Kind::New);
        QCOMPARE(old.version(), 1);
        QCOMPARE(fresh.version(), erpdb::kObjectsVersion);
        const QMap<QString, QStringList> rowsBefore = tableRows(old.server());

        const ToolRun up = runEst04({QStringLiteral("upgrade-db"), old.server()});
        QVERIFY2(up.code == 0, qPrintable(up.err));
        QString expected;
        for (const erpdb::UpgradeStep& step : erpdb::upgradeSteps())
            expected +=
                QStringLiteral("  %1 -> %2: %3\n")
                    .arg(QString::number(step.from), QString::number(step.from + 1), QString::fromUtf8(step.summary));
        expected +=
            QStringLiteral("Upgraded %1 from objects version 1 to %2\n").arg(old.shown()).arg(erpdb::kObjectsVersion);
        QCOMPARE(QString::fromUtf8(up.out), expected);
        QCOMPARE(old.version(), erpdb::kObjectsVersion);

        const QStringList upgradedObjects = catalogue(old.server());
        const QStringList freshObjects = catalogue(fresh.server());
        QVERIFY2(upgradedObjects == freshObjects,
                 qPrintable(QStringLiteral("the upgraded objects differ from a new database's (a change to the "
                                           "objects without its upgrade step?):")
                            + objectsDiffer(upgradedObjects, freshObjects)));
        const QMap<QString, QStringList> rowsAfter = tableRows(old.server());
        for (auto it = rowsBefore.begin(); it != rowsBefore.end(); ++it)
            QCOMPARE(rowsAfter.value(it.key()), it.value());
        QVERIFY(!rowsBefore
                     .value(old.onServer() ? QStringLiteral("korvo_ven.param_rel_idade_estoque")
                                           : QStringLiteral("PARAM_REL_IDADE_ESTOQUE"))
                     .isEmpty());

        const ToolRun upgradedRows = runEst04({QStringLiteral("rows"), QStringLiteral("--db"), old.server()});
        const ToolRun freshRows = runEst04({QStringLiteral("rows"), QStringLiteral("--db"), fresh.server()});
        QVERIFY2(upgradedRows.code == 0, qPrintable(upgradedRows.err));
        QVERIFY2(freshRows.code == 0, qPrintable(freshRows.err));
        QVERIFY2(upgradedRows.out.count('\n') > 3, upgradedRows.out.constData());
        // The report's own clock reading differs by the moment each run took.
        static const QRegularExpression clock(QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"));
        QCOMPARE(QString::fromUtf8(upgradedRows.out).replace(clock, QStringLiteral("@clock")),
                 QString::fromUtf8(freshRows.out).replace(clock, QStringLiteral("@clock")));

        const QByteArray upgraded = old.state();
        const ToolRun again = runEst04({QStringLiteral("upgrade-db"), old.server()});
        QCOMPARE(again.code, 0);
        QCOMPARE(
            QString::fromUtf8(again.out),
            QStringLiteral("%1 is up to date (objects version %2)\n").arg(old.shown()).arg(erpdb::kObjectsVersion));
        QCOMPARE(old.state(), upgraded);
    }

    // A step that fails (made to, after the real steps and after changing objects and rows of its
    // own) leaves the objects of version 1 and every row as they were, on each engine.
    void failedUpgradeLeavesTheDatabaseAsItWas_data() { engineRows(); }
    void failedUpgradeLeavesTheDatabaseAsItWas()
    {
        QFETCH(QString, engine);
        const CaseDatabase old(engine, CaseDatabase::Kind::Version1);
        const QStringList objectsBefore = catalogue(old.server());
        const QMap<QString, QStringList> rowsBefore = tableRows(old.server());
        std::vector<erpdb::UpgradeStep> steps(erpdb::upgradeSteps().begin(), erpdb::upgradeSteps().end());
        steps.push_back(
            {erpdb::kObjectsVersion, "fails half-way",
             "CREATE TABLE EST04_HALF_WAY (X NUMBER); DELETE FROM ETIQUETA; "
             "UPDATE PARAM_REL_IDADE_ESTOQUE SET DESCRICAO = 'changed'; INSERT INTO NO_SUCH_TABLE VALUES (1);",
             "CREATE TABLE korvo_ora.est04_half_way (x integer); DELETE FROM korvo.etiqueta; "
             "UPDATE korvo_ven.param_rel_idade_estoque SET descricao = 'changed'; "
             "INSERT INTO korvo_ora.no_such_table VALUES (1);"});
        QStringList reported;
        try {
            const auto c = db::openConnection(old.server());
            erpdb::upgradeObjects(*c, old.server(), steps, erpdb::kObjectsVersion + 1,
                                  [&](const QString& line) { reported.append(line); });
            QFAIL("the upgrade did not fail");
        } catch (const platform::Error& e) {
            QVERIFY2(
                e.message().startsWith(QStringLiteral("upgrading %1 failed at the step %2 -> %3 (fails half-way): ")
                                           .arg(old.shown())
                                           .arg(erpdb::kObjectsVersion)
                                           .arg(erpdb::kObjectsVersion + 1)),
                qPrintable(e.message()));
            QVERIFY2(e.message().endsWith(QLatin1String("; the database was left as it was (objects version 1)")),
                     qPrintable(e.message()));
        }
        QCOMPARE(int(reported.size()), erpdb::kObjectsVersion - 1); // the real steps had run
        QCOMPARE(catalogue(old.server()), objectsBefore);
        QCOMPARE(tableRows(old.server()), rowsBefore);
        QCOMPARE(old.version(), 1);
    }

    // An upgrade killed outright half-way through, after the engine has already written changed
    // pages into the file, leaves the version 1 objects and rows once the engine opens the file
    // again.
    void killedUpgradeLeavesTheFileAsItWas()
    {
        const CaseDatabase old(QStringLiteral("sqlite"), CaseDatabase::Kind::Version1);
        // Enough labels that the changes no longer fit the engine's small cache.
        old.exec("WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < 40999) "
                 "INSERT INTO ETIQUETA (SEQUENCIAL_ETIQUETA, SEQUENCIAL_PRODUTO, CODIGO_ALMOXARIFADO, PESO, "
                 "DATA_PRODUCAO, DATA_VALIDADE, TIPO) SELECT i, 101, 10, 20.5, 46300 + i % 50, 46400, 'N' FROM n");
        const QByteArray bytesBefore = fileBytes(old.server());
        const QStringList objectsBefore = catalogue(old.server());
        const QMap<QString, QStringList> rowsBefore = tableRows(old.server());

        std::vector<erpdb::UpgradeStep> steps(erpdb::upgradeSteps().begin(), erpdb::upgradeSteps().end());
        steps.push_back({erpdb::kObjectsVersion, "rewrites every label",
                         "UPDATE ETIQUETA SET PESO = PESO + 1, TIPO = 'G'; CREATE TABLE EST04_HALF_WAY (X NUMBER);",
                         ""});
        int ready[2];
        QCOMPARE(pipe(ready), 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The upgrade, in a process of its own that stops in the middle of its transaction.
            close(ready[0]);
            try {
                const auto c = db::openConnection(old.server());
                sqlite3_exec(static_cast<sqlite3*>(c->nativeHandle()), "PRAGMA cache_size = 8", nullptr, nullptr,
                             nullptr);
                erpdb::upgradeObjects(*c, old.server(), steps, erpdb::kObjectsVersion + 1, [&](const QString& line) {
                    if (line.endsWith(QLatin1String("rewrites every label")) && write(ready[1], "x", 1) == 1)
                        for (;;)
                            pause();
                });
            } catch (...) {}
            _exit(1);
        }
        close(ready[1]);
        char signal = 0;
        const ssize_t got = read(ready[0], &signal, 1);
        const QByteArray halfWay = fileBytes(old.server());
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(ready[0]);
        QCOMPARE(got, ssize_t(1));
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // The real steps and the rewriting had reached the file itself, not only the engine's cache.
        QVERIFY(halfWay != bytesBefore);
        QVERIFY(QFile::exists(old.server() + QStringLiteral("-journal")));

        QCOMPARE(old.version(), 1);
        QCOMPARE(lines(old.server(), "PRAGMA integrity_check"), QStringList{QStringLiteral("ok")});
        QCOMPARE(catalogue(old.server()), objectsBefore);
        QCOMPARE(tableRows(old.server()), rowsBefore);
    }

    // Every command that reads a database refuses one of an older or a newer version, or no ERP
    // database at all, naming it and saying what to do, and writes nothing to it (its brackets,
    // left empty here, would be seeded otherwise); upgrade-db refuses those it cannot upgrade.
    void commandsRefuseAnotherVersion_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const QString older =
            QStringLiteral("@db was made by an older version of EST04 (objects version 1); run: est04 upgrade-db @db");
        const QString newer = QStringLiteral("@db was made by a newer version (%1); this EST04 knows up to %2")
                                  .arg(erpdb::kObjectsVersion + 1)
                                  .arg(erpdb::kObjectsVersion);
        const QString none = QStringLiteral("@db is not an ERP database (it has no table PARAM_REL_IDADE_ESTOQUE)");
        const QStringList rows{QStringLiteral("rows"), QStringLiteral("--db"), QStringLiteral("@db")};
        const QStringList pdf{QStringLiteral("pdf"), QStringLiteral("--db"), QStringLiteral("@db"),
                              QStringLiteral("--out"), QStringLiteral("@out.pdf")};
        const QStringList xlsx{QStringLiteral("xlsx"), QStringLiteral("--db"), QStringLiteral("@db"),
                               QStringLiteral("--out"), QStringLiteral("@out.xlsx")};
        const QStringList upgrade{QStringLiteral("upgrade-db"), QStringLiteral("@db")};
        addEngineRows([&](const QString& engine, const QString& prefix) {
            const auto row = [&](const char* name, const char* kind, const QStringList& args, const QString& message) {
                QTest::newRow(qPrintable(prefix + QLatin1String(name)))
                    << engine << QString::fromLatin1(kind) << args << message;
            };
            row("older: rows", "older", rows, older);
            row("older: pdf", "older", pdf, older);
            row("older: xlsx", "older", xlsx, older);
            row("newer: rows", "newer", rows, newer);
            row("newer: pdf", "newer", pdf, newer);
            row("newer: xlsx", "newer", xlsx, newer);
            row("newer: upgrade-db", "newer", upgrade, newer);
            row("no ERP database: rows", "none", rows, none);
            row("no ERP database: pdf", "none", pdf, none);
            row("no ERP database: xlsx", "none", xlsx, none);
            row("no ERP database: upgrade-db", "none", upgrade, none);
        });
    }
    void commandsRefuseAnotherVersion()
    {
        QFETCH(QString, engine);
        QFETCH(QString, kind);
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const CaseDatabase database(engine, kind == QLatin1String("older")   ? CaseDatabase::Kind::Version1
                                            : kind == QLatin1String("newer") ? CaseDatabase::Kind::New
                                                                             : CaseDatabase::Kind::Empty);
        if (kind != QLatin1String("none"))
            database.exec(database.onServer() ? "DELETE FROM korvo_ven.param_rel_idade_estoque"
                                              : "DELETE FROM PARAM_REL_IDADE_ESTOQUE");
        if (kind == QLatin1String("newer"))
            database.exec(QStringLiteral("UPDATE %1 SET VERSION = %2")
                              .arg(database.onServer() ? QStringLiteral("korvo_ora.est04_objects_version")
                                                       : QStringLiteral("EST04_OBJECTS_VERSION"))
                              .arg(erpdb::kObjectsVersion + 1)
                              .toUtf8());
        const QByteArray before = database.state();
        const QString out = database.dir() + QStringLiteral("/out");
        for (QString& a : args) {
            a.replace(QLatin1String("@db"), database.server());
            a.replace(QLatin1String("@out"), out);
        }
        message.replace(QLatin1String("@db"), database.shown());

        const ToolRun r = runEst04(args);
        QCOMPARE(r.err, QStringLiteral("est04: ") + message + u'\n');
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(database.state(), before);
        QVERIFY(QDir(database.dir()).entryList({QStringLiteral("out*")}, QDir::Files).isEmpty());
    }

    // A version table that holds no version of objects that have one (tampered with, or damaged)
    // is named as damaged by every command, with what it holds and what to do; the repair it gives
    // works, so it never leads back to the same refusal.
    void damagedVersionTable_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QByteArray>("values"); // the rows of the table, "" for none
        QTest::addColumn<QString>("held");
        addEngineRows([&](const QString& engine, const QString& prefix) {
            const auto row = [&](const char* name, const char* values, const QString& held) {
                QTest::newRow(qPrintable(prefix + QLatin1String(name))) << engine << QByteArray(values) << held;
            };
            row("version 0", "(0)", QStringLiteral("0"));
            row("version -1", "(-1)", QStringLiteral("-1"));
            row("version 1000000", "(1000000)", QStringLiteral("1000000"));
            row("set back to 1", "(1)", QStringLiteral("1 (objects version 1 had no such table)"));
            row("no row", "", QStringLiteral("no row"));
            row("two rows", "(2), (2)", QStringLiteral("2 rows (2, 2)"));
            if (engine == QLatin1String("sqlite")) {
                // The server's integer column takes neither.
                row("a word", "('dois')", QStringLiteral("'dois'"));
                row("a fraction", "(2.5)", QStringLiteral("2.5"));
            }
        });
    }
    void damagedVersionTable()
    {
        QFETCH(QString, engine);
        QFETCH(QByteArray, values);
        QFETCH(QString, held);
        const CaseDatabase database(engine, CaseDatabase::Kind::New, false);
        const QByteArray table = database.onServer() ? "korvo_ora.est04_objects_version" : "EST04_OBJECTS_VERSION";
        database.exec("DELETE FROM " + table);
        if (!values.isEmpty())
            database.exec("INSERT INTO " + table + " (VERSION) VALUES " + values);
        const QByteArray before = database.state();
        const QString repair = QStringLiteral("DELETE FROM %1; INSERT INTO %1 (VERSION) VALUES (%2);")
                                   .arg(QString::fromLatin1(table))
                                   .arg(erpdb::kObjectsVersion);
        const QString expected =
            QStringLiteral("est04: %1 is damaged: its table EST04_OBJECTS_VERSION, which records the version of the "
                           "module's objects, holds %2 instead of one version from 2 to 999999. Restore the "
                           "database from a backup; or, when only that table was changed and the objects are those "
                           "of this EST04 (version %3), put its row back: %4\n")
                .arg(database.shown(), held, QString::number(erpdb::kObjectsVersion), repair);
        for (const QStringList& args : {QStringList{QStringLiteral("rows"), QStringLiteral("--db"), database.server()},
                                        QStringList{QStringLiteral("upgrade-db"), database.server()}}) {
            const ToolRun r = runEst04(args);
            QCOMPARE(r.err, expected);
            QCOMPARE(r.code, 1);
        }
        QCOMPARE(database.state(), before);

        database.exec(repair.toUtf8());
        const ToolRun up = runEst04({QStringLiteral("upgrade-db"), database.server()});
        QVERIFY2(up.code == 0, qPrintable(up.err));
        QCOMPARE(QString::fromUtf8(up.out), QStringLiteral("%1 is up to date (objects version %2)\n")
                                                .arg(database.shown())
                                                .arg(erpdb::kObjectsVersion));
        const ToolRun rows = runEst04({QStringLiteral("rows"), QStringLiteral("--db"), database.server()});
        QVERIFY2(rows.code == 0, qPrintable(rows.err));
    }

    // A database of an older version where it cannot be written (a file this user may only read,
    // a server database in read-only mode): the refusal says where the upgrade can run instead of
    // sending the user to an upgrade-db that fails here, and upgrade-db refuses it the same way
    // before writing anything.
    void olderDatabaseThatTakesNoWrites_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("how");
        QTest::newRow("a file this user may only read") << QStringLiteral("sqlite") << QStringLiteral("file");
        QTest::newRow("a file in a folder this user may not write in")
            << QStringLiteral("sqlite") << QStringLiteral("folder");
        if (testpg::engines().contains(QLatin1String("postgresql")))
            QTest::newRow("postgresql: a database in read-only mode")
                << QStringLiteral("postgresql") << QStringLiteral("server");
    }
    void olderDatabaseThatTakesNoWrites()
    {
        QFETCH(QString, engine);
        QFETCH(QString, how);
        const CaseDatabase old(engine, CaseDatabase::Kind::Version1);
        QString expected;
        if (how == QLatin1String("server")) {
            const QUrl url(old.server());
            old.exec("ALTER DATABASE " + url.path().mid(1).toUtf8() + " SET default_transaction_read_only = on");
            expected = QStringLiteral("est04: %1 was made by an older version of EST04 (objects version 1) and "
                                      "cannot be upgraded here: this server takes no writes (a standby, or a "
                                      "database in read-only mode). Run \"est04 upgrade-db %1\" against the primary "
                                      "server, as the owner of the module's objects; a standby follows it\n")
                           .arg(old.shown());
        } else {
            // The file of the user, readable by all; the folder of the administrator, open to all.
            if (how == QLatin1String("file"))
                QVERIFY(QFile::setPermissions(old.server(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            else
                QCOMPARE(::chown(QFile::encodeName(old.server()).constData(), 65534, 65534), 0);
            QVERIFY(QFile::setPermissions(old.dir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                         | QFile::ReadOther | QFile::ExeOther));
            expected = QStringLiteral("est04: %1 was made by an older version of EST04 (objects version 1) and "
                                      "cannot be upgraded here: this user may not write the file or its folder. Have "
                                      "its owner or an administrator run \"est04 upgrade-db %1\", or make the file "
                                      "and its folder writable for you first\n")
                           .arg(old.shown());
        }
        const QByteArray before = old.state();
        for (const QStringList& args : {QStringList{QStringLiteral("rows"), QStringLiteral("--db"), old.server()},
                                        QStringList{QStringLiteral("upgrade-db"), old.server()}}) {
            const ToolRun r = runEst04AsOrdinaryUser(args);
            QCOMPARE(r.err, expected);
            QCOMPARE(r.code, 1);
        }
        QCOMPARE(old.state(), before);
    }

    // A file that another program holds locked for writing beyond the wait: the refusal names the
    // file and says what the user can do; once the other program is done, the upgrade runs.
    void fileLockedByAnotherProgram()
    {
        const CaseDatabase old(QStringLiteral("sqlite"), CaseDatabase::Kind::Version1);
        // Read before the lock is taken: closing any descriptor of the file in this process would
        // let the process's locks on it go.
        const QByteArray before = old.state();
        sqlite3* raw = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(old.server()).constData(), &raw), SQLITE_OK);
        std::unique_ptr<sqlite3, decltype(&sqlite3_close)> other(raw, &sqlite3_close);
        QCOMPARE(sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        const ToolRun r = runEst04({QStringLiteral("upgrade-db"), old.server()});
        QCOMPARE(sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        other.reset();
        QCOMPARE(r.err, QStringLiteral("est04: database is locked (database file %1): another program or desk held it "
                                       "while writing for longer than this run waits (5 s); run again once it is "
                                       "done, or end it (a report window, est04 or another tool that has the file "
                                       "open)\n")
                            .arg(old.server()));
        QCOMPARE(r.code, 1);
        QCOMPARE(old.state(), before);
        const ToolRun again = runEst04({QStringLiteral("upgrade-db"), old.server()});
        QVERIFY2(again.code == 0, qPrintable(again.err));
        QCOMPARE(old.version(), erpdb::kObjectsVersion);
    }

    // upgrade-db run by a login that does not own the module's objects (here one with SELECT on
    // them, with and without CREATE on KORVO_ORA, where the upgrade makes its table) is refused
    // before anything is written, naming the owner; the owner then upgrades the database as ever.
    void upgradeByAnotherLoginIsRefused_data()
    {
        QTest::addColumn<bool>("mayCreate");
        QTest::newRow("postgresql: SELECT and CREATE on korvo_ora") << true;
        QTest::newRow("postgresql: SELECT alone") << false;
    }
    void upgradeByAnotherLoginIsRefused()
    {
        QFETCH(bool, mayCreate);
        if (testpg::server().isEmpty())
            QSKIP("no PostgreSQL server (EST04_TEST_POSTGRES)");
        const ServerLogins logins({QStringLiteral("est04_dono"), QStringLiteral("est04_outro")});
        const QString owner = logins.at(0);
        const QString other = logins.at(1);
        const CaseDatabase old(QStringLiteral("postgresql"), CaseDatabase::Kind::Version1);
        // The objects as a login that is no superuser made them.
        old.exec(QStringLiteral(R"sql(
DO $$ DECLARE r record; BEGIN
  FOR r IN SELECT n.nspname FROM pg_namespace n
            WHERE n.nspname IN ('korvo', 'korvo_fis', 'korvo_mat', 'korvo_ven', 'korvo_ora') LOOP
    EXECUTE format('ALTER SCHEMA %I OWNER TO %1', r.nspname);
  END LOOP;
  FOR r IN SELECT c.oid::regclass AS name FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
            WHERE n.nspname IN ('korvo', 'korvo_fis', 'korvo_mat', 'korvo_ven', 'korvo_ora')
              AND c.relkind IN ('r', 'v', 'p') LOOP
    EXECUTE format('ALTER TABLE %s OWNER TO %1', r.name);
  END LOOP;
  FOR r IN SELECT p.oid::regprocedure AS name FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
            WHERE n.nspname IN ('korvo', 'korvo_fis', 'korvo_mat', 'korvo_ven', 'korvo_ora') LOOP
    EXECUTE format('ALTER ROUTINE %s OWNER TO %1', r.name);
  END LOOP;
END $$;
GRANT USAGE ON SCHEMA korvo, korvo_fis, korvo_mat, korvo_ven, korvo_ora TO %2;
GRANT SELECT ON ALL TABLES IN SCHEMA korvo, korvo_fis, korvo_mat, korvo_ven, korvo_ora TO %2;
)sql")
                     .arg(owner, other)
                     .toUtf8());
        if (mayCreate)
            old.exec("GRANT CREATE ON SCHEMA korvo_ora TO " + other.toUtf8());
        const QByteArray before = old.state();

        const QString asOther = asLogin(old.server(), other);
        const ToolRun refused = runEst04({QStringLiteral("upgrade-db"), asOther});
        QCOMPARE(refused.err, QStringLiteral("est04: %1 cannot be upgraded by the login %2: run it as %3, the owner "
                                             "of the module's objects; nothing was changed\n")
                                  .arg(erpdb::shownDatabaseName(asOther), other, owner));
        QCOMPARE(refused.code, 1);
        QVERIFY(refused.out.isEmpty());
        QCOMPARE(old.state(), before);

        const QString asOwner = asLogin(old.server(), owner);
        const ToolRun up = runEst04({QStringLiteral("upgrade-db"), asOwner});
        QVERIFY2(up.code == 0, qPrintable(up.err));
        QVERIFY2(up.out.endsWith(QStringLiteral("Upgraded %1 from objects version 1 to %2\n")
                                     .arg(erpdb::shownDatabaseName(asOwner))
                                     .arg(erpdb::kObjectsVersion)
                                     .toUtf8()),
                 up.out.constData());
        QCOMPARE(old.version(), erpdb::kObjectsVersion);
        QCOMPARE(lines(old.server(), "SELECT pg_get_userbyid(relowner) FROM pg_class "
                                     "WHERE oid = 'korvo_ora.est04_objects_version'::regclass"),
                 QStringList{owner});
        const ToolRun rows = runEst04({QStringLiteral("rows"), QStringLiteral("--db"), asOwner});
        QVERIFY2(rows.code == 0, qPrintable(rows.err));
    }

    // The name in the command the refusal gives can be pasted into a shell as it is.
    void shellWords_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("word");
        QTest::newRow("plain file") << QStringLiteral("/home/ana/erp-2.db") << QStringLiteral("/home/ana/erp-2.db");
        QTest::newRow("server") << QStringLiteral("postgresql://korvo@dbhost:5432/korvo_erp")
                                << QStringLiteral("postgresql://korvo@dbhost:5432/korvo_erp");
        QTest::newRow("blank") << QStringLiteral("/home/ana/meu erp.db") << QStringLiteral("'/home/ana/meu erp.db'");
        QTest::newRow("quote and dollar")
            << QStringLiteral("/tmp/d'a$HOME.db") << QStringLiteral("'/tmp/d'\\''a$HOME.db'");
        QTest::newRow("query") << QStringLiteral("postgresql://korvo@dbhost/erp?sslmode=require&x=1")
                               << QStringLiteral("'postgresql://korvo@dbhost/erp?sslmode=require&x=1'");
    }
    void shellWords()
    {
        QFETCH(QString, name);
        QFETCH(QString, word);
        QCOMPARE(erpdb::shellWord(name), word);
    }
};

QTEST_GUILESS_MAIN(TestObjectsUpgrade)
#include "tst_objects_upgrade.moc"
