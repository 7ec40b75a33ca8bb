#pragma once
// Statements held as text lines with two comment lines that mark the replaceable filter and
// ordering sections. The lookup dialogs wrap the caller's statement between these markers and
// then rewrite only the sections they own; the consultation windows order their grids the same way.
#include <QString>
#include <QStringList>

namespace lookup {

QString whereMarker();   // "/* Clausula WHERE */"
QString orderByMarker(); // "/* Clausula ORDER BY */"

// The index of the last line that holds the marker text anywhere in it; 0 when none does.
int markerPosition(const QStringList& lines, const QString& marker);

// The wrapped statement of the single-choice and word-search dialogs: "SELECT * FROM (", the
// caller's statement as one entry, ")", the two markers; with an order field also the line
// ORDER BY and that column, trimmed, as a quoted identifier.
QStringList wrapStatement(const QString& sql, const QString& orderField = {});

// The wrapped statement of the multi-choice dialog, whose rows are read as T.
QStringList wrapReportStatement(const QString& sql);

// Title click of the marker-based lookup dialogs: drops every line from the ORDER BY marker on
// and appends the marker and ORDER BY with the column (always ascending). The filter stays.
QStringList applyMarkerOrdering(QStringList lines, const QString& fieldName);

// Title click of the consultation windows: as above, except that an ORDER BY marker on the first
// line counts as none, and without an ORDER BY marker nothing is dropped and the WHERE marker is
// appended before the ordering section.
QStringList applyConsultOrdering(QStringList lines, const QString& fieldName);

// "ORDER BY " and the column as a quoted identifier.
QString orderByLine(const QString& fieldName);

} // namespace lookup
