#pragma once
// The ERP's messages for the errors of the embedded engine: what mensagem_erro answers when the
// database's own message table does not know the error.
#include <QString>

namespace db::sqlite {

// The Portuguese message for a raw error text of the engine or of the database layer (constraint
// violations, invalid numbers and dates, a locked, read-only, full, incomplete or unreadable
// database); an empty text when the error is not one of them.
QString engineErrorMessage(const QString& rawText);
// The same, or `otherwise` when the error is none of them.
QString engineErrorMessage(const QString& rawText, const QString& otherwise);

} // namespace db::sqlite
