#include "stock_age/etiquetas_vencimento.h"

#include <QCoreApplication>

#include "platform/db/query.h"
#include "platform/errors.h"
#include "stock_age/csv_rows.h"
#include "stock_age/linhas_relatorio.h"
#include "stock_age/relatorio.h"

namespace stock_age {

namespace {

QString L(const char* line)
{
    return QString::fromUtf8(line);
}

// The filters of the stock-age report's statement, label by label, and the product's test.
void filtros(QStringList& sql)
{
    sql << L("   AND V.CANCELADO = 0") << L("   AND V.EXPEDIDO = 0") << L("   AND (A.CODIGO_EMPRESA = :CODIGO_EMPRESA")
        << L("        OR :CODIGO_EMPRESA = 0 AND A.CODIGO_EMPRESA IS NOT NULL)")
        << L("   AND (V.SEQUENCIAL_LINHA = :LINHA OR :LINHA = 0 AND V.SEQUENCIAL_LINHA IS NOT NULL)")
        << L("   AND (V.CODIGO_ALMOXARIFADO = :ALMOXARIFADO")
        << L("        OR :ALMOXARIFADO = 0 AND V.CODIGO_ALMOXARIFADO IS NOT NULL)")
        << L("   AND (   (V.TIPO_CLASSIFICACAO = 'CCO' AND :TENDAL = 1)")
        << L("        OR (V.TIPO_CLASSIFICACAO = 'CSO' AND :DESOSSA = 1)")
        << L("        OR (V.TIPO_CLASSIFICACAO = 'MIU' AND :MIUDO = 1)")
        << L("        OR (V.TIPO_CLASSIFICACAO = 'SUB' AND :SUBPRODUTO = 1))")
        << L("   AND (V.TIPO <> 'G' OR (V.TIPO = 'G' AND V.LIBERADO_SAIDA = 0))")
        << L("   AND (TO_NUMBER(V.CODIGO_PRODUTO) = :P_CODIGO_PRODUTO OR :P_CODIGO_PRODUTO = 0)");
}

void vincularFiltros(db::Query& Q, const FiltrosRelatorio& f, double sequencialLinha)
{
    Q.setFloat(QStringLiteral("CODIGO_EMPRESA"), f.empresa);
    Q.setFloat(QStringLiteral("ALMOXARIFADO"), f.almoxarifado);
    Q.setFloat(QStringLiteral("LINHA"), sequencialLinha);
    Q.setFloat(QStringLiteral("DIAS_VENCER"), f.diasVencer);
}

} // namespace

QStringList sqlEtiquetas()
{
    QStringList sql;
    // The expiry date as stored is compared with midnights, so an index on it could serve: a date
    // whose midnight is no later than today + N days is before the midnight of the day after.
    sql << L("SELECT V.CODIGO_ALMOXARIFADO,") << L("       A.NOME NOME_ALMOXARIFADO,") << L("       LI.CODIGO_LINHA,")
        << L("       V.CODIGO_PRODUTO,") << L("       V.DESCRICAO_PRODUTO,") << L("       V.SEQUENCIAL_ETIQUETA,")
        << L("       V.DATA_PRODUCAO,") << L("       V.DATA_VALIDADE,")
        << L("       TRUNC(V.DATA_VALIDADE) - (SELECT TRUNC(SYSDATE) FROM DUAL) DIAS_PARA_VENCER,")
        << L("       NVL(V.PESO, 0) PESO,")
        << QStringLiteral("       CASE WHEN V.DATA_VALIDADE < (SELECT TRUNC(SYSDATE) FROM DUAL) THEN '%1'")
               .arg(L(kSituacaoVencida))
        << QStringLiteral("            ELSE '%1' END SITUACAO,").arg(L(kSituacaoAVencer))
        << L("       LI.CODIGO_LINHA || '- ' || LI.DESCRICAO DESCRICAO_LINHA")
        << L("  FROM KORVO.V_POSICAO_ETIQUETA V,") << L("       KORVO_MAT.ALMOXARIFADO A,")
        << L("       KORVO_VEN.LINHA LI") << L(" WHERE V.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO")
        << L("   AND V.SEQUENCIAL_LINHA = LI.SEQUENCIAL_LINHA");
    filtros(sql);
    sql << L("   AND V.DATA_VALIDADE < (SELECT TRUNC(SYSDATE) + FLOOR(:DIAS_VENCER) + 1 FROM DUAL)")
        << L("   AND (V.DATA_VALIDADE >= (SELECT TRUNC(SYSDATE) FROM DUAL) OR :IMPRIMI_ETIQUETA_VENCIDA = 1)")
        // An empty production date sorts last, as the ERP's engine sorts it, on every engine.
        << L(" ORDER BY V.CODIGO_ALMOXARIFADO, LI.CODIGO_LINHA, TO_NUMBER(V.CODIGO_PRODUTO),")
        << L("          V.DATA_VALIDADE, V.DATA_PRODUCAO NULLS LAST, V.SEQUENCIAL_ETIQUETA");
    return sql;
}

QStringList colunasEtiquetas()
{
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

void prepararEtiquetas(db::Query& Q_Etiquetas)
{
    Q_Etiquetas.setSql(sqlEtiquetas());
    Q_Etiquetas.defineField(QStringLiteral("DATA_PRODUCAO"), db::FieldType::DateTime);
    Q_Etiquetas.defineField(QStringLiteral("DATA_VALIDADE"), db::FieldType::DateTime);
}

void vincularParametrosEtiquetas(db::Query& Q, const FiltrosRelatorio& f, double sequencialLinha)
{
    auto flag = [](bool b) { return b ? 1.0 : 0.0; };
    vincularFiltros(Q, f, sequencialLinha);
    Q.setFloat(QStringLiteral("TENDAL"), flag(f.tendal));
    Q.setFloat(QStringLiteral("DESOSSA"), flag(f.desossa));
    Q.setFloat(QStringLiteral("MIUDO"), flag(f.miudos));
    Q.setFloat(QStringLiteral("SUBPRODUTO"), flag(f.subProduto));
    Q.setFloat(QStringLiteral("IMPRIMI_ETIQUETA_VENCIDA"), flag(f.listarVencidas));
    Q.setFloat(QStringLiteral("P_CODIGO_PRODUTO"), lerCodigoProduto(f.produto));
}

QStringList sqlCabecalhoEtiquetas()
{
    return {L("SELECT DECODE(:CODIGO_EMPRESA, 0, '<Todas>',"),
            L("              '(' || TO_CHAR(:CODIGO_EMPRESA, 'FM9909') || ') - ' ||"),
            L("              (SELECT EM.RAZAO_SOCIAL FROM KORVO_FIS.EMPRESA EM"),
            L("                WHERE EM.CODIGO_EMPRESA = :CODIGO_EMPRESA)) P_EMPRESA,"),
            L("       DECODE(:LINHA, 0, '<Todas>',"),
            L("              (SELECT LI.CODIGO_LINHA || '- ' || LI.DESCRICAO FROM KORVO_VEN.LINHA LI"),
            L("                WHERE LI.SEQUENCIAL_LINHA = :LINHA)) P_LINHA,"),
            L("       DECODE(:ALMOXARIFADO, 0, '<Todos>',"),
            L("              (SELECT AL.CODIGO_ALMOXARIFADO || ' - ' || AL.NOME FROM KORVO_MAT.ALMOXARIFADO AL"),
            L("                WHERE AL.CODIGO_ALMOXARIFADO = :ALMOXARIFADO)) P_ALMOXARIFADO,"),
            L("       SYSDATE P_DATA_ESTOQUE,"),
            L("       USER USUARIO,"),
            L("       'A ' || :DIAS_VENCER || ' dias de Vencer' P_DIAS_VENCER"),
            L("  FROM DUAL")};
}

void vincularParametrosCabecalho(db::Query& Q, const FiltrosRelatorio& f, double sequencialLinha)
{
    vincularFiltros(Q, f, sequencialLinha);
}

void executarEtiquetasArquivo(const QString& arquivo, const FiltrosRelatorio& filtros,
                              const std::function<void()>& verificar, const UsarEtiquetas& usar)
{
    abrirBaseArquivo(arquivo, [&] {
        const double linha = sequencialLinha(filtros.linha);
        if (verificar)
            verificar();
        db::Query Q_Etiquetas;
        Q_Etiquetas.setObjectName(QStringLiteral("Q_Etiquetas"));
        prepararEtiquetas(Q_Etiquetas);
        // Read once, forwards: a plant's whole stock is a million rows, none of which is needed
        // again once written out.
        Q_Etiquetas.setForwardOnly(true);
        vincularParametrosEtiquetas(Q_Etiquetas, filtros, linha);
        Q_Etiquetas.open();
        usar(Q_Etiquetas);
        Q_Etiquetas.close();
    });
}

void escreverEtiquetas(const QString& arquivo, const FiltrosRelatorio& filtros, const CsvOutput& saida)
{
    executarEtiquetasArquivo(arquivo, filtros, {},
                             [&saida](db::Query& Q_Etiquetas) { writeCsv(Q_Etiquetas, saida, colunasEtiquetas()); });
}

} // namespace stock_age
