#pragma once
// The age bracket table (KORVO_VEN.PARAM_REL_IDADE_ESTOQUE) as the report window hosts it: the
// data set Q_DiasFabricacao with its LINHA numbering and edits kept in memory, the default
// brackets, the list ListaValores the edits are checked against, the data-set rules and the
// storing of the brackets. Runs without a window: messages go to the sink it is given.
#include <array>
#include <functional>
#include <memory>

#include <QObject>
#include <QString>

#include "stock_age/lista_valores.h"
#include "stock_age/valores_dias_fabricacao.h"

namespace db {
class Query;
}

namespace stock_age {

enum class TipoMensagem { Aviso, Erro };
// Shows a message box of the kind, with an OK button, and returns when it is closed.
using Mensagens = std::function<void(TipoMensagem, const QString&)>;

class DiasFabricacao : public QObject {
    Q_OBJECT
public:
    static const QString MensagemExclusao;        // shown when a row is to be deleted
    static const QString MensagemFaixaCadastrada; // shown when an edit overlaps another bracket
    static const QString PerguntaAtualizar;       // asked before storing (by the window's button)

    // The data set is created closed, on the alias Data_Base, with its events installed.
    explicit DiasFabricacao(Mensagens mensagens, QObject* parent = nullptr);
    ~DiasFabricacao() override;

    db::Query& Q_DiasFabricacao() const { return *Q_DiasFabricacao_; }

    // The window's show step for the brackets: reopens the data set, writes the default
    // brackets when the table is empty, builds ListaValores. The table is read without any
    // write transaction; only an empty one is looked at again and seeded in one write
    // transaction begun at once, so two desks never both seed. On a database that cannot be
    // written to, or while another desk holds the write lock beyond the wait, an empty table
    // gives the default brackets kept in memory; nothing is written.
    void abrir();
    // The window's close step: closes the data set (edits not stored are dropped) and releases
    // ListaValores.
    void fechar();

    // In one block: the six default rows, then the commit; then reopens the data set.
    void InserirDiasFabricacaoPadrao();
    // Builds ListaValores from the data set's rows, keeping the data set's current row.
    void CarregarListaValores(db::Query& dataSet);
    void LiberarListaValores();
    // The overlap check of the row being posted: true means refused (the warning has been shown).
    bool VerificarFaixaCadastrada(db::Query& dataSet);
    // Posts a pending edit (a refusal ends here: platform::SilentAbort), then replaces the
    // table's rows by the data set's rows and commits, all in one write transaction begun at
    // once: on any failure the table stays as it was and the error is thrown; of two desks
    // storing at once the last to commit wins with all its rows. Then reopens the data set.
    void GravarDiasFabricacao();

    // Data-set events of Q_DiasFabricacao.
    void Q_DiasFabricacaoBeforeInsert(db::Query& dataSet);
    void Q_DiasFabricacaoBeforeDelete(db::Query& dataSet);
    void Q_DiasFabricacaoBeforePost(db::Query& dataSet);
    void Q_DiasFabricacaoAfterPost(db::Query& dataSet);

    // The list, or none while it is released.
    const TListaValores* listaValores() const { return ListaValores.get(); }

private:
    Mensagens mensagens_;
    db::Query* Q_DiasFabricacao_; // child of this object, named Q_DiasFabricacao
    std::unique_ptr<TListaValores> ListaValores;
    // The record most recently added while the list is built; owned by the list.
    TValoresDiasFabricacao* ValoresDiasFabricacao = nullptr;
};

} // namespace stock_age
