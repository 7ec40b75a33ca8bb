#include "erpdb/objects_version.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

#include "platform/db/connection.h"
#include "platform/db/drivers.h"
#include "platform/db/pg_dialect.h"
#include "platform/errors.h"

namespace erpdb {

namespace {

// The tables and the view of version 1 that tell an ERP database, in the dialect's names: those
// the stock-age report reads first, so that another program's file is refused naming what the
// report misses.
struct Version1Object {
    const char* name;
    const char* kind;
};
constexpr Version1Object kVersion1Objects[] = {
    {"KORVO_VEN.PARAM_REL_IDADE_ESTOQUE", QT_TRANSLATE_NOOP("erpdb", "table")},
    {"KORVO.V_POSICAO_ETIQUETA", QT_TRANSLATE_NOOP("erpdb", "view")},
    {"KORVO_VEN.LINHA", QT_TRANSLATE_NOOP("erpdb", "table")},
    {"KORVO_VEN.PRODUTO", QT_TRANSLATE_NOOP("erpdb", "table")},
    {"KORVO_FIS.EMPRESA", QT_TRANSLATE_NOOP("erpdb", "table")},
    {"KORVO_MAT.ALMOXARIFADO", QT_TRANSLATE_NOOP("erpdb", "table")},
    {"KORVO.ETIQUETA", QT_TRANSLATE_NOOP("erpdb", "table")},
    {"KORVO.USUARIO_EMPRESA", QT_TRANSLATE_NOOP("erpdb", "table")},
    {"KORVO_FIS.INCONSISTENCIA_PENDENTE", QT_TRANSLATE_NOOP("erpdb", "table")},
    {"KORVO_FIS.INCONSISTENCIA_CONTABILIZACAO", QT_TRANSLATE_NOOP("erpdb", "table")},
    {"KORVO.ERRO_MENSAGEM", QT_TRANSLATE_NOOP("erpdb", "table")},
    {"KORVO.KORVO_ROLE", QT_TRANSLATE_NOOP("erpdb", "table")},
};

constexpr char kVersionTable[] = "KORVO_ORA.EST04_OBJECTS_VERSION";

bool onServer(const db::Connection& connection)
{
    return connection.driverName() == QLatin1String(db::kPostgresDriver);
}

// The tables and views of the module's objects by the engine's catalogue, upper case: with their
// schema on the server, without on the embedded engine (which has none).
QSet<QString> catalogueNames(db::Connection& connection)
{
    const bool server = onServer(connection);
    const QString sql =
        server ? QStringLiteral("SELECT UPPER(n.nspname), UPPER(c.relname) FROM pg_catalog.pg_class c "
                                "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                "WHERE n.nspname IN ('korvo', 'korvo_fis', 'korvo_mat', 'korvo_ven', 'korvo_ora') "
                                "AND c.relkind IN ('r', 'v', 'p')")
               : QStringLiteral("SELECT UPPER(name) FROM sqlite_schema WHERE type IN ('table', 'view')");
    QSet<QString> names;
    const auto cursor = connection.query(sql, {});
    std::vector<db::Value> row;
    while (cursor->next(row))
        names.insert(server ? row.at(0).toString() + QLatin1Char('.') + row.at(1).toString() : row.at(0).toString());
    return names;
}

// A dialect name as the catalogue names it on this engine.
QString catalogueName(const db::Connection& connection, const char* name)
{
    const QString n = QString::fromLatin1(name);
    return onServer(connection) ? n : n.mid(n.indexOf(QLatin1Char('.')) + 1);
}

QString withoutSchema(const char* name)
{
    const QString n = QString::fromLatin1(name);
    return n.mid(n.indexOf(QLatin1Char('.')) + 1);
}

int recordedVersion(db::Connection& connection, const QString& shownName)
{
    const QString sql = onServer(connection) ? QStringLiteral("SELECT version FROM korvo_ora.est04_objects_version")
                                             : QStringLiteral("SELECT VERSION FROM EST04_OBJECTS_VERSION");
    const auto cursor = connection.query(sql, {});
    std::vector<db::Value> row;
    int rows = 0;
    std::int64_t version = 0;
    while (cursor->next(row)) {
        ++rows;
        version = row.at(0).isNumber() ? row.at(0).toInteger() : 0;
    }
    if (rows != 1 || version < 1 || version > 999999)
        throw platform::Error(
            QCoreApplication::translate(
                "erpdb", "%1 has no readable objects version (its table %2 holds %3 rows, not one version)")
                .arg(shownName, withoutSchema(kVersionTable), QString::number(rows)));
    return int(version);
}

} // namespace

int objectsVersion(db::Connection& connection, const QString& server)
{
    const QString shownName = shownDatabaseName(server);
    const QSet<QString> names = catalogueNames(connection);
    if (names.contains(catalogueName(connection, kVersionTable)))
        return recordedVersion(connection, shownName);
    for (const Version1Object& object : kVersion1Objects)
        if (!names.contains(catalogueName(connection, object.name)))
            throw platform::Error(
                QCoreApplication::translate("erpdb", "%1 is not an ERP database (it has no %2 %3)")
                    .arg(shownName, QCoreApplication::translate("erpdb", object.kind), withoutSchema(object.name)));
    return 1;
}

void checkObjectsVersion(db::Connection& connection, const QString& server)
{
    const int version = objectsVersion(connection, server);
    const QString shownName = shownDatabaseName(server);
    if (version < kObjectsVersion)
        throw platform::Error(
            QCoreApplication::translate(
                "erpdb", "%1 was made by an older version of EST04 (objects version %2); run: est04 upgrade-db %3")
                .arg(shownName, QString::number(version),
                     server.isEmpty() ? QCoreApplication::translate("erpdb", "FILE|postgresql://...")
                                      : shellWord(shownName)));
    if (version > kObjectsVersion)
        throw platform::Error(
            QCoreApplication::translate("erpdb", "%1 was made by a newer version (%2); this EST04 knows up to %3")
                .arg(shownName, QString::number(version), QString::number(kObjectsVersion)));
}

QString shownDatabaseName(const QString& server)
{
    if (server.isEmpty())
        return QCoreApplication::translate("erpdb", "The database");
    return db::isPostgresServer(server) ? db::pg::redactConnectionString(server) : server;
}

QString shellWord(const QString& name)
{
    static const QRegularExpression literal(QStringLiteral("^[A-Za-z0-9@%_+=:,./-]+$"));
    if (literal.match(name).hasMatch())
        return name;
    return QLatin1Char('\'') + QString(name).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

} // namespace erpdb
