#pragma once
// The rules every view of the stock takes its labels by, label by label: which labels are in
// stock under the filters, which are expired, which expire within the horizon, and how the page
// header echoes the filters. The stock-age report's statement (relatorio.h) and the label list's
// (etiquetas_vencimento.h) take their lines from here and bind the filters through here, so the
// report's figures and the list's labels agree box for box.
//
// The lines name the labels' view V (KORVO.V_POSICAO_ETIQUETA), the warehouse A
// (KORVO_MAT.ALMOXARIFADO) and the product line LI (KORVO_VEN.LINHA), as origemEtiquetas gives
// them.
#include <QStringList>

#include "stock_age/filtros_relatorio.h"

namespace db {
class Query;
}

namespace stock_age {

// Today's midnight, read once for the whole statement.
QString hoje();

// Expired: an expiry date before today's midnight. A label without one is neither expired nor
// about to expire.
QString etiquetaVencida();
QString etiquetaNaoVencida(); // an expiry date from today's midnight on

// Within the horizon of DIAS_VENCER days: an expiry date no later than day N counted in whole days
// from today (day 0), whatever its time of day: before the midnight that ends day N. The
// validity brackets count days the same way.
QString etiquetaDentroDoHorizonte();

// The bracket a label is counted in, in the basis of the report's mode (its production date for
// IdadeEstoque, its expiry date for ValidadeEstoque): the first of the six brackets that holds its
// day count (whole days between today's midnight and the date's), none for a label whose date is
// empty, and none for an expired label when expired labels are not listed. The lines of a CASE
// expression without its name, each prefixed with recuo. vincularFaixas binds the brackets' days.
QStringList faixaEtiqueta(TipoRelatorio tipo, const QString& recuo);
void vincularFaixas(db::Query& Q, const FiltrosRelatorio& filtros);

// The condition (one or more lines, each prefixed with recuo and beginning with AND) that keeps
// the labels of the filters' selection (SelecaoEtiquetas); bound by vincularFiltrosEtiquetas and,
// for a bracket, vincularFaixas.
QStringList selecaoEtiquetas(const FiltrosRelatorio& filtros, const QString& recuo);

// The labels in stock that the filters select: the FROM lines (V, A, LI) and the WHERE lines
// (the joins, neither cancelled nor shipped, company, line, warehouse, the product types, and a
// label of type G only while not released for shipping), each line prefixed with recuo. The
// product's test is apart (filtroProduto): the report makes it once per product.
QStringList origemEtiquetas(const QString& recuo);
QStringList filtrosEtiquetas(const QString& recuo);
// The product filter on a label: every product for 0.
QString filtroProduto();

// The header's echoes of the filters, each an expression with its column name: P_EMPRESA
// ("<Todas>" or "(0001) - name"), P_ALMOXARIFADO ("<Todos>" or "10 - name") and P_DIAS_VENCER
// ("A 5 dias de Vencer"), each line prefixed with recuo (the last without a comma).
QStringList ecoEmpresa(const QString& recuo);
QStringList ecoAlmoxarifado(const QString& recuo);
QString ecoDiasVencer();

// Binds every parameter of the lines above from the filters (CODIGO_EMPRESA, ALMOXARIFADO, LINHA,
// TENDAL, DESOSSA, MIUDO, SUBPRODUTO, DIAS_VENCER, IMPRIMI_ETIQUETA_VENCIDA, P_CODIGO_PRODUTO, FAIXA)
// but the brackets' days;
// sequencialLinha is the line's internal number (relatorio.h: sequencialLinha).
void vincularFiltrosEtiquetas(db::Query& Q, const FiltrosRelatorio& filtros, double sequencialLinha);

} // namespace stock_age
