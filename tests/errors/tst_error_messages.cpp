// The ERP's message for the errors the embedded engine really raises: each error is provoked on
// a fresh database (a lock held by a second connection, a read-only connection, constraint
// violations, a missing table or column, a full or unreadable file, conversions) and its raw
// text handed to mensagem_erro, which must answer in Portuguese. The same for the server's errors,
// provoked on the suite's PostgreSQL server.
#include <sqlite3.h>

#include <functional>

#include <QFile>
#include <QtTest>

#include "erpdb/pg_database.h"
#include "pg_server.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/drivers.h"
#include "platform/db/value.h"
#include "support/test_database.h"

namespace {

using Provocation = std::function<void(TestDatabase&)>;

// Closes the connection when a provocation ends, also when it ends by throwing, which is the
// normal way out here. A handle that was never opened stays null, and sqlite3_close does nothing
// with null.
struct SqliteHandle {
    sqlite3* db = nullptr;
    ~SqliteHandle() { sqlite3_close(db); }
};

// Runs a statement of the ERP's dialect on the test's connection.
void run(TestDatabase& t, const QString& sql)
{
    t.connection().execute(sql, {});
}

// Asks the database behind c for the message, so the same helper serves the embedded engine and
// the server. The raw text travels as a bound value, so the quotes in a text such as '12a' need no
// escaping. A query that yields no row gives a null string, which a test expecting a text then
// reports as a failure.
QString mensagemErro(db::Connection& c, const QString& raw)
{
    auto cursor = c.query(QStringLiteral("select korvo.pkg_erro.mensagem_erro(:1) mensagem from dual"),
                          {{QStringLiteral("1"), db::Value(raw)}});
    std::vector<db::Value> row;
    return cursor->next(row) ? row.at(0).toString() : QString();
}

// An error provoked on a session of the server (the connection string given too, for sessions of
// its own).
using ServerProvocation = std::function<void(db::Connection&, const QString&)>;

void exec(db::Connection& c, const QByteArray& sql)
{
    erpdb::execPostgres(c, sql);
}

// An environment variable set while the object lives.
class ScopedVariable {
public:
    // Only the pointer is kept, so name must outlive the object; the callers pass string literals.
    // The destructor removes the variable and does not bring back a value it had before.
    ScopedVariable(const char* name, const QByteArray& value) : name_(name) { qputenv(name_, value); }
    ~ScopedVariable() { qunsetenv(name_); }
    // Copying is ruled out because the first copy destroyed would unset the variable while the
    // other still counts on it.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
};

} // namespace

// QTest keeps its columns as meta-types, so both function types have to be declared before
// addColumn and QFETCH can use them. The macro specializes a Qt template and therefore stands
// outside the anonymous namespace.
Q_DECLARE_METATYPE(Provocation)
Q_DECLARE_METATYPE(ServerProvocation)

class TestErrorMessages : public QObject {
    Q_OBJECT

private slots:
    // Each row holds a function that must raise an error, a fragment its raw text must contain and
    // the start of the Portuguese answer. The functions only run later, in the test itself, each
    // with a database of its own, so no row depends on what another one left behind.
    void engineErrorsInTheErpsWords_data()
    {
        // The type streamed into a row must be exactly the column's type, which is why each lambda
        // below is wrapped in Provocation(...).
        QTest::addColumn<Provocation>("provoke");
        QTest::addColumn<QString>("raw");     // a part of the engine's text
        QTest::addColumn<QString>("message"); // the start of the ERP's message

        // The first insert succeeds and the second one raises. The names differ ('A' and 'B'), so
        // the clash comes from the repeated code 1.
        QTest::newRow("unique violation") << Provocation([](TestDatabase& t) {
            run(t, QStringLiteral("INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'A')"));
            run(t, QStringLiteral("INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'B')"));
        }) << QStringLiteral("UNIQUE constraint failed")
                                          << QString::fromUtf8("Registro já cadastrado");
        QTest::newRow("not null") << Provocation([](TestDatabase& t) {
            run(t, QStringLiteral("INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, NULL)"));
        }) << QStringLiteral("NOT NULL constraint failed")
                                  << QString::fromUtf8("Campo obrigatório não preenchido");
        QTest::newRow("check") << Provocation([](TestDatabase& t) {
            t.exec(QStringLiteral("CREATE TABLE FAIXA (DIAS NUMBER CHECK (DIAS >= 0))"));
            run(t, QStringLiteral("INSERT INTO FAIXA VALUES (-1)"));
        }) << QStringLiteral("CHECK constraint failed")
                               << QString::fromUtf8("Valor não permitido");
        QTest::newRow("foreign key") << Provocation([](TestDatabase& t) {
            t.exec(QStringLiteral("PRAGMA foreign_keys = ON; CREATE TABLE DEPOSITO (CODIGO_EMPRESA NUMBER "
                                  "REFERENCES EMPRESA (CODIGO_EMPRESA))"));
            run(t, QStringLiteral("INSERT INTO DEPOSITO VALUES (99)"));
        }) << QStringLiteral("FOREIGN KEY constraint failed")
                                     << QString::fromUtf8("O registro está relacionado a outros registros");
        QTest::newRow("invalid number") << Provocation(
            [](TestDatabase& t) { run(t, QStringLiteral("SELECT TO_NUMBER('12a') FROM DUAL")); })
                                        << QStringLiteral("ORA-01722") << QString::fromUtf8("Número inválido");
        QTest::newRow("locked by a second connection") << Provocation([](TestDatabase& t) {
            SqliteHandle other;
            sqlite3_open(QFile::encodeName(t.file()).constData(), &other.db);
            // EXCLUSIVE takes the lock at once; a plain BEGIN would take none until its first read
            // or write. The transaction is never committed: closing the handle while the exception
            // unwinds rolls it back, so the test can query the same file afterwards.
            QCOMPARE(sqlite3_exec(other.db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_busy_timeout(t.handle(), 0); // fail at once instead of waiting for the lock
            run(t, QStringLiteral("INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'A')"));
        }) << QStringLiteral("database is locked") << QString::fromUtf8("O banco de dados está ocupado");
        QTest::newRow("read-only file") << Provocation([](TestDatabase& t) {
            // Opened read-only: the tests may run as a user whom file permissions do not stop.
            SqliteHandle readOnly;
            QCOMPARE(
                sqlite3_open_v2(QFile::encodeName(t.file()).constData(), &readOnly.db, SQLITE_OPEN_READONLY, nullptr),
                SQLITE_OK);
            // Declared after readOnly and so destroyed before it: the wrapper is gone by the time
            // the handle is closed.
            const auto c = db::adoptSqlite(readOnly.db);
            c->execute(QStringLiteral("INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'A')"), {});
        }) << QStringLiteral("attempt to write a readonly database")
                                        << QString::fromUtf8("O banco de dados está aberto somente para leitura");
        QTest::newRow("disk full") << Provocation([](TestDatabase& t) {
            // The limit is set to the size the file already has: with 40 pages in use,
            // max_page_count becomes 40. The new table needs a root page of its own, would be page
            // 41, and the engine reports a full database without any disk being filled.
            const QString pages = t.scalar(QStringLiteral("PRAGMA page_count"));
            t.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
            run(t, QStringLiteral("CREATE TABLE GRANDE (TEXTO VARCHAR2(4000))"));
        }) << QStringLiteral("database or disk is full")
                                   << QString::fromUtf8("Não há espaço em disco");
        QTest::newRow("missing table") << Provocation([](TestDatabase& t) {
            run(t, QStringLiteral("SELECT * FROM KORVO.NAO_EXISTE"));
        }) << QStringLiteral("no such table")
                                       << QString::fromUtf8("O banco de dados não tem uma tabela");
        QTest::newRow("missing column") << Provocation([](TestDatabase& t) {
            run(t, QStringLiteral("SELECT NAO_EXISTE FROM EMPRESA"));
        }) << QStringLiteral("no such column")
                                        << QString::fromUtf8("O banco de dados não tem um campo");
        QTest::newRow("file that is no database") << Provocation([](TestDatabase& t) {
            const QString path = t.file() + QStringLiteral(".lixo");
            QFile lixo(path);
            QVERIFY(lixo.open(QIODevice::WriteOnly));
            // 4096 bytes of 'x' lack the header every SQLite file starts with. The file is closed
            // before the engine opens it, so the bytes are written out and not left in QFile's
            // buffer.
            lixo.write(QByteArray(4096, 'x'));
            lixo.close();
            const auto c = db::openSqlite(path);
            // SQLite reads the header at the first access and not when the file is opened, so a
            // query follows the open to bring the error out.
            c->query(QStringLiteral("SELECT * FROM EMPRESA"), {});
        }) << QStringLiteral("file is not a database")
                                                  << QString::fromUtf8("O arquivo do banco de dados está danificado");
        // The expected text requires openSqlite to refuse a path that does not exist; SQLite's own
        // default open would create an empty database there instead.
        QTest::newRow("missing file") << Provocation([](TestDatabase& t) {
            db::openSqlite(t.file() + QStringLiteral(".nao"));
        }) << QStringLiteral("Database file not found")
                                      << QString::fromUtf8("Não foi possível abrir o arquivo");
        // No database takes part in raising this one: the conversion in db::Value throws. The
        // offending text, '12a', has to survive into the Portuguese message, so the answer cannot
        // be a fixed sentence.
        QTest::newRow("text that is no number")
            << Provocation([](TestDatabase&) { (void)db::Value(QStringLiteral("12a")).toDouble(); })
            << QStringLiteral("is not a valid number") << QString::fromUtf8("'12a' não é um número válido");
        QTest::newRow("text that is no date")
            << Provocation([](TestDatabase&) { (void)db::Value(QStringLiteral("31/02/x")).toDateTime(); })
            << QStringLiteral("is not a valid date") << QString::fromUtf8("'31/02/x' não é uma data válida");
    }
    void engineErrorsInTheErpsWords()
    {
        QFETCH(Provocation, provoke);
        QFETCH(QString, raw);
        QFETCH(QString, message);
        TestDatabase t;
        // Stays empty if the provocation raises nothing; the check for raw then fails, since no
        // row has an empty fragment.
        QString text;
        try {
            provoke(t);
        } catch (const platform::Error& e) {
            text = e.message();
        }
        // A QVERIFY or QCOMPARE that fails inside a provocation returns from that lambda only.
        // Without this check the test would go on and report a second, misleading failure about
        // the text.
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(text.contains(raw), qPrintable(QStringLiteral("raised: ") + text));
        const QString shown = mensagemErro(t.connection(), text);
        // Only the start is compared, because the rest of the message may vary. The loop below
        // ignores case, so even the ordinary word "empresa" in a message makes the test fail.
        QVERIFY2(shown.startsWith(message), qPrintable(shown));
        // What the user reads names what to do, never the statement or the database's names.
        for (const QString& technical : {QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("EMPRESA"),
                                         QStringLiteral("constraint"), QStringLiteral("NAO_EXISTE")})
            QVERIFY2(!shown.contains(technical, Qt::CaseInsensitive), qPrintable(shown));
    }

    // The server's errors reach the user in the same words as the embedded engine's.
    void serverErrorsInTheErpsWords_data()
    {
        QTest::addColumn<ServerProvocation>("provoke");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("message");
        // Takes plain literals and decodes them as UTF-8, which the accents in the messages need.
        // Most fragments are ORA codes: the text raised by a server connection is expected to
        // carry the Oracle number, not PostgreSQL's own wording.
        const auto row = [](const char* tag, ServerProvocation p, const char* raw, const char* message) {
            QTest::newRow(tag) << p << QString::fromUtf8(raw) << QString::fromUtf8(message);
        };
        // The lambdas using this text capture it by value with [=]. They run after this function
        // has returned, when a reference to the local would dangle.
        const QString insert = QStringLiteral("INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'A')");
        row(
            "unique violation",
            [=](db::Connection& c, const QString&) {
                c.execute(insert, {});
                c.execute(insert, {});
            },
            "ORA-00001", "Registro já cadastrado");
        row(
            "not null",
            [](db::Connection& c, const QString&) {
                c.execute(QStringLiteral("INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, NULL)"), {});
            },
            "ORA-01400", "Campo obrigatório não preenchido");
        row(
            "check",
            [](db::Connection& c, const QString&) {
                // A temporary table belongs to its session and disappears when the test closes the
                // connection, so the shared database keeps no trace of it.
                exec(c, "CREATE TEMP TABLE faixa (dias numeric CHECK (dias >= 0))");
                c.execute(QStringLiteral("INSERT INTO FAIXA VALUES (-1)"), {});
            },
            "ORA-02290", "Valor não permitido");
        row(
            "foreign key",
            [](db::Connection& c, const QString&) {
                // PostgreSQL lets a temporary table reference only other temporary tables, so the
                // parent is created here too instead of using EMPRESA. It stays empty, so 99
                // matches nothing.
                exec(c, "CREATE TEMP TABLE almox (codigo numeric PRIMARY KEY); "
                        "CREATE TEMP TABLE deposito (codigo_almox numeric REFERENCES almox)");
                c.execute(QStringLiteral("INSERT INTO DEPOSITO VALUES (99)"), {});
            },
            "ORA-02292", "O registro está relacionado a outros registros");
        row(
            "invalid number",
            [](db::Connection& c, const QString&) { c.query(QStringLiteral("SELECT TO_NUMBER('12a') FROM DUAL"), {}); },
            "ORA-01722", "Número inválido");
        row(
            "locked by another session",
            [=](db::Connection& c, const QString& server) {
                const auto other = db::openPostgres(server);
                // The transaction is left open on purpose, since the lock lasts only as long as it
                // does. When the insert throws, other is destroyed, its session ends and the
                // server releases the table.
                exec(*other, "BEGIN; LOCK TABLE korvo_fis.empresa IN ACCESS EXCLUSIVE MODE");
                // Has to come before the insert. PostgreSQL's default is to wait for a lock
                // without limit; with this setting the server gives up after 100 ms and reports
                // the error itself.
                exec(c, "SET lock_timeout = '100ms'");
                c.execute(insert, {});
            },
            "ORA-00054", "O banco de dados está ocupado");
        row(
            "read-only session",
            [=](db::Connection& c, const QString&) {
                // Applies to the transactions this session starts from here on, so the insert is
                // refused whatever rights the user has. It ends with the session and does not
                // reach the next row.
                exec(c, "SET default_transaction_read_only = on");
                c.execute(insert, {});
            },
            "ORA-16000", "O banco de dados está aberto somente para leitura");
        row(
            "missing table",
            [](db::Connection& c, const QString&) { c.query(QStringLiteral("SELECT * FROM KORVO.NAO_EXISTE"), {}); },
            "ORA-00942", "O banco de dados não tem uma tabela");
        row(
            "missing column",
            [](db::Connection& c, const QString&) { c.query(QStringLiteral("SELECT NAO_EXISTE FROM EMPRESA"), {}); },
            "ORA-00904", "O banco de dados não tem um campo");
        row(
            "missing routine",
            [](db::Connection& c, const QString&) {
                c.query(QStringLiteral("SELECT KORVO.NAO_EXISTE(1) FROM DUAL"), {});
            },
            "no such routine", "O banco de dados não tem uma rotina");
        row(
            "connection lost",
            [](db::Connection& c, const QString& server) {
                // The second session ends the first: c reports its own process number, other
                // terminates that process, and c learns of it only at its next statement, the
                // SELECT 1. This is also why the test translates the text on a new connection.
                const auto other = db::openPostgres(server);
                auto pid = c.query(QStringLiteral("SELECT pg_backend_pid() FROM DUAL"), {});
                std::vector<db::Value> r;
                QVERIFY(pid->next(r));
                exec(*other, "SELECT pg_terminate_backend(" + QByteArray::number(r.at(0).toInteger()) + ")");
                c.query(QStringLiteral("SELECT 1 FROM DUAL"), {});
            },
            "ORA-03113", "A conexão com o servidor do banco de dados foi perdida");
        row(
            "no answer within the wait",
            [](db::Connection&, const QString& server) {
                // Set before the connection opens and removed only after it is closed, as locals
                // are destroyed in reverse order. The wait ends after 2 s while the statement
                // sleeps for 10, so the answer cannot arrive in time, and the same 2 appears in
                // the expected text.
                const ScopedVariable wait("EST04_PG_TIMEOUT", "2");
                const auto waiting = db::openPostgres(server);
                db::execPostgresNative(*waiting, "SELECT pg_sleep(10)", QStringLiteral("a long statement"));
            },
            "did not answer within 2 s", "O servidor do banco de dados não respondeu");
        row(
            "a lock held by another session",
            [](db::Connection&, const QString& server) {
                // The same 2 s wait as in the row before, but the statement is held up by a lock.
                // The raw text must say so and name the table, and the user must read that the
                // database is busy, not that the server failed to answer. No lock_timeout is set,
                // unlike in the earlier lock row.
                const ScopedVariable wait("EST04_PG_TIMEOUT", "2");
                const auto other = db::openPostgres(server);
                // ACCESS EXCLUSIVE is the one mode that also blocks a plain SELECT, which is what
                // the waiting session runs.
                exec(*other, "BEGIN; LOCK TABLE korvo_fis.empresa IN ACCESS EXCLUSIVE MODE");
                const auto waiting = db::openPostgres(server);
                waiting->query(QStringLiteral("SELECT COUNT(*) FROM EMPRESA"), {});
            },
            "for a lock on korvo_fis.empresa held by another session", "O banco de dados está ocupado");
        row(
            "unreachable server",
            [](db::Connection&, const QString&) {
                // Port 1 of the local machine, where no server is expected to listen, so the
                // failure needs no outside network.
                db::openPostgres(QStringLiteral("postgresql://korvo@127.0.0.1:1/x"));
            },
            "Cannot connect", "Não foi possível conectar ao servidor do banco de dados");
        row(
            "text that is no number",
            [](db::Connection&, const QString&) { (void)db::Value(QStringLiteral("12a")).toDouble(); },
            "is not a valid number", "'12a' não é um número válido");
    }
    // Works like the embedded test but with three kinds of session: c, where the error is
    // provoked, those a provocation opens for itself, and reader, which translates. Without a
    // configured server the rows are skipped and do not fail.
    void serverErrorsInTheErpsWords()
    {
        QFETCH(ServerProvocation, provoke);
        QFETCH(QString, raw);
        QFETCH(QString, message);
        if (testpg::server().isEmpty())
            QSKIP("no PostgreSQL server (EST04_TEST_POSTGRES)");
        const QString server = testpg::sharedDatabase().connection();
        // All rows share one database, unlike the embedded test's fresh files. A company with code
        // 1 left by an earlier row would make the next insert of code 1 fail for the wrong reason.
        testpg::emptyTables(server);
        QString text;
        {
            // The inner block closes this session before the text is translated. Its temporary
            // tables, read-only default and lock_timeout go with it, and so does a transaction
            // that the error may have left refusing further statements.
            const auto c = db::openPostgres(server);
            try {
                provoke(*c, server);
            } catch (const platform::Error& e) {
                text = e.message();
            }
        }
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(text.contains(raw), qPrintable(QStringLiteral("raised: ") + text));
        // A new session is needed because c may be unusable by now: one row has its server process
        // terminated.
        const auto reader = db::openPostgres(server);
        const QString shown = mensagemErro(*reader, text);
        QVERIFY2(shown.startsWith(message), qPrintable(shown));
        // Matters most for the lock row, whose raw text contains korvo_fis.empresa: the table's
        // name must not pass into what the user reads.
        for (const QString& technical : {QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("EMPRESA"),
                                         QStringLiteral("constraint"), QStringLiteral("NAO_EXISTE")})
            QVERIFY2(!shown.contains(technical, Qt::CaseInsensitive), qPrintable(shown));
    }

    // Errors the server gives where a test cannot provoke them (a full disk, a deadlock, a
    // transaction that cannot be serialized) and the window's own conversion error.
    void serverKnowsTheEngineMessages_data()
    {
        // No provocation column here: the raw texts are written out and handed straight to the
        // translation.
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("message");
        QTest::newRow("disk full") << QStringLiteral("ORA-01653: unable to extend table (could not extend file)")
                                   << QString::fromUtf8("Não há espaço em disco");
        QTest::newRow("deadlock") << QStringLiteral("ORA-00060: deadlock detected while waiting for resource")
                                  << QString::fromUtf8("O banco de dados está ocupado");
        QTest::newRow("serialization") << QStringLiteral("ORA-08177: can't serialize access for this transaction")
                                       << QString::fromUtf8("O banco de dados está ocupado");
        QTest::newRow("the window's conversion error") << QStringLiteral("'abc' is not a valid floating point value")
                                                       << QString::fromUtf8("'abc' não é um número válido");
        QTest::newRow("cancelled") << QStringLiteral("ORA-01013: user requested cancel of current operation")
                                   << QString::fromUtf8("Consulta cancelada pelo usuário");
        // A text that matches nothing known comes back as it is, so an unforeseen error still
        // shows its details.
        QTest::newRow("unknown stays raw") << QStringLiteral("Falha qualquer") << QStringLiteral("Falha qualquer");
    }
    void serverKnowsTheEngineMessages()
    {
        QFETCH(QString, raw);
        QFETCH(QString, message);
        if (testpg::server().isEmpty())
            QSKIP("no PostgreSQL server (EST04_TEST_POSTGRES)");
        const auto c = db::openPostgres(testpg::sharedDatabase().connection());
        QVERIFY2(mensagemErro(*c, raw).startsWith(message), qPrintable(mensagemErro(*c, raw)));
        // The embedded engine answers the same.
        TestDatabase t;
        // Compares the whole answers, where the check above looks only at the start, so a
        // difference between the two databases in the rest of a message also fails here.
        QCOMPARE(mensagemErro(t.connection(), raw), mensagemErro(*c, raw));
    }

    // Covers the order of precedence and the texts that must pass through untouched. The results
    // are compared in full, so nothing may be added before or after them.
    void knownMessagesWinAndOthersStayRaw_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("message");
        // The server test expects "Registro já cadastrado" for this same code. Here ERRO_MENSAGEM
        // has a row for ORA-00001, and that row's text must replace the general message
        // completely.
        QTest::newRow("the database's own table first")
            << QStringLiteral("ORA-00001: unique constraint (KORVO.PK_EMPRESA) violated")
            << QString::fromUtf8("Código de empresa repetido.");
        QTest::newRow("the report window's conversion error")
            << QStringLiteral("Could not convert variant of type (Null) into type (Double)")
            << QString::fromUtf8("Código não encontrado: um valor necessário para a operação não existe no cadastro. "
                                 "Verifique os códigos informados.");
        // Resembles the conversion errors that do get translated, but is already in the user's
        // language, so it must not be rewritten or wrapped in another message.
        QTest::newRow("a message already in Portuguese") << QString::fromUtf8("'2,5' não é um valor inteiro válido")
                                                         << QString::fromUtf8("'2,5' não é um valor inteiro válido");
        QTest::newRow("unknown") << QStringLiteral("Falha qualquer CTB_ONLINE")
                                 << QStringLiteral("Falha qualquer CTB_ONLINE");
        QTest::newRow("empty gives null") << QString() << QString();
    }
    void knownMessagesWinAndOthersStayRaw()
    {
        QFETCH(QString, raw);
        QFETCH(QString, message);
        TestDatabase t;
        // Present for every row, though only the ORA-00001 row matches it; the others thereby also
        // show that an entry for one code leaves unrelated texts alone.
        t.exec(QString::fromUtf8("INSERT INTO ERRO_MENSAGEM VALUES ('ORA-00001', 'Código de empresa repetido.')"));
        // Queries directly instead of through mensagemErro, which returns only a string and would
        // hide both a missing row and the difference between null and empty text.
        auto cursor = t.connection().query(QStringLiteral("select korvo.pkg_erro.mensagem_erro(:1) mensagem from dual"),
                                           {{QStringLiteral("1"), db::Value(raw)}});
        std::vector<db::Value> row;
        QVERIFY(cursor->next(row));
        // Needed beside the text comparison because QString treats a null and an empty string as
        // equal. Only the row with a null input expects an empty message, so only there must the
        // database answer null.
        QCOMPARE(row.at(0).isNull(), message.isEmpty());
        QCOMPARE(row.at(0).toString(), message);
    }
};

// Runs the tests on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestErrorMessages)
#include "tst_error_messages.moc"
