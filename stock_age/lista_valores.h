#pragma once
// ListaValores: the bracket window's in-memory list of the brackets, one entry per row of the
// bracket data set in its order, keyed by the row's LINHA as text. Edits are checked against it.
#include <memory>
#include <vector>

#include <QString>

#include "stock_age/valores_dias_fabricacao.h"

namespace stock_age {

class TListaValores {
public:
    struct Item {
        QString chave;
        std::unique_ptr<TValoresDiasFabricacao> valores; // owned by the list
    };

    // Inserts at position i (clamped to the list's end); returns the record, which the list owns.
    TValoresDiasFabricacao* inserir(int i, const QString& chave, std::unique_ptr<TValoresDiasFabricacao> valores);
    // Position of the first entry with the key, -1 when none.
    int indexOf(const QString& chave) const;
    int count() const { return int(itens_.size()); }
    const Item& at(int i) const { return itens_.at(size_t(i)); }

private:
    std::vector<Item> itens_;
};

} // namespace stock_age
