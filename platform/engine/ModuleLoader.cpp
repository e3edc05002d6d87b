/*
 * Opens a shared library and looks up one entry by name, giving nullptr and a reason on failure.
 */
#include "platform/engine/ModuleLoader.h"

#include "platform/engine/ProgramFolder.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <unistd.h>
#endif

void* OpenModuleEntry(const std::string& moduleName, const char* entryName, std::string* error) {
#ifdef __EMSCRIPTEN__
    (void)entryName;
    *error = "no modules in this build: " + moduleName;
    return nullptr;
#else
    // Beside the executable in a build, in the install's own library folder when installed.
    std::string path = ProgramFolder() + moduleName;
#ifdef LUDO_MODULES_FROM_PROGRAM
    // The second folder is tried only if no file exists beside the executable; a file that is
    // there but fails to load is reported as an error.
    if (::access(path.c_str(), F_OK) != 0) {
        path = ProgramFolder() + LUDO_MODULES_FROM_PROGRAM + "/" + moduleName;
    }
#endif
    // RTLD_NOW makes unresolved functions fail here, not at their first call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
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
