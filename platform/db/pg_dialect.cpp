#include "platform/db/pg_dialect.h"

#include <algorithm>

#include <QRegularExpression>
#include <QStringList>

#include "platform/db/oracle_lexer.h"

namespace db::pg {

namespace {

using oracle::Token;
using oracle::Tokens;
using Kind = Token::Kind;

// The ERP's packages and the schema each lives in.
struct Package {
    const char* name;
    const char* schema;
};
constexpr Package kPackages[] = {
    {"PKG_KORVO", "KORVO"},
    {"PKG_ERRO", "KORVO"},
    {"PKG_INCONSISTENCIA_CONTABIL", "KORVO_FIS"},
};

// Routines a statement may name without parentheses, which the server needs.
constexpr const char* kRoutinesWithoutArguments[] = {
    "PKG_KORVO$GET_EMPRESA",
    "SET_NLS_PARAMETERS",
    "PKG_INCONSISTENCIA_CONTABIL$GRAVA_INCONSISTENCIA",
    "PKG_INCONSISTENCIA_CONTABIL$ZERA_INCONSISTENCIA",
};

const Package* findPackage(const QString& upper)
{
    for (const Package& p : kPackages)
        if (upper == QLatin1String(p.name))
            return &p;
    return nullptr;
}

// A quoted name that Oracle would also reach unquoted (upper case) is the server's lower-case name.
QString quotedName(const Token& t)
{
    static const QRegularExpression plainUpper(QStringLiteral("^[A-Z_][A-Z0-9_$#]*$"));
    const QString inner = oracle::unquote(t);
    if (plainUpper.match(inner).hasMatch())
        return QLatin1Char('"') + inner.toLower() + QLatin1Char('"');
    return t.text;
}

class StatementTranslator {
public:
    explicit StatementTranslator(Tokens tokens) : t_(std::move(tokens)) {}

    // Empty sql when the statement does nothing (PL/SQL NULL).
    Statement translate(bool inBlock)
    {
        Statement out;
        while (t_.size() > 1 && t_[t_.size() - 2].is(";"))
            t_.erase(t_.end() - 2);
        if (t_.size() == 1)
            return out;
        const Token& first = t_.front();
        QString prefix;
        if (first.kind == Kind::Identifier) {
            const QString upper = first.text.toUpper();
            if (upper == QLatin1String("COMMIT") || upper == QLatin1String("ROLLBACK")) {
                out.sql = upper;
                return out;
            }
            if (upper == QLatin1String("NULL") && t_.size() == 2 && inBlock)
                return out;
            if (upper == QLatin1String("SET") && t_.size() > 2 && t_[1].isWord("ROLE"))
                return setRole();
            if (inBlock && !oracle::startsStatement(upper))
                prefix = QStringLiteral("SELECT "); // a procedure call: the function that stands for it
            out.returnsRows = prefix.isEmpty() && (upper == QLatin1String("SELECT") || upper == QLatin1String("WITH"));
        } else if (first.is("(")) {
            out.returnsRows = true;
        }
        QString sql = render(0, t_.size() - 1);
        sql = sql.trimmed();
        out.sql = prefix + sql;
        out.params = std::move(params_);
        return out;
    }

private:
    size_t match(size_t open, size_t e) const { return oracle::closingToken(t_, open, e); }

    QString bind(const QString& name, bool typed)
    {
        for (size_t k = 0; k < params_.size(); ++k)
            if (!params_[k].literal && params_[k].name == name && params_[k].typed == typed)
                return QStringLiteral("$%1").arg(k + 1);
        params_.push_back({name, typed, false, {}});
        return QStringLiteral("$%1").arg(params_.size());
    }

    const Token& at(size_t i) const { return t_[std::min(i, t_.size() - 1)]; }

    // DECODE(e, s1, r1, ..., [d]): NULL matches NULL; the results after the first take its type,
    // so a bare bind or number there goes without a type of its own.
    QString decode(size_t open, size_t close)
    {
        const auto args = oracle::callArguments(t_, open, close);
        if (args.size() < 3)
            return QStringLiteral("DECODE(") + render(open + 1, close) + QLatin1Char(')');
        const QString e = render(args[0].first, args[0].second).trimmed();
        QString out = QStringLiteral("CASE");
        size_t k = 1;
        for (; k + 1 < args.size(); k += 2) {
            out += QStringLiteral(" WHEN (%1) IS NOT DISTINCT FROM (%2) THEN %3")
                       .arg(e, render(args[k].first, args[k].second).trimmed(), result(args[k + 1], k + 1 == 2));
        }
        if (k < args.size())
            out += QStringLiteral(" ELSE ") + result(args[k], false);
        return out + QStringLiteral(" END");
    }

    QString result(std::pair<size_t, size_t> arg, bool firstResult)
    {
        if (!firstResult && arg.second == arg.first + 1) {
            const Token& t = t_[arg.first];
            if (t.kind == Kind::Bind)
                return bind(t.text.mid(1).toUpper(), false);
            if (t.kind == Kind::Number)
                return oracle::sqlLiteral(t.text);
        }
        return render(arg.first, arg.second).trimmed();
    }

    // The text of tokens [b, e).
    QString render(size_t b, size_t e)
    {
        QString out;
        for (size_t i = b; i < e; ++i) {
            const Token& t = t_[i];
            switch (t.kind) {
            case Kind::Bind: out += t.lead + bind(t.text.mid(1).toUpper(), true); break;
            case Kind::String: out += t.lead + (t.text == QLatin1String("''") ? QStringLiteral("NULL") : t.text); break;
            case Kind::Quoted: out += t.lead + quotedName(t); break;
            case Kind::Identifier: i = name(i, e, out); break;
            case Kind::Operator:
                out += t.lead + t.text;
                // The server names every subquery in FROM; Oracle lets it go without.
                if (t.is(")") && std::find(aliasAfter_.begin(), aliasAfter_.end(), i) != aliasAfter_.end()
                    && oracle::endsTableReference(at(i + 1)) && !at(i + 1).isWord("AS"))
                    out += QStringLiteral(" Q%1").arg(i);
                break;
            case Kind::Number:
            case Kind::End: out += t.lead + t.text; break;
            }
        }
        return out;
    }

    // A name or dotted name at i; appends its text and returns the index of its last token.
    size_t name(size_t i, size_t e, QString& out)
    {
        const Token& t = t_[i];
        const QString upper = t.text.toUpper();
        const bool afterDot = i > 0 && t_[i - 1].is(".");
        if (!afterDot) {
            std::vector<size_t> parts{i};
            while (parts.back() + 2 < e && t_[parts.back() + 1].is(".")
                   && t_[parts.back() + 2].kind == Kind::Identifier)
                parts.push_back(parts.back() + 2);
            QStringList names;
            for (size_t p : parts)
                names << t_[p].text.toUpper();
            // SCHEMA.PACKAGE.ROUTINE or PACKAGE.ROUTINE: the function PACKAGE$ROUTINE of the
            // package's schema.
            QString routine;
            if (names.size() == 3 && oracle::isErpSchema(names[0]) && findPackage(names[1]))
                routine = names[0] + QLatin1Char('.') + names[1] + QLatin1Char('$') + names[2];
            else if (names.size() == 2 && findPackage(names[0]))
                routine = QLatin1String(findPackage(names[0])->schema) + QLatin1Char('.') + names[0] + QLatin1Char('$')
                          + names[1];
            else if (names.size() == 2 && oracle::isErpSchema(names[0]))
                routine = names.join(QLatin1Char('.'));
            const size_t last = parts.back();
            if (!routine.isEmpty() && (names.size() == 3 || findPackage(names[0]) || isKnownRoutine(routine))) {
                out += t.lead + routine;
                if (isKnownRoutine(routine) && !at(last + 1).is("("))
                    out += QStringLiteral("()");
                return last;
            }
        }
        if (afterDot || at(i + 1).is(".")) {
            out += t.lead + t.text;
            return i;
        }
        const bool call = at(i + 1).is("(");
        if (call && (upper == QLatin1String("DECODE") || upper == QLatin1String("NVL"))) {
            const size_t close = match(i + 1, e);
            if (upper == QLatin1String("DECODE"))
                out += t.lead + decode(i + 1, close);
            else
                out += t.lead + QStringLiteral("COALESCE(") + render(i + 2, close) + QLatin1Char(')');
            return close;
        }
        if (!call && upper == QLatin1String("SYSDATE")) {
            out += t.lead + QStringLiteral("KORVO_ORA.SYSDATE()");
        } else if (!call && upper == QLatin1String("USER")) {
            out += t.lead + QStringLiteral("KORVO_ORA.ORA_USER()");
        } else if ((upper == QLatin1String("FROM") || upper == QLatin1String("JOIN")) && at(i + 1).is("(")) {
            out += t.lead + t.text;
            aliasAfter_.push_back(match(i + 1, t_.size() - 1));
        } else if (upper == QLatin1String("MINUS")) {
            out += t.lead + QStringLiteral("EXCEPT");
        } else if (upper == QLatin1String("DELETE") && !at(i + 1).isWord("FROM")) {
            out += t.lead + QStringLiteral("DELETE FROM");
        } else if (upper == QLatin1String("DUAL") && i > 0
                   && (t_[i - 1].isWord("FROM") || t_[i - 1].isWord("JOIN") || t_[i - 1].is(","))) {
            // Oracle's one-row table.
            out += t.lead + QStringLiteral("(SELECT 'X'::varchar AS DUMMY)");
            if (oracle::endsTableReference(at(i + 1)))
                out += QStringLiteral(" DUAL");
        } else {
            out += t.lead + t.text;
        }
        return i;
    }

    static bool isKnownRoutine(const QString& qualified)
    {
        const QString bare = qualified.mid(qualified.indexOf(QLatin1Char('.')) + 1);
        for (const char* r : kRoutinesWithoutArguments)
            if (bare == QLatin1String(r))
                return true;
        return false;
    }

    // SET ROLE name [IDENTIFIED BY password] | SET ROLE NONE: the session's role check, the
    // password always a parameter.
    Statement setRole()
    {
        Statement out;
        const size_t n = t_.size() - 1;
        const Token& role = t_[2];
        auto call = [&](const QString& roleText, const QString& password) {
            out.sql = QStringLiteral("SELECT KORVO_ORA.SET_ROLE(%1, %2)").arg(roleText, password);
            return out;
        };
        if (n == 3 && role.isWord("NONE"))
            return call(QStringLiteral("NULL"), QStringLiteral("NULL"));
        if (role.kind != Kind::Identifier && role.kind != Kind::Quoted) {
            out.sql = QStringLiteral("SELECT KORVO_ORA.SET_ROLE()"); // the server reports the bad statement
            return out;
        }
        const QString roleName =
            oracle::sqlLiteral(role.kind == Kind::Quoted ? oracle::unquote(role) : role.text.toUpper());
        if (n == 3)
            return call(roleName, QStringLiteral("NULL::text"));
        if (n != 6 || !t_[3].isWord("IDENTIFIED") || !t_[4].isWord("BY")) {
            out.sql = QStringLiteral("SELECT KORVO_ORA.SET_ROLE()");
            return out;
        }
        const Token& pwd = t_[5];
        QString password;
        switch (pwd.kind) {
        case Kind::Identifier:
        case Kind::Number: password = pwd.text; break;
        case Kind::Quoted:
        case Kind::String: password = oracle::unquote(pwd); break;
        case Kind::Bind:
            out.params.push_back({pwd.text.mid(1).toUpper(), false, false, {}});
            return call(roleName, QStringLiteral("$1::text"));
        case Kind::Operator:
        case Kind::End: out.sql = QStringLiteral("SELECT KORVO_ORA.SET_ROLE()"); return out;
        }
        out.params.push_back({QString(), false, true, password});
        return call(roleName, QStringLiteral("$1::text"));
    }

    Tokens t_;
    std::vector<ParamRef> params_;
    std::vector<size_t> aliasAfter_; // closing parentheses of subqueries in FROM
};

} // namespace

Translation translate(const QString& oracleSql)
{
    Translation result;
    Tokens tokens = oracle::tokenize(oracleSql);
    if (!tokens.front().isWord("BEGIN")) {
        Statement s = StatementTranslator(std::move(tokens)).translate(false);
        if (!s.sql.isEmpty())
            result.statements.push_back(std::move(s));
        return result;
    }
    result.block = true;
    const size_t end = oracle::blockEnd(tokens);
    for (Tokens& piece : oracle::blockStatements(tokens, end)) {
        Statement s = StatementTranslator(std::move(piece)).translate(true);
        if (!s.sql.isEmpty())
            result.statements.push_back(std::move(s));
    }
    return result;
}

namespace {

// Where the password of a connection string lies: [begin, end) of the text that holds it, and
// the span to cut out for the string without it.
struct PasswordSpan {
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype cutBegin = 0;
    qsizetype cutEnd = 0;
};

// The names of libpq's connection parameters.
constexpr char kKeywords[] =
    "(?:host|hostaddr|port|dbname|user|password|passfile|channel_binding|connect_timeout|client_encoding|options|"
    "application_name|fallback_application_name|keepalives|keepalives_idle|keepalives_interval|keepalives_count|"
    "tcp_user_timeout|replication|gssencmode|sslmode|sslcompression|sslcert|sslkey|sslpassword|sslrootcert|sslcrl|"
    "sslcrldir|sslsni|requirepeer|ssl_min_protocol_version|ssl_max_protocol_version|krbsrvname|gsslib|service|"
    "target_session_attrs|load_balance_hosts)";

// The spans of every password a connection string holds: a URI's user information
// (user:password@ up to the last "@" of the address, whatever characters the password holds), a
// URI's "password=" or "sslpassword=" parameter, its name percent-encoded or not (up to the next
// parameter or the end), and a key/value pair password=... or sslpassword=... (quoted or up to
// the next blank). A span is found even where the server's own
// reading of the string would fail, so that no message shows the password.
std::vector<PasswordSpan> passwordSpans(const QString& s)
{
    std::vector<PasswordSpan> spans;
    static const QRegularExpression keyword(QStringLiteral("^") + QLatin1String(kKeywords) + QStringLiteral("$"));
    static const QRegularExpression passwordName(QStringLiteral("^(?:ssl)?password$"));
    static const QRegularExpression scheme(QStringLiteral("^[a-zA-Z][a-zA-Z0-9+.-]*://"));
    const QRegularExpressionMatch uri = scheme.match(s);
    if (uri.hasMatch()) {
        const qsizetype from = uri.capturedEnd();
        // The user information ends at the last "@" that is not inside a parameter of the query
        // ("?user=name@realm").
        static const QRegularExpression parameter(QStringLiteral("[?&]") + QLatin1String(kKeywords) + QLatin1Char('='));
        qsizetype at = s.lastIndexOf(QLatin1Char('@'));
        while (at >= from) {
            const QRegularExpressionMatch p = parameter.match(s.left(at), from);
            if (!p.hasMatch())
                break;
            at = s.lastIndexOf(QLatin1Char('@'), p.capturedStart() - 1);
        }
        qsizetype query = from;
        if (at >= from) {
            const qsizetype colon = s.indexOf(QLatin1Char(':'), from);
            if (colon >= 0 && colon < at)
                spans.push_back({colon + 1, at, colon, at});
            query = at + 1;
        }
        // The parameters of the query, each from its "?" or "&" up to the next one that starts a
        // parameter libpq knows. Names are read as libpq reads them, percent-decoded
        // ("pass%77ord" is "password"), so that an encoded name hides no password.
        const qsizetype question = s.indexOf(QLatin1Char('?'), query);
        std::vector<std::pair<qsizetype, QString>> starts; // where a parameter starts, its name
        for (qsizetype i = question; i >= 0 && i < s.size(); i = s.indexOf(QLatin1Char('&'), i + 1)) {
            const qsizetype equals = s.indexOf(QLatin1Char('='), i + 1);
            if (equals < 0)
                break;
            const QString name =
                QString::fromUtf8(QByteArray::fromPercentEncoding(s.mid(i + 1, equals - i - 1).toUtf8())).toLower();
            if (keyword.match(name).hasMatch())
                starts.emplace_back(i, name);
        }
        for (std::size_t k = 0; k < starts.size(); ++k) {
            const auto& [at, name] = starts[k];
            if (!passwordName.match(name).hasMatch())
                continue;
            const qsizetype valueBegin = s.indexOf(QLatin1Char('='), at + 1) + 1;
            const qsizetype valueEnd = k + 1 < starts.size() ? starts[k + 1].first : s.size();
            const bool first = s.at(at) == QLatin1Char('?');
            // "?password=x&user=u" becomes "?user=u"; "...&password=x" loses "&password=x".
            const qsizetype cutEnd = first && valueEnd < s.size() ? valueEnd + 1 : valueEnd;
            spans.push_back({valueBegin, valueEnd, first ? at + 1 : at, cutEnd});
        }
        return spans;
    }
    static const QRegularExpression keyPassword(
        QStringLiteral("\\b(?:ssl)?password\\s*=\\s*('(?:[^'\\\\]|\\\\.)*'?|\\S*)\\s*"),
        QRegularExpression::CaseInsensitiveOption);
    auto it = keyPassword.globalMatch(s);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        spans.push_back({m.capturedStart(1), m.capturedEnd(1), m.capturedStart(0), m.capturedEnd(0)});
    }
    return spans;
}

} // namespace

QString redactConnectionString(const QString& connection)
{
    QString s = connection;
    const std::vector<PasswordSpan> spans = passwordSpans(connection);
    for (auto it = spans.rbegin(); it != spans.rend(); ++it)
        s.replace(it->begin, it->end - it->begin, QStringLiteral("********"));
    return s;
}

QString withoutPassword(const QString& connection)
{
    QString s = connection;
    const std::vector<PasswordSpan> spans = passwordSpans(connection);
    for (auto it = spans.rbegin(); it != spans.rend(); ++it)
        s.remove(it->cutBegin, it->cutEnd - it->cutBegin);
    if (s.endsWith(QLatin1Char('?')) || s.endsWith(QLatin1Char('&')))
        s.chop(1);
    return s.trimmed();
}

bool carriesPassword(const QString& connection)
{
    return !passwordSpans(connection).empty();
}

} // namespace db::pg
