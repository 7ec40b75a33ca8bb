#pragma once
// The module file korvo-host loads: where it is found, and whether it is the module.
#include <QString>
#include <QStringList>

namespace korvo_host {

// The module beside the program: the installed one (its folder under the library folder, seen
// from the program's folder), else the build tree's (bin/../lib/libest04.so). When neither exists
// the installed place is answered, so that the load error names where it was looked for.
QString defaultModulePath(const QString& programFolder);

// The host contract's exports (DBSync, Ex_F_RIdadeEstoque, LibExit) that the loaded library lacks.
QStringList missingExports(void* library);
// The error of a library at path that lacks the exports named in missing.
QString withoutExportsMessage(const QString& path, const QStringList& missing);

// Loads the module at path, resolves DBSync, Ex_F_RIdadeEstoque and LibExit, and unloads it
// without calling any of them; throws platform::Error saying what failed.
void checkModule(const QString& path);

} // namespace korvo_host
