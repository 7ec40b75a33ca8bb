#pragma once
// A realistic demo ERP database with invented companies, warehouses, products and stock labels.
#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace erpdb {

struct DemoOptions {
    // Labels in stock: neither cancelled nor shipped.
    qint64 inStock = 3000;
    // Shipped labels in the history; -1: four times inStock.
    qint64 shipped = -1;
    // The same seed (with the same today) gives the same database.
    quint64 seed = 1;
    // Cancelled labels; -1: one for every twenty in stock.
    qint64 cancelled = -1;
    // The moment the demo is made for; production and expiry dates lie around its day.
    // Invalid: the current local time.
    QDateTime now;
};

// Creates file like createDatabase does and fills it with the demo, all in one transaction:
// four companies with logos (one coded above 99), warehouses active and inactive, nine product
// lines, 96 products over the classifications "CCO", "CSO", "MIU" and "SUB", stock labels
// (some expired, some about to expire, some of TIPO 'G'), the shipped and cancelled history,
// the ERP's error messages and the companies of the logins "KORVO" and "EXPEDICAO". The age
// brackets are left empty. Refuses an existing file; removes a half-made one on failure.
void createDemoDatabase(const QString& file, const QString& rolePassword, const DemoOptions& options = {});

// The same demo in the PostgreSQL database the connection string names (which the server's
// administrator created), all in one transaction: refuses a database that holds the ERP's
// schemas, and leaves nothing behind on failure. The same options give the same data as the file.
void createDemoPostgres(const QString& connection, const QString& rolePassword, const DemoOptions& options = {});

} // namespace erpdb
