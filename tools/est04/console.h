#pragma once
// Text to the terminal, UTF-8.
#include <QByteArray>
#include <QString>

namespace est04 {

// Writes the bytes to standard output and flushes them; throws platform::Error naming standard
// output when any of them did not reach it (a full disk, /dev/full, a closed descriptor).
void writeOut(const QByteArray& bytes);
void printOut(const QString& text);
// The line that confirms a finished piece of work (a file written, a database made or upgraded)
// to standard output. Should it not reach it (closed, a full disk), the work is done all the same
// and the run must not end as a failure that did not happen: the line goes to standard error
// with the reason instead, and nothing is thrown.
void printConfirmation(const QString& text);
// Writes "est04: " and the message, with a line break, to standard error.
void printError(const QString& message);

// Keeps the three standard descriptors taken: one the caller closed gets /dev/null, opened
// read-only for standard output so that writes to it still fail, and so that no file the tool
// opens later (a database, a PDF) takes its number and receives the output meant for it.
void holdStandardDescriptors();

} // namespace est04
