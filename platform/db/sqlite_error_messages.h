#pragma once
// The ERP's messages for the errors of the embedded engine: what mensagem_erro answers when the
// database's own message table does not know the error.
#include <span>

#include <QString>

namespace db {

// One error the module knows: a text that identifies it in the raw message and the message the
// user reads. A message with "%1" takes the value the raw text quotes (a typed value, never a
// name of the database). The first entry whose text occurs in the raw message wins, so the more
// particular texts come first. Both engines answer with these: the embedded one here, the server
// from a table its objects are made with.
struct KnownEngineError {
    const char* needle;
    const char* message;
};
std::span<const KnownEngineError> knownEngineErrors();

} // namespace db

namespace db::sqlite {

// The Portuguese message for a raw error text of the engine or of the database layer (constraint
// violations, invalid numbers and dates, a locked, read-only, full, incomplete or unreadable
// database); an empty text when the error is not one of them.
QString engineErrorMessage(const QString& rawText);
// The same, or `otherwise` when the error is none of them.
QString engineErrorMessage(const QString& rawText, const QString& otherwise);

} // namespace db::sqlite
