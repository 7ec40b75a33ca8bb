#include "stock_age/layout_relatorio.h"

#include <cmath>

#include <QColor>

#include "platform/db/query.h"
#include "platform/report/bar_chart.h"
#include "platform/report/calc_field.h"
#include "platform/report/field_text.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/number_format.h"
#include "platform/report/report.h"
#include "platform/report/shape.h"
#include "platform/ui/fonts.h"
#include "session/U_KORVO.h"
#include "stock_age/cabecalho_pagina.h"
#include "stock_age/colunas_faixas.h"

namespace stock_age {

namespace {

using report::Band;
using report::CalcField;
using report::FieldText;
using report::Label;
using report::Line;
using report::Shape;

QString L(const char* texto)
{
    return QString::fromUtf8(texto);
}

const QString kArial = QStringLiteral("Arial");
const QString kFormatoCaixas = QStringLiteral("#,0;-#,0");
const QString kFormatoPeso = QStringLiteral("#,0.0;-#,0.0");
const QColor kCinzaTotal(0xE6, 0xE6, 0xE6);
const QColor kCinzaCodigo(0xD7, 0xD7, 0xD7);

// Column widths in millimetres. A box column holds "999.999" and a kilogram column "1.000.000,0"
// at 7 pt bold, the Dias column "9.999,0"; a number that is wider still grows to the left rather
// than being cut. The description takes what is left of the sheet and wraps when it is longer.
constexpr double kLargura = 297.0 - 2 * 6.35; // inside the margins of A4 landscape
constexpr double kCx = 10.0;
constexpr double kKg = 14.0;
constexpr double kDias = 9.5;
constexpr double kFaixa = kCx + kKg;
constexpr double kCodigo = 12.0;
constexpr double kProduto = kLargura - 6 * kFaixa - (kCx + kKg + kDias) - 2 * kFaixa;
constexpr double kXFaixas = kProduto;
constexpr double kXTotal = kXFaixas + 6 * kFaixa;
constexpr double kXVencidas = kXTotal + kCx + kKg + kDias;
constexpr double kXAVencer = kXVencidas + kFaixa;
// A number ends this far left of its column's right edge, its heading too.
constexpr double kMargemNumero = 0.7;

// Heights.
constexpr double kCabecalho = 36.6; // page header
constexpr double kTitulos1 = 28.4;  // top of the first heading row
constexpr double kTitulos2 = 32.5;  // top of the second heading row
constexpr double kLinha = 3.4;      // a detail row of one line
constexpr double kTexto = 2.9;      // a 7 pt line
constexpr double kTotal = 3.8;      // a line's footer and the summary

// One numeric column of the table: what the detail prints, its heading's name and text.
struct Coluna {
    double x;
    double largura;
    QString campo; // the query's column
    const char* nomeDetalhe;
    const char* nomeGrupo; // the line's sum
    const char* nomeTotal; // the report's sum
    bool caixas;
};

// The numeric columns from left to right: six brackets, the total block, expired, about to expire.
std::vector<Coluna> colunas()
{
    static const char* const kNomes[][3] = {
        {"ppDBText5", "ppDBCalc1", "ppDBCalc19"},   {"ppDBText6", "ppDBCalc2", "ppDBCalc20"},
        {"ppDBText7", "ppDBCalc3", "ppDBCalc21"},   {"ppDBText8", "ppDBCalc4", "ppDBCalc22"},
        {"ppDBText9", "ppDBCalc5", "ppDBCalc23"},   {"ppDBText10", "ppDBCalc6", "ppDBCalc24"},
        {"ppDBText11", "ppDBCalc7", "ppDBCalc25"},  {"ppDBText12", "ppDBCalc8", "ppDBCalc26"},
        {"ppDBText13", "ppDBCalc9", "ppDBCalc27"},  {"ppDBText14", "ppDBCalc10", "ppDBCalc28"},
        {"ppDBText15", "ppDBCalc11", "ppDBCalc29"}, {"ppDBText16", "ppDBCalc12", "ppDBCalc30"},
        {"ppDBText17", "ppDBCalc13", "ppDBCalc31"}, {"ppDBText18", "ppDBCalc14", "ppDBCalc32"},
        {"ppDBText20", "ppDBCalc15", "ppDBCalc33"}, {"ppDBText21", "ppDBCalc16", "ppDBCalc34"},
        {"ppDBText22", "ppDBCalc17", "ppDBCalc35"}, {"ppDBText23", "ppDBCalc18", "ppDBCalc36"},
    };
    std::vector<Coluna> c;
    int n = 0;
    for (int k = 0; k < 6; ++k) {
        const double x = kXFaixas + k * kFaixa;
        c.push_back({x, kCx, colunaCaixasFaixa(k + 1), kNomes[n][0], kNomes[n][1], kNomes[n][2], true});
        ++n;
        c.push_back({x + kCx, kKg, colunaPesoFaixa(k + 1), kNomes[n][0], kNomes[n][1], kNomes[n][2], false});
        ++n;
    }
    const struct {
        double x, largura;
        const char* campo;
        bool caixas;
    } resto[] = {
        {kXTotal, kCx, "TOTAL_CAIXAS", true},       {kXTotal + kCx, kKg, "TOTAL_PESO", false},
        {kXVencidas, kCx, "CAIXAS_VENCIDAS", true}, {kXVencidas + kCx, kKg, "PESO_VENCIDAS", false},
        {kXAVencer, kCx, "CAIXAS_A_VENCER", true},  {kXAVencer + kCx, kKg, "PESO_A_VENCER", false},
    };
    for (const auto& r : resto) {
        c.push_back({r.x, r.largura, L(r.campo), kNomes[n][0], kNomes[n][1], kNomes[n][2], r.caixas});
        ++n;
    }
    return c;
}

// Where the vertical rules run: the left edge, after the product, after each bracket, after the
// total block, after the expired block and at the right edge.
std::vector<double> divisas()
{
    std::vector<double> x{0, kXFaixas};
    for (int k = 1; k <= 6; ++k)
        x.push_back(kXFaixas + k * kFaixa);
    x.push_back(kXVencidas);
    x.push_back(kXAVencer);
    x.push_back(kLargura);
    return x;
}

// A number (or a heading over one) right-aligned in column [x, x + largura]. Auto-sized, so a
// number beyond the column's room shows whole rather than cut.
QRectF retanguloNumero(double x, double largura, double topo, double altura)
{
    return QRectF(x + 0.3, topo, largura - 0.3 - kMargemNumero, altura);
}

template <class T>
T& texto(T& t, double pontos, bool negrito, Qt::Alignment alinhamento = Qt::AlignLeft, bool italico = false)
{
    t.setFont(kArial, pontos, negrito, italico);
    t.setAlignment(alinhamento);
    return t;
}

void regrasVerticais(Band& band, const char* prefixo, double topo, double altura, bool acompanhaBanda)
{
    int i = 1;
    for (const double x : divisas()) {
        auto& l =
            band.add<Line>(L(prefixo) + QString::number(i++), QRectF(x, topo, 0, altura), Line::Orientation::Vertical);
        l.setStretchWithBand(acompanhaBanda);
    }
}

Shape& fundoTotal(Band& band, const QString& nome, double topo, double altura)
{
    auto& s = band.add<Shape>(nome, QRectF(kXTotal, topo, kCx + kKg + kDias, altura), kCinzaTotal);
    s.setStretchWithBand(true);
    return s;
}

Shape& caixaTitulo(Band& band, const QString& nome, double x, double largura)
{
    auto& s = band.add<Shape>(nome, QRectF(x, kTitulos1, largura, kTitulos2 - kTitulos1), Qt::white);
    s.setFrameWeight(0.75);
    return s;
}

Label& tituloCentrado(Band& band, const QString& nome, double x, double largura, const QString& texto_)
{
    auto& l = band.add<Label>(nome, QRectF(x, kTitulos1, largura, kTitulos2 - kTitulos1), texto_);
    return texto(l, 7, true, Qt::AlignHCenter | Qt::AlignVCenter);
}

Label& tituloNumero(Band& band, const QString& nome, double x, double largura, const QString& texto_)
{
    auto& l = band.add<Label>(nome, retanguloNumero(x, largura, kTitulos2, kCabecalho - kTitulos2), texto_);
    return texto(l, 7, true, Qt::AlignRight | Qt::AlignVCenter);
}

QString nomeFaixa(int k, const char* sufixo = "")
{
    return QStringLiteral("pplblDiasColuna%1").arg(k, 2, 10, QLatin1Char('0')) + L(sufixo);
}

// The page header's and footer's part the printed label list shares, with the filters, the stock
// date and the user read from the rows' fields.
DesenhoPagina desenhoPagina()
{
    DesenhoPagina d;
    d.largura = kLargura;
    d.titulo = L("Idade do Estoque");
    d.empresa = {"ppDBText1", "P_EMPRESA"};
    d.almoxarifado = {"ppDBText2", "P_ALMOXARIFADO"};
    d.linha = {"ppDBText3", "P_LINHA"};
    d.dataEstoque = {"ppDBText4", "P_DATA_ESTOQUE"};
    d.usuario = {"ppDBText30", "USUARIO"};
    return d;
}

void montarCabecalho(report::Report& r)
{
    Band& b = r.pageHeader();
    b.setName(QStringLiteral("ppHeaderBand1"));
    b.setHeight(kCabecalho);
    // The chart page keeps the filters and the report's code but not the table's headings.
    b.setFinalPageHeight(kTitulos1);

    montarCabecalhoPagina(b, desenhoPagina());

    // First heading row: the brackets in framed boxes, "Total" on grey, "Vencidos", the horizon.
    for (int k = 1; k <= kFaixas; ++k) {
        const double x = kXFaixas + (k - 1) * kFaixa;
        caixaTitulo(b, QStringLiteral("ppShape%1").arg(k), x, kFaixa);
        tituloCentrado(b, nomeFaixa(k), x + 0.4, kFaixa - 0.8, desenhoFaixa(k));
    }
    auto& fundo = b.add<Shape>(QStringLiteral("ppShape7"),
                               QRectF(kXTotal, kTitulos1, kCx + kKg + kDias, kCabecalho - kTitulos1), kCinzaTotal);
    fundo.setFrameWeight(0.75);
    tituloCentrado(b, QStringLiteral("ppLabel6"), kXTotal, kCx + kKg, L("Total"));
    caixaTitulo(b, QStringLiteral("ppShape8"), kXVencidas, kFaixa);
    tituloCentrado(b, QStringLiteral("ppLabel7"), kXVencidas, kFaixa, L("Vencidos"));
    caixaTitulo(b, QStringLiteral("ppShape9"), kXAVencer, kFaixa);
    auto& horizonte = b.add<FieldText>(QStringLiteral("ppDBText19"),
                                       QRectF(kXAVencer + 0.2, kTitulos1, kFaixa - 0.4, kTitulos2 - kTitulos1),
                                       QStringLiteral("P_DIAS_VENCER"));
    texto(horizonte, 6, true, Qt::AlignHCenter | Qt::AlignVCenter);
    b.add<Line>(QStringLiteral("ppLine24"), QRectF(0, kTitulos2, kLargura, 0));

    // Second heading row: the product, then "Cx" and "Kg" right-aligned as the numbers under them.
    auto& produto = b.add<Label>(QStringLiteral("ppLabel9"),
                                 retanguloNumero(0, kCodigo, kTitulos2, kCabecalho - kTitulos2), L("Produto"));
    produto.setAutoSize(true);
    texto(produto, 8, false, Qt::AlignRight | Qt::AlignVCenter);
    texto(b.add<Label>(QStringLiteral("ppLabel10"),
                       QRectF(kCodigo + 0.7, kTitulos2, kProduto - kCodigo - 1.4, kCabecalho - kTitulos2),
                       L("Descrição")),
          8, false, Qt::AlignLeft | Qt::AlignVCenter);
    for (int k = 1; k <= 6; ++k) {
        const double x = kXFaixas + (k - 1) * kFaixa;
        tituloNumero(b, nomeFaixa(k, "CX"), x, kCx, QStringLiteral("Cx"));
        tituloNumero(b, nomeFaixa(k, "KG"), x + kCx, kKg, QStringLiteral("Kg"));
    }
    tituloNumero(b, QStringLiteral("ppLabel11"), kXTotal, kCx, QStringLiteral("Cx"));
    tituloNumero(b, QStringLiteral("ppLabel12"), kXTotal + kCx, kKg, QStringLiteral("Kg"));
    tituloNumero(b, QStringLiteral("ppLabel13"), kXTotal + kCx + kKg, kDias, QStringLiteral("Dias"));
    tituloNumero(b, QStringLiteral("ppLabel14"), kXVencidas, kCx, QStringLiteral("Cx"));
    tituloNumero(b, QStringLiteral("ppLabel15"), kXVencidas + kCx, kKg, QStringLiteral("Kg"));
    tituloNumero(b, QStringLiteral("ppLabel16"), kXAVencer, kCx, QStringLiteral("Cx"));
    tituloNumero(b, QStringLiteral("ppLabel17"), kXAVencer + kCx, kKg, QStringLiteral("Kg"));
    b.add<Line>(QStringLiteral("ppLine25"), QRectF(0, kCabecalho, kLargura, 0));
    regrasVerticais(b, "ppLineCabecalho", kTitulos1, kCabecalho - kTitulos1, false);
}

// The numeric columns of a band: the detail's fields, a line's sums or the report's sums, with
// the Dias column from averageField and the grey behind the total block.
void montarNumeros(Band& b, const char* prefixo, double topo, double altura, bool negrito, const report::Group* grupo,
                   bool detalhe, const char* campoDias, const char* nomeDias)
{
    fundoTotal(b, L(prefixo) + QStringLiteral("Fundo"), 0, altura);
    for (const Coluna& c : colunas()) {
        const QRectF rect = retanguloNumero(c.x, c.largura, topo, kTexto);
        const QString formato = c.caixas ? kFormatoCaixas : kFormatoPeso;
        if (detalhe) {
            auto& f = b.add<FieldText>(L(c.nomeDetalhe), rect, c.campo, formato);
            f.setBlankWhenZero(true);
            f.setAutoSize(true);
            texto(f, 7, negrito, Qt::AlignRight);
        } else {
            auto& s = b.add<CalcField>(L(grupo ? c.nomeGrupo : c.nomeTotal), rect, c.campo, formato, grupo);
            s.setBlankWhenZero(true);
            s.setAutoSize(true);
            texto(s, 7, negrito, Qt::AlignRight);
        }
    }
    auto& dias = b.add<FieldText>(L(nomeDias), retanguloNumero(kXTotal + kCx + kKg, kDias, topo, kTexto), L(campoDias),
                                  kFormatoPeso);
    dias.setBlankWhenZero(true);
    dias.setAutoSize(true);
    texto(dias, 7, negrito, Qt::AlignRight);
}

void montarDetalhe(report::Report& r)
{
    Band& b = r.detail();
    b.setName(QStringLiteral("ppDetailBand1"));
    b.setHeight(kLinha);
    montarNumeros(b, "ppShapeDetalhe", 0.3, kLinha, false, nullptr, true, "MEDIA_DIAS", "ppDBText24");
    auto& codigo = b.add<FieldText>(QStringLiteral("ppDBText25"), retanguloNumero(0, kCodigo, 0.3, kTexto),
                                    QStringLiteral("CODIGO_PRODUTO"));
    codigo.setAutoSize(true);
    texto(codigo, 7, false, Qt::AlignRight);
    // A long description wraps and the row grows with it, rules and grey included.
    auto& descricao =
        b.add<FieldText>(QStringLiteral("ppDBText26"), QRectF(kCodigo + 0.7, 0.3, kProduto - kCodigo - 1.4, kTexto),
                         QStringLiteral("DESCRICAO_PRODUTO"));
    descricao.setMemo(true);
    texto(descricao, 7, false);
    regrasVerticais(b, "ppLineDetalhe", 0, kLinha, true);
}

void montarGrupo(report::Report& r)
{
    report::Group& g = r.addGroup(QStringLiteral("CODIGO_LINHA"));
    Band& h = g.header();
    h.setName(QStringLiteral("ppGroupHeaderBand1"));
    h.setKeepWithNext(true);
    h.setHeight(5.6);
    texto(h.add<Label>(QStringLiteral("ppLabel18"), QRectF(0, 1.0, 24, 4), L("Linha Produto:")), 9, false,
          Qt::AlignRight);
    texto(h.add<FieldText>(QStringLiteral("ppDBText27"), QRectF(25, 1.0, 180, 4), QStringLiteral("DESCRICAO_LINHA")), 9,
          true);
    h.add<Line>(QStringLiteral("ppLine26"), QRectF(0, 5.4, kLargura, 0));

    Band& f = g.footer();
    f.setName(QStringLiteral("ppGroupFooterBand1"));
    f.setHeight(kTotal);
    montarNumeros(f, "ppShapeLinha", 0.5, kTotal, true, &g, false, "MEDIA_DIAS_LINHA", "ppDBText28");
    f.add<Line>(QStringLiteral("ppLine27"), QRectF(0, 0, kLargura, 0));
    regrasVerticais(f, "ppLineLinha", 0, kTotal, true);
}

void montarSumario(report::Report& r)
{
    Band& b = r.summary();
    b.setName(QStringLiteral("ppSummaryBand1"));
    b.setHeight(kTotal);
    montarNumeros(b, "ppShapeTotal", 0.5, kTotal, true, nullptr, false, "MEDIA_DIAS_GERAL", "ppDBText29");
    texto(b.add<Label>(QStringLiteral("ppLabel19"), QRectF(1.0, 0.5, 30, kTexto), L("Total")), 7, true);
    b.add<Line>(QStringLiteral("ppLine28"), QRectF(0, 0, kLargura, 0));
    b.add<Line>(QStringLiteral("ppLine29"), QRectF(0, kTotal, kLargura, 0));
    regrasVerticais(b, "ppLineTotal", 0, kTotal, true);
}

// The chart page: four framed blocks of headline figures, the chart's title and the chart.
constexpr double kBloco = 68.0;
constexpr double kBlocoAltura = 18.0;
constexpr double kGraficoTopo = 32.0;
constexpr double kGraficoAltura = 118.0;
const QColor kVermelhoVencidos(0xD9, 0x53, 0x4F); // between the shades of two lines in grey, and hatched

const QString kNotaVencidos = L("Os quilos vencidos já estão nas faixas de idade; a barra hachurada os mostra à parte");

// The chart of the kilograms per bracket, stacked by product line, with the expired kilograms as a
// bar of their own: the chart page draws it and the workbook's chart sheet takes its figures.
void montarGraficoFaixas(report::BarChart& grafico)
{
    for (int k = 1; k <= kFaixas; ++k)
        grafico.addCategory(desenhoFaixa(k), colunaPesoFaixa(k));
    grafico.addCategory(L("Vencidos"), QStringLiteral("PESO_VENCIDAS"), true);
    grafico.setSeriesField(QStringLiteral("DESCRICAO_LINHA"));
    grafico.setMaxSeries(kLinhasGrafico);
    grafico.setOtherSeries(outrasLinhas());
    grafico.setOwnColor(kVermelhoVencidos);
    grafico.setValueFormat(QStringLiteral("#,0;-#,0"));
}

// The chart's bars as the header names the brackets: a bracket's description ("-" without a row,
// none when cleared), and the expired bar only when expired labels are listed. Without a header
// the design's captions stay.
void legendarGraficoFaixas(report::BarChart& grafico, const CabecalhoRelatorio* c)
{
    std::vector<report::BarChart::Category>& faixas = grafico.categories();
    if (c) {
        for (size_t k = 0; k < size_t(kFaixas); ++k)
            faixas[k].caption = tituloFaixa(c->descricoesFaixas[k]);
    }
    faixas[size_t(kFaixas)].caption = !c || c->listarVencidas ? L("Vencidos") : QString();
}

void montarPaginaGrafico(report::Report& r)
{
    Band& b = r.finalPage();
    b.setName(QStringLiteral("ppPaginaGrafico"));
    b.setHeight(kGraficoTopo + kGraficoAltura + 2);
    b.setVisible(false);

    const double espaco = (kLargura - 4 * kBloco) / 3;
    const struct {
        const char* titulo;
        const char* campoCaixas; // none: the average days
        const char* campoPeso;
    } blocos[] = {
        {"Total em Estoque", "TOTAL_CAIXAS", "TOTAL_PESO"},
        {"Vencidos", "CAIXAS_VENCIDAS", "PESO_VENCIDAS"},
        {"A Vencer", "CAIXAS_A_VENCER", "PESO_A_VENCER"},
        {"Média de Dias", nullptr, nullptr},
    };
    int i = 1;
    for (const auto& bloco : blocos) {
        const double x = (i - 1) * (kBloco + espaco);
        auto& moldura =
            b.add<Shape>(QStringLiteral("ppShapeGrafico%1").arg(i), QRectF(x, 2, kBloco, kBlocoAltura), Qt::white);
        moldura.setFrameWeight(0.75);
        auto& faixa = b.add<Shape>(QStringLiteral("ppShapeGraficoTitulo%1").arg(i), QRectF(x, 2, kBloco, 5.2),
                                   i == 4 ? kCinzaTotal : kCinzaCodigo);
        faixa.setFrameWeight(0.75);
        texto(b.add<Label>(QStringLiteral("ppLabelGraficoTitulo%1").arg(i), QRectF(x, 2, kBloco, 5.2), L(bloco.titulo)),
              9, true, Qt::AlignHCenter | Qt::AlignVCenter);
        const auto linha = [&](double y, const char* rotulo, const QString& nome) {
            texto(b.add<Label>(nome, QRectF(x + 3, y, 20, 5), L(rotulo)), 8, false, Qt::AlignLeft | Qt::AlignVCenter,
                  true);
        };
        if (bloco.campoCaixas) {
            linha(8, "Caixas", QStringLiteral("ppLabelGraficoCaixas%1").arg(i));
            linha(13.5, "Kg", QStringLiteral("ppLabelGraficoPeso%1").arg(i));
            auto& caixas = b.add<CalcField>(QStringLiteral("ppCalcGraficoCaixas%1").arg(i),
                                            QRectF(x + 20, 8, kBloco - 23, 5), L(bloco.campoCaixas), kFormatoCaixas);
            texto(caixas, 11, true, Qt::AlignRight | Qt::AlignVCenter);
            auto& peso = b.add<CalcField>(QStringLiteral("ppCalcGraficoPeso%1").arg(i),
                                          QRectF(x + 20, 13.5, kBloco - 23, 5), L(bloco.campoPeso), kFormatoPeso);
            texto(peso, 11, true, Qt::AlignRight | Qt::AlignVCenter);
        } else {
            linha(10.5, "Dias", QStringLiteral("ppLabelGraficoDias"));
            texto(b.add<Label>(QStringLiteral("ppLabelGraficoMediaDias"), QRectF(x + 20, 10.5, kBloco - 23, 5),
                               QStringLiteral("0,0")),
                  11, true, Qt::AlignRight | Qt::AlignVCenter);
        }
        ++i;
    }

    texto(b.add<Label>(QStringLiteral("ppLabelGraficoFaixas"), QRectF(0, kBlocoAltura + 5, kLargura, 6),
                       tituloGrafico(TipoRelatorio::IdadeEstoque)),
          11, true, Qt::AlignHCenter | Qt::AlignVCenter);
    // By age every box in stock has a bracket, the expired ones too: their bar repeats kilograms
    // the brackets already hold, and says so, lest it read as more stock.
    texto(b.add<Label>(QStringLiteral("ppLabelGraficoNotaVencidos"), QRectF(0, kBlocoAltura + 10.6, kLargura, 3.4),
                       kNotaVencidos),
          7, false, Qt::AlignHCenter | Qt::AlignVCenter);
    montarGraficoFaixas(
        b.add<report::BarChart>(QStringLiteral("ppGraficoFaixas"), QRectF(0, kGraficoTopo, kLargura, kGraficoAltura)));
}

} // namespace

LayoutRelatorio::LayoutRelatorio() : ppRelatorio_(std::make_unique<report::Report>())
{
    // Arial, or the face with its metrics, whoever prints: the columns are measured in it.
    ui::installFontSubstitutions();
    buscarLogotipo = [] { return LogotipoEmpresa(); };

    report::Report& r = *ppRelatorio_;
    r.setDocumentName(L("EST04 - Relatório de Idade do Estoque"));
    r.pageSetup().pageSize = QPageSize(QPageSize::A4);
    r.pageSetup().orientation = QPageLayout::Landscape;
    r.pageSetup().margins = QMarginsF(6.35, 6.35, 6.35, 6.35);
    montarCabecalho(r);
    montarGrupo(r);
    montarDetalhe(r);
    montarSumario(r);
    montarPaginaGrafico(r);
    montarRodapePagina(r.pageFooter(), desenhoPagina());

    r.beforePrint = [this](report::Report&) { ppRelatorioBeforePrint(); };
    r.pageHeader().beforePrint = [this](report::Band&) { ppHeaderBand1BeforePrint(); };
    r.finalPage().beforePrint = [this](report::Band&) { ppPaginaGraficoBeforePrint(); };
}

LayoutRelatorio::~LayoutRelatorio() = default;

void LayoutRelatorio::definirConsulta(db::Query& Q_Relatorio)
{
    ppRelatorio_->setQuery(Q_Relatorio);
}

void LayoutRelatorio::definirTitulo(TipoRelatorio tipo)
{
    ppRelatorio_->element<Label>(QStringLiteral("ppLabelTituloRelatorio"))
        .setCaption(tipo == TipoRelatorio::IdadeEstoque ? L("Idade do Estoque") : L("Vencimentos do Estoque"));
    ppRelatorio_->element<Label>(QStringLiteral("ppLabelGraficoFaixas")).setCaption(tituloGrafico(tipo));
    tipo_ = tipo;
}

void LayoutRelatorio::definirGrafico(bool imprimir)
{
    ppRelatorio_->finalPage().setVisible(imprimir);
}

bool LayoutRelatorio::imprimeGrafico() const
{
    return ppRelatorio_->finalPage().isVisible();
}

void LayoutRelatorio::ppPaginaGraficoBeforePrint()
{
    // Off, the page is not printed and the header's sources are not read once more.
    if (!imprimeGrafico())
        return;
    report::Report& r = *ppRelatorio_;
    const std::optional<CabecalhoRelatorio> c =
        lerCabecalho ? std::optional<CabecalhoRelatorio>(lerCabecalho()) : std::nullopt;
    legendarGraficoFaixas(r.element<report::BarChart>(QStringLiteral("ppGraficoFaixas")), c ? &*c : nullptr);
    r.element<Label>(QStringLiteral("ppLabelGraficoNotaVencidos"))
        .setCaption((!c || c->listarVencidas) && tipo_ == TipoRelatorio::IdadeEstoque ? kNotaVencidos : QString());

    const db::Value media = r.fieldValue(QStringLiteral("MEDIA_DIAS_GERAL"));
    r.element<Label>(QStringLiteral("ppLabelGraficoMediaDias"))
        .setCaption(
            report::NumberFormat(kFormatoPeso).format(media.isNull() ? 0.0 : media.toDouble(), r.formatSettings()));
    const db::Value horizonte = r.fieldValue(QStringLiteral("P_DIAS_VENCER"));
    r.element<Label>(QStringLiteral("ppLabelGraficoTitulo3"))
        .setCaption(horizonte.isNull() ? L("A Vencer") : horizonte.toString());
}

void LayoutRelatorio::ppRelatorioBeforePrint()
{
    carregarLogotipo(*ppRelatorio_, buscarLogotipo);
}

void LayoutRelatorio::ppHeaderBand1BeforePrint()
{
    if (!lerCabecalho)
        return;
    const CabecalhoRelatorio c = lerCabecalho();
    for (int k = 1; k <= 6; ++k) {
        auto& titulo = ppRelatorio_->element<Label>(nomeFaixa(k));
        titulo.setCaption(tituloFaixa(c.descricoesFaixas[size_t(k - 1)]));
        const bool vazio = titulo.caption().isEmpty();
        ppRelatorio_->element<Label>(nomeFaixa(k, "CX")).setCaption(vazio ? QString() : QStringLiteral("Cx"));
        ppRelatorio_->element<Label>(nomeFaixa(k, "KG")).setCaption(vazio ? QString() : QStringLiteral("Kg"));
    }
    preencherCabecalhoPagina(*ppRelatorio_, c.listarVencidas, c.textoProduto, c.rotuloProduto);
}

framework::ChartSheet graficoPlanilha(db::Query& Q_Relatorio, TipoRelatorio tipo, const CabecalhoRelatorio& cabecalho)
{
    report::BarChart grafico(QStringLiteral("ppGraficoFaixas"), QRectF());
    montarGraficoFaixas(grafico);
    legendarGraficoFaixas(grafico, &cabecalho);
    const std::vector<report::BarChart::Category>& categorias = grafico.categories();

    // The sums as the report engine adds them for the chart page, row by row.
    report::ChartSums somas;
    for (Q_Relatorio.first(); !Q_Relatorio.eof(); Q_Relatorio.next()) {
        std::vector<double>& linha =
            somas.values[size_t(grafico.seriesIndex(somas, Q_Relatorio.fieldByName(grafico.seriesField()).asString()))];
        for (size_t c = 0; c < categorias.size(); ++c)
            linha[c] += Q_Relatorio.fieldByName(categorias[c].field).asFloat();
    }
    const report::ChartSums mostradas = grafico.shownSums(somas);

    framework::ChartSheet g;
    g.name = L("Gráfico");
    g.title = tituloGrafico(tipo);
    g.tableName = QStringLiteral("Quilos por Faixa");
    g.seriesTitle = QStringLiteral("Linha");
    g.totalTitle = QStringLiteral("Total");
    std::vector<size_t> colunas;
    for (size_t c = 0; c < categorias.size(); ++c) {
        if (categorias[c].caption.isEmpty())
            continue;
        g.categories << categorias[c].caption;
        colunas.push_back(c);
    }
    for (qsizetype s = 0; s < mostradas.series.size(); ++s) {
        framework::ChartSheet::Series serie{mostradas.series[s], {}};
        // The weights have three decimals: their sums are exact at three.
        for (const size_t c : colunas)
            serie.values.push_back(std::round(mostradas.values[size_t(s)][c] * 1000) / 1000);
        g.series.push_back(std::move(serie));
    }
    return g;
}

std::array<std::optional<QString>, 6> descricoesFaixas(db::Query& Q_DiasFabricacao)
{
    std::array<std::optional<QString>, 6> d;
    for (int k = 1; k <= 6; ++k) {
        if (Q_DiasFabricacao.locate(QStringLiteral("LINHA"), db::Value(double(k))))
            d[size_t(k - 1)] = Q_DiasFabricacao.fieldByName(QStringLiteral("DESCRICAO")).asString();
    }
    return d;
}

} // namespace stock_age
