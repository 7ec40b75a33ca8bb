#pragma once
// Looks at the files a command leaves behind without changing them.
#include <QByteArray>
#include <QString>

// The SHA-256 of a file's bytes; empty when it cannot be read.
QByteArray sha256Of(const QString& file);

// The first column of the first row of `sql` on the database file, opened read-only, as text;
// empty when the file or the statement fails.
QString firstValue(const QString& file, const QString& sql);
QString firstValue(const QString& file, const char* sql);
