#pragma once
// The page header and footer that the printed stock-age report and the printed label list share:
// the company's logo, the title, the filters one under the other at the left (Empresa,
// Almoxarifado, Linha Produto, Produto), at the right "Estoque em", the expired-labels box and the
// report's code, and the footer with the user, the date of issue and the page. Each layout adds
// its own headings and columns under them (from the top kFimCabecalhoPagina on).
#include <functional>
#include <memory>

#include <QImage>
#include <QString>

namespace report {
class Band;
class Report;
} // namespace report

namespace stock_age {

// A value the page shows: a field of the rows the page reads (campo), or, without one, a caption
// the layout writes before the header prints (padrao until then).
struct ValorPagina {
    const char* nome;
    const char* campo = nullptr;
    const char* padrao = "";
};

struct DesenhoPagina {
    double largura = 0; // the page inside its margins, in millimetres
    QString titulo;     // ppLabelTituloRelatorio
    ValorPagina empresa;
    ValorPagina almoxarifado;
    ValorPagina linha;
    ValorPagina dataEstoque; // "Estoque em"
    ValorPagina usuario;     // in the footer
};

// Where the shared part of the page header ends (its last rule).
inline constexpr double kFimCabecalhoPagina = 27.4;

// Builds the shared part of the page header into b (the product's caption is ppLabelP_PRODUTO,
// written by preencherCabecalhoPagina) and the page footer into rodape.
void montarCabecalhoPagina(report::Band& b, const DesenhoPagina& desenho);
void montarRodapePagina(report::Band& rodape, const DesenhoPagina& desenho);

// Before each generation: the logo of the host's current company into ppImage1, fetched once per
// layout (the image's tag); a logo that is missing or cannot be fetched leaves the place empty.
void carregarLogotipo(report::Report& r, const std::function<std::unique_ptr<QImage>()>& buscarLogotipo);

// Before the page header prints: the expired-labels box, and the product as the window shows it
// ("1001 - PICANHA", "<Todos>" for the product entry's "0").
void preencherCabecalhoPagina(report::Report& r, bool listarVencidas, const QString& textoProduto,
                              const QString& rotuloProduto);

} // namespace stock_age
