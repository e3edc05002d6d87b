#pragma once

#include <SDL.h>

#include <string>

// The process's one SDL_mixer output, open while an engine with a window plays sound. It
// runs at the rate and channel count asked for (the pack's own), so that the pack's clips
// play as they are, with no conversion when they are decoded. Its fields belong to the main
// thread; OpenDevice alone may run on another.
struct Mixer {
    // What an opened output runs at.
    struct Spec {
        int frequency = 0;
        int channels = 0;
        Uint16 format = 0;
    };

    bool open = false;
    // A background opening is under way.
    bool opening = false;
    int users = 0;
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;

    // Open SDL audio and the mixer; false with the reason.
    bool Open(int rate, int channelCount, std::string* error);
    // Open SDL audio and the mixer as Open does, on any thread, leaving the fields alone;
    // Adopt then records what it opened.
    static bool OpenDevice(int rate, int channelCount, Spec* spec, std::string* error);
    void Adopt(const Spec& spec);
    void Close();
    // Bytes of one sample frame in the mixer's format.
    int BytesPerFrame() const { return SDL_AUDIO_BITSIZE(format) / 8 * channels; }

    // The one mixer.
    static Mixer& Get();
};
