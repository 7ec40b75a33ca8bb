// The report and the label list count the same labels as expired and as about to expire: for any
// filters, a product's "Vencidos" and "A N dias de Vencer" boxes and kilograms in the report equal
// its VENCIDA and A VENCER labels in the list, box for box, on a seeded demo and on labels that
// expire at every time of the days around the horizon, on both engines.
#include <cmath>
#include <map>
#include <tuple>

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "erpdb/demo_database.h"
#include "fixture.h"
#include "pg_server.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "stock_age/colunas_faixas.h"
#include "stock_age/etiquetas_vencimento.h"
#include "stock_age/relatorio.h"

using stock_age::FiltrosRelatorio;
using stock_age::TipoRelatorio;

namespace {

// A product's expired and about-to-expire boxes and grams.
struct Vencimentos {
    qint64 caixasVencidas = 0;
    qint64 gramasVencidas = 0;
    qint64 caixasAVencer = 0;
    qint64 gramasAVencer = 0;
    bool operator==(const Vencimentos&) const = default;
    bool vazio() const { return *this == Vencimentos(); }
};
using PorProduto = std::map<QString, Vencimentos>;

qint64 gramas(double quilos)
{
    return std::llround(quilos * 1000);
}

QString texto(const PorProduto& p)
{
    QString t;
    for (const auto& [produto, v] : p)
        t += QStringLiteral("%1: %2 cx %3 g vencidas, %4 cx %5 g a vencer\n")
                 .arg(produto)
                 .arg(v.caixasVencidas)
                 .arg(v.gramasVencidas)
                 .arg(v.caixasAVencer)
                 .arg(v.gramasAVencer);
    return t;
}

// The report's columns per product, products with neither left out.
PorProduto doRelatorio(const FiltrosRelatorio& f)
{
    db::Query q;
    stock_age::prepararRelatorio(q);
    stock_age::executarRelatorio(q, f);
    PorProduto p;
    for (q.first(); !q.eof(); q.next()) {
        const auto campo = [&q](const char* nome) { return q.fieldByName(QLatin1String(nome)).asFloat(); };
        const Vencimentos v{qint64(campo("CAIXAS_VENCIDAS")), gramas(campo("PESO_VENCIDAS")),
                            qint64(campo("CAIXAS_A_VENCER")), gramas(campo("PESO_A_VENCER"))};
        if (!v.vazio())
            p[q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString()] = v;
    }
    return p;
}

// The list's labels summed per product and situation.
PorProduto daLista(const FiltrosRelatorio& f)
{
    db::Query q;
    stock_age::prepararEtiquetas(q);
    stock_age::vincularParametrosEtiquetas(q, f, stock_age::sequencialLinha(f.linha));
    q.open();
    PorProduto p;
    for (q.first(); !q.eof(); q.next()) {
        Vencimentos& v = p[q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString()];
        const qint64 g = gramas(q.fieldByName(QStringLiteral("PESO")).asFloat());
        if (q.fieldByName(QStringLiteral("SITUACAO")).asString() == QLatin1String(stock_age::kSituacaoVencida)) {
            ++v.caixasVencidas;
            v.gramasVencidas += g;
        } else {
            ++v.caixasAVencer;
            v.gramasAVencer += g;
        }
    }
    return p;
}

qint64 caixasAVencer(const PorProduto& p)
{
    qint64 n = 0;
    for (const auto& [produto, v] : p)
        n += v.caixasAVencer;
    return n;
}

// The report's figures of each product: each bracket's boxes and grams under its box column's
// name, VENCIDAS, A_VENCER and TOTAL.
struct Figura {
    qint64 caixas = 0;
    qint64 gramas = 0;
    bool operator==(const Figura&) const = default;
};

std::map<QString, std::map<QString, Figura>> figurasDoRelatorio(const FiltrosRelatorio& f)
{
    db::Query q;
    stock_age::prepararRelatorio(q);
    stock_age::executarRelatorio(q, f);
    std::map<QString, std::map<QString, Figura>> figuras;
    for (q.first(); !q.eof(); q.next()) {
        const auto campo = [&q](const QString& nome) { return q.fieldByName(nome).asFloat(); };
        std::map<QString, Figura>& p = figuras[q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString()];
        for (int k = 1; k <= 6; ++k)
            p[stock_age::colunaCaixasFaixa(k)] = {qint64(campo(stock_age::colunaCaixasFaixa(k))),
                                                  gramas(campo(stock_age::colunaPesoFaixa(k)))};
        p[QStringLiteral("VENCIDAS")] = {qint64(campo(QStringLiteral("CAIXAS_VENCIDAS"))),
                                         gramas(campo(QStringLiteral("PESO_VENCIDAS")))};
        p[QStringLiteral("A_VENCER")] = {qint64(campo(QStringLiteral("CAIXAS_A_VENCER"))),
                                         gramas(campo(QStringLiteral("PESO_A_VENCER")))};
        p[QStringLiteral("TOTAL")] = {qint64(campo(QStringLiteral("TOTAL_CAIXAS"))),
                                      gramas(campo(QStringLiteral("TOTAL_PESO")))};
    }
    return figuras;
}

// The option sets: the horizon, the expired labels, the mode and each filter.
struct Opcoes {
    const char* nome;
    std::function<void(FiltrosRelatorio&)> aplicar;
};

std::vector<Opcoes> opcoes()
{
    return {
        {"defaults (5 days)", [](FiltrosRelatorio&) {}},
        {"horizon 0", [](FiltrosRelatorio& f) { f.diasVencer = 0; }},
        {"horizon 1", [](FiltrosRelatorio& f) { f.diasVencer = 1; }},
        {"horizon 30", [](FiltrosRelatorio& f) { f.diasVencer = 30; }},
        {"horizon 9999", [](FiltrosRelatorio& f) { f.diasVencer = 9999; }},
        {"expired not listed", [](FiltrosRelatorio& f) { f.listarVencidas = false; }},
        {"validity mode, expired not listed",
         [](FiltrosRelatorio& f) {
             f.tipo = TipoRelatorio::ValidadeEstoque;
             f.listarVencidas = false;
         }},
        {"validity mode, 10 days",
         [](FiltrosRelatorio& f) {
             f.tipo = TipoRelatorio::ValidadeEstoque;
             f.diasVencer = 10;
         }},
        {"company 1", [](FiltrosRelatorio& f) { f.empresa = 1; }},
        {"warehouse 2", [](FiltrosRelatorio& f) { f.almoxarifado = 2; }},
        {"line 10", [](FiltrosRelatorio& f) { f.linha = 10; }},
        {"tendal and miudos only",
         [](FiltrosRelatorio& f) {
             f.desossa = false;
             f.subProduto = false;
         }},
    };
}

std::array<TValoresDiasFabricacao, 6> faixasPadrao()
{
    return {{{1, 15}, {16, 25}, {26, 35}, {36, 45}, {46, 65}, {66, 9999}}};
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

} // namespace

class TestRegrasEtiquetas : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString arquivo_;
    std::unique_ptr<testpg::ScratchDatabase> servidor_;

    QString demo(const QString& engine) const
    {
        return engine == QLatin1String("postgresql") ? servidor_->connection() : arquivo_;
    }

    static void comparar(const FiltrosRelatorio& f, qint64 minimoAVencer)
    {
        const PorProduto relatorio = doRelatorio(f);
        const PorProduto lista = daLista(f);
        QVERIFY2(relatorio == lista,
                 qPrintable(QStringLiteral("report:\n%1list:\n%2").arg(texto(relatorio), texto(lista))));
        QVERIFY(caixasAVencer(lista) >= minimoAVencer);
    }

private slots:
    void initTestCase()
    {
        if (QTime::currentTime() < QTime(0, 5) || QTime::currentTime() > QTime(23, 55))
            QSKIP("Too close to midnight: the demo and the runs must fall on one day.");
        erpdb::DemoOptions options;
        options.inStock = 4000;
        options.shipped = 500;
        options.seed = 35;
        arquivo_ = dir_.filePath(QStringLiteral("demo.db"));
        erpdb::createDemoDatabase(arquivo_, QStringLiteral("senha-de-teste"), options);
        if (!testpg::server().isEmpty()) {
            servidor_ = std::make_unique<testpg::ScratchDatabase>(QStringLiteral("senha-de-teste"), false);
            erpdb::createDemoPostgres(servidor_->connection(), QStringLiteral("senha-de-teste"), options);
        }
    }
    void cleanupTestCase() { servidor_.reset(); }

    // The labels behind each figure of each product's row: a bracket's boxes and kilograms in
    // either mode, "Vencidos", "A N dias de Vencer", with and without the expired labels, are the
    // labels the list selects for it; the brackets' labels are distinct and make up the total.
    void labelsBehindEveryCell_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("listarVencidas");
        for (const QString& engine : testpg::engines())
            for (const auto& [modo, tipo] : {std::pair{"idade", TipoRelatorio::IdadeEstoque},
                                             std::pair{"validade", TipoRelatorio::ValidadeEstoque}})
                for (const bool listar : {true, false})
                    QTest::newRow(qPrintable(
                        QStringLiteral("%1: %2, expired %3")
                            .arg(engine, QLatin1String(modo), QLatin1String(listar ? "listed" : "not listed"))))
                        << int(tipo) << listar;
    }
    void labelsBehindEveryCell()
    {
        QFETCH(int, tipo);
        QFETCH(bool, listarVencidas);
        const Aberto aberto(demo(testpg::engineOfRow(QTest::currentDataTag())));
        FiltrosRelatorio f;
        // Overlapping brackets and one that leaves days out: a label is counted in the first that
        // holds it, and some in none.
        f.faixas = {{{1, 15}, {10, 30}, {31, 40}, {45, 60}, {61, 90}, {91, 9999}}};
        f.tipo = TipoRelatorio(tipo);
        f.listarVencidas = listarVencidas;
        const std::map<QString, std::map<QString, Figura>> relatorio = figurasDoRelatorio(f);
        QVERIFY(relatorio.size() > 10);

        std::map<QString, std::map<QString, Figura>> lista;
        std::map<QString, QSet<qint64>> naFaixa; // per product, the labels of its brackets
        const auto listar = [&](const QString& coluna, const std::function<void(FiltrosRelatorio&)>& selecionar,
                                bool faixa) {
            FiltrosRelatorio s = f;
            selecionar(s);
            db::Query q;
            stock_age::executarEtiquetas(q, s);
            for (q.first(); !q.eof(); q.next()) {
                const QString produto = q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString();
                Figura& figura = lista[produto][coluna];
                ++figura.caixas;
                figura.gramas += gramas(q.fieldByName(QStringLiteral("PESO")).asFloat());
                if (faixa) {
                    const qint64 etiqueta = q.fieldByName(QStringLiteral("SEQUENCIAL_ETIQUETA")).asInteger();
                    QVERIFY2(!naFaixa[produto].contains(etiqueta), "a label in two brackets");
                    naFaixa[produto].insert(etiqueta);
                }
            }
        };
        for (int k = 1; k <= 6; ++k)
            listar(
                stock_age::colunaCaixasFaixa(k),
                [k](FiltrosRelatorio& s) {
                    s.selecao = stock_age::SelecaoEtiquetas::Faixa;
                    s.faixa = k;
                },
                true);
        listar(
            QStringLiteral("VENCIDAS"), [](FiltrosRelatorio& s) { s.selecao = stock_age::SelecaoEtiquetas::Vencidas; },
            false);
        listar(
            QStringLiteral("A_VENCER"), [](FiltrosRelatorio& s) { s.selecao = stock_age::SelecaoEtiquetas::AVencer; },
            false);

        for (const auto& [produto, figuras] : relatorio) {
            qint64 total = 0;
            for (const auto& [coluna, figura] : figuras) {
                if (coluna == QLatin1String("TOTAL")) {
                    total = figura.caixas;
                    continue;
                }
                const Figura listada = lista[produto][coluna];
                QVERIFY2(listada == figura, qPrintable(QStringLiteral("%1 %2: report %3 cx %4 g, list %5 cx %6 g")
                                                           .arg(produto, coluna)
                                                           .arg(figura.caixas)
                                                           .arg(figura.gramas)
                                                           .arg(listada.caixas)
                                                           .arg(listada.gramas)));
            }
            QCOMPARE(qint64(naFaixa[produto].size()), total);
        }
        // No label listed for a product the report has no row for.
        for (const auto& [produto, figuras] : lista)
            QVERIFY2(relatorio.count(produto), qPrintable(produto));
    }

    // On the demo's stock, for every option set.
    void sameLabelsOnTheDemo_data()
    {
        QTest::addColumn<int>("opcao");
        const auto todas = opcoes();
        for (const QString& engine : testpg::engines())
            for (size_t i = 0; i < todas.size(); ++i)
                QTest::newRow(qPrintable(engine + QStringLiteral(": ") + QLatin1String(todas[i].nome))) << int(i);
    }
    void sameLabelsOnTheDemo()
    {
        QFETCH(int, opcao);
        const Aberto aberto(demo(testpg::engineOfRow(QTest::currentDataTag())));
        FiltrosRelatorio f;
        f.faixas = faixasPadrao();
        opcoes()[size_t(opcao)].aplicar(f);
        comparar(f, 1);
    }

    // Labels that expire at midnight, in the morning and late in the evening of each day from
    // yesterday to the day after the horizon: each day's boxes are on the same side of the
    // horizon in the report and in the list.
    void sameLabelsAtEveryTimeOfDay_data()
    {
        QTest::addColumn<double>("diasVencer");
        QTest::addColumn<bool>("listarVencidas");
        for (const QString& engine : testpg::engines())
            for (const double dias : {0.0, 1.0, 5.0})
                for (const bool listar : {true, false})
                    QTest::newRow(qPrintable(QStringLiteral("%1: %2 days, expired %3")
                                                 .arg(engine)
                                                 .arg(dias)
                                                 .arg(QLatin1String(listar ? "listed" : "not listed"))))
                        << dias << listar;
    }
    void sameLabelsAtEveryTimeOfDay()
    {
        QFETCH(double, diasVencer);
        QFETCH(bool, listarVencidas);
        fixture::Database banco(testpg::engineOfRow(QTest::currentDataTag()));
        int produto = 0;
        for (int dia = -1; dia <= int(diasVencer) + 1; ++dia) {
            for (const double hora : {0.0, 10.0, 23.5}) {
                fixture::Etiqueta e;
                e.produto = 101 + (produto++ % 4);
                e.validade = dia + hora / 24;
                e.peso = 1 + dia + hora / 100; // kilograms to the gram, as a scale weighs them
                banco.add(e);
            }
        }
        FiltrosRelatorio f;
        f.faixas = faixasPadrao();
        f.diasVencer = diasVencer;
        f.listarVencidas = listarVencidas;
        // Every time of the horizon's days: today's three boxes and three for each day after.
        comparar(f, 3 * (qint64(diasVencer) + 1));
    }
};

QTEST_GUILESS_MAIN(TestRegrasEtiquetas)
#include "tst_regras_etiquetas.moc"
