#pragma once
// ppEtiquetas, the printed list of the labels to ship first ("Etiquetas por Vencimento"): A4
// portrait, one line per label of the list's statement (etiquetas_vencimento.h), grouped by
// warehouse and within it by product, with footers per product and per warehouse, a summary
// with the expired boxes and the page header and footer of the stock-age report. The list has
// no row that carries the header's texts (an empty list still prints its header), so they come
// from the header statement, read by the caller and handed over through lerCabecalho. The
// report window and `est04 pdf --modo etiquetas` both print through it.
#include <functional>
#include <memory>

#include <QImage>
#include <QString>

#include "platform/db/value.h"
#include "stock_age/filtros_relatorio.h"

namespace db {
class Query;
}
namespace report {
class Report;
class RowSource;
} // namespace report

namespace stock_age {

// What the page header and footer show: the filters worded by the header statement
// (sqlCabecalhoEtiquetas), the product as the window shows it and the expired-labels box.
struct CabecalhoEtiquetas {
    QString empresa = QStringLiteral("<Todas>");      // P_EMPRESA
    QString almoxarifado = QStringLiteral("<Todos>"); // P_ALMOXARIFADO
    QString linha = QStringLiteral("<Todas>");        // P_LINHA
    db::Value dataEstoque;                            // P_DATA_ESTOQUE: "Estoque em"
    QString diasVencer;                               // P_DIAS_VENCER: "A N dias de Vencer"
    QString usuario;                                  // USUARIO, in the page footer
    bool listarVencidas = true;                       // ckbEtiquetasVencidas
    QString textoProduto = QStringLiteral("0");       // the product entry's text (EdtProduto)
    QString rotuloProduto;                            // the caption beside it (lblProdutoSel)
};

// The header statement's row read into the header; the product and the box are left as they are.
void lerCabecalhoEtiquetas(db::Query& Q_Cabecalho, CabecalhoEtiquetas& cabecalho);

// Runs the header statement for the filters on the module's database (Data_Base) and gives the
// header: the product's text and the box from the filters, rotuloProduto beside the product.
// sequencialLinha is the line's internal number (relatorio.h: sequencialLinha).
CabecalhoEtiquetas consultarCabecalhoEtiquetas(const FiltrosRelatorio& filtros, double sequencialLinha,
                                               const QString& rotuloProduto);

class LayoutEtiquetas {
public:
    LayoutEtiquetas();
    ~LayoutEtiquetas();
    LayoutEtiquetas(const LayoutEtiquetas&) = delete;
    LayoutEtiquetas& operator=(const LayoutEtiquetas&) = delete;

    report::Report& ppEtiquetas() { return *ppEtiquetas_; }

    // The rows, in the list's order with its columns (colunasEtiquetas(), DESCRICAO_LINHA, VENCIDA):
    // a pipeline over the query, which stays the caller's, or any row source, which the report
    // keeps. Either is read forwards once per generation; the layout adds what its sums need.
    void definirConsulta(db::Query& Q_Etiquetas);
    void definirDados(std::unique_ptr<report::RowSource> linhas);

    // Read before each page header prints. Unset: the header shows the defaults above.
    std::function<CabecalhoEtiquetas()> lerCabecalho;
    // Fetches the logo of the host's current company (LogotipoEmpresa unless replaced); none
    // when there is no logo. May throw: ppEtiquetasBeforePrint swallows every failure.
    std::function<std::unique_ptr<QImage>()> buscarLogotipo;

    // Before each generation: the logo, once per layout (ppImage1's tag).
    void ppEtiquetasBeforePrint();
    // Before the page header prints, once per page: the filters, the stock date, the horizon,
    // the box and the user in the page footer.
    void ppHeaderBand1BeforePrint();

private:
    std::unique_ptr<report::Report> ppEtiquetas_;
};

} // namespace stock_age
