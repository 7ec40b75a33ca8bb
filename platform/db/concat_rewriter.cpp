/*
 * Walks a token list once and writes a copy in which chains of || become function calls. sequence
 * asks additive to split the expression at the current position into terms. A split that contains
 * || goes to emitChain, and one without it goes to plain. Both reach nested parentheses and CASE
 * through enclosed, which calls sequence again, so inner chains are rewritten too. The functions
 * that look for an end only read the tokens, and they return their own start index when no operand
 * begins there.
 */
#include "platform/db/concat_rewriter.h"

#include <QStringList>

namespace db::sqlite {

namespace {

using oracle::Token;
using oracle::Tokens;
using Kind = Token::Kind;

// Rewrites "a || b || c" into ORA_CONCAT(a, b, c). In Oracle || binds like + and - (left to
// right) and below * and /; its operands here are the terms between those operators.
class ConcatRewriter {
public:
    explicit ConcatRewriter(const Tokens& tokens) : t_(tokens) {}

    // The list must hold at least its End token, because size() - 1 would wrap around on an empty
    // one. That last token stays out of the walk and is copied as it is.
    Tokens run()
    {
        Tokens out;
        sequence(0, t_.size() - 1, out);
        out.push_back(t_.back());
        return out;
    }

private:
    // The term is the half-open range from begin to end in t_. For the five tokens of a || b - c
    // the pieces are {npos, 0, 1}, {1, 2, 3} and {3, 4, 5}.
    struct Piece {
        size_t op; // index of the operator before the term; npos for the first term
        size_t begin;
        size_t end;
    };
    static constexpr size_t npos = size_t(-1);

    // The token that closes the "(" or CASE at open; e when none does before e.
    size_t match(size_t open, size_t e) const { return oracle::closingToken(t_, open, e); }

    // match gives e when nothing closes the group, so the step past the closing token is capped at
    // e to stay inside the range.
    size_t after(size_t closing, size_t e) const { return closing < e ? closing + 1 : e; }

    // Copies the "(" or CASE at open, rewrites what it encloses and copies the token that closes
    // it; returns where copying goes on.
    size_t enclosed(size_t open, size_t e, Tokens& out) const
    {
        const size_t m = match(open, e);
        out.push_back(t_[open]);
        sequence(open + 1, m, out);
        if (m < e)
            out.push_back(t_[m]);
        return after(m, e);
    }

    // Returns the index just past one operand that starts at i. For pkg . f ( x ) || y read from
    // 0, the name loop moves j from 1 to 3 and the call moves it to 6, the index of ||.
    size_t primaryEnd(size_t i, size_t e) const
    {
        if (i >= e)
            return i;
        const Token& t = t_[i];
        switch (t.kind) {
        case Kind::String:
        case Kind::Number:
        case Kind::Bind: return i + 1;
        case Kind::Operator:
            if (t.is("("))
                return after(match(i, e), e);
            if (t.is("-") || t.is("+")) {
                // The recursion accepts stacked signs. A sign with no operand behind it gives back
                // i, so it is not taken for an operand.
                const size_t j = primaryEnd(i + 1, e);
                return j > i + 1 ? j : i;
            }
            return i;
        case Kind::End: return i;
        case Kind::Identifier:
        case Kind::Quoted: break;
        }
        // Quoted names skip both word tests, so a column named "CASE" in double quotes is read as
        // a name.
        if (t.kind == Kind::Identifier) {
            const QString upper = t.text.toUpper();
            if (upper == QLatin1String("CASE"))
                return after(match(i, e), e);
            if (oracle::isClauseWord(upper))
                return i;
        }
        size_t j = i + 1;
        while (j + 1 < e && t_[j].is(".")
               && (t_[j + 1].kind == Kind::Identifier || t_[j + 1].kind == Kind::Quoted || t_[j + 1].is("*")))
            j += 2;
        if (j < e && t_[j].is("(")) {
            j = after(match(j, e), e);
            // The window of an analytic function belongs to its call. Without this step the
            // operand would end before OVER, and a || behind the window would lose its left side.
            if (j + 1 < e && t_[j].isWord("OVER") && t_[j + 1].is("("))
                j = after(match(j + 1, e), e);
        }
        return j;
    }

    // Joins operands over * and / into one term, which is what makes them bind tighter than ||.
    size_t termEnd(size_t i, size_t e) const
    {
        size_t j = primaryEnd(i, e);
        if (j == i)
            return i;
        while (j < e && (t_[j].is("*") || t_[j].is("/"))) {
            const size_t k = primaryEnd(j + 1, e);
            // An operator without an operand after it stays outside the term, and j still points
            // at it.
            if (k == j + 1)
                break;
            j = k;
        }
        return j;
    }

    // Splits at +, - and || alike, since they share one precedence level. a * 2 || b gives the
    // term 0 to 3, then the term 4 to 5 with its operator at 3.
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

    // Tokens that start no operand, such as commas and comparisons, are copied singly, so i grows
    // on each pass and the loop ends.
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
                i = enclosed(i, e, out);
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
            if (t_[i].is("(") || t_[i].isWord("CASE")) {
                i = enclosed(i, e, out);
            } else {
                out.push_back(t_[i]);
                ++i;
            }
        }
    }

    // Folds the pieces from left to right. acc holds the finished left side, while a non-empty
    // args means a call is still being collected. For a || b + c || d, the + closes ORA_CONCAT(a,
    // b) into acc and adds c; the next || makes that sum the first argument, giving
    // ORA_CONCAT(ORA_CONCAT(a, b) + c, d).
    void emitChain(const std::vector<Piece>& pieces, Tokens& out) const
    {
        Tokens acc;
        plain(pieces[0].begin, pieces[0].end, acc);
        std::vector<Tokens> args;
        QStringList separators;
        auto closeConcat = [&]() {
            Tokens call;
            // The blanks or comment before the first operand move to the function name, so they
            // stay ahead of the call instead of landing inside its parentheses.
            QString lead = args[0].front().lead;
            args[0].front().lead.clear();
            call.push_back(oracle::makeToken(Kind::Identifier, QStringLiteral("ORA_CONCAT"), lead));
            call.push_back(oracle::makeToken(Kind::Operator, QStringLiteral("(")));
            for (size_t k = 0; k < args.size(); ++k) {
                // separators has one entry fewer than args: entry k - 1 belongs to the operator
                // between arguments k - 1 and k.
                if (k > 0)
                    call.push_back(
                        oracle::makeToken(Kind::Operator, QStringLiteral(","), separators[qsizetype(k - 1)]));
                call.insert(call.end(), args[k].begin(), args[k].end());
            }
            call.push_back(oracle::makeToken(Kind::Operator, QStringLiteral(")")));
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
                // The whole concatenation so far is the left operand of this + or -, so its call
                // is closed first.
                if (!args.empty())
                    acc = closeConcat();
                acc.push_back(op);
                acc.insert(acc.end(), term.begin(), term.end());
            }
        }
        // A chain that runs to the last piece has met no + or - to close it.
        if (!args.empty())
            acc = closeConcat();
        out.insert(out.end(), acc.begin(), acc.end());
    }

    // Only borrowed, so the caller's list must outlive the rewriter.
    const Tokens& t_;
};

} // namespace

std::vector<Token> rewriteConcatenation(const std::vector<Token>& tokens)
{
    return ConcatRewriter(tokens).run();
}

} // namespace db::sqlite
