#include "lookup/text_ordering.h"

#include <algorithm>

#include "lookup/sql_text.h"

namespace lookup {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// 0-based index or -1. Only A to Z are folded so that indexes in the folded text are those of
// the original.
qsizetype findKeyword(const QString& text, QLatin1String keyword, qsizetype from)
{
    return asciiLower(text).indexOf(keyword, from);
}

// The text from `from` up to, not including, `to`; empty when the range is empty.
QString piece(const QString& text, qsizetype from, qsizetype to)
{
    if (from >= to || from >= text.size())
        return {};
    return text.mid(from, to - from);
}

} // namespace

TextOrdering composeTextOrdering(const QStringList& lines, const QString& fieldName)
{
    QString t;
    for (const QString& line : lines)
        t += line + kLineBreak;

    const qsizetype w = findKeyword(t, QLatin1String("where"), 0);
    // An ORDER BY ahead of the first "where" belongs to a sub-query: the ordering to replace is
    // the one after the condition, and cutting at the earlier one would drop the condition.
    const qsizetype o = findKeyword(t, QLatin1String("order by"), std::max<qsizetype>(w, 0));
    // The keyword and the one character after it are skipped.
    const qsizetype afterWhere = w + 6;
    const qsizetype afterOrder = o + 9;
    const qsizetype end = t.size() - kLineBreak.size();

    QString head = t;
    QString condition;
    QString oldOrder;
    if (w >= 0 && o < 0) {
        condition = piece(t, afterWhere, end);
        head = t.left(w);
    } else if (o >= 0 && w < 0) {
        oldOrder = piece(t, afterOrder, end);
        head = t.left(o);
    } else if (w >= 0 && o >= 0) {
        condition = piece(t, afterWhere, o);
        oldOrder = piece(t, afterOrder, end);
        head = t.left(w);
    }

    QString statement = head;
    if (!condition.isEmpty())
        statement += QStringLiteral(" where ") + trimBlanks(condition);

    const QString column = quoteIdentifier(fieldName);
    const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    const QString direction = t.contains(QStringLiteral(" order by ") + column + ascending)
                                  ? QStringLiteral(" DESC /* ORDER DESC */")
                                  : ascending;
    if (oldOrder != column)
        statement += QStringLiteral(" order by ") + column + direction;

    return {QStringList{statement}, lines};
}

TextOrderingRecovery recoverTextOrdering(const TextOrdering& ordering)
{
    return {ordering.original, QStringLiteral("Erro no filtro!")};
}

} // namespace lookup
