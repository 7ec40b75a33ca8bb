#pragma once
// Small database routines several windows share. Each runs one statement on Data_Base.
#include <memory>

#include <QImage>
#include <QString>

#include "platform/db/value.h"

// The company's name in upper case (a-z only); "<Todas>" for a code <= 0, without a query.
QString NomeEmpresa(double codigo);
// The logo of the session's current company, or none; never fails.
std::unique_ptr<QImage> LogotipoEmpresa();
// SELECT column FROM table WHERE keyColumn = :1 [AND (condition)]; Null when no row matches.
// The names go into the text as given: callers pass fixed names.
db::Value BuscaCampo(const QString& tabela, const QString& campo, const QString& campoChave, const QString& condicao,
                     const db::Value& chave);
// The session's current company (0 when none).
db::Value EmpresaAtual();
// The database server's date and time, in days.
db::DateTime DataServidor();
// The host's parameters from the session table, one "NAME=value" line each ending in CR LF;
// removes every row it could have read.
QString LeParametrosSessao();
