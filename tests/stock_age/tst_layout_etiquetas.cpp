// The printed label list on a small ERP database, read back from its PDF as its reader reads it:
// each figure of a label's line under its heading, "VENCIDA" on the expired lines alone, the
// warehouse and product groups with their footers, the summary with the expired boxes, the
// header's filters, "Nenhuma etiqueta" for an empty list, the page header and footer on every
// page, and the same pages from any row source.
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "fixture.h"
#include "platform/db/query.h"
#include "platform/report/memory_row_source.h"
#include "platform/report/report.h"
#include "stock_age/etiquetas_vencimento.h"
#include "stock_age/layout_etiquetas.h"
#include "stock_age/relatorio.h"
#include "support/pdf_text.h"

using stock_age::CabecalhoEtiquetas;
using stock_age::FiltrosRelatorio;
using stock_age::LayoutEtiquetas;

namespace {

QString U(const char* texto)
{
    return QString::fromUtf8(texto);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A run of the list as the window makes it (in the picking sheet's order): the header statement and the list's query
// for the filters, the layout on the query, the PDF written.
class Execucao {
public:
    explicit Execucao(const FiltrosRelatorio& filtros = {}, const QString& rotuloProduto = U("<Todos>"))
    {
        const double linha = stock_age::sequencialLinha(filtros.linha);
        cabecalho_ = stock_age::consultarCabecalhoEtiquetas(filtros, linha, rotuloProduto);
        stock_age::prepararEtiquetas(Q_Etiquetas_, {}, stock_age::OrdemEtiquetas::Separacao);
        stock_age::vincularParametrosEtiquetas(Q_Etiquetas_, filtros, linha);
        Q_Etiquetas_.open();
        layout_.definirConsulta(Q_Etiquetas_);
        layout_.lerCabecalho = [this] { return cabecalho_; };
        layout_.buscarLogotipo = [] { return std::unique_ptr<QImage>(); };
        relatorio().setClock([] { return QDateTime(QDate(2025, 3, 5), QTime(14, 30)); });
    }

    LayoutEtiquetas& layout() { return layout_; }
    report::Report& relatorio() { return layout_.ppEtiquetas(); }
    db::Query& consulta() { return Q_Etiquetas_; }

    // Writes the PDF; the page texts read back from it.
    QStringList paginas(const QString& arquivo)
    {
        relatorio().writePdf(arquivo);
        return pdfPageTexts(arquivo);
    }

private:
    db::Query Q_Etiquetas_;
    LayoutEtiquetas layout_;
    CabecalhoEtiquetas cabecalho_;
};

// The headings of a label's line, left to right, as the reader finds them on the page: the
// numbers and dates end where their headings end, the situation begins where its heading does.
const QStringList kTitulos{QStringLiteral("Etiqueta"),
                           U("Produção"),
                           QStringLiteral("Validade"),
                           QStringLiteral("Vencer"),
                           QStringLiteral("Caixas"),
                           QStringLiteral("Kg"),
                           U("Situação")};

struct Titulos {
    std::vector<PdfWord> palavras; // in kTitulos' order; none when a heading is missing
};

Titulos titulos(const std::vector<PdfWord>& palavras)
{
    const auto etiqueta = std::find_if(palavras.begin(), palavras.end(),
                                       [](const PdfWord& p) { return p.text == QLatin1String("Etiqueta"); });
    if (etiqueta == palavras.end())
        return {};
    Titulos t;
    for (const QString& titulo : kTitulos) {
        const auto p = std::find_if(palavras.begin(), palavras.end(), [&](const PdfWord& w) {
            return w.text == titulo && std::abs(w.box.center().y() - etiqueta->box.center().y()) < 1.0;
        });
        if (p == palavras.end())
            return {};
        t.palavras.push_back(*p);
    }
    return t;
}

// The words on the line of `y` (mm), left to right.
std::vector<PdfWord> naLinha(const std::vector<PdfWord>& palavras, double y)
{
    std::vector<PdfWord> linha;
    for (const PdfWord& p : palavras)
        if (std::abs(p.box.center().y() - y) < 1.2)
            linha.push_back(p);
    std::sort(linha.begin(), linha.end(), [](const PdfWord& a, const PdfWord& b) { return a.box.x() < b.box.x(); });
    return linha;
}

// What a line prints under each heading, joined by "|" in kTitulos' order (blank where nothing
// does); the words under no heading (a footer's caption) go to *resto, joined by blanks.
QString sobTitulos(const std::vector<PdfWord>& linha, const Titulos& t, QString* resto)
{
    QStringList valores(kTitulos.size());
    QStringList fora;
    for (const PdfWord& p : linha) {
        int coluna = -1;
        for (int c = 0; c < int(t.palavras.size()); ++c) {
            const QRectF& titulo = t.palavras[size_t(c)].box;
            const bool aEsquerda = kTitulos[c] == U("Situação");
            if (aEsquerda ? std::abs(p.box.left() - titulo.left()) < 1.2
                          : std::abs(p.box.right() - titulo.right()) < 1.2)
                coluna = c;
        }
        if (coluna < 0 || !valores[coluna].isEmpty())
            fora << p.text;
        else
            valores[coluna] = p.text;
    }
    *resto = fora.join(QLatin1Char(' '));
    return valores.join(QLatin1Char('|'));
}

// The line whose first words are `inicio` (its words split at blanks): its words, or none.
std::vector<PdfWord> linhaQueComeca(const std::vector<PdfWord>& palavras, const QString& inicio)
{
    const QStringList procurado = inicio.split(QLatin1Char(' '));
    for (const PdfWord& p : palavras) {
        if (p.text != procurado.first())
            continue;
        std::vector<PdfWord> linha = naLinha(palavras, p.box.center().y());
        const auto em = std::find_if(linha.begin(), linha.end(), [&](const PdfWord& w) { return w.box == p.box; });
        const std::vector<PdfWord> resto(em, linha.end());
        bool confere = resto.size() >= size_t(procurado.size());
        for (qsizetype i = 0; confere && i < procurado.size(); ++i)
            confere = resto[size_t(i)].text == procurado[i];
        if (confere && em == linha.begin())
            return linha;
    }
    return {};
}

QString data(double dia)
{
    return db::DateTime{dia}.toQDateTime().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

class TestLayoutEtiquetas : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    std::unique_ptr<fixture::Database> db_;

    QString pdf(const char* nome) const { return dir_.filePath(QString::fromLatin1(nome)); }

    // Label numbers follow the order they are added. Warehouse 10: ALCATRA (205, line 10) with
    // label 1 expired two days ago (12,345 kg, made 30 days ago) and label 2 expiring in 3 days
    // (10 kg); PICANHA (1001, line 10) with label 3 expiring tomorrow (7,5 kg); FIGADO (3001, line
    // 20) with label 4 expiring in 4 days, without weight. Warehouse 20: PICANHA with label 5
    // expiring today (2 kg), which is not expired. Label 6 expires in 40 days, beyond the horizon.
    void estoque()
    {
        const struct {
            int produto, almoxarifado;
            double producao, validade, peso;
        } etiquetas[] = {{102, 10, -30, -2, 12.345}, {102, 10, -20, 3, 10},   {101, 10, -10, 1, 7.5},
                         {103, 10, -5, 4, NaN},      {101, 20, -25, 0.25, 2}, {101, 10, -1, 40, 1}};
        for (const auto& e : etiquetas) {
            fixture::Etiqueta l;
            l.produto = e.produto;
            l.almoxarifado = e.almoxarifado;
            l.producao = e.producao;
            l.validade = e.validade;
            l.peso = e.peso;
            db_->add(l);
        }
    }

private slots:
    void init()
    {
        db_ = std::make_unique<fixture::Database>();
        estoque();
    }
    void cleanup() { db_.reset(); }

    // Every label's line: its number, production and expiry dates, days to expiry and kilograms
    // under their headings, and "VENCIDA" under "Situação" on the expired one alone.
    void everyFigureUnderItsHeading_data()
    {
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<double>("producao");
        QTest::addColumn<double>("validade");
        QTest::addColumn<QString>("resto"); // days | boxes | kg | situation
        QTest::newRow("expired") << QStringLiteral("1") << -30.0 << -2.0 << QStringLiteral("-2||12,345|VENCIDA");
        QTest::newRow("about to expire") << QStringLiteral("2") << -20.0 << 3.0 << QStringLiteral("3||10,000|");
        QTest::newRow("tomorrow") << QStringLiteral("3") << -10.0 << 1.0 << QStringLiteral("1||7,500|");
        QTest::newRow("without weight") << QStringLiteral("4") << -5.0 << 4.0 << QStringLiteral("4||0,000|");
        QTest::newRow("today, not expired") << QStringLiteral("5") << -25.0 << 0.25 << QStringLiteral("0||2,000|");
    }
    void everyFigureUnderItsHeading()
    {
        QFETCH(QString, etiqueta);
        QFETCH(double, producao);
        QFETCH(double, validade);
        QFETCH(QString, resto);
        Execucao run;
        const QString arquivo = pdf("linhas.pdf");
        QCOMPARE(run.paginas(arquivo).size(), 1);
        const std::vector<PdfWord> palavras = pdfWords(arquivo, 0);
        const Titulos t = titulos(palavras);
        QCOMPARE(int(t.palavras.size()), int(kTitulos.size()));
        // The label's number, where label numbers print: under "Etiqueta", below the headings.
        const auto numero = std::find_if(palavras.begin(), palavras.end(), [&](const PdfWord& p) {
            return p.text == etiqueta && p.box.top() > t.palavras[0].box.bottom()
                   && std::abs(p.box.right() - t.palavras[0].box.right()) < 1.2;
        });
        QVERIFY2(numero != palavras.end(), qPrintable(etiqueta));
        const QString esperado =
            QStringList{etiqueta, data(db_->hoje() + producao), data(db_->hoje() + validade)}.join(QLatin1Char('|'))
            + QLatin1Char('|') + resto;
        QString fora;
        QCOMPARE(sobTitulos(naLinha(palavras, numero->box.center().y()), t, &fora), esperado);
        QCOMPARE(fora, QString());
        // The mark is a word, never a colour alone: once on the page, on the expired line.
        QCOMPARE(int(std::count_if(palavras.begin(), palavras.end(),
                                   [](const PdfWord& p) { return p.text == QLatin1String("VENCIDA"); })),
                 1);
    }

    // The groups as the reader meets them, top to bottom: each warehouse and, within it, each
    // product with its line, its labels and its footer, then the warehouse's footer; after the
    // last one, the summary with the expired labels. Every footer's boxes stand under "Caixas" and
    // its kilograms under "Kg", its caption at the left.
    void groupsAndFooters_data()
    {
        QTest::addColumn<bool>("vencidas");
        QTest::addColumn<QStringList>("linhas"); // a line as read; a label by its number; "caption|boxes|kg"
        const auto L = [](std::initializer_list<const char*> l) {
            QStringList s;
            for (const char* t : l)
                s << U(t);
            return s;
        };
        QTest::newRow("expired listed") << true
                                        << L({"Almoxarifado: 10 - Camara 10",
                                              "205 - ALCATRA Linha Produto: 10- BOVINOS",
                                              "2",
                                              "Vencidas - não expedir",
                                              "1",
                                              "Total do produto 205|2|22,345",
                                              "1001 - PICANHA Linha Produto: 10- BOVINOS",
                                              "3",
                                              "Total do produto 1001|1|7,500",
                                              "3001 - FIGADO Linha Produto: 20- SUINOS",
                                              "4",
                                              "Total do produto 3001|1|0,000",
                                              "Total do almoxarifado 10 - Camara 10|4|29,845",
                                              "Almoxarifado: 20 - Camara 20",
                                              "1001 - PICANHA Linha Produto: 10- BOVINOS",
                                              "5",
                                              "Total do produto 1001|1|2,000",
                                              "Total do almoxarifado 20 - Camara 20|1|2,000",
                                              "Total geral|5|31,845",
                                              "Etiquetas vencidas|1|12,345"});
        QTest::newRow("expired left out")
            << false
            << L({"Almoxarifado: 10 - Camara 10", "205 - ALCATRA Linha Produto: 10- BOVINOS", "2",
                  "Total do produto 205|1|10,000", "1001 - PICANHA Linha Produto: 10- BOVINOS", "3",
                  "Total do produto 1001|1|7,500", "3001 - FIGADO Linha Produto: 20- SUINOS", "4",
                  "Total do produto 3001|1|0,000", "Total do almoxarifado 10 - Camara 10|3|17,500",
                  "Almoxarifado: 20 - Camara 20", "1001 - PICANHA Linha Produto: 10- BOVINOS", "5",
                  "Total do produto 1001|1|2,000", "Total do almoxarifado 20 - Camara 20|1|2,000",
                  "Total geral|4|19,500", "Etiquetas vencidas|0|0,000"});
    }
    void groupsAndFooters()
    {
        QFETCH(bool, vencidas);
        QFETCH(QStringList, linhas);
        FiltrosRelatorio f;
        f.listarVencidas = vencidas;
        Execucao run(f);
        const QString arquivo = pdf("grupos.pdf");
        QCOMPARE(run.paginas(arquivo).size(), 1);
        const std::vector<PdfWord> palavras = pdfWords(arquivo, 0);
        const Titulos t = titulos(palavras);
        QCOMPARE(int(t.palavras.size()), int(kTitulos.size()));

        // The lines of the body, top to bottom, above the page footer.
        std::vector<double> alturas;
        for (const PdfWord& p : palavras)
            if (p.box.top() > t.palavras[0].box.bottom() + 0.5 && p.box.top() < 270
                && std::none_of(alturas.begin(), alturas.end(),
                                [&](double y) { return std::abs(y - p.box.center().y()) < 1.2; }))
                alturas.push_back(p.box.center().y());
        std::sort(alturas.begin(), alturas.end());
        QCOMPARE(int(alturas.size()), int(linhas.size()));
        for (int i = 0; i < linhas.size(); ++i) {
            const std::vector<PdfWord> linha = naLinha(palavras, alturas[size_t(i)]);
            QStringList lida;
            for (const PdfWord& p : linha)
                lida << p.text;
            const QStringList esperada = linhas[i].split(QLatin1Char('|'));
            QString fora;
            const QString colunas = sobTitulos(linha, t, &fora);
            if (esperada.size() == 3) {
                // A footer or the summary: its caption at the left, before the days' column, then
                // its figures under their headings.
                QStringList legenda;
                std::vector<PdfWord> figuras;
                for (const PdfWord& p : linha)
                    if (p.box.right() < t.palavras[3].box.left())
                        legenda << p.text;
                    else
                        figuras.push_back(p);
                QCOMPARE(legenda.join(QLatin1Char(' ')), esperada[0]);
                QCOMPARE(sobTitulos(figuras, t, &fora), QStringLiteral("||||%1|%2|").arg(esperada[1], esperada[2]));
                QCOMPARE(fora, QString());
            } else if (!linhas[i].contains(QLatin1Char(' '))) {
                // A label: its number under "Etiqueta".
                QCOMPARE(colunas.section(QLatin1Char('|'), 0, 0), linhas[i]);
                QCOMPARE(fora, QString());
            } else {
                QCOMPARE(lida.join(QLatin1Char(' ')), linhas[i]);
            }
        }
        QCOMPARE(int(std::count_if(palavras.begin(), palavras.end(),
                                   [](const PdfWord& p) { return p.text == QLatin1String("VENCIDA"); })),
                 vencidas ? 1 : 0);
    }

    // The page header echoes the filters as the report's does, worded by the header statement,
    // with the title, the stock date and the horizon; the page footer names the user.
    void headerEchoesTheFilters_data()
    {
        QTest::addColumn<bool>("filtrado");
        QTest::addColumn<QStringList>("textos"); // without blanks
        QTest::addColumn<bool>("marcado");       // the expired-labels box
        QTest::newRow("defaults") << false
                                  << QStringList{U("Empresa:<Todas>"), U("Almoxarifado:<Todos>"),
                                                 U("LinhaProduto:<Todas>"), U("Produto:<Todos>"), U("A5diasdeVencer")}
                                  << true;
        QTest::newRow("every filter") << true
                                      << QStringList{U("Empresa:(01)-FrigorificoUm"), U("Almoxarifado:10-Camara10"),
                                                     U("LinhaProduto:10-BOVINOS"), U("Produto:205-ALCATRA"),
                                                     U("A7diasdeVencer")}
                                      << false;
    }
    void headerEchoesTheFilters()
    {
        QFETCH(bool, filtrado);
        QFETCH(QStringList, textos);
        QFETCH(bool, marcado);
        FiltrosRelatorio f;
        if (filtrado) {
            f.empresa = 1;
            f.almoxarifado = 10;
            f.linha = 10;
            f.produto = QStringLiteral("205");
            f.diasVencer = 7;
            f.listarVencidas = false;
        }
        Execucao run(f, filtrado ? QStringLiteral("ALCATRA") : U("<Todos>"));
        const QString arquivo = pdf("cabecalho.pdf");
        const QStringList paginas = run.paginas(arquivo);
        QCOMPARE(paginas.size(), 1);
        const QString texto = withoutSpaces(paginas[0]);
        for (const QString& t :
             QStringList{U("EtiquetasporVencimento"), U("EST04"), U("Estoqueem:") + data(db_->hoje()) + U("12:"),
                         U("ListarEtiquetasVencidas"), U("Emissão:05/03/2025"), U("Pag.:1")}
                 + textos)
            QVERIFY2(texto.contains(t), qPrintable(t + QStringLiteral(" in ") + texto));
        QVERIFY2(QRegularExpression(U("Usuário:\\S+")).match(texto).hasMatch(), qPrintable(texto));
        const report::PlacedItem* caixa = run.relatorio().page(0).item(QStringLiteral("ppChkListaVencidos"));
        QVERIFY(caixa);
        QCOMPARE(caixa->checked, marcado);
        const double tinta = pdfInk(arquivo, 0, caixa->rect);
        QVERIFY2(marcado ? tinta > 0.05 : tinta >= 0 && tinta < 0.01, qPrintable(QString::number(tinta)));
        // A4 upright.
        QCOMPARE(run.relatorio().page(0).size, QSizeF(210, 297));
    }

    // No label selected: the header and its filters, then "Nenhuma etiqueta" where the list would
    // be, and the page footer; no headers, footers or totals of groups that are not there.
    void emptySelection()
    {
        FiltrosRelatorio f;
        f.almoxarifado = 30;
        Execucao run(f);
        const QString arquivo = pdf("vazia.pdf");
        const QStringList paginas = run.paginas(arquivo);
        QCOMPARE(paginas.size(), 1);
        const QString texto = withoutSpaces(paginas[0]);
        for (const char* t : {"EtiquetasporVencimento", "Almoxarifado:30-CamaraNorte", "Etiqueta", "Validade",
                              "Nenhumaetiqueta", "Pag.:1"})
            QVERIFY2(texto.contains(U(t)), qPrintable(U(t) + QStringLiteral(" in ") + texto));
        for (const char* t : {"Total", "VENCIDA", "LinhaProduto:10"})
            QVERIFY2(!texto.contains(U(t)), qPrintable(U(t) + QStringLiteral(" in ") + texto));
        // Under the headings, right after them.
        const std::vector<PdfWord> palavras = pdfWords(arquivo, 0);
        const Titulos t = titulos(palavras);
        QCOMPARE(int(t.palavras.size()), int(kTitulos.size()));
        const std::vector<PdfWord> linha = linhaQueComeca(palavras, QStringLiteral("Nenhuma etiqueta"));
        QVERIFY(!linha.empty());
        QVERIFY(linha.front().box.top() > t.palavras[0].box.bottom());
        QVERIFY(linha.front().box.top() < t.palavras[0].box.bottom() + 10);
    }

    // A list longer than a page: the header and the headings on every page, the footer with its
    // page number, a product's rows going on under its header on the next page, the totals once,
    // at the end, counting every label.
    void pagesOfALongList()
    {
        fixture::Etiqueta e;
        e.produto = 104;
        e.almoxarifado = 20;
        e.validade = 2;
        e.peso = 1;
        for (int i = 0; i < 150; ++i)
            db_->add(e);
        Execucao run;
        const QString arquivo = pdf("longa.pdf");
        const QStringList paginas = run.paginas(arquivo);
        QVERIFY(paginas.size() >= 2);
        for (int p = 0; p < paginas.size(); ++p) {
            const QString texto = withoutSpaces(paginas[p]);
            for (const QString& t : {U("EtiquetasporVencimento"), U("Empresa:<Todas>"), U("EtiquetaProdução"),
                                     QStringLiteral("Pag.:%1").arg(p + 1)})
                QVERIFY2(texto.contains(t), qPrintable(QStringLiteral("page %1: %2 in %3").arg(p + 1).arg(t, texto)));
            QCOMPARE(texto.contains(U("Totalgeral")), p == paginas.size() - 1);
        }
        QVERIFY(withoutSpaces(paginas.last()).contains(U("Totalgeral155")));
        QVERIFY(withoutSpaces(paginas.last()).contains(U("Totaldoalmoxarifado20-Camara20151")));
    }

    // The list as a picking sheet, read back page by page by position: every page begins with its
    // warehouse and, before its first label or total, its product, marked "(continuação)" where the
    // page goes on with the page before's; within a product the labels to ship come first and the
    // expired ones after them, under "Vencidas - não expedir" (marked continued too).
    void everyPageSaysWhatItLists()
    {
        const struct {
            int produto, almoxarifado, quantas;
            double validade;
        } lotes[] = {{102, 10, 60, 3}, {102, 10, 50, -2}, {101, 10, 45, 5}, {101, 20, 35, -1}, {101, 20, 25, 2}};
        for (const auto& l : lotes) {
            fixture::Etiqueta e;
            e.produto = l.produto;
            e.almoxarifado = l.almoxarifado;
            e.validade = l.validade;
            e.peso = 1;
            for (int i = 0; i < l.quantas; ++i)
                db_->add(e);
        }
        Execucao run;
        const QString arquivo = pdf("separacao.pdf");
        const int paginas = int(run.paginas(arquivo).size());
        QVERIFY(paginas >= 4);

        const QString continuacao = U("(continuação)");
        QString almoxarifado, produto; // as the page before left them
        bool vencidasAntes = false;    // the product's expired labels had begun
        int continuadas = 0;
        for (int p = 0; p < paginas; ++p) {
            const std::vector<PdfWord> palavras = pdfWords(arquivo, p);
            const Titulos t = titulos(palavras);
            QCOMPARE(int(t.palavras.size()), int(kTitulos.size()));
            std::vector<double> alturas;
            for (const PdfWord& w : palavras)
                if (w.box.top() > t.palavras[0].box.bottom() + 0.5 && w.box.top() < 270
                    && std::none_of(alturas.begin(), alturas.end(),
                                    [&](double y) { return std::abs(y - w.box.center().y()) < 1.2; }))
                    alturas.push_back(w.box.center().y());
            std::sort(alturas.begin(), alturas.end());
            QStringList linhas;
            for (double y : alturas) {
                QStringList lida;
                for (const PdfWord& w : naLinha(palavras, y))
                    lida << w.text;
                linhas << lida.join(QLatin1Char(' '));
            }
            const QString onde = QStringLiteral("page %1: %2").arg(p + 1).arg(linhas.join(QStringLiteral(" / ")));
            QVERIFY2(!linhas.isEmpty() && linhas.first().startsWith(U("Almoxarifado: ")), qPrintable(onde));
            bool produtoNaPagina = false;
            for (const QString& linha : linhas) {
                const bool continua = linha.contains(continuacao);
                QString nome = linha;
                nome.remove(QStringLiteral(" ") + continuacao);
                if (linha.startsWith(U("Almoxarifado: "))) {
                    // Named again on the next page, as continued, only while it goes on.
                    QVERIFY2(continua == (nome == almoxarifado), qPrintable(onde));
                    continuadas += continua;
                    if (!continua)
                        produto.clear();
                    almoxarifado = nome;
                    produtoNaPagina = false;
                } else if (linha.contains(U("Linha Produto:"))) {
                    QVERIFY2(continua == (nome == produto), qPrintable(onde));
                    continuadas += continua;
                    if (!continua)
                        vencidasAntes = false;
                    produto = nome;
                    produtoNaPagina = true;
                } else if (linha.startsWith(U("Vencidas - não expedir"))) {
                    QVERIFY2(produtoNaPagina, qPrintable(onde));
                    QVERIFY2(continua == vencidasAntes, qPrintable(onde));
                    vencidasAntes = true;
                } else if (linha.startsWith(U("Total do produto"))) {
                    QVERIFY2(produtoNaPagina, qPrintable(onde));
                } else if (!linha.startsWith(U("Total")) && !linha.startsWith(U("Etiquetas vencidas"))) {
                    // A label: under its product, and expired exactly under the expired heading.
                    QVERIFY2(produtoNaPagina, qPrintable(onde));
                    QVERIFY2(linha.endsWith(U(" VENCIDA")) == vencidasAntes, qPrintable(onde + U(" at ") + linha));
                }
            }
        }
        QVERIFY(continuadas >= 3); // the fixture runs warehouses and products over pages
    }

    // The layout reads any row source with the list's columns: the query's rows held in memory
    // print the same pages as the query itself.
    void anyRowSourcePrintsTheSamePages()
    {
        Execucao run;
        const QStringList daConsulta = run.paginas(pdf("consulta.pdf"));
        QVERIFY(!daConsulta.isEmpty());

        db::Query& q = run.consulta();
        QStringList campos;
        for (int i = 0; i < q.fieldCount(); ++i)
            campos << q.field(i).name();
        std::vector<report::MemoryRowSource::Row> linhas;
        for (q.first(); !q.eof(); q.next()) {
            report::MemoryRowSource::Row linha;
            for (int i = 0; i < q.fieldCount(); ++i)
                linha.push_back(q.field(i).value());
            linhas.push_back(std::move(linha));
        }
        run.layout().definirDados(std::make_unique<report::MemoryRowSource>(campos, std::move(linhas)));
        QCOMPARE(run.paginas(pdf("memoria.pdf")), daConsulta);
    }

    // The logo of the current company heads every page, fetched once per layout however many
    // times it prints; a failure to fetch it leaves the place empty and prints all the same.
    void logoFetchedOnce()
    {
        Execucao run;
        int buscas = 0;
        run.layout().buscarLogotipo = [&buscas] {
            ++buscas;
            auto logo = std::make_unique<QImage>(40, 10, QImage::Format_RGB32);
            logo->fill(Qt::black);
            return logo;
        };
        run.relatorio().generate();
        QVERIFY(run.relatorio().page(0).item(QStringLiteral("ppImage1")));
        run.relatorio().generate();
        QCOMPARE(run.relatorio().pageCount(), 1);
        QCOMPARE(buscas, 1);

        Execucao falha;
        falha.layout().buscarLogotipo = []() -> std::unique_ptr<QImage> { throw std::runtime_error("no logo"); };
        QCOMPARE(falha.paginas(pdf("sem_logo.pdf")).size(), 1);
    }
};

QTEST_MAIN(TestLayoutEtiquetas)
#include "tst_layout_etiquetas.moc"
