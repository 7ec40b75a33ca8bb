/*
 * Builds and rewrites statements kept as lists of lines, with two SQL comment lines as bookmarks.
 * The wrap functions put the bookmarks after the caller's statement; the ordering functions find
 * them again by their text, cut from there and append a new ordering section.
 */
#include "lookup/markers.h"

#include "lookup/sql_text.h"

namespace lookup {

QString whereMarker()
{
    return QStringLiteral("/* Clausula WHERE */");
}

QString orderByMarker()
{
    return QStringLiteral("/* Clausula ORDER BY */");
}

int markerPosition(const QStringList& lines, const QString& marker)
{
    // Searching from the end finds the wrapper's own marker even if the caller's statement
    // contains the same text.
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines.at(i).contains(marker))
            return int(i);
    return 0;
}

QStringList wrapStatement(const QString& sql, const QString& orderField)
{
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), whereMarker(), orderByMarker()};
    if (!orderField.isEmpty())
        lines << orderByLine(trimBlanks(orderField));
    return lines;
}

QStringList wrapReportStatement(const QString& sql)
{
    return {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "), whereMarker(), orderByMarker()};
}

QStringList applyMarkerOrdering(QStringList lines, const QString& fieldName)
{
    lines.erase(lines.begin() + markerPosition(lines, orderByMarker()), lines.end());
    lines << orderByMarker() << orderByLine(fieldName);
    return lines;
}

QStringList applyConsultOrdering(QStringList lines, const QString& fieldName)
{
    const int o = markerPosition(lines, orderByMarker());
    if (o > 0)
        lines.erase(lines.begin() + o, lines.end());
    else
        lines << whereMarker();
    lines << orderByMarker() << orderByLine(fieldName);
    return lines;
}

QString orderByLine(const QString& fieldName)
{
    return QStringLiteral("ORDER BY ") + quoteIdentifier(fieldName);
}

} // namespace lookup
