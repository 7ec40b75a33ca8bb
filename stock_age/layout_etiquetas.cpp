#include "stock_age/layout_etiquetas.h"

#include "platform/db/query.h"
#include "platform/report/calc_field.h"
#include "platform/report/field_text.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/query_row_source.h"
#include "platform/report/report.h"
#include "platform/report/value_format.h"
#include "platform/ui/fonts.h"
#include "session/U_KORVO.h"
#include "stock_age/cabecalho_pagina.h"
#include "stock_age/etiquetas_vencimento.h"

namespace stock_age {

namespace {

using report::Band;
using report::CalcField;
using report::FieldText;
using report::Label;
using report::Line;

QString L(const char* texto)
{
    return QString::fromUtf8(texto);
}

const QString kArial = QStringLiteral("Arial");
const QString kFormatoCaixas = QStringLiteral("#,0;-#,0");
// A label's weight to the gram, as its scale weighed it; the sums alike, so the column lines up.
const QString kFormatoPeso = QStringLiteral("#,0.000;-#,0.000");
const QString kFormatoDias = QStringLiteral("#,0;-#,0");
const QString kFormatoData = QStringLiteral("dd/mm/yyyy");

// The two columns the sums of the expired labels add up, beside the list's own.
const QString kCaixaVencida = QStringLiteral("CAIXA_VENCIDA");
const QString kPesoVencido = QStringLiteral("PESO_VENCIDO");
// The statement's mark of an expired label.
const QString kVencida = QStringLiteral("VENCIDA");

// The list's rows with two columns more for the summary: CAIXA_VENCIDA (1 for an expired label,
// else 0, as the statement's VENCIDA says) and PESO_VENCIDO (its weight, else 0). Reads its source
// forwards as the report does.
class LinhasComVencidas final : public report::RowSource {
public:
    explicit LinhasComVencidas(std::unique_ptr<report::RowSource> linhas) : linhas_(std::move(linhas)) {}

    void first() override
    {
        linhas_->first();
        vencida_ = linhas_->fieldIndex(kVencida);
        peso_ = linhas_->fieldIndex(QStringLiteral("PESO"));
    }
    void next() override { linhas_->next(); }
    bool eof() const override { return linhas_->eof(); }
    int fieldCount() const override { return linhas_->fieldCount() + 2; }
    QString fieldName(int index) const override
    {
        const int n = linhas_->fieldCount();
        return index < n ? linhas_->fieldName(index) : index == n ? kCaixaVencida : kPesoVencido;
    }
    int fieldIndex(const QString& name) const override
    {
        if (name.compare(kCaixaVencida, Qt::CaseInsensitive) == 0)
            return linhas_->fieldCount();
        if (name.compare(kPesoVencido, Qt::CaseInsensitive) == 0)
            return linhas_->fieldCount() + 1;
        return linhas_->fieldIndex(name);
    }
    db::Value value(int index) const override
    {
        const int n = linhas_->fieldCount();
        if (index < n)
            return linhas_->value(index);
        const bool vencida = vencida_ >= 0 && linhas_->value(vencida_).toDouble() != 0;
        if (index == n)
            return db::Value(vencida ? 1.0 : 0.0);
        return db::Value(vencida && peso_ >= 0 ? linhas_->value(peso_).toDouble() : 0.0);
    }

private:
    std::unique_ptr<report::RowSource> linhas_;
    int vencida_ = -1;
    int peso_ = -1;
};

// A4 portrait inside margins of 6.35 mm.
constexpr double kLargura = 210.0 - 2 * 6.35;

// The columns, in millimetres from the band's left: numbers and dates end where their headings
// end, the situation begins where its heading begins. A label's line is one box, so "Caixas"
// holds the counts of the footers and the summary alone.
constexpr double kRecuo = 4.0; // the lines sit under their product's header
struct Coluna {
    double x;
    double largura;
};
constexpr Coluna kEtiqueta{kRecuo, 26};
constexpr Coluna kProducao{34, 24};
constexpr Coluna kValidade{62, 24};
constexpr Coluna kDias{90, 24};
constexpr Coluna kCaixas{118, 16};
constexpr Coluna kPeso{138, 24};
constexpr Coluna kSituacao{168, 29};
constexpr double kFimTabela = kSituacao.x + kSituacao.largura;

// Heights.
constexpr double kTitulos = 28.4;   // top of the column headings
constexpr double kCabecalho = 33.0; // page header
constexpr double kTexto = 3.3;      // an 8 pt line
constexpr double kLinha = 3.8;      // a label's line
constexpr double kTotal = 4.4;      // a footer's line

template <class T>
T& texto(T& t, double pontos, bool negrito, Qt::Alignment alinhamento = Qt::AlignLeft, bool italico = false)
{
    t.setFont(kArial, pontos, negrito, italico);
    t.setAlignment(alinhamento);
    return t;
}

QRectF emColuna(const Coluna& c, double topo, double altura = kTexto)
{
    return QRectF(c.x, topo, c.largura, altura);
}

// A number or date ending at its column's right edge; it grows to the left rather than being cut.
template <class T>
T& numero(T& t, double pontos, bool negrito)
{
    t.setAutoSize(true);
    return texto(t, pontos, negrito, Qt::AlignRight);
}

// The text of a code and its name as the report words them: "10 - Camara 10".
QString codigoENome(const db::Value& codigo, const db::Value& nome)
{
    return codigo.toString() + QStringLiteral(" - ") + nome.toString();
}

// The page header's and footer's part the printed report shares; the filters, the stock date and
// the user are captions written from the header statement before the header prints.
DesenhoPagina desenhoPagina()
{
    DesenhoPagina d;
    d.largura = kLargura;
    d.titulo = L("Etiquetas por Vencimento");
    d.empresa = {"ppLabelP_EMPRESA", nullptr, "<Todas>"};
    d.almoxarifado = {"ppLabelP_ALMOXARIFADO", nullptr, "<Todos>"};
    d.linha = {"ppLabelP_LINHA", nullptr, "<Todas>"};
    d.dataEstoque = {"ppLabelP_DATA_ESTOQUE"};
    d.usuario = {"ppLabelUSUARIO"};
    return d;
}

void montarCabecalho(report::Report& r)
{
    Band& b = r.pageHeader();
    b.setName(QStringLiteral("ppHeaderBand1"));
    b.setHeight(kCabecalho);

    montarCabecalhoPagina(b, desenhoPagina());
    // The horizon, under the expired-labels box.
    texto(b.add<Label>(QStringLiteral("ppLabelP_DIAS_VENCER"), QRectF(kLargura - 62, 21.6, 44, 3.4)), 8, true,
          Qt::AlignRight);

    // The headings of a label's line.
    const struct {
        const char* nome;
        Coluna coluna;
        const char* texto;
        Qt::Alignment alinhamento;
    } titulos[] = {
        {"ppLabelEtiqueta", kEtiqueta, "Etiqueta", Qt::AlignRight},
        {"ppLabelProducao", kProducao, "Produção", Qt::AlignRight},
        {"ppLabelValidade", kValidade, "Validade", Qt::AlignRight},
        {"ppLabelDias", kDias, "Dias a Vencer", Qt::AlignRight},
        {"ppLabelCaixas", kCaixas, "Caixas", Qt::AlignRight},
        {"ppLabelPeso", kPeso, "Kg", Qt::AlignRight},
        {"ppLabelSituacao", kSituacao, "Situação", Qt::AlignLeft},
    };
    for (const auto& t : titulos)
        texto(b.add<Label>(L(t.nome), emColuna(t.coluna, kTitulos + 0.5), L(t.texto)), 8, true, t.alinhamento);
    b.add<Line>(QStringLiteral("ppLine24"), QRectF(0, kCabecalho - 0.4, kLargura, 0));
}

// A heading printed again on a page its group runs onto says so.
QString continuado(const report::Report& r, const QString& texto_)
{
    return r.reprintingHeader() ? texto_ + L(" (continuação)") : texto_;
}

// A group per warehouse ("Almoxarifado: 10 - Camara 10") and within it per product
// ("1001 - PICANHA" and its line), then the product's expired labels under a heading of their own
// ("Vencidas - não expedir"). The list is a picking sheet: every page begins with its warehouse
// and, before any label or total, its product, and the headings a page continues say so.
void montarGrupos(report::Report& r)
{
    report::Group& almoxarifado = r.addGroup(QStringLiteral("CODIGO_ALMOXARIFADO"));
    almoxarifado.setReprintsHeader(true);
    Band& ha = almoxarifado.header();
    ha.setName(QStringLiteral("ppGroupHeaderAlmoxarifado"));
    ha.setKeepWithNext(true);
    ha.setHeight(6.2);
    texto(ha.add<Label>(QStringLiteral("ppLabelAlmoxarifado"), QRectF(0, 1.2, 24, 4), L("Almoxarifado:")), 9, false,
          Qt::AlignRight);
    texto(ha.add<Label>(QStringLiteral("ppLabelNomeAlmoxarifado"), QRectF(25, 1.2, kLargura - 25, 4)), 9, true);
    ha.add<Line>(QStringLiteral("ppLineAlmoxarifado"), QRectF(0, 5.8, kLargura, 0));
    ha.beforePrint = [](Band& band) {
        report::Report& rel = band.report();
        rel.element<Label>(QStringLiteral("ppLabelNomeAlmoxarifado"))
            .setCaption(continuado(rel, codigoENome(rel.fieldValue(QStringLiteral("CODIGO_ALMOXARIFADO")),
                                                    rel.fieldValue(QStringLiteral("NOME_ALMOXARIFADO")))));
    };

    report::Group& produto = r.addGroup(QStringLiteral("CODIGO_PRODUTO"));
    produto.setReprintsHeader(true);
    Band& hp = produto.header();
    hp.setName(QStringLiteral("ppGroupHeaderProduto"));
    hp.setKeepWithNext(true);
    hp.setHeight(4.6);
    texto(hp.add<Label>(QStringLiteral("ppLabelProduto"), QRectF(1, 0.9, 110, kTexto)), 8, true);
    texto(hp.add<Label>(QStringLiteral("ppLabelLinhaProduto"), QRectF(112, 0.9, 22, kTexto), L("Linha Produto:")), 8,
          false, Qt::AlignRight, true);
    texto(hp.add<FieldText>(QStringLiteral("ppDBTextLinha"), QRectF(135, 0.9, kLargura - 135, kTexto),
                            QStringLiteral("DESCRICAO_LINHA")),
          8, false);
    hp.beforePrint = [](Band& band) {
        report::Report& rel = band.report();
        rel.element<Label>(QStringLiteral("ppLabelProduto"))
            .setCaption(continuado(rel, codigoENome(rel.fieldValue(QStringLiteral("CODIGO_PRODUTO")),
                                                    rel.fieldValue(QStringLiteral("DESCRICAO_PRODUTO")))));
    };

    // The expired labels, after those to ship, under their heading; the labels to ship have none.
    report::Group& situacao = r.addGroup(QStringLiteral("SITUACAO"));
    situacao.setReprintsHeader(true);
    Band& hs = situacao.header();
    hs.setName(QStringLiteral("ppGroupHeaderVencidas"));
    hs.setKeepWithNext(true);
    hs.setHeight(4.4);
    texto(hs.add<Label>(QStringLiteral("ppLabelVencidas"), QRectF(kRecuo, 0.7, 110, kTexto)), 8, true, Qt::AlignLeft,
          true);
    hs.add<Line>(QStringLiteral("ppLineVencidas"), QRectF(kRecuo, 4.1, kFimTabela - kRecuo, 0));
    hs.beforePrint = [](Band& band) {
        report::Report& rel = band.report();
        const bool vencidas = rel.fieldValue(QStringLiteral("SITUACAO")).toString() == QLatin1String(kSituacaoVencida);
        band.setVisible(vencidas);
        rel.element<Label>(QStringLiteral("ppLabelVencidas")).setCaption(continuado(rel, L("Vencidas - não expedir")));
    };

    // The footers: a caption at the left, the count under "Caixas", the kilograms under "Kg".
    const auto rodape = [](report::Group& g, const char* banda, const char* sufixo) {
        Band& f = g.footer();
        f.setName(L(banda));
        f.setHeight(kTotal + 1.0);
        f.add<Line>(L("ppLineTotal") + L(sufixo), QRectF(kRecuo, 0.3, kFimTabela - kRecuo, 0));
        texto(f.add<Label>(L("ppLabelTotal") + L(sufixo), QRectF(kRecuo, 0.8, kCaixas.x - 2 - kRecuo, kTexto)), 8,
              true);
        auto& caixas =
            f.add<CalcField>(L("ppDBCalcCaixas") + L(sufixo), emColuna(kCaixas, 0.8),
                             QStringLiteral("SEQUENCIAL_ETIQUETA"), kFormatoCaixas, &g, CalcField::Function::Count);
        numero(caixas, 8, true);
        numero(f.add<CalcField>(L("ppDBCalcPeso") + L(sufixo), emColuna(kPeso, 0.8), QStringLiteral("PESO"),
                                kFormatoPeso, &g),
               8, true);
    };
    rodape(produto, "ppGroupFooterProduto", "Produto");
    rodape(almoxarifado, "ppGroupFooterAlmoxarifado", "Almoxarifado");
    almoxarifado.footer().setHeight(kTotal + 2.0);
    produto.footer().beforePrint = [](Band& band) {
        report::Report& rel = band.report();
        rel.element<Label>(QStringLiteral("ppLabelTotalProduto"))
            .setCaption(L("Total do produto ") + rel.fieldValue(QStringLiteral("CODIGO_PRODUTO")).toString());
    };
    almoxarifado.footer().beforePrint = [](Band& band) {
        report::Report& rel = band.report();
        rel.element<Label>(QStringLiteral("ppLabelTotalAlmoxarifado"))
            .setCaption(L("Total do almoxarifado ")
                        + codigoENome(rel.fieldValue(QStringLiteral("CODIGO_ALMOXARIFADO")),
                                      rel.fieldValue(QStringLiteral("NOME_ALMOXARIFADO"))));
    };
}

// One line per label; an expired one says so in words ("VENCIDA", bold), which prints the same
// in black and white.
void montarDetalhe(report::Report& r)
{
    Band& b = r.detail();
    b.setName(QStringLiteral("ppDetailBand1"));
    b.setHeight(kLinha);
    const double topo = 0.3;
    numero(b.add<FieldText>(QStringLiteral("ppDBTextEtiqueta"), emColuna(kEtiqueta, topo),
                            QStringLiteral("SEQUENCIAL_ETIQUETA")),
           8, false);
    numero(b.add<FieldText>(QStringLiteral("ppDBTextProducao"), emColuna(kProducao, topo),
                            QStringLiteral("DATA_PRODUCAO"), kFormatoData),
           8, false);
    numero(b.add<FieldText>(QStringLiteral("ppDBTextValidade"), emColuna(kValidade, topo),
                            QStringLiteral("DATA_VALIDADE"), kFormatoData),
           8, false);
    numero(b.add<FieldText>(QStringLiteral("ppDBTextDias"), emColuna(kDias, topo), QStringLiteral("DIAS_PARA_VENCER"),
                            kFormatoDias),
           8, false);
    numero(
        b.add<FieldText>(QStringLiteral("ppDBTextPeso"), emColuna(kPeso, topo), QStringLiteral("PESO"), kFormatoPeso),
        8, false);
    auto& situacao =
        b.add<FieldText>(QStringLiteral("ppDBTextSituacao"), emColuna(kSituacao, topo), QStringLiteral("SITUACAO"));
    texto(situacao, 8, true);
    b.beforePrint = [&situacao](Band& band) {
        situacao.setVisible(band.report().fieldValue(kVencida).toDouble() != 0);
    };
}

// The totals of the list and of its expired labels; an empty list says so instead.
void montarSumario(report::Report& r)
{
    Band& b = r.summary();
    b.setName(QStringLiteral("ppSummaryBand1"));
    b.setHeight(2 * kTotal + 1.4);
    b.add<Line>(QStringLiteral("ppLine28"), QRectF(0, 0.4, kLargura, 0));
    const struct {
        const char* sufixo;
        const char* titulo;
        const char* campoCaixas; // none: the labels counted
        QString campoPeso;
    } linhas[] = {
        {"Geral", "Total geral", nullptr, QStringLiteral("PESO")},
        {"Vencidas", "Etiquetas vencidas", "CAIXA_VENCIDA", kPesoVencido},
    };
    double y = 1.2;
    for (const auto& l : linhas) {
        texto(
            b.add<Label>(L("ppLabelTotal") + L(l.sufixo), QRectF(kRecuo, y, kDias.x - 2 - kRecuo, kTexto), L(l.titulo)),
            8, true);
        auto& caixas = l.campoCaixas ? b.add<CalcField>(L("ppDBCalcCaixas") + L(l.sufixo), emColuna(kCaixas, y),
                                                        L(l.campoCaixas), kFormatoCaixas)
                                     : b.add<CalcField>(L("ppDBCalcCaixas") + L(l.sufixo), emColuna(kCaixas, y),
                                                        QStringLiteral("SEQUENCIAL_ETIQUETA"), kFormatoCaixas, nullptr,
                                                        CalcField::Function::Count);
        numero(caixas, 8, true);
        numero(b.add<CalcField>(L("ppDBCalcPeso") + L(l.sufixo), emColuna(kPeso, y), l.campoPeso, kFormatoPeso), 8,
               true);
        y += kTotal;
    }
    texto(b.add<Label>(QStringLiteral("ppLabelNenhumaEtiqueta"), QRectF(kRecuo, 1.2, 100, 4), L("Nenhuma etiqueta")), 9,
          true);
    b.add<Line>(QStringLiteral("ppLine29"), QRectF(0, 2 * kTotal + 1.4, kLargura, 0));
    // The summary's row is the list's last; without one the list was empty.
    b.beforePrint = [](Band& band) {
        const bool vazia = band.report().fieldValue(QStringLiteral("SEQUENCIAL_ETIQUETA")).isNull();
        for (const auto& e : band.elements()) {
            if (e->name() == QLatin1String("ppLabelNenhumaEtiqueta"))
                e->setVisible(vazia);
            else if (!e->name().startsWith(QLatin1String("ppLine")))
                e->setVisible(!vazia);
        }
        band.setHeight(vazia ? 6.0 : 2 * kTotal + 1.4);
        band.report().element<Line>(QStringLiteral("ppLine29")).setRect(QRectF(0, band.height(), kLargura, 0));
    };
}

} // namespace

void lerCabecalhoEtiquetas(db::Query& Q, CabecalhoEtiquetas& c)
{
    const auto campo = [&Q](const char* nome) { return Q.fieldByName(QString::fromLatin1(nome)).value(); };
    c.empresa = campo("P_EMPRESA").toString();
    c.almoxarifado = campo("P_ALMOXARIFADO").toString();
    c.linha = campo("P_LINHA").toString();
    c.dataEstoque = campo("P_DATA_ESTOQUE");
    c.diasVencer = campo("P_DIAS_VENCER").toString();
    c.usuario = campo("USUARIO").toString();
}

CabecalhoEtiquetas consultarCabecalhoEtiquetas(const FiltrosRelatorio& filtros, double sequencialLinha,
                                               const QString& rotuloProduto)
{
    CabecalhoEtiquetas c;
    c.listarVencidas = filtros.listarVencidas;
    c.textoProduto = filtros.produto;
    c.rotuloProduto = rotuloProduto;
    db::Query Q_Cabecalho;
    Q_Cabecalho.setObjectName(QStringLiteral("Q_CabecalhoEtiquetas"));
    Q_Cabecalho.setSql(sqlCabecalhoEtiquetas());
    Q_Cabecalho.defineField(QStringLiteral("P_DATA_ESTOQUE"), db::FieldType::DateTime);
    vincularParametrosCabecalho(Q_Cabecalho, filtros, sequencialLinha);
    Q_Cabecalho.open();
    lerCabecalhoEtiquetas(Q_Cabecalho, c);
    Q_Cabecalho.close();
    return c;
}

LayoutEtiquetas::LayoutEtiquetas() : ppEtiquetas_(std::make_unique<report::Report>())
{
    // Arial, or the face with its metrics, whoever prints: the columns are measured in it.
    ui::installFontSubstitutions();
    buscarLogotipo = [] { return LogotipoEmpresa(); };

    report::Report& r = *ppEtiquetas_;
    r.setDocumentName(L("EST04 - Etiquetas por Vencimento"));
    r.pageSetup().pageSize = QPageSize(QPageSize::A4);
    r.pageSetup().orientation = QPageLayout::Portrait;
    r.pageSetup().margins = QMarginsF(6.35, 6.35, 6.35, 6.35);
    montarCabecalho(r);
    montarGrupos(r);
    montarDetalhe(r);
    montarSumario(r);
    montarRodapePagina(r.pageFooter(), desenhoPagina());

    r.beforePrint = [this](report::Report&) { ppEtiquetasBeforePrint(); };
    r.pageHeader().beforePrint = [this](report::Band&) { ppHeaderBand1BeforePrint(); };
}

LayoutEtiquetas::~LayoutEtiquetas() = default;

void LayoutEtiquetas::definirConsulta(db::Query& Q_Etiquetas)
{
    definirDados(std::make_unique<report::QueryRowSource>(Q_Etiquetas));
}

void LayoutEtiquetas::definirDados(std::unique_ptr<report::RowSource> linhas)
{
    ppEtiquetas_->setDataSource(std::make_unique<LinhasComVencidas>(std::move(linhas)));
}

void LayoutEtiquetas::ppEtiquetasBeforePrint()
{
    carregarLogotipo(*ppEtiquetas_, buscarLogotipo);
}

void LayoutEtiquetas::ppHeaderBand1BeforePrint()
{
    const CabecalhoEtiquetas c = lerCabecalho ? lerCabecalho() : CabecalhoEtiquetas();
    report::Report& r = *ppEtiquetas_;
    const auto legenda = [&r](const char* nome, const QString& texto_) {
        r.element<Label>(QString::fromLatin1(nome)).setCaption(texto_);
    };
    legenda("ppLabelP_EMPRESA", c.empresa);
    legenda("ppLabelP_ALMOXARIFADO", c.almoxarifado);
    legenda("ppLabelP_LINHA", c.linha);
    legenda("ppLabelP_DATA_ESTOQUE", report::displayText(c.dataEstoque, {}, r.formatSettings()));
    legenda("ppLabelP_DIAS_VENCER", c.diasVencer);
    legenda("ppLabelUSUARIO", c.usuario);
    preencherCabecalhoPagina(r, c.listarVencidas, c.textoProduto, c.rotuloProduto);
}

} // namespace stock_age
