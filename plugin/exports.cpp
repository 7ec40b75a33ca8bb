// The three entry points of the host contract, and the module's start-up and shutdown. Nothing
// else leaves the library.
//
// The start-up belongs to the load, but a function run by the loader may run before the
// library's own static initialisation is complete (their order depends on the link), so the
// module starts at the first entry point the host calls (DBSync, always first), before any of
// its work. Nothing of the module is visible to the host in between.
#include "plugin/include/est04/plugin.h"
#include "plugin/module.h"

#define EST04_EXPORT extern "C" __attribute__((visibility("default")))

EST04_EXPORT void DBSync(void*, const Est04ConnectionHandle* handle, void*)
{
    plugin::Module::startUp();
    plugin::Module::current().dbSync(handle);
}

EST04_EXPORT void Ex_F_RIdadeEstoque(void*, unsigned char modal)
{
    plugin::Module::startUp();
    plugin::Module::current().openReport(modal != 0);
}

EST04_EXPORT void LibExit(void)
{
    plugin::Module::current().libExit();
}

__attribute__((destructor)) static void est04Unload()
{
    plugin::Module::shutDown();
}
