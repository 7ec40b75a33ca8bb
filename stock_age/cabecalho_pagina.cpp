/*
 * Builds the header and footer that two layouts share, then fills in the parts that change from
 * run to run. The two montar functions place named elements on a band, measuring right-hand
 * positions back from the page width. The other two look some of those elements up again in the
 * report by the same names, so the header must be built first and a name changed in one place must
 * change in both. State between runs lives in the elements themselves, such as the logo's tag.
 */
#include "stock_age/cabecalho_pagina.h"

#include <QColor>

#include "platform/report/check_box.h"
#include "platform/report/field_text.h"
#include "platform/report/image.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/page_number.h"
#include "platform/report/print_date.h"
#include "platform/report/report.h"
#include "platform/report/shape.h"
#include "platform/report/text_element.h"

namespace stock_age {

namespace {

using report::Band;
using report::Label;
using report::Line;

// Decodes as UTF-8, which the accented captions such as "Usuário:" need.
QString L(const char* texto)
{
    return QString::fromUtf8(texto);
}

const QString kArial = QStringLiteral("Arial");
const QColor kCinzaCodigo(0xD7, 0xD7, 0xD7);

// Hands back the element it was given, with its own type, so a call can wrap the b.add that
// creates it.
template <class T>
T& texto(T& t, double pontos, bool negrito, Qt::Alignment alinhamento = Qt::AlignLeft, bool italico = false)
{
    t.setFont(kArial, pontos, negrito, italico);
    t.setAlignment(alinhamento);
    return t;
}

// Both branches return the common base, so callers style a bound field and a fixed caption alike.
// Only a null campo selects the caption; an empty string would still create a FieldText.
report::TextElement& valor(Band& b, const ValorPagina& v, const QRectF& rect)
{
    if (v.campo)
        return b.add<report::FieldText>(L(v.nome), rect, L(v.campo));
    return b.add<Label>(L(v.nome), rect, L(v.padrao));
}

} // namespace

void montarCabecalhoPagina(Band& b, const DesenhoPagina& d)
{
    const double largura = d.largura;
    auto& logo = b.add<report::Image>(QStringLiteral("ppImage1"), QRectF(0, 0, 48, 10));
    logo.setKeepAspectRatio(true);
    logo.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Starts 130 mm before the right edge and is 130 mm wide, so the title ends at the margin
    // whatever the page width.
    texto(b.add<Label>(QStringLiteral("ppLabelTituloRelatorio"), QRectF(largura - 130, 0.5, 130, 7), d.titulo), 14,
          true, Qt::AlignRight);
    b.add<Line>(QStringLiteral("ppLine2"), QRectF(0, 11, largura, 0));

    // The filters, one under the other at the left.
    const struct {
        const char* rotulo;
        const char* texto;
        ValorPagina valor;
    } filtros[] = {
        {"ppLabel3", "Empresa:", d.empresa},
        {"ppLabel4", "Almoxarifado:", d.almoxarifado},
        {"ppLabel5", "Linha Produto:", d.linha},
        {"ppLabel8", "Produto:", {"ppLabelP_PRODUTO", nullptr, "<Todos>"}},
    };
    // Rows start at 12.4, 16.0, 19.6 and 23.2; the last ends at 26.6, just above the closing rule
    // at 27.4. A fifth row would cross it unless kFimCabecalhoPagina moves too.
    double y = 12.4;
    for (const auto& f : filtros) {
        texto(b.add<Label>(L(f.rotulo), QRectF(0, y, 21, 3.4), L(f.texto)), 8, false, Qt::AlignRight, true);
        // The value starts at 22 and ends at largura - 64, leaving 2 mm before the right-hand
        // column at largura - 62.
        texto(valor(b, f.valor, QRectF(22, y, largura - 62 - 24, 3.4)), 8, false);
        y += 3.6;
    }

    // At the right: the moment of the stock, the expired-labels box, the report's code.
    texto(b.add<Label>(QStringLiteral("ppLabel2"), QRectF(largura - 62, 12.4, 20, 3.4), L("Estoque em:")), 8, false,
          Qt::AlignRight, true);
    texto(valor(b, d.dataEstoque, QRectF(largura - 41, 12.4, 41, 3.4)), 8, false);
    auto& vencidas =
        b.add<report::CheckBox>(QStringLiteral("ppChkListaVencidos"), QRectF(largura - 41, 16.3, 2.8, 2.8));
    vencidas.setColor(Qt::black);
    // Only the initial state; preencherCabecalhoPagina sets the box from the run's filter.
    vencidas.setChecked(true);
    texto(b.add<Label>(QStringLiteral("pplbllListarVencidos"), QRectF(largura - 37.5, 16.0, 37.5, 3.4),
                       L("Listar Etiquetas Vencidas")),
          8, false, Qt::AlignLeft, true);
    // The box shares its rectangle with the code label below, which is centred in it; move or
    // resize both together.
    auto& fundoCodigo =
        b.add<report::Shape>(QStringLiteral("ppShape43"), QRectF(largura - 16, 20.6, 16, 5.4), kCinzaCodigo);
    fundoCodigo.setFrameWeight(0);
    texto(b.add<Label>(QStringLiteral("ppLabel57"), QRectF(largura - 16, 20.6, 16, 5.4), QStringLiteral("EST04")), 10,
          true, Qt::AlignHCenter | Qt::AlignVCenter);
    b.add<Line>(QStringLiteral("ppLine23"), QRectF(0, kFimCabecalhoPagina, largura, 0));
}

// Names the band and sets its height itself, whereas the header function leaves both to its
// caller. The texts end at 5.5 mm, inside the height of 6.
void montarRodapePagina(Band& b, const DesenhoPagina& d)
{
    const double largura = d.largura;
    b.setName(QStringLiteral("ppFooterBand1"));
    b.setHeight(6);
    b.add<Line>(QStringLiteral("ppLine30"), QRectF(0, 0.5, largura, 0));
    texto(b.add<Label>(QStringLiteral("ppLabel20"), QRectF(0, 1.5, 60, 4), L("Korvo - Sistemas Corporativos")), 9,
          false);
    const double meio = largura / 2;
    texto(b.add<Label>(QStringLiteral("ppLabel21"), QRectF(meio - 38, 1.5, 17, 4), L("Usuário:")), 9, false,
          Qt::AlignRight);
    texto(valor(b, d.usuario, QRectF(meio - 20, 1.5, 40, 4)), 9, false);
    texto(b.add<Label>(QStringLiteral("ppLabel22"), QRectF(largura - 78, 1.5, 16, 4), L("Emissão:")), 9, false,
          Qt::AlignRight);
    texto(b.add<report::PrintDate>(QStringLiteral("ppSystemVariable1"), QRectF(largura - 61, 1.5, 22, 4),
                                   QStringLiteral("dd/mm/yyyy")),
          9, false);
    texto(b.add<report::PageNumber>(QStringLiteral("ppSystemVariable2"), QRectF(largura - 36, 1.5, 36, 4),
                                    QStringLiteral("Pag.: ")),
          9, false, Qt::AlignRight);
}

void carregarLogotipo(report::Report& r, const std::function<std::unique_ptr<QImage>()>& buscarLogotipo)
{
    auto& ppImage1 = r.element<report::Image>(QStringLiteral("ppImage1"));
    // A hidden image returns before being tagged, so the logo can still be fetched in a later
    // generation if it becomes visible.
    if (!ppImage1.isVisible() || ppImage1.tag() == 1)
        return;
    // Tagged before the fetch, so a null result or an exception also counts as the one attempt and
    // is not repeated at each generation.
    ppImage1.setTag(1);
    // A missing or unreadable logo leaves the place empty; the page prints all the same.
    try {
        if (buscarLogotipo) {
            if (const std::unique_ptr<QImage> logo = buscarLogotipo())
                ppImage1.setImage(*logo);
        }
    } catch (...) {}
}

void preencherCabecalhoPagina(report::Report& r, bool listarVencidas, const QString& textoProduto,
                              const QString& rotuloProduto)
{
    r.element<report::CheckBox>(QStringLiteral("ppChkListaVencidos")).setChecked(listarVencidas);
    // Needs ppLabelP_PRODUTO to be a Label, which holds because its row in montarCabecalhoPagina
    // has a null campo. The comparison is on the exact text "0", not on a number.
    r.element<Label>(QStringLiteral("ppLabelP_PRODUTO"))
        .setCaption(textoProduto != QLatin1String("0") ? textoProduto + QStringLiteral(" - ") + rotuloProduto
                                                       : L("<Todos>"));
}

} // namespace stock_age
