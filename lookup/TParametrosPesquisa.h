#pragma once
// The parameters a caller sets before opening the multi-choice lookup; the dialog puts them back
// to these defaults after every use.
#include <QString>

#include "lookup/pg_style.h"

namespace lookup {

struct TParametrosPesquisa {
    QString Sql;
    // Multiple selection: the 0-based field returned for each marked row (SEL being field 0).
    int ResultField = 1;
    // 1-based entry of the column selector, counted without the active-flag column and SEL.
    int DefaultField = 2;
    // 1-based search mode; 3 is "Contendo".
    int DefaultOperator = 3;
    // The active-flag column, in upper case; empty: ATIVO when the statement mentions it.
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch; // the dialog always shows its search controls
    bool utilizaMultiplasSelecao = false;
};

} // namespace lookup
