#include "platform/engine/audio/Mixer.h"

#include <SDL_mixer.h>

#include <mutex>

#include "platform/engine/SdlSubsystems.h"

namespace {

// Samples a mixing pass covers: about 46 ms at 22,050 Hz. Half as many passes as 512 would
// make, each of which wakes the sound thread; a sound is still heard within two frames.
constexpr int chunkFrames = 1024;

}  // namespace

bool Mixer::Open(int rate, int channelCount, std::string* error) {
    {
        // The sound may open on a thread of its own while the main thread starts or stops video.
        const std::lock_guard lock(SdlSubsystemLock());
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            *error = SDL_GetError();
            return false;
        }
    }
    Mix_Init(MIX_INIT_OGG);
    // No change allowed: SDL converts to what the device wants, in its own audio thread,
    // and every clip of the pack is mixed as it was recorded.
    if (Mix_OpenAudioDevice(rate, MIX_DEFAULT_FORMAT, channelCount, chunkFrames, nullptr, 0) != 0) {
        *error = Mix_GetError();
        Mix_Quit();
        const std::lock_guard lock(SdlSubsystemLock());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_QuerySpec(&frequency, &format, &channels);
    open = true;
    return true;
}

void Mixer::Close() {
    Mix_CloseAudio();
    Mix_Quit();
    const std::lock_guard lock(SdlSubsystemLock());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
}

Mixer& Mixer::Get() {
    static Mixer mixer;
    return mixer;
}
