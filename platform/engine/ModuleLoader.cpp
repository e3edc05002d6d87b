/*
 * Turns a module name and an entry name into an address through the system's dynamic loader, or
 * into nullptr with the reason.
 */
#include "platform/engine/ModuleLoader.h"

#include "platform/engine/ProgramFolder.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

void* OpenModuleEntry(const std::string& moduleName, const char* entryName, std::string* error) {
#ifdef __EMSCRIPTEN__
    (void)entryName;
    *error = "no modules in this build: " + moduleName;
    return nullptr;
#else
    const std::string path = ProgramFolder() + moduleName;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        // dlerror may give null, from which a string cannot be built, so a text of our own stands
        // in.
        const char* why = dlerror();
        *error = why != nullptr ? why : "cannot open " + path;
        return nullptr;
    }
    void* entry = dlsym(module, entryName);
    if (entry == nullptr) {
        *error = path + " has no back end";
    }
    return entry;
#endif
}
