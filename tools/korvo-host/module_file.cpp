/*
 * Picks the module's path from the program's folder and proves a module usable by loading it,
 * looking up its required exports and unloading it again.
 */
#include "tools/korvo-host/module_file.h"

#include <dlfcn.h>

#include <memory>

#include <QDir>
#include <QFileInfo>

#include "platform/file_name.h"
#include "platform/errors.h"

namespace korvo_host {

namespace {

struct Unload {
    void operator()(void* library) const { dlclose(library); }
};

} // namespace

QString defaultModulePath(const QString& programFolder)
{
    const QDir folder(programFolder);
    // An absolute EST04_INSTALLED_MODULE replaces the folder; cleanPath folds ".." textually, so
    // /opt/k/bin with ../lib/libest04.so gives /opt/k/lib/libest04.so.
    const QString installed = QDir::cleanPath(folder.filePath(QStringLiteral(EST04_INSTALLED_MODULE)));
    const QString built = QDir::cleanPath(folder.filePath(QStringLiteral("../lib/libest04.so")));
    if (!QFileInfo::exists(installed) && QFileInfo::exists(built))
        return built;
    return installed;
}

void checkModule(const QString& path)
{
    // RTLD_NOW makes unresolved functions fail here instead of at a later call. The library's own
    // initialisers still run. unique_ptr skips Unload for a null handle, so dlclose gets only
    // loaded libraries, also when the throw below unwinds.
    const std::unique_ptr<void, Unload> library(dlopen(platform::fileNameBytes(path).constData(), RTLD_NOW | RTLD_LOCAL));
    if (!library)
        throw platform::Error(
            QStringLiteral("Não foi possível carregar o módulo: %1").arg(QString::fromLocal8Bit(dlerror())));
    const QStringList missing = missingExports(library.get());
    if (!missing.isEmpty())
        throw platform::Error(withoutExportsMessage(path, missing));
}

QStringList missingExports(void* library)
{
    QStringList missing;
    for (const char* name : {"DBSync", "Ex_F_RIdadeEstoque", "LibExit"})
        if (!dlsym(library, name))
            missing.append(QLatin1String(name));
    return missing;
}

QString withoutExportsMessage(const QString& path, const QStringList& missing)
{
    return QStringLiteral("O módulo %1 não exporta %2.").arg(path, missing.join(QStringLiteral(", ")));
}

} // namespace korvo_host
