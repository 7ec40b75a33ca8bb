// est04 xlsx: the stock-age report's rows, or with --modo etiquetas the label list's, as an .xlsx
// workbook, written as the report windows' export service writes a query.
#include "commands.h"
#include "console.h"
#include "framework/query_export.h"
#include "framework/xlsx_file.h"
#include "language.h"
#include "platform/db/query.h"
#include "report_options.h"
#include "stock_age/etiquetas_vencimento.h"
#include "stock_age/layout_relatorio.h"
#include "stock_age/linhas_relatorio.h"

namespace est04 {

namespace {

// A selection over a sheet's rows, said with what the user can narrow on this command line.
[[noreturn]] void refuseTooManyRows(const QString& out, const framework::TooManyRows& e, bool etiquetas)
{
    const QString rows = shownCount(e.sheetRows());
    const QString underTitles = shownCount(e.sheetRows() - 1);
    const QString records = shownCount(e.records());
    if (etiquetas)
        throw platform::Error(
            Text::tr("Cannot write %1: a sheet holds %2 rows (%3 under the title row) and the label list selects %4 "
                     "labels; narrow it with --dias-vencer, --almoxarifado, --linha, --produto, --tipos or "
                     "--sem-vencidas, or write it as CSV with \"est04 labels\". Nothing was written.")
                .arg(out, rows, underTitles, records));
    throw platform::Error(
        Text::tr("Cannot write %1: a sheet holds %2 rows (%3 under the title row) and the report selects %4 rows, "
                 "one per product; narrow it with --empresa, --almoxarifado, --linha, --produto or --tipos, or "
                 "write it as CSV with \"est04 rows\". Nothing was written.")
            .arg(out, rows, underTitles, records));
}

} // namespace

int xlsxCommand(const QStringList& args)
{
    const CommandArgs a(args, reportValueOptions() + QStringList{QStringLiteral("out")},
                        reportFlags() + QStringList{QStringLiteral("grafico")});
    const ReportOptions o = readReportOptions(a, Modes::ReportOrLabels);
    const bool grafico = a.has(QStringLiteral("grafico"));
    if (grafico && o.etiquetas)
        throw UsageError(Text::tr("--grafico adds the stock-age report's chart sheets; the label list "
                                  "(--modo etiquetas) has none"));
    const QString out = readOutput(a);

    if (o.etiquetas) {
        // The columns of `est04 labels`, as the export dialog's first export writes them.
        try {
            runReport([&] {
                stock_age::executarEtiquetasArquivo(o.database, o.filtros, {}, [&](db::Query& Q_Etiquetas) {
                    framework::exportQueryByFieldType(Q_Etiquetas, out, 1, stock_age::colunasEtiquetas());
                });
            });
        } catch (const framework::TooManyRows& e) {
            refuseTooManyRows(out, e, true);
        }
        printConfirmation(Text::tr("Wrote the label list's rows to %1\n").arg(out));
        return exitOk;
    }

    try {
        runReport([&] {
            stock_age::executarRelatorioArquivo(
                o.database, o.filtros, {}, [&](db::Query& Q_Relatorio, db::Query& Q_DiasFabricacao) {
                    // As the export dialog's first export: the sheet "Relatório" and one empty sheet.
                    if (!grafico) {
                        framework::exportQueryByFieldType(Q_Relatorio, out, 1);
                        return;
                    }
                    stock_age::CabecalhoRelatorio cabecalho;
                    cabecalho.descricoesFaixas = stock_age::descricoesFaixas(Q_DiasFabricacao);
                    cabecalho.listarVencidas = o.filtros.listarVencidas;
                    framework::exportQueryByFieldType(
                        Q_Relatorio, out, 1, stock_age::graficoPlanilha(Q_Relatorio, o.filtros.tipo, cabecalho));
                });
        });
    } catch (const framework::TooManyRows& e) {
        refuseTooManyRows(out, e, false);
    }
    printConfirmation(Text::tr("Wrote the stock-age rows to %1\n").arg(out));
    return exitOk;
}

} // namespace est04
