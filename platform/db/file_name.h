#pragma once
// File names as the bytes the user gave, for the data-access layer; they live in the platform's
// root library (platform/file_name.h), which every layer shares.
#include "platform/file_name.h"

namespace db {

using platform::fileExists;
using platform::fileNameBytes;
using platform::fileNameFromBytes;
using platform::folderNotEntered;

} // namespace db
