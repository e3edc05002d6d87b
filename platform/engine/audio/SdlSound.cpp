/*
 * Hands out one static back end on SDL, which callers must not delete; EndThread clears SDL's
 * thread-local storage for the thread that calls it.
 */
#include <SDL.h>

#include "platform/engine/audio/MixerOutput.h"
#include "platform/engine/audio/SoundBackend.h"

namespace {

// The sound back end on the SDL mixer.
class SdlSound : public SoundBackend {
public:
    std::unique_ptr<SoundOutput> OpenSound(int rate, int channels, std::string* error) override {
        return MixerOutput::Open(rate, channels, error);
    }
    void EndThread() override { SDL_TLSCleanup(); }
};

}  // namespace

extern "C" SoundBackend* LudoSoundBackend() {
    static SdlSound sound;
    return &sound;
}
