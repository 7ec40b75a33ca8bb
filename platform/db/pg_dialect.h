#pragma once
// The ERP's SQL dialect (Oracle) on a PostgreSQL server: statement translation on tokens. The
// server's session supplies the rest through the schema KORVO_ORA first on its search path
// (erpdb/pg_schema.sql): Oracle's date arithmetic, exact division, concatenation, TO_CHAR ...
#include <vector>

#include <QString>

namespace db::pg {

// One parameter of a translated statement ($1, $2 ... in order).
struct ParamRef {
    QString name;         // the bind name, upper case, without the colon
    bool typed = true;    // false: sent without a type, so that the server reads it by its context
    bool literal = false; // true: value holds text written in the statement (never sent as text)
    QString value;
};

struct Statement {
    QString sql; // "COMMIT" and "ROLLBACK" stand for transaction control
    std::vector<ParamRef> params;
    bool returnsRows = false; // a query (SELECT or WITH) rather than a change or a call
};

struct Translation {
    std::vector<Statement> statements;
    // True for an anonymous block (BEGIN ... END;): its statements run atomically.
    bool block = false;
};

// Translates one statement (or anonymous block) of the ERP's dialect: schema prefixes stay,
// package routines become PACKAGE$ROUTINE functions of their schema, SYSDATE, USER, DUAL,
// DECODE, NVL, MINUS, "DELETE table", SET ROLE ... IDENTIFIED BY, the empty text as NULL, and
// :name binds become $n. Literals, comments and quoted names pass through (an upper-case quoted
// name is the server's lower-case one). A password written in SET ROLE becomes a parameter, so
// it never reaches the server's statement text.
Translation translate(const QString& oracleSql);

// A connection string with its passwords masked ("postgresql://user:********@host/db",
// "?password=********", "?sslpassword=********", "password=********"), whatever characters the
// password holds and however the parameter's name is percent-encoded.
QString redactConnectionString(const QString& connection);
// The connection string without its password (libpq then reads it from ~/.pgpass).
QString withoutPassword(const QString& connection);
// True when the connection string holds a password (in a URI's user information, a URI's
// "password" or "sslpassword" parameter or such a key=value pair), even an empty one.
bool carriesPassword(const QString& connection);

} // namespace db::pg
