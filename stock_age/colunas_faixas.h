#pragma once
// The six brackets as the stock-age rows carry them and as every output heads them: the columns
// of each bracket's boxes and kilograms, their headings with the brackets in force, and the chart
// of the kilograms per bracket (its title and how many product lines it tells apart). The
// statement, the printed report, its chart page and the workbook take them from here.
#include <optional>

#include <QString>

#include "stock_age/filtros_relatorio.h"

namespace stock_age {

inline constexpr int kFaixas = 6;

// The columns of bracket k (1 to 6): CAIXAS_01A15 ... CAIXAS_66A, PESO_01A15 ... PESO_66A.
QString colunaCaixasFaixa(int k);
QString colunaPesoFaixa(int k);

// Bracket k's heading as the printed report's design holds it before a run: "1 - 15" ... "Acima 65".
QString desenhoFaixa(int k);

// Bracket k's heading with the brackets in force: the description of the bracket data set's row
// (descricoesFaixas), "-" when the data set has no such row. An empty heading means the bracket
// is left out of the headings and of the chart.
QString tituloFaixa(const std::optional<QString>& descricao);

// The heading of a bracket's boxes or kilograms column: "1 - 15 Cx", "1 - 15 Kg" (the unit alone
// when the bracket's heading is empty).
enum class Medida { Caixas, Quilos };
QString tituloColunaFaixa(const std::optional<QString>& descricao, Medida medida);

// The chart of the kilograms per bracket: its title in each mode, and its product lines: the
// first kLinhasGrafico - 1 told apart and the rest summed under "Outras linhas" when there are
// more than kLinhasGrafico (report::BarChart::shownSums).
QString tituloGrafico(TipoRelatorio tipo);
inline constexpr int kLinhasGrafico = 6;
QString outrasLinhas();

} // namespace stock_age
