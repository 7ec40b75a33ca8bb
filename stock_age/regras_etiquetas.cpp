#include "stock_age/regras_etiquetas.h"

#include "platform/db/query.h"
#include "stock_age/relatorio.h"

namespace stock_age {

namespace {

QString L(const char* line)
{
    return QString::fromUtf8(line);
}

QStringList comRecuo(const QString& recuo, std::initializer_list<const char*> linhas)
{
    QStringList sql;
    for (const char* l : linhas)
        sql << recuo + L(l);
    return sql;
}

} // namespace

QString hoje()
{
    return QStringLiteral("(SELECT TRUNC(SYSDATE) FROM DUAL)");
}

QString etiquetaVencida()
{
    return QStringLiteral("V.DATA_VALIDADE < ") + hoje();
}

QString etiquetaNaoVencida()
{
    return QStringLiteral("V.DATA_VALIDADE >= ") + hoje();
}

QString etiquetaDentroDoHorizonte()
{
    // Compared as stored with a midnight, so an index on the expiry date could serve.
    return QStringLiteral("V.DATA_VALIDADE < (SELECT TRUNC(SYSDATE) + FLOOR(:DIAS_VENCER) + 1 FROM DUAL)");
}

QString nomeParametroFaixa(const char* prefixo, int k)
{
    return L(prefixo) + QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
}

QStringList faixaEtiqueta(TipoRelatorio tipo, const QString& recuo)
{
    // The bracket test is made on the label's own date against the bracket's first and last day
    // turned into dates once per statement, which no index order or function call per label
    // needs: in mode "I" a count from `de` to `ate` days is a production date from today -
    // FLOOR(ate) up to, not including, today - CEIL(de) + 1; in mode "V" an expiry date from
    // today + CEIL(de) up to, not including, today + FLOOR(ate) + 1.
    const bool idade = tipo == TipoRelatorio::IdadeEstoque;
    const QString data = idade ? QStringLiteral("V.DATA_PRODUCAO") : QStringLiteral("V.DATA_VALIDADE");
    const auto limite = [](const char* modo, const char* arredonda, const char* prefixo, int k, const char* mais) {
        return QStringLiteral("(SELECT TRUNC(SYSDATE) %1 %2(:%3)%4 FROM DUAL)")
            .arg(L(modo), L(arredonda), nomeParametroFaixa(prefixo, k), L(mais));
    };
    QStringList sql{recuo + L("CASE WHEN ") + etiquetaVencida(),
                    recuo + L("      AND DECODE(:IMPRIMI_ETIQUETA_VENCIDA, 1, 0, 1) = 1 THEN NULL")};
    for (int k = 1; k <= 6; ++k) {
        const QString de =
            idade ? limite("-", "FLOOR", "DIAS_FINAL_", k, "") : limite("+", "CEIL", "DIAS_INCIAL_", k, "");
        const QString ate =
            idade ? limite("-", "CEIL", "DIAS_INCIAL_", k, " + 1") : limite("+", "FLOOR", "DIAS_FINAL_", k, " + 1");
        sql << recuo + QStringLiteral("     WHEN %1 >= %2").arg(data, de)
            << recuo + QStringLiteral("      AND %1 < %2 THEN %3").arg(data, ate).arg(k);
    }
    sql << recuo + L("END");
    return sql;
}

void vincularFaixas(db::Query& Q, const FiltrosRelatorio& f)
{
    for (int k = 1; k <= 6; ++k) {
        const TValoresDiasFabricacao& faixa = f.faixas[size_t(k - 1)];
        Q.setFloat(nomeParametroFaixa("DIAS_INCIAL_", k), faixa.ValorInicial);
        Q.setFloat(nomeParametroFaixa("DIAS_FINAL_", k), faixa.ValorFinal);
    }
}

QStringList selecaoEtiquetas(const FiltrosRelatorio& f, const QString& recuo)
{
    switch (f.selecao) {
    case SelecaoEtiquetas::Horizonte:
        return {recuo + L("AND ") + etiquetaDentroDoHorizonte(),
                recuo + QStringLiteral("AND (%1 OR :IMPRIMI_ETIQUETA_VENCIDA = 1)").arg(etiquetaNaoVencida())};
    case SelecaoEtiquetas::Vencidas:
        return {recuo + L("AND ") + etiquetaVencida(), recuo + L("AND :IMPRIMI_ETIQUETA_VENCIDA = 1")};
    case SelecaoEtiquetas::AVencer:
        return {recuo + L("AND ") + etiquetaNaoVencida(), recuo + L("AND ") + etiquetaDentroDoHorizonte()};
    case SelecaoEtiquetas::Faixa: {
        QStringList sql = faixaEtiqueta(f.tipo, recuo + L("    "));
        sql.first().replace(0, recuo.size() + 4, recuo + L("AND "));
        sql.last() += L(" = :FAIXA");
        return sql;
    }
    }
    return {};
}

QStringList origemEtiquetas(const QString& recuo)
{
    return comRecuo(
        recuo, {" FROM KORVO.V_POSICAO_ETIQUETA V,", "      KORVO_MAT.ALMOXARIFADO A,", "      KORVO_VEN.LINHA LI"});
}

QStringList filtrosEtiquetas(const QString& recuo)
{
    // A filter whose parameter is 0 takes every label whose column is not empty.
    return comRecuo(recuo, {"WHERE V.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO",
                            "  AND V.SEQUENCIAL_LINHA = LI.SEQUENCIAL_LINHA", "  AND V.CANCELADO = 0",
                            "  AND V.EXPEDIDO = 0", "  AND (A.CODIGO_EMPRESA = :CODIGO_EMPRESA",
                            "       OR :CODIGO_EMPRESA = 0 AND A.CODIGO_EMPRESA IS NOT NULL)",
                            "  AND (V.SEQUENCIAL_LINHA = :LINHA OR :LINHA = 0 AND V.SEQUENCIAL_LINHA IS NOT NULL)",
                            "  AND (V.CODIGO_ALMOXARIFADO = :ALMOXARIFADO",
                            "       OR :ALMOXARIFADO = 0 AND V.CODIGO_ALMOXARIFADO IS NOT NULL)",
                            "  AND (   (V.TIPO_CLASSIFICACAO = 'CCO' AND :TENDAL = 1)",
                            "       OR (V.TIPO_CLASSIFICACAO = 'CSO' AND :DESOSSA = 1)",
                            "       OR (V.TIPO_CLASSIFICACAO = 'MIU' AND :MIUDO = 1)",
                            "       OR (V.TIPO_CLASSIFICACAO = 'SUB' AND :SUBPRODUTO = 1))",
                            "  AND (V.TIPO <> 'G' OR (V.TIPO = 'G' AND V.LIBERADO_SAIDA = 0))"});
}

QString filtroProduto()
{
    return QStringLiteral("(TO_NUMBER(V.CODIGO_PRODUTO) = :P_CODIGO_PRODUTO OR :P_CODIGO_PRODUTO = 0)");
}

QStringList ecoEmpresa(const QString& recuo)
{
    return comRecuo(recuo, {"DECODE(:CODIGO_EMPRESA, 0, '<Todas>',",
                            "       '(' || TO_CHAR(:CODIGO_EMPRESA, 'FM9909') || ') - ' ||",
                            "       (SELECT EM.RAZAO_SOCIAL FROM KORVO_FIS.EMPRESA EM",
                            "         WHERE EM.CODIGO_EMPRESA = :CODIGO_EMPRESA)) P_EMPRESA"});
}

QStringList ecoAlmoxarifado(const QString& recuo)
{
    return comRecuo(recuo, {"DECODE(:ALMOXARIFADO, 0, '<Todos>',",
                            "       (SELECT AL.CODIGO_ALMOXARIFADO || ' - ' || AL.NOME FROM KORVO_MAT.ALMOXARIFADO AL",
                            "         WHERE AL.CODIGO_ALMOXARIFADO = :ALMOXARIFADO)) P_ALMOXARIFADO"});
}

QString ecoDiasVencer()
{
    return QStringLiteral("'A ' || :DIAS_VENCER || ' dias de Vencer' P_DIAS_VENCER");
}

void vincularFiltrosEtiquetas(db::Query& Q, const FiltrosRelatorio& f, double sequencialLinha)
{
    auto flag = [](bool b) { return b ? 1.0 : 0.0; };
    Q.setFloat(QStringLiteral("DIAS_VENCER"), f.diasVencer);
    Q.setFloat(QStringLiteral("ALMOXARIFADO"), f.almoxarifado);
    Q.setFloat(QStringLiteral("CODIGO_EMPRESA"), f.empresa);
    Q.setFloat(QStringLiteral("LINHA"), sequencialLinha);
    Q.setFloat(QStringLiteral("TENDAL"), flag(f.tendal));
    Q.setFloat(QStringLiteral("DESOSSA"), flag(f.desossa));
    Q.setFloat(QStringLiteral("MIUDO"), flag(f.miudos));
    Q.setFloat(QStringLiteral("SUBPRODUTO"), flag(f.subProduto));
    Q.setFloat(QStringLiteral("IMPRIMI_ETIQUETA_VENCIDA"), flag(f.listarVencidas));
    Q.setFloat(QStringLiteral("P_CODIGO_PRODUTO"), lerCodigoProduto(f.produto));
    Q.setFloat(QStringLiteral("FAIXA"), f.faixa);
}

} // namespace stock_age
