// est04 xlsx: the stock-age report's rows as an .xlsx workbook, written as the report windows'
// export service writes a query.
#include "commands.h"
#include "console.h"
#include "framework/query_export.h"
#include "report_options.h"
#include "stock_age/layout_relatorio.h"
#include "stock_age/linhas_relatorio.h"

namespace est04 {

namespace {

// The chart sheet "Gráfico": a bar per row (product), stacked from the kilograms of the brackets
// that have a description, each series named as the report heads its bracket.
framework::ChartSheet graficoPlanilha(stock_age::TipoRelatorio tipo,
                                      const std::array<std::optional<QString>, 6>& descricoes)
{
    static const char* const kPesos[6] = {"PESO_01A15", "PESO_16A25", "PESO_26A35",
                                          "PESO_36A45", "PESO_46A65", "PESO_66A"};
    framework::ChartSheet g;
    g.name = QString::fromUtf8("Gráfico");
    g.title = tipo == stock_age::TipoRelatorio::IdadeEstoque
                  ? QString::fromUtf8("Quilos por faixa de idade (dias desde a produção)")
                  : QString::fromUtf8("Quilos por faixa de validade (dias até o vencimento)");
    g.categoryField = QStringLiteral("DESCRICAO_PRODUTO");
    for (size_t k = 0; k < 6; ++k) {
        const QString nome = descricoes[k] ? *descricoes[k] : QStringLiteral("-");
        if (!nome.isEmpty())
            g.series.push_back({nome, QString::fromLatin1(kPesos[k])});
    }
    return g;
}

} // namespace

int xlsxCommand(const QStringList& args)
{
    const CommandArgs a(args, reportValueOptions() + QStringList{QStringLiteral("out")},
                        reportFlags() + QStringList{QStringLiteral("grafico")});
    const ReportOptions o = readReportOptions(a);
    const QString out = readOutput(a);
    const bool grafico = a.has(QStringLiteral("grafico"));

    runReport([&] {
        stock_age::executarRelatorioArquivo(
            o.database, o.filtros, {}, [&](db::Query& Q_Relatorio, db::Query& Q_DiasFabricacao) {
                // As the export dialog's first export: the sheet "Relatório" and one empty sheet.
                if (!grafico) {
                    framework::exportQueryByFieldType(Q_Relatorio, out, 1);
                    return;
                }
                framework::exportQueryByFieldType(
                    Q_Relatorio, out, 1,
                    graficoPlanilha(o.filtros.tipo, stock_age::descricoesFaixas(Q_DiasFabricacao)));
            });
    });
    printOut(QStringLiteral("Wrote the stock-age rows to %1\n").arg(out));
    return exitOk;
}

} // namespace est04
