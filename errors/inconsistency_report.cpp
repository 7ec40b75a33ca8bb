/*
 * Lays out a report in code: a page header, a detail band repeated for the query's rows and a page
 * footer, each filled with items at fixed rectangles. The lengths are millimetres on an A4 page,
 * measured from the band's own top left corner. Two helpers create the labels and fields with a
 * common font and hand them back for further settings. The finished report is returned to the
 * caller, who owns it and fills in the two blank header labels.
 */
#include "errors/inconsistency_report.h"

#include "platform/report/field_text.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/page_number.h"
#include "platform/report/print_date.h"
#include "platform/report/report.h"

using namespace report;

namespace errors {

namespace {
const QString kArial = QStringLiteral("Arial");

// Hands the new label back by reference so that the caller can go on setting it up. Bold is
// switched off here, so a bold label has to set it afterwards, as the title does.
Label& addLabel(Band& band, const char* name, const QRectF& rect, const QString& caption, double points,
                bool italic = false)
{
    auto& label = band.add<Label>(QString::fromLatin1(name), rect, caption);
    label.setFont(kArial, points, false, italic);
    return label;
}

// The field is bound by its name as plain text: a column renamed in the query is not noticed by
// the compiler and has to be changed here too.
FieldText& addField(Band& band, const char* name, const QRectF& rect, const char* field)
{
    auto& text = band.add<FieldText>(QString::fromLatin1(name), rect, QString::fromLatin1(field));
    text.setFont(kArial, 8);
    return text;
}
} // namespace

// Nothing here opens the query or reads a row from it; it is only attached to the report.
std::unique_ptr<Report> inconsistencyReport(db::Query& inconsistencies)
{
    auto r = std::make_unique<Report>();
    r->setDocumentName(QString::fromUtf8("Relação Inconsistências Contabilização"));
    r->pageSetup().orientation = QPageLayout::Portrait;
    r->pageSetup().margins = QMarginsF(6.35, 6.35, 6.35, 19.05); // left, top, right, bottom
    r->setAllowPrintToFile(true);
    r->setQuery(inconsistencies);
    // Read after the orientation and margins are set, because the printable width depends on them:
    // 210 - 6.35 - 6.35 = 197.3 in portrait. The rules across the page use it.
    const double width = r->pageSetup().printableRect().width();

    Band& header = r->pageHeader();
    header.setName(QStringLiteral("ppHeaderBand1"));
    header.setHeight(38.1);
    auto& title = addLabel(header, "ppLabel1", QRectF(99.7, 11.4, 97.1, 6.0),
                           QString::fromUtf8("Relação Inconsistências Contabilização"), 14);
    title.setBold(true);
    title.setAlignment(Qt::AlignRight);
    header.add<Line>(QStringLiteral("ppLine1"), QRectF(0, 18.3, width, 0));
    addLabel(header, "ppLabel2", QRectF(0.8, 20.6, 14.0, 4.0), QStringLiteral("Empresa:"), 9, true);
    // Blank until the company line is put in; the item's name is what identifies it, so it must
    // not change alone.
    addLabel(header, "pplbEmpresa", QRectF(15.6, 20.6, 113.2, 4.0), QString(), 9, true);
    addLabel(header, "ppLabel3", QRectF(2.1, 25.4, 13.0, 4.0), QString::fromUtf8("Período:"), 9, true);
    addLabel(header, "pplbPeriodo", QRectF(15.6, 25.4, 67.7, 4.0), QString(), 9, true);
    header.add<Line>(QStringLiteral("ppLine2"), QRectF(0, 32.8, width, 0));
    // The headings sit between the rules at 32.8 and 37.3. Their left edges follow the detail
    // fields below (13.2, 86.5 and 108.0 are the same in both), so a column has to be moved in
    // both bands.
    addLabel(header, "ppLabel4", QRectF(0.8, 33.3, 12.0, 3.5), QStringLiteral("Empresa"), 8);
    addLabel(header, "ppLabel5", QRectF(13.2, 33.3, 20.0, 3.5), QStringLiteral("Data"), 8);
    addLabel(header, "ppLabel6", QRectF(40.2, 33.3, 9.0, 3.5), QStringLiteral("Chave"), 8);
    addLabel(header, "ppLabel7", QRectF(49.5, 33.3, 30.0, 3.5), QString::fromUtf8("Espécie"), 8);
    addLabel(header, "ppLabel8", QRectF(86.5, 33.3, 20.0, 3.5), QStringLiteral("Documento"), 8);
    addLabel(header, "ppLabel9", QRectF(108.0, 33.3, 30.0, 3.5), QString::fromUtf8("Descrição"), 8);
    header.add<Line>(QStringLiteral("ppLine3"), QRectF(0, 37.3, width, 0));

    Band& detail = r->detail();
    detail.setName(QStringLiteral("ppDetailBand1"));
    // Just holds one line of text: the fields start at 0.2 and are 3.4 high, which ends at 3.6.
    detail.setHeight(3.7);
    // Right-aligned, the code ends at 0.5 + 11.1 = 11.6 and keeps a gap before the date at 13.2.
    addField(detail, "ppDBText1", QRectF(0.5, 0.2, 11.1, 3.4), "CODIGO_EMPRESA").setAlignment(Qt::AlignRight);
    addField(detail, "ppDBText2", QRectF(13.2, 0.2, 17.6, 3.4), "DATA");
    addField(detail, "ppDBText3", QRectF(31.0, 0.2, 17.4, 3.4), "CHAVE").setAlignment(Qt::AlignRight);
    addField(detail, "ppDBText4", QRectF(49.2, 0.2, 36.0, 3.4), "ESPECIE");
    addField(detail, "ppDBText5", QRectF(86.5, 0.2, 20.6, 3.4), "DOCUMENTO");
    // The whole description, not the grid's first 250 characters.
    addField(detail, "ppDBMemo1", QRectF(108.0, 0.2, 85.5, 3.4), "DESCRICAO_ERRO").setMemo(true);

    Band& footer = r->pageFooter();
    footer.setName(QStringLiteral("ppFooterBand1"));
    footer.setHeight(5.0);
    footer.add<Line>(QStringLiteral("ppLine4"), QRectF(0, 0, width, 0));
    addLabel(footer, "ppLabel10", QRectF(0, 0.8, 80.0, 4.0), QStringLiteral("Korvo - Sistemas Corporativos - RB"), 9);
    addLabel(footer, "ppLabel11", QRectF(138.4, 0.8, 15.0, 4.0), QString::fromUtf8("Emissão:"), 9);
    footer.add<PrintDate>(QStringLiteral("ppSystemVariable1"), QRectF(153.7, 0.8, 24.0, 4.0)).setFont(kArial, 9);
    addLabel(footer, "ppLabel12", QRectF(178.9, 0.8, 9.0, 4.0), QStringLiteral("Pag.:"), 9);
    auto& pageNumber = footer.add<PageNumber>(QStringLiteral("ppSystemVariable2"), QRectF(186.9, 0.8, 10.0, 4.0));
    pageNumber.setFont(kArial, 9);
    // The number's box begins at 186.9, a little before the end of the "Pag.:" box at 187.9;
    // aligning to the right keeps the digits away from that label.
    pageNumber.setAlignment(Qt::AlignRight);
    return r;
}

} // namespace errors
