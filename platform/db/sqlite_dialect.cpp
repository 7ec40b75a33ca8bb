#include "platform/db/sqlite_dialect.h"

#include <array>

#include "platform/db/dberror.h"
#include "platform/db/oracle_lexer.h"

namespace db::sqlite {

namespace {

using oracle::Token;
using Kind = Token::Kind;
using Tokens = std::vector<Token>;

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

constexpr std::array<const char*, 4> kSchemas{{"KORVO", "KORVO_FIS", "KORVO_MAT", "KORVO_VEN"}};

// Words that never start an operand of an expression.
bool isClauseWord(const QString& upper)
{
    static const QStringList words = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("AND"),
        QStringLiteral("OR"), QStringLiteral("NOT"), QStringLiteral("AS"), QStringLiteral("ON"),
        QStringLiteral("JOIN"), QStringLiteral("INNER"), QStringLiteral("LEFT"), QStringLiteral("RIGHT"),
        QStringLiteral("OUTER"), QStringLiteral("FULL"), QStringLiteral("CROSS"), QStringLiteral("NATURAL"),
        QStringLiteral("USING"), QStringLiteral("GROUP"), QStringLiteral("ORDER"), QStringLiteral("BY"),
        QStringLiteral("HAVING"), QStringLiteral("UNION"), QStringLiteral("ALL"), QStringLiteral("MINUS"),
        QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"), QStringLiteral("DISTINCT"), QStringLiteral("UNIQUE"),
        QStringLiteral("IS"), QStringLiteral("IN"), QStringLiteral("LIKE"), QStringLiteral("BETWEEN"),
        QStringLiteral("ESCAPE"), QStringLiteral("EXISTS"), QStringLiteral("WHEN"), QStringLiteral("THEN"),
        QStringLiteral("ELSE"), QStringLiteral("END"), QStringLiteral("ASC"), QStringLiteral("DESC"),
        QStringLiteral("INSERT"), QStringLiteral("INTO"), QStringLiteral("VALUES"), QStringLiteral("UPDATE"),
        QStringLiteral("SET"), QStringLiteral("DELETE"), QStringLiteral("NULLS"), QStringLiteral("OVER"),
        QStringLiteral("PARTITION"), QStringLiteral("CONNECT"), QStringLiteral("START"), QStringLiteral("WITH"),
        QStringLiteral("PRIOR"), QStringLiteral("LIMIT"), QStringLiteral("OFFSET"), QStringLiteral("ROWS"),
        QStringLiteral("RANGE"), QStringLiteral("PRECEDING"), QStringLiteral("FOLLOWING"),
        QStringLiteral("UNBOUNDED"), QStringLiteral("COLLATE"), QStringLiteral("GLOB"), QStringLiteral("FOR"),
        QStringLiteral("ANY"), QStringLiteral("SOME"), QStringLiteral("RETURNING"), QStringLiteral("WINDOW"),
    };
    return words.contains(upper);
}

// Words that may follow a table name and are not its alias.
bool endsTableReference(const Token& t)
{
    if (t.kind != Kind::Identifier)
        return true;
    static const QStringList words = {
        QStringLiteral("WHERE"), QStringLiteral("UNION"), QStringLiteral("MINUS"), QStringLiteral("EXCEPT"),
        QStringLiteral("INTERSECT"), QStringLiteral("ORDER"), QStringLiteral("GROUP"), QStringLiteral("HAVING"),
        QStringLiteral("CONNECT"), QStringLiteral("START"), QStringLiteral("JOIN"), QStringLiteral("INNER"),
        QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("FULL"), QStringLiteral("CROSS"),
        QStringLiteral("NATURAL"), QStringLiteral("ON"), QStringLiteral("FOR"), QStringLiteral("LIMIT"),
        QStringLiteral("WINDOW"),
    };
    return words.contains(t.text.toUpper());
}

bool startsStatement(const QString& upper)
{
    static const QStringList words = {
        QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
        QStringLiteral("MERGE"), QStringLiteral("WITH"), QStringLiteral("COMMIT"), QStringLiteral("ROLLBACK"),
        QStringLiteral("SAVEPOINT"), QStringLiteral("SET"), QStringLiteral("NULL"), QStringLiteral("LOCK"),
        QStringLiteral("CREATE"), QStringLiteral("DROP"), QStringLiteral("ALTER"), QStringLiteral("VALUES"),
        QStringLiteral("BEGIN"), QStringLiteral("END"),
    };
    return words.contains(upper);
}

Token makeToken(Kind kind, const QString& text, const QString& lead = {})
{
    Token t;
    t.kind = kind;
    t.lead = lead;
    t.text = text;
    return t;
}

QString sqlLiteral(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// The text of a quoted identifier without its quotes.
QString unquote(const Token& t)
{
    QString s = t.text.mid(1, t.text.size() - 2);
    const QString q = t.text.left(1);
    s.replace(q + q, q);
    return s;
}

void addBind(QStringList& binds, const QString& name)
{
    if (!binds.contains(name))
        binds.append(name);
}

// Rewrites "a || b || c" into ORA_CONCAT(a, b, c). In Oracle || binds like + and - (left to
// right) and below * and /; its operands here are the terms between those operators.
class ConcatRewriter {
public:
    explicit ConcatRewriter(const Tokens& tokens) : t_(tokens) {}

    Tokens run()
    {
        Tokens out;
        sequence(0, t_.size() - 1, out);
        out.push_back(t_.back());
        return out;
    }

private:
    struct Piece {
        size_t op; // index of the operator before the term; npos for the first term
        size_t begin;
        size_t end;
    };
    static constexpr size_t npos = size_t(-1);

    size_t match(size_t open, size_t e) const
    {
        int depth = 0;
        for (size_t i = open; i < e; ++i) {
            if (t_[i].is("("))
                ++depth;
            else if (t_[i].is(")") && --depth == 0)
                return i;
        }
        return e;
    }

    size_t caseEnd(size_t i, size_t e) const
    {
        int depth = 0;
        for (size_t k = i; k < e; ++k) {
            if (t_[k].isWord("CASE"))
                ++depth;
            else if (t_[k].isWord("END") && --depth == 0)
                return k;
        }
        return e;
    }

    size_t after(size_t closing, size_t e) const { return closing < e ? closing + 1 : e; }

    size_t primaryEnd(size_t i, size_t e) const
    {
        if (i >= e)
            return i;
        const Token& t = t_[i];
        switch (t.kind) {
        case Kind::String:
        case Kind::Number:
        case Kind::Bind:
            return i + 1;
        case Kind::Operator:
            if (t.is("("))
                return after(match(i, e), e);
            if (t.is("-") || t.is("+")) {
                const size_t j = primaryEnd(i + 1, e);
                return j > i + 1 ? j : i;
            }
            return i;
        case Kind::End:
            return i;
        case Kind::Identifier:
        case Kind::Quoted:
            break;
        }
        if (t.kind == Kind::Identifier) {
            const QString upper = t.text.toUpper();
            if (upper == QLatin1String("CASE"))
                return after(caseEnd(i, e), e);
            if (isClauseWord(upper))
                return i;
        }
        size_t j = i + 1;
        while (j + 1 < e && t_[j].is(".")
               && (t_[j + 1].kind == Kind::Identifier || t_[j + 1].kind == Kind::Quoted || t_[j + 1].is("*")))
            j += 2;
        if (j < e && t_[j].is("(")) {
            j = after(match(j, e), e);
            if (j + 1 < e && t_[j].isWord("OVER") && t_[j + 1].is("("))
                j = after(match(j + 1, e), e);
        }
        return j;
    }

    size_t termEnd(size_t i, size_t e) const
    {
        size_t j = primaryEnd(i, e);
        if (j == i)
            return i;
        while (j < e && (t_[j].is("*") || t_[j].is("/"))) {
            const size_t k = primaryEnd(j + 1, e);
            if (k == j + 1)
                break;
            j = k;
        }
        return j;
    }

    size_t additive(size_t i, size_t e, std::vector<Piece>& pieces) const
    {
        size_t j = termEnd(i, e);
        if (j == i)
            return i;
        pieces.push_back({npos, i, j});
        while (j < e && (t_[j].is("+") || t_[j].is("-") || t_[j].is("||"))) {
            const size_t k = termEnd(j + 1, e);
            if (k == j + 1)
                break;
            pieces.push_back({j, j + 1, k});
            j = k;
        }
        return j;
    }

    void sequence(size_t b, size_t e, Tokens& out) const
    {
        size_t i = b;
        while (i < e) {
            std::vector<Piece> pieces;
            const size_t j = additive(i, e, pieces);
            if (j > i) {
                bool chain = false;
                for (const Piece& p : pieces)
                    chain = chain || (p.op != npos && t_[p.op].is("||"));
                if (chain)
                    emitChain(pieces, out);
                else
                    plain(i, j, out);
                i = j;
            } else if (t_[i].is("(")) {
                const size_t m = match(i, e);
                out.push_back(t_[i]);
                sequence(i + 1, m, out);
                if (m < e)
                    out.push_back(t_[m]);
                i = after(m, e);
            } else {
                out.push_back(t_[i]);
                ++i;
            }
        }
    }

    // Copies tokens, rewriting inside parentheses and CASE ... END.
    void plain(size_t b, size_t e, Tokens& out) const
    {
        size_t i = b;
        while (i < e) {
            if (t_[i].is("(")) {
                const size_t m = match(i, e);
                out.push_back(t_[i]);
                sequence(i + 1, m, out);
                if (m < e)
                    out.push_back(t_[m]);
                i = after(m, e);
            } else if (t_[i].isWord("CASE")) {
                const size_t m = caseEnd(i, e);
                out.push_back(t_[i]);
                sequence(i + 1, m, out);
                if (m < e)
                    out.push_back(t_[m]);
                i = after(m, e);
            } else {
                out.push_back(t_[i]);
                ++i;
            }
        }
    }

    void emitChain(const std::vector<Piece>& pieces, Tokens& out) const
    {
        Tokens acc;
        plain(pieces[0].begin, pieces[0].end, acc);
        std::vector<Tokens> args;
        QStringList separators;
        auto closeConcat = [&]() {
            Tokens call;
            QString lead = args[0].front().lead;
            args[0].front().lead.clear();
            call.push_back(makeToken(Kind::Identifier, QStringLiteral("ORA_CONCAT"), lead));
            call.push_back(makeToken(Kind::Operator, QStringLiteral("(")));
            for (size_t k = 0; k < args.size(); ++k) {
                if (k > 0)
                    call.push_back(makeToken(Kind::Operator, QStringLiteral(","), separators[qsizetype(k - 1)]));
                call.insert(call.end(), args[k].begin(), args[k].end());
            }
            call.push_back(makeToken(Kind::Operator, QStringLiteral(")")));
            args.clear();
            separators.clear();
            return call;
        };
        for (size_t p = 1; p < pieces.size(); ++p) {
            const Token& op = t_[pieces[p].op];
            Tokens term;
            plain(pieces[p].begin, pieces[p].end, term);
            if (op.is("||")) {
                if (args.empty())
                    args.push_back(std::move(acc));
                args.push_back(std::move(term));
                // Keep a comment that stood before the operator; drop plain blanks.
                separators.append(op.lead.trimmed().isEmpty() ? QString() : op.lead);
                acc.clear();
            } else {
                if (!args.empty())
                    acc = closeConcat();
                acc.push_back(op);
                acc.insert(acc.end(), term.begin(), term.end());
            }
        }
        if (!args.empty())
            acc = closeConcat();
        out.insert(out.end(), acc.begin(), acc.end());
    }

    const Tokens& t_;
};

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
            std::vector<Range> args = split(i + 2, close);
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
                if (t.is(")") || t.is(",") || before.is("(") || (t.is("(") && before.kind == Kind::Identifier && !before.isWord("IN")))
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

    size_t match(size_t open) const
    {
        int depth = 0;
        for (size_t k = open; k + 1 < t_.size(); ++k) {
            if (t_[k].is("("))
                ++depth;
            else if (t_[k].is(")") && --depth == 0)
                return k;
        }
        return t_.size();
    }

    std::vector<Range> split(size_t b, size_t e) const
    {
        std::vector<Range> args;
        int depth = 0;
        size_t start = b;
        for (size_t k = b; k < e; ++k) {
            if (t_[k].is("("))
                ++depth;
            else if (t_[k].is(")"))
                --depth;
            else if (t_[k].is(",") && depth == 0) {
                args.push_back({start, k});
                start = k + 1;
            }
        }
        args.push_back({start, e});
        return args;
    }

    static bool isPlainName(const Token& t)
    {
        if (t.kind != Kind::Identifier || t.text.isEmpty() || !(t.text.at(0).isLetter() || t.text.at(0) == QLatin1Char('_')))
            return false;
        for (const QChar c : t.text) {
            if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#')))
                return false;
        }
        return !isClauseWord(t.text.toUpper()) && !t.isWord("NULL") && !t.isWord("CASE");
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

    static void add(Tokens& out, Kind kind, const char* text)
    {
        out.push_back(makeToken(kind, QString::fromLatin1(text), QStringLiteral(" ")));
    }
    static void word(Tokens& out, const char* text) { add(out, Kind::Identifier, text); }
    static void op(Tokens& out, const char* text) { add(out, Kind::Operator, text); }
    void append(Tokens& out, Range r) const
    {
        const Tokens part = copy(r);
        out.insert(out.end(), part.begin(), part.end());
    }

    // typeof(x) IN (a, b)
    void typeIn(Tokens& out, Range x, const char* a, const char* b) const
    {
        word(out, "typeof");
        op(out, "(");
        append(out, x);
        op(out, ")");
        word(out, "IN");
        op(out, "(");
        add(out, Kind::String, a);
        op(out, ",");
        add(out, Kind::String, b);
        op(out, ")");
    }

    // x as a number, as DECODE converts a result to the first result's type.
    void asNumber(Tokens& out, Range x, Type type) const
    {
        if (type == Type::Number || type == Type::Null) {
            append(out, x);
            return;
        }
        word(out, "CASE");
        word(out, "WHEN");
        typeIn(out, x, "'integer'", "'real'");
        word(out, "OR");
        append(out, x);
        word(out, "IS");
        word(out, "NULL");
        word(out, "THEN");
        append(out, x);
        word(out, "ELSE");
        word(out, "EST04_DECODE_NUMBER");
        op(out, "(");
        append(out, x);
        op(out, ")");
        word(out, "END");
    }

    // x as text, as DECODE converts a result to the first result's type.
    void asText(Tokens& out, Range x, Type type) const
    {
        if (type == Type::Text || type == Type::Null) {
            append(out, x);
            return;
        }
        word(out, "CASE");
        word(out, "WHEN");
        typeIn(out, x, "'text'", "'null'");
        word(out, "THEN");
        append(out, x);
        word(out, "ELSE");
        word(out, "TO_CHAR");
        op(out, "(");
        append(out, x);
        op(out, ")");
        word(out, "END");
    }

    // Result x in the type of the first result r1.
    void result(Tokens& out, Range x, Range r1) const
    {
        const Type first = typeOf(r1);
        const Type type = typeOf(x);
        switch (first) {
        case Type::Null:
            append(out, x);
            return;
        case Type::Number:
            asNumber(out, x, type);
            return;
        case Type::Text:
            asText(out, x, type);
            return;
        case Type::Unknown:
            break;
        }
        word(out, "CASE");
        word(out, "WHEN");
        typeIn(out, r1, "'integer'", "'real'");
        word(out, "THEN");
        asNumber(out, x, type);
        word(out, "WHEN");
        word(out, "typeof");
        op(out, "(");
        append(out, r1);
        op(out, ")");
        op(out, "=");
        add(out, Kind::String, "'text'");
        word(out, "THEN");
        asText(out, x, type);
        word(out, "ELSE");
        append(out, x);
        word(out, "END");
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
        word(out, "CASE");
        word(out, "EST04_DECODE_MATCH");
        op(out, "(");
        append(out, args[0]);
        for (size_t k = 1; k + 1 < args.size(); k += 2) {
            op(out, ",");
            append(out, args[k]);
        }
        op(out, ")");
        word(out, "WHEN");
        add(out, Kind::Number, "-1");
        word(out, "THEN");
        word(out, "EST04_INVALID_NUMBER");
        op(out, "(");
        op(out, ")");
        for (size_t k = 1; k + 1 < args.size(); k += 2) {
            word(out, "WHEN");
            out.push_back(makeToken(Kind::Number, QString::number((k + 1) / 2), QStringLiteral(" ")));
            word(out, "THEN");
            if (k == 1)
                append(out, args[2]);
            else
                result(out, args[k + 1], args[2]);
        }
        if (args.size() % 2 == 0) {
            word(out, "ELSE");
            result(out, args.back(), args[2]);
        }
        word(out, "END");
        return out;
    }

    Tokens nvl(const std::vector<Range>& args) const
    {
        if (args.size() != 2 || args[0].begin == args[0].end || !(isConstant(args[1]) || isColumn(args[1])))
            return {};
        Tokens out;
        word(out, "IFNULL");
        op(out, "(");
        append(out, args[0]);
        op(out, ",");
        append(out, args[1]);
        op(out, ")");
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
            if (inBlock && !startsStatement(upper)) {
                // A procedure call: the engine calls the function that stands in for it.
                t_.insert(t_.begin(), makeToken(Kind::Identifier, QStringLiteral("SELECT"), first.lead));
                t_[1].lead = QStringLiteral(" ");
            }
        }
        rewriteTokens();
        NativeRewriter(t_).run();
        return oracle::join(ConcatRewriter(t_).run()).trimmed();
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
            case Kind::Identifier:
                i = rewriteName(i);
                break;
            case Kind::Quoted:
                i = rewriteName(i);
                break;
            case Kind::Number:
            case Kind::End:
                break;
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

        if (parts.size() >= 2 && t_[i].kind == Kind::Identifier) {
            const QString schema = t_[i].text.toUpper();
            for (const char* s : kSchemas) {
                if (schema == QLatin1String(s)) {
                    const QString lead = t_[i].lead;
                    t_.erase(t_.begin() + qsizetype(i), t_.begin() + qsizetype(i) + 2);
                    t_[i].lead = lead;
                    parts.pop_back();
                    break;
                }
            }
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
                    t_[i] = makeToken(Kind::Identifier, QLatin1String(r.engine) + (call ? QString() : QStringLiteral("()")), lead);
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
                   && (t_[i - 1].isWord("FROM") || t_[i - 1].isWord("JOIN") || t_[i - 1].is(","))
                   && !next(i).is(".")) {
            // Oracle's one-row table, whatever the database file holds.
            t.text = QStringLiteral("(SELECT 'X' AS DUMMY)");
            if (endsTableReference(next(i)))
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
        const QString roleName = sqlLiteral(role.kind == Kind::Quoted ? unquote(role) : role.text.toUpper());
        if (n == 3)
            return call(roleName, QStringLiteral("NULL"));
        if (n != 6 || !t_[3].isWord("IDENTIFIED") || !t_[4].isWord("BY"))
            return QStringLiteral("SELECT KORVO_SET_ROLE()");
        const Token& pwd = t_[5];
        switch (pwd.kind) {
        case Kind::Identifier:
        case Kind::Number:
            return call(roleName, sqlLiteral(pwd.text));
        case Kind::Quoted:
            return call(roleName, sqlLiteral(unquote(pwd)));
        case Kind::String:
            return call(roleName, pwd.text);
        case Kind::Bind: {
            const QString name = pwd.text.mid(1).toUpper();
            addBind(binds_, name);
            return call(roleName, QLatin1Char(':') + name);
        }
        case Kind::Operator:
        case Kind::End:
            break;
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
