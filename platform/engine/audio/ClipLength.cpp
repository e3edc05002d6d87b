/*
 * Works out how long a recording plays by asking the libraries for its size: Vorbis is tried
 * first, and a file that does not open as that goes to SDL's WAV loader.
 */
#include "platform/engine/audio/ClipLength.h"

#include <SDL.h>

#include <memory>

#include "platform/engine/audio/VorbisFile.h"

std::optional<float> ClipLength::Measure(const std::string& path, std::string* problem) {
    if (std::unique_ptr<VorbisFile> vorbis = VorbisFile::Open(path)) {
        const vorbis_info* info = vorbis->Info();
        const ogg_int64_t frames = vorbis->Frames();
        if (info == nullptr || info->rate <= 0 || frames < 0) {
            *problem = "its Ogg Vorbis stream gives no length";
            return std::nullopt;
        }
        return static_cast<float>(static_cast<double>(frames) / info->rate);
    }
    SDL_AudioSpec spec;
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(path.c_str(), &spec, &samples, &bytes) == nullptr) {
        *problem = "neither Ogg Vorbis nor WAV (" + std::string(SDL_GetError()) + ")";
        return std::nullopt;
    }
    SDL_FreeWAV(samples);
    // Bytes of one sample across all channels; zero is refused below because it becomes a divisor.
    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (frameBytes <= 0 || spec.freq <= 0) {
        *problem = "its WAV header gives no length";
        return std::nullopt;
    }
    // For example, 88,200 bytes of 16-bit mono at 22,050 Hz are 44,100 frames, so 2 s.
    return static_cast<float>(static_cast<double>(bytes) / frameBytes / spec.freq);
}
