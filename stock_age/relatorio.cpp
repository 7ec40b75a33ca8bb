#include "stock_age/relatorio.h"

#include <limits>

#include "platform/db/query.h"
#include "session/U_KORVO.h"
#include "stock_age/colunas_faixas.h"
#include "stock_age/regras_etiquetas.h"

namespace stock_age {

namespace {

QString L(const char* line)
{
    return QString::fromUtf8(line);
}

// An expression's lines followed by a comma.
QStringList comVirgula(QStringList linhas)
{
    linhas.last() += QLatin1Char(',');
    return linhas;
}

// An expression's lines followed by its name.
QStringList comNome(QStringList linhas, const char* nome)
{
    linhas.last() += QLatin1Char(' ') + L(nome);
    return linhas;
}

// One mode's branch of the first grouping: the labels in stock that pass the filters, each with
// its bracket and its expiry class, summed per product, bracket and expiry class. Both branches
// are identical but for the date the day count is taken from and the mode letter; the branch of
// the other mode yields nothing.
//
// The day count (whole days between today's midnight and the label's date at midnight) only
// matters through the bracket it falls in (regras_etiquetas.h: faixaEtiqueta, tested on the
// label's own date) and through day count x weight.
//
// The labels, the filters, the bracket and the expiry class are the label rules'
// (regras_etiquetas.h), which the label list takes too. The expiry class: 1 expired, 2 about to
// expire (within the horizon, in whole days), 0 otherwise or with no expiry date.
void primeiroAgrupamento(QStringList& sql, bool idade)
{
    sql << L("        SELECT E.SEQUENCIAL_PRODUTO,") << L("               MIN(E.SEQUENCIAL_LINHA) SEQUENCIAL_LINHA,")
        << L("               MIN(E.CODIGO_PRODUTO) CODIGO_PRODUTO,")
        << L("               MIN(E.DESCRICAO_PRODUTO) DESCRICAO_PRODUTO,") << L("               E.FAIXA,")
        << L("               E.VENCIMENTO,") << L("               COUNT(*) CAIXAS,")
        << L("               SUM(E.PESO) PESO,") << L("               SUM(E.DIAS * E.PESO) PESO_DIAS")
        << L("          FROM (SELECT V.SEQUENCIAL_PRODUTO, V.SEQUENCIAL_LINHA, V.CODIGO_PRODUTO, V.DESCRICAO_PRODUTO,")
        << L("                       NVL(V.PESO, 0) PESO,")
        << (idade ? L("                       ") + hoje() + L(" - TRUNC(V.DATA_PRODUCAO) DIAS,")
                  : L("                       TRUNC(V.DATA_VALIDADE) - ") + hoje() + L(" DIAS,"))
        << comNome(faixaEtiqueta(idade ? TipoRelatorio::IdadeEstoque : TipoRelatorio::ValidadeEstoque,
                                 L("                       ")),
                   "FAIXA,");
    sql << L("                       CASE WHEN ") + etiquetaVencida() + L(" THEN 1")
        << L("                            WHEN ") + etiquetaDentroDoHorizonte() + L(" THEN 2")
        << L("                            ELSE 0") << L("                       END VENCIMENTO")
        << origemEtiquetas(L("                 ")) << filtrosEtiquetas(L("                 "))
        << L("                   AND :tipo_relatorio = '") + L(idade ? "I" : "V") + L("') E")
        << L("         GROUP BY E.SEQUENCIAL_PRODUTO, E.FAIXA, E.VENCIMENTO");
}

// Bracket k's boxes and kilograms of a product: the sums over its groups of bracket k.
// Kilograms are held with three decimals, so their sums (and day count x kilograms) have no more:
// rounding them to three decimals gives the exact sums, which an engine that adds in binary
// floating point only comes close to.
QStringList somasFaixa(int k)
{
    return {QStringLiteral("               SUM(CASE WHEN G.FAIXA = %1 THEN G.CAIXAS ELSE 0 END) %2,")
                .arg(k)
                .arg(colunaCaixasFaixa(k)),
            QStringLiteral("               ROUND(SUM(CASE WHEN G.FAIXA = %1 THEN G.PESO ELSE 0 END), 3) %2,")
                .arg(k)
                .arg(colunaPesoFaixa(k))};
}

} // namespace

QStringList sqlRelatorio()
{
    QStringList sql;
    sql << L("SELECT R.SEQUENCIAL_LINHA,") << L("       R.CODIGO_LINHA,") << L("       R.DESCRICAO_LINHA,")
        << L("       R.SEQUENCIAL_PRODUTO,") << L("       R.CODIGO_PRODUTO,") << L("       R.DESCRICAO_PRODUTO,");
    for (int k = 1; k <= kFaixas; ++k)
        sql << L("       R.") + colunaCaixasFaixa(k) + L(", R.") + colunaPesoFaixa(k) + L(",");
    sql << L("       R.TOTAL_CAIXAS, R.TOTAL_PESO,") << L("       R.CAIXAS_VENCIDAS, R.PESO_VENCIDAS,")
        << L("       R.CAIXAS_A_VENCER, R.PESO_A_VENCER,") << L("       R.PESO_DIAS_PRODUCAO,")
        << comVirgula(ecoEmpresa(L("       "))) << L("       DECODE(:LINHA, 0, '<Todas>', R.DESCRICAO_LINHA) P_LINHA,")
        << comVirgula(ecoAlmoxarifado(L("       "))) << L("       SYSDATE P_DATA_ESTOQUE,") << L("       USER USUARIO,")
        << L("       ") + ecoDiasVencer() + L(",")
        << L("       ROUND(CASE WHEN R.TOTAL_PESO > 0 THEN R.PESO_DIAS_PRODUCAO / R.TOTAL_PESO ELSE 0 END, 2) "
             "MEDIA_DIAS,")
        << L("       ROUND(CASE WHEN SUM(R.TOTAL_PESO) OVER () > 0")
        << L("                  THEN SUM(R.PESO_DIAS_PRODUCAO) OVER () / SUM(R.TOTAL_PESO) OVER ()")
        << L("                  ELSE 0 END, 2) MEDIA_DIAS_GERAL,")
        << L("       ROUND(CASE WHEN SUM(R.TOTAL_PESO) OVER (PARTITION BY R.SEQUENCIAL_LINHA) > 0")
        << L("                  THEN SUM(R.PESO_DIAS_PRODUCAO) OVER (PARTITION BY R.SEQUENCIAL_LINHA)")
        << L("                       / SUM(R.TOTAL_PESO) OVER (PARTITION BY R.SEQUENCIAL_LINHA)")
        << L("                  ELSE 0 END, 2) MEDIA_DIAS_LINHA")
        // One row per product (the second grouping): brackets, totals, expired and
        // about-to-expire sums, with the line's code and description. The total is the sum of
        // the six bracket columns.
        << L("  FROM (SELECT G.SEQUENCIAL_LINHA,") << L("               LI.CODIGO_LINHA,")
        << L("               LI.CODIGO_LINHA || '- ' || LI.DESCRICAO DESCRICAO_LINHA,")
        << L("               G.SEQUENCIAL_PRODUTO, G.CODIGO_PRODUTO, G.DESCRICAO_PRODUTO,");
    for (int k = 1; k <= 6; ++k)
        sql << somasFaixa(k);
    sql << L("               SUM(CASE WHEN G.FAIXA IS NOT NULL THEN G.CAIXAS ELSE 0 END) TOTAL_CAIXAS,")
        << L("               ROUND(SUM(CASE WHEN G.FAIXA IS NOT NULL THEN G.PESO ELSE 0 END), 3) TOTAL_PESO,")
        << L("               DECODE(:IMPRIMI_ETIQUETA_VENCIDA, 0, 0,")
        << L("                      SUM(CASE WHEN G.VENCIMENTO = 1 THEN G.CAIXAS ELSE 0 END)) CAIXAS_VENCIDAS,")
        << L("               DECODE(:IMPRIMI_ETIQUETA_VENCIDA, 0, 0,")
        << L("                      ROUND(SUM(CASE WHEN G.VENCIMENTO = 1 THEN G.PESO ELSE 0 END), 3)) PESO_VENCIDAS,")
        << L("               SUM(CASE WHEN G.VENCIMENTO = 2 THEN G.CAIXAS ELSE 0 END) CAIXAS_A_VENCER,")
        << L("               ROUND(SUM(CASE WHEN G.VENCIMENTO = 2 THEN G.PESO ELSE 0 END), 3) PESO_A_VENCER,")
        << L("               ROUND(SUM(G.PESO_DIAS), 3) PESO_DIAS_PRODUCAO") << L("          FROM (");
    primeiroAgrupamento(sql, true);
    sql << L("        UNION ALL");
    primeiroAgrupamento(sql, false);
    sql << L("               ) G,") << L("               KORVO_VEN.LINHA LI")
        << L("         WHERE LI.SEQUENCIAL_LINHA = G.SEQUENCIAL_LINHA")
        << L("         GROUP BY G.SEQUENCIAL_LINHA, LI.CODIGO_LINHA, LI.DESCRICAO,")
        << L("                  G.SEQUENCIAL_PRODUTO, G.CODIGO_PRODUTO, G.DESCRICAO_PRODUTO")
        // The product test is the same for every label of a product, so it is made once per
        // product rather than once per label.
        << L("        HAVING TO_NUMBER(G.CODIGO_PRODUTO) =")
        << L("               DECODE(:P_CODIGO_PRODUTO, 0, TO_NUMBER(G.CODIGO_PRODUTO), :P_CODIGO_PRODUTO)) R")
        << L(" ORDER BY R.CODIGO_LINHA, TO_NUMBER(R.CODIGO_PRODUTO)");
    return sql;
}

QStringList colunasRelatorio()
{
    QStringList colunas{QStringLiteral("SEQUENCIAL_LINHA"), QStringLiteral("CODIGO_LINHA"),
                        QStringLiteral("DESCRICAO_LINHA"),  QStringLiteral("SEQUENCIAL_PRODUTO"),
                        QStringLiteral("CODIGO_PRODUTO"),   QStringLiteral("DESCRICAO_PRODUTO")};
    for (int k = 1; k <= kFaixas; ++k)
        colunas << colunaCaixasFaixa(k) << colunaPesoFaixa(k);
    for (const char* c :
         {"TOTAL_CAIXAS", "TOTAL_PESO", "CAIXAS_VENCIDAS", "PESO_VENCIDAS", "CAIXAS_A_VENCER", "PESO_A_VENCER",
          "PESO_DIAS_PRODUCAO", "P_EMPRESA", "P_LINHA", "P_ALMOXARIFADO", "P_DATA_ESTOQUE", "USUARIO", "P_DIAS_VENCER",
          "MEDIA_DIAS", "MEDIA_DIAS_GERAL", "MEDIA_DIAS_LINHA"})
        colunas << L(c);
    return colunas;
}

void prepararRelatorio(db::Query& Q_Relatorio)
{
    Q_Relatorio.setSql(sqlRelatorio());
    Q_Relatorio.defineField(QStringLiteral("P_DATA_ESTOQUE"), db::FieldType::DateTime);
}

double lerCodigoProduto(const QString& texto)
{
    // A 32-bit whole number, blanks before it and one sign allowed; anything else reads 0.
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i) == QLatin1Char(' '))
        ++i;
    bool negativo = false;
    if (i < texto.size() && (texto.at(i) == QLatin1Char('-') || texto.at(i) == QLatin1Char('+')))
        negativo = texto.at(i++) == QLatin1Char('-');
    if (i == texto.size())
        return 0;
    qint64 valor = 0;
    for (; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        valor = valor * 10 + (c.unicode() - '0');
        if (valor > qint64(1) << 31)
            return 0;
    }
    if (negativo)
        valor = -valor;
    if (valor > std::numeric_limits<qint32>::max() || valor < std::numeric_limits<qint32>::min())
        return 0;
    return double(valor);
}

LinhaNaoEncontrada::LinhaNaoEncontrada(double linha)
    : platform::Error(QStringLiteral("Could not convert variant of type (Null) into type (Double)")), linha_(linha)
{}

double sequencialLinha(double codigoLinha)
{
    if (codigoLinha == 0)
        return 0;
    const db::Value sequencial = BuscaCampo(QStringLiteral("KORVO_VEN.LINHA"), QStringLiteral("SEQUENCIAL_LINHA"),
                                            QStringLiteral("CODIGO_LINHA"), QString(), db::Value(codigoLinha));
    if (sequencial.isNull())
        throw LinhaNaoEncontrada(codigoLinha);
    return sequencial.toDouble();
}

std::array<TValoresDiasFabricacao, 6> lerFaixas(db::Query& Q_DiasFabricacao)
{
    std::array<TValoresDiasFabricacao, 6> faixas{};
    for (int k = 1; k <= 6; ++k) {
        if (Q_DiasFabricacao.locate(QStringLiteral("LINHA"), db::Value(k))) {
            faixas[size_t(k - 1)] = {Q_DiasFabricacao.fieldByName(QStringLiteral("VALOR_INICIAL")).asFloat(),
                                     Q_DiasFabricacao.fieldByName(QStringLiteral("VALOR_FINAL")).asFloat()};
        }
    }
    return faixas;
}

void vincularParametros(db::Query& Q, const FiltrosRelatorio& f, double sequencialLinha)
{
    vincularFiltrosEtiquetas(Q, f, sequencialLinha);
    vincularFaixas(Q, f);
    Q.setText(QStringLiteral("tipo_relatorio"),
              f.tipo == TipoRelatorio::IdadeEstoque ? QStringLiteral("I") : QStringLiteral("V"));
}

double executar(db::Query& Q, const FiltrosRelatorio& filtros, Vincular vincular, const PassosExecucao& passos)
{
    const double linha = sequencialLinha(filtros.linha);
    if (passos.verificar)
        passos.verificar();
    Q.close();
    FiltrosRelatorio f = filtros;
    // Locating a bracket row posts a pending edit of the data set with its check; a refusal there
    // ends the run.
    if (passos.faixas)
        f.faixas = lerFaixas(passos.faixas());
    vincular(Q, f, linha);
    const auto abrir = [&Q] { Q.open(); };
    if (passos.aguardar)
        passos.aguardar(linha, abrir);
    else
        abrir();
    return linha;
}

double executarRelatorio(db::Query& Q_Relatorio, const FiltrosRelatorio& filtros, const PassosExecucao& passos)
{
    return executar(Q_Relatorio, filtros, vincularParametros, passos);
}

} // namespace stock_age
