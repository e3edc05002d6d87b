#pragma once

#include <SDL.h>

#include <string>

// The process's one SDL_mixer output, open while an engine with a window plays sound. It
// runs at the rate and channel count asked for (the pack's own), so that the pack's clips
// play as they are, with no conversion when they are decoded.
struct Mixer {
    bool open = false;
    int users = 0;
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;

    // Open SDL audio and the mixer; false with the reason.
    bool Open(int rate, int channelCount, std::string* error);
    void Close();
    // Bytes of one sample frame in the mixer's format.
    int BytesPerFrame() const { return SDL_AUDIO_BITSIZE(format) / 8 * channels; }

    // The one mixer.
    static Mixer& Get();
};
