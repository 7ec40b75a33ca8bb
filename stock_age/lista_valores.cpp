#include "stock_age/lista_valores.h"

#include <algorithm>

namespace stock_age {

TValoresDiasFabricacao* TListaValores::inserir(int i, const QString& chave,
                                               std::unique_ptr<TValoresDiasFabricacao> valores)
{
    TValoresDiasFabricacao* registro = valores.get();
    const auto at = itens_.begin() + std::clamp<qsizetype>(i, 0, qsizetype(itens_.size()));
    itens_.insert(at, Item{chave, std::move(valores)});
    return registro;
}

int TListaValores::indexOf(const QString& chave) const
{
    for (size_t i = 0; i < itens_.size(); ++i)
        if (itens_[i].chave == chave)
            return int(i);
    return -1;
}

} // namespace stock_age
