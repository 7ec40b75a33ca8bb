// The printed stock-age report on a small ERP database, read back from its PDF: the title by
// mode, the bracket headings from the bracket data set, the header's filter echoes, the sums and
// weighted averages of the lines and of the report, blanks for zero, the page footer on every page
// and the logo fetched once per layout; every figure found under its own heading in the PDF, and
// the header following every run of one layout.
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include "fixture.h"
#include "platform/db/query.h"
#include "platform/report/calc_field.h"
#include "platform/report/check_box.h"
#include "platform/report/field_text.h"
#include "platform/report/memory_row_source.h"
#include "platform/report/number_format.h"
#include "platform/report/report.h"
#include "stock_age/dias_fabricacao.h"
#include "stock_age/layout_relatorio.h"
#include "stock_age/relatorio.h"
#include "support/pdf_text.h"

using stock_age::CabecalhoRelatorio;
using stock_age::FiltrosRelatorio;
using stock_age::LayoutRelatorio;
using stock_age::TipoRelatorio;

namespace {

QString U(const char* texto)
{
    return QString::fromUtf8(texto);
}

// A run of the report as the window makes it: the brackets from the data set, the query bound and
// opened, the layout on it with the header read from the data set on every page.
class Execucao {
public:
    explicit Execucao(const FiltrosRelatorio& filtros = {}) : filtros_(filtros) { dias_.abrir(); }

    stock_age::DiasFabricacao& dias() { return dias_; }
    // The filters of the next run.
    void definirFiltros(const FiltrosRelatorio& filtros) { filtros_ = filtros; }
    LayoutRelatorio& layout() { return layout_; }
    report::Report& relatorio() { return layout_.ppRelatorio(); }
    CabecalhoRelatorio& estado() { return estado_; }

    // Runs the query and writes the PDF; the page texts read back from it.
    QStringList paginas(const QString& arquivo)
    {
        FiltrosRelatorio f = filtros_;
        f.faixas = stock_age::lerFaixas(dias_.Q_DiasFabricacao());
        Q_Relatorio_.close();
        stock_age::prepararRelatorio(Q_Relatorio_);
        stock_age::executarRelatorio(Q_Relatorio_, f);
        layout_.definirConsulta(Q_Relatorio_);
        layout_.definirTitulo(f.tipo);
        layout_.lerCabecalho = [this] {
            CabecalhoRelatorio c = estado_;
            c.descricoesFaixas = stock_age::descricoesFaixas(dias_.Q_DiasFabricacao());
            return c;
        };
        relatorio().setClock([] { return QDateTime(QDate(2025, 3, 5), QTime(14, 30)); });
        relatorio().writePdf(arquivo);
        return pdfPageTexts(arquivo);
    }

    // The text an element printed in the first printing of a band of the kind on a page
    // (`vez` counts printings of that band from 0).
    QString texto(int pagina, report::BandKind banda, const QString& elemento, int vez = 0)
    {
        const report::Page& p = relatorio().page(pagina);
        for (size_t b = 0; b < p.bands.size(); ++b) {
            if (p.bands[b].kind != banda || vez-- > 0)
                continue;
            for (const report::PlacedItem* item : p.bandItems(int(b)))
                if (item->name == elemento)
                    return item->text();
            return QStringLiteral("<not printed>");
        }
        return QStringLiteral("<no band>");
    }

    // The query the last run printed.
    db::Query& consulta() { return Q_Relatorio_; }

    // The name of the element of a band that prints the field.
    QString elementoDoCampo(report::Band& banda, const QString& campo)
    {
        for (const auto& e : banda.elements())
            if (const auto* f = dynamic_cast<const report::FieldText*>(e.get()); f && f->field() == campo)
                return f->name();
        return {};
    }

private:
    FiltrosRelatorio filtros_;
    stock_age::DiasFabricacao dias_{[](stock_age::TipoMensagem, const QString& texto) {
        QFAIL(qPrintable(QStringLiteral("unexpected message: ") + texto));
    }};
    db::Query Q_Relatorio_;
    LayoutRelatorio layout_;
    CabecalhoRelatorio estado_;
};

// The sum of a column over the rows the query returned.
double soma(db::Query& q, const char* campo)
{
    double total = 0;
    for (q.first(); !q.eof(); q.next())
        total += q.fieldByName(QString::fromLatin1(campo)).asFloat();
    return total;
}

QString formatado(const char* formato, double valor)
{
    return report::NumberFormat(QString::fromLatin1(formato)).format(valor, platform::FormatSettings());
}

// Every page's texts in the page model.
QList<QStringList> textosDasPaginas(report::Report& r)
{
    QList<QStringList> t;
    for (int p = 0; p < r.pageCount(); ++p)
        t << r.page(p).texts();
    return t;
}

std::vector<const report::PlacedItem*> itensComecando(const report::Page& p, const QString& prefixo)
{
    std::vector<const report::PlacedItem*> itens;
    for (const report::PlacedItem& i : p.items)
        if (i.name.startsWith(prefixo))
            itens.push_back(&i);
    return itens;
}

int ocorrencias(const QString& texto, const QString& palavra)
{
    return int(texto.count(QRegularExpression(QStringLiteral("\\b%1\\b").arg(palavra))));
}

// Gives bracket `linha` of the bracket data set new bounds (none: the bracket is cleared).
void mudarFaixa(db::Query& q, int linha, const db::Value& inicial, const db::Value& final_)
{
    QVERIFY(q.locate(QStringLiteral("LINHA"), db::Value(double(linha))));
    q.edit();
    q.fieldByName(QStringLiteral("VALOR_INICIAL")).setValue(inicial);
    q.fieldByName(QStringLiteral("VALOR_FINAL")).setValue(final_);
    q.post();
}

} // namespace

class TestLayoutRelatorio : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    std::unique_ptr<fixture::Database> db_;

    QString pdf(const char* nome) const { return dir_.filePath(QString::fromLatin1(nome)); }

    // Two lines: BOVINOS with PICANHA (2 boxes of 600,25 kg, 10 days old) and ALCATRA (1 box of
    // 30 kg, 20 days old), SUINOS with FIGADO (1 box of 25 kg, 40 days old).
    void estoqueBasico()
    {
        fixture::Etiqueta e;
        e.produto = 101;
        e.peso = 600.25;
        e.producao = -10;
        db_->add(e);
        db_->add(e);
        e.produto = 102;
        e.peso = 30;
        e.producao = -20;
        db_->add(e);
        e.produto = 103;
        e.peso = 25;
        e.producao = -40;
        db_->add(e);
    }

    // Every printed figure of a row different from its neighbours. BOVINOS: PICANHA with labels
    // in every bracket (k labels of 1,5 / 2,5 / 3,5 / 4,5 / 6,5 / 8,5 kg in bracket k, at 5, 20,
    // 30, 40, 50 and 70 days), 7 of them expired (the six of bracket 6 and one of bracket 5) and
    // 8 about to expire (four of bracket 4, four of bracket 5); ALCATRA with 10 labels of 1 kg at
    // 18 days. SUINOS: FIGADO with 6 expired labels of 2 kg at 28 days.
    void estoqueDistinto()
    {
        db_ = std::make_unique<fixture::Database>();
        const int dias[6] = {5, 20, 30, 40, 50, 70};
        const double pesos[6] = {1.5, 2.5, 3.5, 4.5, 6.5, 8.5};
        fixture::Etiqueta e;
        for (int k = 0; k < 6; ++k)
            for (int i = 0; i <= k; ++i) {
                e.producao = -dias[k];
                e.peso = pesos[k];
                const bool vencida = k == 5 || (k == 4 && i == 0);
                const bool aVencer = k == 3 || (k == 4 && i > 0);
                e.validade = vencida ? -3 : aVencer ? 2 : 100;
                db_->add(e);
            }
        e.produto = 102;
        e.producao = -18;
        e.peso = 1;
        e.validade = 100;
        for (int i = 0; i < 10; ++i)
            db_->add(e);
        e.produto = 103;
        e.producao = -28;
        e.peso = 2;
        e.validade = -1;
        for (int i = 0; i < 6; ++i)
            db_->add(e);
    }

private slots:
    void init()
    {
        db_ = std::make_unique<fixture::Database>();
        estoqueBasico();
    }
    void cleanup() { db_.reset(); }

    void titleByMode_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("stock age") << int(TipoRelatorio::IdadeEstoque) << U("Idade do Estoque");
        QTest::newRow("shelf life") << int(TipoRelatorio::ValidadeEstoque) << U("Vencimentos do Estoque");
    }
    void titleByMode()
    {
        QFETCH(int, tipo);
        QFETCH(QString, titulo);
        FiltrosRelatorio f;
        f.tipo = TipoRelatorio(tipo);
        Execucao run(f);
        const QStringList paginas = run.paginas(pdf("titulo.pdf"));
        QCOMPARE(paginas.size(), 1);
        QVERIFY2(paginas[0].contains(titulo), qPrintable(paginas[0]));
        QCOMPARE(run.texto(0, report::BandKind::PageHeader, QStringLiteral("ppLabelTituloRelatorio")), titulo);
    }

    void defaultBracketHeadings()
    {
        Execucao run;
        const QString texto = withoutSpaces(run.paginas(pdf("faixas.pdf")).value(0));
        qsizetype depois = 0;
        for (const char* titulo : {"1-15", "16-25", "26-35", "36-45", "46-65", "Acimade65Dias"}) {
            const qsizetype em = texto.indexOf(QString::fromLatin1(titulo), depois);
            QVERIFY2(em >= 0, qPrintable(QStringLiteral("%1 not after position %2 in %3")
                                             .arg(QLatin1String(titulo))
                                             .arg(depois)
                                             .arg(texto)));
            depois = em + 1;
        }
        QCOMPARE(run.texto(0, report::BandKind::PageHeader, QStringLiteral("pplblDiasColuna06")),
                 U("Acima de 65 Dias"));
        // Every bracket has its "Cx" and "Kg", so do the total, the expired and the about-to-expire blocks.
        const QString linhas = run.paginas(pdf("faixas.pdf")).value(0);
        QCOMPARE(ocorrencias(linhas, QStringLiteral("Cx")), 9);
        QCOMPARE(ocorrencias(linhas, QStringLiteral("Kg")), 9);
    }

    // An edit posted in the bracket grid heads its columns with the text rebuilt from its values;
    // a bracket whose two values were cleared has an empty heading and no "Cx" or "Kg".
    void editedAndClearedBrackets()
    {
        Execucao run;
        db::Query& q = run.dias().Q_DiasFabricacao();
        QVERIFY(q.locate(QStringLiteral("LINHA"), db::Value(2.0)));
        q.edit();
        q.fieldByName(QStringLiteral("VALOR_INICIAL")).setValue(db::Value(16.0));
        q.fieldByName(QStringLiteral("VALOR_FINAL")).setValue(db::Value(24.0));
        q.post();
        QVERIFY(q.locate(QStringLiteral("LINHA"), db::Value(3.0)));
        q.edit();
        q.fieldByName(QStringLiteral("VALOR_INICIAL")).clear();
        q.fieldByName(QStringLiteral("VALOR_FINAL")).clear();
        q.post();

        const QString texto = run.paginas(pdf("editadas.pdf")).value(0);
        QVERIFY2(texto.contains(U("16 - 24")), qPrintable(texto));
        QVERIFY(!texto.contains(U("16 - 25")));
        QVERIFY(!texto.contains(U("26 - 35")));
        QCOMPARE(run.texto(0, report::BandKind::PageHeader, QStringLiteral("pplblDiasColuna02")), U("16 - 24"));
        QCOMPARE(run.texto(0, report::BandKind::PageHeader, QStringLiteral("pplblDiasColuna03")), QString());
        QCOMPARE(run.texto(0, report::BandKind::PageHeader, QStringLiteral("pplblDiasColuna03CX")), QString());
        QCOMPARE(run.texto(0, report::BandKind::PageHeader, QStringLiteral("pplblDiasColuna03KG")), QString());
        QCOMPARE(ocorrencias(texto, QStringLiteral("Cx")), 8);
        QCOMPARE(ocorrencias(texto, QStringLiteral("Kg")), 8);
        // The cleared bracket's columns still print: its sums are there, blank.
        QCOMPARE(run.texto(0, report::BandKind::Summary, QStringLiteral("ppDBCalc23")), QString());
    }

    // A bracket number without a row heads its columns with "-" and keeps "Cx" and "Kg".
    void missingBracketRow()
    {
        db_->raw("INSERT INTO PARAM_REL_IDADE_ESTOQUE (NUMERO_COLUNA, DESCRICAO, VALOR_INICIAL, VALOR_FINAL) VALUES"
                 " (1, '1 - 15', 1, 15), (2, '16 - 25', 16, 25), (3, '26 - 35', 26, 35),"
                 " (5, '46 - 65', 46, 65), (6, 'Acima de 65 Dias', 66, 9999)");
        Execucao run;
        const QString texto = run.paginas(pdf("sem_faixa.pdf")).value(0);
        QCOMPARE(run.texto(0, report::BandKind::PageHeader, QStringLiteral("pplblDiasColuna04")), QStringLiteral("-"));
        QCOMPARE(run.texto(0, report::BandKind::PageHeader, QStringLiteral("pplblDiasColuna04CX")),
                 QStringLiteral("Cx"));
        QCOMPARE(run.texto(0, report::BandKind::PageHeader, QStringLiteral("pplblDiasColuna04KG")),
                 QStringLiteral("Kg"));
        QVERIFY2(withoutSpaces(texto).contains(QStringLiteral("26-35-46-65")), qPrintable(texto));
        QCOMPARE(ocorrencias(texto, QStringLiteral("Cx")), 9);
    }

    void headerEchoes_data()
    {
        QTest::addColumn<QString>("produto");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<bool>("vencidas");
        QTest::addColumn<QString>("impresso");
        QTest::newRow("every product") << QStringLiteral("0") << U("<Todos>") << true << U("<Todos>");
        QTest::newRow("one product") << QStringLiteral("1001") << QStringLiteral("PICANHA") << false
                                     << QStringLiteral("1001 - PICANHA");
        QTest::newRow("text that is no number") << QStringLiteral("1a") << U("<Todos>") << true << U("1a - <Todos>");
    }
    void headerEchoes()
    {
        QFETCH(QString, produto);
        QFETCH(QString, rotulo);
        QFETCH(bool, vencidas);
        QFETCH(QString, impresso);
        FiltrosRelatorio f;
        f.produto = produto;
        f.listarVencidas = vencidas;
        f.empresa = 1;
        Execucao run(f);
        run.estado().textoProduto = produto;
        run.estado().rotuloProduto = rotulo;
        run.estado().listarVencidas = vencidas;
        const QString texto = run.paginas(pdf("cabecalho.pdf")).value(0);
        QVERIFY2(withoutSpaces(texto).contains(QStringLiteral("Produto:") + withoutSpaces(impresso)),
                 qPrintable(texto));
        QCOMPARE(run.texto(0, report::BandKind::PageHeader, QStringLiteral("ppLabelP_PRODUTO")), impresso);
        QVERIFY(withoutSpaces(texto).contains(QStringLiteral("Empresa:(01)-FrigorificoUm")));
        QVERIFY(withoutSpaces(texto).contains(U("Almoxarifado:<Todos>")));
        QVERIFY(withoutSpaces(texto).contains(U("ListarEtiquetasVencidas")));
        QVERIFY(texto.contains(QStringLiteral("EST04")));
        QVERIFY(texto.contains(QStringLiteral("A 5 dias de Vencer")));
        const report::PlacedItem* box = run.relatorio().page(0).item(QStringLiteral("ppChkListaVencidos"));
        QVERIFY(box);
        QCOMPARE(box->checked, vencidas);
    }

    // Each figure in its own column, found where the reader finds it: under its heading in the
    // PDF. Blank stays blank.
    void everyFigureUnderItsHeading_data()
    {
        QTest::addColumn<int>("banda");
        QTest::addColumn<int>("vez");
        QTest::addColumn<QString>("esquerda"); // what prints left of the numbers
        QTest::addColumn<QStringList>("valores");
        // Cx and Kg of the six brackets, Total Cx, Kg and Dias, Vencidos Cx and Kg, A Vencer Cx and Kg.
        const auto linha = [](const char* texto) { return QString::fromLatin1(texto).split(QLatin1Char('|')); };
        using report::BandKind;
        QTest::newRow("detail, every column")
            << int(BandKind::Detail) << 1 << QStringLiteral("1001 PICANHA")
            << linha("1|1,5|2|5,0|3|10,5|4|18,0|5|32,5|6|51,0|21|118,5|53,5|7|57,5|8|44,0");
        QTest::newRow("detail, blank columns") << int(BandKind::Detail) << 0 << QStringLiteral("205 ALCATRA")
                                               << linha("||10|10,0|||||||||10|10,0|18,0||||");
        QTest::newRow("line footer, every column")
            << int(BandKind::GroupFooter) << 0 << QString()
            << linha("1|1,5|12|15,0|3|10,5|4|18,0|5|32,5|6|51,0|31|128,5|50,7|7|57,5|8|44,0");
        QTest::newRow("line footer, blank columns")
            << int(BandKind::GroupFooter) << 1 << QString() << linha("||||6|12,0|||||||6|12,0|28,0|6|12,0||");
        QTest::newRow("summary") << int(BandKind::Summary) << 0 << QStringLiteral("Total")
                                 << linha("1|1,5|12|15,0|9|22,5|4|18,0|5|32,5|6|51,0|37|140,5|48,8|13|69,5|8|44,0");
    }
    void everyFigureUnderItsHeading()
    {
        QFETCH(int, banda);
        QFETCH(int, vez);
        QFETCH(QString, esquerda);
        QFETCH(QStringList, valores);
        estoqueDistinto();
        Execucao run;
        const QString arquivo = pdf("colunas.pdf");
        QCOMPARE(run.paginas(arquivo).size(), 1);
        const std::vector<PdfWord> palavras = pdfWords(arquivo, 0);
        const ReportColumns colunas = reportColumns(palavras);
        QCOMPARE(colunas.headings.join(QLatin1Char(' ')),
                 QStringLiteral("Cx Kg Cx Kg Cx Kg Cx Kg Cx Kg Cx Kg Cx Kg Dias Cx Kg Cx Kg"));
        // The headings of the first row stand over their columns: the brackets over their pairs,
        // "Total" over its Cx and Kg, "Vencidos" and the horizon over theirs.
        const auto centro = [&](const QString& texto) {
            for (const PdfWord& p : palavras)
                if (p.text == texto)
                    return p.box.center().x();
            return -1.0;
        };
        const auto sobre = [&](const QString& texto, int coluna) {
            const double x = centro(texto);
            return x > colunas.rightEdges[size_t(coluna)] - 10 && x < colunas.rightEdges[size_t(coluna + 1)];
        };
        QVERIFY(sobre(QStringLiteral("1"), 0) || sobre(QStringLiteral("15"), 0));
        QVERIFY(sobre(QStringLiteral("Acima"), 10));
        QVERIFY(sobre(QStringLiteral("Total"), 12));
        QVERIFY(sobre(QStringLiteral("Vencidos"), 15));
        QVERIFY(sobre(QStringLiteral("Vencer"), 17));

        const report::Page& p = run.relatorio().page(0);
        const report::PlacedBand* placed = nullptr;
        for (const report::PlacedBand& b : p.bands)
            if (int(b.kind) == banda && vez-- == 0) {
                placed = &b;
                break;
            }
        QVERIFY(placed);
        QString aEsquerda;
        QCOMPARE(valuesByColumn(palavras, colunas, placed->rect, &aEsquerda), valores);
        QCOMPARE(aEsquerda.trimmed(), esquerda);
        // The fixture's point: no figure of a full row equals another.
        QStringList cheios = valores;
        cheios.removeAll(QString());
        if (cheios.size() == valores.size()) {
            cheios.removeDuplicates();
            QCOMPARE(cheios.size(), valores.size());
        }
    }

    // One layout printed three times, its header's sources changed in between: the bracket
    // headings with their "Cx" and "Kg", the expired-labels box and the product follow every run,
    // in the page model and in what the PDF draws.
    void headerFollowsEveryRun()
    {
        Execucao run;
        db::Query& q = run.dias().Q_DiasFabricacao();
        const auto faixa = [&](int linha, const db::Value& inicial, const db::Value& final_) {
            mudarFaixa(q, linha, inicial, final_);
        };
        const struct {
            const char* nome;
            std::function<void()> mudar;
            bool vencidas;
            const char* produto;
            const char* rotulo;
            const char* faixa2;
            const char* faixa3;
            const char* impresso;
        } vezes[] = {
            {"first", [] {}, true, "0", "", "16 - 25", "26 - 35", "<Todos>"},
            {"edited",
             [&] {
                 faixa(2, db::Value(16.0), db::Value(24.0));
                 faixa(3, db::Value(), db::Value());
             },
             false, "205", "ALCATRA", "16 - 24", "", "205 - ALCATRA"},
            {"back", [&] { faixa(3, db::Value(25.0), db::Value(35.0)); }, true, "1001", "PICANHA", "16 - 24", "25 - 35",
             "1001 - PICANHA"},
        };
        using report::BandKind;
        for (const auto& v : vezes) {
            v.mudar();
            run.estado().listarVencidas = v.vencidas;
            run.estado().textoProduto = QString::fromLatin1(v.produto);
            run.estado().rotuloProduto = QString::fromLatin1(v.rotulo);
            const QString arquivo = pdf("vezes.pdf");
            const QString texto = run.paginas(arquivo).value(0);
            const QString onde = QString::fromLatin1(v.nome);
            const QString faixa3 = QString::fromLatin1(v.faixa3);
            QCOMPARE(run.texto(0, BandKind::PageHeader, QStringLiteral("pplblDiasColuna02")), U(v.faixa2));
            QCOMPARE(run.texto(0, BandKind::PageHeader, QStringLiteral("pplblDiasColuna03")), faixa3);
            QCOMPARE(run.texto(0, BandKind::PageHeader, QStringLiteral("pplblDiasColuna03CX")),
                     faixa3.isEmpty() ? QString() : QStringLiteral("Cx"));
            QCOMPARE(run.texto(0, BandKind::PageHeader, QStringLiteral("pplblDiasColuna03KG")),
                     faixa3.isEmpty() ? QString() : QStringLiteral("Kg"));
            QCOMPARE(run.texto(0, BandKind::PageHeader, QStringLiteral("ppLabelP_PRODUTO")), U(v.impresso));
            // What the PDF shows of it.
            QVERIFY2(withoutSpaces(texto).contains(withoutSpaces(U(v.faixa2))), qPrintable(onde));
            QVERIFY2(withoutSpaces(texto).contains(U("Produto:") + withoutSpaces(U(v.impresso))), qPrintable(onde));
            QCOMPARE(ocorrencias(texto, QStringLiteral("Kg")), faixa3.isEmpty() ? 8 : 9);
            const report::PlacedItem* box = run.relatorio().page(0).item(QStringLiteral("ppChkListaVencidos"));
            QVERIFY(box);
            QCOMPARE(box->checked, v.vencidas);
            const double marcado = pdfInk(arquivo, 0, box->rect);
            QVERIFY2(v.vencidas ? marcado > 0.05 : marcado < 0.01,
                     qPrintable(onde + QStringLiteral(": %1 of the box drawn").arg(marcado)));
        }
    }

    // Sums restart with each line; Dias is the line's and the report's weighted average; zero
    // prints nothing.
    void lineFootersAndSummary()
    {
        Execucao run;
        const QString texto = run.paginas(pdf("totais.pdf")).value(0);
        report::Report& r = run.relatorio();
        const QString totalPeso = run.elementoDoCampo(r.detail(), QStringLiteral("TOTAL_PESO"));
        const QString caixas1 = run.elementoDoCampo(r.detail(), QStringLiteral("CAIXAS_01A15"));
        const QString peso1 = run.elementoDoCampo(r.detail(), QStringLiteral("PESO_01A15"));
        const QString vencidas = run.elementoDoCampo(r.detail(), QStringLiteral("CAIXAS_VENCIDAS"));
        const QString dias = run.elementoDoCampo(r.detail(), QStringLiteral("MEDIA_DIAS"));
        const QString diasLinha = run.elementoDoCampo(r.group(0).footer(), QStringLiteral("MEDIA_DIAS_LINHA"));
        const QString diasGeral = run.elementoDoCampo(r.summary(), QStringLiteral("MEDIA_DIAS_GERAL"));
        QVERIFY(!totalPeso.isEmpty() && !diasLinha.isEmpty() && !diasGeral.isEmpty());

        using report::BandKind;
        // BOVINOS: ALCATRA (code 205) before PICANHA (code 1001), the codes ordered as numbers.
        QCOMPARE(run.texto(0, BandKind::Detail, QStringLiteral("ppDBText26"), 0), QStringLiteral("ALCATRA"));
        QCOMPARE(run.texto(0, BandKind::Detail, QStringLiteral("ppDBText26"), 1), QStringLiteral("PICANHA"));
        QCOMPARE(run.texto(0, BandKind::Detail, caixas1, 1), QStringLiteral("2"));
        QCOMPARE(run.texto(0, BandKind::Detail, peso1, 1), QStringLiteral("1.200,5"));
        QCOMPARE(run.texto(0, BandKind::Detail, dias, 1), QStringLiteral("10,0"));
        QCOMPARE(run.texto(0, BandKind::Detail, caixas1, 0), QString()); // ALCATRA is in bracket 2
        QCOMPARE(run.texto(0, BandKind::Detail, vencidas, 0), QString());

        // BOVINOS: 1.230,5 kg, (1.200,5 x 10 + 30 x 20) / 1.230,5 = 10,24 days.
        const QString somaPeso = [&] {
            for (const auto& e : r.group(0).footer().elements())
                if (const auto* c = dynamic_cast<const report::CalcField*>(e.get());
                    c && c->field() == QLatin1String("TOTAL_PESO"))
                    return c->name();
            return QString();
        }();
        QCOMPARE(run.texto(0, BandKind::GroupFooter, somaPeso, 0), QStringLiteral("1.230,5"));
        QCOMPARE(run.texto(0, BandKind::GroupFooter, diasLinha, 0), QStringLiteral("10,2"));
        // SUINOS restarts: 25 kg at 40 days.
        QCOMPARE(run.texto(0, BandKind::GroupFooter, somaPeso, 1), QStringLiteral("25,0"));
        QCOMPARE(run.texto(0, BandKind::GroupFooter, diasLinha, 1), QStringLiteral("40,0"));
        // The report: 1.255,5 kg, (12.005 + 600 + 1.000) / 1.255,5 = 10,84 days.
        const QString totalGeral = [&] {
            for (const auto& e : r.summary().elements())
                if (const auto* c = dynamic_cast<const report::CalcField*>(e.get());
                    c && c->field() == QLatin1String("TOTAL_PESO"))
                    return c->name();
            return QString();
        }();
        QCOMPARE(run.texto(0, BandKind::Summary, totalGeral), QStringLiteral("1.255,5"));
        QCOMPARE(run.texto(0, BandKind::Summary, diasGeral), QStringLiteral("10,8"));
        // Nothing expired and nothing above 65 days: those sums print blank in every footer and
        // in the summary, not "0".
        const auto soma = [](report::Band& banda, const char* campo) {
            for (const auto& e : banda.elements())
                if (const auto* c = dynamic_cast<const report::CalcField*>(e.get());
                    c && c->field() == QLatin1String(campo))
                    return c->name();
            return QString();
        };
        for (const char* campo : {"CAIXAS_VENCIDAS", "PESO_VENCIDAS", "CAIXAS_66A", "PESO_66A"}) {
            const QString noGrupo = soma(r.group(0).footer(), campo);
            const QString noTotal = soma(r.summary(), campo);
            QVERIFY(!noGrupo.isEmpty() && !noTotal.isEmpty());
            QCOMPARE(run.texto(0, BandKind::GroupFooter, noGrupo, 0), QString());
            QCOMPARE(run.texto(0, BandKind::GroupFooter, noGrupo, 1), QString());
            QCOMPARE(run.texto(0, BandKind::Summary, noTotal), QString());
        }
        for (const char* impresso : {"1.230,5", "10,2", "40,0", "1.255,5", "10,8"})
            QVERIFY2(texto.contains(QLatin1String(impresso)), impresso);
        QVERIFY(texto.contains(U("Linha Produto:")));
        QVERIFY(withoutSpaces(texto).contains(QStringLiteral("10-BOVINOS")));
    }

    // The Total column is the sum of the six bracket columns in every detail row, line footer and
    // the summary, in both modes, with and without expired labels, also when expired labels lie
    // outside every bracket (produced today, in mode idade; every expired label, in mode validade).
    void totalIsTheSumOfTheBrackets_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("listarVencidas");
        QTest::newRow("idade, expired listed") << int(TipoRelatorio::IdadeEstoque) << true;
        QTest::newRow("idade, expired not listed") << int(TipoRelatorio::IdadeEstoque) << false;
        QTest::newRow("validade, expired listed") << int(TipoRelatorio::ValidadeEstoque) << true;
        QTest::newRow("validade, expired not listed") << int(TipoRelatorio::ValidadeEstoque) << false;
    }
    void totalIsTheSumOfTheBrackets()
    {
        QFETCH(int, tipo);
        QFETCH(bool, listarVencidas);
        estoqueDistinto();
        fixture::Etiqueta hoje; // produced today, expired: outside every default bracket by age
        hoje.producao = 0.25;
        hoje.validade = -2;
        hoje.peso = 5.5;
        db_->add(hoje);
        hoje.produto = 103;
        db_->add(hoje);
        FiltrosRelatorio f;
        f.tipo = TipoRelatorio(tipo);
        f.listarVencidas = listarVencidas;
        Execucao run(f);
        run.paginas(pdf("total.pdf"));
        report::Report& r = run.relatorio();

        // The element of a band that prints a field: a field text in the detail, a sum elsewhere.
        const auto elemento = [](report::Band& banda, const char* campo) {
            for (const auto& e : banda.elements()) {
                if (const auto* t = dynamic_cast<const report::FieldText*>(e.get());
                    t && t->field() == QLatin1String(campo))
                    return t->name();
                if (const auto* c = dynamic_cast<const report::CalcField*>(e.get());
                    c && c->field() == QLatin1String(campo))
                    return c->name();
            }
            return QString();
        };
        // A printed figure ("1.230,5"; blank for zero) as a number.
        const auto numero = [](QString texto) {
            texto.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
            return texto.isEmpty() ? 0.0 : texto.toDouble();
        };
        const char* const caixas[] = {"CAIXAS_01A15", "CAIXAS_16A25", "CAIXAS_26A35",
                                      "CAIXAS_36A45", "CAIXAS_46A65", "CAIXAS_66A"};
        const char* const pesos[] = {"PESO_01A15", "PESO_16A25", "PESO_26A35", "PESO_36A45", "PESO_46A65", "PESO_66A"};
        struct Faixa {
            report::BandKind kind;
            report::Band* band;
            int printings;
        };
        using report::BandKind;
        const Faixa bandas[] = {{BandKind::Detail, &r.detail(), 3},
                                {BandKind::GroupFooter, &r.group(0).footer(), 2},
                                {BandKind::Summary, &r.summary(), 1}};
        int comForaDasFaixas = 0;
        for (const Faixa& b : bandas) {
            for (int vez = 0; vez < b.printings; ++vez) {
                for (const auto& [colunas, total] :
                     {std::pair{caixas, "TOTAL_CAIXAS"}, std::pair{pesos, "TOTAL_PESO"}}) {
                    double soma = 0;
                    for (int k = 0; k < 6; ++k)
                        soma += numero(run.texto(0, b.kind, elemento(*b.band, colunas[k]), vez));
                    const QString impresso = run.texto(0, b.kind, elemento(*b.band, total), vez);
                    QVERIFY2(std::fabs(numero(impresso) - soma) < 1e-9,
                             qPrintable(QStringLiteral("%1 #%2: %3 printed, brackets %4")
                                            .arg(QLatin1String(total))
                                            .arg(vez)
                                            .arg(impresso)
                                            .arg(soma)));
                }
                if (b.kind == BandKind::Summary && listarVencidas)
                    comForaDasFaixas = int(numero(run.texto(0, b.kind, elemento(*b.band, "CAIXAS_VENCIDAS"))));
            }
        }
        // The fixture has expired labels outside every bracket: 2 produced today, and in mode
        // validade the 13 others too.
        if (listarVencidas)
            QCOMPARE(comForaDasFaixas, 15);
    }

    // A weight that is not positive gives an average of 0, which prints blank like every zero.
    void averageOfNoWeightIsBlank()
    {
        db_.reset();
        db_ = std::make_unique<fixture::Database>();
        fixture::Etiqueta e;
        e.peso = 0;
        db_->add(e);
        Execucao run;
        run.paginas(pdf("sem_peso.pdf"));
        report::Report& r = run.relatorio();
        QCOMPARE(run.texto(0, report::BandKind::Detail, run.elementoDoCampo(r.detail(), QStringLiteral("MEDIA_DIAS"))),
                 QString());
        QCOMPARE(run.texto(0, report::BandKind::GroupFooter,
                           run.elementoDoCampo(r.group(0).footer(), QStringLiteral("MEDIA_DIAS_LINHA"))),
                 QString());
        QCOMPARE(run.texto(0, report::BandKind::Summary,
                           run.elementoDoCampo(r.summary(), QStringLiteral("MEDIA_DIAS_GERAL"))),
                 QString());
        QCOMPARE(
            run.texto(0, report::BandKind::Detail, run.elementoDoCampo(r.detail(), QStringLiteral("CAIXAS_36A45"))),
            QString());
    }

    // The widest realistic figures (boxes up to 999.999, kilograms up to 1.000.000,0, nearly ten
    // thousand days) print whole, inside their columns, without touching each other or a rule; a
    // long description wraps rather than being cut.
    void widestFiguresStayInTheirColumns()
    {
        const QStringList colunas = stock_age::colunasRelatorio();
        const QString descricao =
            QStringLiteral("FRALDINHA EXPORTACAO CONGELADA EM CAIXA DE VINTE E CINCO QUILOS SEM OSSO");
        std::vector<db::Value> linha;
        for (const QString& c : colunas) {
            if (c.startsWith(QLatin1String("CAIXAS_")) || c == QLatin1String("TOTAL_CAIXAS"))
                linha.emplace_back(999999.0);
            else if (c.startsWith(QLatin1String("PESO_")) || c == QLatin1String("TOTAL_PESO"))
                linha.emplace_back(1000000.0);
            else if (c.startsWith(QLatin1String("MEDIA_DIAS")))
                linha.emplace_back(9999.0);
            else if (c == QLatin1String("CODIGO_PRODUTO"))
                linha.emplace_back(QStringLiteral("99999"));
            else if (c == QLatin1String("DESCRICAO_PRODUTO"))
                linha.emplace_back(descricao);
            else if (c == QLatin1String("P_DATA_ESTOQUE"))
                linha.emplace_back(db::DateTime{46000.5});
            else if (c == QLatin1String("P_DIAS_VENCER"))
                linha.emplace_back(QStringLiteral("A 999 dias de Vencer"));
            else
                linha.emplace_back(QStringLiteral("999 - ") + c);
        }
        LayoutRelatorio layout;
        layout.buscarLogotipo = [] { return std::unique_ptr<QImage>(); };
        layout.ppRelatorio().setDataSource(
            std::make_unique<report::MemoryRowSource>(colunas, std::vector<report::MemoryRowSource::Row>{linha}));
        const report::Page& p = layout.ppRelatorio().page(0);

        struct Faixa {
            double esquerda, direita, topo, base;
            QString nome, texto;
        };
        int kg = 0;
        for (size_t b = 0; b < p.bands.size(); ++b) {
            std::vector<Faixa> textos;
            std::vector<const report::PlacedItem*> regras;
            for (const report::PlacedItem* item : p.bandItems(int(b))) {
                if (item->kind == report::ItemKind::Line && item->rect.width() == 0)
                    regras.push_back(item);
                if (item->kind != report::ItemKind::Text || item->text().isEmpty())
                    continue;
                for (const report::TextLine& l : item->lines)
                    textos.push_back({l.origin.x(), l.origin.x() + l.width, l.origin.y() - item->ascent,
                                      l.origin.y() - item->ascent + item->lineSpacing, item->name, l.text});
                if (item->text() == QLatin1String("1.000.000,0"))
                    ++kg;
                if (p.bands[b].kind != report::BandKind::PageHeader && p.bands[b].kind != report::BandKind::PageFooter
                    && p.bands[b].kind != report::BandKind::GroupHeader && item->name != QLatin1String("ppLabel19")
                    && item->name != QLatin1String("ppDBText25") && item->name != QLatin1String("ppDBText26"))
                    QVERIFY2(item->text() == QLatin1String("999.999") || item->text() == QLatin1String("1.000.000,0")
                                 || item->text() == QLatin1String("9.999,0"),
                             qPrintable(item->name + QStringLiteral(": ") + item->text()));
            }
            for (size_t i = 0; i < textos.size(); ++i) {
                const Faixa& a = textos[i];
                QVERIFY2(a.esquerda >= -0.01 && a.direita <= 297 - 2 * 6.35 + 6.35 + 0.01, qPrintable(a.nome));
                for (size_t j = i + 1; j < textos.size(); ++j) {
                    const Faixa& c = textos[j];
                    const bool mesmaAltura = a.topo < c.base - 0.2 && c.topo < a.base - 0.2;
                    QVERIFY2(!mesmaAltura || a.direita <= c.esquerda + 0.01 || c.direita <= a.esquerda + 0.01,
                             qPrintable(
                                 QStringLiteral("%1 \"%2\" overlaps %3 \"%4\"").arg(a.nome, a.texto, c.nome, c.texto)));
                }
                for (const report::PlacedItem* r : regras) {
                    const double x = r->rect.left();
                    const bool cruza = a.esquerda < x - 0.05 && a.direita > x + 0.05 && a.topo < r->rect.bottom()
                                       && a.base > r->rect.top();
                    QVERIFY2(!cruza, qPrintable(QStringLiteral("%1 \"%2\" crosses %3").arg(a.nome, a.texto, r->name)));
                }
            }
        }
        QCOMPARE(kg, 3 * 9); // nine kilogram columns in the detail, the line's footer and the summary
        // The description wraps whole.
        QString impresso;
        for (const report::PlacedItem* item : p.itemsNamed(QStringLiteral("ppDBText26")))
            impresso += item->text();
        QCOMPARE(impresso.simplified(), descricao);
    }

    void pageFooterOnEveryPage()
    {
        // 120 more products of BOVINOS, a box each: several pages.
        for (int i = 0; i < 120; ++i) {
            db_->raw(QStringLiteral("INSERT INTO PRODUTO VALUES (%1, '%2', 'PRODUTO %2', 1, 'CCO')")
                         .arg(1000 + i)
                         .arg(7000 + i)
                         .toUtf8()
                         .constData());
            fixture::Etiqueta e;
            e.produto = 1000 + i;
            db_->add(e);
        }
        Execucao run;
        const QStringList paginas = run.paginas(pdf("paginas.pdf"));
        QVERIFY(paginas.size() >= 3);
        QCOMPARE(paginas.size(), run.relatorio().pageCount());
        db::Query usuario;
        usuario.setSql({QStringLiteral("SELECT USER U FROM DUAL")});
        usuario.open();
        const QString nome = usuario.field(0).asString();
        QVERIFY(!nome.isEmpty());
        for (int p = 0; p < paginas.size(); ++p) {
            const QString texto = withoutSpaces(paginas[p]);
            QVERIFY2(texto.contains(QStringLiteral("Korvo-SistemasCorporativos")), qPrintable(texto));
            QVERIFY2(texto.contains(U("Usuário:") + nome), qPrintable(texto));
            QVERIFY2(texto.contains(U("Emissão:05/03/2025")), qPrintable(texto));
            QVERIFY2(texto.contains(QStringLiteral("Pag.:%1").arg(p + 1)), qPrintable(texto));
            // The header and the headings on every page too.
            QVERIFY(texto.contains(QStringLiteral("IdadedoEstoque")));
            QVERIFY(texto.contains(QStringLiteral("Acimade65Dias")));
        }
        QVERIFY(withoutSpaces(paginas.last()).contains(QStringLiteral("Total")));
    }

    // The logo is fetched at the first generation of a layout only, however often it prints.
    void logoOncePerLayout()
    {
        int chamadas = 0;
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        Execucao run;
        run.layout().buscarLogotipo = [&] {
            ++chamadas;
            return std::make_unique<QImage>(logo);
        };
        run.paginas(pdf("logo1.pdf"));
        QVERIFY(run.relatorio().page(0).item(QStringLiteral("ppImage1")));
        run.paginas(pdf("logo2.pdf"));
        QCOMPARE(chamadas, 1);
        QVERIFY(run.relatorio().page(0).item(QStringLiteral("ppImage1")));

        Execucao outra;
        outra.layout().buscarLogotipo = run.layout().buscarLogotipo;
        outra.paginas(pdf("logo3.pdf"));
        QCOMPARE(chamadas, 2);
    }

    void missingOrFailingLogo_data()
    {
        QTest::addColumn<bool>("falha");
        QTest::newRow("no logo") << false;
        QTest::newRow("logo query fails") << true;
    }
    void missingOrFailingLogo()
    {
        QFETCH(bool, falha);
        Execucao run;
        run.layout().buscarLogotipo = [falha]() -> std::unique_ptr<QImage> {
            if (falha)
                throw std::runtime_error("logo query failed");
            return nullptr;
        };
        const QStringList paginas = run.paginas(pdf("sem_logo.pdf"));
        QCOMPARE(paginas.size(), 1);
        QVERIFY(paginas[0].contains(U("Idade do Estoque")));
        QVERIFY(!run.relatorio().page(0).item(QStringLiteral("ppImage1")));
    }

    // The session's company logo, through the shared routine, when nothing replaces it.
    // The chart page only when asked for: without it the pages are those of a layout that never
    // had it, whether or not an earlier run printed it; with it, one page more after them.
    void chartPageOnlyWhenAsked_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::newRow("stock age") << int(TipoRelatorio::IdadeEstoque);
        QTest::newRow("shelf life") << int(TipoRelatorio::ValidadeEstoque);
    }
    void chartPageOnlyWhenAsked()
    {
        QFETCH(int, tipo);
        estoqueDistinto();
        FiltrosRelatorio f;
        f.tipo = TipoRelatorio(tipo);
        // The moment of the stock is the database's clock at each run: its time is left out.
        static const QRegularExpression hora(QStringLiteral("\\d\\d:\\d\\d:\\d\\d"));
        const auto semHora = [](QStringList t) {
            for (QString& s : t)
                s.replace(hora, QStringLiteral("hh:mm:ss"));
            return t;
        };
        const auto modeloSemHora = [&](report::Report& r) {
            QList<QStringList> t = textosDasPaginas(r);
            for (QStringList& p : t)
                p = semHora(p);
            return t;
        };
        Execucao antes(f);
        const QStringList semGrafico = semHora(antes.paginas(pdf("sem-grafico.pdf")));
        const QList<QStringList> modelo = modeloSemHora(antes.relatorio());

        Execucao run(f);
        run.layout().definirGrafico(true);
        const QStringList comGrafico = semHora(run.paginas(pdf("com-grafico.pdf")));
        QCOMPARE(comGrafico.size(), semGrafico.size() + 1);
        QCOMPARE(comGrafico.mid(0, semGrafico.size()), semGrafico);
        QCOMPARE(modeloSemHora(run.relatorio()).mid(0, modelo.size()), modelo);

        run.layout().definirGrafico(false);
        QCOMPARE(semHora(run.paginas(pdf("sem-grafico-de-novo.pdf"))), semGrafico);
        QCOMPARE(modeloSemHora(run.relatorio()), modelo);
    }

    // The chart page as the rows give it: the headline figures are the sums of the rows' columns,
    // the average the rows' overall average; one bar per bracket, as tall as its kilograms at one
    // scale, under the bracket's heading; the expired kilograms as a bar of their own only when
    // expired labels are listed; the page header and footer of the report.
    void chartPageFromTheRows_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("vencidas");
        QTest::addColumn<QString>("titulo");
        const QString idade = U("Quilos por faixa de idade (dias desde a produção)");
        const QString validade = U("Quilos por faixa de validade (dias até o vencimento)");
        QTest::newRow("stock age, expired listed") << int(TipoRelatorio::IdadeEstoque) << true << idade;
        QTest::newRow("stock age, expired left out") << int(TipoRelatorio::IdadeEstoque) << false << idade;
        QTest::newRow("shelf life, expired listed") << int(TipoRelatorio::ValidadeEstoque) << true << validade;
        QTest::newRow("shelf life, expired left out") << int(TipoRelatorio::ValidadeEstoque) << false << validade;
    }
    void chartPageFromTheRows()
    {
        QFETCH(int, tipo);
        QFETCH(bool, vencidas);
        QFETCH(QString, titulo);
        estoqueDistinto();
        FiltrosRelatorio f;
        f.tipo = TipoRelatorio(tipo);
        f.listarVencidas = vencidas;
        Execucao run(f);
        run.estado().listarVencidas = vencidas;
        run.layout().definirGrafico(true);
        const QStringList paginas = run.paginas(pdf("grafico.pdf"));
        const int ultima = int(paginas.size()) - 1;
        const report::Page& p = run.relatorio().page(ultima);
        db::Query& q = run.consulta();

        const struct {
            const char* elemento;
            const char* campo;
            const char* formato;
        } figuras[] = {
            {"ppCalcGraficoCaixas1", "TOTAL_CAIXAS", "#,0;-#,0"},
            {"ppCalcGraficoPeso1", "TOTAL_PESO", "#,0.0;-#,0.0"},
            {"ppCalcGraficoCaixas2", "CAIXAS_VENCIDAS", "#,0;-#,0"},
            {"ppCalcGraficoPeso2", "PESO_VENCIDAS", "#,0.0;-#,0.0"},
            {"ppCalcGraficoCaixas3", "CAIXAS_A_VENCER", "#,0;-#,0"},
            {"ppCalcGraficoPeso3", "PESO_A_VENCER", "#,0.0;-#,0.0"},
        };
        for (const auto& fig : figuras)
            QCOMPARE(p.item(QString::fromLatin1(fig.elemento))->text(), formatado(fig.formato, soma(q, fig.campo)));
        q.first();
        QCOMPARE(p.item(QStringLiteral("ppLabelGraficoMediaDias"))->text(),
                 formatado("#,0.0;-#,0.0", q.fieldByName(QStringLiteral("MEDIA_DIAS_GERAL")).asFloat()));
        QCOMPARE(p.item(QStringLiteral("ppLabelGraficoTitulo3"))->text(),
                 q.fieldByName(QStringLiteral("P_DIAS_VENCER")).asString());
        QCOMPARE(p.item(QStringLiteral("ppLabelGraficoFaixas"))->text(), titulo);
        QVERIFY(paginas[ultima].contains(titulo));

        // The bars: heading, height per kilogram the same for all.
        static const char* const kPesos[6] = {"PESO_01A15", "PESO_16A25", "PESO_26A35",
                                              "PESO_36A45", "PESO_46A65", "PESO_66A"};
        const auto cabecalhos = stock_age::descricoesFaixas(run.dias().Q_DiasFabricacao());
        double escala = 0;
        const auto altura = [&](int k) {
            double h = 0;
            for (const report::PlacedItem* parte : itensComecando(p, QStringLiteral("ppGraficoFaixas.bar.%1.").arg(k)))
                h += parte->rect.height();
            return h;
        };
        for (int k = 1; k <= 6; ++k) {
            QCOMPARE(p.item(QStringLiteral("ppGraficoFaixas.category.%1").arg(k))->text(), *cabecalhos[size_t(k - 1)]);
            const double kg = soma(q, kPesos[k - 1]);
            if (kg <= 0) {
                QCOMPARE(altura(k), 0.0);
                continue;
            }
            if (escala == 0)
                escala = altura(k) / kg;
            QVERIFY2(qAbs(altura(k) - kg * escala) < 1e-6, qPrintable(QString::number(k)));
        }
        QVERIFY(escala > 0);
        const double vencidosKg = soma(q, "PESO_VENCIDAS");
        if (vencidas) {
            QCOMPARE(p.item(QStringLiteral("ppGraficoFaixas.category.7"))->text(), U("Vencidos"));
            QVERIFY(vencidosKg > 0);
            QVERIFY(qAbs(altura(7) - vencidosKg * escala) < 1e-6);
            QVERIFY(p.item(QStringLiteral("ppGraficoFaixas.bar.7.0")));
        } else {
            QVERIFY(!p.item(QStringLiteral("ppGraficoFaixas.category.7")));
            QCOMPARE(altura(7), 0.0);
        }
        // The lines stacked in the legend, in the order of the rows.
        QStringList linhas;
        for (q.first(); !q.eof(); q.next())
            if (!linhas.contains(q.fieldByName(QStringLiteral("DESCRICAO_LINHA")).asString()))
                linhas << q.fieldByName(QStringLiteral("DESCRICAO_LINHA")).asString();
        QCOMPARE(linhas.size(), 2);
        for (int s = 1; s <= 2; ++s)
            QCOMPARE(p.item(QStringLiteral("ppGraficoFaixas.legendText.%1").arg(s))->text(), linhas[s - 1]);

        QCOMPARE(run.texto(ultima, report::BandKind::PageHeader, QStringLiteral("ppLabelTituloRelatorio")),
                 tipo == int(TipoRelatorio::IdadeEstoque) ? U("Idade do Estoque") : U("Vencimentos do Estoque"));
        QCOMPARE(run.texto(ultima, report::BandKind::PageHeader, QStringLiteral("ppDBText1")), U("<Todas>"));
        QCOMPARE(run.texto(ultima, report::BandKind::PageFooter, QStringLiteral("ppSystemVariable2")),
                 QStringLiteral("Pag.: %1").arg(ultima + 1));
        // The table's two rows of headings head the table's pages only: on the chart page the
        // header ends with the filters and the report's code, and the chart follows at once.
        const report::Page& tabela = run.relatorio().page(0);
        for (const char* titulo : {"ppLabel6", "ppLabel7", "ppLabel9", "ppLabel10", "ppLabel11", "ppDBText19",
                                   "ppShape1", "ppLine24", "ppLine25"}) {
            QVERIFY2(tabela.item(QLatin1String(titulo)), titulo);
            QVERIFY2(!p.item(QLatin1String(titulo)), titulo);
        }
        for (const char* mantido : {"ppLabel3", "ppDBText4", "ppLabel57", "ppLine23"})
            QVERIFY2(p.item(QLatin1String(mantido)), mantido);
        const auto cabecalho = std::find_if(p.bands.begin(), p.bands.end(), [](const report::PlacedBand& b) {
            return b.kind == report::BandKind::PageHeader;
        });
        QVERIFY(cabecalho != p.bands.end());
        QVERIFY(cabecalho->rect.height() < tabela.bands.front().rect.height());
    }

    // One layout previewed again and again, as the window does: every caption and figure of the
    // chart page follows the run it prints (the mode's title, the horizon, the brackets, the
    // expired bar, the sums), none keeps a value of an earlier run.
    void chartPageFollowsEveryRun()
    {
        estoqueDistinto();
        Execucao run;
        run.layout().definirGrafico(true);
        db::Query& q = run.dias().Q_DiasFabricacao();
        const auto faixa = [&](int linha, const db::Value& inicial, const db::Value& final_) {
            mudarFaixa(q, linha, inicial, final_);
        };
        const struct {
            const char* nome;
            std::function<void()> mudar;
            TipoRelatorio tipo;
            bool vencidas;
            double diasVencer;
            const char* faixa3; // "": cleared
        } vezes[] = {
            {"first", [] {}, TipoRelatorio::IdadeEstoque, true, 5, "26 - 35"},
            {"shelf life, bracket cleared", [&] { faixa(3, db::Value(), db::Value()); }, TipoRelatorio::ValidadeEstoque,
             false, 12, ""},
            {"back", [&] { faixa(3, db::Value(26.0), db::Value(34.0)); }, TipoRelatorio::IdadeEstoque, true, 30,
             "26 - 34"},
        };
        const auto tituloGrafico = [](TipoRelatorio tipo) {
            return tipo == TipoRelatorio::IdadeEstoque ? U("Quilos por faixa de idade (dias desde a produção)")
                                                       : U("Quilos por faixa de validade (dias até o vencimento)");
        };
        for (const auto& v : vezes) {
            v.mudar();
            FiltrosRelatorio f;
            f.tipo = v.tipo;
            f.listarVencidas = v.vencidas;
            f.diasVencer = v.diasVencer;
            run.definirFiltros(f);
            run.estado().listarVencidas = v.vencidas;
            const QStringList paginas = run.paginas(pdf("grafico-vezes.pdf"));
            const QString onde = QString::fromLatin1(v.nome);
            const report::Page& p = run.relatorio().page(int(paginas.size()) - 1);
            db::Query& consulta = run.consulta();
            QCOMPARE(p.item(QStringLiteral("ppLabelGraficoFaixas"))->text(), tituloGrafico(v.tipo));
            QCOMPARE(p.item(QStringLiteral("ppLabelGraficoTitulo3"))->text(),
                     QStringLiteral("A %1 dias de Vencer").arg(v.diasVencer));
            QCOMPARE(p.item(QStringLiteral("ppCalcGraficoPeso1"))->text(),
                     formatado("#,0.0;-#,0.0", soma(consulta, "TOTAL_PESO")));
            QCOMPARE(p.item(QStringLiteral("ppCalcGraficoPeso3"))->text(),
                     formatado("#,0.0;-#,0.0", soma(consulta, "PESO_A_VENCER")));
            const report::PlacedItem* terceira = p.item(QStringLiteral("ppGraficoFaixas.category.3"));
            if (*v.faixa3)
                QVERIFY2(terceira && terceira->text() == U(v.faixa3), qPrintable(onde));
            else
                QVERIFY2(!terceira, qPrintable(onde));
            QVERIFY2(bool(p.item(QStringLiteral("ppGraficoFaixas.category.7"))) == v.vencidas, qPrintable(onde));
            QVERIFY2(paginas.last().contains(tituloGrafico(v.tipo)), qPrintable(onde));
        }
    }

    // A bracket whose description was cleared has no bar and no caption on the chart page; an
    // empty selection prints the page with zeros and no bars.
    void chartPageClearedBracketAndNoRows()
    {
        estoqueDistinto();
        Execucao run;
        db::Query& q = run.dias().Q_DiasFabricacao();
        QVERIFY(q.locate(QStringLiteral("LINHA"), db::Value(2.0)));
        q.edit();
        q.fieldByName(QStringLiteral("VALOR_INICIAL")).setValue(db::Value());
        q.fieldByName(QStringLiteral("VALOR_FINAL")).setValue(db::Value());
        q.post();
        run.layout().definirGrafico(true);
        run.paginas(pdf("faixa-limpa.pdf"));
        const report::Page& p = run.relatorio().page(run.relatorio().pageCount() - 1);
        QVERIFY(!p.item(QStringLiteral("ppGraficoFaixas.category.2")));
        QVERIFY(itensComecando(p, QStringLiteral("ppGraficoFaixas.bar.2.")).empty());
        QVERIFY(p.item(QStringLiteral("ppGraficoFaixas.category.1")));
        QVERIFY(!itensComecando(p, QStringLiteral("ppGraficoFaixas.bar.1.")).empty());

        FiltrosRelatorio nada;
        nada.tendal = nada.desossa = nada.miudos = nada.subProduto = false;
        Execucao vazio(nada);
        vazio.layout().definirGrafico(true);
        const QStringList paginas = vazio.paginas(pdf("vazio.pdf"));
        QCOMPARE(paginas.size(), 2);
        const report::Page& v = vazio.relatorio().page(1);
        QVERIFY(itensComecando(v, QStringLiteral("ppGraficoFaixas.bar.")).empty());
        QCOMPARE(v.item(QStringLiteral("ppCalcGraficoCaixas1"))->text(), QStringLiteral("0"));
        QCOMPARE(v.item(QStringLiteral("ppCalcGraficoPeso1"))->text(), QStringLiteral("0,0"));
        QCOMPARE(v.item(QStringLiteral("ppLabelGraficoMediaDias"))->text(), QStringLiteral("0,0"));
        QCOMPARE(v.item(QStringLiteral("ppGraficoFaixas.value.1"))->text(), QStringLiteral("0"));
        QCOMPARE(vazio.texto(1, report::BandKind::PageFooter, QStringLiteral("ppSystemVariable2")),
                 QStringLiteral("Pag.: 2"));
    }

    void companyLogoByDefault()
    {
        QImage logo(30, 10, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(logo.save(&buffer, "BMP"));
        db::Query grava;
        grava.setSql({QStringLiteral("UPDATE KORVO_FIS.EMPRESA SET LOGOTIPO = :L WHERE CODIGO_EMPRESA = 123")});
        grava.setParam(QStringLiteral("L"), db::Value(bmp));
        grava.execSql();
        db::Query empresa;
        empresa.setSql(
            {QStringLiteral("BEGIN"), QStringLiteral("  KORVO.PKG_KORVO.SET_EMPRESA(123);"), QStringLiteral("END;")});
        empresa.execSql();

        Execucao run;
        run.paginas(pdf("logo_empresa.pdf"));
        const report::PlacedItem* item = run.relatorio().page(0).item(QStringLiteral("ppImage1"));
        QVERIFY(item);
        QCOMPARE(item->image.size(), QSize(30, 10));
    }
};

QTEST_MAIN(TestLayoutRelatorio)
#include "tst_layout_relatorio.moc"
