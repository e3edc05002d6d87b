#include "platform/engine/media/ImageLibrary.h"

#include <SDL_image.h>

#include <mutex>

#include "platform/engine/Log.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace {

struct Loaded {
    ImageLibrary library;
    bool ok = false;
    std::string error;
};

Loaded LoadLibrary() {
    Loaded loaded;
#ifdef __EMSCRIPTEN__
    // The browser build links SDL_image in.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    loaded.library.loadRw = IMG_Load_RW;
    loaded.ok = true;
#else
    constexpr const char* name = "libSDL2_image-2.0.so.0";
    // Never closed: surfaces it made may be freed until the process ends.
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        loaded.error = why != nullptr ? why : std::string("cannot open ") + name;
        return loaded;
    }
    using Init = int (*)(int flags);
    auto init = reinterpret_cast<Init>(dlsym(handle, "IMG_Init"));
    loaded.library.loadRw =
        reinterpret_cast<decltype(loaded.library.loadRw)>(dlsym(handle, "IMG_Load_RW"));
    if (init == nullptr || loaded.library.loadRw == nullptr) {
        loaded.error = std::string(name) + " lacks the picture loader";
        return loaded;
    }
    // The format loaders start lazily; start them once so that threads never race to do it.
    init(IMG_INIT_PNG | IMG_INIT_JPG);
    loaded.ok = true;
#endif
    return loaded;
}

}  // namespace

const ImageLibrary* ImageLibrary::Get(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] {
        loaded = LoadLibrary();
        if (!loaded.ok) {
            Log::Error("No decoder for pictures other than PNG: " + loaded.error);
        }
    });
    if (!loaded.ok) {
        *error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}
