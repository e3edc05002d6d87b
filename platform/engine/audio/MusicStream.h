#pragma once

#include <SDL.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio/ClipDecoder.h"
#include "platform/engine/audio/VorbisFile.h"

// A looping piece of music fed to the mixer as its music. It decodes from the file as it
// plays until the whole loop, decoded ahead on the clip decoder's thread, is handed to it (or
// until its own first pass is done); from then on it only copies the samples it keeps (a
// scene's music loops for a whole match; 40 s at 22,050 Hz mono keep 1.7 MB).
class MusicStream {
public:
    // The file opened for a mixer of this rate and channel count (16-bit samples); nullptr
    // when it is not one plain Ogg Vorbis stream of that rate and channel count.
    static std::unique_ptr<MusicStream> Open(const std::string& path, int rate, int channels,
                                             Uint16 format);
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // Play on from this many seconds into the loop (taken modulo its length); only while it
    // is not being mixed.
    void Seek(double seconds);
    // Mix the next `length` bytes of the loop onto the stream at the mixer's music volume, as
    // the mixer's music hook.
    void Fill(Uint8* stream, int length);
    // Sample frames of one pass of the loop.
    std::size_t Frames() const { return frames; }
    // Seconds into the loop of the next sample to be mixed; from any thread.
    double Position() const;
    // Whether every sample of the loop is kept, so that nothing is decoded any more.
    bool Kept() const { return kept.load(std::memory_order_acquire) == frames; }
    // Where the clip decoder puts the whole loop, once: nullptr once given out or when it is
    // kept already.
    std::shared_ptr<DecodedSamples> TakeAheadSlot();
    // Whether the file gave fewer samples than it said it had or could not seek: silent then.
    bool Broken() const { return broken.load(std::memory_order_relaxed); }

    // The mixer's music hook for a MusicStream given as its argument.
    static void Hook(void* stream, Uint8* samples, int length);

private:
    MusicStream() = default;
    // Decode up to `bytes` at the position into the kept samples; how many came.
    std::size_t Decode(std::size_t bytes);
    // Take the whole loop from the clip decoder if it is there; whether all is kept now.
    bool TakeDecodedAhead();
    // Fall silent for good, saying why in the log the first time.
    void Break(const char* why);

    std::string path;
    std::unique_ptr<VorbisFile> vorbis;
    int rate = 0;
    std::size_t frameBytes = 0;
    std::size_t frames = 0;
    // The loop's samples in the mixer's format, as it decodes them itself; its pages take
    // memory only once written, so that after a hand-over early in the loop little of it does.
    std::unique_ptr<Uint8[]> decoded;
    // The whole loop from the clip decoder, once handed over.
    std::vector<Uint8> handed;
    // Where the samples are mixed from: `decoded`, then `handed` once it is there.
    Uint8* samples = nullptr;
    // How many frames are kept: a run of them that ends at the position while it is short of
    // the whole loop (the first pass decodes just ahead of what it mixes).
    std::atomic<std::size_t> kept = 0;
    std::atomic<std::size_t> position = 0;
    std::atomic<bool> broken = false;
    std::shared_ptr<DecodedSamples> ahead = std::make_shared<DecodedSamples>();
    bool aheadGiven = false;
};
