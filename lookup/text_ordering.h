#pragma once
// Ordering a query's statement by a clicked column title without marker lines: the statement is
// cut at its first "where" and first "order by", and a new ORDER BY with a direction comment is
// written at the end. Clicking the same column again flips the direction; clicking the column
// the statement already orders by (without direction) removes that ordering.
//
// The caller sets the new lines (keeping the query's parameters), closes and opens the query, and
// when the database refuses the statement shows the recovery message, puts the recovery lines
// back and opens again.
#include <QString>
#include <QStringList>

namespace lookup {

struct TextOrdering {
    QStringList lines;    // the new statement, one entry
    QStringList original; // the statement as it was
};

struct TextOrderingRecovery {
    QStringList lines; // the statement to put back
    QString message;   // "Erro no filtro!"
};

TextOrdering composeTextOrdering(const QStringList& lines, const QString& fieldName);

TextOrderingRecovery recoverTextOrdering(const TextOrdering& ordering);

} // namespace lookup
