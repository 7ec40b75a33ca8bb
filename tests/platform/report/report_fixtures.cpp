/*
 * Builds one fixed report layout, made-up rows to feed it and a short text form of a finished
 * page, so that tests can compare pagination and sums as plain data. The layout reads its rows
 * from an in-memory source with the columns LINHA, DESCRICAO and QTD, and the row maker fills the
 * columns in that same order. Lengths are in millimetres and the clock is pinned, so page breaks
 * and dates repeat from run to run. The report is returned before a page is laid out, so a caller
 * can still change bands, events or the data source.
 */
#include "report_fixtures.h"

#include "platform/report/calc_field.h"
#include "platform/report/field_text.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/memory_row_source.h"
#include "platform/report/page_number.h"
#include "platform/report/print_date.h"

using namespace report;

namespace fixtures {

QDateTime printTime()
{
    // A constant, so the printed date reads 05/03/2025 whatever the day of the run.
    return QDateTime(QDate(2025, 3, 5), QTime(14, 30));
}

std::unique_ptr<Report> groupedReport(const std::vector<std::vector<db::Value>>& rows)
{
    auto r = std::make_unique<Report>();
    r->setDocumentName(QStringLiteral("Fixture"));
    // The 5 mm margins leave 90 x 70 mm, which is why the rules and the right-aligned columns
    // below end at x = 90.
    r->pageSetup().pageSize = QPageSize(QSizeF(100, 80), QPageSize::Millimeter, QStringLiteral("Fixture"));
    r->pageSetup().margins = QMarginsF(5, 5, 5, 5);
    r->setClock(&printTime);
    r->setDataSource(std::make_unique<MemoryRowSource>(
        QStringList{QStringLiteral("LINHA"), QStringLiteral("DESCRICAO"), QStringLiteral("QTD")}, rows));

    Band& header = r->pageHeader();
    header.setHeight(10);
    auto& title =
        header.add<Label>(QStringLiteral("lblTitulo"), QRectF(0, 1, 90, 5), QStringLiteral("Relação de Teste"));
    title.setFont(QStringLiteral("Arial"), 10, true);
    title.setAlignment(Qt::AlignRight);
    header.add<Line>(QStringLiteral("linTitulo"), QRectF(0, 8, 90, 0));

    Group& g = r->addGroup(QStringLiteral("LINHA"));
    g.header().setHeight(6);
    g.header().add<Label>(QStringLiteral("lblLinha"), QRectF(0, 1, 20, 4), QStringLiteral("Linha:"));
    g.header().add<FieldText>(QStringLiteral("fldLinha"), QRectF(20, 1, 40, 4), QStringLiteral("LINHA"));

    Band& detail = r->detail();
    detail.setHeight(5);
    detail.add<FieldText>(QStringLiteral("fldDescricao"), QRectF(0, 0.5, 60, 4), QStringLiteral("DESCRICAO"));
    auto& qtd = detail.add<FieldText>(QStringLiteral("fldQtd"), QRectF(60, 0.5, 30, 4), QStringLiteral("QTD"),
                                      QStringLiteral("#,0.0;-#,0.0"));
    qtd.setAlignment(Qt::AlignRight);
    qtd.setBlankWhenZero(true);

    g.footer().setHeight(6);
    g.footer().add<Line>(QStringLiteral("linGrupo"), QRectF(0, 0, 90, 0));
    // Passing the group makes the sum restart with each LINHA; calcTotal below passes none and
    // runs over the whole report.
    auto& groupSum = g.footer().add<CalcField>(QStringLiteral("calcGrupo"), QRectF(60, 1, 30, 4), QStringLiteral("QTD"),
                                               QStringLiteral("#,0.0;-#,0.0"), &g);
    groupSum.setAlignment(Qt::AlignRight);
    groupSum.setBlankWhenZero(true);

    Band& summary = r->summary();
    summary.setHeight(6);
    summary.add<Label>(QStringLiteral("lblTotal"), QRectF(0, 1, 20, 4), QStringLiteral("Total"));
    auto& total = summary.add<CalcField>(QStringLiteral("calcTotal"), QRectF(60, 1, 30, 4), QStringLiteral("QTD"),
                                         QStringLiteral("#,0.0;-#,0.0"));
    // Unlike the group sum, the total is not blanked at zero, so a report without rows prints 0,0.
    total.setAlignment(Qt::AlignRight);

    Band& footer = r->pageFooter();
    footer.setHeight(8);
    footer.add<Line>(QStringLiteral("linRodape"), QRectF(0, 0, 90, 0));
    footer.add<Label>(QStringLiteral("lblEmissao"), QRectF(0, 2, 15, 4), QStringLiteral("Emissão:"));
    footer.add<PrintDate>(QStringLiteral("datEmissao"), QRectF(15, 2, 25, 4));
    auto& pageNo = footer.add<PageNumber>(QStringLiteral("pagNumero"), QRectF(60, 2, 30, 4), QStringLiteral("Pag.: "));
    pageNo.setAlignment(Qt::AlignRight);
    return r;
}

std::vector<std::vector<db::Value>> groupedRows(int groups, int perGroup)
{
    std::vector<std::vector<db::Value>> rows;
    for (int g = 0; g < groups; ++g) {
        for (int i = 0; i < perGroup; ++i) {
            // For g = 0 and i = 1 the row is L001, Produto 1.2, 3.0. The rows of a group are
            // pushed one after another, as a break on a change of LINHA needs.
            rows.push_back({db::Value(QStringLiteral("L%1").arg(g + 1, 3, 10, QLatin1Char('0'))),
                            db::Value(QStringLiteral("Produto %1.%2").arg(g + 1).arg(i + 1)),
                            db::Value(1.5 * (i + 1))});
        }
    }
    return rows;
}

QString bandKinds(const Page& page)
{
    QStringList kinds;
    for (const PlacedBand& b : page.bands) {
        QString k;
        switch (b.kind) {
        case BandKind::Title: k = QStringLiteral("T"); break;
        case BandKind::PageHeader: k = QStringLiteral("PH"); break;
        case BandKind::GroupHeader: k = QStringLiteral("GH"); break;
        case BandKind::Detail: k = QStringLiteral("D"); break;
        case BandKind::GroupFooter: k = QStringLiteral("GF"); break;
        case BandKind::Summary: k = QStringLiteral("S"); break;
        case BandKind::FinalPage: k = QStringLiteral("FP"); break;
        case BandKind::PageFooter: k = QStringLiteral("PF"); break;
        }
        // The rest of a detail split by a page break shows as D+ on the page where it goes on.
        kinds << (b.continued ? k + QLatin1Char('+') : k);
    }
    return kinds.join(QLatin1Char(' '));
}

} // namespace fixtures
