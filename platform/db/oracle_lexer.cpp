/*
 * Cuts SQL text into tokens in one left-to-right pass and offers helpers that find their way
 * around the result by position. A token's lead and text are exact slices of the source, so code
 * can replace one token and join the rest back unchanged, which is how the password masking works.
 * The helpers take indexes into a token vector, so these hold only until that vector is changed.
 * Of the word tests at the end, those given a string expect it in upper case, while the one given
 * a token converts it itself.
 */
#include "platform/db/oracle_lexer.h"

#include <QStringList>

namespace db::oracle {

namespace {

bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

// Also used for bind names, which is why :1 is accepted although no identifier may start with a
// digit.
bool isIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

std::vector<Token> tokenize(const QString& sql)
{
    std::vector<Token> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Past the end this gives a null character, which matches none of the characters tested, so
    // looking one or two places ahead needs no bounds check.
    auto at = [&](qsizetype k) { return k < n ? sql.at(k) : QChar(); };
    while (true) {
        // Blanks and comments go with the token that follows them.
        const qsizetype leadStart = i;
        while (i < n) {
            if (sql.at(i).isSpace()) {
                ++i;
            } else if (at(i) == QLatin1Char('-') && at(i + 1) == QLatin1Char('-')) {
                // Stops on the newline itself, which the next round takes as a blank.
                while (i < n && sql.at(i) != QLatin1Char('\n'))
                    ++i;
            } else if (at(i) == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
                const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
                i = end < 0 ? n : end + 2;
            } else {
                break;
            }
        }
        Token t;
        t.lead = sql.mid(leadStart, i - leadStart);
        // Reached for an empty text too, so the result holds at least the End token; blockEnd
        // depends on that.
        if (i >= n) {
            tokens.push_back(std::move(t));
            return tokens;
        }
        const qsizetype start = i;
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote stands for one quote inside.
            t.kind = c == QLatin1Char('\'') ? Token::Kind::String : Token::Kind::Quoted;
            ++i;
            // The text keeps its quotes and doubled quotes as written: for 'it''s' the pair at 3
            // and 4 is skipped, the quote at 6 ends the literal, and the token is 7 characters
            // long. unquote undoes the doubling.
            while (i < n) {
                if (sql.at(i) == c) {
                    if (at(i + 1) == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
        } else if (c == QLatin1Char(':') && isIdentifierPart(at(i + 1))) {
            // A colon with no name character after it does not come here but goes to the
            // operators, which keeps := whole.
            t.kind = Token::Kind::Bind;
            ++i;
            while (i < n && isIdentifierPart(sql.at(i)))
                ++i;
        } else if (isDigit(c) || (c == QLatin1Char('.') && isDigit(at(i + 1)))) {
            t.kind = Token::Kind::Number;
            while (i < n && isDigit(sql.at(i)))
                ++i;
            // In "1..10" the first point is followed by another, so the number ends at 1 and ".."
            // becomes an operator. ".5" passes the digit loop above without moving and is read
            // here.
            if (at(i) == QLatin1Char('.') && at(i + 1) != QLatin1Char('.')) {
                ++i;
                while (i < n && isDigit(sql.at(i)))
                    ++i;
            }
            // An E belongs to the number only when a digit follows, directly or after a sign. In
            // "1ELSE" the number is 1 and ELSE becomes a word of its own.
            if ((at(i) == QLatin1Char('e') || at(i) == QLatin1Char('E'))
                && (isDigit(at(i + 1))
                    || ((at(i + 1) == QLatin1Char('+') || at(i + 1) == QLatin1Char('-')) && isDigit(at(i + 2))))) {
                i += 2;
                while (i < n && isDigit(sql.at(i)))
                    ++i;
            }
        } else if (isIdentifierStart(c)) {
            t.kind = Token::Kind::Identifier;
            while (i < n && isIdentifierPart(sql.at(i)))
                ++i;
        } else {
            t.kind = Token::Kind::Operator;
            static const char* const twoChar[] = {"||", "<=", ">=", "<>", "!=", "^=", "~=", ":=", "=>", ".."};
            const QString pair = sql.mid(i, 2);
            // An unknown character becomes a one-character operator, so the loop moves forward on
            // any input.
            i += 1;
            for (const char* op : twoChar) {
                if (pair == QLatin1String(op)) {
                    i += 1;
                    break;
                }
            }
        }
        t.text = sql.mid(start, i - start);
        tokens.push_back(std::move(t));
    }
}

QString join(const std::vector<Token>& tokens)
{
    QString out;
    for (const Token& t : tokens)
        out += t.lead + t.text;
    return out;
}

size_t blockEnd(const std::vector<Token>& tokens)
{
    // Searching from the back passes over the END of a CASE inside the block. The vector must not
    // be empty, since size() - 1 would wrap around.
    for (size_t k = tokens.size() - 1; k > 0; --k)
        if (tokens[k].isWord("END"))
            return k;
    return tokens.size() - 1;
}

std::vector<std::vector<Token>> blockStatements(const std::vector<Token>& tokens, size_t end)
{
    std::vector<std::vector<Token>> statements;
    std::vector<Token> piece;
    int depth = 0;
    auto flush = [&] {
        // The semicolon is not copied, nor are the blanks and comments in its lead; the fresh End
        // token takes its place. Two semicolons in a row therefore give a statement holding only
        // an End token.
        piece.push_back(Token{});
        statements.push_back(std::move(piece));
        piece.clear();
    };
    for (size_t k = 1; k < end; ++k) {
        const Token& t = tokens[k];
        if (t.is("("))
            ++depth;
        else if (t.is(")"))
            --depth;
        if (t.is(";") && depth <= 0) {
            flush();
            // A stray ")" may have taken the depth below zero; starting again from zero keeps it
            // from upsetting the next statement.
            depth = 0;
        } else {
            piece.push_back(t);
        }
    }
    // Keeps a last statement that has no semicolon before end. A comment there adds no statement,
    // because it sits in the lead of the END token.
    if (!piece.empty())
        flush();
    return statements;
}

QString redact(const QString& sql)
{
    // Every statement is redacted for its error messages; most hold no password at all, and
    // reading them into tokens costs a large statement more than running it on a small table.
    if (!sql.contains(QLatin1String("IDENTIFIED"), Qt::CaseInsensitive))
        return sql;
    std::vector<Token> tokens = tokenize(sql);
    for (size_t k = 0; k + 2 < tokens.size(); ++k) {
        // Comments between the words are in the leads and do not hinder the match. A bind stays
        // readable because it shows only a name, and an End token is left alone so that no mask is
        // added to an unfinished statement.
        if (tokens[k].isWord("IDENTIFIED") && tokens[k + 1].isWord("BY") && tokens[k + 2].kind != Token::Kind::End
            && tokens[k + 2].kind != Token::Kind::Bind)
            tokens[k + 2].text = QStringLiteral("********");
    }
    return join(tokens);
}

Token makeToken(Token::Kind kind, const QString& text, const QString& lead)
{
    Token t;
    t.kind = kind;
    t.lead = lead;
    t.text = text;
    return t;
}

// The token at open must be "(" or CASE, as it selects which pair is counted; the other pair is
// ignored. It is counted itself, so for a CASE nested in a CASE the depth runs 1, 2, 1, 0 and the
// outer END is returned.
size_t closingToken(const std::vector<Token>& tokens, size_t open, size_t end)
{
    const bool parenthesis = tokens[open].is("(");
    int depth = 0;
    for (size_t i = open; i < end; ++i) {
        const Token& t = tokens[i];
        if (parenthesis ? t.is("(") : t.isWord("CASE"))
            ++depth;
        else if ((parenthesis ? t.is(")") : t.isWord("END")) && --depth == 0)
            return i;
    }
    return end;
}

// For "f(a, g(b, c))", with f at 0, open is 1 and close is 10: the comma at 3 splits, the one at 7
// lies at depth 1 and does not, giving [2, 3) and [4, 10).
std::vector<std::pair<size_t, size_t>> callArguments(const std::vector<Token>& tokens, size_t open, size_t close)
{
    std::vector<std::pair<size_t, size_t>> args;
    int depth = 0;
    size_t start = open + 1;
    for (size_t i = open + 1; i < close; ++i) {
        if (tokens[i].is("("))
            ++depth;
        else if (tokens[i].is(")"))
            --depth;
        else if (tokens[i].is(",") && depth == 0) {
            args.emplace_back(start, i);
            start = i + 1;
        }
    }
    // After a comma the last range is added even when empty, so "(a,)" yields two arguments while
    // "()" yields none.
    if (start < close || !args.empty())
        args.emplace_back(start, close);
    return args;
}

bool isErpSchema(const QString& upper)
{
    for (const char* s : {"KORVO", "KORVO_FIS", "KORVO_MAT", "KORVO_VEN"})
        if (upper == QLatin1String(s))
            return true;
    return false;
}

// SET, VALUES, NULL and END also occur inside statements, so a match means a start only where one
// can be expected.
bool startsStatement(const QString& upper)
{
    static const QStringList words = {
        QStringLiteral("SELECT"),    QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
        QStringLiteral("MERGE"),     QStringLiteral("WITH"),   QStringLiteral("COMMIT"), QStringLiteral("ROLLBACK"),
        QStringLiteral("SAVEPOINT"), QStringLiteral("SET"),    QStringLiteral("NULL"),   QStringLiteral("LOCK"),
        QStringLiteral("CREATE"),    QStringLiteral("DROP"),   QStringLiteral("ALTER"),  QStringLiteral("VALUES"),
        QStringLiteral("BEGIN"),     QStringLiteral("END"),
    };
    return words.contains(upper);
}

// CASE and NULL are left out because they do begin an operand; adding them would change the answer
// for valid expressions.
bool isClauseWord(const QString& upper)
{
    static const QStringList words = {
        QStringLiteral("SELECT"),    QStringLiteral("FROM"),      QStringLiteral("WHERE"),
        QStringLiteral("AND"),       QStringLiteral("OR"),        QStringLiteral("NOT"),
        QStringLiteral("AS"),        QStringLiteral("ON"),        QStringLiteral("JOIN"),
        QStringLiteral("INNER"),     QStringLiteral("LEFT"),      QStringLiteral("RIGHT"),
        QStringLiteral("OUTER"),     QStringLiteral("FULL"),      QStringLiteral("CROSS"),
        QStringLiteral("NATURAL"),   QStringLiteral("USING"),     QStringLiteral("GROUP"),
        QStringLiteral("ORDER"),     QStringLiteral("BY"),        QStringLiteral("HAVING"),
        QStringLiteral("UNION"),     QStringLiteral("ALL"),       QStringLiteral("MINUS"),
        QStringLiteral("EXCEPT"),    QStringLiteral("INTERSECT"), QStringLiteral("DISTINCT"),
        QStringLiteral("UNIQUE"),    QStringLiteral("IS"),        QStringLiteral("IN"),
        QStringLiteral("LIKE"),      QStringLiteral("BETWEEN"),   QStringLiteral("ESCAPE"),
        QStringLiteral("EXISTS"),    QStringLiteral("WHEN"),      QStringLiteral("THEN"),
        QStringLiteral("ELSE"),      QStringLiteral("END"),       QStringLiteral("ASC"),
        QStringLiteral("DESC"),      QStringLiteral("INSERT"),    QStringLiteral("INTO"),
        QStringLiteral("VALUES"),    QStringLiteral("UPDATE"),    QStringLiteral("SET"),
        QStringLiteral("DELETE"),    QStringLiteral("NULLS"),     QStringLiteral("OVER"),
        QStringLiteral("PARTITION"), QStringLiteral("CONNECT"),   QStringLiteral("START"),
        QStringLiteral("WITH"),      QStringLiteral("PRIOR"),     QStringLiteral("LIMIT"),
        QStringLiteral("OFFSET"),    QStringLiteral("ROWS"),      QStringLiteral("RANGE"),
        QStringLiteral("PRECEDING"), QStringLiteral("FOLLOWING"), QStringLiteral("UNBOUNDED"),
        QStringLiteral("COLLATE"),   QStringLiteral("GLOB"),      QStringLiteral("FOR"),
        QStringLiteral("ANY"),       QStringLiteral("SOME"),      QStringLiteral("RETURNING"),
        QStringLiteral("WINDOW"),
    };
    return words.contains(upper);
}

// Tokens such as a comma, a ")" or the End token finish the reference at once; only unquoted words
// need the list.
bool endsTableReference(const Token& t)
{
    if (t.kind != Token::Kind::Identifier)
        return true;
    static const QStringList words = {
        QStringLiteral("WHERE"),     QStringLiteral("UNION"), QStringLiteral("MINUS"), QStringLiteral("EXCEPT"),
        QStringLiteral("INTERSECT"), QStringLiteral("ORDER"), QStringLiteral("GROUP"), QStringLiteral("HAVING"),
        QStringLiteral("CONNECT"),   QStringLiteral("START"), QStringLiteral("JOIN"),  QStringLiteral("INNER"),
        QStringLiteral("LEFT"),      QStringLiteral("RIGHT"), QStringLiteral("FULL"),  QStringLiteral("CROSS"),
        QStringLiteral("NATURAL"),   QStringLiteral("ON"),    QStringLiteral("FOR"),   QStringLiteral("LIMIT"),
        QStringLiteral("WINDOW"),
    };
    return words.contains(t.text.toUpper());
}

QString sqlLiteral(const QString& text)
{
    QString s = text;
    // Doubling comes before the outer quotes are added, or those would be doubled too: it's
    // becomes 'it''s'.
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// Drops the first and last characters without looking at them, so the token must be a closed
// Quoted or String one.
QString unquote(const Token& t)
{
    QString s = t.text.mid(1, t.text.size() - 2);
    const QString q = t.text.left(1);
    // Only the token's own kind of quote is halved: "a""b" gives a"b, while a double quote inside
    // a string literal stays as it is.
    s.replace(q + q, q);
    return s;
}

} // namespace db::oracle
