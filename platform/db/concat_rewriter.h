#pragma once
// The embedded engine's stand-in for Oracle's || operator.
#include <vector>

#include "platform/db/oracle_lexer.h"

namespace db::sqlite {

// The tokens of a statement (ending with the End token) with every "a || b || c" rewritten into
// ORA_CONCAT(a, b, c), which reads NULL as empty text and writes numbers as Oracle does. In
// Oracle || binds like + and - (left to right) and below * and /; its operands are the terms
// between those operators.
std::vector<oracle::Token> rewriteConcatenation(const std::vector<oracle::Token>& tokens);

} // namespace db::sqlite
