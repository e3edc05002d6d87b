/*
 * Finds libpng while the program runs instead of linking to it, and hands out its picture-reading
 * functions as one table. The first Get loads it for the whole process; later calls return the
 * same table or the same error, with no second attempt.
 */
#include "platform/engine/PngLibrary.h"

// Desktop only: the browser build decodes every picture with its back end.
#ifndef __EMSCRIPTEN__

#include <mutex>

#include "platform/engine/Log.h"

#include <dlfcn.h>

namespace {

struct Loaded {
    PngLibrary library;
    bool ok = false;
    std::string error;
};

Loaded Load() {
    Loaded loaded;
    constexpr const char* name = "libpng16.so.16";
    // Never closed: it serves every picture until the process ends.
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        loaded.error = why != nullptr ? why : std::string("cannot open ") + name;
        return loaded;
    }
    PngLibrary& png = loaded.library;
    // Casting to the field's own type keeps the cast in step with its declaration.
    png.beginRead = reinterpret_cast<decltype(png.beginRead)>(
        dlsym(handle, "png_image_begin_read_from_memory"));
    png.finishRead =
        reinterpret_cast<decltype(png.finishRead)>(dlsym(handle, "png_image_finish_read"));
    png.free = reinterpret_cast<decltype(png.free)>(dlsym(handle, "png_image_free"));
    // A partly filled table is refused, so a caller given one need not test each pointer.
    if (png.beginRead == nullptr || png.finishRead == nullptr || png.free == nullptr) {
        loaded.error = std::string(name) + " lacks the picture reader";
        return loaded;
    }
    loaded.ok = true;
    return loaded;
}

}  // namespace

const PngLibrary* PngLibrary::Get(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    // Threads that arrive during the load wait here; afterwards the result is only read, so it
    // needs no lock.
    std::call_once(once, [] {
        loaded = Load();
        if (!loaded.ok) {
            Log::Error("No PNG decoder of its own; the back end decodes PNG: " + loaded.error);
        }
    });
    if (!loaded.ok) {
        if (error != nullptr) {
            *error = loaded.error;
        }
        return nullptr;
    }
    // Points into the static result, so the caller must not free it.
    return &loaded.library;
}

#endif
