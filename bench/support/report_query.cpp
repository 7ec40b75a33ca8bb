/*
 * Runs the stock-age report query outside its window: with a database held open by OpenDatabase,
 * runReportQuery prepares, executes and drains the query under filters such as those of
 * defaultFilters.
 */
#include "report_query.h"

#include "platform/db/query.h"
#include "stock_age/relatorio.h"

namespace bench {

stock_age::FiltrosRelatorio defaultFilters(stock_age::TipoRelatorio type)
{
    stock_age::FiltrosRelatorio f;
    f.faixas = {{{1, 15}, {16, 25}, {26, 35}, {36, 45}, {46, 65}, {66, 9999}}};
    f.tipo = type;
    return f;
}

OpenDatabase::OpenDatabase(const QString& file, int sessionCompany) : database_(QStringLiteral("Data_Base"))
{
    database_.setParams({QStringLiteral("SERVER NAME=") + file});
    database_.open();
    // 0 stands for no company; the session is then left as opened.
    if (sessionCompany == 0)
        return;
    db::Query q;
    q.setSql({QStringLiteral("BEGIN"), QStringLiteral("  KORVO.PKG_KORVO.SET_EMPRESA(%1);").arg(sessionCompany),
              QStringLiteral("END;")});
    q.execSql();
}

int runReportQuery(db::Query& q, const stock_age::FiltrosRelatorio& filters)
{
    stock_age::prepararRelatorio(q);
    stock_age::executarRelatorio(q, filters);
    // Reads to the end first, so that the count covers every row.
    q.fetchAll();
    return q.fetchedCount();
}

} // namespace bench
