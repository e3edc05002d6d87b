/*
 * Holds one sound file in up to three playable forms, each made on first request and then kept: a
 * decoded chunk, a stream with its own decoder, or the mixer's music. A flag for each form records
 * that it was tried, so a failure is neither retried nor logged again. The chunk comes from the
 * samples decoded ahead if they are ready, otherwise from the file on the calling thread.
 */
#include "platform/engine/audio/MixerClip.h"

#include <SDL_mixer.h>

#include <optional>

#include "platform/engine/Log.h"
#include "platform/engine/audio/Mixer.h"

MixerClip::MixerClip(std::string path, std::string name, float length)
    : path(std::move(path)), name(std::move(name)), length(length) {}

MixerClip::~MixerClip() {
    Free();
}

Mix_Chunk* MixerClip::Chunk() const {
    Decode();
    return chunk;
}

MusicStream* MixerClip::Stream() const {
    const Mixer& mixer = Mixer::Get();
    if (!streamOpened && mixer.open) {
        // Set only once the mixer is open, since the stream needs its rate, channels and format;
        // an earlier call leaves the attempt for later.
        streamOpened = true;
        stream = MusicStream::Open(path, mixer.frequency, mixer.channels, mixer.format);
    }
    return stream.get();
}

_Mix_Music* MixerClip::Music() const {
    if (!musicOpened && Mixer::Get().open) {
        musicOpened = true;
        music = Mix_LoadMUS(path.c_str());
        if (music == nullptr) {
            Log::Error("Sound " + path + " cannot stream: " + Mix_GetError());
        }
    }
    return music;
}

void MixerClip::Free() {
    {
        // A decode still to come is not wanted any more.
        const std::lock_guard lock(ahead->mutex);
        ahead->abandoned = true;
    }
    // The chunk goes before the samples, as it may point into them.
    if (chunk != nullptr) {
        Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
    if (music != nullptr) {
        Mix_FreeMusic(music);
        music = nullptr;
    }
    stream.reset();
    samples.clear();
    // Marking each form as tried makes later requests return null instead of loading again.
    decoded = true;
    musicOpened = true;
    streamOpened = true;
}

void MixerClip::Decode() const {
    if (decoded) {
        return;
    }
    const Mixer& mixer = Mixer::Get();
    {
        const std::lock_guard lock(ahead->mutex);
        if (ahead->ready && !ahead->bytes.empty() && mixer.open) {
            // Decoded ahead: the chunk points into samples the clip keeps.
            decoded = true;
            // Moved first, so that the chunk gets the address of the buffer the clip now owns.
            samples = std::move(ahead->bytes);
            chunk = Mix_QuickLoad_RAW(samples.data(), static_cast<Uint32>(samples.size()));
            return;
        }
        // Not there yet (or not decodable that way): decoded here, and the decoder skips it.
        ahead->abandoned = true;
    }
    decoded = true;
    if (!mixer.open) {
        return;
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        Log::Error("Sound " + path + " cannot be opened: " + SDL_GetError());
        return;
    }
    // The 1 makes SDL_mixer close the file, also when loading fails.
    chunk = Mix_LoadWAV_RW(file, 1);
    if (chunk == nullptr) {
        Log::Error("Sound " + path + " cannot be loaded: " + Mix_GetError());
        return;
    }
}
