#include "stock_age/dias_fabricacao.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/errors.h"

namespace stock_age {

const QString DiasFabricacao::MensagemExclusao = QStringLiteral(
    "Atenção! Não é possível excluir os registros existentes, somente será possível alterá-los.");
const QString DiasFabricacao::MensagemFaixaCadastrada = QStringLiteral("Operação não Permitida! Faixa Cadastrada.");
const QString DiasFabricacao::PerguntaAtualizar = QStringLiteral(
    "Deseja atualizar os parâmetros de Dias Fabricação para o Relatório de Idade do Estoque ?");

namespace {

const QString kAlias = QStringLiteral("Data_Base");

QString campo(const char* nome)
{
    return QString::fromLatin1(nome);
}

// Rolls the transaction back unless it was ended; never throws.
class Transacao {
public:
    explicit Transacao(db::Database& database) : database_(database) { database_.startTransaction(); }
    ~Transacao()
    {
        if (database_.inTransaction()) {
            try {
                database_.rollback();
            } catch (...) { // the error that got us here is the one that matters
            }
        }
    }
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

private:
    db::Database& database_;
};

} // namespace

DiasFabricacao::DiasFabricacao(Mensagens mensagens, QObject* parent)
    : QObject(parent), mensagens_(std::move(mensagens)), Q_DiasFabricacao_(new db::Query(kAlias, this))
{
    Q_DiasFabricacao_->setObjectName(QStringLiteral("Q_DiasFabricacao"));
    // Rows without a column number take their rank by first day.
    Q_DiasFabricacao_->setSql({
        QStringLiteral("SELECT DESCRICAO,"),
        QStringLiteral("       VALOR_INICIAL,"),
        QStringLiteral("       VALOR_FINAL,"),
        QStringLiteral("       NVL(NUMERO_COLUNA, ROW_NUMBER() OVER (ORDER BY VALOR_INICIAL NULLS LAST)) LINHA"),
        QStringLiteral("  FROM KORVO_VEN.PARAM_REL_IDADE_ESTOQUE"),
        QStringLiteral(" ORDER BY LINHA"),
    });
    Q_DiasFabricacao_->defineField(campo("LINHA"), db::FieldType::Float);
    Q_DiasFabricacao_->beforeInsert = [this](db::Query& q) { Q_DiasFabricacaoBeforeInsert(q); };
    Q_DiasFabricacao_->beforeDelete = [this](db::Query& q) { Q_DiasFabricacaoBeforeDelete(q); };
    Q_DiasFabricacao_->beforePost = [this](db::Query& q) { Q_DiasFabricacaoBeforePost(q); };
    Q_DiasFabricacao_->afterPost = [this](db::Query& q) { Q_DiasFabricacaoAfterPost(q); };
}

DiasFabricacao::~DiasFabricacao() = default;

void DiasFabricacao::abrir()
{
    Q_DiasFabricacao_->close();
    Q_DiasFabricacao_->open();
    if (Q_DiasFabricacao_->isEmpty())
        InserirDiasFabricacaoPadrao();
    CarregarListaValores(*Q_DiasFabricacao_);
}

void DiasFabricacao::fechar()
{
    Q_DiasFabricacao_->close();
    LiberarListaValores();
}

void DiasFabricacao::InserirDiasFabricacaoPadrao()
{
    db::Query q(kAlias);
    q.addSql(QStringLiteral("BEGIN"));
    const struct {
        const char* descricao;
        int inicial;
        int final_;
    } padrao[] = {{"1 - 15", 1, 15},   {"16 - 25", 16, 25}, {"26 - 35", 26, 35},
                  {"36 - 45", 36, 45}, {"46 - 65", 46, 65}, {"Acima de 65 Dias", 66, 9999}};
    for (const auto& faixa : padrao)
        q.addSql(QStringLiteral("  INSERT INTO KORVO_VEN.PARAM_REL_IDADE_ESTOQUE (DESCRICAO, VALOR_INICIAL, VALOR_FINAL)"
                                " VALUES ('%1', %2, %3);")
                     .arg(QString::fromUtf8(faixa.descricao))
                     .arg(faixa.inicial)
                     .arg(faixa.final_));
    q.addSql(QStringLiteral("  COMMIT;"));
    q.addSql(QStringLiteral("END;"));
    q.execSql();

    Q_DiasFabricacao_->close();
    Q_DiasFabricacao_->open();
}

void DiasFabricacao::CarregarListaValores(db::Query& dataSet)
{
    if (!ListaValores)
        ListaValores = std::make_unique<TListaValores>();
    const int atual = dataSet.recNo();
    int i = 0;
    for (dataSet.first(); !dataSet.eof(); dataSet.next(), ++i) {
        auto valores = std::make_unique<TValoresDiasFabricacao>();
        valores->ValorInicial = dataSet.fieldByName(campo("VALOR_INICIAL")).asFloat();
        valores->ValorFinal = dataSet.fieldByName(campo("VALOR_FINAL")).asFloat();
        ValoresDiasFabricacao =
            ListaValores->inserir(i, dataSet.fieldByName(campo("LINHA")).asString(), std::move(valores));
    }
    if (atual >= 0)
        dataSet.moveTo(atual);
}

void DiasFabricacao::LiberarListaValores()
{
    ListaValores.reset();
    ValoresDiasFabricacao = nullptr;
}

bool DiasFabricacao::VerificarFaixaCadastrada(db::Query& dataSet)
{
    db::Field& inicial = dataSet.fieldByName(campo("VALOR_INICIAL"));
    db::Field& final_ = dataSet.fieldByName(campo("VALOR_FINAL"));
    db::Field& descricao = dataSet.fieldByName(campo("DESCRICAO"));
    const double a = inicial.asFloat();
    const double b = final_.asFloat();
    if (!ListaValores)
        return false;
    const int pular = ListaValores->indexOf(dataSet.fieldByName(campo("LINHA")).asString());
    for (int i = 0; i < ListaValores->count(); ++i) {
        if (i == pular)
            continue;
        if (inicial.isNull() && final_.isNull()) {
            descricao.clear();
            continue;
        }
        const TValoresDiasFabricacao& faixa = *ListaValores->at(i).valores;
        const double lo = faixa.ValorInicial;
        const double hi = faixa.ValorFinal;
        if ((lo <= a && a <= hi) || (lo <= b && b <= hi)) {
            mensagens_(TipoMensagem::Aviso, MensagemFaixaCadastrada);
            return true;
        }
        descricao.setValue(db::Value(inicial.asString() + QStringLiteral(" - ") + final_.asString()));
    }
    return false;
}

void DiasFabricacao::GravarDiasFabricacao()
{
    db::Query& dados = *Q_DiasFabricacao_;
    dados.post(); // the check runs; a refusal ends the storing before the table is touched

    {
        db::Database& database = db::Database::byAlias(kAlias);
        Transacao transacao(database);

        db::Query excluir(kAlias);
        excluir.setSql({QStringLiteral("BEGIN"), QStringLiteral("  DELETE FROM KORVO_VEN.PARAM_REL_IDADE_ESTOQUE;"),
                        QStringLiteral("END;")});
        excluir.execSql();

        db::Query inserir(kAlias);
        inserir.setSql({QStringLiteral("BEGIN"),
                        QStringLiteral("  INSERT INTO KORVO_VEN.PARAM_REL_IDADE_ESTOQUE"),
                        QStringLiteral("         (NUMERO_COLUNA, DESCRICAO, VALOR_INICIAL, VALOR_FINAL)"),
                        QStringLiteral("  VALUES (:NUMERO_COLUNA, :DESCRICAO, :VALOR_INICIAL, :VALOR_FINAL);"),
                        QStringLiteral("END;")});
        for (dados.first(); !dados.eof(); dados.next()) {
            inserir.setParam(QStringLiteral("NUMERO_COLUNA"), dados.fieldByName(campo("LINHA")).value());
            inserir.setParam(QStringLiteral("DESCRICAO"), dados.fieldByName(campo("DESCRICAO")).value());
            inserir.setParam(QStringLiteral("VALOR_INICIAL"), dados.fieldByName(campo("VALOR_INICIAL")).value());
            inserir.setParam(QStringLiteral("VALOR_FINAL"), dados.fieldByName(campo("VALOR_FINAL")).value());
            inserir.execSql();
        }

        db::Query confirmar(kAlias);
        confirmar.setSql({QStringLiteral("BEGIN"), QStringLiteral("  COMMIT;"), QStringLiteral("END;")});
        confirmar.execSql();
    }

    dados.close();
    dados.open();
}

void DiasFabricacao::Q_DiasFabricacaoBeforeInsert(db::Query&)
{
    throw platform::SilentAbort();
}

void DiasFabricacao::Q_DiasFabricacaoBeforeDelete(db::Query&)
{
    mensagens_(TipoMensagem::Erro, MensagemExclusao);
    throw platform::SilentAbort();
}

void DiasFabricacao::Q_DiasFabricacaoBeforePost(db::Query& dataSet)
{
    if (VerificarFaixaCadastrada(dataSet))
        throw platform::SilentAbort();
}

void DiasFabricacao::Q_DiasFabricacaoAfterPost(db::Query&)
{
    LiberarListaValores();
    CarregarListaValores(*Q_DiasFabricacao_);
}

} // namespace stock_age
