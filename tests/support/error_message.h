#pragma once
// The text the tests' exception handlers record: a platform error's message, else what() (the
// module's exceptions carry UTF-8).
#include <exception>

#include <QString>

#include "platform/errors.h"

inline QString errorMessage(const std::exception& e)
{
    const auto* error = dynamic_cast<const platform::Error*>(&e);
    return error ? error->message() : QString::fromUtf8(e.what());
}
