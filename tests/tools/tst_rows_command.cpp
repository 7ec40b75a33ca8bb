// `est04 rows` on the demo database: the rows as CSV with the window's defaults and with every
// option; bad input fails with a message and leaves the database file as it was.
#include <libpq-fe.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <vector>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "erpdb/create_database.h"
#include "erpdb/demo_database.h"
#include "erpdb/pg_database.h"
#include "pg_server.h"
#include "platform/db/database.h"
#include "platform/db/drivers.h"
#include "platform/db/query.h"
#include "platform/db/value.h"
#include "stock_age/csv_rows.h"
#include "stock_age/etiquetas_vencimento.h"
#include "stock_age/relatorio.h"
#include "support/file_probes.h"
#include "support/tool_run.h"

namespace {

// RFC 4180 records of a CSV text whose lines end in "\n".
std::vector<QStringList> readCsv(const QString& text)
{
    std::vector<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            fields << field;
            field.clear();
            records.push_back(fields);
            fields.clear();
        } else {
            field += c;
        }
    }
    return records;
}

using Run = ToolRun;

// A server process stopped (SIGSTOP) while this object lives, continued (SIGCONT) after.
class Stopped {
public:
    explicit Stopped(pid_t pid) : pid_(pid) { ::kill(pid_, SIGSTOP); }
    ~Stopped() { ::kill(pid_, SIGCONT); }
    Stopped(const Stopped&) = delete;
    Stopped& operator=(const Stopped&) = delete;

private:
    pid_t pid_;
};

// The parent process of pid (the server's main process for one of its sessions).
pid_t parentOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("PPid:"))
            return pid_t(line.mid(5).trimmed().toLongLong());
    return 0;
}

// The first column of the first row of the server's own SQL, as a number; 0 without a row.
qint64 firstNumber(db::Connection& c, const char* sql)
{
    PGresult* r = PQexec(static_cast<PGconn*>(c.nativeHandle()), sql);
    const qint64 n =
        PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? QByteArray(PQgetvalue(r, 0, 0)).toLongLong() : 0;
    PQclear(r);
    return n;
}

} // namespace

class TestRowsCommand : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString demo_;

    QString copyOfDemo(const QString& name) { return freshCopy(demo_, dir_.filePath(name)); }

    static QString program() { return est04Program(); }
    static Run finish(QProcess& p) { return finishRun(p); }
    static Run est04(const QStringList& args) { return runEst04(args); }

    // Runs a shell command line with $EST04 naming the tool (for arguments that are not UTF-8).
    Run shell(const QString& line)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("EST04"), program());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir_.path());
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line});
        return finish(p);
    }

private slots:
    void initTestCase() { demo_ = makeSmallDemo(dir_.filePath(QStringLiteral("demo.db"))); }

    void csvFields_data()
    {
        QTest::addColumn<db::Value>("value");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("field");
        const int text = int(db::FieldType::String);
        const int number = int(db::FieldType::Float);
        QTest::newRow("null") << db::Value() << number << QString();
        QTest::newRow("whole number") << db::Value(42.0) << number << QStringLiteral("42");
        QTest::newRow("decimal point") << db::Value(-1234.5) << number << QStringLiteral("-1234.5");
        QTest::newRow("integer") << db::Value(7) << number << QStringLiteral("7");
        QTest::newRow("plain text") << db::Value(QStringLiteral("Acém")) << text << QStringLiteral("Acém");
        QTest::newRow("comma") << db::Value(QStringLiteral("a, b")) << text << QStringLiteral("\"a, b\"");
        QTest::newRow("quote") << db::Value(QStringLiteral("12\" x")) << text << QStringLiteral("\"12\"\" x\"");
        QTest::newRow("line break") << db::Value(QStringLiteral("a\nb")) << text << QStringLiteral("\"a\nb\"");
        QTest::newRow("date-time") << db::Value(db::DateTime{45000.5}) << int(db::FieldType::DateTime)
                                   << QStringLiteral("2023-03-15 12:00:00");
        QTest::newRow("midnight keeps its time")
            << db::Value(45000.0) << int(db::FieldType::DateTime) << QStringLiteral("2023-03-15 00:00:00");
    }
    void csvFields()
    {
        QFETCH(db::Value, value);
        QFETCH(int, type);
        QTEST(stock_age::csvField(value, db::FieldType(type)), "field");
    }

    // The CSV goes out in pieces while the rows are still being read, never built whole: every
    // piece but the last is handed on before the query reaches its end, none is much larger than
    // the pieces' size, and together they are the text written at once.
    void csvGoesOutAsTheRowsAreRead()
    {
        const QString file = dir_.filePath(QStringLiteral("fluxo.db"));
        QFile::remove(file);
        {
            sqlite3* raw = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &raw), SQLITE_OK);
            const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> handle(raw, &sqlite3_close);
            QCOMPARE(sqlite3_exec(handle.get(),
                                  "CREATE TABLE NUMEROS (N INTEGER, TEXTO TEXT, DATA REAL);"
                                  "WITH RECURSIVE S(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM S WHERE I < 20000)"
                                  " INSERT INTO NUMEROS SELECT I, 'linha, ' || I, 45000 + I / 8.0 FROM S",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
        }
        db::Database base(QStringLiteral("Fluxo"));
        base.setParams({QStringLiteral("SERVER NAME=%1").arg(file)});
        base.open();
        db::Query q(QStringLiteral("Fluxo"));
        q.setSql({QStringLiteral("SELECT N, TEXTO, DATA FROM NUMEROS ORDER BY N")});
        q.defineField(QStringLiteral("DATA"), db::FieldType::DateTime);
        q.setForwardOnly(true);

        q.open();
        QByteArray whole;
        {
            QBuffer buffer(&whole);
            buffer.open(QIODevice::WriteOnly);
            stock_age::writeCsv(q, buffer);
        }
        QCOMPARE(whole.count('\n'), 20001);
        QVERIFY(whole.contains("20000,\"linha, 20000\",2030-01-17 00:00:00\n"));

        q.close();
        q.open();
        QByteArray pieces;
        int calls = 0;
        int beforeTheEnd = 0;
        qsizetype largest = 0;
        stock_age::writeCsv(q, [&](const QByteArray& lines) {
            ++calls;
            if (!q.eof())
                ++beforeTheEnd;
            largest = std::max(largest, lines.size());
            QVERIFY(lines.endsWith('\n'));
            pieces += lines;
        });
        QCOMPARE(pieces, whole);
        QVERIFY2(calls > 5, qPrintable(QString::number(calls)));
        QCOMPARE(beforeTheEnd, calls - 1);
        QVERIFY2(largest < 80 * 1024, qPrintable(QString::number(largest)));
    }

    void defaultsPrintEveryProduct()
    {
        const QString file = copyOfDemo(QStringLiteral("padrao.db"));
        const Run r = est04({QStringLiteral("rows"), QStringLiteral("--db"), file});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const auto records = readCsv(QString::fromUtf8(r.out));
        QVERIFY(records.size() > 10);
        QCOMPARE(records.front(), stock_age::colunasRelatorio());
        const QRegularExpression dateTime(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
        const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
        const QStringList columns = records.front();
        for (size_t i = 1; i < records.size(); ++i) {
            const QStringList& l = records[i];
            QCOMPARE(l.size(), columns.size());
            QVERIFY(dateTime.match(l[columns.indexOf(QStringLiteral("P_DATA_ESTOQUE"))]).hasMatch());
            QVERIFY2(number.match(l[columns.indexOf(QStringLiteral("TOTAL_PESO"))]).hasMatch(),
                     qPrintable(l.join(u'|')));
            QCOMPARE(l[columns.indexOf(QStringLiteral("P_EMPRESA"))], QStringLiteral("<Todas>"));
            QCOMPARE(l[columns.indexOf(QStringLiteral("P_DIAS_VENCER"))], QStringLiteral("A 5 dias de Vencer"));
        }
        // The brackets were seeded as the window does.
        QCOMPARE(firstValue(file, "SELECT COUNT(*) FROM PARAM_REL_IDADE_ESTOQUE"), QStringLiteral("6"));
    }

    void everyOption()
    {
        const QString file = copyOfDemo(QStringLiteral("opcoes.db"));
        // A line and a company with boxes of tendal in stock.
        const char* inStock = "FROM ETIQUETA E JOIN PRODUTO P ON P.SEQUENCIAL_PRODUTO = E.SEQUENCIAL_PRODUTO"
                              " JOIN LINHA L ON L.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA"
                              " JOIN ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO"
                              " WHERE E.CANCELADO = 0 AND E.EXPEDIDO = 0 AND P.TIPO_CLASSIFICACAO = 'CCO'";
        const QString line = firstValue(file, (QByteArray("SELECT MIN(L.CODIGO_LINHA) ") + inStock).constData());
        const QString company = firstValue(file, (QByteArray("SELECT MIN(A.CODIGO_EMPRESA) ") + inStock
                                                  + " AND L.CODIGO_LINHA = '" + line.toUtf8() + "'")
                                                     .constData());
        QVERIFY(!line.isEmpty() && !company.isEmpty());
        const Run r = est04({QStringLiteral("rows"), QStringLiteral("--db"), file, QStringLiteral("--modo"),
                             QStringLiteral("validade"), QStringLiteral("--tipos"), QStringLiteral("tendal,miudos"),
                             QStringLiteral("--sem-vencidas"), QStringLiteral("--empresa"), company,
                             QStringLiteral("--linha"), line, QStringLiteral("--dias-vencer"), QStringLiteral("10"),
                             QStringLiteral("--produto"), QStringLiteral("0"), QStringLiteral("--almoxarifado=0")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const auto records = readCsv(QString::fromUtf8(r.out));
        QVERIFY(records.size() > 1);
        const QStringList columns = records.front();
        for (size_t i = 1; i < records.size(); ++i) {
            QCOMPARE(records[i][columns.indexOf(QStringLiteral("CODIGO_LINHA"))], line);
            QCOMPARE(records[i][columns.indexOf(QStringLiteral("CAIXAS_VENCIDAS"))], QStringLiteral("0"));
            QCOMPARE(records[i][columns.indexOf(QStringLiteral("P_DIAS_VENCER"))],
                     QStringLiteral("A 10 dias de Vencer"));
            QVERIFY(records[i][columns.indexOf(QStringLiteral("P_EMPRESA"))].startsWith(QStringLiteral("(")));
        }
        // A company that holds no stock: the header alone.
        const Run noClasses = est04({QStringLiteral("rows"), QStringLiteral("--db"), file, QStringLiteral("--empresa"),
                                     QStringLiteral("9999")});
        QVERIFY2(noClasses.code == 0, qPrintable(noClasses.err));
        QCOMPARE(readCsv(QString::fromUtf8(noClasses.out)).size(), size_t(1));
    }

    // labels --faixa K, --vencidas and --a-vencer list, product by product, as many boxes and
    // kilograms as rows gives in that column, in either mode and with or without the expired ones.
    void labelsBehindTheRowsFigures_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("idade") << QStringList{QStringLiteral("--modo"), QStringLiteral("idade")};
        QTest::newRow("validade, without expired labels")
            << QStringList{QStringLiteral("--modo"), QStringLiteral("validade"), QStringLiteral("--sem-vencidas")};
        QTest::newRow("validade, 20 days") << QStringList{QStringLiteral("--modo"), QStringLiteral("validade"),
                                                          QStringLiteral("--dias-vencer"), QStringLiteral("20")};
    }
    void labelsBehindTheRowsFigures()
    {
        QFETCH(QStringList, options);
        const QString file = copyOfDemo(QStringLiteral("figuras.db"));
        const Run rows = est04(QStringList{QStringLiteral("rows"), QStringLiteral("--db"), file} + options);
        QVERIFY2(rows.code == 0, qPrintable(rows.err));
        const auto report = readCsv(QString::fromUtf8(rows.out));
        const QStringList columns = report.front();
        // Per selection and product: boxes and grams.
        using Figures = QMap<QString, QPair<qint64, qint64>>;
        const auto grams = [](const QString& kg) { return std::llround(kg.toDouble() * 1000); };
        const QList<QPair<QStringList, QPair<QString, QString>>> selections = {
            {{QStringLiteral("--faixa"), QStringLiteral("1")},
             {QStringLiteral("CAIXAS_01A15"), QStringLiteral("PESO_01A15")}},
            {{QStringLiteral("--faixa"), QStringLiteral("2")},
             {QStringLiteral("CAIXAS_16A25"), QStringLiteral("PESO_16A25")}},
            {{QStringLiteral("--faixa"), QStringLiteral("3")},
             {QStringLiteral("CAIXAS_26A35"), QStringLiteral("PESO_26A35")}},
            {{QStringLiteral("--faixa"), QStringLiteral("4")},
             {QStringLiteral("CAIXAS_36A45"), QStringLiteral("PESO_36A45")}},
            {{QStringLiteral("--faixa"), QStringLiteral("5")},
             {QStringLiteral("CAIXAS_46A65"), QStringLiteral("PESO_46A65")}},
            {{QStringLiteral("--faixa"), QStringLiteral("6")},
             {QStringLiteral("CAIXAS_66A"), QStringLiteral("PESO_66A")}},
            {{QStringLiteral("--vencidas")}, {QStringLiteral("CAIXAS_VENCIDAS"), QStringLiteral("PESO_VENCIDAS")}},
            {{QStringLiteral("--a-vencer")}, {QStringLiteral("CAIXAS_A_VENCER"), QStringLiteral("PESO_A_VENCER")}},
        };
        qint64 listed = 0;
        for (const auto& [selection, cell] : selections) {
            Figures expected;
            for (size_t i = 1; i < report.size(); ++i) {
                const qint64 boxes = report[i][columns.indexOf(cell.first)].toLongLong();
                if (boxes != 0)
                    expected[report[i][columns.indexOf(QStringLiteral("CODIGO_PRODUTO"))]] = {
                        boxes, grams(report[i][columns.indexOf(cell.second)])};
            }
            const Run labels =
                est04(QStringList{QStringLiteral("labels"), QStringLiteral("--db"), file} + options + selection);
            QVERIFY2(labels.code == 0, qPrintable(labels.err));
            const auto list = readCsv(QString::fromUtf8(labels.out));
            QCOMPARE(list.front(), stock_age::colunasEtiquetas());
            Figures got;
            for (size_t i = 1; i < list.size(); ++i) {
                auto& f = got[list[i][list.front().indexOf(QStringLiteral("CODIGO_PRODUTO"))]];
                ++f.first;
                f.second += grams(list[i][list.front().indexOf(QStringLiteral("PESO"))]);
            }
            QVERIFY2(got == expected, qPrintable(selection.join(u' ')));
            listed += qint64(list.size()) - 1;
        }
        QVERIFY(listed > 100);
    }

    // One selection at a time, a bracket from 1 to 6: anything else is a bad command line.
    void labelSelectionRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("bracket 7") << QStringList{QStringLiteral("--faixa"), QStringLiteral("7")}
                                   << QStringLiteral("--faixa needs a whole number from 1 to 6, not \"7\"");
        QTest::newRow("bracket 0") << QStringList{QStringLiteral("--faixa"), QStringLiteral("0")}
                                   << QStringLiteral("--faixa needs a whole number from 1 to 6, not \"0\"");
        QTest::newRow("a bracket and the expired")
            << QStringList{QStringLiteral("--faixa"), QStringLiteral("2"), QStringLiteral("--vencidas")}
            << QStringLiteral("--faixa, --vencidas and --a-vencer each choose which labels to list");
        QTest::newRow("the expired and those to expire")
            << QStringList{QStringLiteral("--vencidas"), QStringLiteral("--a-vencer")}
            << QStringLiteral("--faixa, --vencidas and --a-vencer each choose which labels to list");
        QTest::newRow("an unknown mode") << QStringList{QStringLiteral("--modo"), QStringLiteral("etiquetas")}
                                         << QStringLiteral("--modo takes idade or validade");
    }
    void labelSelectionRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Run r = est04(QStringList{QStringLiteral("labels"), QStringLiteral("--db"), demo_} + args);
        QCOMPARE(r.code, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    // The same demo (seed and clock) on the embedded file and on the server gives the same rows;
    // only the report's own clock reading (P_DATA_ESTOQUE) differs by the moment each run took.
    void sameRowsOnBothEngines()
    {
        if (testpg::server().isEmpty())
            QSKIP("no PostgreSQL server (EST04_TEST_POSTGRES)");
        erpdb::DemoOptions options;
        options.inStock = 800;
        options.shipped = 800;
        options.seed = 11;
        options.now = QDateTime::currentDateTime();
        const QString file = dir_.filePath(QStringLiteral("mesma-semente.db"));
        QFile::remove(file);
        erpdb::createDemoDatabase(file, QStringLiteral("senha-de-teste"), options);
        testpg::ScratchDatabase server(QStringLiteral("senha-de-teste"), false);
        erpdb::createDemoPostgres(server.connection(), QStringLiteral("senha-de-teste"), options);

        const Run local = est04({QStringLiteral("rows"), QStringLiteral("--db"), file});
        const Run remote = est04({QStringLiteral("rows"), QStringLiteral("--db"), server.connection()});
        QVERIFY2(local.code == 0, qPrintable(local.err));
        QVERIFY2(remote.code == 0, qPrintable(remote.err));
        const auto a = readCsv(QString::fromUtf8(local.out));
        const auto b = readCsv(QString::fromUtf8(remote.out));
        QVERIFY(a.size() > 10);
        QCOMPARE(b.size(), a.size());
        const qsizetype clockColumn = a.front().indexOf(QStringLiteral("P_DATA_ESTOQUE"));
        for (size_t i = 0; i < a.size(); ++i) {
            QStringList x = a[i];
            QStringList y = b[i];
            if (i > 0) {
                const QDateTime tx =
                    QDateTime::fromString(x.takeAt(clockColumn), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                const QDateTime ty =
                    QDateTime::fromString(y.takeAt(clockColumn), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                QVERIFY(tx.isValid() && ty.isValid() && std::abs(tx.secsTo(ty)) < 120);
            }
            QCOMPARE(y, x);
        }
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const QString db = QStringLiteral("--db");
        QTest::newRow("company not a number")
            << QStringList{db, QStringLiteral("@"), QStringLiteral("--empresa"), QStringLiteral("abc")}
            << QStringLiteral("--empresa");
        QTest::newRow("days with decimals")
            << QStringList{db, QStringLiteral("@"), QStringLiteral("--dias-vencer"), QStringLiteral("1.5")}
            << QStringLiteral("--dias-vencer");
        QTest::newRow("unknown mode") << QStringList{db, QStringLiteral("@"), QStringLiteral("--modo"),
                                                     QStringLiteral("semana")}
                                      << QStringLiteral("--modo");
        QTest::newRow("unknown classification")
            << QStringList{db, QStringLiteral("@"), QStringLiteral("--tipos"), QStringLiteral("tendal,bovinos")}
            << QStringLiteral("bovinos");
        QTest::newRow("unknown option") << QStringList{db, QStringLiteral("@"), QStringLiteral("--bogus")}
                                        << QStringLiteral("--bogus");
        QTest::newRow("line code that does not exist")
            << QStringList{db, QStringLiteral("@"), QStringLiteral("--linha"), QStringLiteral("987654")}
            << QStringLiteral("987654");
        QTest::newRow("no database option")
            << QStringList{QStringLiteral("--empresa"), QStringLiteral("1")} << QStringLiteral("--db");
        QTest::newRow("missing database") << QStringList{db, QStringLiteral("@missing")} << QStringLiteral("not found");
        QTest::newRow("not a database") << QStringList{db, QStringLiteral("@text")}
                                        << QStringLiteral("Cannot open the database @text: file is not a database");
        QTest::newRow("not an ERP database")
            << QStringList{db, QStringLiteral("@other")}
            << QStringLiteral("@other is not an ERP database (it has no table PARAM_REL_IDADE_ESTOQUE)");
        // The file named, with the engine's reason and the system's where it gave one.
        QTest::newRow("a folder as the database")
            << QStringList{db, QStringLiteral("@folder")}
            << QStringLiteral("Cannot open the database @folder: unable to open database file (Is a directory)");
        QTest::newRow("damage found after opening")
            << QStringList{db, QStringLiteral("@damaged")}
            << QStringLiteral("database disk image is malformed (database file @damaged)");
        QTest::newRow("empty database option")
            << QStringList{db, QString()} << QStringLiteral("--db needs a file name or a server URI");
    }
    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const QString file = copyOfDemo(QStringLiteral("ruim.db"));
        const QString missing = dir_.filePath(QStringLiteral("nao-existe.db"));
        const QString text = dir_.filePath(QStringLiteral("texto.db"));
        {
            QFile t(text);
            QVERIFY(t.open(QIODevice::WriteOnly));
            t.write(QByteArrayLiteral("this is not a database, just some text that is long enough to be read\n")
                        .repeated(20));
        }
        // Another program's database: tables, none of them the ERP's.
        const QString other = dir_.filePath(QStringLiteral("outro.db"));
        QFile::remove(other);
        {
            sqlite3* raw = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(other).constData(), &raw), SQLITE_OK);
            const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> handle(raw, &sqlite3_close);
            QCOMPARE(sqlite3_exec(handle.get(), "CREATE TABLE NOTAS (TEXTO TEXT)", nullptr, nullptr, nullptr),
                     SQLITE_OK);
        }
        const QString folder = dir_.filePath(QStringLiteral("pasta.db"));
        QVERIFY(QDir().mkpath(folder));
        // A database whose schema reads well and whose stock does not: the pages past its middle
        // overwritten.
        const QString damaged = copyOfDemo(QStringLiteral("danificado.db"));
        {
            QFile d(damaged);
            QVERIFY(d.open(QIODevice::ReadWrite));
            QVERIFY(d.seek(d.size() / 2));
            d.write(QByteArray(int(d.size() / 2), '\xA5'));
        }
        for (QString& a : args) {
            if (a == QLatin1String("@folder"))
                a = folder;
            else if (a == QLatin1String("@damaged"))
                a = damaged;
            else if (a == QLatin1String("@"))
                a = file;
            else if (a == QLatin1String("@missing"))
                a = missing;
            else if (a == QLatin1String("@text"))
                a = text;
            else if (a == QLatin1String("@other"))
                a = other;
        }
        message.replace(QLatin1String("@text"), text)
            .replace(QLatin1String("@other"), other)
            .replace(QLatin1String("@folder"), folder)
            .replace(QLatin1String("@damaged"), damaged);
        const QByteArray before = sha256Of(file);
        const QByteArray textBefore = sha256Of(text);
        const QByteArray otherBefore = sha256Of(other);
        const Run r = est04(QStringList{QStringLiteral("rows")} + args);
        QVERIFY(r.code != 0);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(sha256Of(file), before);
        QCOMPARE(sha256Of(text), textBefore);
        QCOMPARE(sha256Of(other), otherBefore);
        QVERIFY(!QFile::exists(missing));
        QCOMPARE(firstValue(file, "SELECT COUNT(*) FROM PARAM_REL_IDADE_ESTOQUE"), QStringLiteral("0"));
    }

    // A database inside a folder this user may not enter is not "missing": the message says that
    // permission is denied and names the folder, the outermost closed one, as the name gives it.
    // Root enters every folder, so as root the tool runs as an unprivileged user (setpriv).
    void databaseInAFolderThatMayNotBeEntered_data()
    {
        QTest::addColumn<QString>("database"); // relative to the scratch folder
        QTest::addColumn<QString>("closed");   // the folder the user may not enter
        QTest::addColumn<bool>("relative");    // --db given relative to the working folder
        QTest::newRow("its own folder") << QStringLiteral("fechada/erp.db") << QStringLiteral("fechada") << false;
        QTest::newRow("a folder further out")
            << QStringLiteral("aberta/fechada/dentro/erp.db") << QStringLiteral("aberta/fechada") << false;
        QTest::newRow("relative name") << QStringLiteral("aberta/fechada/dentro/erp.db")
                                       << QStringLiteral("aberta/fechada") << true;
    }
    void databaseInAFolderThatMayNotBeEntered()
    {
        QFETCH(QString, database);
        QFETCH(QString, closed);
        QFETCH(bool, relative);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                              | QFileDevice::ExeOther;
        QVERIFY(QFile::setPermissions(scratch.path(), open));
        const QString file = scratch.filePath(database);
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QVERIFY(!freshCopy(demo_, file).isEmpty());
        for (QString folder = QFileInfo(file).path(); folder != scratch.path(); folder = QFileInfo(folder).path())
            QVERIFY(QFile::setPermissions(folder, open));
        // Readable and writable, but not to be entered (no search right), by anybody but root.
        QVERIFY(QFile::setPermissions(scratch.filePath(closed), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                    | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        const auto reopen = qScopeGuard([&] { QFile::setPermissions(scratch.filePath(closed), open); });

        QProcess p;
        QStringList line{program(), QStringLiteral("rows"), QStringLiteral("--db"), relative ? database : file};
        if (::geteuid() == 0) {
            if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
                QSKIP("running as root, and setpriv is not here to run the tool as another user");
            line = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                               QStringLiteral("--clear-groups"), QStringLiteral("--")}
                   + line;
            line.prepend(QStringLiteral("setpriv"));
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), scratch.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(scratch.path());
        const auto start = [&](const QStringList& command) {
            p.start(command.first(), command.mid(1));
            return finish(p);
        };
        if (::geteuid() == 0) {
            // The build must be open to that user; when it is not, there is nothing to learn here.
            QStringList version = line.mid(0, 5); // setpriv and its options
            version << program() << QStringLiteral("--version");
            if (const Run v = start(version); v.code != 0)
                QSKIP(qPrintable(QStringLiteral("the tool does not run as user 65534 here: ") + v.err));
        }
        const Run r = start(line);
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.isEmpty());
        const QString named = relative ? database : file;
        const QString folder = relative ? closed : scratch.filePath(closed);
        QCOMPARE(r.err, QStringLiteral("est04: Cannot open the database %1: permission denied to enter the folder %2\n")
                            .arg(named, folder));
    }

    // A server database without the ERP's objects is named as such, as a file is.
    void serverWithoutTheErpObjects()
    {
        if (testpg::server().isEmpty())
            QSKIP("no PostgreSQL server (EST04_TEST_POSTGRES)");
        testpg::ScratchDatabase empty(QStringLiteral("senha-de-teste"), false);
        const Run r = est04({QStringLiteral("rows"), QStringLiteral("--db"), empty.connection()});
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(empty.connection()
                                + QStringLiteral(" is not an ERP database (it has no table PARAM_REL_IDADE_ESTOQUE)")),
                 qPrintable(r.err));
    }

    // Two desks opening the report on a database whose bracket table is empty: the second waits
    // for the first one's seeding and finds its rows, never seeds them a second time.
    void racingSeedersLeaveSixRows()
    {
        const QString model = dir_.filePath(QStringLiteral("corrida-modelo.db"));
        erpdb::createDatabase(model, QStringLiteral("senha-de-teste"));
        const int pairs = qEnvironmentVariableIntValue("EST04_RACE_PAIRS") > 0
                              ? qEnvironmentVariableIntValue("EST04_RACE_PAIRS")
                              : 50;
        for (int attempt = 0; attempt < pairs; ++attempt) {
            const QString file = dir_.filePath(QStringLiteral("corrida.db"));
            QFile::remove(file);
            QVERIFY(QFile::copy(model, file));
            const QStringList args{QStringLiteral("rows"), QStringLiteral("--db"), file};
            QProcess a;
            QProcess b;
            a.start(program(), args);
            b.start(program(), args);
            const Run ra = finish(a);
            const Run rb = finish(b);
            QVERIFY2(ra.code == 0, qPrintable(ra.err));
            QVERIFY2(rb.code == 0, qPrintable(rb.err));
            QCOMPARE(firstValue(file, "SELECT COUNT(*) FROM PARAM_REL_IDADE_ESTOQUE"), QStringLiteral("6"));
        }
    }

    // A program that holds a read transaction open on the file (another desk's report, a
    // backup tool) delays no report: the brackets are read without the write lock, and a table
    // that cannot be seeded meanwhile gives the default brackets.
    void aReaderBlocksNoReport_data()
    {
        QTest::addColumn<bool>("seeded");
        QTest::newRow("brackets stored") << true;
        QTest::newRow("bracket table empty") << false;
    }
    void aReaderBlocksNoReport()
    {
        QFETCH(bool, seeded);
        const QString file = copyOfDemo(QStringLiteral("leitor.db"));
        if (seeded)
            QCOMPARE(est04({QStringLiteral("rows"), QStringLiteral("--db"), file}).code, 0);
        sqlite3* raw = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> reader(raw, &sqlite3_close);
        QCOMPARE(sqlite3_exec(reader.get(), "BEGIN; SELECT COUNT(*) FROM PARAM_REL_IDADE_ESTOQUE;", nullptr, nullptr,
                              nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_get_autocommit(reader.get()), 0);

        const Run r = est04({QStringLiteral("rows"), QStringLiteral("--db"), file});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.err, QString());
        QVERIFY(readCsv(QString::fromUtf8(r.out)).size() > 10);
        QCOMPARE(sqlite3_exec(reader.get(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    }

    // Many desks opening the report at the same moment on one file all get their rows; on a
    // file whose bracket table is empty one of them seeds it and the others read its six rows.
    void manyReportsAtOnce_data()
    {
        QTest::addColumn<int>("desks");
        QTest::addColumn<bool>("seeded");
        QTest::newRow("10 desks") << 10 << true;
        QTest::newRow("20 desks") << 20 << true;
        QTest::newRow("20 desks, first run") << 20 << false;
    }
    void manyReportsAtOnce()
    {
        QFETCH(int, desks);
        QFETCH(bool, seeded);
        const QString file = copyOfDemo(QStringLiteral("muitos.db"));
        if (seeded)
            QCOMPARE(est04({QStringLiteral("rows"), QStringLiteral("--db"), file}).code, 0);
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < desks; ++i) {
            processes.push_back(std::make_unique<QProcess>());
            processes.back()->start(program(), {QStringLiteral("rows"), QStringLiteral("--db"), file});
        }
        for (auto& p : processes) {
            const Run r = finish(*p);
            QVERIFY2(r.code == 0, qPrintable(r.err));
            QVERIFY(readCsv(QString::fromUtf8(r.out)).size() > 10);
        }
        QCOMPARE(firstValue(file, "SELECT COUNT(*) FROM PARAM_REL_IDADE_ESTOQUE"), QStringLiteral("6"));
    }

    // A backup or snapshot the user may only read is reported on with the default brackets, and
    // nothing is written to it.
    void readOnlyDatabaseUsesTheDefaultBrackets()
    {
        const QString writable = copyOfDemo(QStringLiteral("gravavel.db"));
        const Run expected = est04({QStringLiteral("rows"), QStringLiteral("--db"), writable});
        QVERIFY2(expected.code == 0, qPrintable(expected.err));

        const QString file = copyOfDemo(QStringLiteral("somente-leitura.db"));
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QVERIFY(QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                       | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                       | QFileDevice::ExeOther));
        const QByteArray before = sha256Of(file);
        QProcess p;
        // The administrator may write any file: the tool then runs as an ordinary user.
        p.setChildProcessModifier([] {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(99);
        });
        p.start(program(), {QStringLiteral("rows"), QStringLiteral("--db"), file});
        const Run r = finish(p);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.err, QString());
        // The same rows as with the default brackets stored (the moment of the run aside).
        const auto withoutMoment = [](const QByteArray& csv) {
            auto records = readCsv(QString::fromUtf8(csv));
            const qsizetype moment = records.front().indexOf(QStringLiteral("P_DATA_ESTOQUE"));
            for (QStringList& l : records)
                l.removeAt(moment);
            return records;
        };
        QVERIFY(withoutMoment(r.out).size() > 10);
        QVERIFY(withoutMoment(r.out) == withoutMoment(expected.out));
        QCOMPARE(sha256Of(file), before);
        QVERIFY(!QFile::exists(file + QStringLiteral("-journal")));
        QCOMPARE(firstValue(file, "SELECT COUNT(*) FROM PARAM_REL_IDADE_ESTOQUE"), QStringLiteral("0"));
    }

    // A server database the report may only read (a standby or a database in read-only mode, a
    // login granted SELECT alone) with an empty bracket table: the default brackets in memory, as
    // for a read-only file, the same rows as a writable twin gives, and nothing written.
    void readOnlyServerUsesTheDefaultBrackets_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("database in read-only mode") << QStringLiteral("read-only database");
        QTest::newRow("login that may only read") << QStringLiteral("reader login");
    }
    void readOnlyServerUsesTheDefaultBrackets()
    {
        QFETCH(QString, how);
        if (testpg::server().isEmpty())
            QSKIP("no PostgreSQL server (EST04_TEST_POSTGRES)");
        testpg::ScratchDatabase server(QStringLiteral("senha-de-teste"), false);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config-leitura")));
        QProcess demo;
        demo.setProcessEnvironment(env);
        demo.start(program(), {QStringLiteral("demo-db"), server.connection(), QStringLiteral("--labels"),
                               QStringLiteral("300"), QStringLiteral("--shipped"), QStringLiteral("0")});
        const Run made = finish(demo);
        QVERIFY2(made.code == 0, qPrintable(made.err));
        QString connection = server.connection();
        {
            const auto admin = db::openPostgres(server.connection());
            erpdb::execPostgres(*admin, "DELETE FROM korvo_ven.param_rel_idade_estoque");
        }
        const Run expected = est04({QStringLiteral("rows"), QStringLiteral("--db"), connection});
        QVERIFY2(expected.code == 0, qPrintable(expected.err));
        {
            const auto admin = db::openPostgres(server.connection());
            erpdb::execPostgres(*admin, "DELETE FROM korvo_ven.param_rel_idade_estoque");
            if (how == QLatin1String("read-only database")) {
                erpdb::execPostgres(*admin, "ALTER DATABASE " + server.name().toUtf8()
                                                + " SET default_transaction_read_only = on");
            } else {
                const QByteArray password = qgetenv("PGPASSWORD");
                erpdb::execPostgres(*admin, "DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = "
                                            "'est04_leitor') THEN CREATE ROLE est04_leitor LOGIN; END IF; END $$");
                erpdb::execPostgres(*admin, "ALTER ROLE est04_leitor PASSWORD '" + password + "'");
                erpdb::execPostgres(*admin, "GRANT USAGE ON SCHEMA korvo, korvo_fis, korvo_mat, korvo_ven, korvo_ora "
                                            "TO est04_leitor; GRANT SELECT ON ALL TABLES IN SCHEMA korvo, korvo_fis, "
                                            "korvo_mat, korvo_ven, korvo_ora TO est04_leitor");
                QUrl url(connection);
                url.setUserName(QStringLiteral("est04_leitor"));
                connection = url.toString(QUrl::FullyEncoded);
            }
        }
        const Run r = est04({QStringLiteral("rows"), QStringLiteral("--db"), connection});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.err, QString());
        const auto withoutRun = [](const QByteArray& csv) {
            auto records = readCsv(QString::fromUtf8(csv));
            const qsizetype moment = records.front().indexOf(QStringLiteral("P_DATA_ESTOQUE"));
            const qsizetype user = records.front().indexOf(QStringLiteral("USUARIO"));
            for (QStringList& l : records) {
                l[moment].clear();
                l[user].clear();
            }
            return records;
        };
        QVERIFY(withoutRun(r.out).size() > 5);
        QVERIFY(withoutRun(r.out) == withoutRun(expected.out));
        // The printed report and the workbook run on the same brackets.
        for (const char* command : {"pdf", "xlsx"}) {
            const QString out = dir_.filePath(QStringLiteral("leitura.%1").arg(QLatin1String(command)));
            const Run written =
                est04({QLatin1String(command), QStringLiteral("--db"), connection, QStringLiteral("--out"), out});
            QVERIFY2(written.code == 0, qPrintable(written.err));
        }
        const auto admin = db::openPostgres(server.connection());
        auto count = admin->query(QStringLiteral("SELECT count(*) FROM korvo_ven.param_rel_idade_estoque"), {});
        std::vector<db::Value> row;
        QVERIFY(count->next(row));
        QCOMPARE(row[0].toInteger(), std::int64_t(0));
        if (how != QLatin1String("reader login"))
            return;
        // Where reading itself is refused, the message says on which database.
        erpdb::execPostgres(*admin, "REVOKE SELECT ON korvo.v_posicao_etiqueta FROM est04_leitor");
        const Run refused = est04({QStringLiteral("rows"), QStringLiteral("--db"), connection});
        QCOMPARE(refused.code, 1);
        QVERIFY2(refused.err.contains(connection + QStringLiteral(": "))
                     && refused.err.contains(QLatin1String("v_posicao_etiqueta")),
                 qPrintable(refused.err));
    }

    void helpAndAQuietRun()
    {
        for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-h"), QStringLiteral("help")}) {
            const Run r = est04({option});
            QCOMPARE(r.code, 0);
            QVERIFY(r.out.contains("demo-db"));
            QCOMPARE(r.err, QString());
        }
        // The toolkit has nothing to say on a normal run.
        const Run r = est04({QStringLiteral("rows"), QStringLiteral("--db"), copyOfDemo(QStringLiteral("quieto.db"))});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QString());
    }

    // A list too large to sort in memory spills into the engine's temporary folder (SQLITE_TMPDIR,
    // else TMPDIR, else /var/tmp): when that folder fills, the message names it and says what to
    // do, and does not blame the database, whose disk has room. The folder is a small file system
    // of its own, mounted where only the run sees it.
    void fullTemporaryFolderIsNamed_data()
    {
        QTest::addColumn<QString>("environment"); // @spill: the small folder
        QTest::addColumn<QString>("mountedOn");
        QTest::addColumn<QString>("named");
        QTest::newRow("SQLITE_TMPDIR") << QStringLiteral("SQLITE_TMPDIR=@spill TMPDIR=/nowhere")
                                       << QStringLiteral("@spill") << QStringLiteral("@spill");
        QTest::newRow("TMPDIR") << QStringLiteral("-u SQLITE_TMPDIR TMPDIR=@spill") << QStringLiteral("@spill")
                                << QStringLiteral("@spill");
        QTest::newRow("/var/tmp") << QStringLiteral("-u SQLITE_TMPDIR -u TMPDIR") << QStringLiteral("/var/tmp")
                                  << QStringLiteral("/var/tmp");
    }
    void fullTemporaryFolderIsNamed()
    {
        QFETCH(QString, environment);
        QFETCH(QString, mountedOn);
        QFETCH(QString, named);
        const QString big = dir_.filePath(QStringLiteral("muitas-etiquetas.db"));
        if (!QFile::exists(big)) {
            erpdb::DemoOptions options;
            options.inStock = 30000;
            options.shipped = 0;
            erpdb::createDemoDatabase(big, QStringLiteral("senha-de-teste"), options);
        }
        const QString spill = dir_.filePath(QStringLiteral("temporarios"));
        QVERIFY(QDir().mkpath(spill));
        for (QString* text : {&environment, &mountedOn, &named})
            text->replace(QLatin1String("@spill"), spill);
        const Run r =
            shell(QStringLiteral("unshare -m sh -c 'mount -t tmpfs -o size=128k est04-spill \"%1\" || exit 77; "
                                 "env %2 \"$EST04\" labels --db \"%3\" --dias-vencer 9999 >/dev/null'")
                      .arg(mountedOn, environment, big));
        if (r.code == 77 || r.err.contains(QLatin1String("unshare:")))
            QSKIP("no file system of its own can be mounted here");
        QCOMPARE(r.err, QStringLiteral("est04: database or disk is full: the temporary folder %1 is full, where the "
                                       "engine writes what does not fit in memory (SQLITE_TMPDIR, else TMPDIR, else "
                                       "/var/tmp); free room there, or set SQLITE_TMPDIR to a folder with room. The "
                                       "database file %2 is on another disk, which has room\n")
                            .arg(named, big));
        QCOMPARE(r.code, 1);
    }

    // Output that cannot take what the tool writes (a full disk, a closed descriptor) ends the
    // run with a failure that names standard output, never with success and a short file.
    void outputThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("rows to a full device") << QStringLiteral("\"$EST04\" rows --db \"$DB\" >/dev/full");
        QTest::newRow("rows to a closed output") << QStringLiteral("\"$EST04\" rows --db \"$DB\" >&-");
        // The list is written as it is read: the first write that fails ends it.
        QTest::newRow("labels to a full device")
            << QStringLiteral("\"$EST04\" labels --db \"$DB\" --dias-vencer 9999 >/dev/full");
        QTest::newRow("labels to a closed output") << QStringLiteral("\"$EST04\" labels --db \"$DB\" >&-");
        QTest::newRow("help to a full device") << QStringLiteral("\"$EST04\" help >/dev/full");
        QTest::newRow("version to a closed output") << QStringLiteral("\"$EST04\" --version >&-");
    }
    void outputThatCannotBeWritten()
    {
        QFETCH(QString, line);
        const QString db = copyOfDemo(QStringLiteral("saida.db"));
        const Run r = shell(QStringLiteral("DB='%1' && export DB && ").arg(db) + line);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.startsWith(QLatin1String("est04: cannot write to standard output: ")), qPrintable(r.err));
    }

    // The tool never needs a display: a display platform named by a desktop setting where no
    // display can be reached (seen from ssh or a timer) changes nothing.
    void noDisplayNeeded_data()
    {
        QTest::addColumn<QString>("environment");
        QTest::newRow("QT_QPA_PLATFORM=xcb, no DISPLAY") << QStringLiteral("env -u DISPLAY QT_QPA_PLATFORM=xcb");
        QTest::newRow("QT_QPA_PLATFORM=wayland, no compositor")
            << QStringLiteral("env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=est04-no-compositor");
        QTest::newRow("DISPLAY with no server") << QStringLiteral("env -u QT_QPA_PLATFORM DISPLAY=:97");
    }
    void noDisplayNeeded()
    {
        QFETCH(QString, environment);
        const QString db = copyOfDemo(QStringLiteral("sem-tela.db"));
        const Run rows = shell(QStringLiteral("%1 \"$EST04\" rows --db '%2'").arg(environment, db));
        QVERIFY2(rows.code == 0, qPrintable(rows.err));
        QVERIFY(rows.out.startsWith("SEQUENCIAL_LINHA,") && rows.out.count('\n') > 10);
        const Run pdf = shell(QStringLiteral("%1 \"$EST04\" pdf --db '%2' --out sem-tela.pdf").arg(environment, db));
        QVERIFY2(pdf.code == 0, qPrintable(pdf.err));
        QVERIFY(QFileInfo(dir_.filePath(QStringLiteral("sem-tela.pdf"))).size() > 1000);
    }

    // A connection string that carries a password is refused before anything connects, and the
    // message shows it masked.
    void passwordInTheConnectionString_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("password");
        QTest::newRow("user information")
            << QStringLiteral("postgresql://korvo:segredo@127.0.0.1:1/erp") << QStringLiteral("segredo");
        QTest::newRow("holding / ? @") << QStringLiteral("postgresql://korvo:s/e?g@r@127.0.0.1:1/erp")
                                       << QStringLiteral("s/e?g@r");
        QTest::newRow("percent-encoded") << QStringLiteral("postgresql://korvo:se%40gr%2Fedo@127.0.0.1:1/erp")
                                         << QStringLiteral("se%40gr%2Fedo");
        QTest::newRow("query parameter") << QStringLiteral("postgres://korvo@127.0.0.1:1/erp?password=se&gr@edo")
                                         << QStringLiteral("se&gr@edo");
        QTest::newRow("parameter name percent-encoded")
            << QStringLiteral("postgresql://korvo@127.0.0.1:1/erp?pass%77ord=S3CRET") << QStringLiteral("S3CRET");
        QTest::newRow("sslpassword parameter")
            << QStringLiteral("postgresql://korvo@127.0.0.1:1/erp?sslpassword=S3CRET") << QStringLiteral("S3CRET");
        QTest::newRow("key and value") << QStringLiteral("host=127.0.0.1 port=1 user=korvo password=S3CRET")
                                       << QStringLiteral("S3CRET");
    }
    void passwordInTheConnectionString()
    {
        QFETCH(QString, connection);
        QFETCH(QString, password);
        const Run r = est04({QStringLiteral("rows"), QStringLiteral("--db"), connection});
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(QLatin1String("~/.pgpass")) && r.err.contains(QLatin1String("PGPASSWORD")),
                 qPrintable(r.err));
        QVERIFY2(!r.err.contains(password), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QLatin1String("Cannot connect")), qPrintable(r.err)); // nothing was tried
    }

    // A wait that is not a whole number of seconds is refused with the variable's name.
    // A wait that is not a whole number of seconds is refused, naming where it was set.
    void badServerWait_data()
    {
        QTest::addColumn<bool>("inTheFile");
        QTest::addColumn<QString>("wait");
        QTest::addColumn<QString>("named");
        const QString variable = QStringLiteral("EST04_PG_TIMEOUT");
        const QString key = QStringLiteral("connection/timeout");
        QTest::newRow("letters") << false << QStringLiteral("abc") << variable;
        QTest::newRow("decimals") << false << QStringLiteral("2.5") << variable;
        QTest::newRow("zero") << false << QStringLiteral("0") << variable;
        QTest::newRow("more than a day") << false << QStringLiteral("86401") << variable;
        QTest::newRow("letters in the configuration file") << true << QStringLiteral("abc") << key;
        // Read by the settings as a list of two values: quoted as the file holds it.
        QTest::newRow("decimal comma in the configuration file") << true << QStringLiteral("5,6") << key;
        QTest::newRow("list in the configuration file") << true << QStringLiteral("5,6,7") << key;
    }
    void badServerWait()
    {
        QFETCH(bool, inTheFile);
        QFETCH(QString, wait);
        QFETCH(QString, named);
        const QString config = dir_.filePath(
            QStringLiteral("wait-config-%1").arg(QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-')));
        QVERIFY(QDir().mkpath(config + QStringLiteral("/korvo")));
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("EST04_PG_TIMEOUT"));
        if (inTheFile) {
            QFile file(config + QStringLiteral("/korvo/est04.ini"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[connection]\ntimeout=" + wait.toUtf8() + "\n");
        } else {
            env.insert(QStringLiteral("EST04_PG_TIMEOUT"), wait);
        }
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        run.setProcessEnvironment(env);
        run.start(program(),
                  {QStringLiteral("rows"), QStringLiteral("--db"), QStringLiteral("postgresql://korvo@127.0.0.1:1/x")});
        const Run r = finish(run);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(named) && r.err.contains(QStringLiteral("it holds \"%1\"").arg(wait)),
                 qPrintable(r.err));
        QVERIFY2(!r.err.contains(QLatin1String("Cannot connect")), qPrintable(r.err));
    }

    // A server that keeps the run waiting: the run gives up after the configured wait with a
    // message that says what it waited for (a lock another session holds: which session, on
    // what; or an answer that never came) and how long it waited in all, instead of hanging.
    void serverThatStopsAnswering_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QStringList>("message");
        QTest::newRow("its session stopped during the run")
            << QStringLiteral("stopped session")
            << QStringList{QStringLiteral("The database server did not answer within 3 s, so the statement was "
                                          "cancelled after "),
                           QStringLiteral("EST04_PG_TIMEOUT")};
        QTest::newRow("the server stopped before connecting")
            << QStringLiteral("stopped server")
            << QStringList{QStringLiteral("the server did not answer within 3 s (given up after ")};
        QTest::newRow("another session holds a lock")
            << QStringLiteral("lock")
            << QStringList{QStringLiteral("ORA-00054: resource busy: the statement waited "),
                           QStringLiteral(" s for a lock on korvo.etiqueta held by another session of the database "
                                          "server (process @holder, user "),
                           QStringLiteral(", application est04 test holder), so it was cancelled.")};
    }
    void serverThatStopsAnswering()
    {
        QFETCH(QString, what);
        QFETCH(QStringList, message);
        if (testpg::server().isEmpty())
            QSKIP("no PostgreSQL server (EST04_TEST_POSTGRES)");
        testpg::ScratchDatabase server(QStringLiteral("senha-de-teste"), false);
        erpdb::DemoOptions options;
        options.inStock = 50;
        options.shipped = 50;
        erpdb::createDemoPostgres(server.connection(), QStringLiteral("senha-de-teste"), options);
        const auto admin = db::openPostgres(server.connection());
        erpdb::execPostgres(*admin, "SET application_name = 'est04 test holder'");

        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("EST04_PG_TIMEOUT"), QStringLiteral("3"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        run.setProcessEnvironment(env);
        std::unique_ptr<Stopped> stopped;
        QElapsedTimer ran;
        ran.start();
        if (what != QLatin1String("stopped server")) {
            // The run's query waits for a lock this session holds.
            erpdb::execPostgres(*admin, "BEGIN; LOCK TABLE korvo.etiqueta IN ACCESS EXCLUSIVE MODE");
            run.start(program(), {QStringLiteral("rows"), QStringLiteral("--db"), server.connection()});
        }
        if (what == QLatin1String("stopped session")) {
            // Its session is stopped there and the lock given back, so the session never answers.
            // Read outside the lock's transaction, which keeps its first view of the sessions.
            const auto watcher = db::openPostgres(server.connection());
            qint64 backend = 0;
            for (int i = 0; i < 400 && !backend; ++i) {
                QTest::qWait(50);
                // This database's run only: another test may run est04 on the same server at once.
                backend = firstNumber(*watcher, "SELECT pid FROM pg_stat_activity WHERE application_name = 'est04' "
                                                "AND wait_event_type = 'Lock' AND datname = current_database()");
            }
            if (backend == 0) {
                const Run early = finish(run);
                QFAIL(qPrintable(QStringLiteral("the run never waited for the lock: ") + early.err));
            }
            stopped = std::make_unique<Stopped>(pid_t(backend));
            erpdb::execPostgres(*admin, "ROLLBACK");
        } else if (what == QLatin1String("stopped server")) {
            const pid_t postmaster = parentOf(firstNumber(*admin, "SELECT pg_backend_pid()"));
            QVERIFY(postmaster > 1);
            stopped = std::make_unique<Stopped>(postmaster);
            run.start(program(), {QStringLiteral("rows"), QStringLiteral("--db"), server.connection()});
        }
        const Run r = finish(run);
        const double elapsed = double(ran.elapsed()) / 1000.0;
        stopped.reset();
        if (what == QLatin1String("lock"))
            erpdb::execPostgres(*admin, "ROLLBACK");
        QCOMPARE(r.code, 1);
        for (QString part : message) {
            part.replace(QLatin1String("@holder"), QString::number(firstNumber(*admin, "SELECT pg_backend_pid()")));
            QVERIFY2(r.err.contains(part), qPrintable(r.err));
        }
        QVERIFY(r.out.isEmpty());
        // The time said is the time waited: the configured wait at least, the whole run at most.
        static const QRegularExpression said(QStringLiteral("(?:waited|after) ([0-9]+\\.[0-9]) s"));
        const QRegularExpressionMatch m = said.match(r.err);
        QVERIFY2(m.hasMatch(), qPrintable(r.err));
        QVERIFY2(m.captured(1).toDouble() >= 2.9 && m.captured(1).toDouble() <= elapsed + 0.1, qPrintable(r.err));
    }

    // A name that is not UTF-8 names the same file all the way down.
    void fileNamesKeepTheirBytes()
    {
        const Run made = shell(QStringLiteral("\"$EST04\" demo-db \"$(printf 'caf\\351.db')\" --labels 20"));
        QVERIFY2(made.code == 0, qPrintable(made.err));
        // Exactly that name, and no other.
        const Run exists = shell(QStringLiteral("set -- caf*; test $# -eq 1 && test -f \"$(printf 'caf\\351.db')\""));
        QCOMPARE(exists.code, 0);
        const Run records = shell(QStringLiteral("\"$EST04\" rows --db \"$(printf 'caf\\351.db')\""));
        QVERIFY2(records.code == 0, qPrintable(records.err));
        QVERIFY(readCsv(QString::fromUtf8(records.out)).size() > 1);
        QCOMPARE(shell(QStringLiteral("set -- caf*; test $# -eq 1")).code, 0);
    }
};

QTEST_GUILESS_MAIN(TestRowsCommand)
#include "tst_rows_command.moc"
