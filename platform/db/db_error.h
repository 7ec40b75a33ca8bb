#pragma once
#include <QString>

#include "platform/errors.h"

namespace db {

// A database error: the engine's message text unchanged, its code and the statement that failed.
class DbError : public platform::Error {
public:
    explicit DbError(const QString& message, int code = 0, const QString& statement = {})
        : platform::Error(message), code_(code), statement_(statement)
    {}
    int code() const noexcept { return code_; }
    const QString& statement() const noexcept { return statement_; }

private:
    int code_;
    QString statement_;
};

} // namespace db
