/*
 * Builds the database a test runs against and lets the test fill and inspect it. The constructor
 * picks the engine, opens the connection under the given alias, shifts the session clock and then
 * inserts the catalogue rows. Labels added later take their dates from the midnight computed there
 * and their product and warehouse codes from that catalogue. Work goes through queries that find
 * the connection by alias, except for raw SQL, which goes to the driver's own handle.
 */
#include "fixture.h"

#include <cmath>

#include <sqlite3.h>

#include "erpdb/create_database.h"
#include "erpdb/pg_database.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"

namespace fixture {

namespace {
// NaN stands for a missing value in a plain double field, and it needs isnan because NaN compares
// unequal even to itself.
db::Value numberOrNull(double v)
{
    return std::isnan(v) ? db::Value() : db::Value(v);
}
// Callers pass hoje_ plus an offset; NaN survives that addition, so a NaN offset still arrives
// here as NaN and is bound as null.
db::Value dateOrNull(double v)
{
    return std::isnan(v) ? db::Value() : db::Value(db::DateTime{v});
}
} // namespace

Database::Database(const QString& engine, const QString& alias) : alias_(alias)
{
    // Any engine name other than "postgresql" takes the file branch.
    if (engine == QLatin1String("postgresql")) {
        onServer_ = true;
        file_ = testpg::sharedDatabase().connection();
        testpg::emptyTables(file_);
    } else {
        file_ = dir_.filePath(QStringLiteral("erp.db"));
        erpdb::createDatabase(file_, QStringLiteral("senha-de-teste"));
    }
    database_ = std::make_unique<db::Database>(alias_);
    database_->setParams({QStringLiteral("SERVER NAME=") + file_});
    database_->open();

    // Noon of the current day on the session's clock.
    db::Query agora(alias_);
    agora.setSql({QStringLiteral("SELECT SYSDATE AGORA FROM DUAL")});
    agora.open();
    const double now = agora.field(0).asFloat();
    agora.close();
    hoje_ = std::floor(now);
    db::Query relogio(alias_);
    relogio.setSql({QStringLiteral("SELECT EST04_SET_CLOCK_OFFSET(:D) X FROM DUAL")});
    // The offset moves the clock from now to noon of the same day: at 45000.75, hoje_ is 45000 and
    // the offset is 45000.5 - 45000.75 = -0.25 days.
    relogio.setFloat(QStringLiteral("D"), hoje_ + 0.5 - now);
    relogio.open();
    relogio.close();

    // Companies come before the warehouses that name them, and lines before products. The product
    // rows give no column list, so their values depend on the table's column order.
    for (const char* sql : {
             "INSERT INTO KORVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorifico Um')",
             "INSERT INTO KORVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (123, 'Frigorifico Cento e Vinte e "
             "Tres')",
             "INSERT INTO KORVO_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, NOME, CODIGO_EMPRESA) VALUES (10, 'Camara 10', "
             "1)",
             "INSERT INTO KORVO_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, NOME, CODIGO_EMPRESA) VALUES (20, 'Camara 20', "
             "1)",
             "INSERT INTO KORVO_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, NOME, CODIGO_EMPRESA) VALUES (30, 'Camara "
             "Norte', 123)",
             "INSERT INTO KORVO_VEN.LINHA (SEQUENCIAL_LINHA, CODIGO_LINHA, DESCRICAO) VALUES (1, '10', 'BOVINOS')",
             "INSERT INTO KORVO_VEN.LINHA (SEQUENCIAL_LINHA, CODIGO_LINHA, DESCRICAO) VALUES (2, '20', 'SUINOS')",
             "INSERT INTO KORVO_VEN.LINHA (SEQUENCIAL_LINHA, CODIGO_LINHA, DESCRICAO) VALUES (3, '3', 'AVES')",
             "INSERT INTO KORVO_VEN.PRODUTO VALUES (101, '1001', 'PICANHA', 1, 'CCO')",
             "INSERT INTO KORVO_VEN.PRODUTO VALUES (102, '205', 'ALCATRA', 1, 'CSO')",
             "INSERT INTO KORVO_VEN.PRODUTO VALUES (103, '3001', 'FIGADO', 2, 'MIU')",
             "INSERT INTO KORVO_VEN.PRODUTO VALUES (104, '4001', 'FARINHA', 3, 'SUB')",
             "INSERT INTO KORVO_VEN.PRODUTO VALUES (105, '5001', 'SEBO', 2, NULL)",
         })
        database_->execute(QString::fromUtf8(sql));
}

Database::~Database()
{
    // The connection has to be gone before dir_ removes the directory holding the file.
    database_.reset();
}

void Database::add(const Etiqueta& e)
{
    db::Query q(alias_);
    q.setSql(
        {QStringLiteral("INSERT INTO KORVO.ETIQUETA (SEQUENCIAL_ETIQUETA, SEQUENCIAL_PRODUTO, CODIGO_ALMOXARIFADO,"),
         QStringLiteral("  PESO, DATA_PRODUCAO, DATA_VALIDADE, CANCELADO, EXPEDIDO, TIPO, LIBERADO_SAIDA)"),
         QStringLiteral("VALUES (:SEQ, :PRODUTO, :ALMOX, :PESO, :PRODUCAO, :VALIDADE, :CANCELADO, :EXPEDIDO,"),
         QStringLiteral("  :TIPO, :LIBERADO)")});
    // Labels are numbered 1, 2, 3 in the order they are added, so a test can address the n-th
    // label by its number.
    q.setFloat(QStringLiteral("SEQ"), next_++);
    q.setFloat(QStringLiteral("PRODUTO"), e.produto);
    q.setFloat(QStringLiteral("ALMOX"), e.almoxarifado);
    q.setParam(QStringLiteral("PESO"), numberOrNull(e.peso));
    // The offset is in days, so -0.25 means 18:00 of the previous day.
    q.setParam(QStringLiteral("PRODUCAO"), dateOrNull(hoje_ + e.producao));
    q.setParam(QStringLiteral("VALIDADE"), dateOrNull(hoje_ + e.validade));
    q.setFloat(QStringLiteral("CANCELADO"), e.cancelado);
    q.setFloat(QStringLiteral("EXPEDIDO"), e.expedido);
    q.setText(QStringLiteral("TIPO"), e.tipo);
    q.setFloat(QStringLiteral("LIBERADO"), e.liberadoSaida);
    q.execSql();
}

void Database::raw(const char* sql)
{
    if (onServer_) {
        erpdb::execPostgres(database_->connection(), sql);
        return;
    }
    auto* handle = static_cast<sqlite3*>(database_->connection().nativeHandle());
    char* message = nullptr;
    if (sqlite3_exec(handle, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The text is copied first because sqlite3 allocated the message, which must be freed
        // before the throw leaves the function.
        const QString text = QString::fromUtf8(message);
        sqlite3_free(message);
        throw db::DbError(text);
    }
}

int Database::count(const QString& table)
{
    db::Query q(alias_);
    // A table name cannot be a bound parameter, so it is joined into the statement text.
    q.setSql({QStringLiteral("SELECT COUNT(*) N FROM ") + table});
    q.open();
    return int(q.field(0).asInteger());
}

} // namespace fixture
