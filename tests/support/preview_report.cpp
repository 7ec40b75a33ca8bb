/*
 * Builds a complete report whose content depends only on the two counts passed in. Rows are
 * generated first and handed over as the data source; then the bands are laid out in turn: page
 * header, group header, detail, group footer, summary and page footer. The fields and sums refer
 * to the source's columns by name, so a renamed column has to be changed in each of them.
 */
#include "preview_report.h"

#include "platform/report/calc_field.h"
#include "platform/report/field_text.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/memory_row_source.h"
#include "platform/report/page_number.h"
#include "platform/report/print_date.h"
#include "platform/report/shape.h"

using namespace report;

namespace fixtures {

std::unique_ptr<Report> stockReport(int lines, int perLine)
{
    auto r = std::make_unique<Report>();
    r->setDocumentName(QString::fromUtf8("Relação de Estoque"));
    // A fixed time, so that what the report takes from its clock does not vary with the day of the
    // run.
    r->setClock([] { return QDateTime(QDate(2025, 3, 5), QTime(14, 30)); });

    std::vector<MemoryRowSource::Row> rows;
    for (int l = 1; l <= lines; ++l)
        for (int p = 1; p <= perLine; ++p)
            rows.push_back({db::Value(QStringLiteral("%1 - LINHA %1").arg(l, 2, 10, QLatin1Char('0'))),
                            db::Value(QStringLiteral("%1").arg(l * 1000 + p)),
                            db::Value(QStringLiteral("PRODUTO DE TESTE %1.%2").arg(l).arg(p)), db::Value(double(p % 7)),
                            db::Value(12.5 * p + l)});
    // The names stand in the order of the values in each row above; the two lists must change
    // together.
    r->setDataSource(std::make_unique<MemoryRowSource>(QStringList{QStringLiteral("LINHA"), QStringLiteral("CODIGO"),
                                                                   QStringLiteral("DESCRICAO"),
                                                                   QStringLiteral("CAIXAS"), QStringLiteral("PESO")},
                                                       std::move(rows)));

    // The title, the rules and the page number follow this width, while the columns stand at fixed
    // positions, the last ending at 155 + 40 = 195.
    const double width = r->pageSetup().printableRect().width();
    Band& header = r->pageHeader();
    header.setHeight(24);
    auto& title =
        header.add<Label>(QStringLiteral("lblTitulo"), QRectF(0, 2, width, 8), QString::fromUtf8("Relação de Estoque"));
    title.setFont(QStringLiteral("Arial"), 14, true);
    title.setAlignment(Qt::AlignHCenter);
    header.add<Line>(QStringLiteral("linTitulo"), QRectF(0, 12, width, 0));
    header.add<Shape>(QStringLiteral("shpColunas"), QRectF(0, 15, width, 7), QColor(225, 230, 240));
    header.add<Label>(QStringLiteral("lblCodigo"), QRectF(2, 16, 20, 5), QString::fromUtf8("Código")).setBold(true);
    header.add<Label>(QStringLiteral("lblDescricao"), QRectF(25, 16, 90, 5), QString::fromUtf8("Descrição"))
        .setBold(true);
    // Left edge and width equal those of fldCaixas in the detail band, and lblPeso those of
    // fldPeso; both pairs are right-aligned, so numbers end under their headings.
    auto& boxes = header.add<Label>(QStringLiteral("lblCaixas"), QRectF(120, 16, 30, 5), QStringLiteral("Caixas"));
    boxes.setBold(true);
    boxes.setAlignment(Qt::AlignRight);
    auto& weight = header.add<Label>(QStringLiteral("lblPeso"), QRectF(155, 16, 40, 5), QStringLiteral("Peso (kg)"));
    weight.setBold(true);
    weight.setAlignment(Qt::AlignRight);

    Group& g = r->addGroup(QStringLiteral("LINHA"));
    g.header().setHeight(7);
    g.header().add<Label>(QStringLiteral("lblLinha"), QRectF(0, 1, 15, 5), QStringLiteral("Linha:")).setBold(true);
    g.header().add<FieldText>(QStringLiteral("fldLinha"), QRectF(15, 1, 100, 5), QStringLiteral("LINHA")).setBold(true);

    Band& detail = r->detail();
    detail.setHeight(5);
    detail.add<FieldText>(QStringLiteral("fldCodigo"), QRectF(2, 0.5, 20, 4), QStringLiteral("CODIGO"));
    detail.add<FieldText>(QStringLiteral("fldDescricao"), QRectF(25, 0.5, 90, 4), QStringLiteral("DESCRICAO"));
    auto& fBoxes = detail.add<FieldText>(QStringLiteral("fldCaixas"), QRectF(120, 0.5, 30, 4), QStringLiteral("CAIXAS"),
                                         QStringLiteral("#,0;-#,0"));
    fBoxes.setAlignment(Qt::AlignRight);
    // Boxes are p % 7, so products 7, 14 and so on have zero and show this setting at work.
    fBoxes.setBlankWhenZero(true);
    auto& fWeight = detail.add<FieldText>(QStringLiteral("fldPeso"), QRectF(155, 0.5, 40, 4), QStringLiteral("PESO"),
                                          QStringLiteral("#,0.0;-#,0.0"));
    fWeight.setAlignment(Qt::AlignRight);

    g.footer().setHeight(8);
    // Starts at the boxes column and takes the rest of the width, so it ends at the right edge.
    g.footer().add<Line>(QStringLiteral("linGrupo"), QRectF(120, 0.5, width - 120, 0));
    g.footer().add<Label>(QStringLiteral("lblTotalLinha"), QRectF(80, 1.5, 35, 5), QStringLiteral("Total da linha:"));
    auto& sum = g.footer().add<CalcField>(QStringLiteral("calcPesoLinha"), QRectF(155, 1.5, 40, 5),
                                          QStringLiteral("PESO"), QStringLiteral("#,0.0;-#,0.0"), &g);
    sum.setAlignment(Qt::AlignRight);
    sum.setBold(true);

    Band& summary = r->summary();
    summary.setHeight(10);
    summary.add<Label>(QStringLiteral("lblTotal"), QRectF(80, 2, 35, 5), QStringLiteral("Total geral:")).setBold(true);
    // No group is passed here, so the sum runs over the whole report: 81.0 in the same example.
    auto& total = summary.add<CalcField>(QStringLiteral("calcPeso"), QRectF(155, 2, 40, 5), QStringLiteral("PESO"),
                                         QStringLiteral("#,0.0;-#,0.0"));
    total.setAlignment(Qt::AlignRight);
    total.setBold(true);

    Band& footer = r->pageFooter();
    footer.setHeight(9);
    footer.add<Line>(QStringLiteral("linRodape"), QRectF(0, 1, width, 0));
    footer.add<Label>(QStringLiteral("lblEmissao"), QRectF(0, 3, 18, 4), QString::fromUtf8("Emissão:"));
    footer.add<PrintDate>(QStringLiteral("datEmissao"), QRectF(18, 3, 30, 4));
    // Placed back from the right edge by its own width of 40, so the right-aligned number ends
    // flush with the rules.
    auto& page =
        footer.add<PageNumber>(QStringLiteral("pagNumero"), QRectF(width - 40, 3, 40, 4), QStringLiteral("Pag.: "));
    page.setAlignment(Qt::AlignRight);
    return r;
}

} // namespace fixtures
