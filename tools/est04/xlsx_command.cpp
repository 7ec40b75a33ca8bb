// est04 xlsx: the stock-age report's rows as an .xlsx workbook, written as the report windows'
// export service writes a query.
#include "commands.h"
#include "console.h"
#include "framework/query_export.h"
#include "report_options.h"
#include "stock_age/linhas_relatorio.h"

namespace est04 {

int xlsxCommand(const QStringList& args)
{
    const CommandArgs a(args, reportValueOptions() + QStringList{QStringLiteral("out")}, reportFlags());
    const ReportOptions o = readReportOptions(a);
    const QString out = readOutput(a);

    runReport([&] {
        stock_age::executarRelatorioArquivo(o.database, o.filtros, {}, [&](db::Query& Q_Relatorio, db::Query&) {
            // As the export dialog's first export: the sheet "Relatório" and one empty sheet.
            framework::exportQueryByFieldType(Q_Relatorio, out, 1);
        });
    });
    printOut(QStringLiteral("Wrote the stock-age rows to %1\n").arg(out));
    return exitOk;
}

} // namespace est04
