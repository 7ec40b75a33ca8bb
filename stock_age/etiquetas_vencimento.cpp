/*
 * Builds, binds and runs the statement that lists the labels by expiry, and the one-row statement
 * behind the printed list's header. For a database file the path is: prepare the query, run it
 * through the steps shared with the report, hand it open to the caller's function, then close it.
 * The filters shape both the statement's text and its parameters, so the same filters must go to
 * the building and to the binding. The CSV export is that path with a row writer as the caller's
 * function.
 */
#include "stock_age/etiquetas_vencimento.h"

#include <QCoreApplication>
#include <QTextStream>

#include "platform/db/query.h"
#include "platform/errors.h"
#include "stock_age/csv_rows.h"
#include "stock_age/dias_fabricacao.h"
#include "stock_age/linhas_relatorio.h"
#include "stock_age/regras_etiquetas.h"
#include "stock_age/relatorio.h"

namespace stock_age {

namespace {

QString L(const char* line)
{
    return QString::fromUtf8(line);
}

} // namespace

QStringList sqlEtiquetas(const FiltrosRelatorio& filtros, OrdemEtiquetas ordem)
{
    // The expired test appears in SITUACAO, in VENCIDA and, for the picking order, in the sort.
    // All three take it from etiquetaVencida(), so a row cannot be worded one way and sorted
    // another.
    QStringList sql;
    sql << L("SELECT V.CODIGO_ALMOXARIFADO,") << L("       A.NOME NOME_ALMOXARIFADO,") << L("       LI.CODIGO_LINHA,")
        << L("       V.CODIGO_PRODUTO,") << L("       V.DESCRICAO_PRODUTO,") << L("       V.SEQUENCIAL_ETIQUETA,")
        << L("       V.DATA_PRODUCAO,") << L("       V.DATA_VALIDADE,")
        << L("       TRUNC(V.DATA_VALIDADE) - ") + hoje() + L(" DIAS_PARA_VENCER,") << L("       NVL(V.PESO, 0) PESO,")
        << QStringLiteral("       CASE WHEN %1 THEN '%2'").arg(etiquetaVencida(), L(kSituacaoVencida))
        << QStringLiteral("            ELSE '%1' END SITUACAO,").arg(L(kSituacaoAVencer))
        << L("       LI.CODIGO_LINHA || '- ' || LI.DESCRICAO DESCRICAO_LINHA,")
        << QStringLiteral("       CASE WHEN %1 THEN 1 ELSE 0 END VENCIDA").arg(etiquetaVencida());
    sql << origemEtiquetas(QString()) << filtrosEtiquetas(QString());
    sql << L("  AND ") + filtroProduto() << selecaoEtiquetas(filtros, L("  "));
    sql
        // An empty production date sorts last, as the ERP's engine sorts it, on every engine.
        << L(" ORDER BY V.CODIGO_ALMOXARIFADO, LI.CODIGO_LINHA, TO_NUMBER(V.CODIGO_PRODUTO),");
    // This key stands after the product and before the dates, so it splits each product's labels
    // in two: 0 for those still to ship, then 1 for the expired. Placed earlier it would break up
    // the products.
    if (ordem == OrdemEtiquetas::Separacao)
        sql << QStringLiteral("          CASE WHEN %1 THEN 1 ELSE 0 END,").arg(etiquetaVencida());
    // The label number comes last to settle ties between labels with equal dates.
    sql << L("          V.DATA_VALIDADE, V.DATA_PRODUCAO NULLS LAST, V.SEQUENCIAL_ETIQUETA");
    return sql;
}

QStringList colunasEtiquetas()
{
    // These names must match the statement's column aliases, since the CSV writer looks each one
    // up by name. DESCRICAO_LINHA and VENCIDA are left out, which keeps them from the CSV.
    return {QStringLiteral("CODIGO_ALMOXARIFADO"),
            QStringLiteral("NOME_ALMOXARIFADO"),
            QStringLiteral("CODIGO_LINHA"),
            QStringLiteral("CODIGO_PRODUTO"),
            QStringLiteral("DESCRICAO_PRODUTO"),
            QStringLiteral("SEQUENCIAL_ETIQUETA"),
            QStringLiteral("DATA_PRODUCAO"),
            QStringLiteral("DATA_VALIDADE"),
            QStringLiteral("DIAS_PARA_VENCER"),
            QStringLiteral("PESO"),
            QStringLiteral("SITUACAO")};
}

void prepararEtiquetas(db::Query& Q_Etiquetas, const FiltrosRelatorio& filtros, OrdemEtiquetas ordem)
{
    Q_Etiquetas.setSql(sqlEtiquetas(filtros, ordem));
    Q_Etiquetas.defineField(QStringLiteral("DATA_PRODUCAO"), db::FieldType::DateTime);
    Q_Etiquetas.defineField(QStringLiteral("DATA_VALIDADE"), db::FieldType::DateTime);
}

void vincularParametrosEtiquetas(db::Query& Q, const FiltrosRelatorio& f, double sequencialLinha)
{
    // Both groups are bound whatever the selection, so one function serves every form of the
    // statement.
    vincularFiltrosEtiquetas(Q, f, sequencialLinha);
    vincularFaixas(Q, f);
}

double executarEtiquetas(db::Query& Q_Etiquetas, const FiltrosRelatorio& filtros, const PassosExecucao& passos,
                         OrdemEtiquetas ordem)
{
    // The statement follows the selection; the brackets are read for a bracket's labels alone.
    const QStringList sql = sqlEtiquetas(filtros, ordem);
    // A query prepared with the same filters and order already holds this text and is left as it
    // is; one prepared for another selection gets the new statement.
    if (Q_Etiquetas.sql() != sql)
        Q_Etiquetas.setSql(sql);
    // The steps are copied because the caller's are const. Emptying the bracket step matters
    // beyond saving a read: opening the brackets can write the default rows into an empty table.
    PassosExecucao p = passos;
    if (filtros.selecao != SelecaoEtiquetas::Faixa)
        p.faixas = {};
    return executar(Q_Etiquetas, filtros, vincularParametrosEtiquetas, p);
}

QStringList sqlCabecalhoEtiquetas()
{
    QStringList sql = ecoEmpresa(L("       "));
    // Swaps the first line's seven-space indent for the seven characters of "SELECT ", so the
    // columns stay aligned. The indent passed above must keep that width.
    sql.first().replace(0, 7, L("SELECT "));
    // The echoed columns come without a closing comma, so one is added before more columns follow;
    // the same is done after the warehouse's.
    sql.last() += QLatin1Char(',');
    // A line number of 0 stands for all lines and gives '<Todas>'; another number is looked up for
    // its code and description.
    sql << L("       DECODE(:LINHA, 0, '<Todas>',")
        << L("              (SELECT LI.CODIGO_LINHA || '- ' || LI.DESCRICAO FROM KORVO_VEN.LINHA LI")
        << L("                WHERE LI.SEQUENCIAL_LINHA = :LINHA)) P_LINHA,") << ecoAlmoxarifado(L("       "));
    sql.last() += QLatin1Char(',');
    sql << L("       SYSDATE P_DATA_ESTOQUE,") << L("       USER USUARIO,") << L("       ") + ecoDiasVencer()
        << L("  FROM DUAL");
    return sql;
}

void vincularParametrosCabecalho(db::Query& Q, const FiltrosRelatorio& f, double sequencialLinha)
{
    // Unlike the list's own binding, this one leaves the brackets out.
    vincularFiltrosEtiquetas(Q, f, sequencialLinha);
}

void executarEtiquetasArquivo(const QString& arquivo, const FiltrosRelatorio& filtros,
                              const std::function<void()>& verificar, const UsarEtiquetas& usar, OrdemEtiquetas ordem)
{
    abrirBaseArquivo(arquivo, [&] {
        db::Query Q_Etiquetas;
        Q_Etiquetas.setObjectName(QStringLiteral("Q_Etiquetas"));
        prepararEtiquetas(Q_Etiquetas, filtros, ordem);
        // Read once, forwards: a plant's whole stock is a million rows, none of which is needed
        // again once written out.
        Q_Etiquetas.setForwardOnly(true);
        // A bracket's labels take the brackets from the bracket table, as the report does.
        DiasFabricacao dias([](TipoMensagem, const QString& texto) { QTextStream(stderr) << texto << Qt::endl; });
        PassosExecucao passos;
        passos.verificar = verificar;
        // The bracket table is opened only when this step is called, not when it is set up. The
        // data set returned belongs to dias, which therefore has to live until the run is over.
        passos.faixas = [&dias]() -> db::Query& {
            dias.abrir();
            return dias.Q_DiasFabricacao();
        };
        executarEtiquetas(Q_Etiquetas, filtros, passos, ordem);
        // The query is open only during this call, so usar must finish with the rows before it
        // returns.
        usar(Q_Etiquetas);
        Q_Etiquetas.close();
    });
}

void escreverEtiquetas(const QString& arquivo, const FiltrosRelatorio& filtros, const CsvOutput& saida)
{
    // No extra check is passed. Naming the columns makes the CSV follow colunasEtiquetas(), not
    // the statement's full set of columns.
    executarEtiquetasArquivo(arquivo, filtros, {},
                             [&saida](db::Query& Q_Etiquetas) { writeCsv(Q_Etiquetas, saida, colunasEtiquetas()); });
}

} // namespace stock_age
