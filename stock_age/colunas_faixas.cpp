/*
 * Builds the column names and headings of the age brackets from two parallel tables indexed by
 * bracket number. Boxes and kilograms share one suffix table, so a bracket's two columns end
 * alike.
 */
#include "stock_age/colunas_faixas.h"

namespace stock_age {

namespace {

const char* const kSufixos[kFaixas] = {"01A15", "16A25", "26A35", "36A45", "46A65", "66A"};
const char* const kDesenho[kFaixas] = {"1 - 15", "16 - 25", "26 - 35", "36 - 45", "46 - 65", "Acima 65"};

// k counts from 1: 1 gives index 0, 6 gives 5 and 7 wraps to 0. It must not be below 1, as 0 would
// give index -1.
const char* sufixo(int k)
{
    return kSufixos[(k - 1) % kFaixas];
}

} // namespace

QString colunaCaixasFaixa(int k)
{
    return QStringLiteral("CAIXAS_") + QLatin1String(sufixo(k));
}

QString colunaPesoFaixa(int k)
{
    return QStringLiteral("PESO_") + QLatin1String(sufixo(k));
}

QString desenhoFaixa(int k)
{
    return QString::fromUtf8(kDesenho[(k - 1) % kFaixas]);
}

QString tituloFaixa(const std::optional<QString>& descricao)
{
    return descricao ? *descricao : QStringLiteral("-");
}

QString tituloColunaFaixa(const std::optional<QString>& descricao, Medida medida)
{
    const QString unidade = medida == Medida::Caixas ? QStringLiteral("Cx") : QStringLiteral("Kg");
    const QString titulo = tituloFaixa(descricao);
    // A missing row gives "- Cx", while an empty description gives "Cx" with no leading space.
    return titulo.isEmpty() ? unidade : titulo + QLatin1Char(' ') + unidade;
}

QString tituloGrafico(TipoRelatorio tipo)
{
    return tipo == TipoRelatorio::IdadeEstoque
               ? QString::fromUtf8("Quilos por faixa de idade (dias desde a produção)")
               : QString::fromUtf8("Quilos por faixa de validade (dias até o vencimento)");
}

QString outrasLinhas()
{
    return QStringLiteral("Outras linhas");
}

} // namespace stock_age
