// `est04 rows` on the demo database: the rows as CSV with the window's defaults and with every
// option; bad input fails with a message and leaves the database file as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "erpdb/create_database.h"
#include "erpdb/demo_database.h"
#include "pg_server.h"
#include "platform/db/value.h"
#include "stock_age/csv_rows.h"
#include "stock_age/relatorio.h"
#include "support/file_probes.h"

namespace {

// RFC 4180 records of a CSV text whose lines end in "\n".
std::vector<QStringList> lerCsv(const QString& texto)
{
    std::vector<QStringList> linhas;
    QStringList campos;
    QString campo;
    bool aspas = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (aspas) {
            if (c == QLatin1Char('"') && i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('"')) {
                campo += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                aspas = false;
            } else {
                campo += c;
            }
        } else if (c == QLatin1Char('"')) {
            aspas = true;
        } else if (c == QLatin1Char(',')) {
            campos << campo;
            campo.clear();
        } else if (c == QLatin1Char('\n')) {
            campos << campo;
            campo.clear();
            linhas.push_back(campos);
            campos.clear();
        } else {
            campo += c;
        }
    }
    return linhas;
}

struct Execucao {
    int codigo = -1;
    QByteArray saida;
    QString erro;
};

} // namespace

class TestRowsCommand : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString demo_;

    QString copia(const QString& nome)
    {
        const QString file = dir_.filePath(nome);
        QFile::remove(file);
        if (!QFile::copy(demo_, file))
            return {};
        return file;
    }

    static QString programa() { return qEnvironmentVariable("EST04_BINARY_DIR") + QStringLiteral("/bin/est04"); }

    static Execucao terminar(QProcess& p)
    {
        p.waitForFinished(120000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                QString::fromUtf8(p.readAllStandardError())};
    }

    Execucao est04(const QStringList& args)
    {
        QProcess p;
        p.setProgram(programa());
        p.setArguments(args);
        p.start();
        return terminar(p);
    }

    // Runs a shell command line with $EST04 naming the tool (for arguments that are not UTF-8).
    Execucao shell(const QString& linha)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("EST04"), programa());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir_.path());
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), linha});
        return terminar(p);
    }

private slots:
    void initTestCase()
    {
        demo_ = dir_.filePath(QStringLiteral("demo.db"));
        erpdb::DemoOptions options;
        options.inStock = 600;
        options.shipped = 600;
        erpdb::createDemoDatabase(demo_, QStringLiteral("senha-de-teste"), options);
    }

    void csvFields_data()
    {
        QTest::addColumn<db::Value>("valor");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("campo");
        const int texto = int(db::FieldType::String);
        const int numero = int(db::FieldType::Float);
        QTest::newRow("null") << db::Value() << numero << QString();
        QTest::newRow("whole number") << db::Value(42.0) << numero << QStringLiteral("42");
        QTest::newRow("decimal point") << db::Value(-1234.5) << numero << QStringLiteral("-1234.5");
        QTest::newRow("integer") << db::Value(7) << numero << QStringLiteral("7");
        QTest::newRow("plain text") << db::Value(QStringLiteral("Acém")) << texto << QStringLiteral("Acém");
        QTest::newRow("comma") << db::Value(QStringLiteral("a, b")) << texto << QStringLiteral("\"a, b\"");
        QTest::newRow("quote") << db::Value(QStringLiteral("12\" x")) << texto << QStringLiteral("\"12\"\" x\"");
        QTest::newRow("line break") << db::Value(QStringLiteral("a\nb")) << texto << QStringLiteral("\"a\nb\"");
        QTest::newRow("date-time") << db::Value(db::DateTime{45000.5}) << int(db::FieldType::DateTime)
                                   << QStringLiteral("2023-03-15 12:00:00");
        QTest::newRow("midnight keeps its time") << db::Value(45000.0) << int(db::FieldType::DateTime)
                                                 << QStringLiteral("2023-03-15 00:00:00");
    }
    void csvFields()
    {
        QFETCH(db::Value, valor);
        QFETCH(int, tipo);
        QTEST(stock_age::csvField(valor, db::FieldType(tipo)), "campo");
    }

    void defaultsPrintEveryProduct()
    {
        const QString file = copia(QStringLiteral("padrao.db"));
        const Execucao r = est04({QStringLiteral("rows"), QStringLiteral("--db"), file});
        QVERIFY2(r.codigo == 0, qPrintable(r.erro));
        const auto linhas = lerCsv(QString::fromUtf8(r.saida));
        QVERIFY(linhas.size() > 10);
        QCOMPARE(linhas.front(), stock_age::colunasRelatorio());
        const QRegularExpression data(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
        const QRegularExpression numero(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
        const QStringList colunas = linhas.front();
        for (size_t i = 1; i < linhas.size(); ++i) {
            const QStringList& l = linhas[i];
            QCOMPARE(l.size(), colunas.size());
            QVERIFY(data.match(l[colunas.indexOf(QStringLiteral("P_DATA_ESTOQUE"))]).hasMatch());
            QVERIFY2(numero.match(l[colunas.indexOf(QStringLiteral("TOTAL_PESO"))]).hasMatch(), qPrintable(l.join(u'|')));
            QCOMPARE(l[colunas.indexOf(QStringLiteral("P_EMPRESA"))], QStringLiteral("<Todas>"));
            QCOMPARE(l[colunas.indexOf(QStringLiteral("P_DIAS_VENCER"))], QStringLiteral("A 5 dias de Vencer"));
        }
        // The brackets were seeded as the window does.
        QCOMPARE(firstValue(file, "SELECT COUNT(*) FROM PARAM_REL_IDADE_ESTOQUE"), QStringLiteral("6"));
    }

    void everyOption()
    {
        const QString file = copia(QStringLiteral("opcoes.db"));
        // A line and a company with boxes of tendal in stock.
        const char* estoque = "FROM ETIQUETA E JOIN PRODUTO P ON P.SEQUENCIAL_PRODUTO = E.SEQUENCIAL_PRODUTO"
                              " JOIN LINHA L ON L.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA"
                              " JOIN ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO"
                              " WHERE E.CANCELADO = 0 AND E.EXPEDIDO = 0 AND P.TIPO_CLASSIFICACAO = 'CCO'";
        const QString linha = firstValue(file, (QByteArray("SELECT MIN(L.CODIGO_LINHA) ") + estoque).constData());
        const QString empresa = firstValue(
            file, (QByteArray("SELECT MIN(A.CODIGO_EMPRESA) ") + estoque + " AND L.CODIGO_LINHA = '"
                   + linha.toUtf8() + "'").constData());
        QVERIFY(!linha.isEmpty() && !empresa.isEmpty());
        const Execucao r = est04({QStringLiteral("rows"), QStringLiteral("--db"), file, QStringLiteral("--modo"),
                                  QStringLiteral("validade"), QStringLiteral("--tipos"), QStringLiteral("tendal,miudos"),
                                  QStringLiteral("--sem-vencidas"), QStringLiteral("--empresa"), empresa,
                                  QStringLiteral("--linha"), linha, QStringLiteral("--dias-vencer"),
                                  QStringLiteral("10"), QStringLiteral("--produto"), QStringLiteral("abc"),
                                  QStringLiteral("--almoxarifado=0")});
        QVERIFY2(r.codigo == 0, qPrintable(r.erro));
        const auto linhas = lerCsv(QString::fromUtf8(r.saida));
        QVERIFY(linhas.size() > 1);
        const QStringList colunas = linhas.front();
        for (size_t i = 1; i < linhas.size(); ++i) {
            QCOMPARE(linhas[i][colunas.indexOf(QStringLiteral("CODIGO_LINHA"))], linha);
            QCOMPARE(linhas[i][colunas.indexOf(QStringLiteral("CAIXAS_VENCIDAS"))], QStringLiteral("0"));
            QCOMPARE(linhas[i][colunas.indexOf(QStringLiteral("P_DIAS_VENCER"))], QStringLiteral("A 10 dias de Vencer"));
            QVERIFY(linhas[i][colunas.indexOf(QStringLiteral("P_EMPRESA"))].startsWith(QStringLiteral("(")));
        }
        // No classification at all: the header alone.
        const Execucao vazio = est04({QStringLiteral("rows"), QStringLiteral("--db"), file, QStringLiteral("--tipos"),
                                      QString()});
        QVERIFY2(vazio.codigo == 0, qPrintable(vazio.erro));
        QCOMPARE(lerCsv(QString::fromUtf8(vazio.saida)).size(), size_t(1));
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

        const Execucao local = est04({QStringLiteral("rows"), QStringLiteral("--db"), file});
        const Execucao remoto = est04({QStringLiteral("rows"), QStringLiteral("--db"), server.connection()});
        QVERIFY2(local.codigo == 0, qPrintable(local.erro));
        QVERIFY2(remoto.codigo == 0, qPrintable(remoto.erro));
        const auto a = lerCsv(QString::fromUtf8(local.saida));
        const auto b = lerCsv(QString::fromUtf8(remoto.saida));
        QVERIFY(a.size() > 10);
        QCOMPARE(b.size(), a.size());
        const qsizetype relogio = a.front().indexOf(QStringLiteral("P_DATA_ESTOQUE"));
        for (size_t i = 0; i < a.size(); ++i) {
            QStringList x = a[i];
            QStringList y = b[i];
            if (i > 0) {
                const QDateTime tx = QDateTime::fromString(x.takeAt(relogio), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                const QDateTime ty = QDateTime::fromString(y.takeAt(relogio), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                QVERIFY(tx.isValid() && ty.isValid() && std::abs(tx.secsTo(ty)) < 120);
            }
            QCOMPARE(y, x);
        }
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("mensagem");
        const QString db = QStringLiteral("--db");
        QTest::newRow("company not a number") << QStringList{db, QStringLiteral("@"), QStringLiteral("--empresa"),
                                                             QStringLiteral("abc")}
                                              << QStringLiteral("--empresa");
        QTest::newRow("days with decimals") << QStringList{db, QStringLiteral("@"), QStringLiteral("--dias-vencer"),
                                                           QStringLiteral("1.5")}
                                            << QStringLiteral("--dias-vencer");
        QTest::newRow("unknown mode") << QStringList{db, QStringLiteral("@"), QStringLiteral("--modo"),
                                                     QStringLiteral("semana")}
                                      << QStringLiteral("--modo");
        QTest::newRow("unknown classification") << QStringList{db, QStringLiteral("@"), QStringLiteral("--tipos"),
                                                               QStringLiteral("tendal,bovinos")}
                                                << QStringLiteral("bovinos");
        QTest::newRow("unknown option") << QStringList{db, QStringLiteral("@"), QStringLiteral("--bogus")}
                                        << QStringLiteral("--bogus");
        QTest::newRow("line code that does not exist") << QStringList{db, QStringLiteral("@"), QStringLiteral("--linha"),
                                                                      QStringLiteral("987654")}
                                                       << QStringLiteral("987654");
        QTest::newRow("no database option") << QStringList{QStringLiteral("--empresa"), QStringLiteral("1")}
                                            << QStringLiteral("--db");
        QTest::newRow("missing database") << QStringList{db, QStringLiteral("@missing")} << QStringLiteral("not found");
        QTest::newRow("not a database") << QStringList{db, QStringLiteral("@text")} << QStringLiteral("database");
    }
    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, mensagem);
        const QString file = copia(QStringLiteral("ruim.db"));
        const QString missing = dir_.filePath(QStringLiteral("nao-existe.db"));
        const QString text = dir_.filePath(QStringLiteral("texto.db"));
        {
            QFile t(text);
            QVERIFY(t.open(QIODevice::WriteOnly));
            t.write(QByteArrayLiteral("this is not a database, just some text that is long enough to be read\n")
                        .repeated(20));
        }
        for (QString& a : args) {
            if (a == QLatin1String("@"))
                a = file;
            else if (a == QLatin1String("@missing"))
                a = missing;
            else if (a == QLatin1String("@text"))
                a = text;
        }
        const QByteArray antes = sha256Of(file);
        const QByteArray textoAntes = sha256Of(text);
        const Execucao r = est04(QStringList{QStringLiteral("rows")} + args);
        QVERIFY(r.codigo != 0);
        QVERIFY(r.saida.isEmpty());
        QVERIFY2(r.erro.contains(mensagem), qPrintable(r.erro));
        QCOMPARE(sha256Of(file), antes);
        QCOMPARE(sha256Of(text), textoAntes);
        QVERIFY(!QFile::exists(missing));
        QCOMPARE(firstValue(file, "SELECT COUNT(*) FROM PARAM_REL_IDADE_ESTOQUE"), QStringLiteral("0"));
    }

    // Two desks opening the report on a database whose bracket table is empty: the second waits
    // for the first one's seeding and finds its rows, never seeds them a second time.
    void racingSeedersLeaveSixRows()
    {
        const QString vazio = dir_.filePath(QStringLiteral("corrida-modelo.db"));
        erpdb::createDatabase(vazio, QStringLiteral("senha-de-teste"));
        const int pares = qEnvironmentVariableIntValue("EST04_RACE_PAIRS") > 0
                              ? qEnvironmentVariableIntValue("EST04_RACE_PAIRS") : 50;
        for (int par = 0; par < pares; ++par) {
            const QString file = dir_.filePath(QStringLiteral("corrida.db"));
            QFile::remove(file);
            QVERIFY(QFile::copy(vazio, file));
            const QStringList args{QStringLiteral("rows"), QStringLiteral("--db"), file};
            QProcess a;
            QProcess b;
            a.start(programa(), args);
            b.start(programa(), args);
            const Execucao ra = terminar(a);
            const Execucao rb = terminar(b);
            QVERIFY2(ra.codigo == 0, qPrintable(ra.erro));
            QVERIFY2(rb.codigo == 0, qPrintable(rb.erro));
            QCOMPARE(firstValue(file, "SELECT COUNT(*) FROM PARAM_REL_IDADE_ESTOQUE"), QStringLiteral("6"));
        }
    }

    // A backup or snapshot the user may only read is reported on with the default brackets, and
    // nothing is written to it.
    void readOnlyDatabaseUsesTheDefaultBrackets()
    {
        const QString gravavel = copia(QStringLiteral("gravavel.db"));
        const Execucao esperado = est04({QStringLiteral("rows"), QStringLiteral("--db"), gravavel});
        QVERIFY2(esperado.codigo == 0, qPrintable(esperado.erro));

        const QString file = copia(QStringLiteral("somente-leitura.db"));
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QVERIFY(QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                       | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                       | QFileDevice::ExeOther));
        const QByteArray antes = sha256Of(file);
        QProcess p;
        // The administrator may write any file: the tool then runs as an ordinary user.
        p.setChildProcessModifier([] {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(99);
        });
        p.start(programa(), {QStringLiteral("rows"), QStringLiteral("--db"), file});
        const Execucao r = terminar(p);
        QVERIFY2(r.codigo == 0, qPrintable(r.erro));
        QCOMPARE(r.erro, QString());
        // The same rows as with the default brackets stored (the moment of the run aside).
        const auto semMomento = [](const QByteArray& csv) {
            auto linhas = lerCsv(QString::fromUtf8(csv));
            const qsizetype momento = linhas.front().indexOf(QStringLiteral("P_DATA_ESTOQUE"));
            for (QStringList& l : linhas)
                l.removeAt(momento);
            return linhas;
        };
        QVERIFY(semMomento(r.saida).size() > 10);
        QVERIFY(semMomento(r.saida) == semMomento(esperado.saida));
        QCOMPARE(sha256Of(file), antes);
        QVERIFY(!QFile::exists(file + QStringLiteral("-journal")));
        QCOMPARE(firstValue(file, "SELECT COUNT(*) FROM PARAM_REL_IDADE_ESTOQUE"), QStringLiteral("0"));
    }

    void helpAndAQuietRun()
    {
        for (const QString& opcao : {QStringLiteral("--help"), QStringLiteral("-h"), QStringLiteral("help")}) {
            const Execucao r = est04({opcao});
            QCOMPARE(r.codigo, 0);
            QVERIFY(r.saida.contains("demo-db"));
            QCOMPARE(r.erro, QString());
        }
        // The toolkit has nothing to say on a normal run.
        const Execucao r = est04({QStringLiteral("rows"), QStringLiteral("--db"), copia(QStringLiteral("quieto.db"))});
        QCOMPARE(r.codigo, 0);
        QCOMPARE(r.erro, QString());
    }

    // A name that is not UTF-8 names the same file all the way down.
    void fileNamesKeepTheirBytes()
    {
        const Execucao feito = shell(QStringLiteral("\"$EST04\" demo-db \"$(printf 'caf\\351.db')\" --labels 20"));
        QVERIFY2(feito.codigo == 0, qPrintable(feito.erro));
        // Exactly that name, and no other.
        const Execucao existe = shell(QStringLiteral("set -- caf*; test $# -eq 1 && test -f \"$(printf 'caf\\351.db')\""));
        QCOMPARE(existe.codigo, 0);
        const Execucao linhas = shell(QStringLiteral("\"$EST04\" rows --db \"$(printf 'caf\\351.db')\""));
        QVERIFY2(linhas.codigo == 0, qPrintable(linhas.erro));
        QVERIFY(lerCsv(QString::fromUtf8(linhas.saida)).size() > 1);
        QCOMPARE(shell(QStringLiteral("set -- caf*; test $# -eq 1")).codigo, 0);
    }
};

QTEST_GUILESS_MAIN(TestRowsCommand)
#include "tst_rows_command.moc"
