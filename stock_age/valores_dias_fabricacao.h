#pragma once
// One age bracket's bounds, as the bracket list and the report run read them.

namespace stock_age {

struct TValoresDiasFabricacao {
    double ValorInicial = 0; // first day count, included (0 when empty)
    double ValorFinal = 0;   // last day count, included (0 when empty)

    bool operator==(const TValoresDiasFabricacao&) const = default;
};

} // namespace stock_age
