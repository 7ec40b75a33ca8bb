#include "stock_age/linhas_relatorio.h"

#include <QBuffer>
#include <QTextStream>

#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/drivers.h"
#include "platform/db/pg_dialect.h"
#include "platform/db/query.h"
#include "stock_age/csv_rows.h"
#include "stock_age/dias_fabricacao.h"
#include "stock_age/relatorio.h"

namespace stock_age {

namespace {

// Refuses a database that lacks what the report reads (another program's file, an empty
// one), naming it and the first missing table, rather than failing later on some statement.
void verificarBancoErp(const QString& arquivo)
{
    struct Objeto {
        const char* nome;
        const char* tipo;
    };
    static const Objeto kObjetos[] = {
        {"KORVO_VEN.PARAM_REL_IDADE_ESTOQUE", "table"},
        {"KORVO.V_POSICAO_ETIQUETA", "view"},
        {"KORVO_VEN.LINHA", "table"},
        {"KORVO_VEN.PRODUTO", "table"},
        {"KORVO_FIS.EMPRESA", "table"},
        {"KORVO_MAT.ALMOXARIFADO", "table"},
    };
    for (const Objeto& objeto : kObjetos) {
        const QString nome = QString::fromLatin1(objeto.nome);
        try {
            db::Query q;
            q.setSql({QStringLiteral("SELECT COUNT(*) FROM ") + nome + QStringLiteral(" WHERE 1 = 0")});
            q.open();
        } catch (const db::DbError& e) {
            // The embedded engine's words, or the server's (in the ERP's code).
            if (!e.message().startsWith(QLatin1String("no such table")) && e.code() != 942)
                throw;
            const QString shown = db::isPostgresServer(arquivo) ? db::pg::redactConnectionString(arquivo) : arquivo;
            throw platform::Error(QStringLiteral("%1 is not an ERP database (it has no %2 %3)")
                                      .arg(shown, QLatin1String(objeto.tipo), nome.mid(nome.indexOf(u'.') + 1)));
        }
    }
}

} // namespace

void executarRelatorioArquivo(const QString& arquivo, const FiltrosRelatorio& filtros,
                              const VerificarRelatorio& verificar, const UsarRelatorio& usar)
{
    if (db::Database::find(QStringLiteral("Data_Base")))
        throw platform::Error(QStringLiteral("Another database component holds the alias Data_Base"));

    db::Database database(QStringLiteral("Data_Base"));
    database.setParams({QStringLiteral("SERVER NAME=") + arquivo});
    database.open();
    try {
        verificarBancoErp(arquivo);

        const double linha = sequencialLinha(filtros.linha);
        if (verificar)
            verificar();

        // Nobody edits the brackets here, so no message can come; say so should one ever come.
        DiasFabricacao dias([](TipoMensagem, const QString& texto) { QTextStream(stderr) << texto << Qt::endl; });
        dias.abrir();
        FiltrosRelatorio f = filtros;
        f.faixas = lerFaixas(dias.Q_DiasFabricacao());

        db::Query Q_Relatorio;
        Q_Relatorio.setObjectName(QStringLiteral("Q_Relatorio"));
        prepararRelatorio(Q_Relatorio);
        vincularParametros(Q_Relatorio, f, linha);
        Q_Relatorio.open();

        usar(Q_Relatorio, dias.Q_DiasFabricacao());

        Q_Relatorio.close();
        dias.fechar();
    } catch (const db::DbError& e) {
        // The server's words name a table, not the database: a run against one of several
        // servers says which one refused (a login that may not read it, say).
        if (!db::isPostgresServer(arquivo))
            throw;
        throw db::DbError(QStringLiteral("%1: %2").arg(db::pg::redactConnectionString(arquivo), e.message()), e.code(),
                          e.statement());
    }
}

void escreverLinhasRelatorio(const QString& arquivo, const FiltrosRelatorio& filtros, QIODevice& saida)
{
    QByteArray csv;
    executarRelatorioArquivo(arquivo, filtros, {}, [&csv](db::Query& Q_Relatorio, db::Query&) {
        QBuffer buffer(&csv);
        buffer.open(QIODevice::WriteOnly);
        writeCsv(Q_Relatorio, buffer);
    });
    if (saida.write(csv) != csv.size())
        throw platform::Error(QStringLiteral("Cannot write the rows: %1").arg(saida.errorString()));
}

} // namespace stock_age
