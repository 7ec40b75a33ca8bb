// est04 labels: the labels to ship first (first to expire, first out) as CSV, with the filters of
// the stock-age report, or the labels behind one of the report's figures (--faixa, --vencidas,
// --a-vencer).
#include <QBuffer>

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

    // Made whole first, then written, as the report's rows are.
    QByteArray csv;
    QBuffer out(&csv);
    out.open(QIODevice::WriteOnly);
    runReport([&] { stock_age::escreverEtiquetas(o.database, o.filtros, out); });
    writeOut(csv);
    return exitOk;
}

} // namespace est04
