/*
 * Gives SQL the ERP's package routines as engine functions, each entered in one table that
 * erpRoutines hands out for installation. Company and roles live in the connection's Session, so
 * what setEmpresaFn and setRoleFn store there is what getEmpresaFn and roleEnabledFn later answer
 * from. The other routines query or change the ERP's tables on the same connection. When a helper
 * fails it has already set the engine's error, so the caller just returns without setting a
 * result.
 */
#include "platform/db/erp_routines.h"

#include <QCryptographicHash>

#include "platform/db/sqlite_error_messages.h"

namespace db::sqlite {

namespace {

void setEmpresaFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // NULL clears the company, and is tested first because toNumber takes non-null values only. A
    // text that is no number leaves the previous company in place.
    if (isNull(argv[0])) {
        session(ctx).company.reset();
    } else {
        double code = 0;
        if (!toNumber(ctx, argv[0], code))
            return;
        session(ctx).company = code;
    }
    sqlite3_result_null(ctx);
}

void getEmpresaFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    if (const auto& company = session(ctx).company)
        resultNumber(ctx, *company);
    else
        sqlite3_result_null(ctx);
}

// Accepts the call and changes nothing: the result is NULL and the session stays as it was.
void setNlsParametersFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_null(ctx);
}

// The message of the first known error whose code occurs in the text, then the engine's own
// errors in the ERP's words, else the text itself.
void mensagemErroFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = oracleText(argv[0]);
    // The length test keeps out empty codes, which instr would find in any text.
    const StatementHandle s = prepare(ctx, "SELECT MENSAGEM FROM ERRO_MENSAGEM "
                                           "WHERE length(CODIGO) > 0 AND instr(?1, CODIGO) > 0 LIMIT 1");
    if (!s)
        return;
    if (!bindText(ctx, s.get(), 1, text))
        return;
    // A failed step gives -1 and matches neither branch, so the error already set stands.
    const int rc = step(ctx, s.get());
    if (rc == SQLITE_ROW)
        sqlite3_result_value(ctx, sqlite3_column_value(s.get(), 0));
    else if (rc == SQLITE_DONE)
        resultText(ctx, engineErrorMessage(text, text));
}

// Copies the pending rows and leaves them where they are. Until zeraInconsistenciaFn empties the
// pending table, another call selects the same rows again.
void gravaInconsistenciaFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    runToEnd(ctx,
             "INSERT INTO INCONSISTENCIA_CONTABILIZACAO "
             "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
             "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO FROM INCONSISTENCIA_PENDENTE");
}

void zeraInconsistenciaFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    runToEnd(ctx, "DELETE FROM INCONSISTENCIA_PENDENTE");
}

// Answers 1 or 0 for the session's user, never NULL; a NULL company is 0 without a query.
void permissaoEmpresaFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    double code = 0;
    if (!toNumber(ctx, argv[0], code))
        return;
    const StatementHandle s =
        prepare(ctx, "SELECT 1 FROM USUARIO_EMPRESA WHERE USUARIO = ?1 AND CODIGO_EMPRESA = ?2 LIMIT 1");
    if (!s)
        return;
    if (!bindText(ctx, s.get(), 1, session(ctx).user) || !bound(ctx, sqlite3_bind_double(s.get(), 2, code)))
        return;
    const int rc = step(ctx, s.get());
    if (rc >= 0)
        sqlite3_result_int(ctx, rc == SQLITE_ROW ? 1 : 0);
}

// Collects the differing bits of all byte pairs instead of stopping at the first, so the time
// taken does not tell where two hashes of equal length part.
bool sameHash(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// SET ROLE: the password is checked against the role's salted SHA-256 hash. Error texts name
// the role only, never the password.
void setRoleFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Registered for any number of arguments, so the count is checked here before argv is read.
    if (argc != 2) {
        fail(ctx, QStringLiteral("ORA-00922: missing or invalid option"));
        return;
    }
    Session& state = session(ctx);
    if (isNull(argv[0])) { // SET ROLE NONE
        state.roles.clear();
        sqlite3_result_null(ctx);
        return;
    }
    const QString role = rawText(argv[0]);
    const StatementHandle s = prepare(ctx, "SELECT SALT, PASSWORD_HASH FROM KORVO_ROLE WHERE ROLE_NAME = ?1");
    if (!s)
        return;
    if (!bindText(ctx, s.get(), 1, role))
        return;
    const int rc = step(ctx, s.get());
    if (rc < 0)
        return;
    if (rc == SQLITE_DONE) {
        fail(ctx, QStringLiteral("ORA-01924: role '%1' not granted or does not exist").arg(role));
        return;
    }
    const QString salt = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
    // Trimmed and lowered to match toHex, which writes lower-case digits.
    const QByteArray stored =
        QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1))).trimmed().toLower();
    const QByteArray given =
        isNull(argv[1])
            ? QByteArray()
            : QCryptographicHash::hash((salt + rawText(argv[1])).toUtf8(), QCryptographicHash::Sha256).toHex();
    // A NULL password leaves given empty and is refused here; compared alone, it would equal an
    // empty stored hash.
    if (given.isEmpty() || !sameHash(given, stored)) {
        fail(ctx, QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role));
        return;
    }
    // Replaces the enabled roles rather than adding to them. It comes last, so a refused call
    // leaves the earlier roles enabled.
    state.roles = QStringList{role};
    sqlite3_result_null(ctx);
}

// A NULL role answers 0; names are compared with their case.
void roleEnabledFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_int(ctx, !isNull(argv[0]) && session(ctx).roles.contains(oracleText(argv[0])) ? 1 : 0);
}

// The routines that change the session or the tables are kDirect. The readers are kPlain and not
// kPure, because their answers depend on the session or on table contents and may change between
// calls with equal arguments.
const EngineFunction kRoutines[] = {
    {"PKG_KORVO_SET_EMPRESA", 1, kDirect, guarded<setEmpresaFn>},
    {"PKG_KORVO_GET_EMPRESA", 0, kPlain, guarded<getEmpresaFn>},
    {"KORVO_SET_NLS_PARAMETERS", 0, kPlain, guarded<setNlsParametersFn>},
    {"PKG_ERRO_MENSAGEM_ERRO", 1, kPlain, guarded<mensagemErroFn>},
    {"PKG_INCONSISTENCIA_CONTABIL_GRAVA_INCONSISTENCIA", 0, kDirect, guarded<gravaInconsistenciaFn>},
    {"PKG_INCONSISTENCIA_CONTABIL_ZERA_INCONSISTENCIA", 0, kDirect, guarded<zeraInconsistenciaFn>},
    {"KORVO_PERMISSAO_EMPRESA", 1, kPlain, guarded<permissaoEmpresaFn>},
    {"KORVO_SET_ROLE", -1, kDirect, guarded<setRoleFn>},
    {"EST04_ROLE_ENABLED", 1, kPlain, guarded<roleEnabledFn>},
};

} // namespace

// The span views a static array, so it stays valid after the call.
std::span<const EngineFunction> erpRoutines()
{
    return kRoutines;
}

} // namespace db::sqlite
