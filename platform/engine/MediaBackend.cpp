#include "platform/engine/MediaBackend.h"

#include <atomic>
#include <mutex>

#include "platform/engine/Log.h"
#include "platform/engine/ProgramFolder.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

// Present only where the back end is linked into the program.
extern "C" __attribute__((weak)) MediaBackend* LudoMediaBackend();
#endif

namespace {

struct LoadState {
    std::once_flag once;
    std::atomic<MediaBackend*> backend = nullptr;
    std::string error;
};

LoadState& State() {
    static LoadState state;
    return state;
}

MediaBackend* Load(std::string* error) {
#ifdef __EMSCRIPTEN__
    (void)error;
    return LudoMediaBackend();
#else
    if (LudoMediaBackend != nullptr) {
        return LudoMediaBackend();
    }
    const std::string path = ProgramFolder() + MediaBackend::moduleName;
    // Never closed: its threads, textures and sounds may live until the process ends.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* why = dlerror();
        *error = why != nullptr ? why : "cannot open " + path;
        return nullptr;
    }
    using Entry = MediaBackend* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(module, "LudoMediaBackend"));
    if (entry == nullptr) {
        *error = path + " has no back end";
        return nullptr;
    }
    return entry();
#endif
}

}  // namespace

MediaBackend* MediaBackend::Get() {
    LoadState& state = State();
    std::call_once(state.once, [&state] {
        MediaBackend* loaded = Load(&state.error);
        if (loaded == nullptr) {
            Log::Error("No window, sound or picture back end: " + state.error);
        }
        state.backend = loaded;
    });
    return state.backend;
}

MediaBackend* MediaBackend::IfLoaded() {
    return State().backend;
}

std::string MediaBackend::LoadError() {
    // Written once inside the call_once; only read after Get returned nullptr.
    MediaBackend* loaded = State().backend;
    return loaded == nullptr ? State().error : std::string();
}
