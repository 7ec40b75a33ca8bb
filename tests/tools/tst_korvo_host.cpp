// korvo-host as a program: its help and its start-up errors without a display, and the session
// rows it leaves behind when the module cannot be loaded.
#include <dlfcn.h>
#include <sqlite3.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "erpdb/create_database.h"

namespace {

// Outcome of one run of the host. Check finished before code: code stays -1 for a process that
// crashed or was killed, a value no test expects, but it means nothing for one that never started.
struct Run {
    bool finished = false;
    int code = -1;
    QString out;
    QString err;
};

// Counts the session rows in the database file. Any failure, be it a file that cannot be opened, a
// missing table or a failed step, gives -1, so a check for 0 rows cannot pass on a database that
// was not read.
int sessionRows(const QString& file)
{
    sqlite3* db = nullptr;
    int rows = -1;
    // Read-only without the create flag: a wrong path fails here instead of leaving a new empty
    // database behind.
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM KORVO_SESSION", -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            rows = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    // Closed on the failure path too, since SQLite usually hands out a handle even when opening
    // fails. Closing or finalizing a null pointer does nothing.
    sqlite3_close(db);
    return rows;
}

} // namespace

// Each test starts the real program through host() and judges it by exit code, output and the rows
// left in the database. All tests share one temporary directory and one database, so a run that
// leaves session rows behind also fails the later checks for 0.
class TestKorvoHost : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString database_;

    // Runs the host; platform "" runs it on a machine without any display, unless display
    // names an X display or sets variables ("NAME=value", several apart by spaces).
    Run host(const QStringList& args, const QString& platform, const QString& display = QString())
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The display settings of the desktop or build machine are dropped first, so that a run
        // sees only what its test names.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (!platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        // "WAYLAND_DISPLAY=est04-no-compositor DISPLAY=:97" sets two variables, while a bare ":97"
        // has no "=" and becomes DISPLAY. An empty string yields no parts and sets nothing. As
        // this comes after the platform, a QT_QPA_PLATFORM given here wins.
        for (const QString& setting : display.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (setting.contains(QLatin1Char('=')))
                env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
            else
                env.insert(QStringLiteral("DISPLAY"), setting);
        }
        // Moves the per-user directories into the temporary one. refusedStart() relies on the data
        // path: it plants its damaged demo database below "data".
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
        p.setProcessEnvironment(env);
        // The arguments go over as a list without a shell, so an empty string arrives as an empty
        // argument, which the rows with an empty module name need. EST04_BINARY_DIR is read from
        // the environment when the test runs.
        p.start(qEnvironmentVariable("EST04_BINARY_DIR") + QStringLiteral("/bin/korvo-host"), args);
        Run r;
        r.finished = p.waitForFinished(60000);
        // A host still running after 60 seconds, for instance behind a dialog, is killed and
        // waited for, so that no process outlives the test. finished stays false, which the
        // callers report.
        if (!r.finished) {
            p.kill();
            p.waitForFinished();
        }
        // An exit code counts only after a normal exit; a crash becomes -1 and cannot pass for a
        // refusal with 1 or 2.
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

private slots:
    void initTestCase()
    {
        database_ = dir_.filePath(QStringLiteral("erp.db"));
        // The checks for 0 rows need this database to hold the KORVO_SESSION table, and to hold it
        // empty.
        erpdb::createDatabase(database_, QStringLiteral("senha-de-teste"));
    }

    void helpAndBadArgumentsWithoutADisplay()
    {
        // Neither a platform nor a display is set here, so help has to be answered without a
        // connection to one. It goes to standard output with code 0; the bad argument below goes
        // to standard error with code 2.
        const Run help = host({QStringLiteral("--help")}, QString());
        QVERIFY(help.finished);
        QCOMPARE(help.code, 0);
        QVERIFY2(help.out.contains(QLatin1String("--db")), qPrintable(help.out + help.err));
        const Run bad = host({QStringLiteral("--language"), QStringLiteral("x")}, QString());
        QVERIFY(bad.finished);
        QCOMPARE(bad.code, 2);
        QVERIFY2(bad.err.contains(QLatin1String("--language")), qPrintable(bad.err));
    }

    // What keeps the host from starting is said, naming the option, the display or the file,
    // and the host ends with its code instead of aborting.
    void refusedStart_data()
    {
        // Words starting with "@" in args and message stand for paths known only at run time;
        // refusedStart() fills them in. An empty display means the run uses the offscreen
        // platform. Code 2 marks refused arguments, code 1 a start that failed later.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("display");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString language = QStringLiteral("--language");
        const QString company = QStringLiteral("--company");
        QTest::newRow("language out of range") << QStringList{language, QStringLiteral("9")} << QString() << 2
                                               << QStringLiteral("korvo-host: --language takes 1, 2 or 3, not \"9\"");
        QTest::newRow("language zero") << QStringList{language, QStringLiteral("0")} << QString() << 2
                                       << QStringLiteral("--language takes 1, 2 or 3, not \"0\"");
        // 99999999999 does not fit in 32 bits, so this row covers a number that fails to convert
        // as well as one above 9999.
        QTest::newRow("company too large")
            << QStringList{company, QStringLiteral("99999999999")} << QString() << 2
            << QStringLiteral("korvo-host: --company takes a company code from 1 to 9999, not \"99999999999\"");
        QTest::newRow("company negative") << QStringList{company, QStringLiteral("-1")} << QString() << 2
                                          << QStringLiteral("--company takes a company code from 1 to 9999");
        // No X server listens on this display, no compositor on this socket; a desktop setting
        // seen from ssh or a timer names a platform whose display is not there.
        const QStringList db{QStringLiteral("--db"), QStringLiteral("@db")};
        QTest::newRow("unreachable display")
            << db << QStringLiteral(":97") << 1
            << QStringLiteral("korvo-host: cannot open display: tried xcb (DISPLAY=:97)");
        QTest::newRow("Wayland socket without a compositor")
            << db << QStringLiteral("WAYLAND_DISPLAY=est04-no-compositor") << 1
            << QStringLiteral("korvo-host: cannot open display: tried wayland (WAYLAND_DISPLAY=est04-no-compositor)");
        // The expected text also fixes the order of the attempts: wayland before xcb.
        QTest::newRow("both named, neither there")
            << db << QStringLiteral("WAYLAND_DISPLAY=est04-no-compositor DISPLAY=:97") << 1
            << QStringLiteral("korvo-host: cannot open display: tried wayland (WAYLAND_DISPLAY=est04-no-compositor), "
                              "xcb (DISPLAY=:97)");
        // host() has removed DISPLAY and this row does not put it back, hence "is not set".
        QTest::newRow("QT_QPA_PLATFORM=xcb without DISPLAY")
            << db << QStringLiteral("QT_QPA_PLATFORM=xcb") << 1
            << QStringLiteral("korvo-host: cannot open display: tried xcb (DISPLAY is not set)");
        QTest::newRow("QT_QPA_PLATFORM=wayland without a compositor")
            << db << QStringLiteral("QT_QPA_PLATFORM=wayland") << 1
            << QStringLiteral("korvo-host: cannot open display: tried wayland (WAYLAND_DISPLAY is not set)");
        // Every option once, as est04 takes them; a value that names nothing is refused by name.
        QTest::newRow("option given twice")
            << QStringList{QStringLiteral("--db"), QStringLiteral("@db"), language, QStringLiteral("1"), language,
                           QStringLiteral("3")}
            << QString() << 2 << QStringLiteral("korvo-host: option --language is given more than once\n");
        // The two spellings "--db=value" and "--db value" count as the same option. The line break
        // ending the expected message makes sure nothing follows it on that line.
        QTest::newRow("option given twice, once with =")
            << QStringList{QStringLiteral("--db=@db"), QStringLiteral("--db"), QStringLiteral("@db")} << QString() << 2
            << QStringLiteral("korvo-host: option --db is given more than once\n");
        QTest::newRow("flag given twice")
            << QStringList{QStringLiteral("--non-modal"), QStringLiteral("--db"), QStringLiteral("@db"),
                           QStringLiteral("--non-modal")}
            << QString() << 2 << QStringLiteral("korvo-host: option --non-modal is given more than once\n");
        // The short and the long form count together, and the message uses the long name.
        QTest::newRow("help given twice") << QStringList{QStringLiteral("-h"), QStringLiteral("--help")} << QString()
                                          << 2 << QStringLiteral("korvo-host: option --help is given more than once\n");
        QTest::newRow("empty module name")
            << QStringList{QStringLiteral("--db"), QStringLiteral("@db"), QStringLiteral("--module"), QString()}
            << QString() << 2
            << QStringLiteral("korvo-host: --module needs the file name of the module (libest04.so)\n");
        QTest::newRow("empty module name to check")
            << QStringList{QStringLiteral("--check-module"), QStringLiteral("--module"), QString()} << QString() << 2
            << QStringLiteral("korvo-host: --module needs the file name of the module (libest04.so)\n");
        // A library that loads but is not the module: named, with what it lacks.
        QTest::newRow("library without the exports")
            << QStringList{QStringLiteral("--db"), QStringLiteral("@db"), QStringLiteral("--module"),
                           QStringLiteral("@library")}
            << QString() << 1
            << QStringLiteral("korvo-host: O módulo @library não exporta DBSync, Ex_F_RIdadeEstoque, LibExit.\n");
        QTest::newRow("library without the exports, checked")
            << QStringList{QStringLiteral("--check-module"), QStringLiteral("--module"), QStringLiteral("@library")}
            << QString() << 1
            << QStringLiteral("korvo-host: O módulo @library não exporta DBSync, Ex_F_RIdadeEstoque, LibExit.\n");
        // Without --db the host turns to the demo database in its data directory. The module is
        // missing as well, so the row also shows that the database error is the one reported.
        QTest::newRow("damaged demo database") << QStringList{QStringLiteral("--module"), QStringLiteral("@missing")}
                                               << QString() << 1 << QStringLiteral("@demo: file is not a database");
    }
    void refusedStart()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, display);
        QFETCH(int, code);
        QFETCH(QString, message);
        // Must match the XDG_DATA_HOME that host() sets, or the host would not find the damaged
        // file.
        const QString demo = dir_.filePath(QStringLiteral("data/est04/demo.db"));
        QVERIFY(QDir().mkpath(QFileInfo(demo).path()));
        {
            // Written anew for each row, and closed at the end of the block so the content is on
            // disk before the host starts. SQLite takes an empty file for a new database, so the
            // file gets 40 times 37 bytes, 1480 in all, without a valid header.
            QFile damaged(demo);
            QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
            damaged.write(QByteArray("not a database, whatever it once was\n").repeated(40));
        }
        // The engine's own library: loads, and exports none of the module's entry points.
        Dl_info library{};
        // Asks the dynamic linker which file sqlite3_open was loaded from, which gives a real
        // library path without assuming where the system keeps it.
        QVERIFY(dladdr(reinterpret_cast<void*>(&sqlite3_open), &library) && library.dli_fname);
        const QString libraryFile = QFile::decodeName(library.dli_fname);
        for (QString& a : args) {
            // Replaced anywhere in the argument, so "--db=@db" works too; the other two
            // placeholders must be the whole argument.
            a.replace(QLatin1String("@db"), database_);
            if (a == QLatin1String("@missing"))
                a = dir_.filePath(QStringLiteral("missing/libest04.so"));
            else if (a == QLatin1String("@library"))
                a = libraryFile;
        }
        message.replace(QLatin1String("@demo"), demo).replace(QLatin1String("@library"), libraryFile);
        // An X server for display 97 normally has its socket at this path. If one is there, the
        // display could be reached and the expected error would not come, so the row is skipped.
        if (!display.isEmpty() && QFile::exists(QStringLiteral("/tmp/.X11-unix/X97")))
            QSKIP("an X server listens on display :97 here");
        // Rows about displays leave the platform open so the host has to pick it from their
        // settings. The others run offscreen, where a missing display cannot be what stops them.
        const Run r = host(args, display.isEmpty() ? QStringLiteral("offscreen") : QString(), display);
        QVERIFY2(r.finished, "the host did not end");
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // A refused start must leave no session row. A result of -1 fails here too.
        QCOMPARE(sessionRows(database_), 0);
    }

    // The module cannot be loaded: the error reaches standard error and the host ends (no dialog
    // waits for a user who is not there), and the session rows it wrote for the module are gone.
    void failedStartRemovesTheSessionRows_data()
    {
        // The empty platform runs the host with no display variable at all, the other with a
        // platform that needs no screen; both must end alike.
        QTest::addColumn<QString>("platform");
        QTest::newRow("no display") << QString();
        QTest::newRow("offscreen") << QStringLiteral("offscreen");
    }
    void failedStartRemovesTheSessionRows()
    {
        QFETCH(QString, platform);
        // The database is valid and the arguments are in range, so the missing module file is what
        // stops the start.
        const Run r = host({QStringLiteral("--db"), database_, QStringLiteral("--module"),
                            dir_.filePath(QStringLiteral("missing/libest04.so")), QStringLiteral("--language"),
                            QStringLiteral("3")},
                           platform);
        QVERIFY2(r.finished, "the host did not end");
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("Não foi possível carregar o módulo")), qPrintable(r.err));
        QCOMPARE(sessionRows(database_), 0);
    }

    // A connection string that carries a password is refused before the host connects, so the
    // password reaches neither a message nor the session table.
    void passwordInTheConnectionStringIsRefused()
    {
        // Holds "/", "?" and "@", which also separate the parts of a URL. Cut at its first "@",
        // the string would give the password as "se/gr?e" and leave "do" with the host name.
        const QString password = QStringLiteral("se/gr?e@do");
        const Run r =
            host({QStringLiteral("--db"), QStringLiteral("postgresql://korvo:%1@127.0.0.1:1/erp").arg(password),
                  QStringLiteral("--module"), dir_.filePath(QStringLiteral("missing/libest04.so"))},
                 QStringLiteral("offscreen"));
        QVERIFY2(r.finished, "the host did not end");
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QLatin1String("~/.pgpass")), qPrintable(r.err));
        // Both streams are searched, since a message quoting the connection string would give the
        // password away on either.
        QVERIFY2(!(r.err + r.out).contains(password), qPrintable(r.err));
    }
};

// Runs without a GUI application, so the test itself needs no display; only the host it starts
// deals with one.
QTEST_GUILESS_MAIN(TestKorvoHost)
#include "tst_korvo_host.moc"
