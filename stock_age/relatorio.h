#pragma once
// Q_Relatorio, the one query behind the stock-age report: its statement and the binding of a
// run's filters to it. The report window and `est04 rows` both run the report through here.
#include <array>
#include <functional>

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

// What a caller adds to the steps of a run; each is optional.
struct PassosExecucao {
    // Once the line is resolved and before anything is read or written: checks that may refuse
    // the run (the command line's product check).
    std::function<void()> verificar;
    // The bracket data set the brackets are read from (lerFaixas) once the query is closed; without
    // it the filters' brackets are taken as they are. The command line opens the table here.
    std::function<db::Query&()> faixas;
    // Runs abrir, which opens the query, with whatever the caller reads beside it (the list's
    // header); the window shows its wait notice meanwhile. sequencialLinha is the resolved line.
    std::function<void(double sequencialLinha, const std::function<void()>& abrir)> aguardar;
};

// The one run of a statement over the filters, which the report window, the command line and the
// tests all take: resolves the line (sequencialLinha; LinhaNaoEncontrada), runs verificar, closes
// the query, reads the brackets (faixas), binds every parameter afresh with vincular and opens the
// query inside aguardar. The query stays open for whoever reads the rows. Returns the line's
// internal number.
using Vincular = void (*)(db::Query& Q, const FiltrosRelatorio& filtros, double sequencialLinha);
double executar(db::Query& Q, const FiltrosRelatorio& filtros, Vincular vincular, const PassosExecucao& passos);

// The stock-age report's run (executar with vincularParametros).
double executarRelatorio(db::Query& Q_Relatorio, const FiltrosRelatorio& filtros, const PassosExecucao& passos = {});

} // namespace stock_age
