// est04 rows: the stock-age report's rows as CSV, run as the report window runs it.
#include <QBuffer>

#include "commands.h"
#include "console.h"
#include "report_options.h"
#include "stock_age/linhas_relatorio.h"

namespace est04 {

int rowsCommand(const QStringList& args)
{
    const ReportOptions o = readReportOptions(CommandArgs(args, reportValueOptions(), reportFlags()));

    // The rows are made whole first, then written: a failed query writes nothing, and a write that
    // fails (a full disk, a closed output) ends the run with a message instead of a short file.
    QByteArray csv;
    QBuffer out(&csv);
    out.open(QIODevice::WriteOnly);
    runReport([&] { stock_age::escreverLinhasRelatorio(o.database, o.filtros, out); });
    writeOut(csv);
    return exitOk;
}

} // namespace est04
