#pragma once
// The search of the lookup dialogs: a column, a search mode, a case option and the word the user
// typed become the filter section of the wrapped statement. The word only ever reaches the
// statement as one character literal, the column only as one quoted identifier.
#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

namespace lookup {

// The option buttons RadioMaiuscula, RadioMinuscula and RadioIdentico.
enum class CaseOption { Maiusculas, Minusculas, Identico };

// Entries of the search mode list, in the order each dialog shows them.
QStringList searchModesPesquisa2();
QStringList searchModesPesquisa5(); // also the multi-choice dialog

// The predicate that follows the column expression: LIKE with a pattern for "Contendo",
// "Iniciado" and "Finalizado", otherwise the operator itself, then the trimmed value as a
// literal and one blank. Percent signs and underscores the user types keep their LIKE meaning.
QString Predicado(const QString& operador, const QString& valor);

struct SearchRequest {
    QString column; // the column selector's text
    QString mode;   // the search mode selector's text
    QString word;   // the search box's text as typed
    CaseOption caseOption = CaseOption::Maiusculas;
};

// Upper("column"), Lower("column") or "column", by the case option alone.
QString searchColumnExpression(const QString& column, CaseOption option);
// The word with a to z upper-cased, A to Z lower-cased, or as typed.
QString searchValue(const QString& word, CaseOption option);
// "WHERE ", the column expression, one blank and the predicate.
QString whereLine(const SearchRequest& search);

// Replaces the filter section (the WHERE marker up to the ORDER BY marker) by the WHERE marker
// and the new WHERE line; the ordering section stays.
QStringList applySearch(QStringList lines, const SearchRequest& search);

// The active-flag filter of the multi-choice dialog. An empty column means the dialog shows no
// active/inactive boxes.
struct ActiveFlagFilter {
    QString column;
    bool ativos = true;
    bool inativos = false;
};

// Shown when the boxes are shown and both are cleared; no search runs then.
QString missingActiveStateMessage();

// The line appended after the ordering section: " AND column = 1 " for active rows only,
// " AND column = 0 " for inactive rows only, an empty line for both; nothing when the boxes are
// hidden or both are cleared.
std::optional<QString> activeConditionLine(const ActiveFlagFilter& filter);

// The whole statement of a search in the multi-choice dialog, which starts every search from the
// caller's statement afresh; nothing when both active boxes are cleared (the dialog then shows
// missingActiveStateMessage()).
std::optional<QStringList> reportSearchStatement(const QString& sql, const SearchRequest& search,
                                                 const ActiveFlagFilter& filter);

// Whether a search result holds exactly one row, the case in which the dialog accepts it at once.
// rowExists(i) tells whether row i (0-based) exists; it is asked about row 0 and then row 1 at
// most, so that no more than two rows are ever read, whatever the size of the result.
bool isSingleRowResult(const std::function<bool(int row)>& rowExists);

// The word-search dialog filters with a statement parameter, so the word never enters the text.
enum class WordSearchMode { Conteudo, IniciadoPor, FinalizadoPor };

struct BoundParameter {
    QString name;  // without the colon
    QString value; // bound as text
};

struct BoundCondition {
    QString text; // refers to the parameter as :name
    BoundParameter parameter;
};

QString wordSearchParameterName(); // "WordSearch"

// The WordSearch pattern: the word with a to z upper-cased and trimmed, with percent signs for
// the mode ("%W%", "W%" or "%W").
BoundParameter wordSearchParameter(const QString& word, WordSearchMode mode);

// For a caller writing the word-search dialog's statement: Upper("column") LIKE :WordSearch and
// the pattern to bind.
BoundCondition wordSearchCondition(const QString& column, const QString& word, WordSearchMode mode);

} // namespace lookup
