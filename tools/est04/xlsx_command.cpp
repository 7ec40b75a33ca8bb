// est04 xlsx: the stock-age report's rows, or with --modo etiquetas the label list's, as an .xlsx
// workbook, written as the report windows' export service writes a query.
#include "commands.h"
#include "console.h"
#include "framework/query_export.h"
#include "language.h"
#include "platform/db/query.h"
#include "report_options.h"
#include "stock_age/etiquetas_vencimento.h"
#include "stock_age/layout_relatorio.h"
#include "stock_age/linhas_relatorio.h"

namespace est04 {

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
        runReport([&] {
            stock_age::executarEtiquetasArquivo(o.database, o.filtros, {}, [&](db::Query& Q_Etiquetas) {
                framework::exportQueryByFieldType(Q_Etiquetas, out, 1, stock_age::colunasEtiquetas());
            });
        });
        printOut(Text::tr("Wrote the label list's rows to %1\n").arg(out));
        return exitOk;
    }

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
                framework::exportQueryByFieldType(Q_Relatorio, out, 1,
                                                  stock_age::graficoPlanilha(Q_Relatorio, o.filtros.tipo, cabecalho));
            });
    });
    printOut(Text::tr("Wrote the stock-age rows to %1\n").arg(out));
    return exitOk;
}

} // namespace est04
