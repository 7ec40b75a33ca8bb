// est04 labels: the labels to ship first (first to expire, first out) as CSV, with the filters of
// the stock-age report, or the labels behind one of the report's figures (--faixa, --vencidas,
// --a-vencer).
#include "commands.h"
#include "console.h"
#include "report_options.h"
#include "stock_age/etiquetas_vencimento.h"

namespace est04 {

int labelsCommand(const QStringList& args)
{
    const CommandArgs a(args, reportValueOptions() + labelSelectionValueOptions(),
                        reportFlags() + labelSelectionFlags());
    ReportOptions o = readReportOptions(a);
    readLabelSelection(a, o.filtros);

    // Written as the rows are read, each write checked: a plant's whole stock is a million lines,
    // and a write that fails (a full disk, a closed output) ends the run with the message.
    runReport([&] { stock_age::escreverEtiquetas(o.database, o.filtros, writeOut); });
    return exitOk;
}

} // namespace est04
