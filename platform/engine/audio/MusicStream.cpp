#include "platform/engine/audio/MusicStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL_mixer.h>

#include "platform/engine/Log.h"

std::unique_ptr<MusicStream> MusicStream::Open(const std::string& path, int rate, int channels,
                                               Uint16 format) {
    if (format != AUDIO_S16SYS || rate <= 0 || channels <= 0) {
        return nullptr;
    }
    std::unique_ptr<VorbisFile> file = VorbisFile::Open(path);
    if (!file) {
        return nullptr;
    }
    const vorbis_info* info = file->Info();
    const ogg_int64_t total = file->Frames();
    if (info == nullptr || info->rate != rate || info->channels != channels ||
        !file->OneSeekableStream() || total <= 0) {
        return nullptr;
    }
    std::unique_ptr<MusicStream> stream(new MusicStream());
    stream->vorbis = std::move(file);
    stream->path = path;
    stream->rate = rate;
    stream->frameBytes = static_cast<std::size_t>(channels) * 2;
    stream->frames = static_cast<std::size_t>(total);
    stream->decoded.reset(new Uint8[stream->frames * stream->frameBytes]);
    stream->samples = stream->decoded.get();
    return stream;
}

void MusicStream::Seek(double seconds) {
    const double wrapped = std::fmod(std::max(seconds, 0.0), static_cast<double>(frames) / rate);
    const std::size_t to = std::min(static_cast<std::size_t>(wrapped * rate), frames - 1);
    position.store(to, std::memory_order_relaxed);
    if (Kept()) {
        if (!handed.empty()) {
            // Not mixed now: what it decoded itself before the hand-over can go.
            decoded.reset();
        }
        return;
    }
    // The run kept so far ends where it left off: decoding starts again from here.
    kept.store(0, std::memory_order_release);
    if (!vorbis->Seek(to)) {
        Break("cannot seek in it");
    } else {
        // A new start is a new try.
        broken.store(false, std::memory_order_relaxed);
    }
}

void MusicStream::Break(const char* why) {
    if (!broken.exchange(true)) {
        Log::Error("Music " + path + " falls silent: " + why);
    }
}

std::size_t MusicStream::Decode(std::size_t bytes) {
    const std::size_t filled =
        vorbis->Read(samples + position.load(std::memory_order_relaxed) * frameBytes, bytes);
    if (filled < bytes) {
        Break("it ends before the length its header gives");
    }
    // Whole frames only: what is mixed next starts at a frame.
    return filled - filled % frameBytes;
}

std::shared_ptr<DecodedSamples> MusicStream::TakeAheadSlot() {
    if (aheadGiven || Kept()) {
        return nullptr;
    }
    aheadGiven = true;
    return ahead;
}

bool MusicStream::TakeDecodedAhead() {
    // Never waits: the decoder holds the lock only to hand its samples over.
    std::unique_lock lock(ahead->mutex, std::try_to_lock);
    if (!lock.owns_lock() || !ahead->ready || ahead->bytes.size() != frames * frameBytes) {
        return false;
    }
    // The same samples as decoding here gives; taken over, not copied, nor anything freed.
    handed.swap(ahead->bytes);
    samples = handed.data();
    kept.store(frames, std::memory_order_release);
    return true;
}

void MusicStream::Fill(Uint8* stream, int length) {
    const int mixVolume = Mix_VolumeMusic(-1);
    std::size_t left = static_cast<std::size_t>(std::max(length, 0));
    left -= left % frameBytes;
    // What the file cannot give stays silent (the stream arrives silent).
    while (left > 0 && !Broken()) {
        const std::size_t from = position.load(std::memory_order_relaxed);
        std::size_t run = std::min(left, (frames - from) * frameBytes);
        const std::size_t keptFrames = kept.load(std::memory_order_relaxed);
        if (keptFrames < frames && !TakeDecodedAhead()) {
            // Up to where the kept run began, at most: the loop is whole then.
            run = Decode(std::min(run, (frames - keptFrames) * frameBytes));
            kept.store(keptFrames + run / frameBytes, std::memory_order_release);
        }
        if (mixVolume > 0) {
            SDL_MixAudioFormat(stream, samples + from * frameBytes, AUDIO_S16SYS,
                               static_cast<Uint32>(run), mixVolume);
        }
        stream += run;
        left -= run;
        std::size_t next = from + run / frameBytes;
        if (next == frames) {
            next = 0;
            // The first pass goes on from the loop's beginning.
            if (!Kept() && !vorbis->Seek(0)) {
                Break("cannot seek in it");
            }
        }
        position.store(next, std::memory_order_relaxed);
    }
}

double MusicStream::Position() const {
    return static_cast<double>(position.load(std::memory_order_relaxed)) / rate;
}

void MusicStream::Hook(void* stream, Uint8* samples, int length) {
    static_cast<MusicStream*>(stream)->Fill(samples, length);
}
