#pragma once
// One age bracket's bounds, as the bracket list and the report run read them. The system's class,
// so it is global like the window that owns the list; a header of its own so that the code without
// widgets reads it too.

struct TValoresDiasFabricacao {
    double ValorInicial = 0; // first day count, included (0 when empty)
    double ValorFinal = 0;   // last day count, included (0 when empty)

    bool operator==(const TValoresDiasFabricacao&) const = default;
};
