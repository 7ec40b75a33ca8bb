#pragma once
// Splits a statement of the ERP's dialect (Oracle SQL and anonymous PL/SQL blocks) into tokens.
// Each token carries the blanks and comments before it, so that joining the tokens gives the
// statement back exactly.
#include <utility>
#include <vector>

#include <QString>

namespace db::oracle {

struct Token {
    enum class Kind {
        Identifier, // a name or keyword, as written
        Quoted,     // "quoted identifier", quotes included
        String,     // 'string literal', quotes included
        Number,
        Bind,     // :name or :1, colon included
        Operator, // punctuation: ( ) , . ; || <= >= <> != ...
        End       // holds only the blanks and comments after the last token
    };
    Kind kind = Kind::End;
    QString lead; // blanks and comments before the token
    QString text;

    bool is(const char* op) const { return kind == Kind::Operator && text == QLatin1String(op); }
    // An unquoted identifier equal to word, regardless of case.
    bool isWord(const char* word) const
    {
        return kind == Kind::Identifier && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
};

using Tokens = std::vector<Token>;

// The tokens of sql; the last one is always of kind End. Unterminated literals and comments run
// to the end of the text (the engine reports them).
std::vector<Token> tokenize(const QString& sql);

// The tokens joined back into text.
QString join(const std::vector<Token>& tokens);

// In the tokens of "BEGIN statement; ... END;": the position of the last END (the End token's
// when there is none).
size_t blockEnd(const std::vector<Token>& tokens);
// The statements between BEGIN (position 0) and position end, split at the semicolons outside
// parentheses; each ends with an End token.
std::vector<std::vector<Token>> blockStatements(const std::vector<Token>& tokens, size_t end);

// The statement with the password of "IDENTIFIED BY password" masked, for error texts and logs.
QString redact(const QString& sql);

// --- reading tokens, for the drivers' translations ---------------------------------------------

Token makeToken(Token::Kind kind, const QString& text, const QString& lead = {});

// The position of the token that closes the one at open (the ")" of a "(", the END of a CASE),
// looking before end; end when there is none.
size_t closingToken(const std::vector<Token>& tokens, size_t open, size_t end);
// The arguments of a call whose "(" is at open and ")" at close: [begin, end) ranges split at the
// commas outside parentheses; none for "()".
std::vector<std::pair<size_t, size_t>> callArguments(const std::vector<Token>& tokens, size_t open, size_t close);

// One of the ERP's schemas (upper case).
bool isErpSchema(const QString& upper);
// A word (upper case) that begins a statement.
bool startsStatement(const QString& upper);
// A word (upper case) that never starts an operand of an expression.
bool isClauseWord(const QString& upper);
// A token that may follow a table name and is not its alias.
bool endsTableReference(const Token& t);

// text as a string literal.
QString sqlLiteral(const QString& text);
// The text of a quoted identifier (or string literal) without its quotes.
QString unquote(const Token& t);

} // namespace db::oracle
