// The data-access layer on fresh SQLite files and on the suite's PostgreSQL server (when one is
// set): parameters, on-demand fetching, cached edits with their events, persistent field
// definitions, adopting and letting go of a handle.
#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "erpdb/pg_database.h"
#include "pg_server.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/drivers.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

using namespace db;

namespace {

// Limits the size of the files this process writes while it lives (a disk that fills up).
class FileSizeLimit {
public:
    // Lowers only the soft limit. The hard limit stays as it was, because a process without
    // privileges could not raise it again and the destructor could not undo the change.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &before_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of killing
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back before the signal handler does, so no write can meet the low limit while
    // SIGXFSZ has its killing default action again.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit before_{};
    void (*previous_)(int) = nullptr;
};

} // namespace

// Each test starts from a fresh table T of 1000 rows, which init() builds through the host's
// connection before the Database component adopts that connection's native handle. Tests reach the
// data by two ways: exec() goes straight to the host's connection, while queries, scalar() and db_
// go through the component. A test with an engineRows() data function runs once for each engine;
// the others run on SQLite. cleanup() drops the component before the connection whose handle it
// borrowed.
class TestDatabase : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // The path of the SQLite file or, on the server, the connection text; either one can serve as
    // the SERVER NAME parameter.
    QString file_;
    std::unique_ptr<Connection> host_; // the "host's" connection the component adopts
    std::unique_ptr<Database> db_;
    // Set anew by init() for each data row; exec() and the tests that need different SQL for the
    // two engines read it.
    bool server_ = false;
    QString driver_;

    // Goes round the component, so a test can prepare tables, or change rows behind an open query,
    // without the component's checks on statements.
    void exec(const char* sql)
    {
        if (server_) {
            erpdb::execPostgres(*host_, sql);
            return;
        }
        QCOMPARE(sqlite3_exec(static_cast<sqlite3*>(host_->nativeHandle()), sql, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // The row's tag, not its column, picks the engine: init() compares the tag with "postgresql".
    static void engineRows()
    {
        QTest::addColumn<QString>("engine");
        for (const QString& e : testpg::engines())
            QTest::newRow(qPrintable(e)) << e;
    }
    // Reads the first column of the first row as text, which is why the tests compare counts with
    // texts such as "1000". The query is local, so it is gone when the value is returned.
    QString scalar(const char* sql)
    {
        Query q(QStringLiteral("Data_Base"));
        q.setSql({QString::fromUtf8(sql)});
        q.open();
        return q.field(0).asString();
    }
    // The holder owns the query and the reference is only borrowed: calling again with the same
    // holder destroys the earlier query. The alias is written in lower case here, so these tests
    // also depend on aliases matching without case.
    Query& makeQuery(std::unique_ptr<Query>& holder, const QStringList& sql)
    {
        holder = std::make_unique<Query>(QStringLiteral("data_base"));
        holder->setSql(sql);
        return *holder;
    }

private slots:
    void init()
    {
        // The tag is null in a test without data rows, and tests with their own rows use other
        // tags; both cases fall to SQLite.
        server_ = QTest::currentDataTag() && QLatin1String(QTest::currentDataTag()) == QLatin1String("postgresql");
        if (server_) {
            file_ = testpg::sharedDatabase().connection();
            host_ = openPostgres(file_);
            driver_ = QStringLiteral("POSTGRESQL");
            // The server's database is shared by the tests, so tables left by the one before must
            // go first. The table l comes from wholeNumbersMatchTextCodes().
            exec("DROP TABLE IF EXISTS public.t, public.l");
            exec("CREATE TABLE public.t (id numeric, name varchar(20), when_ timestamp(0), price numeric(10,2))");
            exec(
                "INSERT INTO public.t SELECT i, 'n' || i, timestamp '2023-03-15 12:00' + i * interval '1 day', i * 0.5 "
                "FROM generate_series(1, 1000) i");
        } else {
            file_ = dir_.filePath(QStringLiteral("t%1.db").arg(QDateTime::currentMSecsSinceEpoch()));
            sqlite3* raw = nullptr;
            QCOMPARE(sqlite3_open(file_.toUtf8().constData(), &raw), SQLITE_OK);
            sqlite3_close(raw);
            host_ = openSqlite(file_);
            driver_ = QStringLiteral("SQLITE");
            exec("CREATE TABLE T (ID NUMBER, NAME VARCHAR2(20), WHEN_ DATE, PRICE NUMBER(10,2))");
            // Holds the same rows as the server's table, with dates as day numbers: ID 1 gets
            // 45001.5, noon on 16 March 2023, and the price 0.5.
            exec("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1000) "
                 "INSERT INTO T SELECT i, 'n' || i, 45000.5 + i, i * 0.5 FROM c");
        }
        db_ = std::make_unique<Database>(QStringLiteral("Data_Base"));
        db_->adopt(QStringLiteral("Default"), driver_, host_->nativeHandle());
    }
    void cleanup()
    {
        // The component must go first, since it works on a native handle that the host's
        // connection owns.
        db_.reset();
        host_.reset();
    }

    void aliasMatchesWithoutCase()
    {
        QCOMPARE(&Database::byAlias(QStringLiteral("DATA_BASE")), db_.get());
        QVERIFY_THROWS_EXCEPTION(DbError, Database::byAlias(QStringLiteral("Other")));
    }

    void parametersByName_data() { engineRows(); }
    void parametersByName()
    {
        std::unique_ptr<Query> h;
        Query& q = makeQuery(h, {QStringLiteral("SELECT COUNT(*) N FROM T"),
                                 QStringLiteral("WHERE ID BETWEEN :lo AND :LO + 2 AND NAME <> :1")});
        q.setFloat(QStringLiteral("LO"), 10);
        // The name may be given with its colon, and a digit is a name like the others, not a
        // position: :lo comes first in the statement, yet this value goes to :1.
        q.setText(QStringLiteral(":1"), QStringLiteral("n11"));
        q.open();
        QCOMPARE(q.fieldByName(QStringLiteral("n")).asInteger(), 2); // 10 and 12; one value for both :lo
        q.close();
        // Clearing drops both values and only lo is given again, so the open has to fail on the
        // other one and leave the query closed.
        q.clearParams();
        q.setFloat(QStringLiteral("lo"), 10);
        QVERIFY_THROWS_EXCEPTION(DbError, q.open()); // :1 not bound
        QVERIFY(!q.active());
    }

    void emptyTextBindsAsNull_data() { engineRows(); }
    void emptyTextBindsAsNull()
    {
        std::unique_ptr<Query> h;
        Query& q = makeQuery(h, {QStringLiteral("SELECT CASE WHEN :t IS NULL THEN 1 ELSE 0 END ISNULL_")});
        // The text reaches the statement as NULL, as Oracle treats empty text, so the CASE gives 1
        // on both engines.
        q.setText(QStringLiteral("t"), QString());
        q.open();
        QCOMPARE(q.field(0).asInteger(), 1);
    }

    void wholeNumbersMatchTextCodes_data() { engineRows(); }
    void wholeNumbersMatchTextCodes()
    {
        exec(server_ ? "CREATE TABLE public.l (codigo varchar(10))" : "CREATE TABLE L (CODIGO VARCHAR2(10))");
        exec("INSERT INTO L VALUES ('10')");
        std::unique_ptr<Query> h;
        Query& q = makeQuery(h, {QStringLiteral("SELECT COUNT(*) FROM L WHERE CODIGO = :c")});
        // The column holds text, so the number has to arrive as 10 and not as 10.0, which would
        // not equal '10' and would make the count 0.
        q.setFloat(QStringLiteral("c"), 10.0);
        q.open();
        QCOMPARE(q.field(0).asInteger(), 1);
    }

    void errorsNeverCarryTheRolePassword_data() { engineRows(); }
    void errorsNeverCarryTheRolePassword()
    {
        try {
            // Both the statement kept in the error and its message are checked, because either
            // could end up in a log or an error window.
            db_->execute(QStringLiteral("SET ROLE KORVO_USER IDENTIFIED BY topsecret"));
            QFAIL("no role table: the statement must fail");
        } catch (const DbError& e) {
            QVERIFY(!e.statement().contains(QLatin1String("topsecret")));
            QVERIFY(!e.message().contains(QLatin1String("topsecret")));
        }
    }

    void rowsAreFetchedOnDemand_data() { engineRows(); }
    void rowsAreFetchedOnDemand()
    {
        std::unique_ptr<Query> h;
        Query& q = makeQuery(h, {QStringLiteral("SELECT ID FROM T ORDER BY ID")});
        q.open();
        // Opening reads one row, so the fields have values at once; the two moves then bring the
        // count to 3.
        QCOMPARE(q.fetchedCount(), 1);
        q.next();
        q.next();
        QCOMPARE(q.fetchedCount(), 3);
        QCOMPARE(q.field(0).asInteger(), 3);
        QVERIFY(!q.fetchedAll());
        // The search reads on only as far as it needs: the match at ID 500 must be found without
        // fetching the whole result.
        QVERIFY(q.locate(QStringLiteral("ID"), Value(500)));
        QCOMPARE(q.fetchedCount() < 1000, true);
        // The count is that of the whole result, not of the rows fetched so far.
        QCOMPARE(q.recordCount(), 1000);
        q.last();
        QVERIFY(q.eof());
        QCOMPARE(q.field(0).asInteger(), 1000);
        int n = 0;
        // The query keeps its rows, so it can go back to the start after last() and walk all of
        // them again.
        for (q.first(); !q.eof(); q.next())
            ++n;
        QCOMPARE(n, 1000);
    }

    void fieldTypesAndDefinitions_data() { engineRows(); }
    void fieldTypesAndDefinitions()
    {
        std::unique_ptr<Query> h;
        Query& q =
            makeQuery(h, {QStringLiteral("SELECT ID, NAME, WHEN_, PRICE, 45000.25 + 0 STAMP FROM T WHERE ID = 1")});
        // Without a definition the expression is a plain number. Defined before opening, and
        // matched without case, it reads as a date: day 45000 is 15 March 2023 and the fraction
        // .25 is 6:00.
        q.defineField(QStringLiteral("stamp"), FieldType::DateTime, QStringLiteral("Carimbo"));
        q.open();
        QCOMPARE(q.fieldByName(QStringLiteral("ID")).type(), FieldType::Float);
        QCOMPARE(q.fieldByName(QStringLiteral("NAME")).type(), FieldType::String);
        QCOMPARE(q.fieldByName(QStringLiteral("WHEN_")).type(), FieldType::DateTime);
        Field& stamp = q.fieldByName(QStringLiteral("STAMP"));
        QCOMPARE(stamp.type(), FieldType::DateTime);
        QCOMPARE(stamp.displayName(), QStringLiteral("Carimbo"));
        QCOMPARE(stamp.asDateTime().toQDateTime(), QDateTime(QDate(2023, 3, 15), QTime(6, 0)));
        QCOMPARE(q.fieldByName(QStringLiteral("PRICE")).asFloat(), 0.5);
        // An unknown name raises an error, so callers of fieldByName() get a reference they can
        // use without a null check.
        QVERIFY_THROWS_EXCEPTION(DbError, q.fieldByName(QStringLiteral("MISSING")));
    }

    // A forward-only query gives the rows, field types and positions of one that keeps its rows,
    // holding only the current one; first() reads from the start again by running the statement
    // anew (so it sees what changed since), and what would need another row is refused.
    void forwardOnlyHoldsOnlyTheCurrentRow_data() { engineRows(); }
    void forwardOnlyHoldsOnlyTheCurrentRow()
    {
        const QStringList sql{QStringLiteral("SELECT ID, NAME, 45000.25 + ID STAMP, PRICE FROM T"),
                              QStringLiteral("WHERE ID <= :N ORDER BY ID")};
        std::unique_ptr<Query> hk;
        std::unique_ptr<Query> hf;
        Query& kept = makeQuery(hk, sql);
        Query& forward = makeQuery(hf, sql);
        // Set before opening; apart from this switch the two queries get the same statement,
        // parameter and field definition, so any difference between them comes from the mode.
        forward.setForwardOnly(true);
        for (Query* q : {&kept, &forward}) {
            q->setFloat(QStringLiteral("N"), 700);
            q->defineField(QStringLiteral("stamp"), FieldType::DateTime);
            q->open();
        }
        QCOMPARE(forward.fieldByName(QStringLiteral("STAMP")).type(), FieldType::DateTime);
        QCOMPARE(forward.fieldByName(QStringLiteral("STAMP")).asDateTime().toQDateTime(),
                 QDateTime(QDate(2023, 3, 16), QTime(6, 0))); // day number 45001.25: ID 1's row
        int rows = 0;
        // Walks both queries in step and compares position and values column by column, while the
        // forward one must never hold more than one row.
        for (kept.first(), forward.first(); !kept.eof(); kept.next(), forward.next(), ++rows) {
            QVERIFY(!forward.eof());
            QCOMPARE(forward.recNo(), kept.recNo());
            for (int c = 0; c < kept.fieldCount(); ++c)
                QVERIFY(forward.field(c).value() == kept.field(c).value());
            QCOMPARE(forward.fetchedCount(), 1);
        }
        QVERIFY(forward.eof());
        QCOMPARE(rows, 700);
        QCOMPARE(kept.fetchedCount(), 700);
        QCOMPARE(forward.field(0).asInteger(), 700); // the last row stays current at the end
        QVERIFY(forward.valueAt(0, 0).isNull());     // a row dropped reads Null
        // Being at the end does not make the result empty: rows were read, even though only the
        // last is still held.
        QVERIFY(!forward.isEmpty());

        // Each of these calls needs a row other than the current one, or a kept row to edit. They
        // must fail with an error and leave the query open, as the check after them shows.
        QVERIFY_THROWS_EXCEPTION(DbError, forward.prior());
        QVERIFY_THROWS_EXCEPTION(DbError, forward.last());
        QVERIFY_THROWS_EXCEPTION(DbError, forward.moveTo(0));
        QVERIFY_THROWS_EXCEPTION(DbError, forward.locate(QStringLiteral("ID"), Value(1)));
        QVERIFY_THROWS_EXCEPTION(DbError, forward.recordCount());
        QVERIFY_THROWS_EXCEPTION(DbError, forward.fetchAll());
        QVERIFY_THROWS_EXCEPTION(DbError, forward.edit());
        QVERIFY_THROWS_EXCEPTION(DbError, forward.append());
        QVERIFY_THROWS_EXCEPTION(DbError, forward.remove());
        QVERIFY(forward.active());

        // The row is deleted through the host's connection, behind the open query. Since first()
        // runs the statement anew, the walk now starts at ID 2, and that row has position 0.
        exec("DELETE FROM T WHERE ID = 1");
        forward.first();
        QCOMPARE(forward.recNo(), 0);
        QVERIFY(!forward.eof());
        QCOMPARE(forward.field(0).asInteger(), 2);
        forward.next();
        QCOMPARE(forward.field(0).asInteger(), 3);
        QCOMPARE(forward.recNo(), 1);
        QCOMPARE(forward.fetchedCount(), 1);

        // Right after opening, first() stays on the row read: the statement does not run twice.
        forward.close();
        // The order matters: opening reads the row with ID 2 before it is deleted. If first() ran
        // the statement again here, it would show ID 3.
        forward.open();
        exec("DELETE FROM T WHERE ID = 2");
        forward.first();
        QCOMPARE(forward.field(0).asInteger(), 2);

        // An empty result, and letting the database go, as for any data set.
        forward.close();
        // No ID is 0 or less, so the result has no rows. Moving and rewinding must then do nothing
        // harmful and leave the query at its end.
        forward.setFloat(QStringLiteral("N"), 0);
        forward.open();
        QVERIFY(forward.eof());
        QVERIFY(forward.isEmpty());
        forward.next();
        forward.first();
        QVERIFY(forward.eof());
        db_->close();
        QVERIFY(!forward.active());
    }

    void cachedEditsStayInMemory_data() { engineRows(); }
    void cachedEditsStayInMemory()
    {
        std::unique_ptr<Query> h;
        Query& q = makeQuery(h, {QStringLiteral("SELECT ID, NAME FROM T WHERE ID <= 3 ORDER BY ID")});
        QStringList events;
        // A handler refuses an operation by throwing SilentAbort. This one refuses only the name
        // "refuse", so the first post passes and the second is stopped.
        q.beforePost = [&](Query& d) {
            events << QStringLiteral("beforePost");
            if (d.fieldByName(QStringLiteral("NAME")).asString() == QLatin1String("refuse"))
                throw platform::SilentAbort();
        };
        q.afterPost = [&](Query&) { events << QStringLiteral("afterPost"); };
        // This handler refuses without a condition, so no insert can get through in this test.
        q.beforeInsert = [&](Query&) {
            events << QStringLiteral("beforeInsert");
            throw platform::SilentAbort();
        };
        q.beforeDelete = [&](Query&) { events << QStringLiteral("beforeDelete"); };
        q.open();

        q.edit();
        q.fieldByName(QStringLiteral("NAME")).setValue(Value(QStringLiteral("changed")));
        q.next(); // moving posts
        QCOMPARE(events, QStringList({QStringLiteral("beforePost"), QStringLiteral("afterPost")}));
        // The current row has moved on, so the edited one is read by its position: row 0, column
        // 1.
        QCOMPARE(q.valueAt(0, 1).toString(), QStringLiteral("changed"));
        QCOMPARE(q.rowStatus(0), Query::RowStatus::Modified);

        q.edit();
        q.fieldByName(QStringLiteral("NAME")).setValue(Value(QStringLiteral("refuse")));
        // Moving on would post the edit, the handler refuses it, and the exception must reach the
        // caller before the position changes.
        QVERIFY_THROWS_EXCEPTION(platform::SilentAbort, q.next());
        QCOMPARE(q.state(), Query::State::Edit); // refused: the row stays in edit
        QCOMPARE(q.recNo(), 1);
        // Gives the row back the value it had before the edit, n2 for ID 2.
        q.cancel();
        QCOMPARE(q.fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("n2"));

        // The handler runs before a row is added, so the refusal leaves the query browsing with
        // its three rows.
        QVERIFY_THROWS_EXCEPTION(platform::SilentAbort, q.insert());
        QCOMPARE(q.state(), Query::State::Browse);
        QCOMPARE(q.recordCount(), 3);

        // The handler for deletes only records the event, so the current row, ID 2, leaves the
        // query's rows but not the table.
        q.remove();
        QCOMPARE(q.recordCount(), 2);

        // Nothing reached the table.
        std::unique_ptr<Query> h2;
        Query& check = makeQuery(h2, {QStringLiteral("SELECT NAME FROM T WHERE ID = 1")});
        check.open();
        QCOMPARE(check.field(0).asString(), QStringLiteral("n1"));
        // Reusing the holder destroys the query behind check, so that reference must not be used
        // after this line; the new query is reached through h2.
        QCOMPARE(makeQuery(h2, {QStringLiteral("SELECT COUNT(*) FROM T")}).sql().size(), 1);
        h2->open();
        QCOMPARE(h2->field(0).asInteger(), 1000);
    }

    void insertAndCancel_data() { engineRows(); }
    void insertAndCancel()
    {
        std::unique_ptr<Query> h;
        Query& q = makeQuery(h, {QStringLiteral("SELECT ID, NAME FROM T WHERE ID <= 2 ORDER BY ID")});
        q.open();
        QSignalSpy inserted(&q, &Query::rowInserted);
        QSignalSpy removed(&q, &Query::rowRemoved);
        // The new row joins the result at once, before any post: the count goes from 2 to 3 and
        // rowInserted is sent. Cancelling takes it out again and sends rowRemoved.
        q.append();
        QCOMPARE(q.state(), Query::State::Insert);
        QCOMPARE(q.recordCount(), 3);
        q.cancel();
        QCOMPARE(q.recordCount(), 2);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(removed.count(), 1);
        // After the cancel the query is browsing again, and a field takes a value only while its
        // row is being edited or inserted.
        QVERIFY_THROWS_EXCEPTION(DbError, q.fieldByName(QStringLiteral("NAME")).setValue(Value(1)));
    }

    void letGoClosesDataSetsButNotTheHandle_data() { engineRows(); }
    void letGoClosesDataSetsButNotTheHandle()
    {
        std::unique_ptr<Query> h;
        Query& q = makeQuery(h, {QStringLiteral("SELECT ID FROM T")});
        q.open();
        QSignalSpy closed(&q, &Query::closed);
        db_->close();
        QVERIFY(!q.active());
        QCOMPARE(closed.count(), 1);
        QVERIFY(!db_->connected());
        exec("SELECT 1"); // the host's connection is still open
        // A component that has let go does not take just anything: another name or another engine
        // is refused, and after both refusals the right pair is still accepted.
        QVERIFY_THROWS_EXCEPTION(DbError, db_->adopt(QStringLiteral("Other"), driver_, host_->nativeHandle()));
        QVERIFY_THROWS_EXCEPTION(
            DbError, db_->adopt(QStringLiteral("Default"), QStringLiteral("ORACLE"), host_->nativeHandle()));
        db_->adopt(QStringLiteral("Default"), driver_, host_->nativeHandle());
        // The query kept its statement through the close, so it opens again on the handle adopted
        // anew.
        q.open();
        QVERIFY(q.active());
    }

    void ownConnectionFromParameters_data() { engineRows(); }
    void ownConnectionFromParameters()
    {
        // The adopted handle is let go first, because parameters cannot be changed while the
        // component is connected, as the refusal further down shows.
        db_->close();
        db_->setParams({QStringLiteral("SERVER NAME=%1").arg(file_), QStringLiteral("DEFAULT COMPANY=3")});
        QCOMPARE(db_->param(QStringLiteral("default company")), QStringLiteral("3"));
        int connects = 0;
        db_->afterConnect = [&](Database&) { ++connects; };
        std::unique_ptr<Query> h;
        Query& q = makeQuery(h, {QStringLiteral("SELECT COUNT(*) FROM T")});
        // Nobody connects explicitly: opening the query makes the component connect from its
        // parameters, and afterConnect runs once.
        q.open();
        QCOMPARE(connects, 1);
        QVERIFY(db_->connected() && !db_->adopted());
        QVERIFY_THROWS_EXCEPTION(DbError, db_->setParams({}));
        db_->close();
        // The parameters now name a database that does not exist; the failure to connect must come
        // out of the query's open as a DbError.
        db_->setParams({QStringLiteral("SERVER NAME=%1")
                            .arg(server_ ? testpg::withDatabase(file_, QStringLiteral("est04_missing"))
                                         : dir_.filePath(QStringLiteral("missing.db")))});
        QVERIFY_THROWS_EXCEPTION(DbError, q.open());
    }

    void blocksAreAtomic_data() { engineRows(); }
    void blocksAreAtomic()
    {
        // The delete succeeds and the insert into an unknown table fails, so the count of 1000
        // afterwards proves that the delete was undone with it.
        QVERIFY_THROWS_EXCEPTION(
            DbError, db_->execute(QStringLiteral("BEGIN DELETE FROM T; INSERT INTO NOPE VALUES (1); END;")));
        std::unique_ptr<Query> h;
        Query& q = makeQuery(h, {QStringLiteral("SELECT COUNT(*) FROM T")});
        q.open();
        QCOMPARE(q.field(0).asInteger(), 1000);
    }

    // The engine would run the first statement and drop the rest without a word.
    void secondStatementIsRefused_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("two deletes") << QStringLiteral("DELETE FROM T WHERE ID = 1; DELETE FROM T");
        QTest::newRow("two deletes, trailing semicolon")
            << QStringLiteral("DELETE FROM T WHERE ID = 1; DELETE FROM T;");
        QTest::newRow("select, then delete") << QStringLiteral("SELECT 1 FROM DUAL; DELETE FROM T");
        QTest::newRow("commit, then delete") << QStringLiteral("COMMIT; DELETE FROM T");
        // The semicolons inside the block belong to it; the statement after its END is the second
        // one.
        QTest::newRow("block, then delete") << QStringLiteral("BEGIN NULL; END; DELETE FROM T");
        QTest::newRow("delete after a comment") << QStringLiteral("SELECT 1 FROM DUAL; /* x */ DELETE FROM T");
        // Read only up to the NUL, this statement would lose its last condition and delete the row
        // with ID 1, which is not named 'none'.
        QTest::newRow("text after a NUL")
            << (QStringLiteral("DELETE FROM T WHERE ID = 1") + QChar(u'\0') + QStringLiteral(" AND NAME = 'none'"));
    }
    void secondStatementIsRefused()
    {
        QFETCH(QString, sql);
        try {
            db_->execute(sql);
            QFAIL("the second statement was not refused");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(QLatin1String("more than one statement"))
                         || e.message().contains(QLatin1String("NUL character")),
                     qPrintable(e.message()));
        }
        // Statements that return rows take another way into the connection, so the same refusal is
        // checked there.
        QVERIFY_THROWS_EXCEPTION(DbError, db_->connection().query(sql, {}));
        // All rows are still there, so the first statement did not run either: the text is refused
        // before any part of it is executed.
        QCOMPARE(scalar("SELECT COUNT(*) FROM T"), QStringLiteral("1000"));
        QVERIFY(!db_->inTransaction());
    }

    void blanksCommentsAndTrailingSemicolonPass_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("semicolon") << QStringLiteral("DELETE FROM T WHERE ID = 1;");
        QTest::newRow("semicolon and blanks") << QStringLiteral("DELETE FROM T WHERE ID = 1 ;  \n\t");
        QTest::newRow("line comment") << QStringLiteral("DELETE FROM T WHERE ID = 1; -- the first one");
        QTest::newRow("block comment") << QStringLiteral("DELETE FROM T WHERE ID = 1 /* one */;");
        // A semicolon between quotes is part of the text and ends nothing, so this is one
        // statement.
        QTest::newRow("semicolon in a text") << QStringLiteral("DELETE FROM T WHERE ID = 1 AND NAME <> 'a; b'");
        QTest::newRow("block") << QStringLiteral("BEGIN DELETE FROM T WHERE ID = 1; END;");
    }
    void blanksCommentsAndTrailingSemicolonPass()
    {
        QFETCH(QString, sql);
        // The result is the number of rows changed, and a block reports the delete inside it in
        // the same way.
        QCOMPARE(db_->execute(sql), 1);
        QCOMPARE(scalar("SELECT COUNT(*) FROM T"), QStringLiteral("999"));
    }

    // A full disk makes the engine roll the whole transaction back; the block's clean-up must not
    // then fail on the savepoint that went with it and put its own error in place of the disk's.
    void fullDiskReportsTheDisksError()
    {
        exec("PRAGMA cache_size = 8"); // pages reach the file while the block still runs
        const qint64 size = QFileInfo(file_).size();
        QString error;
        {
            // Leaves 64 KiB of room above the present file, while the block writes about 1000
            // names of 2000 digits each, some 2 MB. The scope lifts the limit again before the
            // checks below.
            const FileSizeLimit limit(rlim_t(size + 64 * 1024));
            try {
                db_->execute(QStringLiteral("BEGIN INSERT INTO T (ID, NAME) VALUES (1, 'x'); "
                                            "INSERT INTO T (ID, NAME) SELECT ID, printf('%02000d', ID) FROM T; END;"));
            } catch (const DbError& e) {
                error = e.message();
            }
        }
        QVERIFY2(!error.isEmpty(), "the block did not fail");
        QVERIFY2(!error.contains(QLatin1String("savepoint")), qPrintable(error));
        QVERIFY2(error.contains(QLatin1String("disk")), qPrintable(error));
        // The file named, with the reason the system gave (a write past the limit).
        QVERIFY2(error.contains(QStringLiteral("(database file %1: File too large)").arg(file_)), qPrintable(error));
        QVERIFY(!db_->inTransaction());
        // The block's first insert fitted on the disk, yet it must be gone as well.
        QCOMPARE(scalar("SELECT COUNT(*) FROM T"), QStringLiteral("1000"));
    }

    // Undone unless committed; inside an open transaction a savepoint that undoes only its part.
    void transactionGuard()
    {
        Connection& c = db_->connection();
        {
            // The guard leaves its scope without a commit, so its destructor undoes the delete of
            // all rows.
            Transaction t(c, Transaction::Kind::Write);
            QVERIFY(c.inTransaction());
            c.execute(QStringLiteral("DELETE FROM T"), {});
        }
        QVERIFY(!c.inTransaction());
        QCOMPARE(scalar("SELECT COUNT(*) FROM T"), QStringLiteral("1000"));
        {
            Transaction t(c, Transaction::Kind::Write);
            c.execute(QStringLiteral("DELETE FROM T WHERE ID = 1"), {});
            t.commit();
        }
        QCOMPARE(scalar("SELECT COUNT(*) FROM T"), QStringLiteral("999"));

        c.begin(); // the host's own transaction
        c.execute(QStringLiteral("DELETE FROM T WHERE ID = 2"), {});
        try {
            // The guard finds a transaction open and may undo only its own part. The exception is
            // not a database error, which shows that the undoing hangs on leaving the scope and
            // not on the kind of failure.
            Transaction t(c, Transaction::Kind::Write);
            c.execute(QStringLiteral("DELETE FROM T WHERE ID = 3"), {});
            throw std::runtime_error("not a database error");
        } catch (const std::runtime_error&) {}
        QVERIFY(c.inTransaction());
        // From 999 rows the host's delete of ID 2 leaves 998; the row with ID 3 is back.
        QCOMPARE(scalar("SELECT COUNT(*) FROM T"), QStringLiteral("998"));
        c.commit();
        QCOMPARE(scalar("SELECT COUNT(*) FROM T"), QStringLiteral("998"));
    }

    // A failed bind inside an ERP routine fails the routine; it never answers for a NULL.
    void failedBindFailsTheRoutine()
    {
        const QString user(200, QLatin1Char('U'));
        exec("CREATE TABLE USUARIO_EMPRESA (USUARIO VARCHAR2(300), CODIGO_EMPRESA NUMBER)");
        db_->execute(QStringLiteral("INSERT INTO USUARIO_EMPRESA VALUES (:u, 1)"),
                     {{QStringLiteral("u"), Value(user)}});
        db_->execute(QStringLiteral("SELECT EST04_SET_SESSION_USER(:u) FROM DUAL"),
                     {{QStringLiteral("u"), Value(user)}});
        QCOMPARE(scalar("SELECT PERMISSAO_EMPRESA(1) FROM DUAL"), QStringLiteral("1"));
        // Lowered only now, because the insert and the session user above need the 200 characters
        // to pass. From here on a text over 100 bytes is too long for SQLite, so binding the user
        // inside the routine fails.
        sqlite3_limit(static_cast<sqlite3*>(host_->nativeHandle()), SQLITE_LIMIT_LENGTH, 100);
        // The same call gave 1 before the limit. It has to raise an error now, because an answer
        // worked out from a NULL user would look like a plain refusal of the company.
        QVERIFY_THROWS_EXCEPTION(DbError, scalar("SELECT PERMISSAO_EMPRESA(1) FROM DUAL"));
    }
};

// Runs without a GUI application, since these tests create no widgets.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
