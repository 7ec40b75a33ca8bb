#pragma once
// The stock-age report on an ERP database file, for the command line: the run of the report window
// without the window, handing the open query to whoever writes it out (CSV rows, PDF, workbook).
#include <functional>

#include <QString>

#include "stock_age/filtros_relatorio.h"

class QIODevice;

namespace db {
class Query;
}

namespace stock_age {

// Checks made once the database is open and the line is resolved, before anything is written to it.
using VerificarRelatorio = std::function<void()>;
// Writes the report out from the open query and the open bracket data set.
using UsarRelatorio = std::function<void(db::Query& Q_Relatorio, db::Query& Q_DiasFabricacao)>;

// Opens the ERP database named by arquivo (a file or a server's URI) under the alias Data_Base,
// refuses it unless it holds the objects of this build's version (erpdb::checkObjectsVersion) and
// runs usar while it is open. A statement a server refuses names the server (masked). So no other
// component may hold the alias Data_Base meanwhile.
void abrirBaseArquivo(const QString& arquivo, const std::function<void()>& usar);

// Runs the stock-age query on the ERP database file as the report window does: opens the file
// under the alias Data_Base, refuses it unless it holds the objects of this build's version
// (erpdb::checkObjectsVersion), resolves the line code (LinhaNaoEncontrada when it names no line),
// runs verificar, opens the brackets from the bracket table, seeded with the default brackets when
// it is empty as the window's show step does (on a database that cannot be written to, the default
// brackets in memory; filtros.faixas is not read), binds and opens the
// query, then calls usar while both data sets are open. So no other component may hold the alias
// Data_Base meanwhile. Every command on a database file runs through here.
void executarRelatorioArquivo(const QString& arquivo, const FiltrosRelatorio& filtros,
                              const VerificarRelatorio& verificar, const UsarRelatorio& usar);

// The rows as CSV (csv_rows.h) through executarRelatorioArquivo. Nothing reaches saida unless
// every row was read.
void escreverLinhasRelatorio(const QString& arquivo, const FiltrosRelatorio& filtros, QIODevice& saida);

} // namespace stock_age
