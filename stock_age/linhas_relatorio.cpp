#include "stock_age/linhas_relatorio.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QTextStream>

#include "erpdb/objects_version.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/drivers.h"
#include "platform/db/pg_dialect.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "stock_age/csv_rows.h"
#include "stock_age/dias_fabricacao.h"
#include "stock_age/relatorio.h"

namespace stock_age {

void abrirBaseArquivo(const QString& arquivo, const std::function<void()>& usar)
{
    if (db::Database::find(QStringLiteral("Data_Base")))
        throw platform::Error(
            QCoreApplication::translate("stock_age", "Another database component holds the alias Data_Base"));

    db::Database database(QStringLiteral("Data_Base"));
    database.setParams({QStringLiteral("SERVER NAME=") + arquivo});
    database.open();
    try {
        // Before anything is written: another program's file, or one whose objects are of another
        // version, is refused by its name, rather than failing later on some statement.
        erpdb::checkObjectsVersion(database.connection(), arquivo);
        usar();
    } catch (const db::DbError& e) {
        // The server's words name a table, not the database: a run against one of several
        // servers says which one refused (a login that may not read it, say).
        if (!db::isPostgresServer(arquivo))
            throw;
        throw db::DbError(QStringLiteral("%1: %2").arg(db::pg::redactConnectionString(arquivo), e.message()), e.code(),
                          e.statement());
    }
}

void executarRelatorioArquivo(const QString& arquivo, const FiltrosRelatorio& filtros,
                              const VerificarRelatorio& verificar, const UsarRelatorio& usar)
{
    abrirBaseArquivo(arquivo, [&] {
        // Nobody edits the brackets here, so no message can come; say so should one ever come.
        DiasFabricacao dias([](TipoMensagem, const QString& texto) { QTextStream(stderr) << texto << Qt::endl; });
        db::Query Q_Relatorio;
        Q_Relatorio.setObjectName(QStringLiteral("Q_Relatorio"));
        prepararRelatorio(Q_Relatorio);
        PassosExecucao passos;
        passos.verificar = verificar;
        // Opened (and seeded when empty) only once the checks passed.
        passos.faixas = [&dias]() -> db::Query& {
            dias.abrir();
            return dias.Q_DiasFabricacao();
        };
        executarRelatorio(Q_Relatorio, filtros, passos);

        usar(Q_Relatorio, dias.Q_DiasFabricacao());

        Q_Relatorio.close();
        dias.fechar();
    });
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
        throw platform::Error(
            QCoreApplication::translate("stock_age", "Cannot write the rows: %1").arg(saida.errorString()));
}

} // namespace stock_age
