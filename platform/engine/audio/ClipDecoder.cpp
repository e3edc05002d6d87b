/*
 * One worker thread takes jobs from a queue in order, decodes each Ogg Vorbis file to the mixer's
 * format and leaves the samples in the job's DecodedSamples. The decoder's mutex guards the queue
 * and its flags, while each job's own mutex guards its samples; neither is held during a decode,
 * so queueing and playing do not wait for one. In the browser build no worker starts and jobs are
 * dropped.
 */
#include "platform/engine/audio/ClipDecoder.h"

#include "platform/engine/audio/VorbisFile.h"

#if defined(__linux__)
#include <pthread.h>
#endif

ClipDecoder::ClipDecoder(Uint16 format, int channels, int rate, float streamSeconds)
    : format(format), channels(channels), rate(rate), streamSeconds(streamSeconds) {
#ifndef __EMSCRIPTEN__
    worker = std::thread([this] { Work(); });
#endif
}

ClipDecoder::~ClipDecoder() {
    {
        const std::lock_guard lock(mutex);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        stopping = true;
    }
    wake.notify_one();
    if (worker.joinable()) {
        worker.join();
    }
}

void ClipDecoder::Queue(const std::string& path, std::shared_ptr<DecodedSamples> into) {
    Add({path, std::move(into), false});
}

void ClipDecoder::QueueWhole(const std::string& path, std::shared_ptr<DecodedSamples> into) {
    Add({path, std::move(into), true});
}

void ClipDecoder::Add(Job job) {
#ifdef __EMSCRIPTEN__
    // The browser build has no threads, and decoding every clip as it loads held back the
    // first frame: each clip is decoded when it first plays.
    (void)job;
    return;
#endif
    {
        const std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

void ClipDecoder::Work() {
    // Behind the frames: the main thread must not wait for a core.
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
#if defined(__linux__)
    pthread_setname_np(pthread_self(), "clip-decoder");
#endif
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex);
            working = false;
            idle.notify_all();
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            // Tested before the queue, so jobs still waiting at shutdown are dropped and never
            // become ready.
            if (stopping) {
                return;
            }
            job = std::move(jobs.front());
            jobs.pop_front();
            // Set under the same lock as the pop, or Finish could see an empty queue while the
            // last clip is still being decoded.
            working = true;
        }
        bool wanted = false;
        {
            const std::lock_guard lock(job.into->mutex);
            // Looked at once, before the decode: a clip abandoned later is still decoded to its
            // end.
            wanted = !job.into->abandoned;
        }
        if (wanted) {
            std::vector<Uint8> bytes = Decode(job.path, job.whole);
            const std::lock_guard lock(job.into->mutex);
            job.into->bytes = std::move(bytes);
            // Set even when the decode gave nothing, so ready with empty bytes means this clip has
            // no samples from here.
            job.into->ready = true;
        }
    }
}

void ClipDecoder::Finish() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return jobs.empty() && !working; });
}

std::vector<Uint8> ClipDecoder::Decode(const std::string& path, bool whole) const {
    std::vector<Uint8> samples;
    std::unique_ptr<VorbisFile> file = VorbisFile::Open(path);
    if (!file) {
        return samples;
    }
    const vorbis_info* info = file->Info();
    const ogg_int64_t frames = file->Frames();
    // One plain stream of a short clip; anything else is the player's to decode or stream.
    if (info == nullptr || !file->OneStream() || frames < 0 || info->rate <= 0 ||
        (!whole && static_cast<double>(frames) / info->rate > streamSeconds)) {
        // With a streamSeconds of 8, 441000 frames at 44100 Hz last 10 s and are left alone unless
        // `whole` is set.
        return samples;
    }
    const int sourceChannels = info->channels;
    const int sourceRate = static_cast<int>(info->rate);
    // Two bytes a sample: 1000 stereo frames take 4000 bytes.
    samples.resize(static_cast<std::size_t>(frames) * sourceChannels * 2);
    const std::size_t filled = file->Read(samples.data(), samples.size());
    file.reset();
    // Cut to what was really read, so a short read leaves no made-up silence at the end.
    samples.resize(filled);
    if (sourceChannels == channels && sourceRate == rate && format == AUDIO_S16SYS) {
        return samples;
    }
    // Another format than the mixer's: converted here, off the main thread.
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(sourceChannels), sourceRate, format,
                           static_cast<Uint8>(channels), rate);
    std::vector<Uint8> converted;
    if (stream != nullptr &&
        SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size())) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        // The flush has pushed out what the converter held back, so this count includes the clip's
        // tail.
        converted.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
        const int got =
            SDL_AudioStreamGet(stream, converted.data(), static_cast<int>(converted.size()));
        converted.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    if (stream != nullptr) {
        SDL_FreeAudioStream(stream);
    }
    return converted;
}
