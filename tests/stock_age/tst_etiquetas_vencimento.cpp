// The label list (first to expire, first out) on a small ERP database, a file and the suite's
// PostgreSQL server when one is set: which labels, in which order, and what each row says.
#include <cmath>
#include <limits>

#include <QtTest>

#include "fixture.h"
#include "platform/db/query.h"
#include "stock_age/etiquetas_vencimento.h"
#include "stock_age/relatorio.h"

using namespace stock_age;
using fixture::Etiqueta;

namespace {

// Stands for "no value" in a label's expiry, production or weight. The cases below expect such a
// label to be left out, sorted last among equals, or shown with weight 0, respectively.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

Etiqueta vence(double dias, int produto = 101, int almoxarifado = 10)
{
    Etiqueta e;
    e.produto = produto;
    e.almoxarifado = almoxarifado;
    e.validade = dias;
    return e;
}

// The position in `etiquetas` is the label's identity in `listadas`, so inserting or reordering a
// label means renumbering the expected list. `filtros` changes a default FiltrosRelatorio, and
// whatever it leaves alone keeps its default.
struct Caso {
    const char* nome;
    std::vector<Etiqueta> etiquetas; // numbered 1, 2, ... as added
    std::function<void(FiltrosRelatorio&)> filtros;
    QList<int> listadas; // the numbers listed, in the list's order
};

// Called once to name the test rows and again by each row to fetch its case by index, so it must
// give the same cases in the same order every time.
std::vector<Caso> casos()
{
    const auto nada = [](FiltrosRelatorio&) {};
    Etiqueta semValidade = vence(NaN);
    Etiqueta cancelada = vence(1);
    // This label and the four after it expire tomorrow, like the plain label listed beside the
    // first two, so only the field changed here can explain a label's absence.
    cancelada.cancelado = 1;
    Etiqueta expedida = vence(1);
    expedida.expedido = 1;
    Etiqueta gLiberada = vence(1);
    gLiberada.tipo = QStringLiteral("G");
    gLiberada.liberadoSaida = 1;
    Etiqueta gRetida = vence(1);
    gRetida.tipo = QStringLiteral("G");
    Etiqueta semTipo = vence(1);
    semTipo.tipo.clear();
    Etiqueta produzidaAntes = vence(2);
    // These three tie with vence(2, 101) on warehouse, product and expiry, leaving production to
    // decide. The expected 10, 3, 8, 9 also relies on the fixture's default production being later
    // than 40 days ago and no later than 10 days ago.
    produzidaAntes.producao = -40;
    Etiqueta produzidaDepois = vence(2);
    produzidaDepois.producao = -10;
    Etiqueta semProducao = vence(2);
    semProducao.producao = NaN;

    return {
        // Dias a Vencer 5: the fifth day's last minute is in, the sixth day's midnight is out;
        // today's midnight is not expired, the minute before it is.
        {"horizon: the last day in, the day after out",
         {vence(5 + 23.9 / 24), vence(6), vence(0), vence(-1.0 / 1440), vence(3)},
         [](FiltrosRelatorio& f) { f.diasVencer = 5; },
         {4, 3, 5, 1}},
        {"horizon 0: today alone",
         {vence(0.5), vence(1), vence(-1)},
         [](FiltrosRelatorio& f) { f.diasVencer = 0; },
         {3, 1}},
        {"expired labels not listed",
         {vence(-3), vence(-0.5), vence(0), vence(2)},
         [](FiltrosRelatorio& f) { f.listarVencidas = false; },
         {3, 4}},
        {"no expiry date, cancelled, shipped: never", {semValidade, cancelada, expedida, vence(1)}, nada, {4}},
        {"type G: held listed, released not; no type not", {gLiberada, gRetida, semTipo}, nada, {2}},
        {"order: warehouse, line code, product as a number, expiry, production, label",
         {vence(1, 104), vence(1, 103), vence(2, 101), vence(1, 101), vence(1, 102), vence(1, 101, 20), vence(1, 101),
          produzidaDepois, semProducao, produzidaAntes},
         nada,
         // warehouse 10: line "10" (product 205 before 1001; production unknown last), line "20",
         // line "3"; then warehouse 20
         {5, 4, 7, 10, 3, 8, 9, 2, 1, 6}},
        {"company",
         {vence(1, 101, 10), vence(1, 101, 30), vence(1, 101, 20)},
         [](FiltrosRelatorio& f) { f.empresa = 123; },
         {2}},
        {"warehouse",
         {vence(1, 101, 10), vence(1, 101, 30), vence(1, 101, 20)},
         [](FiltrosRelatorio& f) { f.almoxarifado = 20; },
         {3}},
        {"line",
         {vence(1, 101), vence(1, 103), vence(1, 105), vence(1, 104)},
         [](FiltrosRelatorio& f) { f.linha = 20; },
         {2}},
        {"product",
         {vence(1, 101), vence(1, 103), vence(1, 102)},
         [](FiltrosRelatorio& f) { f.produto = QStringLiteral("3001"); },
         {2}},
        {"product types: no tendal, no subproduto; unclassified never",
         {vence(1, 101), vence(1, 102), vence(1, 103), vence(1, 104), vence(1, 105)},
         [](FiltrosRelatorio& f) {
             // With default filters the order case lists products 101 and 104, so it is these two
             // switches that remove labels 1 and 4 here. Label 5 is missing for another reason:
             // its product has no type.
             f.tendal = false;
             f.subProduto = false;
         },
         {2, 3}},
    };
}

} // namespace

// Each test adds labels to `db_`, runs the list through run() and compares text. The query is not
// handed the database, so the fixture must be alive before run() is called.
class TestEtiquetasVencimento : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::Database> db_;

    // Runs the list and gives every row as column name -> value text.
    std::vector<QMap<QString, QString>> run(const FiltrosRelatorio& f)
    {
        db::Query q;
        prepararEtiquetas(q);
        // Parameters are bound after the statement is prepared and before it is opened. The line
        // filter is bound through sequencialLinha, not as the code held in the filters.
        vincularParametrosEtiquetas(q, f, sequencialLinha(f.linha));
        q.open();
        std::vector<QMap<QString, QString>> rows;
        for (q.first(); !q.eof(); q.next()) {
            QMap<QString, QString> row;
            for (int i = 0; i < q.fieldCount(); ++i) {
                const db::Field& field = q.field(i);
                // Dates become ISO text to the second, the form data() gives, so the two compare
                // as plain strings. A null date skips the conversion and goes through asString().
                row.insert(field.name(), field.type() == db::FieldType::DateTime && !field.isNull()
                                             ? field.asDateTime().toQDateTime().toString(Qt::ISODate)
                                             : field.asString());
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Counts from the fixture's own today, not the clock, and takes the same conversion as run(),
    // so an expected date cannot differ from a read one by rounding.
    QString data(double dias) const { return db::DateTime{db_->hoje() + dias}.toQDateTime().toString(Qt::ISODate); }

private slots:
    // Qt Test calls this before every data row, so each row starts with no labels and numbering
    // begins at 1 again. The engine is read from the row's tag. A test without data rows has a
    // null tag, which engineOfRow has to accept.
    void init() { db_ = std::make_unique<fixture::Database>(testpg::engineOfRow(QTest::currentDataTag())); }
    // Without this, the assignment in init() would build the next database before destroying the
    // previous one, and two would exist at once.
    void cleanup() { db_.reset(); }

    // The engine's name must stay at the front of the tag, since init() chooses the engine from
    // it. Only the index travels as data, and the test looks the case up again.
    void whichAndInWhichOrder_data()
    {
        QTest::addColumn<int>("index");
        const auto all = casos();
        for (const QString& engine : testpg::engines())
            for (size_t i = 0; i < all.size(); ++i)
                QTest::newRow(qPrintable(engine + QStringLiteral(": ") + QLatin1String(all[i].nome))) << int(i);
    }
    void whichAndInWhichOrder()
    {
        QFETCH(int, index);
        const Caso caso = casos()[size_t(index)];
        for (const Etiqueta& e : caso.etiquetas)
            db_->add(e);
        FiltrosRelatorio f;
        caso.filtros(f);
        QList<int> listadas;
        for (const auto& row : run(f))
            listadas << row.value(QStringLiteral("SEQUENCIAL_ETIQUETA")).toInt();
        // Comparing whole lists checks selection and order together, and a label listed twice
        // fails too.
        QCOMPARE(listadas, caso.listadas);
    }

    // Every column of a row: the warehouse and product as the catalogue names them, the dates as
    // stored with their time, the whole days to expiry from today's midnight (negative when
    // expired), an empty weight as 0 and the situation.
    void rowColumns_data()
    {
        // Qt Test needs a column before rows can be added. The tag alone carries the engine, so
        // the test never fetches this value.
        QTest::addColumn<int>("unused");
        for (const QString& engine : testpg::engines())
            QTest::newRow(qPrintable(engine)) << 0;
    }
    void rowColumns()
    {
        Etiqueta vencida = vence(-1.25, 102, 20); // the day before yesterday at 18:00
        vencida.producao = -30.25;
        vencida.peso = 12.345;
        Etiqueta aVencer = vence(3.5, 103);
        aVencer.peso = NaN;
        // The expired label is added first and becomes number 1, yet is expected second, because
        // warehouse 20 sorts after 10 before expiry is considered.
        db_->add(vencida);
        db_->add(aVencer);

        const auto rows = run(FiltrosRelatorio());
        // A failed QCOMPARE leaves the test, so rows[0] and rows[1] below are reached only when
        // both exist.
        QCOMPARE(int(rows.size()), 2);
        const QStringList colunas = colunasEtiquetas();
        for (const QString& c : colunas)
            QVERIFY2(rows[0].contains(c), qPrintable(c));

        const auto& a = rows[0]; // warehouse 10 first
        QCOMPARE(a.value(QStringLiteral("CODIGO_ALMOXARIFADO")), QStringLiteral("10"));
        QCOMPARE(a.value(QStringLiteral("NOME_ALMOXARIFADO")), QStringLiteral("Camara 10"));
        QCOMPARE(a.value(QStringLiteral("CODIGO_LINHA")), QStringLiteral("20"));
        QCOMPARE(a.value(QStringLiteral("CODIGO_PRODUTO")), QStringLiteral("3001"));
        QCOMPARE(a.value(QStringLiteral("DESCRICAO_PRODUTO")), QStringLiteral("FIGADO"));
        QCOMPARE(a.value(QStringLiteral("SEQUENCIAL_ETIQUETA")), QStringLiteral("2"));
        QCOMPARE(a.value(QStringLiteral("DATA_VALIDADE")), data(3.5));
        QCOMPARE(a.value(QStringLiteral("DIAS_PARA_VENCER")), QStringLiteral("3"));
        QCOMPARE(a.value(QStringLiteral("PESO")), QStringLiteral("0"));
        QCOMPARE(a.value(QStringLiteral("SITUACAO")), QStringLiteral("A VENCER"));

        const auto& v = rows[1];
        QCOMPARE(v.value(QStringLiteral("CODIGO_ALMOXARIFADO")), QStringLiteral("20"));
        QCOMPARE(v.value(QStringLiteral("NOME_ALMOXARIFADO")), QStringLiteral("Camara 20"));
        QCOMPARE(v.value(QStringLiteral("CODIGO_LINHA")), QStringLiteral("10"));
        QCOMPARE(v.value(QStringLiteral("CODIGO_PRODUTO")), QStringLiteral("205"));
        QCOMPARE(v.value(QStringLiteral("DATA_PRODUCAO")), data(-30.25));
        QCOMPARE(v.value(QStringLiteral("DATA_VALIDADE")), data(-1.25));
        // Part days round down, not towards zero: -1.25 gives -2, just as 3.5 gives 3 above.
        // Truncation would give -1 here.
        QCOMPARE(v.value(QStringLiteral("DIAS_PARA_VENCER")), QStringLiteral("-2"));
        QCOMPARE(v.value(QStringLiteral("PESO")), QStringLiteral("12.345"));
        QCOMPARE(v.value(QStringLiteral("SITUACAO")), QStringLiteral("VENCIDA"));
        QCOMPARE(v.value(QStringLiteral("DESCRICAO_LINHA")), QStringLiteral("10- BOVINOS"));
    }

    // The header's echo of the filters, one row whatever the labels.
    void headerWithoutLabels()
    {
        // No label is added, so the row must come from the filters and the catalogue alone.
        // Without data rows, this test runs once, not once per engine.
        FiltrosRelatorio f;
        f.empresa = 123;
        f.almoxarifado = 30;
        f.linha = 3;
        f.diasVencer = 7;
        db::Query q;
        q.setSql(sqlCabecalhoEtiquetas());
        vincularParametrosCabecalho(q, f, sequencialLinha(f.linha));
        q.open();
        QVERIFY(!q.eof());
        QCOMPARE(q.fieldByName(QStringLiteral("P_EMPRESA")).asString(),
                 QStringLiteral("(123) - Frigorifico Cento e Vinte e Tres"));
        QCOMPARE(q.fieldByName(QStringLiteral("P_LINHA")).asString(), QStringLiteral("3- AVES"));
        QCOMPARE(q.fieldByName(QStringLiteral("P_ALMOXARIFADO")).asString(), QStringLiteral("30 - Camara Norte"));
        QCOMPARE(q.fieldByName(QStringLiteral("P_DIAS_VENCER")).asString(), QStringLiteral("A 7 dias de Vencer"));
    }
};

// Needs no display, as it creates no GUI application. The moc include must follow the class
// because Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(TestEtiquetasVencimento)
#include "tst_etiquetas_vencimento.moc"
