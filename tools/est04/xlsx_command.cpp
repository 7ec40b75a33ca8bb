// est04 xlsx: the stock-age report's rows, or with --modo etiquetas the label list's, as an .xlsx
// workbook, written as the report windows' export service writes a query.
#include <algorithm>
#include <cmath>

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

namespace {

// The chart sheet "Gráfico" as the printed chart page draws its chart: the kilograms of each
// bracket that has a description (and of the expired labels when they are listed), stacked by
// product line in the order the rows give them, the lines past the sixth summed as "Outras
// linhas". Its figures are the table "Quilos por Faixa" of the workbook.
framework::ChartSheet graficoPlanilha(db::Query& Q_Relatorio, stock_age::TipoRelatorio tipo, bool listarVencidas,
                                      const std::array<std::optional<QString>, 6>& descricoes)
{
    static const char* const kPesos[6] = {"PESO_01A15", "PESO_16A25", "PESO_26A35",
                                          "PESO_36A45", "PESO_46A65", "PESO_66A"};
    constexpr size_t kMaisLinhas = 6;
    framework::ChartSheet g;
    g.name = QString::fromUtf8("Gráfico");
    g.title = tipo == stock_age::TipoRelatorio::IdadeEstoque
                  ? QString::fromUtf8("Quilos por faixa de idade (dias desde a produção)")
                  : QString::fromUtf8("Quilos por faixa de validade (dias até o vencimento)");
    g.tableName = QStringLiteral("Quilos por Faixa");
    g.seriesTitle = QStringLiteral("Linha");
    g.totalTitle = QStringLiteral("Total");
    QStringList campos;
    for (size_t k = 0; k < 6; ++k) {
        const QString nome = descricoes[k] ? *descricoes[k] : QStringLiteral("-");
        if (nome.isEmpty())
            continue;
        g.categories << nome;
        campos << QString::fromLatin1(kPesos[k]);
    }
    if (listarVencidas) {
        g.categories << QStringLiteral("Vencidos");
        campos << QStringLiteral("PESO_VENCIDAS");
    }
    std::vector<framework::ChartSheet::Series> linhas;
    for (Q_Relatorio.first(); !Q_Relatorio.eof(); Q_Relatorio.next()) {
        const QString linha = Q_Relatorio.fieldByName(QStringLiteral("DESCRICAO_LINHA")).asString();
        auto it = std::find_if(linhas.begin(), linhas.end(), [&](const auto& l) { return l.name == linha; });
        if (it == linhas.end()) {
            linhas.push_back({linha, std::vector<double>(size_t(campos.size()), 0.0)});
            it = linhas.end() - 1;
        }
        for (qsizetype c = 0; c < campos.size(); ++c)
            it->values[size_t(c)] += Q_Relatorio.fieldByName(campos.at(c)).asFloat();
    }
    if (linhas.size() > kMaisLinhas) {
        framework::ChartSheet::Series outras{QStringLiteral("Outras linhas"),
                                             std::vector<double>(size_t(campos.size()), 0.0)};
        for (size_t l = kMaisLinhas - 1; l < linhas.size(); ++l)
            for (size_t c = 0; c < outras.values.size(); ++c)
                outras.values[c] += linhas[l].values[c];
        linhas.resize(kMaisLinhas - 1);
        linhas.push_back(std::move(outras));
    }
    // The weights have three decimals: their sums are exact at three.
    for (auto& l : linhas)
        for (double& v : l.values)
            v = std::round(v * 1000) / 1000;
    g.series = std::move(linhas);
    return g;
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
        runReport([&] {
            stock_age::executarEtiquetasArquivo(o.database, o.filtros, {}, [&](db::Query& Q_Etiquetas) {
                framework::exportQueryByFieldType(Q_Etiquetas, out, 1, stock_age::colunasEtiquetas());
            });
        });
        printConfirmation(Text::tr("Wrote the label list's rows to %1\n").arg(out));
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
                const framework::ChartSheet g = graficoPlanilha(Q_Relatorio, o.filtros.tipo, o.filtros.listarVencidas,
                                                                stock_age::descricoesFaixas(Q_DiasFabricacao));
                framework::exportQueryByFieldType(Q_Relatorio, out, 1, g);
            });
    });
    printConfirmation(Text::tr("Wrote the stock-age rows to %1\n").arg(out));
    return exitOk;
}

} // namespace est04
