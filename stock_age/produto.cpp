#include "stock_age/produto.h"

#include "platform/db/query.h"

namespace stock_age {

std::optional<QString> descricaoProduto(double codigoProduto, double codigoLinha)
{
    db::Query q(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("SELECT P.DESCRICAO"), QStringLiteral("  FROM KORVO_VEN.PRODUTO P, KORVO_VEN.LINHA L"),
              QStringLiteral(" WHERE P.SEQUENCIAL_LINHA = L.SEQUENCIAL_LINHA"),
              QStringLiteral("   AND TO_NUMBER(P.CODIGO_PRODUTO) = :PRODUTO"),
              QStringLiteral("   AND L.CODIGO_LINHA = DECODE(:LINHA, 0, L.CODIGO_LINHA, :LINHA)")});
    q.setFloat(QStringLiteral("PRODUTO"), codigoProduto);
    q.setFloat(QStringLiteral("LINHA"), codigoLinha);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return q.fieldByName(QStringLiteral("DESCRICAO")).asString();
}

} // namespace stock_age
