#pragma once
// The labels to ship first ("PVPS: primeiro que vence, primeiro que sai"): one row per box in
// stock that expires within the horizon, in the order the cold store ships them. The report
// window's third mode, `est04 labels` and `est04 pdf|xlsx --modo etiquetas` all run it through here.
//
// The labels are those the stock-age report counts under the same filters whose expiry date is
// within the horizon, by the rules both take (regras_etiquetas.h: the filters, expired, within
// DIAS_VENCER days counted in whole days). An expired label is listed only when expired labels are
// listed. Ordered by warehouse code, line code, product code as a number, expiry date and
// production date as stored, label number.
#include <functional>

#include <QIODevice>
#include <QStringList>

#include "stock_age/csv_rows.h"
#include "stock_age/filtros_relatorio.h"
#include "stock_age/relatorio.h"

namespace db {
class Query;
}

namespace stock_age {

// The order of the rows: the list's (warehouse, line, product, expiry and production date,
// label), which the CSV and the workbook keep; or the picking sheet's, the printed list's, where
// within a product the labels to ship come first and its expired ones after them, each part in
// the list's order.
enum class OrdemEtiquetas { Vencimento, Separacao };

// The statement for the filters' selection (SelecaoEtiquetas) in the order given, one line each,
// in the ERP's dialect.
QStringList sqlEtiquetas(const FiltrosRelatorio& filtros = {}, OrdemEtiquetas ordem = OrdemEtiquetas::Vencimento);

// The columns of the list as its CSV holds them, in this order; the statement gives them first and
// then what the printed list adds: DESCRICAO_LINHA (the line's description) and VENCIDA (1 for an
// expired label, else 0; the same rule as SITUACAO's).
QStringList colunasEtiquetas();

// Gives the query its statement and field definitions (the two dates are date-times).
void prepararEtiquetas(db::Query& Q_Etiquetas, const FiltrosRelatorio& filtros = {},
                       OrdemEtiquetas ordem = OrdemEtiquetas::Vencimento);

// Binds every parameter of the statement from the filters; sequencialLinha is the line's internal
// number (relatorio.h: sequencialLinha). The brackets and the report's mode count for a bracket's
// labels alone.
void vincularParametrosEtiquetas(db::Query& Q_Etiquetas, const FiltrosRelatorio& filtros, double sequencialLinha);

// The list's run, as the report's (relatorio.h: executar with vincularParametrosEtiquetas; the
// brackets are not read). Returns the line's internal number.
double executarEtiquetas(db::Query& Q_Etiquetas, const FiltrosRelatorio& filtros, const PassosExecucao& passos = {},
                         OrdemEtiquetas ordem = OrdemEtiquetas::Vencimento);

// The filters as the list's page header echoes them, read in one statement whatever the rows
// (an empty list still prints its header): P_EMPRESA, P_LINHA, P_ALMOXARIFADO, P_DATA_ESTOQUE,
// USUARIO, P_DIAS_VENCER, worded as the stock-age report's header words them.
QStringList sqlCabecalhoEtiquetas();
void vincularParametrosCabecalho(db::Query& Q_Cabecalho, const FiltrosRelatorio& filtros, double sequencialLinha);

// SITUACAO: an expired label (regras_etiquetas.h: etiquetaVencida) says so.
inline constexpr const char* kSituacaoVencida = "VENCIDA";
inline constexpr const char* kSituacaoAVencer = "A VENCER";

// Runs the list on the ERP database named by arquivo (a file or a server's URI) under the rules of
// every command (linhas_relatorio.h: executarRelatorioArquivo, without the brackets): checks its
// objects' version, resolves the line, runs verificar, opens the list's query and hands it to usar.
// The query reads forward only (db::Query::setForwardOnly), so it holds one row at a time.
using UsarEtiquetas = std::function<void(db::Query& Q_Etiquetas)>;
void executarEtiquetasArquivo(const QString& arquivo, const FiltrosRelatorio& filtros,
                              const std::function<void()>& verificar, const UsarEtiquetas& usar,
                              OrdemEtiquetas ordem = OrdemEtiquetas::Vencimento);

// The list as CSV (csv_rows.h), the columns of colunasEtiquetas(), handed to saida as the rows are
// read: a plant's million labels never sit in memory. Nothing reaches saida when the statement
// fails to open; a failure later ends the list where it is, and the run with the error.
void escreverEtiquetas(const QString& arquivo, const FiltrosRelatorio& filtros, const CsvOutput& saida);

} // namespace stock_age
