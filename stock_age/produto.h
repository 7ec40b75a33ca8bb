#pragma once
// The product check of the report window, also used by `est04 pdf` to label the product text.
#include <optional>

#include <QString>

namespace stock_age {

// The DESCRICAO of the product whose CODIGO_PRODUTO, read as a number, is codigoProduto and whose
// line has the code codigoLinha (any line when 0); none when there is no such product.
std::optional<QString> descricaoProduto(double codigoProduto, double codigoLinha);

} // namespace stock_age
