#include "platform/engine/MediaBackend.h"

#include "platform/engine/ModuleLoader.h"

#ifndef __EMSCRIPTEN__
#include "platform/engine/PngLibrary.h"

// Present only where the back end is linked into the program.
extern "C" __attribute__((weak)) MediaBackend* LudoMediaBackend();
#endif

namespace {

ModuleSlot<MediaBackend>& Slot() {
    static ModuleSlot<MediaBackend> slot;
    return slot;
}

}  // namespace

MediaBackend* MediaBackend::Get() {
    // libpng first, which the back end needs too: the loader is busy while a module loads, and
    // the pictures decoding meanwhile need it.
#ifndef __EMSCRIPTEN__
    PngLibrary::Get(nullptr);
#endif
    return Slot().Get(moduleName, "LudoMediaBackend", &LudoMediaBackend,
                      "No window, sound or picture back end");
}

MediaBackend* MediaBackend::IfLoaded() {
    return Slot().IfLoaded();
}

std::string MediaBackend::LoadError() {
    return Slot().LoadError();
}
