#pragma once
// The filters of one run of the stock-age report, as plain values. The report window fills them
// from its controls, `est04 rows` from its options; both bind them through the same code
// (relatorio.h).
#include <array>

#include <QString>

#include "stock_age/valores_dias_fabricacao.h"

namespace stock_age {

enum class TipoRelatorio {
    IdadeEstoque,    // "I": days since production
    ValidadeEstoque, // "V": days left until expiry
};

// Which labels the label list lists: its own (those to ship first, within the horizon), or
// exactly the labels the stock-age report counts in one of its figures under the same filters.
enum class SelecaoEtiquetas {
    Horizonte, // an expiry date within DIAS_VENCER days; the expired ones when they are listed
    Faixa,     // in bracket `faixa` of the report's mode `tipo`, as the report counts it
    Vencidas,  // the report's "Vencidos": the expired ones, when they are listed
    AVencer,   // the report's "A N dias de Vencer": not expired, within DIAS_VENCER days
};

struct FiltrosRelatorio {
    double empresa = 0;                    // company code; 0 = every company
    double almoxarifado = 0;               // warehouse code; 0 = every warehouse
    double linha = 0;                      // line code (CODIGO_LINHA) as the line entry holds it; 0 = every line
    QString produto = QStringLiteral("0"); // the product entry's text; not a whole number = every product
    double diasVencer = 5;                 // horizon of the about-to-expire columns
    bool tendal = true;
    bool desossa = true;
    bool miudos = true;
    bool subProduto = true;
    bool listarVencidas = true;
    TipoRelatorio tipo = TipoRelatorio::IdadeEstoque;
    // The label list's selection; with SelecaoEtiquetas::Faixa, the bracket (1 to 6).
    SelecaoEtiquetas selecao = SelecaoEtiquetas::Horizonte;
    int faixa = 0;
    // Bracket k (from 1) at index k - 1: the bracket data set's row whose LINHA is k; 0 to 0
    // when the data set has no such row.
    std::array<TValoresDiasFabricacao, 6> faixas{};
};

} // namespace stock_age
