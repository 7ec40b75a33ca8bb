#include "stock_age/linhas_relatorio.h"

#include <QBuffer>
#include <QTextStream>

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "stock_age/csv_linhas.h"
#include "stock_age/dias_fabricacao.h"
#include "stock_age/relatorio.h"

namespace stock_age {

void escreverLinhasRelatorio(const QString& arquivo, const FiltrosRelatorio& filtros, QIODevice& saida)
{
    if (db::Database::find(QStringLiteral("Data_Base")))
        throw platform::Error(QStringLiteral("Another database component holds the alias Data_Base"));

    db::Database database(QStringLiteral("Data_Base"));
    database.setParams({QStringLiteral("SERVER NAME=") + arquivo});
    database.open();

    const double linha = sequencialLinha(filtros.linha);

    // Nobody edits the brackets here, so no message can come; say so should one ever come.
    DiasFabricacao dias([](TipoMensagem, const QString& texto) {
        QTextStream(stderr) << texto << Qt::endl;
    });
    dias.abrir();
    FiltrosRelatorio f = filtros;
    f.faixas = lerFaixas(dias.Q_DiasFabricacao());

    db::Query Q_Relatorio;
    Q_Relatorio.setObjectName(QStringLiteral("Q_Relatorio"));
    prepararRelatorio(Q_Relatorio);
    vincularParametros(Q_Relatorio, f, linha);
    Q_Relatorio.open();

    QByteArray csv;
    QBuffer buffer(&csv);
    buffer.open(QIODevice::WriteOnly);
    escreverCsv(Q_Relatorio, buffer);
    Q_Relatorio.close();
    dias.fechar();

    if (saida.write(csv) != csv.size())
        throw platform::Error(QStringLiteral("Cannot write the rows: %1").arg(saida.errorString()));
}

} // namespace stock_age
