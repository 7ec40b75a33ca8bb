// Q_Relatorio on a small ERP database (a file, and the suite's PostgreSQL server when one is set):
// both modes, every filter, the bracket assignment, the
// expired and about-to-expire sums, the totals and the averages, the header texts and the order.
#include <cmath>
#include <limits>

#include <QtTest>

#include "fixture.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "stock_age/relatorio.h"

using namespace stock_age;
using fixture::Etiqueta;

namespace {

// As a weight it stands for an empty one, which the report counts as 0. As an expiry it leaves a
// label that does not count as expired.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Both bounds belong to the bracket: day 15 counts in the first and day 16 in the second. Day 0
// lies below the first bracket and anything past 9999 days above the last, so such labels reach no
// bracket unless a case changes the bounds.
std::array<TValoresDiasFabricacao, 6> faixasPadrao()
{
    return {{{1, 15}, {16, 25}, {26, 35}, {36, 45}, {46, 65}, {66, 9999}}};
}

// Fills in the brackets and leaves the other filters at their defaults. The cases rely on those
// defaults: with nothing changed they expect mode idade, expired labels listed and no restriction
// by company, warehouse, line, product or classification.
FiltrosRelatorio padrao()
{
    FiltrosRelatorio f;
    f.faixas = faixasPadrao();
    return f;
}

// The age is stored as a negative offset in days from today, so produzida(15) was made 15 days ago
// and produzida(-0.4) today at 09:36. The product is the internal number, not the code in the
// report: 101 shows as 1001, 102 as 205, 103 as 3001 and 104 as 4001.
Etiqueta produzida(double dias, double peso = 10, int produto = 101)
{
    Etiqueta e;
    e.produto = produto;
    e.producao = -dias;
    e.peso = peso;
    return e;
}

// Here the sign is not turned: a positive offset expires in the future, a negative one has
// expired. The fraction is the time of day, so 0.5 is noon today. The production date keeps the
// default of Etiqueta, which the expectations in mode validade do not depend on.
Etiqueta vence(double dias, double peso = 10, int produto = 101)
{
    Etiqueta e;
    e.produto = produto;
    e.validade = dias;
    e.peso = peso;
    return e;
}

// Expected columns of one product row (by CODIGO_PRODUTO); a column left out is not checked.
struct Linha {
    // The code as the report prints it, such as 1001, compared as text and in order before the
    // columns are looked at.
    QString produto;
    // The type of the expected value picks the comparison in cases(): a QString is compared as
    // text, anything else as a number.
    QVariantMap colunas;
};

// One run of the report: the labels to store, the filters to run with and the rows to expect. An
// empty linhas means that the report must give no row at all.
struct Caso {
    const char* nome;
    std::vector<Etiqueta> etiquetas;
    FiltrosRelatorio filtros;
    std::vector<Linha> linhas; // every row, in the query's order
};

// Values go to the bracket columns by position. A shorter list leaves the later brackets
// unchecked, so faixas({2}, {5}) looks at the first bracket alone; a list may not hold more than
// six values, the length of the name arrays.
QVariantMap faixas(std::initializer_list<double> caixas, std::initializer_list<double> pesos)
{
    static const char* const cx[] = {"CAIXAS_01A15", "CAIXAS_16A25", "CAIXAS_26A35",
                                     "CAIXAS_36A45", "CAIXAS_46A65", "CAIXAS_66A"};
    static const char* const kg[] = {"PESO_01A15", "PESO_16A25", "PESO_26A35", "PESO_36A45", "PESO_46A65", "PESO_66A"};
    QVariantMap m;
    int i = 0;
    for (double c : caixas)
        m.insert(QString::fromLatin1(cx[i++]), c);
    // Both loops use the same counter, so it has to start again for the weight columns.
    i = 0;
    for (double p : pesos)
        m.insert(QString::fromLatin1(kg[i++]), p);
    return m;
}

// Joins two sets of expected columns. The left one is taken by value, so the caller's map stays as
// it was; on a name found in both, the value on the right wins.
QVariantMap operator+(QVariantMap a, const QVariantMap& b)
{
    a.insert(b);
    return a;
}

QVariantMap cols(std::initializer_list<std::pair<const char*, QVariant>> list)
{
    QVariantMap m;
    for (const auto& [k, v] : list)
        m.insert(QString::fromLatin1(k), v);
    return m;
}

// Builds the whole table anew on each call. cases_data() and cases() both call it and share
// nothing but an index, so the list must come out in the same order and length each time. Where a
// case needs other filters, they are set through c.back() right after its push_back, before
// another case is added.
std::vector<Caso> casos()
{
    std::vector<Caso> c;
    // Copied into the cases that name it, so a later change through c.back().filtros touches that
    // case alone.
    FiltrosRelatorio f = padrao();

    // Ages 0 (today) to 70 over the default brackets; today's labels are in no bracket and no
    // total, but they count as expired and as about to expire.
    {
        // Age 0 is below the first bracket's lower bound of 1. The weights 7 and 3 occur in no
        // other label of this case, so they show which label reached the expired and the
        // about-to-expire sums.
        Etiqueta vencidaHoje = produzida(0, 7);
        vencidaHoje.validade = -1;
        Etiqueta aVencerHoje = produzida(0, 3);
        aVencerHoje.validade = 2;
        // The ages hit both ends of the first bracket and the start of the second. The weighted
        // days are 10 x 152 + 12.5 x 70 = 2395, to which today's labels add 0; divided by the 72.5
        // in the brackets this gives 33.03.
        c.push_back({"idade: brackets, totals, today's labels",
                     {produzida(1), produzida(15), produzida(16), produzida(30), produzida(40), produzida(50),
                      produzida(70, 12.5), vencidaHoje, aVencerHoje},
                     f,
                     {{QStringLiteral("1001"),
                       faixas({2, 1, 1, 1, 1, 1}, {20, 10, 10, 10, 10, 12.5})
                           + cols({{"TOTAL_CAIXAS", 7},
                                   {"TOTAL_PESO", 72.5},
                                   {"CAIXAS_VENCIDAS", 1},
                                   {"PESO_VENCIDAS", 7},
                                   {"CAIXAS_A_VENCER", 1},
                                   {"PESO_A_VENCER", 3},
                                   {"PESO_DIAS_PRODUCAO", 10 * (1 + 15 + 16 + 30 + 40 + 50) + 12.5 * 70},
                                   {"MEDIA_DIAS", 33.03}})}}});
    }
    // Mode V counts the days to expiry: expired labels have negative counts and fall outside the
    // brackets; listed, they are shown apart and not subtracted.
    {
        // The day count drops the time of day: 0.5 becomes day 0, which is in no bracket and adds
        // nothing to the weighted days, yet the label is about to expire.
        c.push_back({"validade: days to expiry, expired listed",
                     {vence(0.5), vence(5), vence(20), vence(100, 4), vence(-3, 6)},
                     f,
                     {}});
        c.back().filtros.tipo = TipoRelatorio::ValidadeEstoque;
        // The window takes in its last day, so the labels at 0.5 and at 5 days are about to
        // expire: 2 boxes, 20 in weight.
        c.back().filtros.diasVencer = 5;
        // The total weight is 10 + 10 + 4 = 24. The expired label adds -3 x 6 = -18 to the
        // weighted days without being in that total: 632 / 24 = 26.33.
        c.back().linhas = {{QStringLiteral("1001"), faixas({1, 1, 0, 0, 0, 1}, {10, 10, 0, 0, 0, 4})
                                                        + cols({{"TOTAL_CAIXAS", 3},
                                                                {"TOTAL_PESO", 24},
                                                                {"CAIXAS_VENCIDAS", 1},
                                                                {"PESO_VENCIDAS", 6},
                                                                {"CAIXAS_A_VENCER", 2},
                                                                {"PESO_A_VENCER", 20},
                                                                {"PESO_DIAS_PRODUCAO", 0 + 50 + 200 + 400 - 18},
                                                                {"MEDIA_DIAS", 26.33}})}};
    }
    // Mode V, expired labels not listed: they are outside every bracket (their day counts are
    // negative), so they are in no bracket and not in the total, which is the sum of the
    // bracket columns; the averages still weigh every label's days over that total.
    {
        c.push_back({"validade: expired not listed, total of the brackets",
                     {vence(5, 10), vence(-3, 8), vence(-10, 7)},
                     f,
                     {}});
        c.back().filtros.tipo = TipoRelatorio::ValidadeEstoque;
        c.back().filtros.listarVencidas = false;
        // The weighted days are 50 - 24 - 70 = -44 over a total weight of 10, so the average is
        // -4.4. With a single product the averages of the line and of the whole report must be the
        // same number.
        c.back().linhas = {{QStringLiteral("1001"), faixas({1, 0}, {10, 0})
                                                        + cols({{"TOTAL_CAIXAS", 1},
                                                                {"TOTAL_PESO", 10},
                                                                {"CAIXAS_VENCIDAS", 0},
                                                                {"PESO_VENCIDAS", 0},
                                                                {"PESO_DIAS_PRODUCAO", 50 - 24 - 70},
                                                                {"MEDIA_DIAS", -4.4},
                                                                {"MEDIA_DIAS_LINHA", -4.4},
                                                                {"MEDIA_DIAS_GERAL", -4.4}})}};
    }
    // Mode I: an expired label counts in its bracket and apart when listed ...
    {
        // Expired yesterday but 20 days old, so by age it belongs in the second bracket. The same
        // label serves both cases below, which differ in listarVencidas alone.
        Etiqueta vencida = produzida(20, 4);
        vencida.validade = -1;
        c.push_back(
            {"idade: expired listed",
             {vencida, produzida(20, 6)},
             f,
             {{QStringLiteral("1001"),
               faixas({0, 2}, {0, 10})
                   + cols({{"TOTAL_CAIXAS", 2}, {"TOTAL_PESO", 10}, {"CAIXAS_VENCIDAS", 1}, {"PESO_VENCIDAS", 4}})}}});
        // ... and is taken out of bracket and totals when not.
        c.push_back({"idade: expired not listed",
                     {vencida, produzida(20, 6)},
                     f,
                     {{QStringLiteral("1001"), faixas({0, 1}, {0, 6})
                                                   + cols({{"TOTAL_CAIXAS", 1},
                                                           {"TOTAL_PESO", 6},
                                                           {"CAIXAS_VENCIDAS", 0},
                                                           {"PESO_VENCIDAS", 0},
                                                           {"PESO_DIAS_PRODUCAO", 200},
                                                           {"MEDIA_DIAS", 33.33}})}}});
        // The weighted days still take in the expired label, 20 x (4 + 6) = 200, while the total
        // weight falls to 6. The average is therefore 200 / 6 = 33.33, more than the 20 days of
        // either label.
        c.back().filtros.listarVencidas = false;
    }
    // Expiry today at midnight, during the day, and yesterday late.
    {
        // The weights are powers of two, so a sum tells which labels are in it. In order they
        // expire today at midnight, today at 08:00, yesterday at 23:59, tomorrow at midnight and
        // tomorrow at 00:01.
        const std::vector<Etiqueta> limite = {vence(0, 1), vence(8.0 / 24, 2), vence(-1.0 / 1440, 4), vence(1, 8),
                                              vence(1 + 1.0 / 1440, 16)};
        // A weight of 3 is 1 + 2, both of today's labels, so expiry at today's midnight is not yet
        // expired. The 4 is the label of yesterday 23:59, one minute on the other side.
        c.push_back({"about to expire: DIAS_VENCER 0 takes the whole of today",
                     limite,
                     f,
                     {{QStringLiteral("1001"), cols({{"CAIXAS_A_VENCER", 2},
                                                     {"PESO_A_VENCER", 3},
                                                     {"CAIXAS_VENCIDAS", 1},
                                                     {"PESO_VENCIDAS", 4},
                                                     {"P_DIAS_VENCER", QStringLiteral("A 0 dias de Vencer")}})}}});
        // Zero is a real window of one day here, not a switch that turns the sum off, and the
        // header text prints it as it is.
        c.back().filtros.diasVencer = 0;
        // A weight of 27 is 1 + 2 + 8 + 16. The label at 00:01 tomorrow belongs to it because the
        // window ends with the day and not at its midnight.
        c.push_back({"about to expire: DIAS_VENCER 1 takes the whole of today and tomorrow",
                     limite,
                     f,
                     {{QStringLiteral("1001"), cols({{"CAIXAS_A_VENCER", 4},
                                                     {"PESO_A_VENCER", 27},
                                                     {"CAIXAS_VENCIDAS", 1},
                                                     {"P_DIAS_VENCER", QStringLiteral("A 1 dias de Vencer")}})}}});
        c.back().filtros.diasVencer = 1;
    }
    // Overlapping brackets: the lower bracket number wins.
    {
        // Days 12 and 15 fit both changed brackets, 1 to 30 and 10 to 20. Counting a label in both
        // would make the total 4 instead of 2.
        c.push_back({"overlapping brackets",
                     {produzida(15), produzida(12)},
                     f,
                     {{QStringLiteral("1001"), faixas({2, 0}, {20, 0}) + cols({{"TOTAL_CAIXAS", 2}})}}});
        c.back().filtros.faixas[0] = {1, 30};
        c.back().filtros.faixas[1] = {10, 20};
    }
    // Bounds that are not whole days: the day count, a whole number, is in the bracket when it
    // lies between them, so the first day rounds up and the last one down, in both modes.
    {
        c.push_back({"idade: bounds between whole days",
                     {produzida(1), produzida(2), produzida(15), produzida(16)},
                     f,
                     {{QStringLiteral("1001"), faixas({2, 1}, {20, 10}) + cols({{"TOTAL_CAIXAS", 3}})}}});
        // With 1.5 to 15.5 the first bracket holds days 2 to 15. Day 1 drops out of brackets and
        // total, and day 16 goes to the unchanged second bracket, hence 3 boxes from 4 labels.
        c.back().filtros.faixas[0] = {1.5, 15.5};
        // The same day counts as in the case before, 1, 2, 15 and 16, now reached from expiry
        // times at 06:00, so the same columns are expected.
        c.push_back({"validade: bounds between whole days",
                     {vence(1.25), vence(2.25), vence(15.25), vence(16.25)},
                     f,
                     {{QStringLiteral("1001"), faixas({2, 1}, {20, 10}) + cols({{"TOTAL_CAIXAS", 3}})}}});
        c.back().filtros.faixas[0] = {1.5, 15.5};
        c.back().filtros.tipo = TipoRelatorio::ValidadeEstoque;
    }
    // A bracket without a row binds 0 to 0 and collects the labels of day 0.
    {
        // The labels at 0 and -0.4 were both made today and have age 0. The last bracket takes
        // them, and they enter the total as well, unlike today's labels under the default
        // brackets.
        c.push_back({"missing bracket collects day 0",
                     {produzida(0), produzida(-0.4), produzida(1)},
                     f,
                     {{QStringLiteral("1001"),
                       faixas({1, 0, 0, 0, 0, 2}, {10, 0, 0, 0, 0, 20}) + cols({{"TOTAL_CAIXAS", 3}})}}});
        c.back().filtros.faixas[5] = {0, 0};
    }
    // Weights: an empty weight counts 0; a product whose labels lie outside every bracket still
    // gives a row with zero totals and average.
    {
        // The label without weight still counts as a box: 2 boxes, weight 5, weighted days 3 x 5 =
        // 15, average 3. For product 205 the total weight is 0, and the average must come out as
        // 0, neither null nor a division error.
        c.push_back(
            {"empty weight and labels outside the brackets",
             {produzida(3, NaN), produzida(3, 5), produzida(0, 9, 102)},
             f,
             {{QStringLiteral("205"),
               faixas({0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0})
                   + cols({{"TOTAL_CAIXAS", 0}, {"TOTAL_PESO", 0}, {"MEDIA_DIAS", 0}, {"PESO_DIAS_PRODUCAO", 0}})},
              {QStringLiteral("1001"),
               faixas({2}, {5}) + cols({{"TOTAL_PESO", 5}, {"PESO_DIAS_PRODUCAO", 15}, {"MEDIA_DIAS", 3}})}}});
    }
    // Which labels are in stock at all.
    {
        // The labels that must be left out weigh 10 or 4, the two that stay weigh 1 and 2. A total
        // of 3 therefore shows both how many and which ones were counted.
        Etiqueta cancelada = produzida(5);
        cancelada.cancelado = 1;
        Etiqueta expedida = produzida(5);
        expedida.expedido = 1;
        Etiqueta gLiberada = produzida(5);
        gLiberada.tipo = QStringLiteral("G");
        gLiberada.liberadoSaida = 1;
        // Type G without release for shipping is still in stock, so this is the second label
        // expected in the total.
        Etiqueta gPresa = produzida(5, 2);
        gPresa.tipo = QStringLiteral("G");
        Etiqueta semTipo = produzida(5);
        semTipo.tipo.clear();
        // The label of product 105 must give neither a row of its own nor a share in the total of
        // 1001.
        c.push_back({"stock: cancelled, shipped, released G and empty TIPO left out",
                     {produzida(5, 1), cancelada, expedida, gLiberada, gPresa, semTipo, produzida(5, 4, 105)},
                     f,
                     {{QStringLiteral("1001"), cols({{"TOTAL_CAIXAS", 2}, {"TOTAL_PESO", 3}})}}});
    }
    // Filters. Labels: one per product, plus one of product 1001 in warehouse 30 (company 123).
    {
        // No company is set on a label: the company filter finds it through the warehouse. Weights
        // 1 and 2 tell the labels of warehouses 30 and 20 from the others, which weigh 10.
        Etiqueta norte = produzida(5, 1);
        norte.almoxarifado = 30;
        Etiqueta camara20 = produzida(5, 2);
        camara20.almoxarifado = 20;
        const std::vector<Etiqueta> todas = {produzida(5, 10, 101),
                                             produzida(5, 10, 102),
                                             produzida(5, 10, 103),
                                             produzida(5, 10, 104),
                                             norte,
                                             camara20};
        // Runs each filter over the same six labels. The filters start from padrao() for each
        // call, so the adjustment names just what differs; the parameter is auto because each
        // lambda has its own type.
        auto caso = [&](const char* nome, auto ajuste, std::vector<Linha> linhas) {
            Caso k{nome, todas, padrao(), std::move(linhas)};
            ajuste(k.filtros);
            c.push_back(std::move(k));
        };
        // A filter decides which labels take part, so the number of boxes is enough in most of
        // these cases.
        const auto cx = [](double n) { return cols({{"TOTAL_CAIXAS", n}}); };
        caso("filter: none", [](FiltrosRelatorio&) {},
             {{QStringLiteral("205"), cx(1)},
              {QStringLiteral("1001"), cx(3)},
              {QStringLiteral("3001"), cx(1)},
              {QStringLiteral("4001"), cx(1)}});
        caso("filter: company 1", [](FiltrosRelatorio& f) { f.empresa = 1; },
             {{QStringLiteral("205"), cx(1)},
              {QStringLiteral("1001"), cx(2)},
              {QStringLiteral("3001"), cx(1)},
              {QStringLiteral("4001"), cx(1)}});
        // Weight 1 proves that the box left is the one from warehouse 30 and not another label of
        // product 1001.
        caso("filter: company 123", [](FiltrosRelatorio& f) { f.empresa = 123; },
             {{QStringLiteral("1001"), cx(1) + cols({{"TOTAL_PESO", 1}})}});
        caso("filter: warehouse 20", [](FiltrosRelatorio& f) { f.almoxarifado = 20; },
             {{QStringLiteral("1001"), cx(1) + cols({{"TOTAL_PESO", 2}})}});
        caso("filter: line code 20", [](FiltrosRelatorio& f) { f.linha = 20; }, {{QStringLiteral("3001"), cx(1)}});
        caso("filter: product 205", [](FiltrosRelatorio& f) { f.produto = QStringLiteral("205"); },
             {{QStringLiteral("205"), cx(1)}});
        // The filter is read as a number, so leading blanks and zeros do not matter and this
        // selects the same product as 205.
        caso("filter: product with blanks before it", [](FiltrosRelatorio& f) { f.produto = QStringLiteral("  0205"); },
             {{QStringLiteral("205"), cx(1)}});
        // Text with a letter in it does not select nothing and does not match its leading digits;
        // the rows are those of the run without a filter. productCodeText() expects
        // lerCodigoProduto to give 0 for such text.
        caso("filter: product text not a number means all",
             [](FiltrosRelatorio& f) { f.produto = QStringLiteral("20x"); },
             {{QStringLiteral("205"), cx(1)},
              {QStringLiteral("1001"), cx(3)},
              {QStringLiteral("3001"), cx(1)},
              {QStringLiteral("4001"), cx(1)}});
        caso("filter: tendal only", [](FiltrosRelatorio& f) { f.desossa = f.miudos = f.subProduto = false; },
             {{QStringLiteral("1001"), cx(3)}});
        caso("filter: desossa only", [](FiltrosRelatorio& f) { f.tendal = f.miudos = f.subProduto = false; },
             {{QStringLiteral("205"), cx(1)}});
        caso("filter: miudos only", [](FiltrosRelatorio& f) { f.tendal = f.desossa = f.subProduto = false; },
             {{QStringLiteral("3001"), cx(1)}});
        caso("filter: subproduto only", [](FiltrosRelatorio& f) { f.tendal = f.desossa = f.miudos = false; },
             {{QStringLiteral("4001"), cx(1)}});
        // Unlike the codes, where 0 means all, switching off all four classifications selects
        // nothing.
        caso("filter: no classification",
             [](FiltrosRelatorio& f) { f.tendal = f.desossa = f.miudos = f.subProduto = false; }, {});
    }
    // Averages per product, per line and overall, rounded to 2 decimals (1.125 to 1.13); order
    // by line code as text, then product code as a number.
    {
        c.push_back({"averages and order",
                     {produzida(10, 3, 101), produzida(11, 3, 101), produzida(10, 3, 102), produzida(1, 3, 103),
                      produzida(1, 7, 104), produzida(2, 1, 104)},
                     f,
                     {{QStringLiteral("205"), cols({{"CODIGO_LINHA", QStringLiteral("10")},
                                                    {"MEDIA_DIAS", 10},
                                                    {"MEDIA_DIAS_LINHA", 10.33},
                                                    {"MEDIA_DIAS_GERAL", 5.25}})},
                      {QStringLiteral("1001"), cols({{"MEDIA_DIAS", 10.5}, {"MEDIA_DIAS_LINHA", 10.33}})},
                      {QStringLiteral("3001"),
                       cols({{"CODIGO_LINHA", QStringLiteral("20")}, {"MEDIA_DIAS", 1}, {"MEDIA_DIAS_LINHA", 1}})},
                      {QStringLiteral("4001"), cols({{"CODIGO_LINHA", QStringLiteral("3")},
                                                     {"MEDIA_DIAS", 1.13},
                                                     {"MEDIA_DIAS_LINHA", 1.13},
                                                     {"MEDIA_DIAS_GERAL", 5.25}})}}});
    }
    return c;
}

// Makes rows from different engines comparable: integers and floats both become double, since one
// engine may give an integer where the other gives a float. Null becomes an invalid QVariant,
// which cases() can tell from 0; the remaining types are compared as text.
QVariant comoVariant(const db::Value& v)
{
    switch (v.type()) {
    case db::Value::Type::Null: return {};
    case db::Value::Type::Integer:
    case db::Value::Type::Float: return v.toDouble();
    default: return v.toString();
    }
}

} // namespace

// Qt Test calls init() before and cleanup() after each data row, so each row works on a database
// of its own. A test stores its labels through db_ first and then runs the report, mostly through
// run(); tests that look at field types, column order or the state after an error keep the query
// themselves.
class TestStockAgeQuery : public QObject {
    Q_OBJECT
    std::unique_ptr<fixture::Database> db_;

    // Runs the report and returns its rows as column name -> value.
    std::vector<QVariantMap> run(const FiltrosRelatorio& f)
    {
        // The query has to be prepared before it is executed. An exception from either step passes
        // through to the caller.
        db::Query q;
        prepararRelatorio(q);
        executarRelatorio(q, f);
        std::vector<QVariantMap> rows;
        for (q.first(); !q.eof(); q.next()) {
            // The map sorts by name and keeps one value per name, so the order of the columns is
            // lost here. columnsInOrder() reads the query directly for that reason.
            QVariantMap row;
            for (int i = 0; i < q.fieldCount(); ++i)
                row.insert(q.field(i).name(), comoVariant(q.field(i).value()));
            rows.push_back(row);
        }
        return rows;
    }

private slots:
    // The engine is taken from the tag of the data row, which is why the data functions that run
    // on each engine put its name first. A test without data rows has a null tag.
    void init() { db_ = std::make_unique<fixture::Database>(testpg::engineOfRow(QTest::currentDataTag())); }
    // Assigning in init() would build the new database before destroying the old one; releasing it
    // here means that two do not exist at the same time.
    void cleanup() { db_.reset(); }

    void cases_data()
    {
        // The row carries just the position in casos(), so Caso need not be made known to Qt's
        // meta-type system.
        QTest::addColumn<int>("index");
        const auto all = casos();
        for (const QString& engine : testpg::engines())
            for (size_t i = 0; i < all.size(); ++i)
                QTest::newRow(qPrintable(engine + QStringLiteral(": ") + QLatin1String(all[i].nome))) << int(i);
    }
    void cases()
    {
        QFETCH(int, index);
        // A copy, because the vector returned by casos() is gone at the end of this statement.
        const Caso caso = casos()[size_t(index)];
        for (const Etiqueta& e : caso.etiquetas)
            db_->add(e);
        const auto rows = run(caso.filtros);
        QStringList got;
        for (const auto& r : rows)
            got << r.value(QStringLiteral("CODIGO_PRODUTO")).toString();
        QStringList want;
        for (const auto& l : caso.linhas)
            want << l.produto;
        // Compares number, identity and order of the rows at once, and leaves the test on a
        // difference. The loop below depends on that, as it uses the same index for the rows found
        // and the rows expected.
        QCOMPARE(got, want);
        for (size_t i = 0; i < rows.size(); ++i) {
            for (auto it = caso.linhas[i].colunas.cbegin(); it != caso.linhas[i].colunas.cend(); ++it) {
                // A column that the report does not have gives an invalid QVariant here, so a
                // misspelt number column fails as null rather than passing as 0.
                const QVariant value = rows[i].value(it.key());
                const QByteArray where = (caso.linhas[i].produto + QLatin1Char(' ') + it.key()).toUtf8();
                if (it.value().typeId() == QMetaType::QString) {
                    QVERIFY2(value.toString() == it.value().toString(),
                             (where + ": " + value.toString().toUtf8()).constData());
                } else {
                    QVERIFY2(!value.isNull(), (where + " is null").constData());
                    // The tolerance absorbs binary rounding in sums of weights. It is far below
                    // the second decimal, so an average rounded the wrong way still fails.
                    QVERIFY2(std::fabs(value.toDouble() - it.value().toDouble()) < 1e-9,
                             (where + ": got " + QByteArray::number(value.toDouble(), 'g', 17) + ", want "
                              + QByteArray::number(it.value().toDouble(), 'g', 17))
                                 .constData());
                }
            }
        }
    }

    // The Total columns are the sums of the six bracket columns on every row, in both modes, with
    // and without expired labels, also when expired labels lie outside every bracket: produced
    // today or 20 000 days ago (mode idade) and every expired label (mode validade).
    void totalIsTheSumOfTheBrackets_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("listarVencidas");
        // Four rows per engine: two modes, each with expired labels listed and not listed.
        for (const QString& engine : testpg::engines()) {
            for (const auto& [modo, tipo] : {std::pair{"idade", TipoRelatorio::IdadeEstoque},
                                             std::pair{"validade", TipoRelatorio::ValidadeEstoque}}) {
                for (const bool listar : {true, false})
                    QTest::newRow(qPrintable(
                        QStringLiteral("%1: %2, expired %3")
                            .arg(engine, QLatin1String(modo), QLatin1String(listar ? "listed" : "not listed"))))
                        << int(tipo) << listar;
            }
        }
    }
    void totalIsTheSumOfTheBrackets()
    {
        QFETCH(int, tipo);
        QFETCH(bool, listarVencidas);
        const int produtos[] = {101, 102, 103};
        for (const int produto : produtos) {
            // Six ages times five expiries give 30 labels per product. Ages 3, 20, 40 and 70 fall
            // in four different default brackets; 0 and 20 000 fall in none.
            for (const double dias : {0.0, 3.0, 20.0, 40.0, 70.0, 20000.0}) {
                // Two of the five are expired, -0.5 being noon yesterday. The empty expiry must
                // not count as expired.
                for (const double validade : {-5.0, -0.5, 2.0, 60.0, NaN}) {
                    // The weight grows with the age, from 1.25 to 201.25, so a label of 20 000
                    // days that slipped into the total alone would stand out clearly.
                    Etiqueta e = produzida(dias, 1.25 + dias / 100, produto);
                    e.validade = validade;
                    db_->add(e);
                }
            }
        }
        FiltrosRelatorio f = padrao();
        f.tipo = TipoRelatorio(tipo);
        f.listarVencidas = listarVencidas;
        const auto rows = run(f);
        // Products must not disappear in any of the four combinations, and without this check an
        // empty result would pass the loop below unnoticed.
        QCOMPARE(rows.size(), std::size(produtos));
        static const char* const cx[] = {"CAIXAS_01A15", "CAIXAS_16A25", "CAIXAS_26A35",
                                         "CAIXAS_36A45", "CAIXAS_46A65", "CAIXAS_66A"};
        static const char* const kg[] = {"PESO_01A15", "PESO_16A25", "PESO_26A35",
                                         "PESO_36A45", "PESO_46A65", "PESO_66A"};
        for (const QVariantMap& r : rows) {
            double caixas = 0, peso = 0;
            for (int k = 0; k < 6; ++k) {
                caixas += r.value(QLatin1String(cx[k])).toDouble();
                peso += r.value(QLatin1String(kg[k])).toDouble();
            }
            const QByteArray produto = r.value(QStringLiteral("CODIGO_PRODUTO")).toString().toUtf8();
            // Boxes are whole numbers and add up exactly; the weights below are sums of fractions
            // and need a tolerance.
            QCOMPARE(r.value(QStringLiteral("TOTAL_CAIXAS")).toDouble(), caixas);
            QVERIFY2(std::fabs(r.value(QStringLiteral("TOTAL_PESO")).toDouble() - peso) < 1e-9, produto.constData());
            // Listed, the expired labels show apart: 2 x 6 per product, some in no bracket.
            QCOMPARE(r.value(QStringLiteral("CAIXAS_VENCIDAS")).toDouble(), listarVencidas ? 12.0 : 0.0);
            // Mode idade: 3, 20, 40 and 70 days are bracketed (5 labels each, 2 expired); day 0
            // and 20 000 days are not.
            if (f.tipo == TipoRelatorio::IdadeEstoque)
                QCOMPARE(caixas, listarVencidas ? 20.0 : 12.0);
        }
    }

    void columnsInOrder()
    {
        // No label is stored, so this also shows that the columns and their types are there when
        // the report has no rows.
        db::Query q;
        prepararRelatorio(q);
        executarRelatorio(q, padrao());
        QStringList names;
        for (int i = 0; i < q.fieldCount(); ++i)
            names << q.field(i).name();
        QCOMPARE(names, colunasRelatorio());
        // Fixes the number apart from colunasRelatorio(): a column lost from both the query and
        // that list would still pass the comparison above.
        QCOMPARE(names.size(), 34);
        QCOMPARE(q.fieldByName(QStringLiteral("P_DATA_ESTOQUE")).type(), db::FieldType::DateTime);
    }

    void headerTexts_data()
    {
        QTest::addColumn<double>("empresa");
        QTest::addColumn<double>("almoxarifado");
        QTest::addColumn<double>("linha");
        QTest::addColumn<QString>("pEmpresa");
        QTest::addColumn<QString>("pAlmoxarifado");
        QTest::addColumn<QString>("pLinha");
        for (const QString& engine : testpg::engines()) {
            // The return type is written out because plain auto would try to copy the QTestData,
            // and the values must be streamed into the row that Qt Test keeps.
            auto newRow = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(engine + QStringLiteral(": ") + QLatin1String(name)));
            };
            // Code 0 means all. The text follows the gender of the noun, so the warehouse reads
            // differently from the company and the line.
            newRow("all") << 0.0 << 0.0 << 0.0 << QStringLiteral("<Todas>") << QStringLiteral("<Todos>")
                          << QStringLiteral("<Todas>");
            // The three texts are put together differently: brackets and two digits for the
            // company, a blank on both sides of the dash for the warehouse, none before it for the
            // line.
            newRow("chosen") << 1.0 << 10.0 << 10.0 << QStringLiteral("(01) - Frigorifico Um")
                             << QStringLiteral("10 - Camara 10") << QStringLiteral("10- BOVINOS");
            // The code in full, at least two digits: the column holds four.
            newRow("company above 99") << 123.0 << 30.0 << 0.0
                                       << QStringLiteral("(123) - Frigorifico Cento e Vinte e Tres")
                                       << QStringLiteral("30 - Camara Norte") << QStringLiteral("<Todas>");
        }
    }
    void headerTexts()
    {
        QFETCH(double, empresa);
        QFETCH(double, almoxarifado);
        QFETCH(double, linha);
        Etiqueta e = produzida(5);
        // The header texts are columns of the rows, so the label must pass the filters or there is
        // nothing to read. Without a chosen warehouse it goes to 30 for company 123 and to 10
        // otherwise.
        e.almoxarifado = int(almoxarifado == 0 ? (empresa == 123 ? 30 : 10) : almoxarifado);
        db_->add(e);
        FiltrosRelatorio f = padrao();
        f.empresa = empresa;
        f.almoxarifado = almoxarifado;
        f.linha = linha;
        f.diasVencer = 12;
        const auto rows = run(f);
        QCOMPARE(rows.size(), size_t(1));
        const QVariantMap& r = rows.front();
        QTEST(r.value(QStringLiteral("P_EMPRESA")).toString(), "pEmpresa");
        QTEST(r.value(QStringLiteral("P_ALMOXARIFADO")).toString(), "pAlmoxarifado");
        QTEST(r.value(QStringLiteral("P_LINHA")).toString(), "pLinha");
        // This is the line of the row's product, so it stays the same in all data rows, also where
        // the line filter reads as all.
        QCOMPARE(r.value(QStringLiteral("DESCRICAO_LINHA")).toString(), QStringLiteral("10- BOVINOS"));
        QCOMPARE(r.value(QStringLiteral("P_DIAS_VENCER")).toString(), QStringLiteral("A 12 dias de Vencer"));
        QCOMPARE(r.value(QStringLiteral("USUARIO")).toString(), QStringLiteral("KORVO"));
    }

    void stockDateIsTheDatabaseClock()
    {
        db_->add(produzida(5));
        db::Query q;
        prepararRelatorio(q);
        executarRelatorio(q, padrao());
        const db::Field& data = q.fieldByName(QStringLiteral("P_DATA_ESTOQUE"));
        QCOMPARE(data.type(), db::FieldType::DateTime);
        // The date is a count of days with the time as fraction: noon of the fixture's day is
        // expected, give or take one minute. The clock of the machine running the test does not
        // enter into it.
        QVERIFY(std::fabs(data.asDateTime().days - (db_->hoje() + 0.5)) < 1.0 / 1440);
    }

    void unknownLineStopsTheRun()
    {
        db_->add(produzida(5));
        db::Query q;
        prepararRelatorio(q);
        FiltrosRelatorio f = padrao();
        // A line code that the database does not hold must end in an exception, not in an empty
        // report, even though there is a label in stock.
        f.linha = 99;
        try {
            executarRelatorio(q, f);
            QFAIL("no error");
        } catch (const LinhaNaoEncontrada& e) {
            // The exception carries the code that was asked for, so a caller can name it.
            QCOMPARE(e.linha(), 99.0);
        }
        // After the failure the query must not be left open with a result.
        QVERIFY(!q.active());
    }

    // A product code that is not numeric text ends the run with Oracle's error, on the server
    // too, where the error comes while the cursor's rows are being made.
    void productCodeNotANumberFails_data()
    {
        // Qt Test wants at least one column before rows can be added. The value is not read; the
        // row exists for its tag, from which init() takes the engine.
        QTest::addColumn<int>("unused");
        for (const QString& engine : testpg::engines())
            QTest::newRow(qPrintable(engine + QStringLiteral(": code 60A"))) << 0;
    }
    void productCodeNotANumberFails()
    {
        // Goes around the label helpers because the product itself is what is wrong. The values
        // are given by position, so they must follow the column order of the table.
        db_->database().execute(
            QStringLiteral("INSERT INTO KORVO_VEN.PRODUTO VALUES (106, '60A', 'COSTELA', 1, 'CCO')"));
        // The new product needs a label in stock, so that its code takes part in the report.
        db_->add(produzida(5, 10, 106));
        db::Query q;
        prepararRelatorio(q);
        try {
            executarRelatorio(q, padrao());
            QFAIL("the run gave rows");
        } catch (const db::DbError& e) {
            QVERIFY2(e.message().startsWith(QLatin1String("ORA-01722")), qPrintable(e.message()));
        }
        QVERIFY(!q.active());
    }

    // Tests the reading of the text alone, without a report run, so the tags name no engine.
    void productCodeText_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("valor");
        QTest::newRow("digits") << QStringLiteral("1001") << 1001.0;
        QTest::newRow("leading zeros and blanks") << QStringLiteral("  007") << 7.0;
        QTest::newRow("sign") << QStringLiteral("-5") << -5.0;
        // Empty text and text that cannot be read both give 0, so the result alone does not tell
        // them apart.
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("letter") << QStringLiteral("12a") << 0.0;
        // Blanks are accepted before the number but not after it.
        QTest::newRow("trailing blank") << QStringLiteral("12 ") << 0.0;
        QTest::newRow("decimal") << QStringLiteral("1.5") << 0.0;
        // One more than the largest signed 32-bit number gives 0 instead of wrapping round to a
        // negative code; the next row shows that the limit itself is still read.
        QTest::newRow("beyond 32 bits") << QStringLiteral("2147483648") << 0.0;
        QTest::newRow("largest") << QStringLiteral("2147483647") << 2147483647.0;
    }
    void productCodeText()
    {
        QFETCH(QString, texto);
        QTEST(lerCodigoProduto(texto), "valor");
    }
};

// Creates a QCoreApplication and no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestStockAgeQuery)
#include "tst_stock_age_query.moc"
