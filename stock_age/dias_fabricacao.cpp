#include "stock_age/dias_fabricacao.h"

#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/drivers.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/errors.h"

namespace stock_age {

const QString DiasFabricacao::MensagemExclusao =
    QStringLiteral("Atenção! Não é possível excluir os registros existentes, somente será possível alterá-los.");
const QString DiasFabricacao::MensagemFaixaCadastrada = QStringLiteral("Operação não Permitida! Faixa Cadastrada.");
const QString DiasFabricacao::PerguntaAtualizar =
    QStringLiteral("Deseja atualizar os parâmetros de Dias Fabricação para o Relatório de Idade do Estoque ?");

namespace {

const QString kAlias = QStringLiteral("Data_Base");

QString campo(const char* nome)
{
    return QString::fromLatin1(nome);
}

struct FaixaPadrao {
    const char* descricao;
    int inicial;
    int final_;
};

// The brackets a database gets when its table is empty.
constexpr FaixaPadrao kPadrao[] = {{"1 - 15", 1, 15},   {"16 - 25", 16, 25}, {"26 - 35", 26, 35},
                                   {"36 - 45", 36, 45}, {"46 - 65", 46, 65}, {"Acima de 65 Dias", 66, 9999}};

QStringList sqlTabela()
{
    // Rows without a column number take their rank by first day.
    return {
        QStringLiteral("SELECT DESCRICAO,"),
        QStringLiteral("       VALOR_INICIAL,"),
        QStringLiteral("       VALOR_FINAL,"),
        QStringLiteral("       NVL(NUMERO_COLUNA, ROW_NUMBER() OVER (ORDER BY VALOR_INICIAL NULLS LAST)) LINHA"),
        QStringLiteral("  FROM KORVO_VEN.PARAM_REL_IDADE_ESTOQUE"),
        QStringLiteral(" ORDER BY LINHA"),
    };
}

// The default brackets as rows of the data set, read from no table: what a database that
// cannot be written to shows while its table is empty.
QStringList sqlPadrao()
{
    QStringList linhas;
    int linha = 0;
    for (const FaixaPadrao& faixa : kPadrao) {
        const QString uniao = linha == 0 ? QString() : QStringLiteral("UNION ALL ");
        ++linha;
        linhas.append(QStringLiteral("%1SELECT '%2' DESCRICAO, %3 VALOR_INICIAL, %4 VALOR_FINAL, %5 LINHA FROM DUAL")
                          .arg(uniao, QString::fromUtf8(faixa.descricao))
                          .arg(faixa.inicial)
                          .arg(faixa.final_)
                          .arg(linha));
    }
    linhas.append(QStringLiteral(" ORDER BY LINHA"));
    return linhas;
}

// A write refused because the database may only be read: the embedded engine's SQLITE_READONLY;
// on a server, a database in read-only mode or a standby (ORA-16000) or a login granted reading
// alone (ORA-01031).
bool somenteLeitura(const db::Connection& conexao, const db::DbError& e)
{
    if (conexao.driverName() == QLatin1String(db::kSqliteDriver))
        return (e.code() & 0xff) == 8;
    return e.code() == 16000 || e.code() == 1031;
}

// A lock another desk held beyond the connection's wait: the embedded engine's SQLITE_BUSY, the
// server's ORA-00054.
bool ocupado(const db::Connection& conexao, const db::DbError& e)
{
    if (conexao.driverName() == QLatin1String(db::kSqliteDriver))
        return (e.code() & 0xff) == 5;
    return e.code() == 54;
}

} // namespace

DiasFabricacao::DiasFabricacao(Mensagens mensagens, QObject* parent)
    : QObject(parent), mensagens_(std::move(mensagens)), Q_DiasFabricacao_(new db::Query(kAlias, this))
{
    Q_DiasFabricacao_->setObjectName(QStringLiteral("Q_DiasFabricacao"));
    Q_DiasFabricacao_->setSql(sqlTabela());
    Q_DiasFabricacao_->defineField(campo("LINHA"), db::FieldType::Float);
    Q_DiasFabricacao_->beforeInsert = [this](db::Query& q) { Q_DiasFabricacaoBeforeInsert(q); };
    Q_DiasFabricacao_->beforeDelete = [this](db::Query& q) { Q_DiasFabricacaoBeforeDelete(q); };
    Q_DiasFabricacao_->beforePost = [this](db::Query& q) { Q_DiasFabricacaoBeforePost(q); };
    Q_DiasFabricacao_->afterPost = [this](db::Query& q) { Q_DiasFabricacaoAfterPost(q); };
}

DiasFabricacao::~DiasFabricacao() = default;

void DiasFabricacao::abrir()
{
    // The brackets are read without any write transaction: a report never waits for, nor
    // blocks, other desks' readers. Only an empty table asks for the write lock.
    Q_DiasFabricacao_->setSql(sqlTabela());
    Q_DiasFabricacao_->open();
    Q_DiasFabricacao_->fetchAll();
    db::Connection& conexao = db::Database::byAlias(kAlias).connection();
    if (Q_DiasFabricacao_->isEmpty() && !conexao.readOnly()) {
        Q_DiasFabricacao_->close();
        try {
            // Looking again and seeding are one write transaction, begun at once: of two desks
            // finding the table empty, the second waits for the first one's commit, then finds
            // its six rows and writes nothing.
            db::Transaction escrita(conexao, db::Transaction::Kind::Write);
            Q_DiasFabricacao_->open();
            Q_DiasFabricacao_->fetchAll();
            if (Q_DiasFabricacao_->isEmpty())
                InserirDiasFabricacaoPadrao(); // its block ends with the commit
            escrita.commit();
            Q_DiasFabricacao_->fetchAll();
        } catch (const db::DbError& e) {
            Q_DiasFabricacao_->close();
            if (!somenteLeitura(conexao, e) && !ocupado(conexao, e))
                throw;
            // Read-only after all, or another desk held the write lock beyond the wait (it is
            // seeding or storing): what the table holds now is read, as any reader would.
            Q_DiasFabricacao_->open();
            Q_DiasFabricacao_->fetchAll();
        }
    }
    // A database that cannot be written to (a backup, a snapshot, a file opened read-only) is
    // reported on with its brackets, or with the default ones kept in memory; nothing is written.
    if (Q_DiasFabricacao_->isEmpty()) {
        Q_DiasFabricacao_->setSql(sqlPadrao());
        Q_DiasFabricacao_->open();
    }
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
    for (const FaixaPadrao& faixa : kPadrao)
        q.addSql(
            QStringLiteral("  INSERT INTO KORVO_VEN.PARAM_REL_IDADE_ESTOQUE (DESCRICAO, VALOR_INICIAL, VALOR_FINAL)"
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
        // Begun at once with the right to write: a second desk storing meanwhile waits, and the
        // last to commit wins with all six rows; a failure leaves the table as it was.
        db::Transaction transacao(db::Database::byAlias(kAlias).connection(), db::Transaction::Kind::Write);

        db::Query excluir(kAlias);
        excluir.setSql({QStringLiteral("BEGIN"), QStringLiteral("  DELETE FROM KORVO_VEN.PARAM_REL_IDADE_ESTOQUE;"),
                        QStringLiteral("END;")});
        excluir.execSql();

        db::Query inserir(kAlias);
        inserir.setSql({QStringLiteral("BEGIN"), QStringLiteral("  INSERT INTO KORVO_VEN.PARAM_REL_IDADE_ESTOQUE"),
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
        transacao.commit();
    }

    dados.close();
    dados.open();
    // All six rows at once: a statement left half read keeps the file's read lock on the
    // embedded engine, and other desks could not store meanwhile.
    dados.fetchAll();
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
