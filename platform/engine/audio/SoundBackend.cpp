#include "platform/engine/audio/SoundBackend.h"

#include "platform/engine/ModuleLoader.h"

#ifndef __EMSCRIPTEN__
// Present only where the back end is linked into the program.
extern "C" __attribute__((weak)) SoundBackend* LudoSoundBackend();
#endif

namespace {

ModuleSlot<SoundBackend>& Slot() {
    static ModuleSlot<SoundBackend> slot;
    return slot;
}

}  // namespace

SoundBackend* SoundBackend::Get() {
    return Slot().Get(moduleName, "LudoSoundBackend", &LudoSoundBackend, "No sound back end");
}

std::string SoundBackend::LoadError() {
    return Slot().LoadError();
}
