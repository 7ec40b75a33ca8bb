#pragma once
// A small ERP database for the stock-age tests: a fresh file with every object, a few companies,
// warehouses, lines and products, and labels added by each test relative to today. The session's
// clock is put at noon of the current day, so no test runs across midnight.
#include <memory>

#include <QString>
#include <QTemporaryDir>

#include "pg_server.h"
#include "platform/db/database.h"

namespace fixture {

// Catalogue (codes):
//   companies 1 "Frigorifico Um" and 123 "Frigorifico Cento e Vinte e Tres"
//   warehouses 10 "Camara 10" and 20 "Camara 20" (company 1), 30 "Camara Norte" (company 123)
//   lines (SEQUENCIAL_LINHA / CODIGO_LINHA / DESCRICAO): 1 "10" BOVINOS, 2 "20" SUINOS, 3 "3" AVES
//   products (SEQUENCIAL_PRODUTO / CODIGO_PRODUTO / line / classification):
//     101 "1001" line 1 CCO "PICANHA"      102 "205" line 1 CSO "ALCATRA"
//     103 "3001" line 2 MIU "FIGADO"       104 "4001" line 3 SUB "FARINHA"
//     105 "5001" line 2 no classification "SEBO"
struct Etiqueta {
    int produto = 101;
    int almoxarifado = 10;
    double peso = 10;      // NaN: no weight
    double producao = -30; // days from today's midnight (fraction = time of day)
    double validade = 100; // idem; NaN: no expiry date
    int cancelado = 0;
    int expedido = 0;
    QString tipo = QStringLiteral("N"); // empty: NULL
    int liberadoSaida = 0;
};

class Database {
public:
    // engine "sqlite": a fresh database file; "postgresql": the test program's database on the
    // suite's server (testpg::server()), emptied. The database component takes the alias; the
    // window tests give another one, since the module's data module holds Data_Base.
    explicit Database(const QString& engine = QStringLiteral("sqlite"),
                      const QString& alias = QStringLiteral("Data_Base"));
    ~Database();

    // The database file, or the server's connection string.
    const QString& file() const { return file_; }
    bool onServer() const { return onServer_; }
    db::Database& database() { return *database_; }
    // Today's midnight of the session's clock, as a day number.
    double hoje() const { return hoje_; }

    void add(const Etiqueta& e);
    // Runs raw engine SQL on the connection (objects the ERP's dialect does not write).
    void raw(const char* sql);
    // Count of rows of a table.
    int count(const QString& table);

private:
    QTemporaryDir dir_;
    bool onServer_ = false;
    QString file_;
    QString alias_;
    std::unique_ptr<db::Database> database_;
    double hoje_ = 0;
    int next_ = 1;
};

} // namespace fixture
