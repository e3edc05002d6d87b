#include "platform/engine/audio/Mixer.h"

#include <SDL_mixer.h>

#include "platform/engine/SdlSubsystems.h"

namespace {

// Samples a mixing pass covers: about 23 ms at 22,050 Hz.
constexpr int chunkFrames = 512;

void QuitAudio() {
    const std::lock_guard lock(SdlSubsystemLock());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

bool Mixer::Open(int rate, int channelCount, std::string* error) {
    Spec spec;
    if (!OpenDevice(rate, channelCount, &spec, error)) {
        return false;
    }
    Adopt(spec);
    return true;
}

bool Mixer::OpenDevice(int rate, int channelCount, Spec* spec, std::string* error) {
    {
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
        QuitAudio();
        return false;
    }
    Mix_QuerySpec(&spec->frequency, &spec->format, &spec->channels);
    return true;
}

void Mixer::Adopt(const Spec& spec) {
    frequency = spec.frequency;
    format = spec.format;
    channels = spec.channels;
    open = true;
}

void Mixer::Close() {
    Mix_CloseAudio();
    Mix_Quit();
    QuitAudio();
    open = false;
}

Mixer& Mixer::Get() {
    static Mixer mixer;
    return mixer;
}
