#pragma once
// ppRelatorio, the printed stock-age report: A4 landscape, one detail row per row of Q_Relatorio,
// grouped by product line, with line footers, a summary and the page header and footer. The
// layout and its two print-time handlers need no window: what the header handler reads (bracket
// headings, the expired-labels box, the product text) comes from a small state that the report
// window fills from its controls and `est04 pdf` from its options. One layout, two callers.
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <QImage>
#include <QString>

#include "framework/query_export.h"
#include "stock_age/filtros_relatorio.h"

namespace db {
class Query;
}
namespace report {
class Report;
}

namespace stock_age {

// What the page header shows besides the query's fields, read afresh on every page.
struct CabecalhoRelatorio {
    // Bracket k (from 1) at index k - 1: the DESCRICAO of the bracket data set's row whose LINHA
    // is k; none when the data set has no such row (the heading then reads "-").
    std::array<std::optional<QString>, 6> descricoesFaixas;
    bool listarVencidas = true;                 // ckbEtiquetasVencidas
    QString textoProduto = QStringLiteral("0"); // the product entry's text (EdtProduto)
    QString rotuloProduto;                      // the caption beside it (lblProdutoSel)
};

class LayoutRelatorio {
public:
    LayoutRelatorio();
    ~LayoutRelatorio();
    LayoutRelatorio(const LayoutRelatorio&) = delete;
    LayoutRelatorio& operator=(const LayoutRelatorio&) = delete;

    report::Report& ppRelatorio() { return *ppRelatorio_; }

    // The rows: a pipeline over the query, which stays the caller's.
    void definirConsulta(db::Query& Q_Relatorio);
    // ppLabelTituloRelatorio: "Idade do Estoque" or "Vencimentos do Estoque"; the chart page's
    // title follows the mode too, and by age its note that the expired kilograms are in the
    // brackets.
    void definirTitulo(TipoRelatorio tipo);
    // The chart page after the summary: the headline figures and the kilograms per bracket by
    // product line. Off unless asked for; off, the report is the table alone.
    void definirGrafico(bool imprimir);
    bool imprimeGrafico() const;

    // Read by ppHeaderBand1BeforePrint on every page. Unset: the design captions stay.
    std::function<CabecalhoRelatorio()> lerCabecalho;
    // Fetches the logo of the host's current company (LogotipoEmpresa unless replaced); none
    // when there is no logo. May throw: ppRelatorioBeforePrint swallows every failure.
    std::function<std::unique_ptr<QImage>()> buscarLogotipo;

    // Before each generation: the logo, once per layout (ppImage1's tag).
    void ppRelatorioBeforePrint();
    // Before the page header prints, once per page.
    void ppHeaderBand1BeforePrint();
    // Before the chart page prints: the bracket captions, the expired bar, the average and the
    // horizon, read afresh (the page may be laid out before any page header ran).
    void ppPaginaGraficoBeforePrint();

private:
    std::unique_ptr<report::Report> ppRelatorio_;
    TipoRelatorio tipo_ = TipoRelatorio::IdadeEstoque; // as definirTitulo last set it
};

// The chart page's figures as a workbook's chart sheet "Gráfico" over its table "Quilos por Faixa":
// the kilograms of each bracket whose heading is not empty (and of the expired labels when they
// are listed) per product line in the order the rows give them, the lines past the chart's room
// summed as "Outras linhas", exactly as the chart page draws them. Reads the query from its first
// row to its end.
framework::ChartSheet graficoPlanilha(db::Query& Q_Relatorio, TipoRelatorio tipo, const CabecalhoRelatorio& cabecalho);

// The bracket headings as the header reads them: bracket k at index k - 1 holds the DESCRICAO of
// the bracket data set's row whose LINHA is k (empty when it has none), none when there is no such
// row. Moves the data set's current row, posting a pending edit first as any move does.
std::array<std::optional<QString>, 6> descricoesFaixas(db::Query& Q_DiasFabricacao);

} // namespace stock_age
