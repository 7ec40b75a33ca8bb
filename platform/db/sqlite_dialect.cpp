#include "platform/db/sqlite_dialect.h"

#include <array>

#include "platform/db/concat_rewriter.h"
#include "platform/db/db_error.h"
#include "platform/db/oracle_lexer.h"

namespace db::sqlite {

namespace {

using oracle::makeToken;
using oracle::Token;
using oracle::Tokens;
using Kind = Token::Kind;

struct Routine {
    const char* oracle; // without schema, upper case
    const char* engine;
};

// The ERP's routines and the engine functions that stand in for them.
constexpr std::array<Routine, 7> kRoutines{{
    {"PKG_KORVO.SET_EMPRESA", "PKG_KORVO_SET_EMPRESA"},
    {"PKG_KORVO.GET_EMPRESA", "PKG_KORVO_GET_EMPRESA"},
    {"SET_NLS_PARAMETERS", "KORVO_SET_NLS_PARAMETERS"},
    {"PKG_ERRO.MENSAGEM_ERRO", "PKG_ERRO_MENSAGEM_ERRO"},
    {"PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", "PKG_INCONSISTENCIA_CONTABIL_GRAVA_INCONSISTENCIA"},
    {"PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", "PKG_INCONSISTENCIA_CONTABIL_ZERA_INCONSISTENCIA"},
    {"PERMISSAO_EMPRESA", "KORVO_PERMISSAO_EMPRESA"},
}};

// Built-ins the engine has under the same name with other rules (SUBSTR from position 0, UPPER
// of accented letters, ROUND's result type, CONCAT with NULL): Oracle's versions under own names.
constexpr std::array<Routine, 5> kRenamedBuiltins{{
    {"SUBSTR", "ORA_SUBSTR"},
    {"ROUND", "ORA_ROUND"},
    {"UPPER", "ORA_UPPER"},
    {"LOWER", "ORA_LOWER"},
    {"CONCAT", "ORA_CONCAT"},
}};

void addBind(QStringList& binds, const QString& name)
{
    if (!binds.contains(name))
        binds.append(name);
}

// Calls of DECODE and NVL whose arguments are simple become the engine's own
// expressions, which cost far less per row than a call of an engine function, with Oracle's
// results:
//   - DECODE(e, s1, r1, ..., d) with a constant e and constant searches (literals and binds):
//     CASE EST04_DECODE_MATCH(e, s1, ...) WHEN 1 THEN r1 ... ELSE d END. The match is made
//     once per statement by the engine function, with DECODE's rules (NULL matches NULL, the
//     first search's type decides how to compare); an error of the comparison (-1) is raised
//     only where DECODE would have been evaluated. The other results take the first result's
//     type as in DECODE.
//   - NVL(a, b) with a simple b: IFNULL(a, b). Oracle evaluates both arguments of NVL, so
//     only a b that cannot fail (a literal, a bind, a column) lets the engine skip it.
// TRUNC stays a call: the guards an exact cast needs (the value's type, its range, the 15-digit
// rule near the next whole number) cost the engine more than the call, which has a fast path.
class NativeRewriter {
public:
    explicit NativeRewriter(Tokens& tokens) : t_(tokens) {}

    // From the last call to the first, so that calls inside the arguments of another are
    // rewritten before it.
    void run()
    {
        for (size_t i = t_.size() - 1; i-- > 0;) {
            if (t_[i].kind != Kind::Identifier || !t_[i + 1].is("(") || (i > 0 && t_[i - 1].is("."))
                || !(t_[i].isWord("DECODE") || t_[i].isWord("NVL")))
                continue;
            const size_t close = match(i + 1);
            if (close >= t_.size() - 1)
                continue;
            const std::vector<Range> args = arguments(i + 1, close);
            Tokens replacement;
            if (t_[i].isWord("DECODE"))
                replacement = decode(args);
            else if (t_[i].isWord("NVL"))
                replacement = nvl(args);
            if (replacement.empty())
                continue;
            // Written as one would write it: no blank inside parentheses or before a comma.
            for (size_t k = 1; k < replacement.size(); ++k) {
                const Token& before = replacement[k - 1];
                Token& t = replacement[k];
                if (t.is(")") || t.is(",") || before.is("(")
                    || (t.is("(") && before.kind == Kind::Identifier && !before.isWord("IN")))
                    t.lead.clear();
            }
            replacement.front().lead = t_[i].lead;
            t_.erase(t_.begin() + qsizetype(i), t_.begin() + qsizetype(close) + 1);
            t_.insert(t_.begin() + qsizetype(i), replacement.begin(), replacement.end());
        }
    }

private:
    struct Range {
        size_t begin;
        size_t end; // one past the last token
    };
    // What an operand is known to hold.
    enum class Type { Number, Text, Null, Unknown };

    size_t match(size_t open) const { return oracle::closingToken(t_, open, t_.size() - 1); }

    std::vector<Range> arguments(size_t open, size_t close) const
    {
        std::vector<Range> args;
        for (const auto& [begin, end] : oracle::callArguments(t_, open, close))
            args.push_back({begin, end});
        return args;
    }

    static bool isPlainName(const Token& t)
    {
        if (t.kind != Kind::Identifier || t.text.isEmpty()
            || !(t.text.at(0).isLetter() || t.text.at(0) == QLatin1Char('_')))
            return false;
        for (const QChar c : t.text) {
            if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#')))
                return false;
        }
        return !oracle::isClauseWord(t.text.toUpper()) && !t.isWord("NULL") && !t.isWord("CASE");
    }

    // A column: NAME or A.NAME (quoted parts allowed).
    bool isColumn(Range r) const
    {
        const size_t n = r.end - r.begin;
        auto part = [&](size_t k) { return isPlainName(t_[k]) || t_[k].kind == Kind::Quoted; };
        if (n == 1)
            return part(r.begin);
        return n == 3 && part(r.begin) && t_[r.begin + 1].is(".") && part(r.begin + 2);
    }

    // A literal, NULL or a bind: the same value on every row.
    bool isConstant(Range r) const
    {
        const size_t n = r.end - r.begin;
        if (n == 2 && (t_[r.begin].is("-") || t_[r.begin].is("+")) && t_[r.begin + 1].kind == Kind::Number)
            return true;
        if (n != 1)
            return false;
        const Token& t = t_[r.begin];
        return t.kind == Kind::Number || t.kind == Kind::String || t.kind == Kind::Bind || t.isWord("NULL");
    }

    // SUM(...) or COUNT(...): a number or NULL, whatever it sums.
    bool isNumericAggregate(Range r) const
    {
        return r.end - r.begin >= 3 && (t_[r.begin].isWord("SUM") || t_[r.begin].isWord("COUNT"))
               && t_[r.begin + 1].is("(") && match(r.begin + 1) == r.end - 1;
    }

    bool isSimple(Range r) const { return isConstant(r) || isColumn(r) || isNumericAggregate(r); }

    Type typeOf(Range r) const
    {
        if (isNumericAggregate(r))
            return Type::Number;
        if (!isConstant(r))
            return Type::Unknown;
        const Token& t = t_[r.end - 1];
        if (t.kind == Kind::Number)
            return Type::Number;
        if (t.kind == Kind::String)
            return Type::Text;
        return t.isWord("NULL") ? Type::Null : Type::Unknown;
    }

    Tokens copy(Range r) const
    {
        Tokens out(t_.begin() + qsizetype(r.begin), t_.begin() + qsizetype(r.end));
        if (!out.empty())
            out.front().lead = QStringLiteral(" ");
        return out;
    }

    void append(Tokens& out, Range r) const
    {
        const Tokens part = copy(r);
        out.insert(out.end(), part.begin(), part.end());
    }

    // Appends the tokens of pattern, written with a blank between every two; each "$" stands
    // for the tokens of x.
    void put(Tokens& out, const char* pattern, Range x = {}) const
    {
        for (const QString& text : QString::fromLatin1(pattern).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (text == QLatin1String("$")) {
                append(out, x);
                continue;
            }
            const QChar c = text.front();
            const Kind kind = c == QLatin1Char('\'')                                      ? Kind::String
                              : c.isDigit() || (c == QLatin1Char('-') && text.size() > 1) ? Kind::Number
                              : c.isLetter() || c == QLatin1Char('_')                     ? Kind::Identifier
                                                                                          : Kind::Operator;
            out.push_back(makeToken(kind, text, QStringLiteral(" ")));
        }
    }

    // x in the type target, as DECODE converts a result to the first result's type.
    void converted(Tokens& out, Range x, Type type, Type target) const
    {
        if (type == target || type == Type::Null)
            append(out, x);
        else if (target == Type::Number)
            put(out,
                "CASE WHEN typeof ( $ ) IN ( 'integer' , 'real' ) OR $ IS NULL THEN $ ELSE EST04_DECODE_NUMBER ( $ ) "
                "END",
                x);
        else
            put(out, "CASE WHEN typeof ( $ ) IN ( 'text' , 'null' ) THEN $ ELSE TO_CHAR ( $ ) END", x);
    }

    // Result x in the type of the first result r1.
    void result(Tokens& out, Range x, Range r1) const
    {
        const Type first = typeOf(r1);
        const Type type = typeOf(x);
        switch (first) {
        case Type::Null: append(out, x); return;
        case Type::Number:
        case Type::Text: converted(out, x, type, first); return;
        case Type::Unknown: break;
        }
        put(out, "CASE WHEN typeof ( $ ) IN ( 'integer' , 'real' ) THEN", r1);
        converted(out, x, type, Type::Number);
        put(out, "WHEN typeof ( $ ) = 'text' THEN", r1);
        converted(out, x, type, Type::Text);
        put(out, "ELSE $ END", x);
    }

    Tokens decode(const std::vector<Range>& args) const
    {
        if (args.size() < 3 || !isConstant(args[0]))
            return {};
        for (size_t k = 1; k < args.size(); ++k) {
            const bool search = k % 2 == 1 && k + 1 < args.size();
            if (search ? !isConstant(args[k]) : !isSimple(args[k]))
                return {};
        }
        Tokens out;
        put(out, "CASE EST04_DECODE_MATCH ( $", args[0]);
        for (size_t k = 1; k + 1 < args.size(); k += 2)
            put(out, ", $", args[k]);
        put(out, ") WHEN -1 THEN EST04_INVALID_NUMBER ( )");
        for (size_t k = 1; k + 1 < args.size(); k += 2) {
            put(out, "WHEN");
            out.push_back(makeToken(Kind::Number, QString::number((k + 1) / 2), QStringLiteral(" ")));
            put(out, "THEN");
            if (k == 1)
                append(out, args[2]);
            else
                result(out, args[k + 1], args[2]);
        }
        if (args.size() % 2 == 0) {
            put(out, "ELSE");
            result(out, args.back(), args[2]);
        }
        put(out, "END");
        return out;
    }

    Tokens nvl(const std::vector<Range>& args) const
    {
        if (args.size() != 2 || args[0].begin == args[0].end || !(isConstant(args[1]) || isColumn(args[1])))
            return {};
        Tokens out;
        put(out, "IFNULL ( $", args[0]);
        put(out, ", $ )", args[1]);
        return out;
    }

    Tokens& t_;
};

class StatementTranslator {
public:
    StatementTranslator(Tokens tokens, QStringList& binds) : t_(std::move(tokens)), binds_(binds) {}

    // The engine statement; empty when the statement does nothing (PL/SQL NULL).
    QString translate(bool inBlock)
    {
        while (t_.size() > 1 && t_[t_.size() - 2].is(";"))
            t_.erase(t_.end() - 2);
        if (t_.size() == 1)
            return {};
        const Token& first = t_.front();
        if (first.kind == Kind::Identifier) {
            const QString upper = first.text.toUpper();
            if ((upper == QLatin1String("COMMIT") || upper == QLatin1String("ROLLBACK"))
                && (t_.size() == 2 || (t_.size() == 3 && t_[1].isWord("WORK"))))
                return upper;
            if (upper == QLatin1String("NULL") && t_.size() == 2 && inBlock)
                return {};
            if (upper == QLatin1String("SET") && t_.size() > 2 && t_[1].isWord("ROLE"))
                return setRole();
            if (inBlock && !oracle::startsStatement(upper)) {
                // A procedure call: the engine calls the function that stands in for it.
                t_.insert(t_.begin(), makeToken(Kind::Identifier, QStringLiteral("SELECT"), first.lead));
                t_[1].lead = QStringLiteral(" ");
            }
        }
        rewriteTokens();
        NativeRewriter(t_).run();
        return oracle::join(rewriteConcatenation(t_)).trimmed();
    }

private:
    const Token& next(size_t i) const { return t_[std::min(i + 1, t_.size() - 1)]; }

    void rewriteTokens()
    {
        for (size_t i = 0; i + 1 < t_.size(); ++i) {
            Token& t = t_[i];
            switch (t.kind) {
            case Kind::Bind: {
                const QString name = t.text.mid(1).toUpper();
                t.text = QLatin1Char(':') + name;
                addBind(binds_, name);
                break;
            }
            case Kind::String:
                // Oracle has no empty text: '' is NULL.
                if (t.text == QLatin1String("''")) {
                    t.kind = Kind::Identifier;
                    t.text = QStringLiteral("NULL");
                }
                break;
            case Kind::Operator:
                // Oracle divides exactly; the engine would truncate integer by integer.
                if (t.is("/")) {
                    const QString lead = t.lead;
                    t = makeToken(Kind::Operator, QStringLiteral("*"), lead);
                    t_.insert(t_.begin() + qsizetype(i) + 1,
                              {makeToken(Kind::Number, QStringLiteral("1.0"), QStringLiteral(" ")),
                               makeToken(Kind::Operator, QStringLiteral("/"), QStringLiteral(" "))});
                    i += 2;
                }
                break;
            case Kind::Identifier: i = rewriteName(i); break;
            case Kind::Quoted: i = rewriteName(i); break;
            case Kind::Number:
            case Kind::End: break;
            }
        }
    }

    // A dotted name starting at i; returns the index of its last token.
    size_t rewriteName(size_t i)
    {
        if (i > 0 && t_[i - 1].is("."))
            return i;
        std::vector<size_t> parts{i};
        while (parts.back() + 2 < t_.size() && t_[parts.back() + 1].is(".")
               && (t_[parts.back() + 2].kind == Kind::Identifier || t_[parts.back() + 2].kind == Kind::Quoted))
            parts.push_back(parts.back() + 2);

        if (parts.size() >= 2 && t_[i].kind == Kind::Identifier && oracle::isErpSchema(t_[i].text.toUpper())) {
            const QString lead = t_[i].lead;
            t_.erase(t_.begin() + qsizetype(i), t_.begin() + qsizetype(i) + 2);
            t_[i].lead = lead;
            parts.pop_back();
        }

        bool allPlain = true;
        QStringList names;
        for (const size_t p : parts) {
            allPlain = allPlain && t_[p].kind == Kind::Identifier;
            names.append(t_[p].text.toUpper());
        }
        const size_t last = parts.back();
        const bool call = next(last).is("(");
        if (allPlain) {
            const QString dotted = names.join(QLatin1Char('.'));
            for (const Routine& r : kRoutines) {
                if (dotted == QLatin1String(r.oracle)) {
                    const QString lead = t_[i].lead;
                    t_.erase(t_.begin() + qsizetype(i) + 1, t_.begin() + qsizetype(last) + 1);
                    t_[i] = makeToken(Kind::Identifier,
                                      QLatin1String(r.engine) + (call ? QString() : QStringLiteral("()")), lead);
                    return i;
                }
            }
        }
        if (parts.size() == 1 && t_[i].kind == Kind::Identifier) {
            rewriteWord(i, names.front(), call);
            return i;
        }
        // Unquoted names read as upper case, as in Oracle: the engine then reports upper-case
        // column names for unquoted aliases.
        for (const size_t p : parts) {
            if (t_[p].kind == Kind::Identifier)
                t_[p].text = t_[p].text.toUpper();
        }
        return last;
    }

    void rewriteWord(size_t i, const QString& upper, bool call)
    {
        Token& t = t_[i];
        t.text = upper;
        if (call) {
            for (const Routine& r : kRenamedBuiltins) {
                if (upper == QLatin1String(r.oracle))
                    t.text = QLatin1String(r.engine);
            }
            return;
        }
        if (upper == QLatin1String("SYSDATE") || upper == QLatin1String("USER")) {
            t.text = upper + QStringLiteral("()");
        } else if (upper == QLatin1String("MINUS")) {
            t.text = QStringLiteral("EXCEPT");
        } else if (upper == QLatin1String("DELETE")) {
            if (!next(i).isWord("FROM"))
                t.text = QStringLiteral("DELETE FROM");
        } else if (upper == QLatin1String("DUAL") && i > 0
                   && (t_[i - 1].isWord("FROM") || t_[i - 1].isWord("JOIN") || t_[i - 1].is(",")) && !next(i).is(".")) {
            // Oracle's one-row table, whatever the database file holds.
            t.text = QStringLiteral("(SELECT 'X' AS DUMMY)");
            if (oracle::endsTableReference(next(i)))
                t.text += QStringLiteral(" DUAL");
        }
    }

    // SET ROLE name [IDENTIFIED BY password] | SET ROLE NONE.
    QString setRole()
    {
        const auto call = [](const QString& role, const QString& password) {
            return QStringLiteral("SELECT KORVO_SET_ROLE(%1, %2)").arg(role, password);
        };
        const size_t n = t_.size() - 1; // without End
        const Token& role = t_[2];
        if (n == 3 && role.isWord("NONE"))
            return call(QStringLiteral("NULL"), QStringLiteral("NULL"));
        if (role.kind != Kind::Identifier && role.kind != Kind::Quoted)
            return QStringLiteral("SELECT KORVO_SET_ROLE()");
        const QString roleName =
            oracle::sqlLiteral(role.kind == Kind::Quoted ? oracle::unquote(role) : role.text.toUpper());
        if (n == 3)
            return call(roleName, QStringLiteral("NULL"));
        if (n != 6 || !t_[3].isWord("IDENTIFIED") || !t_[4].isWord("BY"))
            return QStringLiteral("SELECT KORVO_SET_ROLE()");
        const Token& pwd = t_[5];
        switch (pwd.kind) {
        case Kind::Identifier:
        case Kind::Number: return call(roleName, oracle::sqlLiteral(pwd.text));
        case Kind::Quoted: return call(roleName, oracle::sqlLiteral(oracle::unquote(pwd)));
        case Kind::String: return call(roleName, pwd.text);
        case Kind::Bind: {
            const QString name = pwd.text.mid(1).toUpper();
            addBind(binds_, name);
            return call(roleName, QLatin1Char(':') + name);
        }
        case Kind::Operator:
        case Kind::End: break;
        }
        return QStringLiteral("SELECT KORVO_SET_ROLE()");
    }

    Tokens t_;
    QStringList& binds_;
};

} // namespace

namespace {

// A text that goes on after its statement (or after the END of its block) holds a second
// statement, which the engine would silently drop; the ERP's database refuses it.
[[noreturn]] void refuseSecondStatement(const QString& oracleSql)
{
    throw DbError(QStringLiteral("ORA-00933: SQL command not properly ended (the text holds more than one statement)"),
                  933, oracleSql);
}

} // namespace

Translation translate(const QString& oracleSql)
{
    Translation result;
    Tokens tokens = oracle::tokenize(oracleSql);
    if (!tokens.front().isWord("BEGIN")) {
        size_t last = tokens.size() - 1; // End
        while (last > 0 && tokens[last - 1].is(";"))
            --last;
        for (size_t k = 0; k < last; ++k)
            if (tokens[k].is(";"))
                refuseSecondStatement(oracleSql);
        const QString s = StatementTranslator(std::move(tokens), result.bindNames).translate(false);
        if (!s.isEmpty())
            result.statements.push_back(s);
        return result;
    }

    // BEGIN statement; ... END; : the statements between, split at the semicolons outside
    // parentheses.
    result.block = true;
    const size_t end = oracle::blockEnd(tokens);
    for (size_t k = end + 1; k + 1 < tokens.size(); ++k)
        if (!tokens[k].is(";"))
            refuseSecondStatement(oracleSql);
    for (Tokens& piece : oracle::blockStatements(tokens, end)) {
        const QString s = StatementTranslator(std::move(piece), result.bindNames).translate(true);
        if (!s.isEmpty())
            result.statements.push_back(s);
    }
    return result;
}

} // namespace db::sqlite
