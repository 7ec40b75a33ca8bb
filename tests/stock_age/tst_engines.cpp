// The same seeded demo on both engines, made at two times of the same day as two desks would:
// the same labels, in stock and shipped, and the stock-age report the same in every row and
// column, in both modes, with and without expired labels and with filters. Runs only with the
// suite's PostgreSQL server (EST04_TEST_POSTGRES).
#include <algorithm>
#include <cmath>

#include <QTemporaryDir>
#include <QtTest>

#include "erpdb/demo_database.h"
#include "pg_server.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "stock_age/etiquetas_vencimento.h"
#include "stock_age/relatorio.h"

using stock_age::FiltrosRelatorio;
using stock_age::TipoRelatorio;

namespace {

// Today at a time of day, local time.
QDateTime hojeAs(int hora, int minuto)
{
    return QDateTime(QDate::currentDate(), QTime(hora, minuto));
}

// The file's demo is made at 09:00, the server's at 18:30.
const QTime kPrimeiro(9, 0);

// A date as whole seconds from the day numbers' origin, whichever form the engine gives it in.
qint64 segundos(const db::Value& v)
{
    const double dias = v.type() == db::Value::Type::DateTime ? v.toDateTime().days : v.toDouble();
    return std::llround(dias * 86400);
}

// A value as text; a number with the 15 significant digits the engines print, so that a sum
// that only comes close to its exact decimal value shows.
QString texto(const db::Value& v)
{
    switch (v.type()) {
    case db::Value::Type::Null: return QStringLiteral("<null>");
    case db::Value::Type::Integer:
    case db::Value::Type::Float: return QString::number(v.toDouble(), 'g', 15);
    case db::Value::Type::DateTime: return QString::number(segundos(v));
    default: return v.toString();
    }
}

// The database open under the alias the statements use, for as long as the object lives.
class Aberto {
public:
    explicit Aberto(const QString& banco) : database_(QStringLiteral("Data_Base"))
    {
        database_.setParams({QStringLiteral("SERVER NAME=") + banco});
        database_.open();
    }

private:
    db::Database database_;
};

struct Etiqueta {
    QStringList colunas; // every column but the two dates
    qint64 producao;
    qint64 validade;
};

std::vector<Etiqueta> etiquetas(const QString& banco)
{
    const Aberto aberto(banco);
    db::Query q;
    q.setSql({QStringLiteral("SELECT SEQUENCIAL_ETIQUETA, SEQUENCIAL_PRODUTO, CODIGO_ALMOXARIFADO, PESO, CANCELADO,"),
              QStringLiteral("       EXPEDIDO, TIPO, LIBERADO_SAIDA, DATA_PRODUCAO, DATA_VALIDADE"),
              QStringLiteral("  FROM KORVO.ETIQUETA ORDER BY SEQUENCIAL_ETIQUETA")});
    q.open();
    std::vector<Etiqueta> todas;
    for (q.first(); !q.eof(); q.next()) {
        Etiqueta e;
        for (int i = 0; i < 8; ++i)
            e.colunas << texto(q.field(i).value());
        e.producao = segundos(q.field(8).value());
        e.validade = segundos(q.field(9).value());
        todas.push_back(e);
    }
    return todas;
}

// The report's rows, every column as text; the stock date by its day only.
std::vector<QStringList> linhas(const QString& banco, const FiltrosRelatorio& filtros)
{
    const Aberto aberto(banco);
    db::Query q;
    stock_age::prepararRelatorio(q);
    stock_age::executarRelatorio(q, filtros);
    std::vector<QStringList> rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList row;
        for (int i = 0; i < q.fieldCount(); ++i) {
            const db::Field& f = q.field(i);
            row << (f.name() == QLatin1String("P_DATA_ESTOQUE") ? f.asDateTime().toQDateTime().date().toString()
                                                                : f.name() + QLatin1Char('=') + texto(f.value()));
        }
        rows.push_back(row);
    }
    return rows;
}

// The label list's rows, every column as text, and apart the numbers of the labels produced today
// (their times of day differ between the two demos, and so may their place among the others).
struct Lista {
    std::vector<QStringList> linhas; // of the labels produced before today, in the list's order
    QList<qint64> deHoje;            // sorted
};

Lista lista(const QString& banco, const FiltrosRelatorio& filtros)
{
    const Aberto aberto(banco);
    db::Query q;
    stock_age::prepararEtiquetas(q);
    stock_age::vincularParametrosEtiquetas(q, filtros, stock_age::sequencialLinha(filtros.linha));
    q.open();
    const qint64 meiaNoite =
        std::llround(db::DateTime::fromQDateTime(QDateTime(QDate::currentDate(), QTime(0, 0))).days * 86400);
    Lista l;
    for (q.first(); !q.eof(); q.next()) {
        if (segundos(q.fieldByName(QStringLiteral("DATA_PRODUCAO")).value()) >= meiaNoite) {
            l.deHoje << q.fieldByName(QStringLiteral("SEQUENCIAL_ETIQUETA")).asInteger();
            continue;
        }
        QStringList row;
        for (int i = 0; i < q.fieldCount(); ++i)
            row << q.field(i).name() + QLatin1Char('=') + texto(q.field(i).value());
        l.linhas.push_back(row);
    }
    std::sort(l.deHoje.begin(), l.deHoje.end());
    return l;
}

} // namespace

class TestEngines : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString arquivo_;
    std::unique_ptr<testpg::ScratchDatabase> servidor_;

private slots:
    void initTestCase()
    {
        if (testpg::server().isEmpty())
            QSKIP("No PostgreSQL server (EST04_TEST_POSTGRES): the engines cannot be compared.");
        if (QTime::currentTime() < QTime(0, 5) || QTime::currentTime() > QTime(23, 55))
            QSKIP("Too close to midnight: the two demos and the runs must fall on one day.");
        erpdb::DemoOptions options;
        options.inStock = 20000;
        options.shipped = 20000;
        options.seed = 7;
        options.now = QDateTime(QDate::currentDate(), kPrimeiro);
        arquivo_ = dir_.filePath(QStringLiteral("demo.db"));
        erpdb::createDemoDatabase(arquivo_, QStringLiteral("senha-de-teste"), options);
        servidor_ = std::make_unique<testpg::ScratchDatabase>(QStringLiteral("senha-de-teste"), false);
        options.now = hojeAs(18, 30);
        erpdb::createDemoPostgres(servidor_->connection(), QStringLiteral("senha-de-teste"), options);
    }
    void cleanupTestCase() { servidor_.reset(); }

    // Label for label the same, but for the time of day of the labels produced today: the file's
    // demo, made at 09:00, could not have them later than that and moved those it drew later.
    void sameLabels()
    {
        const std::vector<Etiqueta> noArquivo = etiquetas(arquivo_);
        const std::vector<Etiqueta> noServidor = etiquetas(servidor_->connection());
        QCOMPARE(noArquivo.size(), size_t(20000 + 20000 + 1000)); // with the cancelled ones
        QCOMPARE(noServidor.size(), noArquivo.size());
        const auto segundo = [](const QDateTime& t) {
            return std::llround(db::DateTime::fromQDateTime(t).days * 86400);
        };
        const qint64 meiaNoite = segundo(QDateTime(QDate::currentDate(), QTime(0, 0)));
        const qint64 primeiro = segundo(QDateTime(QDate::currentDate(), kPrimeiro));
        const qint64 segundoDemo = segundo(hojeAs(18, 30));
        int deHoje = 0;
        for (size_t i = 0; i < noArquivo.size(); ++i) {
            const Etiqueta& a = noArquivo[i];
            const Etiqueta& s = noServidor[i];
            QCOMPARE(a.colunas, s.colunas);
            if (s.producao >= meiaNoite) {
                // Today's on both, each no later than its demo was made; the expiry the same
                // midnight, or as far from the production.
                QVERIFY(a.producao >= meiaNoite && a.producao <= primeiro && s.producao <= segundoDemo);
                QVERIFY(a.validade - a.producao == s.validade - s.producao || a.validade == s.validade);
                deHoje += a.producao != s.producao;
                continue;
            }
            QCOMPARE(a.producao, s.producao);
            QCOMPARE(a.validade, s.validade);
        }
        QVERIFY(deHoje > 0);
    }

    void sameRows_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("listarVencidas");
        QTest::addColumn<double>("empresa");
        QTest::addColumn<double>("linha");
        for (const auto& [modo, tipo] :
             {std::pair{"idade", TipoRelatorio::IdadeEstoque}, std::pair{"validade", TipoRelatorio::ValidadeEstoque}}) {
            for (const bool listar : {true, false}) {
                const QString nome = QStringLiteral("%1, expired %2")
                                         .arg(QLatin1String(modo), QLatin1String(listar ? "listed" : "not listed"));
                QTest::newRow(qPrintable(nome)) << int(tipo) << listar << 0.0 << 0.0;
                QTest::newRow(qPrintable(nome + QStringLiteral(", company 1, line 10")))
                    << int(tipo) << listar << 1.0 << 10.0;
            }
        }
    }
    void sameRows()
    {
        QFETCH(int, tipo);
        QFETCH(bool, listarVencidas);
        FiltrosRelatorio f;
        f.faixas = {{{1, 15}, {16, 25}, {26, 35}, {36, 45}, {46, 65}, {66, 9999}}};
        f.tipo = TipoRelatorio(tipo);
        f.listarVencidas = listarVencidas;
        QFETCH(double, empresa);
        f.empresa = empresa;
        QFETCH(double, linha);
        f.linha = linha;
        const std::vector<QStringList> noArquivo = linhas(arquivo_, f);
        const std::vector<QStringList> noServidor = linhas(servidor_->connection(), f);
        QVERIFY(noArquivo.size() > 10);
        QCOMPARE(noServidor.size(), noArquivo.size());
        for (size_t i = 0; i < noArquivo.size(); ++i)
            QCOMPARE(noServidor[i], noArquivo[i]);
    }

    // The label list: the same labels in the same order with the same columns, expired ones
    // listed or not, at the default horizon and with every label, and filtered.
    void sameList_data()
    {
        QTest::addColumn<bool>("listarVencidas");
        QTest::addColumn<double>("diasVencer");
        QTest::addColumn<double>("empresa");
        QTest::addColumn<double>("linha");
        for (const bool listar : {true, false}) {
            const QString vencidas = QLatin1String(listar ? "expired listed" : "expired not listed");
            QTest::newRow(qPrintable(vencidas + QStringLiteral(", 5 days"))) << listar << 5.0 << 0.0 << 0.0;
            QTest::newRow(qPrintable(vencidas + QStringLiteral(", 9999 days, company 1, line 10")))
                << listar << 9999.0 << 1.0 << 10.0;
        }
        QTest::newRow("every label") << true << 9999.0 << 0.0 << 0.0;
    }
    void sameList()
    {
        QFETCH(bool, listarVencidas);
        QFETCH(double, diasVencer);
        QFETCH(double, empresa);
        QFETCH(double, linha);
        FiltrosRelatorio f;
        f.listarVencidas = listarVencidas;
        f.diasVencer = diasVencer;
        f.empresa = empresa;
        f.linha = linha;
        const Lista noArquivo = lista(arquivo_, f);
        const Lista noServidor = lista(servidor_->connection(), f);
        QVERIFY(noArquivo.linhas.size() > 10);
        QCOMPARE(noServidor.linhas.size(), noArquivo.linhas.size());
        for (size_t i = 0; i < noArquivo.linhas.size(); ++i)
            QCOMPARE(noServidor.linhas[i], noArquivo.linhas[i]);
        QCOMPARE(noServidor.deHoje, noArquivo.deHoje);
    }
};

QTEST_GUILESS_MAIN(TestEngines)
#include "tst_engines.moc"
