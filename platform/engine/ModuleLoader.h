#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "platform/engine/Log.h"

// Opens a module beside the executable (or in an install's library folder) and finds its entry
// function; nullptr with the reason. Modules are never closed: their threads, textures and sounds
// may live until the process ends.
void* OpenModuleEntry(const std::string& moduleName, const char* entryName, std::string* error);

// A back end that is either linked into the program or a module loaded on first use.
template <class Backend>
class ModuleSlot {
public:
    // What makes the back end: the program's own (may be absent) or the module's entry.
    using Entry = Backend* (*)();

    // The back end, loaded on the first call (any thread); nullptr when it cannot be, with one
    // line "missing: reason" in the log for the process.
    Backend* Get(const char* moduleName, const char* entryName, Entry linked, const char* missing) {
        std::call_once(once, [&] {
            Backend* found = nullptr;
            if (linked != nullptr) {
                found = linked();
            } else if (void* entry = OpenModuleEntry(moduleName, entryName, &error)) {
                found = reinterpret_cast<Entry>(entry)();
            }
            if (found == nullptr) {
                Log::Error(std::string(missing) + ": " + error);
            }
            backend = found;
        });
        return backend;
    }
    // The back end if it is loaded already, else nullptr; never loads it.
    Backend* IfLoaded() const { return backend; }
    // Why Get gave nullptr; empty while it has not failed.
    std::string LoadError() const {
        // Written once inside the call_once; only read after Get returned nullptr.
        return backend == nullptr ? error : std::string();
    }

private:
    std::once_flag once;
    std::atomic<Backend*> backend = nullptr;
    std::string error;
};
