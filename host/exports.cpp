// The three entry points of the host contract, and the module's start-up and shutdown at load
// and unload. Nothing else leaves the library.
#include "host/include/est04/plugin.h"
#include "host/module.h"

#define EST04_EXPORT extern "C" __attribute__((visibility("default")))

EST04_EXPORT void DBSync(void*, const Est04ConnectionHandle* handle, void*)
{
    est04::Module::current().dbSync(handle);
}

EST04_EXPORT void Ex_F_RIdadeEstoque(void*, unsigned char modal)
{
    est04::Module::current().openReport(modal != 0);
}

EST04_EXPORT void LibExit(void)
{
    est04::Module::current().libExit();
}

__attribute__((constructor)) static void est04Load()
{
    est04::Module::startUp();
}

__attribute__((destructor)) static void est04Unload()
{
    est04::Module::shutDown();
}
