#pragma once
// The demo ERP databases the benchmarks run on: made once (seed 1) in a data folder and reused by
// every later run and by every benchmark that asks for the same stock and history.
#include <string>

#include <QString>
#include <QtGlobal>

namespace bench {

struct Base {
    qint64 estoque;   // labels in stock
    qint64 historico; // shipped labels
    QString arquivo;
    std::string nome() const { return std::to_string(estoque) + "/" + std::to_string(historico); }
};

// The folder the benchmarks keep their databases in, unless told otherwise (--data-dir=DIR).
QString pastaPadrao();

// The database of the base in `pasta`, made there first when it is not there yet (saying so and
// how long it took on standard output). Sets base.arquivo.
void prepararBase(Base& base, const QString& pasta);

} // namespace bench
