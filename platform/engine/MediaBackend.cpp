#include "platform/engine/MediaBackend.h"

#include "platform/engine/ModuleLoader.h"

#ifndef __EMSCRIPTEN__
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
    return Slot().Get(moduleName, "LudoMediaBackend", &LudoMediaBackend,
                      "No window, sound or picture back end");
}

MediaBackend* MediaBackend::IfLoaded() {
    return Slot().IfLoaded();
}

std::string MediaBackend::LoadError() {
    return Slot().LoadError();
}
