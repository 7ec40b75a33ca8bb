#pragma once
// A connection handle of a database engine's C library, held either by its owner (released with
// it) or borrowed from whoever opened it, such as a host that passes its connection (never
// released here).
#include <memory>

#include <QString>

#include "platform/db/db_error.h"

namespace db {

template <typename T, auto Release>
struct HandleRelease {
    bool owns = true;
    void operator()(T* handle) const noexcept
    {
        if (owns)
            Release(handle);
    }
};

template <typename T, auto Release>
using NativeHandle = std::unique_ptr<T, HandleRelease<T, Release>>;

// A handle this side opened and releases.
template <typename Handle>
Handle ownedHandle(typename Handle::pointer handle)
{
    return Handle(handle, typename Handle::deleter_type{true});
}

// A handle someone else opened and keeps owning; DbError when it is empty.
template <typename Handle>
Handle borrowedHandle(void* nativeHandle)
{
    if (!nativeHandle)
        throw DbError(QStringLiteral("The connection handle is empty"));
    return Handle(static_cast<typename Handle::pointer>(nativeHandle), typename Handle::deleter_type{false});
}

} // namespace db
