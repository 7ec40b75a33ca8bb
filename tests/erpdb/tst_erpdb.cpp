// The embedded ERP database: the objects the module relies on, the refusal to overwrite a file,
// the role's check data, the demo data, the stock index, and the est04 tool that makes them.
#include <memory>

#include <sqlite3.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "erpdb/create_database.h"
#include "erpdb/demo_database.h"
#include "erpdb/new_database.h"
#include "erpdb/role_password.h"
#include "pg_server.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/drivers.h"

namespace {

// A raw connection to a finished database file, for looking into it.
class Inspect {
public:
    explicit Inspect(const QString& file)
    {
        sqlite3* h = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
        db_.reset(h);
        if (rc != SQLITE_OK)
            qFatal("cannot open %s", qPrintable(file));
    }

    // Every row of sql, each column as a QVariant (blobs as QByteArray).
    QList<QVariantList> rows(const QString& sql, int* vmSteps = nullptr) const
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_.get(), sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
            qFatal("%s: %s", qPrintable(sql), sqlite3_errmsg(db_.get()));
        std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> stmt(s, &sqlite3_finalize);
        QList<QVariantList> result;
        while (sqlite3_step(s) == SQLITE_ROW) {
            QVariantList row;
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                switch (sqlite3_column_type(s, i)) {
                case SQLITE_INTEGER: row.append(qint64(sqlite3_column_int64(s, i))); break;
                case SQLITE_FLOAT: row.append(sqlite3_column_double(s, i)); break;
                case SQLITE_TEXT:
                    row.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                                 sqlite3_column_bytes(s, i)));
                    break;
                case SQLITE_BLOB:
                    row.append(
                        QByteArray(static_cast<const char*>(sqlite3_column_blob(s, i)), sqlite3_column_bytes(s, i)));
                    break;
                default: row.append(QVariant()); break;
                }
            }
            result.append(row);
        }
        if (vmSteps)
            *vmSteps = sqlite3_stmt_status(s, SQLITE_STMTSTATUS_VM_STEP, 0);
        return result;
    }

    QVariant scalar(const QString& sql) const
    {
        const auto r = rows(sql);
        return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
    }

    // Column name -> declared type, for a table or a view.
    QMap<QString, QString> columns(const QString& object) const
    {
        QMap<QString, QString> result;
        for (const QVariantList& r : rows(QStringLiteral("PRAGMA table_info(%1)").arg(object)))
            result.insert(r.at(1).toString(), r.at(2).toString());
        return result;
    }

    // The contents of every table but the role's (whose salt is random), in insertion order.
    QByteArray digest() const
    {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        const auto tables = rows(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'KORVO_ROLE' ORDER BY name"));
        for (const QVariantList& t : tables) {
            hash.addData(t.first().toString().toUtf8());
            for (const QVariantList& r :
                 rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t.first().toString())))
                for (const QVariant& v : r)
                    hash.addData(v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8() + '|');
        }
        return hash.result();
    }

private:
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db_{nullptr, &sqlite3_close};
};

QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The demo's day: 15 Mar 2024, 14:30 local time. Its midnight is day 45366 of the ERP's dates.
const QDateTime demoNow(QDate(2024, 3, 15), QTime(14, 30));
constexpr double demoToday = 45366;

const QString password = QStringLiteral("Senha de teste ç Ω 42");

} // namespace

class TestErpDb : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString emptyDb_;
    QString demoDb_;

    QString path(const QString& name) const { return dir_.filePath(name); }
    // A path of its own for the current data row.
    QString tagged(const QString& pattern) const
    {
        return path(
            pattern.arg(QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        emptyDb_ = path(QStringLiteral("empty.db"));
        erpdb::createDatabase(emptyDb_, password);
        demoDb_ = path(QStringLiteral("demo.db"));
        erpdb::createDemoDatabase(demoDb_, password, {3000, 12000, 5, -1, demoNow});
    }

    void emptyDatabaseHoldsEveryObject_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QStringList>("columns"); // "NAME TYPE", the type's first word
        QTest::addColumn<int>("rows");            // -1 for a view
        const auto l = [](const char* s) { return QString::fromLatin1(s).split(QLatin1Char(',')); };
        QTest::newRow("session") << "KORVO_SESSION" << l("NAME VARCHAR2,C_VALUE VARCHAR2,N_VALUE NUMBER") << 0;
        QTest::newRow("company") << "EMPRESA" << l("CODIGO_EMPRESA NUMBER,RAZAO_SOCIAL VARCHAR2,LOGOTIPO BLOB") << 0;
        QTest::newRow("logins") << "USUARIO_EMPRESA" << l("USUARIO VARCHAR2,CODIGO_EMPRESA NUMBER") << 0;
        QTest::newRow("warehouse") << "ALMOXARIFADO"
                                   << l("CODIGO_ALMOXARIFADO NUMBER,NOME VARCHAR2,CODIGO_EMPRESA NUMBER,ATIVO NUMBER")
                                   << 0;
        QTest::newRow("line") << "LINHA" << l("CODIGO_LINHA VARCHAR2,DESCRICAO VARCHAR2,SEQUENCIAL_LINHA NUMBER") << 0;
        QTest::newRow("product") << "PRODUTO"
                                 << l("SEQUENCIAL_PRODUTO NUMBER,CODIGO_PRODUTO VARCHAR2,DESCRICAO VARCHAR2,"
                                      "SEQUENCIAL_LINHA NUMBER,TIPO_CLASSIFICACAO VARCHAR2")
                                 << 0;
        QTest::newRow("label")
            << "ETIQUETA"
            << l("SEQUENCIAL_ETIQUETA NUMBER,SEQUENCIAL_PRODUTO NUMBER,CODIGO_ALMOXARIFADO NUMBER,"
                 "PESO NUMBER,DATA_PRODUCAO DATE,DATA_VALIDADE DATE,CANCELADO NUMBER,EXPEDIDO NUMBER,"
                 "TIPO VARCHAR2,LIBERADO_SAIDA NUMBER")
            << 0;
        QTest::newRow("label view") << "V_POSICAO_ETIQUETA"
                                    << l("SEQUENCIAL_LINHA NUMBER,SEQUENCIAL_PRODUTO NUMBER,CODIGO_PRODUTO VARCHAR2,"
                                         "DESCRICAO_PRODUTO VARCHAR2,PESO NUMBER,DATA_PRODUCAO DATE,DATA_VALIDADE DATE,"
                                         "CODIGO_ALMOXARIFADO NUMBER,CANCELADO NUMBER,EXPEDIDO NUMBER,"
                                         "TIPO_CLASSIFICACAO VARCHAR2,TIPO VARCHAR2,LIBERADO_SAIDA NUMBER")
                                    << -1;
        QTest::newRow("brackets")
            << "PARAM_REL_IDADE_ESTOQUE"
            << l("NUMERO_COLUNA NUMBER,DESCRICAO VARCHAR2,VALOR_INICIAL NUMBER,VALOR_FINAL NUMBER") << 0;
        QTest::newRow("inconsistencies") << "INCONSISTENCIA_CONTABILIZACAO"
                                         << l("CODIGO_EMPRESA NUMBER,DATA DATE,CHAVE VARCHAR2,ESPECIE VARCHAR2,"
                                              "DOCUMENTO VARCHAR2,DESCRICAO_ERRO VARCHAR2")
                                         << 0;
        QTest::newRow("pending inconsistencies")
            << "INCONSISTENCIA_PENDENTE" << l("CODIGO_EMPRESA NUMBER,DATA DATE,DESCRICAO_ERRO VARCHAR2") << 0;
        QTest::newRow("error messages") << "ERRO_MENSAGEM" << l("CODIGO VARCHAR2,MENSAGEM VARCHAR2") << 0;
        QTest::newRow("role") << "KORVO_ROLE" << l("ROLE_NAME VARCHAR2,SALT VARCHAR2,PASSWORD_HASH VARCHAR2") << 1;
    }

    void emptyDatabaseHoldsEveryObject()
    {
        QFETCH(QString, object);
        QFETCH(QStringList, columns);
        QFETCH(int, rows);
        const Inspect db(emptyDb_);
        const auto declared = db.columns(object);
        QVERIFY2(!declared.isEmpty(), qPrintable(object + QStringLiteral(" is missing")));
        for (const QString& c : columns) {
            const QString name = c.section(QLatin1Char(' '), 0, 0);
            const QString type = c.section(QLatin1Char(' '), 1, 1);
            QVERIFY2(declared.contains(name),
                     qPrintable(object + QLatin1Char('.') + name + QStringLiteral(" is missing")));
            QCOMPARE(declared.value(name).section(QLatin1Char('('), 0, 0), type);
        }
        if (rows >= 0)
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(object)).toInt(), rows);
    }

    void refusesToMakeADatabase_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QByteArray>("existing"); // empty: no file before
        QTest::addColumn<QString>("rolePassword");
        QTest::newRow("init over a file") << false << QByteArray("not a database, keep me") << password;
        QTest::newRow("demo over a file") << true << QByteArray("not a database, keep me") << password;
        QTest::newRow("init over an empty file") << false << QByteArray("") << password;
        QTest::newRow("init without password") << false << QByteArray() << QString();
        QTest::newRow("demo without password") << true << QByteArray() << QString();
    }

    void refusesToMakeADatabase()
    {
        QFETCH(bool, demo);
        QFETCH(QByteArray, existing);
        QFETCH(QString, rolePassword);
        const QString file = tagged(QStringLiteral("refused-%1.db"));
        if (!existing.isNull())
            writeFile(file, existing);
        const auto make = [&] {
            if (demo)
                erpdb::createDemoDatabase(file, rolePassword, {20, 20, 1, -1, demoNow});
            else
                erpdb::createDatabase(file, rolePassword);
        };
        QVERIFY_THROWS_EXCEPTION(platform::Error, make());
        if (existing.isNull()) {
            QVERIFY(!QFile::exists(file));
        } else {
            QCOMPARE(readAll(file), existing);
            try {
                make();
            } catch (const platform::Error& e) {
                QVERIFY2(e.message().contains(file) && e.message().contains(QStringLiteral("already exists")),
                         qPrintable(e.message()));
            }
        }
    }

    void halfMadeFileIsRemoved()
    {
        const QString file = path(QStringLiteral("half.db"));
        try {
            erpdb::NewDatabase db(file);
            db.begin();
            db.exec("CREATE TABLE T (A NUMBER); INSERT INTO T VALUES (1)");
            // Made beside the target under a name of its own until complete.
            QVERIFY(!QFile::exists(file));
            QVERIFY(!QDir(dir_.path()).entryList({QStringLiteral("half.db.part-*")}, QDir::Files).isEmpty());
            db.exec("INSERT INTO MISSING VALUES (1)");
            QFAIL("the failing statement did not throw");
        } catch (const db::DbError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("MISSING")), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(file));
        QVERIFY(QDir(dir_.path()).entryList({QStringLiteral("half.db*")}, QDir::Files).isEmpty());
    }

    void roleKeepsOnlyASaltedHash()
    {
        const QString other = path(QStringLiteral("role-other.db"));
        erpdb::createDatabase(other, password);
        const auto first =
            Inspect(emptyDb_).rows(QStringLiteral("SELECT ROLE_NAME, SALT, PASSWORD_HASH FROM KORVO_ROLE"));
        const auto second = Inspect(other).rows(QStringLiteral("SELECT SALT, PASSWORD_HASH FROM KORVO_ROLE"));
        QCOMPARE(first.size(), 1);
        QCOMPARE(first[0][0].toString(), QStringLiteral("KORVO_USER"));
        const QString salt = first[0][1].toString();
        const QString hash = first[0][2].toString();
        QVERIFY(salt.size() >= 16);
        QCOMPARE(hash,
                 QString::fromLatin1(
                     QCryptographicHash::hash(salt.toUtf8() + password.toUtf8(), QCryptographicHash::Sha256).toHex()));
        QVERIFY(salt != second[0][0].toString()); // a new salt for every database
        QVERIFY(hash != second[0][1].toString());
        QVERIFY(!readAll(emptyDb_).contains(password.toUtf8()));
        QVERIFY(erpdb::rolePasswordMatches({salt, hash}, password));
        QVERIFY(!erpdb::rolePasswordMatches({salt, hash}, password + QLatin1Char(' ')));
        QVERIFY(!erpdb::rolePasswordMatches({QString(), erpdb::rolePasswordHash(QString(), password)}, password));
    }

    // The embedded engine's SET ROLE checks the password against what the database keeps.
    void engineEnablesTheRoleWithItsPassword()
    {
        const auto connection = db::openSqlite(emptyDb_);
        const QString sql = QStringLiteral("SET ROLE KORVO_USER IDENTIFIED BY :senha");
        QVERIFY_THROWS_EXCEPTION(
            db::DbError, connection->execute(sql, {{QStringLiteral("senha"), db::Value(QStringLiteral("errada"))}}));
        connection->execute(sql, {{QStringLiteral("senha"), db::Value(password)}});
    }

    void rolePasswordComesFromTheConfiguration()
    {
        const QString ini = path(QStringLiteral("config/est04.ini"));
        const QString made = erpdb::rolePasswordFromConfig(ini);
        QVERIFY(made.size() >= 16);
        QCOMPARE(QFile::permissions(ini) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        {
            QSettings settings(ini, QSettings::IniFormat);
            QCOMPARE(settings.value(QStringLiteral("connection/rolePassword")).toString(), made);
        }
        QCOMPARE(erpdb::rolePasswordFromConfig(ini), made); // kept, not made anew
        {
            QSettings settings(ini, QSettings::IniFormat);
            settings.setValue(QStringLiteral("connection/rolePassword"), QStringLiteral("set by the plant"));
        }
        QCOMPARE(erpdb::rolePasswordFromConfig(ini), QStringLiteral("set by the plant"));
        QVERIFY(erpdb::rolePasswordFromConfig(path(QStringLiteral("config/another.ini"))) != made);
    }

    // The secret never lies in a file others may read: the file is private before the password
    // reaches it, so no change of permissions follows its arrival.
    void passwordFileIsPrivateFromItsFirstByte()
    {
        const QString folder = path(QStringLiteral("private-config"));
        QVERIFY(QDir().mkpath(folder));
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(inotify_add_watch(watch, QFile::encodeName(folder).constData(),
                                  IN_ATTRIB | IN_MOVED_TO | IN_CLOSE_WRITE | IN_CREATE)
                >= 0);
        {
            QSettings settings(folder + QStringLiteral("/est04.ini"), QSettings::IniFormat);
            settings.setValue(QStringLiteral("connection/server"), QStringLiteral("plant.db"));
            settings.sync(); // a file that exists already, readable by all
            QVERIFY(QFile::setPermissions(settings.fileName(),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
            char drain[4096];
            while (::read(watch, drain, sizeof drain) > 0) {}
        }
        erpdb::rolePasswordFromConfig(folder + QStringLiteral("/est04.ini"));
        QStringList events;
        char buffer[16384];
        qsizetype n;
        while ((n = ::read(watch, buffer, sizeof buffer)) > 0) {
            for (qsizetype at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                const QString name = e->len ? QString::fromLocal8Bit(e->name) : QString();
                if (name == QLatin1String("est04.ini"))
                    events << ((e->mask & IN_ATTRIB)     ? QStringLiteral("attrib")
                               : (e->mask & IN_MOVED_TO) ? QStringLiteral("moved")
                               : (e->mask & IN_CREATE)   ? QStringLiteral("create")
                                                         : QStringLiteral("written"));
                at += qsizetype(sizeof(inotify_event) + e->len);
            }
        }
        ::close(watch);
        const qsizetype arrived =
            std::max(events.lastIndexOf(QStringLiteral("moved")), events.lastIndexOf(QStringLiteral("written")));
        QVERIFY2(arrived >= 0, qPrintable(events.join(u',')));
        QVERIFY2(
            !events
                 .mid(events.indexOf(QStringLiteral("moved")) >= 0 ? events.indexOf(QStringLiteral("moved")) : arrived)
                 .contains(QStringLiteral("attrib")),
            qPrintable(events.join(u',')));
        QCOMPARE(QFile::permissions(folder + QStringLiteral("/est04.ini"))
                     & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QSettings back(folder + QStringLiteral("/est04.ini"), QSettings::IniFormat);
        QCOMPARE(back.value(QStringLiteral("connection/server")).toString(), QStringLiteral("plant.db"));
    }

    // A run that makes no database stores no password, on a file as on a server.
    void refusedRunStoresNoPassword_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("target"); // "@erp": a server database that holds the ERP already
        for (const char* command : {"init-db", "demo-db"}) {
            const auto row = [&](const char* what, const QString& target) {
                QTest::addRow("%s: %s", command, what) << QString::fromLatin1(command) << target;
            };
            row("a folder that does not exist", path(QStringLiteral("no-such-folder/x.db")));
            row("an unreachable server", QStringLiteral("postgresql://korvo@127.0.0.1:1/x"));
            row("a password in the connection string", QStringLiteral("postgresql://korvo:segredo@127.0.0.1:1/x"));
            row("an encoded password parameter", QStringLiteral("postgresql://korvo@127.0.0.1:1/x?pass%77ord=segredo"));
            row("a key/value string with a password",
                QStringLiteral("host=127.0.0.1 port=1 user=korvo password=segredo"));
            row("a server database that holds the ERP", QStringLiteral("@erp"));
        }
    }
    void refusedRunStoresNoPassword()
    {
        QFETCH(QString, command);
        QFETCH(QString, target);
        std::unique_ptr<testpg::ScratchDatabase> erp;
        if (target == QLatin1String("@erp")) {
            if (testpg::server().isEmpty())
                QSKIP("no PostgreSQL server (EST04_TEST_POSTGRES)");
            erp = std::make_unique<testpg::ScratchDatabase>();
            target = erp->connection();
        }
        const QString config = tagged(QStringLiteral("refused-config-%1"));
        const auto [code, err] = runTool({command, target}, config);
        QVERIFY(code != 0);
        QVERIFY2(!err.isEmpty(), qPrintable(err));
        QVERIFY2(!err.contains(QLatin1String("segredo")), qPrintable(err));
        QVERIFY2(!QFile::exists(config + QStringLiteral("/korvo/est04.ini")), qPrintable(err));
        QVERIFY2(!QFile::exists(target), "a connection string was made into a file");
    }

    // The settings file as an administrator leaves it: the shipped example (comments, blank
    // lines, commented keys) takes the new password with every line kept, and the database made
    // opens with it; so does a file with a comment in ISO-8859-1, CR LF line ends, a UTF-8 byte
    // order mark or a last line without a line break, every byte of its other lines kept. A line
    // that cannot be read, a file in UTF-16 and one that is no regular file (a FIFO, a link to a
    // device, a link that leads nowhere) stop the run at once before anything is made, on a file
    // as on a server, and name the file and what is wrong.
    void setUpReadsTheSettingsAsWritten_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("server");
        QTest::addColumn<QByteArray>("settings"); // "@example": the shipped example; "@fifo", "@zero",
                                                  // "@dangling": made by the test
        QTest::addColumn<QByteArray>("after");    // "@pw": the password stored
        QTest::addColumn<QString>("refusal");     // empty: the set-up succeeds
        for (const char* command : {"init-db", "demo-db"})
            for (const bool server : {false, true}) {
                const char* where = server ? "server" : "file";
                const auto row = [&](const char* name, const QByteArray& settings, const QByteArray& after,
                                     const QString& refusal) {
                    QTest::addRow("%s on a %s: %s", command, where, name)
                        << QString::fromLatin1(command) << server << settings << after << refusal;
                };
                row("shipped example", "@example",
                    "@example"
                    "rolePassword=@pw\n",
                    QString());
                row("stray group line", "[connection]\nuser=korvo\n[broken\n", QByteArray(), QStringLiteral("line 3"));
                row("comment in ISO-8859-1",
                    "# configura\xe7\xe3o da f\xe1"
                    "brica\n[connection]\nuser=korvo\n",
                    "# configura\xe7\xe3o da f\xe1"
                    "brica\n[connection]\nuser=korvo\nrolePassword=@pw\n",
                    QString());
                row("CR LF line ends", "[connection]\r\nuser=korvo\r\n# fim\r\n\r\n[outro]\r\nk=v\r\n",
                    "[connection]\r\nuser=korvo\r\n# fim\r\nrolePassword=@pw\r\n\r\n[outro]\r\nk=v\r\n", QString());
                row("an empty password replaced, CR LF kept", "[connection]\r\nrolePassword=\r\nuser=korvo\r\n",
                    "[connection]\r\nrolePassword=@pw\r\nuser=korvo\r\n", QString());
                row("UTF-8 byte order mark", "\xef\xbb\xbf[connection]\nuser=korvo\n",
                    "\xef\xbb\xbf[connection]\nuser=korvo\nrolePassword=@pw\n", QString());
                row("last line without a line break", "[connection]\nuser=korvo\n\n[outro]\nk=v",
                    "[connection]\nuser=korvo\nrolePassword=@pw\n\n[outro]\nk=v", QString());
                row("the group's last line without a line break",
                    "# f\xe1"
                    "brica\r\n[connection]\r\nuser=korvo",
                    "# f\xe1"
                    "brica\r\n[connection]\r\nuser=korvo\r\nrolePassword=@pw",
                    QString());
                row("UTF-16 with its byte order mark", QByteArray("\xff\xfe[\0c\0o\0n\0]\0\n\0", 14), QByteArray(),
                    QStringLiteral("it is written in UTF-16 (little-endian); save it as UTF-8"));
                row("UTF-16 without a byte order mark", QByteArray("\0[\0c\0o\0n\0]\0\n", 13), QByteArray(),
                    QStringLiteral("it holds a NUL byte (byte 1)"));
                row("a FIFO", "@fifo", QByteArray(), QStringLiteral("it is a FIFO, not a regular file"));
                row("a link to /dev/zero", "@zero", QByteArray(), QStringLiteral("it is a device, not a regular file"));
                row("a link that leads nowhere", "@dangling", QByteArray(),
                    QStringLiteral("it is a symbolic link to \"@folder/gone.ini\", which does not exist"));
            }
    }
    void setUpReadsTheSettingsAsWritten()
    {
        QFETCH(QString, command);
        QFETCH(bool, server);
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, after);
        QFETCH(QString, refusal);
        std::unique_ptr<testpg::ScratchDatabase> empty;
        QString target = tagged(QStringLiteral("settings-%1.db"));
        if (server) {
            if (testpg::server().isEmpty())
                QSKIP("no PostgreSQL server (EST04_TEST_POSTGRES)");
            empty = std::make_unique<testpg::ScratchDatabase>(QStringLiteral("unused"), false);
            target = empty->connection();
        }
        if (settings.startsWith("@example")) {
            QFile example(qEnvironmentVariable("EST04_SOURCE_DIR") + QStringLiteral("/docs/examples/est04.ini"));
            QVERIFY(example.open(QIODevice::ReadOnly));
            const QByteArray text = example.readAll();
            after.replace("@example", text);
            settings = text;
        }
        const QString config = tagged(QStringLiteral("settings-config-%1"));
        const QString folder = config + QStringLiteral("/korvo");
        const QString ini = folder + QStringLiteral("/est04.ini");
        QVERIFY(QDir().mkpath(folder));
        const QByteArray iniBytes = QFile::encodeName(ini);
        if (settings == "@fifo") {
            QCOMPARE(::mkfifo(iniBytes.constData(), 0600), 0);
        } else if (settings == "@zero") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), ini));
        } else if (settings == "@dangling") {
            QVERIFY(QFile::link(folder + QStringLiteral("/gone.ini"), ini));
        } else {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(settings);
        }
        const auto stateOf = [&] {
            struct stat st {};
            ::lstat(iniBytes.constData(), &st);
            QFile f(ini);
            return QStringLiteral("%1 %2 ").arg(st.st_mode, 0, 8).arg(QFileInfo(ini).symLinkTarget())
                   + (S_ISREG(st.st_mode) && f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toHex())
                                                                         : QString());
        };
        const QString before = stateOf();
        QStringList args{command, target};
        if (command == QLatin1String("demo-db"))
            args << QStringLiteral("--labels") << QStringLiteral("50");
        const auto [code, err] = runTool(args, config);
        if (!refusal.isEmpty()) {
            QCOMPARE(code, 1);
            refusal.replace(QLatin1String("@folder"), folder);
            QVERIFY2(err.contains(QStringLiteral("\"%1\"").arg(ini)) && err.contains(refusal), qPrintable(err));
            QVERIFY2(!err.contains(QLatin1String("drop its schemas")), qPrintable(err));
            QCOMPARE(stateOf(), before);
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                     QStringList{QStringLiteral("est04.ini")});
            if (!server)
                QVERIFY(!QFile::exists(target));
            else
                QCOMPARE(schemasOf(target), 0);
            return;
        }
        QVERIFY2(code == 0, qPrintable(err));
        QFile written(ini);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        // Every other byte as it was, and the password's line where the expected text has it.
        const qsizetype at = after.indexOf("@pw");
        QVERIFY2(text.startsWith(after.left(at)), text.constData());
        const QByteArray rest = after.mid(at + 3);
        const qsizetype end = rest.isEmpty() ? text.size() : text.indexOf(rest.at(0), at);
        const QByteArray password = text.mid(at, end - at);
        QVERIFY2(password.size() >= 16, text.constData());
        QCOMPARE(text, QByteArray(after).replace("@pw", password));
        QVERIFY(erpdb::rolePasswordMatches(storedRoleHash(target), QString::fromLatin1(password)));
    }

    // Set-ups started together from an account without settings agree on one role password:
    // every database they made checks the password the settings file ends up holding.
    void simultaneousSetUpsShareOnePassword()
    {
        const QString config = path(QStringLiteral("simultaneous-config"));
        std::vector<std::unique_ptr<QProcess>> runs;
        QStringList files;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        for (int i = 0; i < 6; ++i) {
            files << path(QStringLiteral("simultaneous-%1.db").arg(i));
            auto run = std::make_unique<QProcess>();
            run->setProcessEnvironment(env);
            run->start(qEnvironmentVariable("EST04_BINARY_DIR") + QStringLiteral("/bin/est04"),
                       {i % 2 ? QStringLiteral("init-db") : QStringLiteral("demo-db"), files.last()});
            runs.push_back(std::move(run));
        }
        for (auto& run : runs) {
            QVERIFY(run->waitForFinished(120000));
            QVERIFY2(run->exitCode() == 0, run->readAllStandardError().constData());
        }
        QSettings settings(config + QStringLiteral("/korvo/est04.ini"), QSettings::IniFormat);
        const QString password = settings.value(QStringLiteral("connection/rolePassword")).toString();
        QVERIFY(!password.isEmpty());
        for (const QString& file : files)
            QVERIFY2(erpdb::rolePasswordMatches(storedRoleHash(file), password), qPrintable(file));
    }

    // On a server, the password is stored once the objects are made, and it is the one they check.
    void serverSetUpStoresThePasswordItUsed()
    {
        if (testpg::server().isEmpty())
            QSKIP("no PostgreSQL server (EST04_TEST_POSTGRES)");
        const testpg::ScratchDatabase empty(QStringLiteral("unused"), false);
        const QString config = path(QStringLiteral("server-config"));
        const auto [code, err] = runTool({QStringLiteral("init-db"), empty.connection()}, config);
        QVERIFY2(code == 0, qPrintable(err));
        QSettings settings(config + QStringLiteral("/korvo/est04.ini"), QSettings::IniFormat);
        const QString configured = settings.value(QStringLiteral("connection/rolePassword")).toString();
        QVERIFY(!configured.isEmpty());
        const auto c = db::openPostgres(empty.connection());
        auto role = c->query(QStringLiteral("SELECT SALT, PASSWORD_HASH FROM KORVO.KORVO_ROLE"), {});
        std::vector<db::Value> row;
        QVERIFY(role->next(row));
        QVERIFY(erpdb::rolePasswordMatches({row[0].toString(), row[1].toString()}, configured));
    }

    // The password cannot be stored once the objects are made on a server (the settings file is
    // read-only): the reason given ends its sentence before the advice that follows it.
    void serverSetUpThatCannotStoreThePassword()
    {
        const QString folder = path(QStringLiteral("read-only-config"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/est04.ini");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[connection]\nuser=korvo\n");
        }
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QString message;
        bool made = false;
        try {
            erpdb::makeOnServerWithRolePassword(file, [&](const QString&) { made = true; });
        } catch (const platform::Error& e) {
            message = e.message();
        }
        QVERIFY(made);
        QVERIFY2(message.contains(file), qPrintable(message));
        const qsizetype advice = message.indexOf(QLatin1String(" The ERP's objects were made"));
        QVERIFY2(advice > 0 && message.at(advice - 1) == QLatin1Char('.'), qPrintable(message));
        QVERIFY2(!message.contains(QLatin1String("..")), qPrintable(message));
    }

    // Killed at any moment, demo-db leaves either no file under the name or a complete database;
    // what it left behind does not stop the next run.
    void killedDemoNeverLeavesAHalfFile()
    {
        const QString config = path(QStringLiteral("kill-config"));
        const QString file = path(QStringLiteral("killed.db"));
        const QStringList args{QStringLiteral("demo-db"),   file,
                               QStringLiteral("--labels"),  QStringLiteral("20000"),
                               QStringLiteral("--shipped"), QStringLiteral("20000")};
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(runTool(args, config).first, 0);
        const qint64 whole = std::max<qint64>(clock.elapsed(), 50);
        const auto complete = [&] {
            Inspect db(file);
            return db.scalar(QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok")
                   && db.scalar(QStringLiteral("SELECT COUNT(*) FROM ETIQUETA WHERE EXPEDIDO = 1")).toInt() == 20000
                   && db.scalar(QStringLiteral("SELECT COUNT(*) FROM KORVO_ROLE")).toInt() == 1;
        };
        QVERIFY(complete());
        for (int attempt = 0; attempt < 10; ++attempt) {
            QFile::remove(file);
            QProcess tool;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
            tool.setProcessEnvironment(env);
            tool.start(qEnvironmentVariable("EST04_BINARY_DIR") + QStringLiteral("/bin/est04"), args);
            QVERIFY(tool.waitForStarted());
            QTest::qWait(int(QRandomGenerator::global()->bounded(whole)));
            tool.kill();
            tool.waitForFinished();
            if (QFile::exists(file))
                QVERIFY2(complete(), qPrintable(QStringLiteral("attempt %1").arg(attempt)));
        }
        QFile::remove(file);
        QCOMPARE(runTool(args, config).first, 0);
        QVERIFY(complete());
    }

    void demoDependsOnlyOnItsSeed()
    {
        const auto make = [&](const char* name, quint64 seed) {
            const QString file = path(QString::fromLatin1(name));
            erpdb::createDemoDatabase(file, password, {300, 900, seed, -1, demoNow});
            return Inspect(file).digest();
        };
        const QByteArray a = make("seed-a.db", 7);
        QCOMPARE(make("seed-b.db", 7), a);
        QVERIFY(make("seed-c.db", 8) != a);
    }

    void demoHoldsWhatTheReportNeeds_data()
    {
        QTest::addColumn<QString>("check"); // one value, true when the demo passes
        const QString stock = QStringLiteral("FROM V_POSICAO_ETIQUETA WHERE CANCELADO = 0 AND EXPEDIDO = 0 AND ");
        const QString today = QString::number(demoToday);
        const auto row = [](const char* name, const QString& sql) { QTest::newRow(name) << sql; };
        row("labels in stock", QStringLiteral("SELECT COUNT(*) = 3000 ") + stock + QStringLiteral("1"));
        row("shipped history",
            QStringLiteral("SELECT COUNT(*) = 12000 FROM ETIQUETA WHERE EXPEDIDO = 1 AND CANCELADO = 0"));
        row("cancelled labels", QStringLiteral("SELECT COUNT(*) > 0 FROM ETIQUETA WHERE CANCELADO = 1"));
        row("four classifications in stock", QStringLiteral("SELECT COUNT(DISTINCT TIPO_CLASSIFICACAO) = 4 ") + stock
                                                 + QStringLiteral("TIPO_CLASSIFICACAO IN ('CCO','CSO','MIU','SUB')"));
        row("stock in every company",
            QStringLiteral("SELECT COUNT(DISTINCT A.CODIGO_EMPRESA) = (SELECT COUNT(*) FROM EMPRESA) "
                           "FROM ETIQUETA E JOIN ALMOXARIFADO A USING (CODIGO_ALMOXARIFADO) "
                           "WHERE E.CANCELADO = 0 AND E.EXPEDIDO = 0"));
        row("expired in stock",
            QStringLiteral("SELECT COUNT(*) > 0 ") + stock + QStringLiteral("DATA_VALIDADE < ") + today);
        row("expiring within five days", QStringLiteral("SELECT COUNT(*) > 0 ") + stock
                                             + QStringLiteral("DATA_VALIDADE BETWEEN %1 AND %1 + 5").arg(today));
        row("expiring at today's midnight",
            QStringLiteral("SELECT COUNT(*) > 0 ") + stock + QStringLiteral("DATA_VALIDADE = ") + today);
        row("produced today",
            QStringLiteral("SELECT COUNT(*) > 0 ") + stock + QStringLiteral("DATA_PRODUCAO >= ") + today);
        row("older than 65 days",
            QStringLiteral("SELECT COUNT(*) > 0 ") + stock + QStringLiteral("DATA_PRODUCAO < %1 - 65").arg(today));
        row("nothing produced after now",
            QStringLiteral("SELECT MAX(DATA_PRODUCAO) <= %1 + 14.5 / 24 FROM ETIQUETA").arg(today));
        row("dates with a time of day", QStringLiteral("SELECT COUNT(*) > 0 ") + stock
                                            + QStringLiteral("DATA_PRODUCAO <> CAST(DATA_PRODUCAO AS INTEGER)"));
        row("TIPO G blocked",
            QStringLiteral("SELECT COUNT(*) > 0 ") + stock + QStringLiteral("TIPO = 'G' AND LIBERADO_SAIDA = 0"));
        row("TIPO G released",
            QStringLiteral("SELECT COUNT(*) > 0 ") + stock + QStringLiteral("TIPO = 'G' AND LIBERADO_SAIDA = 1"));
        row("weights in kg with three decimals",
            QStringLiteral("SELECT COUNT(*) = 0 FROM ETIQUETA WHERE PESO IS NULL OR PESO <= 0 "
                           "OR ABS(PESO * 1000 - ROUND(PESO * 1000)) > 1e-6"));
        row("every label has its product and warehouse",
            QStringLiteral("SELECT COUNT(*) = 0 FROM ETIQUETA E LEFT JOIN PRODUTO P USING (SEQUENCIAL_PRODUTO) "
                           "LEFT JOIN ALMOXARIFADO A USING (CODIGO_ALMOXARIFADO) "
                           "WHERE P.SEQUENCIAL_PRODUTO IS NULL OR A.CODIGO_ALMOXARIFADO IS NULL"));
        row("every product has its line", QStringLiteral("SELECT COUNT(*) = 0 FROM PRODUTO P LEFT JOIN LINHA L "
                                                         "USING (SEQUENCIAL_LINHA) WHERE L.SEQUENCIAL_LINHA IS NULL"));
        row("about a hundred products", QStringLiteral("SELECT COUNT(*) BETWEEN 90 AND 110 FROM PRODUTO"));
        row("codes of digits",
            QStringLiteral("SELECT (SELECT COUNT(*) FROM PRODUTO WHERE CODIGO_PRODUTO GLOB '*[^0-9]*') + "
                           "(SELECT COUNT(*) FROM LINHA WHERE CODIGO_LINHA GLOB '*[^0-9]*') = 0"));
        row("warehouses active and inactive", QStringLiteral("SELECT COUNT(DISTINCT ATIVO) = 2 FROM ALMOXARIFADO"));
        row("company code above 99", QStringLiteral("SELECT COUNT(*) > 0 FROM EMPRESA WHERE CODIGO_EMPRESA > 99"));
        row("KORVO may use some companies, not all",
            QStringLiteral("SELECT COUNT(*) BETWEEN 1 AND (SELECT COUNT(*) - 1 FROM EMPRESA) FROM USUARIO_EMPRESA "
                           "WHERE USUARIO = 'KORVO'"));
        row("error messages", QStringLiteral("SELECT COUNT(*) = 4 FROM ERRO_MENSAGEM WHERE CODIGO IN "
                                             "('ORA-00001', 'ORA-01400', 'ORA-01722', 'ORA-02292')"));
        row("no age brackets", QStringLiteral("SELECT COUNT(*) = 0 FROM PARAM_REL_IDADE_ESTOQUE"));
    }

    void demoHoldsWhatTheReportNeeds()
    {
        QFETCH(QString, check);
        QCOMPARE(Inspect(demoDb_).scalar(check).toInt(), 1);
    }

    void demoCompaniesHaveLogosAndAccentedNames()
    {
        const auto companies = Inspect(demoDb_).rows(QStringLiteral("SELECT RAZAO_SOCIAL, LOGOTIPO FROM EMPRESA"));
        QVERIFY(companies.size() >= 3);
        bool accented = false;
        for (const QVariantList& c : companies) {
            const QString name = c[0].toString();
            accented = accented || std::any_of(name.begin(), name.end(), [](QChar ch) { return ch.unicode() > 127; });
            const QImage logo = QImage::fromData(c[1].toByteArray());
            QVERIFY2(!logo.isNull(), qPrintable(name));
            QVERIFY(logo.width() > 0 && logo.height() > 0);
            QVERIFY(c[1].toByteArray().startsWith("BM"));
        }
        QVERIFY(accented);
    }

    // The query over the stock reads the partial index and never the shipped history: the same
    // stock under a history twenty times as large takes exactly the same steps.
    void stockQueryReadsOnlyTheStock()
    {
        const QString query = QStringLiteral(
            "SELECT LI.CODIGO_LINHA, V.CODIGO_PRODUTO, COUNT(*), SUM(V.PESO), MIN(V.DATA_VALIDADE) "
            "FROM V_POSICAO_ETIQUETA V, ALMOXARIFADO A, LINHA LI "
            "WHERE V.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO AND V.SEQUENCIAL_LINHA = LI.SEQUENCIAL_LINHA "
            "AND V.CANCELADO = 0 AND V.EXPEDIDO = 0 AND V.TIPO_CLASSIFICACAO IN ('CCO', 'CSO', 'MIU', 'SUB') "
            "GROUP BY LI.CODIGO_LINHA, V.CODIGO_PRODUTO");

        const Inspect demo(demoDb_);
        QStringList labelSteps;
        for (const QVariantList& r : demo.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + query)) {
            const QString detail = r.last().toString();
            if (detail.startsWith(QLatin1String("SCAN E")) || detail.startsWith(QLatin1String("SEARCH E")))
                labelSteps << detail;
        }
        QVERIFY(!labelSteps.isEmpty());
        for (const QString& step : labelSteps)
            QVERIFY2(step.contains(QLatin1String("ETIQUETA_ESTOQUE")), qPrintable(step));

        const QString small = path(QStringLiteral("history-small.db"));
        const QString large = path(QStringLiteral("history-large.db"));
        erpdb::createDemoDatabase(small, password, {500, 0, 3, 0, demoNow});
        erpdb::createDemoDatabase(large, password, {500, 10000, 3, 500, demoNow});
        int smallSteps = 0;
        int largeSteps = 0;
        const auto smallRows = Inspect(small).rows(query, &smallSteps);
        const auto largeRows = Inspect(large).rows(query, &largeSteps);
        QVERIFY(!smallRows.isEmpty());
        QCOMPARE(largeRows, smallRows); // the same stock
        QCOMPARE(largeSteps, smallSteps);
    }

    void toolRefusesAnExistingFile_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("init-db") << QStringList{QStringLiteral("init-db")};
        QTest::newRow("demo-db") << QStringList{QStringLiteral("demo-db"), QStringLiteral("--labels"),
                                                QStringLiteral("10")};
    }

    void toolRefusesAnExistingFile()
    {
        QFETCH(QStringList, args);
        const QString file = tagged(QStringLiteral("tool-existing-%1.db"));
        writeFile(file, "the plant's own file");
        const QString config = tagged(QStringLiteral("tool-config-%1"));
        const auto [code, err] = runTool(args << file, config);
        QVERIFY(code != 0);
        QVERIFY2(err.contains(file) && err.contains(QLatin1String("already exists")), qPrintable(err));
        QCOMPARE(readAll(file), QByteArray("the plant's own file"));
        QVERIFY(!QFile::exists(config)); // nothing changed anywhere, not even the configuration
    }

    void toolUsesTheConfiguredPassword()
    {
        const QString config = path(QStringLiteral("tool-config"));
        const QString empty = path(QStringLiteral("tool-empty.db"));
        const QString demo = path(QStringLiteral("tool-demo.db"));
        QCOMPARE(runTool({QStringLiteral("init-db"), empty}, config).first, 0);
        QCOMPARE(runTool({QStringLiteral("demo-db"), demo, QStringLiteral("--labels"), QStringLiteral("50"),
                          QStringLiteral("--shipped=100"), QStringLiteral("--seed"), QStringLiteral("9")},
                         config)
                     .first,
                 0);
        QSettings settings(config + QStringLiteral("/korvo/est04.ini"), QSettings::IniFormat);
        const QString configured = settings.value(QStringLiteral("connection/rolePassword")).toString();
        QVERIFY(!configured.isEmpty());
        for (const QString& file : {empty, demo}) {
            const auto role = Inspect(file).rows(QStringLiteral("SELECT SALT, PASSWORD_HASH FROM KORVO_ROLE"));
            QVERIFY(erpdb::rolePasswordMatches({role[0][0].toString(), role[0][1].toString()}, configured));
        }
        QCOMPARE(Inspect(demo).scalar(QStringLiteral("SELECT COUNT(*) FROM ETIQUETA WHERE EXPEDIDO = 1")).toInt(), 100);

        const QString bad = path(QStringLiteral("tool-bad.db"));
        const auto [code, err] =
            runTool({QStringLiteral("demo-db"), bad, QStringLiteral("--labels"), QStringLiteral("many")}, config);
        QCOMPARE(code, 2);
        QVERIFY2(err.contains(QLatin1String("--labels")), qPrintable(err));
        QVERIFY(!QFile::exists(bad));
    }

private:
    // Runs build/bin/est04 with its configuration under configHome; gives exit code and stderr.
    // How many of the ERP's schemas a server database holds.
    static int schemasOf(const QString& target)
    {
        const auto c = db::openPostgres(target);
        auto q = c->query(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname LIKE 'korvo%'"), {});
        std::vector<db::Value> row;
        return q->next(row) ? int(row[0].toDouble()) : -1;
    }

    // The salt and hash a database (a file or a server's) keeps for the ERP's role.
    static erpdb::RoleHash storedRoleHash(const QString& target)
    {
        if (target.startsWith(QLatin1String("postgresql:"))) {
            const auto c = db::openPostgres(target);
            auto role = c->query(QStringLiteral("SELECT SALT, PASSWORD_HASH FROM KORVO.KORVO_ROLE"), {});
            std::vector<db::Value> row;
            if (!role->next(row))
                return {};
            return {row[0].toString(), row[1].toString()};
        }
        const auto rows = Inspect(target).rows(QStringLiteral("SELECT SALT, PASSWORD_HASH FROM KORVO_ROLE"));
        return rows.isEmpty() ? erpdb::RoleHash{} : erpdb::RoleHash{rows[0][0].toString(), rows[0][1].toString()};
    }

    std::pair<int, QString> runTool(const QStringList& args, const QString& configHome)
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        tool.setProcessEnvironment(env);
        tool.start(qEnvironmentVariable("EST04_BINARY_DIR") + QStringLiteral("/bin/est04"), args);
        if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit)
            return {-1, QStringLiteral("est04 did not run: ") + tool.errorString()};
        return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardError())};
    }
};

QTEST_GUILESS_MAIN(TestErpDb)
#include "tst_erpdb.moc"
