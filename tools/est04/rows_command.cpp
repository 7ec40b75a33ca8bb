// est04 rows: the stock-age report's rows as CSV, run as the report window runs it.
#include <cstdio>

#include <QFile>

#include "commands.h"
#include "report_options.h"
#include "stock_age/linhas_relatorio.h"

namespace est04 {

int rowsCommand(const QStringList& args)
{
    const ReportOptions o = readReportOptions(CommandArgs(args, reportValueOptions(), reportFlags()));

    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        throw platform::Error(QStringLiteral("cannot write to standard output"));
    runReport([&] { stock_age::escreverLinhasRelatorio(o.database, o.filtros, out); });
    return exitOk;
}

} // namespace est04
