#pragma once
// Why a file holds less than a library wrote to it, when the library does not tell (it does not
// check every write, or keeps the system's error to itself).
#include <QString>

namespace platform {

// The system's refusal of a further write at the end of `file` (a full disk, a limit on file
// sizes), in the system's words, found by trying one and taken back; empty when the write is
// taken or the file cannot be opened. Only for a file that is being made and is thrown away.
QString writeRefusal(const QString& file);

} // namespace platform
