#pragma once
// File names as the bytes the user gave. A file name on this system is any byte string; the
// toolkit's own conversion turns bytes that are not UTF-8 into replacement characters, which
// then name another file (or none). These two functions carry such bytes through a QString
// unchanged: a byte that is not part of valid UTF-8 becomes the lone surrogate U+DC80..U+DCFF,
// and turns back into the same byte on the way out.
#include <QByteArray>
#include <QString>

namespace platform {

// The bytes of a file name (from the command line or the system) as text.
QString fileNameFromBytes(const QByteArray& bytes);
// The bytes to hand to the file system for a file name made by fileNameFromBytes (or typed).
QByteArray fileNameBytes(const QString& name);

// Whether the file exists (without following a final symbolic link when link is true).
bool fileExists(const QString& name, bool link = false);

// The first folder on the way to the file that this user may not enter, when that is why the
// file cannot be reached; empty otherwise (the file is there, missing, or unreachable for
// another reason). A relative name's folders are read from the current one.
QString folderNotEntered(const QString& name);

} // namespace platform
