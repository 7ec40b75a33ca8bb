// Several desks on one database, on both engines: two desks storing their brackets at the same
// moment leave exactly one desk's six rows, and the stock-age query reads one consistent picture
// of the stock while labels are being shipped.
//
// A desk is this program started again with "--desk SERVER NUMBER": it opens the database as the
// report window does and, line by line on its standard input, prepares ("prep ROUND": reopens the
// brackets and edits all six to values of its own) and stores ("go": GravarDiasFabricacao),
// answering "ready", "ok" or "error MESSAGE" (with " edits-kept" when its grid still holds its
// edits afterwards).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <numeric>
#include <random>
#include <string>
#include <thread>

#include <QProcess>
#include <QTextStream>
#include <QtTest>

#include "fixture.h"
#include "pg_server.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/drivers.h"
#include "platform/db/query.h"
#include "stock_age/dias_fabricacao.h"
#include "stock_age/relatorio.h"

using namespace stock_age;

namespace {

constexpr int kRounds = 200;

// The first day of bracket k (0-based) of a desk's edit in a round: every desk and round has
// bounds no other has, far above the default brackets.
int primeiroDia(int rodada, int mesa, int k)
{
    return 100000 + (rodada * 2 + mesa) * 100 + k * 10;
}

// One line of the standard input, read without reading ahead (the parent waits for the answer).
QString umaLinha()
{
    std::string line;
    if (!std::getline(std::cin, line))
        return {};
    return QString::fromStdString(line).trimmed();
}

int runDesk(const QString& server, int mesa)
{
    auto answer = [&](const QString& text) {
        std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stdout);
        std::fflush(stdout);
    };
    try {
        db::Database database(QStringLiteral("Data_Base"));
        database.setParams({QStringLiteral("SERVER NAME=") + server});
        database.open();
        DiasFabricacao dias([](TipoMensagem, const QString&) {});
        db::Query& q = dias.Q_DiasFabricacao();
        int rodada = 0;
        while (true) {
            const QString command = umaLinha();
            if (command.isEmpty() || command == QLatin1String("quit"))
                return 0;
            try {
                if (command.startsWith(QLatin1String("prep "))) {
                    rodada = command.mid(5).toInt();
                    dias.abrir();
                    for (int k = 0; k < 6; ++k) {
                        if (!q.locate(QStringLiteral("LINHA"), db::Value(k + 1)))
                            throw platform::Error(QStringLiteral("bracket %1 missing").arg(k + 1));
                        q.edit();
                        q.fieldByName(QStringLiteral("VALOR_INICIAL"))
                            .setValue(db::Value(primeiroDia(rodada, mesa, k)));
                        q.fieldByName(QStringLiteral("VALOR_FINAL"))
                            .setValue(db::Value(primeiroDia(rodada, mesa, k) + 9));
                        q.post();
                    }
                    answer(QStringLiteral("ready"));
                } else if (command == QLatin1String("go")) {
                    dias.GravarDiasFabricacao();
                    // The store reopens the data set with one row read; on the embedded engine the
                    // statement still reading holds the file's read lock, which would keep the other
                    // desk from committing while this one waits for its next command.
                    q.fetchAll();
                    answer(QStringLiteral("ok"));
                }
            } catch (const platform::Error& e) {
                // The grid must still hold this desk's edits.
                bool kept = q.active();
                for (int k = 0; kept && k < 6; ++k)
                    kept =
                        q.locate(QStringLiteral("LINHA"), db::Value(k + 1))
                        && q.fieldByName(QStringLiteral("VALOR_INICIAL")).asInteger() == primeiroDia(rodada, mesa, k);
                answer(QStringLiteral("error ") + e.message().simplified()
                       + (kept ? QStringLiteral(" edits-kept") : QString()));
            }
        }
    } catch (const std::exception& e) {
        answer(QStringLiteral("fatal ") + QString::fromLocal8Bit(e.what()).simplified());
        return 1;
    }
}

// The bracket table as "first day" values in bracket order.
std::vector<int> tabela(db::Connection& c)
{
    auto cursor = c.query(QStringLiteral("SELECT VALOR_INICIAL FROM KORVO_VEN.PARAM_REL_IDADE_ESTOQUE "
                                         "ORDER BY NUMERO_COLUNA"),
                          {});
    std::vector<int> values;
    std::vector<db::Value> row;
    while (cursor->next(row))
        values.push_back(int(row.at(0).toInteger()));
    return values;
}

std::vector<int> conjuntoDaMesa(int rodada, int mesa)
{
    std::vector<int> v;
    for (int k = 0; k < 6; ++k)
        v.push_back(primeiroDia(rodada, mesa, k));
    return v;
}

} // namespace

class TestConcurrency : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::Database> db_;

private slots:
    void init() { db_ = std::make_unique<fixture::Database>(testpg::engineOfRow(QTest::currentDataTag())); }
    void cleanup() { db_.reset(); }

    void twoDesksStoreAtOnce_data()
    {
        QTest::addColumn<QString>("engine");
        for (const QString& e : testpg::engines())
            QTest::newRow(qPrintable(e + QStringLiteral(": "))) << e;
    }
    void twoDesksStoreAtOnce()
    {
        // The defaults are there before the desks start: this is about storing.
        {
            DiasFabricacao dias([](TipoMensagem, const QString&) {});
            dias.abrir();
        }
        QProcess desks[2];
        for (int mesa = 0; mesa < 2; ++mesa) {
            desks[mesa].setProgram(QCoreApplication::applicationFilePath());
            desks[mesa].setArguments({QStringLiteral("--desk"), db_->file(), QString::number(mesa)});
            desks[mesa].setProcessChannelMode(QProcess::ForwardedErrorChannel);
            desks[mesa].start();
            QVERIFY(desks[mesa].waitForStarted());
        }
        auto send = [&](int mesa, const QByteArray& line) { desks[mesa].write(line + '\n'); };
        auto receive = [&](int mesa) {
            while (!desks[mesa].canReadLine())
                if (!desks[mesa].waitForReadyRead(60000))
                    return QStringLiteral("<no answer>");
            return QString::fromUtf8(desks[mesa].readLine()).trimmed();
        };
        auto checker = db::openConnection(db_->file());
        int failures = 0;
        for (int rodada = 1; rodada <= kRounds; ++rodada) {
            for (int mesa = 0; mesa < 2; ++mesa)
                send(mesa, "prep " + QByteArray::number(rodada));
            for (int mesa = 0; mesa < 2; ++mesa)
                QCOMPARE(receive(mesa), QStringLiteral("ready"));
            send(0, "go");
            send(1, "go");
            const QString answers[2] = {receive(0), receive(1)};
            const std::vector<int> stored = tabela(*checker);
            bool oneDesk = false;
            for (int mesa = 0; mesa < 2; ++mesa) {
                if (answers[mesa] == QLatin1String("ok")) {
                    oneDesk = oneDesk || stored == conjuntoDaMesa(rodada, mesa);
                } else {
                    // A desk whose store failed is told why and keeps its edits.
                    ++failures;
                    QVERIFY2(answers[mesa].startsWith(QLatin1String("error "))
                                 && answers[mesa].endsWith(QLatin1String(" edits-kept")),
                             qPrintable(answers[mesa]));
                }
            }
            QVERIFY2(answers[0] == QLatin1String("ok") || answers[1] == QLatin1String("ok"),
                     qPrintable(answers[0] + QStringLiteral(" / ") + answers[1]));
            QVERIFY2(oneDesk, qPrintable(QStringLiteral("round %1: %2 rows, not one desk's six (%3 / %4)")
                                             .arg(rodada)
                                             .arg(stored.size())
                                             .arg(answers[0], answers[1])));
        }
        for (QProcess& d : desks) {
            d.write("quit\n");
            QVERIFY(d.waitForFinished(30000));
            QCOMPARE(d.exitCode(), 0);
        }
        qInfo("%d of %d stores failed and were reported", failures, 2 * kRounds);
    }

    void reportReadsOneSnapshotWhileLabelsShip_data() { twoDesksStoreAtOnce_data(); }
    void reportReadsOneSnapshotWhileLabelsShip()
    {
        // Labels of four products with weights that tell every prefix of the shipping order apart.
        constexpr int labels = 1500;
        std::mt19937 random(42);
        std::uniform_int_distribution<int> grams(5000, 30000);
        std::vector<double> weights;
        if (!db_->onServer()) {
            // Readers and a writer at once on the embedded file need its write-ahead log: in the
            // default journal a reader waits for each shipping commit and gives up after the busy
            // timeout ("database is locked").
            db_->raw("PRAGMA journal_mode = WAL");
        }
        db_->database().startTransaction();
        const int produtos[] = {101, 102, 103, 104};
        for (int i = 0; i < labels; ++i) {
            fixture::Etiqueta e;
            e.produto = produtos[i % 4];
            e.producao = -double(i % 90);
            e.peso = grams(random) / 1000.0;
            weights.push_back(e.peso);
            db_->add(e);
        }
        db_->database().commit();
        std::vector<int> order(labels);
        for (int i = 0; i < labels; ++i)
            order[size_t(i)] = i + 1;
        std::shuffle(order.begin(), order.end(), random);
        // Boxes and kilograms left in stock after the first j labels of the order were shipped.
        std::vector<double> left(labels + 1);
        left[0] = std::accumulate(weights.begin(), weights.end(), 0.0);
        for (int j = 0; j < labels; ++j)
            left[size_t(j + 1)] = left[size_t(j)] - weights[size_t(order[size_t(j)] - 1)];

        std::atomic<bool> done{false};
        std::atomic<bool> stop{false};
        QString writerError;
        std::thread writer([&] {
            try {
                auto c = db::openConnection(db_->file());
                for (int n : order)
                    if (!stop)
                        c->execute(
                            QStringLiteral("UPDATE KORVO.ETIQUETA SET EXPEDIDO = 1 WHERE SEQUENCIAL_ETIQUETA = :N"),
                            {{QStringLiteral("N"), db::Value(n)}});
            } catch (const std::exception& e) {
                writerError = QString::fromLocal8Bit(e.what());
            }
            done = true;
        });
        // A failed check returns early: the writer stops and is waited for.
        struct Joiner {
            std::thread& t;
            std::atomic<bool>& stop;
            ~Joiner()
            {
                stop = true;
                if (t.joinable())
                    t.join();
            }
        } joiner{writer, stop};

        FiltrosRelatorio f;
        f.faixas = {{{-100000, 100000}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}};
        int runs = 0;
        QStringList torn;
        while (!done || runs == 0) {
            db::Query q;
            prepararRelatorio(q);
            executarRelatorio(q, f);
            double caixas = 0;
            double peso = 0;
            for (q.first(); !q.eof(); q.next()) {
                caixas += q.fieldByName(QStringLiteral("TOTAL_CAIXAS")).asFloat();
                peso += q.fieldByName(QStringLiteral("TOTAL_PESO")).asFloat();
            }
            const auto shipped = qint64(labels - caixas);
            if (shipped < 0 || shipped > labels || std::fabs(peso - left[size_t(shipped)]) > 1e-6)
                torn << QStringLiteral("%1 boxes, %2 kg").arg(caixas).arg(peso, 0, 'f', 3);
            ++runs;
        }
        stop = true;
        writer.join();
        QVERIFY2(writerError.isEmpty(), qPrintable(writerError));
        QVERIFY2(torn.isEmpty(), qPrintable(torn.join(QStringLiteral("; "))));
        qInfo("%d runs of the report while %d labels shipped", runs, labels);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--desk")
        return runDesk(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    TestConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_concurrency.moc"
