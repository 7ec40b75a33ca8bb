// est04 pdf: the printed stock-age report, or with --modo etiquetas the printed label list, as a
// PDF file, run and laid out as the report window prints it.
#include "commands.h"
#include "console.h"
#include "language.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "report_options.h"
#include "session/U_KORVO.h"
#include "stock_age/etiquetas_vencimento.h"
#include "stock_age/layout_etiquetas.h"
#include "stock_age/layout_relatorio.h"
#include "stock_age/linhas_relatorio.h"
#include "stock_age/produto.h"
#include "stock_age/relatorio.h"

namespace est04 {

namespace {

// Makes `empresa` the session's current company, whose logo heads the report.
void definirEmpresaAtual(double empresa)
{
    db::Query q;
    q.setSql(
        {QStringLiteral("BEGIN"), QStringLiteral("  KORVO.PKG_KORVO.SET_EMPRESA(:EMPRESA);"), QStringLiteral("END;")});
    q.setFloat(QStringLiteral("EMPRESA"), empresa);
    q.execSql();
}

} // namespace

int pdfCommand(const QStringList& args)
{
    const CommandArgs a(args,
                        reportValueOptions() + QStringList{QStringLiteral("out"), QStringLiteral("empresa-atual")},
                        reportFlags() + QStringList{QStringLiteral("grafico")});
    const ReportOptions o = readReportOptions(a, Modes::ReportOrLabels);
    const bool grafico = a.has(QStringLiteral("grafico"));
    if (grafico && o.etiquetas)
        throw UsageError(Text::tr("--grafico adds the stock-age report's chart page; the label list "
                                  "(--modo etiquetas) has none"));
    const QString out = readOutput(a);
    const double empresaAtual = double(a.integer(QStringLiteral("empresa-atual"), 1, 0, 9'999));

    // The session's company, whose logo heads the report, must be one of the database's, as a
    // company the window is given is. The product's text and its label, as the window's check
    // gives them: the options refused a text that is no whole number; a code the window does not
    // find is refused here.
    const QString produto = o.filtros.produto;
    const bool todos = produto == QLatin1String("0");
    const double codigo = stock_age::lerCodigoProduto(produto);
    QString rotulo;
    const auto verificar = [&] {
        if (empresaAtual <= 0 || NomeEmpresa(empresaAtual).isNull())
            throw platform::Error(
                Text::tr("no company has the code %1 (--empresa-atual)").arg(wholeNumber(empresaAtual)));
        if (todos)
            return;
        const std::optional<QString> descricao = stock_age::descricaoProduto(codigo, o.filtros.linha);
        if (!descricao)
            throw platform::Error(o.filtros.linha == 0 ? Text::tr("no product has the code %1").arg(produto)
                                                       : Text::tr("no product of the line %1 has the code %2")
                                                             .arg(wholeNumber(o.filtros.linha))
                                                             .arg(produto));
        rotulo = *descricao;
    };

    int paginas = 0;
    if (o.etiquetas) {
        runReport([&] {
            stock_age::executarEtiquetasArquivo(
                o.database, o.filtros, verificar,
                [&](db::Query& Q_Etiquetas) {
                    definirEmpresaAtual(empresaAtual);
                    const stock_age::CabecalhoEtiquetas cabecalho = stock_age::consultarCabecalhoEtiquetas(
                        o.filtros, stock_age::sequencialLinha(o.filtros.linha), rotulo);
                    stock_age::LayoutEtiquetas layout;
                    layout.definirConsulta(Q_Etiquetas);
                    layout.lerCabecalho = [&cabecalho] { return cabecalho; };
                    // Laid out, painted and dropped a page at a time: the count comes with the file.
                    paginas = layout.ppEtiquetas().writePdf(out, 0, 0, outputRules(a));
                },
                stock_age::OrdemEtiquetas::Separacao);
        });
    } else {
        runReport([&] {
            stock_age::executarRelatorioArquivo(
                o.database, o.filtros, verificar, [&](db::Query& Q_Relatorio, db::Query& Q_DiasFabricacao) {
                    definirEmpresaAtual(empresaAtual);
                    stock_age::LayoutRelatorio layout;
                    layout.definirConsulta(Q_Relatorio);
                    layout.definirTitulo(o.filtros.tipo);
                    layout.definirGrafico(grafico);
                    // Read on every page from the bracket data set, as the window's header does.
                    layout.lerCabecalho = [&] {
                        stock_age::CabecalhoRelatorio c;
                        c.descricoesFaixas = stock_age::descricoesFaixas(Q_DiasFabricacao);
                        c.listarVencidas = o.filtros.listarVencidas;
                        c.textoProduto = produto;
                        c.rotuloProduto = rotulo;
                        return c;
                    };
                    // Laid out, painted and dropped a page at a time: the count comes with the file.
                    paginas = layout.ppRelatorio().writePdf(out, 0, 0, outputRules(a));
                });
        });
    }
    // Whole sentences, as each language builds them.
    const QString written = o.etiquetas ? (paginas == 1 ? Text::tr("Wrote the label list to %1 (1 page)\n")
                                                        : Text::tr("Wrote the label list to %1 (%2 pages)\n"))
                                        : (paginas == 1 ? Text::tr("Wrote the stock-age report to %1 (1 page)\n")
                                                        : Text::tr("Wrote the stock-age report to %1 (%2 pages)\n"));
    // One substitution of every value: a name that holds "%2" stays as it is.
    printConfirmation(paginas == 1 ? written.arg(out) : written.arg(out, QString::number(paginas)));
    return exitOk;
}

} // namespace est04
