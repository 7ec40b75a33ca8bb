// A host process that loads libest04.so with dlopen and drives it through its three exports.
#include <dlfcn.h>

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include "plugin/include/est04/plugin.h"
#include "pg_server.h"
#include "platform/db/drivers.h"
#include "support/test_database.h"

// The module runs inside this process and shares its QApplication, so its windows can be found
// from here. Each test that loads the library also unloads it, and pointers from dlsym are valid
// only until dlclose.
class TestPlugin : public QObject {
    Q_OBJECT

    static QList<QWidget*> reportWindows()
    {
        // The exports give no pointer to a window, so windows are found by title.
        // topLevelWidgets() lists hidden widgets too, so an empty result means that the window is
        // destroyed and not just closed.
        QList<QWidget*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == QStringLiteral("EST04 - Relatório de Idade do Estoque"))
                found << w;
        return found;
    }

private slots:
    void exportsExactlyTheThreeEntryPoints()
    {
        QProcess nm;
        nm.start(QStringLiteral("nm"),
                 {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(EST04_MODULE_PATH)});
        QVERIFY(nm.waitForFinished());
        QStringList names;
        for (const QString& line :
             QString::fromUtf8(nm.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // A line such as "0000000000001139 T LibExit" splits into address, type and name. T
            // marks a global symbol in the code section, so other kinds, such as weak symbols, are
            // not compared.
            const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (parts.size() == 3 && parts[1] == QLatin1String("T"))
                names << parts[2];
        }
        names.sort();
        QCOMPARE(names, QStringList({QStringLiteral("DBSync"), QStringLiteral("Ex_F_RIdadeEstoque"),
                                     QStringLiteral("LibExit")}));
    }

    void loadDriveAndUnload_data()
    {
        QTest::addColumn<QString>("engine");
        for (const QString& e : testpg::engines())
            QTest::newRow(qPrintable(e)) << e;
    }
    void loadDriveAndUnload()
    {
        QFETCH(QString, engine);
        // The host's connection: a database file, or a PGconn* on the suite's server.
        TestDatabase file;
        // Declared before the connection because locals are destroyed in reverse order: the
        // connection closes first, and then the scratch database goes.
        std::unique_ptr<testpg::ScratchDatabase> server;
        std::unique_ptr<db::Connection> connection;
        QByteArray driver = "SQLITE";
        if (engine == QLatin1String("postgresql")) {
            server = std::make_unique<testpg::ScratchDatabase>();
            connection = db::openPostgres(server->connection());
            driver = "POSTGRESQL";
        }
        db::Connection& host = connection ? *connection : file.connection();
        // Gives the first column of the first row as text, or an empty text when there is no row.
        auto scalar = [&](const QString& sql) {
            auto cursor = host.query(sql, {});
            std::vector<db::Value> row;
            return cursor->next(row) ? row.at(0).toString() : QString();
        };
        // The rows are written on the same connection whose native handle goes to the module, and
        // before dbSync, which reads and deletes them.
        host.execute(QStringLiteral("INSERT INTO KORVO.KORVO_SESSION VALUES ('*BDE*LANGUAGE', '3', 1)"), {});
        host.execute(QStringLiteral("INSERT INTO KORVO.KORVO_SESSION VALUES ('*BDE*DEFAULT COMPANY', '1', 2)"), {});

        // RTLD_NOW resolves the symbols while loading, so an undefined one fails here and not at a
        // later call. RTLD_LOCAL keeps the module's symbols out of the lookups of other libraries.
        void* library = dlopen(EST04_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(library, dlerror());
        auto dbSync = reinterpret_cast<Est04DBSync>(dlsym(library, "DBSync"));
        auto report = reinterpret_cast<Est04ExRIdadeEstoque>(dlsym(library, "Ex_F_RIdadeEstoque"));
        auto libExit = reinterpret_cast<Est04LibExit>(dlsym(library, "LibExit"));
        QVERIFY(dbSync && report && libExit);

        const Est04ConnectionHandle foreign{"Other", driver.constData(), host.nativeHandle()};
        // The refusal arrives as an exception that crosses from the library into the host, where
        // it has to be catchable as std::exception.
        QVERIFY_THROWS_EXCEPTION(std::exception, dbSync(nullptr, &foreign, nullptr));

        const Est04ConnectionHandle handle{"Default", driver.constData(), host.nativeHandle()};
        dbSync(nullptr, &handle, nullptr);
        // A count of 0 shows that dbSync has used up the session rows through the host's own
        // connection.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVO.KORVO_SESSION")), QStringLiteral("0"));

        // Modal: the call returns once the window is closed, and the window is gone.
        bool shown = false;
        // The window lets pending events run while it is made, so the probe waits for it.
        QTimer probe;
        // report(nullptr, 1) blocks until the window is closed, so the timer checks it from
        // inside: exactly one report window, and modal. Closing it lets the call return.
        connect(&probe, &QTimer::timeout, this, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                shown = reportWindows().size() == 1 && reportWindows()[0]->isModal();
                w->close();
            }
        });
        probe.start(10);
        report(nullptr, 1);
        probe.stop();
        QVERIFY(shown);
        // Lets pending events run before the windows are counted.
        QCoreApplication::processEvents();
        QCOMPARE(reportWindows().size(), 0);

        // Non-modal: stays open after the call and after LibExit, until the unload.
        report(nullptr, 0);
        QCOMPARE(reportWindows().size(), 1);
        libExit();
        QCOMPARE(reportWindows().size(), 1);
        // The window's code lies in the library, so the window must be destroyed during the
        // unload. One left behind would run code that is no longer mapped.
        QCOMPARE(dlclose(library), 0);
        QCOMPARE(reportWindows().size(), 0);
        QCOMPARE(scalar(QStringLiteral("SELECT 1 FROM DUAL")),
                 QStringLiteral("1")); // the host's connection is still open
    }

    // Two desks on one database, each with the host's session rows of its own: the second
    // desk's module reads its own language and deletes its own rows, and the first desk's rows
    // stay as they were, unseen by the second.
    void sessionRowsStayWithTheirDesk_data() { loadDriveAndUnload_data(); }
    void sessionRowsStayWithTheirDesk()
    {
        QFETCH(QString, engine);
        TestDatabase file;
        std::unique_ptr<testpg::ScratchDatabase> server;
        QString database = file.file();
        QByteArray driver = "SQLITE";
        if (engine == QLatin1String("postgresql")) {
            server = std::make_unique<testpg::ScratchDatabase>();
            database = server->connection();
            driver = "POSTGRESQL";
        }
        // Both desks open the same database, by file path or by connection string, but each has a
        // connection of its own, and the rows belong to a connection.
        const auto first = db::openConnection(database);
        const auto second = db::openConnection(database);
        // Reads a desk's rows as NAME=value in the order of n_value and deletes nothing, so it can
        // be called repeatedly between the steps.
        auto values = [](db::Connection& desk) {
            auto cursor = desk.query(
                QStringLiteral("select name || '=' || c_value from korvo.korvo_session order by n_value"), {});
            QStringList found;
            std::vector<db::Value> row;
            while (cursor->next(row))
                found << row.at(0).toString();
            return found;
        };
        // Numbers the rows 1 and 2 through ++order, so values() lists LANGUAGE before USER NAME.
        auto write = [](db::Connection& desk, const char* language) {
            int order = 0;
            for (const auto& [name, value] :
                 {std::pair{"*BDE*LANGUAGE", language}, std::pair{"*BDE*USER NAME", "KORVO"}})
                desk.execute(
                    QStringLiteral("insert into korvo.korvo_session (name, c_value, n_value) values (:n, :v, :o)"),
                    {{QStringLiteral("n"), db::Value(QString::fromLatin1(name))},
                     {QStringLiteral("v"), db::Value(QString::fromLatin1(value))},
                     {QStringLiteral("o"), db::Value(double(++order))}});
        };
        // The second desk is read while only the first has rows, and the first is read again once
        // both have them. This shows the separation in both directions before the module is
        // involved.
        write(*first, "1");
        QCOMPARE(values(*second), QStringList());
        write(*second, "3");
        const QStringList firstRows{QStringLiteral("*BDE*LANGUAGE=1"), QStringLiteral("*BDE*USER NAME=KORVO")};
        QCOMPARE(values(*first), firstRows);
        QCOMPARE(values(*second),
                 QStringList({QStringLiteral("*BDE*LANGUAGE=3"), QStringLiteral("*BDE*USER NAME=KORVO")}));

        void* library = dlopen(EST04_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(library, dlerror());
        auto dbSync = reinterpret_cast<Est04DBSync>(dlsym(library, "DBSync"));
        auto libExit = reinterpret_cast<Est04LibExit>(dlsym(library, "LibExit"));
        QVERIFY(dbSync && libExit);
        // The module gets only the second desk's handle. Language 3 against the first desk's 1
        // keeps the two sets of rows distinguishable.
        const Est04ConnectionHandle handle{"Default", driver.constData(), second->nativeHandle()};
        dbSync(nullptr, &handle, nullptr);
        libExit();
        QCOMPARE(dlclose(library), 0);

        // Both connections belong to the test and still work after the unload. The second desk's
        // rows are gone, and the first desk's are the same two as before.
        QCOMPARE(values(*second), QStringList());
        QCOMPARE(values(*first), firstRows);
    }
};

int main(int argc, char** argv)
{
    // The host creates the QApplication before a test loads the module, and it outlives each load
    // and unload.
    QApplication app(argc, argv);
    TestPlugin test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plugin.moc"
