#pragma once
// The ERP's SQL dialect (Oracle) on the embedded engine: statement translation and the engine
// functions that stand in for Oracle's built-ins and the ERP's routines.
#include <vector>

#include <QString>
#include <QStringList>

struct sqlite3;

namespace db::sqlite {

struct Translation {
    // Engine statements in the order they run. The texts "COMMIT" and "ROLLBACK" stand for
    // transaction control, which the connection carries out itself.
    std::vector<QString> statements;
    // True for an anonymous block (BEGIN ... END;): its statements run atomically.
    bool block = false;
    // Distinct bind names in order of first occurrence, upper case, without the colon; the
    // statements write them as ":NAME".
    QStringList bindNames;
};

// Translates one statement (or anonymous block) of the ERP's dialect. Works on tokens: literals,
// quoted identifiers, comments and bind variables pass through untouched.
Translation translate(const QString& oracleSql);

// Installs the engine functions on a connection (DECODE, NVL, TRUNC, TO_CHAR, TO_NUMBER,
// SYSDATE, USER, the ERP routines ...) and the connection settings the dialect needs
// (case-sensitive LIKE). Does nothing when the connection has them already, so that a module
// adopting a host's connection never replaces the host's functions or session state.
void installFunctions(sqlite3* db);

} // namespace db::sqlite
