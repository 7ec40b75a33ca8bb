#pragma once
// Q_Relatorio, the one query behind the stock-age report: its statement and the binding of a
// run's filters to it. The report window and `est04 rows` both run the report through here.
#include <array>

#include <QStringList>

#include "platform/errors.h"
#include "stock_age/filtros_relatorio.h"

namespace db {
class Query;
}

namespace stock_age {

// The statement, one line each, in the ERP's dialect. Both modes: two branches joined by
// UNION ALL, each gated by tipo_relatorio.
QStringList sqlRelatorio();

// Column names of the result, in the statement's order.
QStringList colunasRelatorio();

// Gives the query its statement and field definitions (P_DATA_ESTOQUE is a date-time).
void prepararRelatorio(db::Query& Q_Relatorio);

// The product entry's text as the run reads it: a whole number (blanks before it and a sign
// allowed), or 0 when the text is anything else.
double lerCodigoProduto(const QString& texto);

// A line code typed in the line entry that names no line: the run stops before the query opens.
// The message is the conversion error the run meets; linha() is the code.
class LinhaNaoEncontrada : public platform::Error {
public:
    explicit LinhaNaoEncontrada(double linha);
    double linha() const noexcept { return linha_; }

private:
    double linha_;
};

// The internal number (SEQUENCIAL_LINHA) of the line whose code is codigoLinha, read with the
// generic code lookup; 0 for 0. Throws LinhaNaoEncontrada when no line has that code.
double sequencialLinha(double codigoLinha);

// The six brackets for the run, read from the bracket data set: bracket k is the row whose LINHA
// is k (an empty value reads 0), 0 to 0 when there is none. Locating a row posts a pending edit
// of the data set first, with its check; a refusal there ends the run (platform::SilentAbort).
// Leaves the data set on the last row located.
std::array<TValoresDiasFabricacao, 6> lerFaixas(db::Query& Q_DiasFabricacao);

// Binds every parameter of the statement from the filters, sequencialLinha being the internal
// number of the line (see sequencialLinha). The query must be closed.
void vincularParametros(db::Query& Q_Relatorio, const FiltrosRelatorio& filtros, double sequencialLinha);

// A whole run: resolves the line, closes the query, binds every parameter afresh and opens it.
// The query stays open for whoever reads the rows.
void executarRelatorio(db::Query& Q_Relatorio, const FiltrosRelatorio& filtros);

} // namespace stock_age
