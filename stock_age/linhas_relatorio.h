#pragma once
// The stock-age report's rows for the command line: the run of the report window on a database
// file, without the window.
#include <QString>

#include "stock_age/filtros_relatorio.h"

class QIODevice;

namespace stock_age {

// Runs the stock-age query on the ERP database file as the report window does and writes its
// rows as CSV (csv_linhas.h). The brackets come from the bracket table, seeded with the default
// brackets when it is empty, as the window's show step does (on a database that cannot be
// written to, the default brackets in memory); filtros.faixas is not read. The line
// code is resolved before anything is written to the database (LinhaNaoEncontrada when it names
// no line). Nothing reaches saida unless every row was read. Opens its own database component
// under the alias Data_Base, so no other component may hold that alias meanwhile.
void escreverLinhasRelatorio(const QString& arquivo, const FiltrosRelatorio& filtros, QIODevice& saida);

} // namespace stock_age
