/*
 * Turns what the user chose in a search into SQL text, or into a bound parameter for the
 * word-search dialog. For the marker-based dialogs, whereLine joins the column expression and the
 * predicate, and applySearch puts that line between the markers. reportSearchStatement wraps the
 * caller's statement anew, applies the search and then adds the active-flag condition. The case
 * option is applied to both column and word, so the two sides of the comparison agree.
 */
#include "lookup/search.h"

#include "lookup/markers.h"
#include "lookup/sql_text.h"

namespace lookup {

namespace {

const QString kOperators[] = {QStringLiteral("="), QStringLiteral("<"),  QStringLiteral("<="),
                              QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};

// The operators follow the three word modes, so both lists have nine entries and differ only in
// the order of the first three. Position 1 is therefore "Contendo" in one list and "Iniciado" in
// the other.
QStringList withOperators(QStringList modes)
{
    for (const QString& op : kOperators)
        modes << op;
    return modes;
}

QString like(const QString& pattern)
{
    return QStringLiteral("LIKE ") + quoteLiteral(pattern) + QLatin1Char(' ');
}

} // namespace

QStringList searchModesPesquisa2()
{
    return withOperators({QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado")});
}

QStringList searchModesPesquisa5()
{
    return withOperators({QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo")});
}

QString Predicado(const QString& operador, const QString& valor)
{
    // Trimmed before the percent signs are added, otherwise typed blanks would become part of the
    // pattern: " ana " with "Contendo" gives %ana%, not % ana %.
    const QString value = trimBlanks(valor);
    const QString percent = QStringLiteral("%");
    if (operador == QLatin1String("Contendo"))
        return like(percent + value + percent);
    if (operador == QLatin1String("Iniciado"))
        return like(value + percent);
    if (operador == QLatin1String("Finalizado"))
        return like(percent + value);
    // Any mode other than the three words is written into the statement as the operator, so it
    // must be one of the entries in kOperators.
    return operador + QLatin1Char(' ') + quoteLiteral(value) + QLatin1Char(' ');
}

QString searchColumnExpression(const QString& column, CaseOption option)
{
    switch (option) {
    case CaseOption::Maiusculas: return QStringLiteral("Upper(") + quoteIdentifier(column) + QLatin1Char(')');
    case CaseOption::Minusculas: return QStringLiteral("Lower(") + quoteIdentifier(column) + QLatin1Char(')');
    case CaseOption::Identico: break;
    }
    return quoteIdentifier(column);
}

QString searchValue(const QString& word, CaseOption option)
{
    switch (option) {
    case CaseOption::Maiusculas: return asciiUpper(word);
    case CaseOption::Minusculas: return asciiLower(word);
    case CaseOption::Identico: break;
    }
    return word;
}

QString whereLine(const SearchRequest& search)
{
    return QStringLiteral("WHERE ") + searchColumnExpression(search.column, search.caseOption) + QLatin1Char(' ')
           + Predicado(search.mode, searchValue(search.word, search.caseOption));
}

QStringList applySearch(QStringList lines, const SearchRequest& search)
{
    const int w = markerPosition(lines, whereMarker());
    const int o = markerPosition(lines, orderByMarker());
    if (o > w)
        lines.remove(w, o - w);
    lines.insert(w, whereMarker());
    lines.insert(w + 1, whereLine(search));
    return lines;
}

QString missingActiveStateMessage()
{
    return QString::fromUtf8("Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
}

std::optional<QString> activeConditionLine(const ActiveFlagFilter& filter)
{
    if (filter.column.isEmpty())
        return std::nullopt;
    // An empty line is still a value: both states are wanted and no condition is needed, unlike
    // nullopt, which means there is no line to add.
    if (filter.ativos && filter.inativos)
        return QString();
    if (filter.ativos)
        return QStringLiteral(" AND ") + filter.column + QStringLiteral(" = 1 ");
    if (filter.inativos)
        return QStringLiteral(" AND ") + filter.column + QStringLiteral(" = 0 ");
    return std::nullopt;
}

std::optional<QStringList> reportSearchStatement(const QString& sql, const SearchRequest& search,
                                                 const ActiveFlagFilter& filter)
{
    // Tested first because activeConditionLine also returns nullopt for hidden boxes, where the
    // search must still run.
    if (!filter.column.isEmpty() && !filter.ativos && !filter.inativos)
        return std::nullopt;
    QStringList lines = applySearch(wrapReportStatement(sql), search);
    // The fresh wrapping has no ORDER BY line, only its marker comment, so the appended AND still
    // continues the WHERE clause.
    if (const auto condition = activeConditionLine(filter))
        lines << *condition;
    return lines;
}

bool isSingleRowResult(const std::function<bool(int row)>& rowExists)
{
    // The short circuit keeps row 1 from being asked about when row 0 does not exist.
    return rowExists(0) && !rowExists(1);
}

QString wordSearchParameterName()
{
    return QStringLiteral("WordSearch");
}

BoundParameter wordSearchParameter(const QString& word, WordSearchMode mode)
{
    // The word is upper-cased to match the Upper(...) in wordSearchCondition; " ana " with
    // Conteudo becomes %ANA%.
    const QString w = trimBlanks(asciiUpper(word));
    const QString percent = QStringLiteral("%");
    QString pattern;
    switch (mode) {
    case WordSearchMode::Conteudo: pattern = percent + w + percent; break;
    case WordSearchMode::IniciadoPor: pattern = w + percent; break;
    case WordSearchMode::FinalizadoPor: pattern = percent + w; break;
    }
    return {wordSearchParameterName(), pattern};
}

BoundCondition wordSearchCondition(const QString& column, const QString& word, WordSearchMode mode)
{
    return {QStringLiteral("Upper(") + quoteIdentifier(column) + QStringLiteral(") LIKE :") + wordSearchParameterName(),
            wordSearchParameter(word, mode)};
}

} // namespace lookup
